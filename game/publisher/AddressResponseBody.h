#pragma once
// The IP lookup's answer: where the player's address is, as the publisher's service reports it.
#include <cstdint>
#include <string>

namespace game {

struct AddressData {
    std::string country, province, city, ip;
    int32_t server_time = 0;
};

struct AddressResponseBody {
    int32_t code = 0;
    AddressData data;

    // Reads the answer's JSON; false (error set) when it is not JSON, has no "data" object, or a
    // field has the wrong type. Absent fields keep their defaults.
    static bool Read(const std::string& json, AddressResponseBody& out, std::string& error);
};

}  // namespace game
