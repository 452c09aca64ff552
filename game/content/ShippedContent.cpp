/*
 * Loads the content lists from CSV files into one process-wide set and reads their sheet keys from
 * sheets.json. LoadShippedContent works out the folder and calls LoadContentList for each list,
 * which parses the file, swaps the records in and then adds the sheet key. Records are replaced
 * inside the same list objects, so pointers to the lists stay valid across a reload, but
 * references to single records do not.
 */
#include "game/content/ShippedContent.h"

#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "game/content/ReadGoogleSheets.h"

namespace game {

ContentLists& ShippedContent() {
    static ContentLists lists;
    return lists;
}

// A missing slash is added, so "data" and "data/" give the same path; an empty folder gives a path
// relative to the working directory.
std::string ContentListPath(const std::string& contentDir, const std::string& listName) {
    std::string dir = contentDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + listName + ".csv";
}

std::string SheetKeysPath(const std::string& contentDir) {
    std::string dir = contentDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + "sheets.json";
}

const std::vector<std::string>& ContentListNames() {
    static const std::vector<std::string> names = {ItemConfigList::kName,      ToolConfigList::kName,
                                                   TranslateConfigList::kName, TutorialConfigList::kName,
                                                   DialogueConfigList::kName,  NoteConfigList::kName};
    return names;
}

bool ReadSheetKey(const std::string& contentDir, const std::string& listName, SheetKey& key,
                  std::string& error) {
    auto text = engine::ReadFile(SheetKeysPath(contentDir));
    // The comma operator sets the error and then yields false. The key is not touched on these
    // early returns.
    if (!text) return error = "cannot read " + SheetKeysPath(contentDir), false;
    // With exceptions turned off, malformed JSON comes back as a discarded value, tested next.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return error = SheetKeysPath(contentDir) + " is not a JSON object", false;
    auto it = j.find(listName);
    if (it == j.end() || !it->is_object())
        return error = "no entry for " + listName + " in sheets.json", false;
    // Accepts a string or an integer, so a GridId written as 0 or "0" reads the same. A missing
    // field or another type gives an empty string, and the call still succeeds.
    auto str = [&](const char* name) -> std::string {
        auto f = it->find(name);
        if (f == it->end()) return {};
        if (f->is_string()) return f->get<std::string>();
        if (f->is_number_integer()) return std::to_string(f->get<long long>());
        return {};
    };
    key.SheetId = str("SheetId");
    key.GridId = str("GridId");
    return true;
}

template <class List>
bool LoadContentList(const std::string& contentDir, List& list, std::string& error) {
    const std::string path = ContentListPath(contentDir, List::kName);
    auto text = engine::ReadFile(path);
    if (!text) return error = "cannot read " + path, false;
    auto result = ReadGoogleSheets::RecordsFromText<typename List::Record>(*text);
    if (!result.ok) return error = path + ": " + result.error, false;
    // Reached only after the whole file has converted, so a bad cell leaves the old records in
    // place.
    list.Records() = std::move(result.records);
    SheetKey key;
    std::string keyError;
    // The sheet key is optional here: when it cannot be read, the list keeps its earlier ids and
    // the load still counts as successful.
    if (ReadSheetKey(contentDir, List::kName, key, keyError)) {
        list.SheetId = key.SheetId;
        list.GridId = key.GridId;
    }
    return true;
}

// The template's body is in this source file, so other files can link only to the types
// instantiated here. A new list type needs its own line.
template bool LoadContentList(const std::string&, ItemConfigList&, std::string&);
template bool LoadContentList(const std::string&, ToolConfigList&, std::string&);
template bool LoadContentList(const std::string&, TranslateConfigList&, std::string&);
template bool LoadContentList(const std::string&, TutorialConfigList&, std::string&);
template bool LoadContentList(const std::string&, DialogueConfigList&, std::string&);
template bool LoadContentList(const std::string&, NoteConfigList&, std::string&);

bool LoadShippedContent(const std::string& assetDir) {
    std::string dir = assetDir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    dir += "content";
    ContentLists& c = ShippedContent();
    bool all = true;
    // A failure is logged and remembered, but the remaining lists are still loaded.
    auto load = [&](auto& list) {
        std::string error;
        if (!LoadContentList(dir, list, error)) {
            engine::Log::Error("content: " + error);
            all = false;
        }
    };
    load(c.Items);
    load(c.Tools);
    load(c.Translates);
    load(c.Tutorials);
    load(c.Dialogues);
    load(c.Notes);
    return all;
}

}  // namespace game
