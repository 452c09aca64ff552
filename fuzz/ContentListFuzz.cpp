// A hostile sheet export through the whole content pipeline, as every one of the six lists: never a
// crash, and every list it yields prints as JSON (the sync tool's --dump) without an error.
#include "fuzz/FuzzSupport.h"
#include "game/content/ContentRecords.h"
#include "game/content/ReadGoogleSheets.h"

namespace {

template <class T>
void AsList(const std::vector<game::Row>& rows) {
    game::FillResult<T> r = game::ReadGoogleSheets::RecordsFromRows<T>(rows);
    if (!r.ok) return;
    for (const T& record : r.records) (void)game::RecordJson(record).dump();  // throws on broken UTF-8
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz::Quiet(), true);
    (void)ready;
    std::vector<game::Row> rows;
    try {
        rows = game::ReadGoogleSheets::TableFromText(fuzz::Text(data, size));
    } catch (const game::CsvError&) {
        return 0;
    }
    AsList<game::ItemConfig>(rows);
    AsList<game::ToolConfig>(rows);
    AsList<game::TranslateConfig>(rows);
    AsList<game::TutorialConfig>(rows);
    AsList<game::DialogueConfig>(rows);
    AsList<game::NoteConfig>(rows);
    return 0;
}
