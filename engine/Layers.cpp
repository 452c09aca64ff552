/*
 * Keeps one process-wide table of layer names, a collision matrix stored as one 32-bit mask per
 * layer, and a mask of layers the pointer skips. Loading fills a separate table and moves it into
 * place after every check has passed, so a rejected file leaves the current table in force. Each
 * change to a pair is written to both layers' masks, which keeps the matrix symmetric.
 */
#include "Layers.h"

#include <nlohmann/json.hpp>

#include "DataFolder.h"

namespace engine {
namespace {
struct Table {
    std::vector<std::string> names{"Default"};
    std::array<uint32_t, Layers::kMax> mask;
    uint32_t ignorePointer = 0;
    // All bits set means every layer collides with every other and itself, unnamed ones included,
    // until a pair is cleared.
    Table() { mask.fill(0xffffffffu); }
};
Table g_table;
const std::string kEmpty;
}  // namespace

void Layers::ResetToDefault() {
    g_table = Table{};
}

bool Layers::LoadFile(const std::string& path, std::string& err) {
    auto text = ReadFile(path);
    if (!text) return err = "cannot read " + path, false;
    if (!LoadJson(*text, err)) return err = path + ": " + err, false;
    return true;
}

bool Layers::LoadJson(const std::string& text, std::string& err) {
    // The last argument turns parse exceptions off; bad text yields a discarded value instead.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return err = "not a JSON object", false;
    Table t;
    t.names.clear();
    for (auto& n : j.value("layers", nlohmann::json::array())) {
        if (!n.is_string()) return err = "\"layers\" must hold names", false;
        t.names.push_back(n.get<std::string>());
    }
    // Puts "Default" at index 0: ["Water", "UI"] becomes Default 0, Water 1, UI 2. This precedes
    // the size check, so 32 names without a leading "Default" count as 33 and fail.
    if (t.names.empty() || t.names[0] != "Default") t.names.insert(t.names.begin(), "Default");
    if (t.names.size() > static_cast<size_t>(kMax)) return err = "more than 32 layers", false;
    // With duplicate names the first index wins; a non-string gives -1, which callers report as an
    // unknown layer.
    auto index = [&](const nlohmann::json& n) -> int {
        if (!n.is_string()) return -1;
        for (size_t i = 0; i < t.names.size(); ++i)
            if (t.names[i] == n.get<std::string>()) return static_cast<int>(i);
        return -1;
    };
    for (auto& pair : j.value("ignoreCollision", nlohmann::json::array())) {
        if (!pair.is_array() || pair.size() != 2)
            return err = "\"ignoreCollision\" entries are [layer, layer]", false;
        int a = index(pair[0]), b = index(pair[1]);
        if (a < 0 || b < 0) return err = "unknown layer in \"ignoreCollision\": " + pair.dump(), false;
        // For layers 1 and 3 this clears bit 3 of mask[1] and bit 1 of mask[3]. Naming one layer
        // twice stops it colliding with itself.
        t.mask[a] &= ~(1u << b);
        t.mask[b] &= ~(1u << a);
    }
    for (auto& n : j.value("ignorePointer", nlohmann::json::array())) {
        int a = index(n);
        if (a < 0) return err = "unknown layer in \"ignorePointer\": " + n.dump(), false;
        t.ignorePointer |= 1u << a;
    }
    g_table = std::move(t);
    return true;
}

int Layers::NameToLayer(const std::string& name) {
    for (size_t i = 0; i < g_table.names.size(); ++i)
        if (g_table.names[i] == name) return static_cast<int>(i);
    return -1;
}

// A known name is returned by reference into the table, so don't keep it across a load or reset.
const std::string& Layers::LayerToName(int layer) {
    return layer >= 0 && layer < static_cast<int>(g_table.names.size()) ? g_table.names[layer] : kEmpty;
}

bool Layers::Collide(int a, int b) {
    if (a < 0 || b < 0 || a >= kMax || b >= kMax) return false;
    return (g_table.mask[a] >> b) & 1u;
}

void Layers::SetCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kMax || b >= kMax) return;
    if (collide) {
        g_table.mask[a] |= 1u << b;
        g_table.mask[b] |= 1u << a;
    } else {
        g_table.mask[a] &= ~(1u << b);
        g_table.mask[b] &= ~(1u << a);
    }
}

bool Layers::IgnoresPointer(int layer) {
    return layer >= 0 && layer < kMax && ((g_table.ignorePointer >> layer) & 1u);
}

uint32_t Layers::CollisionMask(int layer) {
    return layer >= 0 && layer < kMax ? g_table.mask[layer] : 0;
}

const std::vector<std::string>& Layers::Names() {
    return g_table.names;
}

}  // namespace engine
