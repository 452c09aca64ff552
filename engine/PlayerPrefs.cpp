/*
 * Keeps typed key-value settings in memory and mirrors them to a JSON file in the data folder,
 * with the previous generation held as a backup. Accessors go through S(), which loads the one
 * shared store on first use and again when the data folder changes. Setters and deletions mark the
 * store dirty and write the whole map at once, unless a Batch is open, in which case the outermost
 * one writes when it ends. A write replaces the main file and moves the former generation to the
 * backup, from which loading recovers if the main file is missing or damaged.
 */
#include "PlayerPrefs.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "DataFolder.h"
#include "Log.h"

namespace engine {
namespace {

// Floats are parsed and printed as 32-bit floats, so each one reads back exactly as it was stored.
using StoreJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;
using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// State shared by every call. `dirty` means the values have changes not yet written, and it stays
// set when a write fails, so a later change or Save() tries again.
struct Store {
    std::string folder;  // the data folder the values belong to
    bool loaded = false;
    Values values;
    // Empty when neither file could be parsed, so there is nothing to back up.
    std::optional<std::string> newest;  // text of the newest good generation; becomes the backup
    // False after a restore from the backup, when the main file is missing or damaged and must not
    // be linked as the next backup.
    bool mainIsNewest = false;          // the main file on disk holds exactly `newest`
    bool dirty = false;
    int batches = 0;
    bool holdBackup = false;  // the generation on disk must not become the backup
};

Store g_store;

struct Parsed {
    Values values;
    bool complete = true;    // false when some entries could not be read
    std::string unreadable;  // their keys, for the warning
};

// Returns nullopt only when the text is not a JSON object. A bad entry is skipped and named in
// `unreadable`, so one broken value does not cost the others.
std::optional<Parsed> Parse(const std::string& text) {
    StoreJson doc = StoreJson::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    Parsed out;
    for (auto& [key, entry] : doc.items()) {
        // An entry that is not an object gets end() for both iterators, so `ok` is false and
        // neither is dereferenced below.
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        auto value = entry.is_object() ? entry.find("value") : entry.end();
        bool ok = type != entry.end() && type->is_string() && value != entry.end();
        if (ok && *type == "int" && value->is_number_integer()) {
            // Unsigned values are capped before the cast so that huge ones cannot wrap into the
            // int range: 18446744073709551615 would become -1 and pass, but capped to
            // 1099511627776 it fails the range check.
            std::int64_t v = value->is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                               value->get<std::uint64_t>(), 1ull << 40))
                                                         : value->get<std::int64_t>();
            ok = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
            if (ok) out.values[key] = static_cast<int>(v);
        } else if (ok && *type == "float" && value->is_number()) {
            out.values[key] = value->get<float>();
        } else if (ok && *type == "float" && value->is_string()) {
            const auto& s = value->get_ref<const std::string&>();
            float inf = std::numeric_limits<float>::infinity();
            if (s == "NaN")
                out.values[key] = std::numeric_limits<float>::quiet_NaN();
            else if (s == "Infinity")
                out.values[key] = inf;
            else if (s == "-Infinity")
                out.values[key] = -inf;
            else
                ok = false;
        } else if (ok && *type == "string" && value->is_string()) {
            out.values[key] = value->get<std::string>();
        } else {
            ok = false;
        }
        if (!ok) {
            out.complete = false;
            out.unreadable += (out.unreadable.empty() ? "" : ", ") + key;
        }
    }
    return out;
}

// The map is sorted by key, so equal values always give equal text; Write() relies on that to
// detect that nothing changed.
std::string Serialize(const Values& values) {
    StoreJson doc = StoreJson::object();
    for (const auto& [key, v] : values) {
        StoreJson e;
        if (auto* i = std::get_if<int>(&v)) {
            e["type"] = "int";
            e["value"] = *i;
        } else if (auto* f = std::get_if<float>(&v)) {
            e["type"] = "float";
            // JSON has no numbers for these.
            if (std::isnan(*f))
                e["value"] = "NaN";
            else if (std::isinf(*f))
                e["value"] = *f > 0 ? "Infinity" : "-Infinity";
            else
                e["value"] = *f;
        } else {
            e["type"] = "string";
            e["value"] = std::get<std::string>(v);
        }
        doc[key] = std::move(e);
    }
    // With the `replace` handler, invalid UTF-8 in a string is written as the replacement
    // character instead of making dump() throw.
    return doc.dump(-1, ' ', false, StoreJson::error_handler_t::replace) + "\n";
}

void Load(Store& s) {
    int batches = s.batches;
    // Everything is reset except the batch count. Open Batch objects will still decrement it, and
    // starting again from 0 would take it to -1, where the `batches == 0` tests no longer trigger
    // writes.
    s = Store{};
    s.batches = batches;
    s.folder = DataFolder::Path();
    s.loaded = true;
    auto main = DataFolder::Read(PlayerPrefs::kFileName);
    std::optional<Parsed> parsed = main ? Parse(*main) : std::nullopt;
    if (parsed) {
        s.values = std::move(parsed->values);
        s.newest = *main;
        s.mainIsNewest = true;
        if (!parsed->complete) {
            // The next write will contain only the entries that were read, so the full text is
            // copied aside first.
            const bool kept = DataFolder::Write(PlayerPrefs::kDamagedName, *main);
            Log::Warning(std::string("some values in ") + PlayerPrefs::kFileName + " could not be read (" +
                         parsed->unreadable + "); " +
                         (kept ? std::string("kept as ") + PlayerPrefs::kDamagedName
                               : std::string("keeping a copy as ") + PlayerPrefs::kDamagedName + " failed"));
        }
        return;
    }
    const bool kept = main && DataFolder::Write(PlayerPrefs::kDamagedName, *main);
    const std::string damaged =
        kept ? std::string(" is damaged (kept as ") + PlayerPrefs::kDamagedName + ")"
             : std::string(" is damaged (keeping a copy as ") + PlayerPrefs::kDamagedName + " failed)";
    auto backup = DataFolder::Read(PlayerPrefs::kBackupName);
    std::optional<Parsed> older = backup ? Parse(*backup) : std::nullopt;
    if (older) {
        s.values = std::move(older->values);
        s.newest = *backup;
        Log::Warning(std::string(PlayerPrefs::kFileName) + (main ? damaged : std::string(" is missing")) +
                     "; restored the previous generation from " + PlayerPrefs::kBackupName);
    } else if (main) {
        // When both files are missing there is no warning: the store just starts empty.
        Log::Warning(std::string(PlayerPrefs::kFileName) + damaged +
                     " and has no usable backup; starting empty");
    }
}

Store& S() {
    if (!g_store.loaded || g_store.folder != DataFolder::Path()) Load(g_store);
    return g_store;
}

// The generation on disk becomes the backup: a hard link when the main file holds it (no copy),
// otherwise a written copy.
bool KeepBackup(Store& s) {
    if (!s.newest) return true;
    const std::string main = DataFolder::FilePath(PlayerPrefs::kFileName);
    const std::string backup = DataFolder::FilePath(PlayerPrefs::kBackupName);
    // Reports success without touching the backup, which keeps its older generation.
    if (s.holdBackup) return true;
    if (s.mainIsNewest) {
        // Linked beside the backup and renamed over it, so some backup exists at every moment.
        const std::string linked = backup + ".tmp";
        // link() fails if its target exists, so a leftover from an interrupted run is removed
        // first.
        unlink(linked.c_str());
        if (link(main.c_str(), linked.c_str()) == 0) {
            if (std::rename(linked.c_str(), backup.c_str()) == 0) return true;
            unlink(linked.c_str());
        }
    }
    // Reached when linking fails or when the main file does not hold `newest`; the text in memory
    // is written instead.
    return WriteFileAtomic(backup, *s.newest);
}

bool Write(Store& s) {
    std::string text = Serialize(s.values);
    // A batch can set 1 to 2 and back to 1, leaving `dirty` set with identical text. Skipping the
    // write keeps the backup from being replaced by a copy of the current generation.
    if (s.newest && *s.newest == text && s.mainIsNewest) {
        s.dirty = false;
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(s.folder, ec);
    // The backup moves on only once the new generation is safely on disk, so a failed write keeps both
    // the current file and the one before it.
    if (!WriteFileAtomic(DataFolder::FilePath(PlayerPrefs::kFileName), text, [&s] { return KeepBackup(s); }))
        return false;
    // Updated only after success, because KeepBackup() needs the former text during the write.
    s.newest = std::move(text);
    s.mainIsNewest = true;
    s.dirty = false;
    return true;
}

// A changed type counts as a change, so int 1 replaced by float 1 is stored. The index test comes
// first, which guarantees that std::get on the old value matches.
void Set(const std::string& key, Value v) {
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end() || it->second.index() != v.index() ||
        // NaN never equals itself; compare floats by bits.
        (std::holds_alternative<float>(v)
             ? std::memcmp(&std::get<float>(it->second), &std::get<float>(v), sizeof(float)) != 0
             : it->second != v)) {
        s.values[key] = std::move(v);
        s.dirty = true;
    }
    // Tests `dirty` rather than whether this call changed anything, so setting an equal value also
    // retries an earlier failed write.
    if (s.dirty && s.batches == 0) Write(s);
}

// There is no conversion between types: a key stored as int 3 gives the default when read as a
// float.
template <class T>
T Get(const std::string& key, const T& defaultValue) {
    Store& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

}  // namespace

bool PlayerPrefs::HasKey(const std::string& key) {
    // True for a value of any type, so a getter of another type can still return its default.
    return S().values.count(key) > 0;
}
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Get<int>(key, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

// Deleting an absent key leaves the store clean and causes no write of its own.
void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = S();
    if (s.values.erase(key) > 0) s.dirty = true;
    if (s.dirty && s.batches == 0) Write(s);
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    if (!s.values.empty()) s.dirty = true;
    s.values.clear();
    if (s.dirty && s.batches == 0) Write(s);
}

// Writes even while a batch is open. Returns true when nothing is pending, otherwise whether the
// write succeeded.
bool PlayerPrefs::Save() {
    Store& s = S();
    return !s.dirty || Write(s);
}

// Loading clears this flag, so it has to be set again after Reload() or a change of data folder.
void PlayerPrefs::HoldBackup(bool hold) {
    S().holdBackup = hold;
}

// Reads and parses the backup file on each call, leaving the store as it is. Gives nullopt if the
// file is unusable, the key is absent or its value is not a string.
std::optional<std::string> PlayerPrefs::GetBackupString(const std::string& key) {
    auto text = DataFolder::Read(kBackupName);
    std::optional<Parsed> parsed = text ? Parse(*text) : std::nullopt;
    if (!parsed) return std::nullopt;
    auto it = parsed->values.find(key);
    if (it == parsed->values.end()) return std::nullopt;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::nullopt;
}

// Loads even if the store is already loaded, so changes not yet written are dropped.
void PlayerPrefs::Reload() {
    Load(g_store);
}

PlayerPrefs::Batch::Batch() {
    ++S().batches;
}

// Batches nest: going from 2 to 1 writes nothing, and going from 1 to 0 writes once if something
// changed.
PlayerPrefs::Batch::~Batch() {
    Store& s = S();
    if (--s.batches == 0 && s.dirty) Write(s);
}

}  // namespace engine
