/*
 * Parses the lookup's JSON answer in two stages: first its shape, then its fields. The caller's
 * record changes only when both succeed.
 */
#include "game/publisher/AddressResponseBody.h"

#include <nlohmann/json.hpp>

#include "game/publisher/JsonField.h"

namespace game {

bool AddressResponseBody::Read(const std::string& json, AddressResponseBody& out, std::string& error) {
    // The false argument turns exceptions off, so bad JSON comes back as a discarded value.
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        error = "the answer is not JSON";
        return false;
    }
    // The order matters: indexing a const document by a key it lacks is undefined, so contains is
    // asked first.
    if (!doc.is_object() || !doc.contains("data") || !doc["data"].is_object()) {
        error = "the answer has no \"data\" record";
        return false;
    }
    // Fields go into a local record, so a wrong type halfway through leaves out untouched.
    AddressResponseBody body;
    try {
        TakeJsonField(doc, "code", body.code);
        const auto& data = doc["data"];
        TakeJsonField(data, "country", body.data.country);
        TakeJsonField(data, "province", body.data.province);
        TakeJsonField(data, "city", body.data.city);
        TakeJsonField(data, "ip", body.data.ip);
        TakeJsonField(data, "server_time", body.data.server_time);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("the answer's fields have the wrong types: ") + e.what();
        return false;
    }
    out = std::move(body);
    return true;
}

}  // namespace game
