// Loading input action assets from their JSON description (InputActionAsset.h shows the format).
#include <nlohmann/json.hpp>

#include <algorithm>

#include "DataFolder.h"
#include "InputActionAsset.h"
#include "Log.h"
#include "internal/CompiledBinding.h"

namespace engine {

using namespace input_detail;

namespace {

using json = nlohmann::ordered_json;

// Rejects the first key of j that is not in the allowed list, so a misspelled key fails the load
// instead of being ignored. j has to be an object, since only object iterators have a key; callers
// test that first.
void CheckKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; })) {
            std::string list;
            for (const char* k : allowed) list += (list.empty() ? "" : ", ") + std::string(k);
            throw InputActionError(where + "unknown key \"" + it.key() + "\" (expected " + list + ")");
        }
    }
}

// Reads a string member. An optional key that is missing gives "", so callers cannot tell it from
// an empty string in the text.
std::string String(const json& j, const char* key, const std::string& where, bool required) {
    if (!j.contains(key)) {
        if (required) throw InputActionError(where + "\"" + key + "\" is missing");
        return "";
    }
    // Indexing a const json needs the key to exist, which the contains test above has made sure
    // of.
    if (!j[key].is_string()) throw InputActionError(where + "\"" + key + "\" must be a string");
    return j[key].get<std::string>();
}

// An absent key gives an empty list, which GroupsMatch takes as open to every mask. A string is
// split at ';', while array entries are taken whole: ["A;B"] is one group named "A;B".
std::vector<std::string> Groups(const json& j, const std::string& where) {
    if (!j.contains("groups")) return {};
    const json& g = j["groups"];
    if (g.is_string()) return SplitGroups(g.get<std::string>());
    if (g.is_array()) {
        std::vector<std::string> out;
        for (const json& e : g) {
            if (!e.is_string()) throw InputActionError(where + "\"groups\" must hold strings");
            out.push_back(e.get<std::string>());
        }
        return out;
    }
    throw InputActionError(where + "\"groups\" must be a string (\"A;B\") or an array of strings");
}

// Case is ignored, so "passThrough" and "PassThrough" are the same type.
InputActionType ParseType(const std::string& t, const std::string& where) {
    std::string l = Lower(t);
    if (l == "button") return InputActionType::Button;
    if (l == "value") return InputActionType::Value;
    if (l == "passthrough") return InputActionType::PassThrough;
    throw InputActionError(where + "unknown type \"" + t + "\" (Button, Value or PassThrough)");
}

}  // namespace

// One description being read, section by section; `where` ("file: ") starts every message.
struct InputActionLoader {
    InputActionAsset& asset;
    std::string where;

    // Has to run before Maps, because CheckGroups compares the groups of the bindings with the
    // schemes gathered here.
    void ControlSchemes(const json& doc) {
        if (!doc.contains("controlSchemes")) return;
        if (!doc["controlSchemes"].is_array())
            throw InputActionError(where + "\"controlSchemes\" must be an array");
        for (const json& s : doc["controlSchemes"]) ControlScheme(s);
    }

    void ControlScheme(const json& s) {
        if (!s.is_object()) throw InputActionError(where + "a control scheme must be an object");
        std::string sname = String(s, "name", where + "control scheme: ", true);
        std::string swhere = where + "control scheme \"" + sname + "\": ";
        CheckKeys(s, {"name", "bindingGroup", "devices"}, swhere);
        // Checked here since AddControlScheme accepts duplicates.
        if (asset.FindControlSchemeIndex(sname) >= 0) throw InputActionError(swhere + "appears twice");
        InputControlScheme scheme;
        scheme.name = sname;
        // Left empty when absent; AddControlScheme then uses the scheme's name.
        scheme.bindingGroup = String(s, "bindingGroup", swhere, false);
        if (s.contains("devices")) {
            if (!s["devices"].is_array()) throw InputActionError(swhere + "\"devices\" must be an array");
            for (const json& d : s["devices"]) scheme.devices.push_back(Device(d, swhere));
        }
        asset.AddControlScheme(std::move(scheme));
    }

    static InputControlScheme::Device Device(const json& d, const std::string& swhere) {
        InputControlScheme::Device dev;
        if (d.is_string()) {
            dev.path = d.get<std::string>();
        } else if (d.is_object()) {
            CheckKeys(d, {"devicePath", "isOptional"}, swhere);
            dev.path = String(d, "devicePath", swhere, true);
            if (d.contains("isOptional")) {
                if (!d["isOptional"].is_boolean())
                    throw InputActionError(swhere + "\"isOptional\" must be true or false");
                dev.optional = d["isOptional"].get<bool>();
            }
        } else {
            throw InputActionError(swhere + "a device is \"<Layout>\" or {\"devicePath\", \"isOptional\"}");
        }
        // At least three characters leave one for the layout between the brackets, so "<>" fails
        // before the lookup. Layouts whose controls stay at rest, such as "<Joystick>", are
        // accepted.
        if (dev.path.size() < 3 || dev.path.front() != '<' || dev.path.back() != '>' ||
            !KnownLayout(Lower(dev.path.substr(1, dev.path.size() - 2))))
            throw InputActionError(swhere + "unknown device \"" + dev.path + "\"");
        return dev;
    }

    void Maps(const json& doc) {
        if (!doc.contains("maps") || !doc["maps"].is_array())
            throw InputActionError(where + "\"maps\" must be an array of action maps");
        for (const json& m : doc["maps"]) Map(m);
    }

    void Map(const json& m) {
        if (!m.is_object()) throw InputActionError(where + "an action map must be an object");
        std::string mname = String(m, "name", where + "action map: ", true);
        std::string mwhere = where + "map \"" + mname + "\": ";
        CheckKeys(m, {"name", "actions"}, mwhere);
        // AddActionMap refuses duplicates as well, but its message would lack the source and
        // place.
        if (asset.FindActionMap(mname)) throw InputActionError(mwhere + "appears twice");
        // The reference stays good while further maps are added, since the asset holds each map by
        // unique_ptr.
        InputActionMap& map = asset.AddActionMap(mname);
        if (!m.contains("actions") || !m["actions"].is_array())
            throw InputActionError(mwhere + "\"actions\" must be an array");
        for (const json& a : m["actions"]) Action(map, a, mwhere);
    }

    // The action joins the map before its bindings are read; if one of them fails, the exception
    // leaves FromJson and the half-built asset is destroyed.
    void Action(InputActionMap& map, const json& a, const std::string& mwhere) {
        if (!a.is_object()) throw InputActionError(mwhere + "an action must be an object");
        std::string aname = String(a, "name", mwhere + "action: ", true);
        std::string awhere = mwhere + "action \"" + aname + "\": ";
        CheckKeys(a, {"name", "type", "expectedControlType", "initialStateCheck", "bindings"}, awhere);
        if (map.FindAction(aname)) throw InputActionError(awhere + "appears twice");
        InputActionType type = ParseType(String(a, "type", awhere, true), awhere);
        InputAction& action = map.AddAction(aname, type, String(a, "expectedControlType", awhere, false));
        // A Value action keeps the true that AddAction gave it: the key is still checked to be a
        // boolean, but its value is not applied.
        if (a.contains("initialStateCheck")) {
            if (!a["initialStateCheck"].is_boolean())
                throw InputActionError(awhere + "\"initialStateCheck\" must be true or false");
            if (type != InputActionType::Value)
                action.SetInitialStateCheck(a["initialStateCheck"].get<bool>());
        }
        if (!a.contains("bindings")) return;
        if (!a["bindings"].is_array()) throw InputActionError(awhere + "\"bindings\" must be an array");
        int index = 0;
        for (const json& b : a["bindings"]) {
            std::string bwhere = awhere + "binding " + std::to_string(++index) + ": ";
            try {
                Binding(action, b, bwhere);
            } catch (const InputActionError& e) {
                std::string msg = e.what();
                // Errors from the path resolver carry no place yet; errors from the loader do.
                if (msg.rfind(where, 0) == 0) throw;
                // AddBinding puts the action's name before its errors, and bwhere already holds
                // it. So 'action "Jump": an empty control path' loses its prefix and becomes
                // 'a.json: map "UI": action "Jump": binding 1: an empty control path'.
                std::string prefix = "action \"" + aname + "\": ";
                if (msg.rfind(prefix, 0) == 0) msg = msg.substr(prefix.size());
                throw InputActionError(bwhere + msg);
            }
        }
    }

    void CheckGroups(const std::vector<std::string>& groups, const std::string& at) const {
        const std::vector<InputControlScheme>& schemes = asset.controlSchemes();
        // Without declared schemes there is nothing to compare with, so any group name passes.
        if (schemes.empty()) return;
        for (const auto& g : groups) {
            // Compared with the scheme's bindingGroup, not its name; the two differ when the
            // description sets both.
            bool known = std::any_of(schemes.begin(), schemes.end(), [&](const InputControlScheme& s) {
                return SameText(s.bindingGroup, g);
            });
            if (!known) throw InputActionError(at + "no control scheme has the group \"" + g + "\"");
        }
    }

    // A plain string goes through AddBinding and gets no groups, so it acts under every mask. An
    // object is compiled here to carry its groups and name, and one with "composite" is handed on
    // before CheckKeys, as it allows other keys.
    void Binding(InputAction& action, const json& b, const std::string& at) const {
        if (b.is_string()) {
            action.AddBinding(b.get<std::string>());
            return;
        }
        if (!b.is_object()) throw InputActionError(at + "a binding is a path or an object");
        if (b.contains("composite")) return CompositeBinding(action, b, at);
        CheckKeys(b, {"path", "groups", "name"}, at);
        std::vector<std::string> groups = Groups(b, at);
        CheckGroups(groups, at);
        auto compiled = std::make_unique<CompiledBinding>();
        compiled->path = String(b, "path", at, true);
        // Resolved before AddCompiled, so a bad path adds nothing to the action.
        compiled->controls = ResolvePath(compiled->path);
        compiled->groups = groups;
        action.AddCompiled(std::move(compiled), String(b, "name", at, false));
    }

    // Turns the parts object into a flat list of PartSpec, one for each path, and leaves the
    // checks of part names and modes to BuildComposite. "modifier": ["<Keyboard>/shift",
    // "<Keyboard>/leftMeta"] yields two entries named "modifier", and either key then serves as
    // the modifier.
    void CompositeBinding(InputAction& action, const json& b, const std::string& at) const {
        CheckKeys(b, {"composite", "name", "groups", "parts", "mode", "modifiersOrder"}, at);
        std::string type = String(b, "composite", at, true);
        std::vector<std::string> groups = Groups(b, at);
        CheckGroups(groups, at);
        if (!b.contains("parts") || !b["parts"].is_object())
            throw InputActionError(at + "a composite needs \"parts\": {\"part\": path or [paths]}");
        std::vector<PartSpec> parts;
        for (auto it = b["parts"].begin(); it != b["parts"].end(); ++it) {
            std::string pwhere = at + "part \"" + it.key() + "\": ";
            if (it.value().is_array()) {
                // An empty array would add no entry at all, and an optional part would be dropped
                // without a message.
                if (it.value().empty()) throw InputActionError(pwhere + "no paths");
                for (const json& p : it.value()) Part(parts, it.key(), p, pwhere);
            } else {
                Part(parts, it.key(), it.value(), pwhere);
            }
        }
        auto compiled = BuildComposite(type, parts, groups, String(b, "mode", at, false),
                                       String(b, "modifiersOrder", at, false));
        action.AddCompiled(std::move(compiled), String(b, "name", at, false));
    }

    void Part(std::vector<PartSpec>& parts, const std::string& name, const json& p,
              const std::string& pwhere) const {
        if (p.is_string()) {
            // Empty groups mean that the composite's own groups apply.
            parts.push_back({name, p.get<std::string>(), {}});
        } else if (p.is_object()) {
            CheckKeys(p, {"path", "groups"}, pwhere);
            std::vector<std::string> pg = Groups(p, pwhere);
            CheckGroups(pg, pwhere);
            parts.push_back({name, String(p, "path", pwhere, true), pg});
        } else {
            throw InputActionError(pwhere + "a part is a path, an object or an array of them");
        }
    }
};

// Turns the library's parse error into an InputActionError that names the source and keeps the
// library's own message.
json ParseDescription(const std::string& text, const std::string& source) {
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw InputActionError(source + ": not valid JSON: " + e.what());
    }
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text,
                                                             const std::string& source) {
    json doc = ParseDescription(text, source);
    std::string where = source + ": ";
    // CheckKeys and the loader need an object; a top-level array or number stops here.
    if (!doc.is_object()) throw InputActionError(where + "the description must be a JSON object");
    auto asset = std::make_unique<InputActionAsset>();
    try {
        CheckKeys(doc, {"name", "maps", "controlSchemes"}, where);
        asset->name = String(doc, "name", where, false);
        InputActionLoader loader{*asset, where};
        loader.ControlSchemes(doc);
        loader.Maps(doc);
    } catch (const json::exception& e) {
        // Type and access errors of the JSON library leave as InputActionError too, so TryLoadFile
        // catches them.
        throw InputActionError(where + e.what());
    }
    return asset;
}

std::unique_ptr<InputActionAsset> InputActionAsset::LoadFile(const std::string& path) {
    auto text = ReadFile(path);
    if (!text) throw InputActionError(path + ": cannot read the file");
    return FromJson(*text, path);
}

// Only InputActionError is turned into a result; other exceptions pass through. On success error
// is left as it was.
std::unique_ptr<InputActionAsset> InputActionAsset::TryLoadFile(const std::string& path, std::string& error) {
    try {
        return LoadFile(path);
    } catch (const InputActionError& e) {
        error = e.what();
        Log::Error(error);
        return nullptr;
    }
}

}  // namespace engine
