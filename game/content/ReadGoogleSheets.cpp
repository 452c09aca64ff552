/*
 * Turns CSV export text into rows of cells and fetches that text through a pluggable loader.
 * TableFromText drives the parsing: SmartSplit cuts lines, SplitCsvLine cuts each into cells with
 * one shared compiled pattern, and SplitCsvGrid pads them to a rectangle. The fetching calls all
 * end in LoadWebClient3, which runs the continuation before it returns. The base address and the
 * loader are process-wide and unlocked, so set them before fetching.
 */
#include "game/content/ReadGoogleSheets.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <memory>

#include "engine/Log.h"

namespace game {

namespace {

// One cell per match: an empty cell before a comma, a quoted run (doubled quotes inside), or a run of
// anything but commas; the trailing comma is eaten. The groups share the name x and only named
// groups capture, so x always holds the cell.
constexpr char kCellPattern[] = R"re((((?<x>(?=[,]+))|"(?<x>([^"]|"")+)"|(?<x>[^,]+)),?))re";

// Owns the compiled code and frees it in the destructor. A copy would free the same code twice, so
// Pattern() hands out its single instance by reference.
struct CompiledPattern {
    pcre2_code* code = nullptr;
    std::vector<int> groups;  // the numbers of the groups named x
    CompiledPattern() {
        int err = 0;
        PCRE2_SIZE offset = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kCellPattern), PCRE2_ZERO_TERMINATED,
                             PCRE2_DUPNAMES | PCRE2_NO_AUTO_CAPTURE, &err, &offset, nullptr);
        if (!code) {
            PCRE2_UCHAR msg[256];
            pcre2_get_error_message(err, msg, sizeof msg);
            engine::Log::Error(std::string("cell pattern does not compile: ") + reinterpret_cast<char*>(msg));
            return;
        }
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // optional speed-up; the interpreter is the fallback
        PCRE2_SPTR first = nullptr, last = nullptr;
        int entrySize =
            pcre2_substring_nametable_scan(code, reinterpret_cast<PCRE2_SPTR>("x"), &first, &last);
        // Each name table entry starts with the group number in two bytes, high byte first. A
        // failed scan gives a negative entrySize, which skips the loop.
        for (PCRE2_SPTR e = first; entrySize > 0 && e <= last; e += entrySize)
            groups.push_back((e[0] << 8) | e[1]);
    }
    ~CompiledPattern() { pcre2_code_free(code); }
};

const CompiledPattern& Pattern() {
    static const CompiledPattern pattern;
    return pattern;
}

// Length in bytes of the UTF-8 character starting the text (a byte-order mark counts as one).
size_t FirstCharLength(const std::string& s) {
    if (s.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(s[0]);
    // The lead byte tells the length: a byte-order mark starts with 0xEF, and 0xEF >> 4 is 0xE, so
    // 3 bytes go. A stray continuation byte counts as 1.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    return std::min(n, s.size());
}

// A function-local static is built on first use, so a setter may run during static initialisation.
// The same holds for Loader().
std::string& Base() {
    static std::string base;
    return base;
}

ReadGoogleSheets::WebLoader& Loader() {
    static ReadGoogleSheets::WebLoader loader;
    return loader;
}

}  // namespace

// Only a carriage return outside quotes ends a line, so a quoted cell may span several lines of
// text. For example, a,"b,c" followed by a carriage return loses its first character and its
// quotes and becomes ,b,c.
std::vector<std::string> ReadGoogleSheets::SmartSplit(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    bool inQuotes = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!inQuotes) {
            if (c == '"') {
                inQuotes = true;
            } else if (c == '\r') {
                // Drops the line feed that followed the previous carriage return (or, on the first
                // line, the header's first character). An empty line stays empty.
                lines.push_back(line.substr(FirstCharLength(line)));
                line.clear();
            } else {
                line += c;
            }
        } else if (c == '"') {
            // Inside quotes a doubled quote stands for one literal quote; skipping the second
            // keeps it from closing the run.
            if (i + 1 < text.size() && text[i + 1] == '"') {
                line += '"';
                ++i;
            } else {
                inQuotes = false;
            }
        } else {
            line += c;
        }
    }
    // The text after the last carriage return is pushed even when empty, so the result has at
    // least one line.
    lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> ReadGoogleSheets::SplitCsvLine(std::string_view line) {
    std::vector<std::string> cells;
    const CompiledPattern& p = Pattern();
    // Without a compiled pattern every line yields no cells; the error was logged when compiling
    // failed.
    if (!p.code || line.empty()) return cells;
    // The compiled pattern is shared, but a match writes its results here, so each thread keeps
    // its own block and reuses it.
    thread_local std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(p.code, nullptr), &pcre2_match_data_free);
    auto subject = reinterpret_cast<PCRE2_SPTR>(line.data());
    PCRE2_SIZE start = 0;
    // The text a,,b gives "a", "" and "b". The text a, gives just "a": at the end of the line no
    // alternative matches, so a trailing empty cell is not produced and rows can differ in length.
    while (start <= line.size()) {
        int rc = pcre2_match(p.code, subject, line.size(), start, 0, data.get(), nullptr);
        if (rc < 0) break;
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
        std::string cell;
        for (int g : p.groups) {
            // rc is one more than the highest group that matched. For a plain cell the third x
            // matches, so rc is 4 and the first two groups are unset.
            if (g < rc && ov[2 * g] != PCRE2_UNSET) {
                cell.assign(line.data() + ov[2 * g], ov[2 * g + 1] - ov[2 * g]);
                break;
            }
        }
        cells.push_back(std::move(cell));
        // Every match eats at least one character; guard anyway so an empty match cannot loop.
        start = ov[1] > ov[0] ? ov[1] : ov[1] + 1;
    }
    return cells;
}

CsvGrid ReadGoogleSheets::SplitCsvGrid(std::string_view text) {
    std::vector<std::string> lines = SmartSplit(text);
    std::vector<std::vector<std::string>> split;
    split.reserve(lines.size());
    size_t width = 0;
    for (const std::string& l : lines) {
        split.push_back(SplitCsvLine(l));
        width = std::max(width, split.back().size());
    }
    // Cells beyond the end of a short row stay nullopt, which differs from a present but empty
    // cell.
    CsvGrid grid(static_cast<int>(width) + 1, static_cast<int>(lines.size()) + 1);
    for (size_t y = 0; y < split.size(); ++y) {
        for (size_t x = 0; x < split[y].size(); ++x) {
            std::string& s = split[y][x];
            std::string cell;
            cell.reserve(s.size());
            for (size_t i = 0; i < s.size(); ++i) {
                cell += s[i];
                // A pair of quotes collapses to one: the first is copied and the second skipped.
                if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
            }
            grid.At(static_cast<int>(x), static_cast<int>(y)) = std::move(cell);
        }
    }
    return grid;
}

std::vector<Row> ReadGoogleSheets::TableFromText(std::string_view text) {
    CsvGrid grid = SplitCsvGrid(text);
    // Takes off the extra column and row that SplitCsvGrid added, so they do not become cells or
    // records.
    const int width = grid.Width() - 1;
    const int lines = grid.Height() - 1;
    std::vector<Row> rows(lines);
    for (int y = 0; y < lines; ++y) {
        rows[y].reserve(width);
        for (int x = 0; x < width; ++x) rows[y].push_back(std::move(grid.At(x, y)));
    }
    return rows;
}

std::string ReadGoogleSheets::ExportAddress(const std::string& base, const std::string& id,
                                            const std::string& gridId) {
    // KEY is literal text; the sheet's id goes into the key parameter. The parts are joined
    // without URL encoding.
    return base + "/spreadsheet/ccc?key=" + id + "&usp=sharing&output=csv&id=KEY&gid=" + gridId;
}

void ReadGoogleSheets::SetExportBase(std::string base) {
    Base() = std::move(base);
}
const std::string& ReadGoogleSheets::ExportBase() {
    return Base();
}
void ReadGoogleSheets::SetWebLoader(WebLoader loader) {
    Loader() = std::move(loader);
}

bool ReadGoogleSheets::LoadWebClient(const std::string& id, const std::string& gridId,
                                     const std::function<void(const std::string&)>& then) {
    return LoadWebClient3(ExportAddress(ExportBase(), id, gridId), then);
}

bool ReadGoogleSheets::LoadWebClient(const std::string& url,
                                     const std::function<void(const std::string&)>& then) {
    return LoadWebClient3(url, then);
}

bool ReadGoogleSheets::LoadWebClient3(const std::string& url,
                                      const std::function<void(const std::string&)>& then) {
    if (!Loader()) {
        LogError("no web loader: sheets are fetched by the sync tool only");
        return false;
    }
    // The call blocks until the loader answers, and ok alone decides success; status is not
    // consulted.
    WebResponse response = Loader()(url);
    // A failed request must not be parsed as data: that would replace a list with an error page.
    if (!response.ok) {
        LogError(response.error.empty() ? "download failed" : response.error);
        return false;
    }
    engine::Log::Info(response.body);
    then(response.body);
    return true;
}

bool ReadGoogleSheets::GetTable(const std::string& id, const std::string& gridId,
                                const std::function<void(std::vector<Row>)>& then) {
    // Capturing by reference works because the continuation runs before LoadWebClient returns.
    // True means that text arrived, not that it converted; FillData tracks the conversion with its
    // own flag.
    return LoadWebClient(id, gridId, [&](const std::string& text) { then(TableFromText(text)); });
}

// RecordsFromRows calls this after all columns have converted, so a run stopped by an error writes
// none of these lines.
void ReadGoogleSheets::LogLines(const std::vector<std::string>& lines) {
    for (const std::string& l : lines) engine::Log::Info(l);
}

void ReadGoogleSheets::LogError(const std::string& message) {
    engine::Log::Error(message);
}

}  // namespace game
