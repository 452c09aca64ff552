#pragma once
// The content lists as shipped: one CSV file per list under <assets>/content/, in the spreadsheet's
// export form, read at start through the same pipeline the sync tool uses. The sheet keys of every
// list live beside them in sheets.json.
#include <string>
#include <vector>

#include "game/content/ContentRecords.h"

namespace game {

struct ContentLists {
    ItemConfigList Items;
    ToolConfigList Tools;
    TranslateConfigList Translates;
    TutorialConfigList Tutorials;
    DialogueConfigList Dialogues;
    NoteConfigList Notes;
};

// The process-wide lists, read-only once loaded; LocalizeManager points at them.
ContentLists& ShippedContent();

// Loads all six lists from <assetDir>/content into ShippedContent(). A list whose file is missing or
// does not convert keeps its previous records and its error is logged. True when all six loaded.
bool LoadShippedContent(const std::string& assetDir);

// One list from its file; false (list untouched) with error set when it cannot be read or converted.
template <class List>
bool LoadContentList(const std::string& contentDir, List& list, std::string& error);

// File layout shared with the sync tool.
std::string ContentListPath(const std::string& contentDir, const std::string& listName);
std::string SheetKeysPath(const std::string& contentDir);

struct SheetKey {
    std::string SheetId;
    std::string GridId;
};
// The sheet key of listName from sheets.json; false when the file or the entry is missing or malformed.
bool ReadSheetKey(const std::string& contentDir, const std::string& listName, SheetKey& key,
                  std::string& error);

// The six list names, in the order above.
const std::vector<std::string>& ContentListNames();

}  // namespace game
