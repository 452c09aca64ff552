/*
 * Turns the command line into a set of options, then takes the chosen content lists one at a time
 * through download, conversion, checks and output. The web loader installed in the pipeline leaves
 * each successful answer in one shared string, and SyncOne reads that string again once the
 * pipeline has delivered the typed records. The records prove that the text converts and feed the
 * dump; the file itself receives the raw text. The export base and the loader must both be set
 * before the first list is fetched.
 */
#include "tools/contentsync/SyncTool.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "engine/DataFolder.h"
#include "engine/Log.h"
#include "game/content/ReadGoogleSheets.h"
#include "game/content/ShippedContent.h"
#include "tools/contentsync/HttpGet.h"

#ifndef CONTENTSYNC_DEFAULT_CONTENT_DIR
// A relative path, so without --content-dir or a build-time definition the result depends on the
// working directory.
#define CONTENTSYNC_DEFAULT_CONTENT_DIR "assets/content"
#endif

namespace contentsync {

namespace {

struct Options {
    std::vector<std::string> lists;
    std::string base;
    std::string contentDir = CONTENTSYNC_DEFAULT_CONTENT_DIR;
    HttpOptions http;
    bool dump = false;
};

const char kUsage[] =
    "usage: contentsync sync <ListName|all> [--base URL] [--content-dir DIR] [--timeout SECONDS] [--dump]\n"
    "  lists: ItemConfigList ToolConfigList TranslateConfigList TutorialConfigList DialogueConfigList "
    "NoteConfigList\n"
    "  --base      the sheet service's address (default: $CLAIMDESK_SHEETS_BASE)\n"
    "  --content-dir  where the lists and sheets.json (SheetId and GridId per list) live\n"
    "  --dump      print the parsed records as JSON, one per line, and write nothing\n";

// Fills o as it walks the arguments, so after a failure o may be half set and only error is
// meaningful. The returns use the comma operator: the message is assigned first, then false is
// returned.
bool Parse(const std::vector<std::string>& args, Options& o, std::string& error) {
    if (args.empty() || args[0] != "sync") return error = "expected the command sync", false;
    std::vector<std::string> names;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following argument whatever it looks like and moves i past it, so the loop
        // doesn't see it again. With "--base --dump" the base becomes "--dump" and no dump is
        // requested.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return error = a + " needs a value", false;
            into = args[++i];
            return true;
        };
        if (a == "--dump") {
            o.dump = true;
        } else if (a == "--base") {
            if (!value(o.base)) return false;
        } else if (a == "--content-dir") {
            if (!value(o.contentDir)) return false;
        } else if (a == "--timeout") {
            std::string t;
            if (!value(t)) return false;
            char* end = nullptr;
            long s = std::strtol(t.c_str(), &end, 10);
            // The end pointer must reach the terminator, so "30s" is refused although strtol reads
            // 30 from it. A number too big for long comes back as LONG_MAX and fails the upper
            // limit.
            if (t.empty() || *end || s <= 0 || s > 3600)
                return error = "--timeout takes 1 to 3600 seconds", false;
            o.http.timeoutSeconds = s;
        } else if (!a.empty() && a[0] == '-') {
            // Must stay after the known options; a mistyped option is refused here instead of
            // being taken for a list name.
            return error = "unknown option " + a, false;
        } else {
            names.push_back(a);
        }
    }
    if (names.size() != 1) return error = "name one list, or all", false;
    const auto& known = game::ContentListNames();
    if (names[0] == "all") {
        o.lists = known;
    } else if (std::find(known.begin(), known.end(), names[0]) != known.end()) {
        o.lists = names;
    } else {
        return error = "unknown list " + names[0], false;
    }
    // An address given with --base wins; the environment is read only when the option is absent or
    // empty.
    if (o.base.empty()) {
        if (const char* env = std::getenv("CLAIMDESK_SHEETS_BASE")) o.base = env;
    }
    if (o.base.empty()) return error = "no export address: pass --base or set CLAIMDESK_SHEETS_BASE", false;
    while (!o.base.empty() && o.base.back() == '/') o.base.pop_back();
    return true;
}

// One list: fetch, convert, then write the export text as it came (or dump the records).
template <class List>
bool SyncOne(const Options& o, std::string& lastBody, std::ostream& out, std::ostream& err) {
    game::SheetKey key;
    std::string error;
    if (!game::ReadSheetKey(o.contentDir, List::kName, key, error)) {
        err << List::kName << ": " << error << "\n";
        return false;
    }
    if (key.SheetId.empty() || key.GridId.empty()) {
        err << List::kName << ": no SheetId or GridId in " << game::SheetKeysPath(o.contentDir) << "\n";
        return false;
    }
    List list;
    list.SheetId = key.SheetId;
    list.GridId = key.GridId;
    // The loader stores only successful answers, so without this a failed download would leave the
    // previous list's text here.
    lastBody.clear();
    bool filled = false;
    // The callback captures locals by reference and filled is tested straight afterwards, so this
    // relies on the callback running before FillData returns.
    game::ReadGoogleSheets::FillData<typename List::Record>(list.SheetId, list.GridId,
                                                            [&](std::vector<typename List::Record> records) {
                                                                list.Records() = std::move(records);
                                                                filled = true;
                                                            });
    const std::string path = game::ContentListPath(o.contentDir, List::kName);
    if (!filled) {
        err << List::kName << ": not synced, " << path << " kept as it was\n";
        return false;
    }
    // An error page or an empty answer still comes with status 200; only a sheet with the list's own
    // columns may replace the list.
    std::vector<game::Row> rows;
    // The callback delivers records without the header row, so the same text is split again to
    // look at its column names.
    try {
        rows = game::ReadGoogleSheets::TableFromText(lastBody);
    } catch (const game::CsvError& e) {
        err << List::kName << ": " << e.what() << "; not synced, " << path << " kept as it was\n";
        return false;
    }
    const auto& columns = game::ColumnsOf<typename List::Record>();
    // Record types without an Id column are recognised by their first declared column, which
    // therefore has to exist.
    const std::string keyField = columns.Find("Id") ? "Id" : columns.Entries().front().name;
    bool hasKey = false;
    // With no rows at all the loop runs over an empty row, hasKey stays false and the list is
    // refused.
    for (const game::Cell& c : rows.empty() ? game::Row{} : rows[0]) {
        if (!c) continue;
        std::string name = *c;
        // A carriage return left in a cell, as in "Id\r", would otherwise defeat the exact
        // comparison below.
        std::erase(name, '\r');
        hasKey = hasKey || name == keyField;
    }
    if (!hasKey) {
        err << List::kName << ": the answer's header row has no " << keyField
            << " column (an error page or an empty sheet?); not synced, " << path << " kept as it was\n";
    }
    // The first character of an export is always dropped; a sheet that starts with a field name loses
    // that column without any other sign.
    if (!rows.empty() && !rows[0].empty() && rows[0][0] && !(*rows[0][0]).empty() &&
        !columns.Find(*rows[0][0]))
        err << List::kName << ": " << (hasKey ? "warning: " : "") << "the first header cell reads \""
            << *rows[0][0]
            << "\" and names no field (the sheet's first character is dropped: start it with a spare one)\n";
    // Returns only now so that the hint about the first header cell, often the reason the key is
    // missing, is printed as well.
    if (!hasKey) return false;
    // Leaves before the write, so a dump passes the same checks as a sync but never touches the
    // list's file.
    if (o.dump) {
        // Cells are checked for UTF-8 on the way in; replace anything else rather than abort.
        for (const auto& r : list.Records())
            out << game::RecordJson(r).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                << "\n";
        return true;
    }
    // Only a warning: a sheet with a valid header and no rows still replaces the file.
    if (list.Records().empty())
        err << List::kName << ": warning: the sheet has no records; the list is now empty\n";
    if (!engine::WriteFileAtomic(path, lastBody)) {
        err << List::kName << ": cannot write " << path << "\n";
        return false;
    }
    // Status goes to err, which keeps out free for the JSON lines of a dump.
    err << List::kName << ": " << list.Records().size() << " records written to " << path << "\n";
    return true;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    std::string error;
    if (!Parse(args, o, error)) {
        err << "contentsync: " << error << "\n" << kUsage;
        return 2;
    }
    // Failures name themselves on err; the pipeline logs the downloaded text.
    std::string lastBody;
    game::ReadGoogleSheets::SetExportBase(o.base);
    game::ReadGoogleSheets::SetWebLoader([&](const std::string& url) {
        game::WebResponse r = HttpGet(url, o.http);
        if (r.ok) lastBody = r.body;
        return r;
    });
    // One failed list doesn't stop the others; it only turns the final exit code into 1.
    bool all = true;
    for (const std::string& name : o.lists) {
        // Stays false for a name that matches no branch, so a list added to ContentListNames needs
        // a branch here too.
        bool ok = false;
        if (name == game::ItemConfigList::kName)
            ok = SyncOne<game::ItemConfigList>(o, lastBody, out, err);
        else if (name == game::ToolConfigList::kName)
            ok = SyncOne<game::ToolConfigList>(o, lastBody, out, err);
        else if (name == game::TranslateConfigList::kName)
            ok = SyncOne<game::TranslateConfigList>(o, lastBody, out, err);
        else if (name == game::TutorialConfigList::kName)
            ok = SyncOne<game::TutorialConfigList>(o, lastBody, out, err);
        else if (name == game::DialogueConfigList::kName)
            ok = SyncOne<game::DialogueConfigList>(o, lastBody, out, err);
        else if (name == game::NoteConfigList::kName)
            ok = SyncOne<game::NoteConfigList>(o, lastBody, out, err);
        all = all && ok;
    }
    // The loader refers to o and lastBody, which end with this function, so it must not stay
    // installed.
    game::ReadGoogleSheets::SetWebLoader({});
    return all ? 0 : 1;
}

}  // namespace contentsync
