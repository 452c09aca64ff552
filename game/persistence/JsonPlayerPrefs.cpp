/*
 * Keeps the preferences as a list of text entries in memory and mirrors it to a JSON file. The
 * constructor runs Open once, which fills the list from whatever the file still yields and puts a
 * copy aside when something in it was wrong. Reads go through Find, and the typed getters parse
 * the text on each call, so an entry has no type of its own. The setters turn their value into
 * text and end in SetString, which changes the list first and then writes it out whole.
 */
#include "game/persistence/JsonPlayerPrefs.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "game/persistence/NumberFormat.h"

namespace game {

JsonPlayerPrefs::JsonPlayerPrefs(std::string path) : savePath(std::move(path)) {
    Open();
}

void JsonPlayerPrefs::Open() {
    std::error_code ec;
    // A missing file is the ordinary first run, so it returns without a warning. Passing the error
    // code keeps a failed lookup from throwing.
    if (!std::filesystem::is_regular_file(savePath, ec)) return;
    auto text = engine::ReadFile(savePath);
    std::string problem;
    if (!text) {
        engine::Log::Warning("cannot read " + savePath + "; starting with empty preferences");
        return;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which must be
    // tested before anything else is asked of the document.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        problem = "is not valid JSON";
    } else if (!doc.is_object()) {
        // An object whose "playerPrefs" is absent or null passes all these tests and counts as an
        // intact, empty store.
        problem = "does not hold an object";
    } else if (auto it = doc.find("playerPrefs"); it != doc.end() && !it->is_null()) {
        if (!it->is_array()) {
            problem = "has no list of preferences";
        } else {
            std::unordered_set<std::string> seen;
            for (const auto& e : *it) {
                auto k = e.is_object() ? e.find("key") : e.end();
                if (!e.is_object() || k == e.end() || !k->is_string()) {
                    // Only the latest problem is named in the log; reading goes on, so one bad
                    // entry does not cost the others.
                    problem = "has entries without a key";
                    continue;
                }
                std::string key = k->get<std::string>();
                std::string value;
                auto v = e.find("value");
                // Bare numbers and booleans are taken as their JSON text, so 5 becomes "5" and
                // true becomes "true". Null or no value gives an empty text without complaint,
                // while a list or object also gives an empty text but marks the file as damaged.
                if (v != e.end() && v->is_string())
                    value = v->get<std::string>();
                else if (v != e.end() && (v->is_number() || v->is_boolean()))
                    value = v->dump();
                else if (v != e.end() && !v->is_null())
                    problem = "has entries without a text value";
                // Lookups take the first entry of a key, so later copies could never be reached. A set
                // of seen keys keeps a long file from taking a search per entry.
                if (seen.insert(key).second) playerPrefs.push_back({std::move(key), std::move(value)});
            }
        }
    }
    if (problem.empty()) return;
    // Keep what the player had, so nothing is lost to the next write.
    std::string kept = savePath + ".damaged";
    // The copy replaces one left by earlier damage. Its error code decides whether the warning may
    // claim that a copy was kept.
    std::filesystem::copy_file(savePath, kept, std::filesystem::copy_options::overwrite_existing, ec);
    engine::Log::Warning(savePath + " " + problem + (ec ? "" : "; kept as " + kept) + "; read " +
                         std::to_string(playerPrefs.size()) + " preferences");
}

const PlayerPref* JsonPlayerPrefs::Find(const std::string& key) const {
    for (const auto& p : playerPrefs)
        if (p.key == key) return &p;
    return nullptr;
}

bool JsonPlayerPrefs::HasKey(const std::string& key) const {
    return Find(key) != nullptr;
}

int JsonPlayerPrefs::GetInt(const std::string& key, int defaultValue) const {
    const PlayerPref* p = Find(key);
    int v = defaultValue;
    // What counts is the text, not the setter that wrote it: SetFloat with 1 stores "1", which
    // reads back here as 1, but 0.5 stores "0.5", which is no int and gives defaultValue.
    if (p && ParseInt(p->value, v)) return v;
    return defaultValue;
}

float JsonPlayerPrefs::GetFloat(const std::string& key, float defaultValue) const {
    const PlayerPref* p = Find(key);
    float v = defaultValue;
    if (p && ParseFloat(p->value, v)) return v;
    return defaultValue;
}

std::string JsonPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
    const PlayerPref* p = Find(key);
    return p ? p->value : defaultValue;
}

void JsonPlayerPrefs::SetInt(const std::string& key, int value) {
    SetString(key, FormatInt(value));
}

void JsonPlayerPrefs::SetFloat(const std::string& key, float value) {
    SetString(key, FormatFloat(value));
}

void JsonPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    // Find is const for the getters' sake; casting that away is sound because this method is not
    // const and the list belongs to this object.
    if (auto* p = const_cast<PlayerPref*>(Find(key)))
        p->value = value;
    else
        playerPrefs.push_back({key, value});
    Save();
}

void JsonPlayerPrefs::DeleteKey(const std::string& key) {
    // Going from the back keeps the indexes still to be visited valid after an erase.
    for (size_t i = playerPrefs.size(); i-- > 0;)
        if (playerPrefs[i].key == key)
            playerPrefs.erase(playerPrefs.begin() + static_cast<std::ptrdiff_t>(i));
}

void JsonPlayerPrefs::DeleteAll() {
    playerPrefs.clear();
    Save();
}

std::string JsonPlayerPrefs::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& p : playerPrefs) list.push_back({{"key", p.key}, {"value", p.value}});
    nlohmann::ordered_json doc;
    doc["playerPrefs"] = std::move(list);
    // Broken UTF-8 in a value must not make the whole file unreadable.
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool JsonPlayerPrefs::Save() {
    // A store without a path stays in memory, and its setters still work.
    if (savePath.empty()) return false;
    std::error_code ec;
    auto folder = std::filesystem::path(savePath).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return engine::WriteFileAtomic(savePath, ToJson());
}

}  // namespace game
