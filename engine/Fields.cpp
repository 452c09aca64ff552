/*
 * Holds the non-template half of field binding: reading JSON into described objects, writing them
 * back, copying them, and wording the errors. ReadFields, WriteFields and CopyFields walk a
 * TypeInfo and leave each value to its field's own functions.
 */
#include "Fields.h"

namespace engine {

// Built on first use, so enum names can be registered from static initialisers in any order.
std::unordered_map<std::type_index, std::vector<std::string>>& EnumNames::Table() {
    static std::unordered_map<std::type_index, std::vector<std::string>> table;
    return table;
}

std::string JsonTypeName(const Json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    // Tested before is_number, which is true for integers too.
    if (v.is_number_integer()) return "an integer";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    return "an object";
}

// Reads named axes or an array. Entries that are absent keep what the caller put in out, which is
// how defaults work.
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, std::string& err) {
    if (j.is_object()) {
        const char* keys[] = {"x", "y", "z"};
        for (size_t i = 0; i < maxCount; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end()) {
                // Only the first minCount axes are required: {"x": 1, "y": 2} read as 2 to 3
                // floats leaves out[2] alone.
                if (i < minCount) return err = std::string("missing \"") + keys[i] + "\"", false;
                continue;
            }
            if (!NumberAs(*it, out[i]))
                return err = std::string("\"") + keys[i] + "\" must be a number in range", false;
        }
        return true;
    }
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
        return err = "expected an array of " + std::to_string(minCount) +
                     (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, got " +
                     JsonTypeName(j),
               false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return err = "expected numbers, got " + JsonTypeName(j[i]), false;
        if (!NumberAs(j[i], out[i])) return err = "number " + j[i].dump() + " is out of range", false;
    }
    return true;
}

bool FieldCodec<Color>::Read(const Json& j, Color& v, BindContext&, std::string& err) {
    if (j.is_string()) {
        if (!Color::FromHex(j.get<std::string>().c_str(), v))
            return err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"", false;
        return true;
    }
    // Alpha starts at 1, so [0.5, 0, 0] is opaque.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, f, 3, 4, err)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

// Stops at the first problem, with earlier members already written. Members missing from j keep
// their values.
bool ReadFields(const TypeInfo& info, void* obj, const Json& j, BindContext& ctx, std::string& err) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        // "type" is not a field of the object, so it is passed over.
        if (it.key() == "type") continue;
        const FieldInfo* f = info.FindField(it.key());
        // Set before the lookup, so the error for an unknown name can say which one.
        ctx.field = it.key();
        if (!f) return err = "unknown field", false;
        if (!f->read(obj, it.value(), ctx, err)) return false;
    }
    return true;
}

Json WriteFields(const TypeInfo& info, const void* obj) {
    Json out = Json::object();
    for (const auto& f : info.fields) out[f.name] = f.write(obj);
    return out;
}

void CopyFields(const TypeInfo& info, const void* src, void* dst, const CloneMap& m) {
    for (const auto& f : info.fields) f.copy(src, dst, m);
}

}  // namespace engine
