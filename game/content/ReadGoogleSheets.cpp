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

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length in bytes of the UTF-8 character starting the text (a byte-order mark counts as one). A lead
// byte without its continuation bytes is one character, so a stray byte never eats the next letter.
size_t FirstCharLength(const std::string& s) {
    if (s.empty()) return 0;
    unsigned char c = static_cast<unsigned char>(s[0]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (n > s.size()) return 1;
    for (size_t i = 1; i < n; ++i)
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) return 1;
    return n;
}

// A quoted run recurses once per character, so the JIT's default 32 KB stack ends near 1,300 bytes.
// The stack is only reserved up front; pages are used as a match needs them.
constexpr size_t kJitStackBytes = 64 * 1024 * 1024;

struct MatchState {
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* stack = nullptr;
    explicit MatchState(const pcre2_code* code) {
        data = pcre2_match_data_create_from_pattern(code, nullptr);
        context = pcre2_match_context_create(nullptr);
        stack = pcre2_jit_stack_create(32 * 1024, kJitStackBytes, nullptr);
        if (context && stack) pcre2_jit_stack_assign(context, nullptr, stack);
    }
    ~MatchState() {
        pcre2_jit_stack_free(stack);
        pcre2_match_context_free(context);
        pcre2_match_data_free(data);
    }
    MatchState(const MatchState&) = delete;
    MatchState& operator=(const MatchState&) = delete;
};

std::string MatchErrorText(int rc) {
    PCRE2_UCHAR msg[256];
    if (pcre2_get_error_message(rc, msg, sizeof msg) < 0) return "error " + std::to_string(rc);
    return reinterpret_cast<char*>(msg) + std::string(" (") + std::to_string(rc) + ")";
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
    if (!p.code) throw CsvError("the cell pattern does not compile");
    if (line.empty()) return cells;
    thread_local MatchState state(p.code);
    if (!state.data) throw CsvError("out of memory for the cell matcher");
    auto subject = reinterpret_cast<PCRE2_SPTR>(line.data());
    PCRE2_SIZE start = 0;
    while (start < line.size()) {
        int rc = pcre2_match(p.code, subject, line.size(), start, 0, state.data, state.context);
        // Past even the large stack, the interpreter (heap-backed) gets its turn.
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
            rc = pcre2_match(p.code, subject, line.size(), start, PCRE2_NO_JIT, state.data, state.context);
        if (rc == PCRE2_ERROR_NOMATCH) break;
        if (rc < 0)
            throw CsvError("cell " + std::to_string(cells.size() + 1) + " at byte " +
                           std::to_string(start + 1) + " cannot be split: " + MatchErrorText(rc));
        PCRE2_SIZE* ov = pcre2_get_ovector_pointer(state.data);
        std::string cell;
        for (int g : p.groups) {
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
    if (text.size() > kMaxTextBytes)
        throw CsvError("the text is " + std::to_string(text.size()) + " bytes, more than the " +
                       std::to_string(kMaxTextBytes) + " a list may have");
    std::vector<std::string> lines = SmartSplit(text);
    std::vector<Row> grid(lines.size());
    size_t width = 0;
    for (size_t y = 0; y < lines.size(); ++y) {
        std::vector<std::string> split;
        try {
            split = SplitCsvLine(lines[y]);
        } catch (const CsvError& e) {
            throw CsvError("line " + std::to_string(y + 1) + ", " + e.what());
        }
        width = std::max(width, split.size());
        Row& row = grid[y];
        row.reserve(split.size());
        for (const std::string& s : split) {
            std::string cell;
            cell.reserve(s.size());
            for (size_t i = 0; i < s.size(); ++i) {
                cell += s[i];
                if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
            }
            row.emplace_back(std::move(cell));
        }
    }
    return CsvGrid(static_cast<int>(width) + 1, std::move(grid));
}

std::vector<Row> ReadGoogleSheets::TableFromText(std::string_view text) {
    return SplitCsvGrid(text).TakeLines();
}

std::string ReadGoogleSheets::Utf8Problem(std::string_view text) {
    auto hex = [](unsigned char c) {
        const char* digits = "0123456789abcdef";
        return std::string("0x") + digits[c >> 4] + digits[c & 0xF];
    };
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80                   ? 1
                   : (c >= 0xC2 && c <= 0xDF) ? 2
                   : (c >= 0xE0 && c <= 0xEF) ? 3
                   : (c >= 0xF0 && c <= 0xF4) ? 4
                                              : 0;
        bool ok = n > 0 && i + n <= text.size();
        for (size_t k = 1; ok && k < n; ++k) ok = IsContinuation(static_cast<unsigned char>(text[i + k]));
        if (ok && n >= 3) {
            // Overlong forms, surrogates and values past U+10FFFF.
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || (c == 0xF0 && c1 < 0x90) ||
                (c == 0xF4 && c1 > 0x8F))
                ok = false;
        }
        if (!ok) return "byte " + std::to_string(i + 1) + " (" + hex(c) + ")";
        i += n;
    }
    return {};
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
    bool split = true;
    bool fetched = LoadWebClient(id, gridId, [&](const std::string& text) {
        std::vector<Row> rows;
        try {
            rows = TableFromText(text);
        } catch (const CsvError& e) {
            split = false;
            return LogError(e.what());
        }
        then(std::move(rows));
    });
    return fetched && split;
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
