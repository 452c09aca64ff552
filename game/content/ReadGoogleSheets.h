#pragma once
// The spreadsheet-to-record pipeline: CSV export text -> lines (SmartSplit) -> cells (SplitCsvLine)
// -> grid (SplitCsvGrid) -> rows (GetTable) -> records (FillData). The game runs it on the shipped
// files at start; the sync tool runs it on a freshly downloaded sheet. Quirks kept on purpose, because
// the shipped files and the sheets are written for them:
//   - the header's first cell loses its first character (the files start with a byte-order mark);
//   - quotes are consumed while splitting lines, so a comma inside quotes still splits the cell
//     (texts write ';' or '；' for a comma, which the display clean-up turns back into ',');
//   - a row whose first cell is empty ends the table; row 1 is never read (a notes row).
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/Columns.h"

namespace game {

using Cell = std::optional<std::string>;
using Row = std::vector<Cell>;

// A text the pipeline cannot split: too large, or the cell matcher failed on a line.
class CsvError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Grid of (width + 1) x (lines + 1) cells, absent where a line has no cell; the extra column and row
// stay absent. Each line keeps only its own cells, so memory follows the text, not width x lines.
class CsvGrid {
  public:
    CsvGrid(int width, std::vector<Row> lines) : width_(width), lines_(std::move(lines)) {}
    int Width() const { return width_; }
    int Height() const { return static_cast<int>(lines_.size()) + 1; }
    const Cell& At(int x, int y) const {
        static const Cell absent;
        if (y < 0 || x < 0 || size_t(y) >= lines_.size() || size_t(x) >= lines_[y].size()) return absent;
        return lines_[y][x];
    }
    // The lines' cells, handed over whole.
    std::vector<Row> TakeLines() { return std::move(lines_); }

  private:
    int width_;
    std::vector<Row> lines_;
};

// What the export endpoint answered; ok is false on a transport error or a non-success status.
struct WebResponse {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
};

template <class T>
struct FillResult {
    bool ok = false;
    std::vector<T> records;
    std::string error;  // the conversion's error when !ok
};

class ReadGoogleSheets {
  public:
    // The list separator inside one cell.
    static constexpr char Determiner = ';';

    // A list's text may be at most this long; more is refused rather than split.
    static constexpr size_t kMaxTextBytes = 4 * 1024 * 1024;

    static std::vector<std::string> SmartSplit(std::string_view text);
    // Throws CsvError when the matcher fails on the line (it never stops silently).
    static std::vector<std::string> SplitCsvLine(std::string_view line);
    // Throws CsvError on a text longer than kMaxTextBytes or a line the matcher fails on.
    static CsvGrid SplitCsvGrid(std::string_view text);
    // Rows 0 .. lines - 1, each with the cells its line has; a cell past a row's end is absent.
    static std::vector<Row> TableFromText(std::string_view text);

    // Records from rows: row 0 names the fields, data from row 2 until a row with an empty first cell.
    // A cell that does not convert stops the run: ok false and no records.
    template <class T>
    static FillResult<T> RecordsFromRows(const std::vector<Row>& rows);
    template <class T>
    static FillResult<T> RecordsFromText(std::string_view text) {
        try {
            return RecordsFromRows<T>(TableFromText(text));
        } catch (const CsvError& e) {
            FillResult<T> r;
            r.error = e.what();
            return r;
        }
    }
    // Where the text first breaks UTF-8 ("byte 3: 0xff ..."); empty when it is valid.
    static std::string Utf8Problem(std::string_view text);

    // --- fetching (authoring only; the game never fetches) ---
    // The export address: base + "/spreadsheet/ccc?key=" + id + "&usp=sharing&output=csv&id=KEY&gid=" +
    // gridId.
    static std::string ExportAddress(const std::string& base, const std::string& id,
                                     const std::string& gridId);
    // The base address setting and the loader doing the GET; the sync tool plugs in its HTTP client.
    static void SetExportBase(std::string base);
    static const std::string& ExportBase();
    using WebLoader = std::function<WebResponse(const std::string& url)>;
    static void SetWebLoader(WebLoader loader);

    // Each returns false, without calling the continuation, when nothing usable arrived.
    static bool LoadWebClient(const std::string& id, const std::string& gridId,
                              const std::function<void(const std::string&)>& then);
    static bool LoadWebClient(const std::string& url, const std::function<void(const std::string&)>& then);
    static bool LoadWebClient3(const std::string& url, const std::function<void(const std::string&)>& then);
    static bool GetTable(const std::string& id, const std::string& gridId,
                         const std::function<void(std::vector<Row>)>& then);
    // Calls then once with the records, or not at all (error in the log) when fetching or a conversion fails.
    template <class T>
    static bool FillData(const std::string& id, const std::string& gridId,
                         const std::function<void(std::vector<T>)>& then);

  private:
    static void LogLines(const std::vector<std::string>& lines);
    static void LogError(const std::string& message);
};

template <class T>
FillResult<T> ReadGoogleSheets::RecordsFromRows(const std::vector<Row>& rows) {
    FillResult<T> result;
    auto cell = [&](size_t y, size_t x) -> const Cell* {
        if (y >= rows.size() || x >= rows[y].size()) return nullptr;
        return &rows[y][x];
    };
    auto stripCr = [](std::string s) {
        std::erase(s, '\r');
        return s;
    };

    auto where = [](size_t y, size_t x, const std::string& name) {
        return "row " + std::to_string(y + 1) + ", column " + std::to_string(x + 1) + " (" + name + "): ";
    };
    size_t count = 0;
    for (size_t y = 2; y < rows.size(); ++y) {
        const Cell* first = cell(y, 0);
        if (!first || !*first || (*first)->empty()) break;
        ++count;
    }
    std::vector<T> records(count);

    const Columns<T>& columns = ColumnsOf<T>();
    CellContext ctx;
    const size_t width = rows.empty() ? 0 : rows[0].size();
    for (size_t x = 0; x < width; ++x) {
        const Cell* head = cell(0, x);
        if (!head || !*head || (*head)->empty()) continue;
        const auto* column = columns.Find(stripCr(**head));
        if (!column || records.empty()) continue;
        for (size_t r = 0; r < records.size(); ++r) {
            const Cell* c = cell(r + 2, x);
            std::string value = (c && *c) ? stripCr(**c) : std::string();
            if (value.empty()) continue;
            // Texts go on to JSON and the screen, which both need valid UTF-8.
            if (std::string bad = Utf8Problem(value); !bad.empty()) {
                result.error = where(r + 2, x, column->name) + "invalid UTF-8, " + bad;
                return result;
            }
            try {
                column->read(records[r], value, ctx);
            } catch (const ConversionError& e) {
                result.error = where(r + 2, x, column->name) + e.what();
                return result;
            }
        }
    }
    if (!ctx.log.empty()) LogLines(ctx.log);
    result.ok = true;
    result.records = std::move(records);
    return result;
}

template <class T>
bool ReadGoogleSheets::FillData(const std::string& id, const std::string& gridId,
                                const std::function<void(std::vector<T>)>& then) {
    bool filled = false;
    bool fetched = GetTable(id, gridId, [&](const std::vector<Row>& rows) {
        FillResult<T> r = RecordsFromRows<T>(rows);
        if (!r.ok) return LogError(r.error);
        filled = true;
        then(std::move(r.records));
    });
    return fetched && filled;
}

// Replaces a list's records from its sheet; the list is untouched when anything fails.
template <class List>
bool Sync(List& list) {
    return ReadGoogleSheets::FillData<typename List::Record>(
        list.SheetId, list.GridId,
        [&](std::vector<typename List::Record> records) { list.Records() = std::move(records); });
}

}  // namespace game
