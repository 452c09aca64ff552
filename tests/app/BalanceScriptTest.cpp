// scripts/balance.sh against the built game: the table it prints, its temporary folders, bad options.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the balance shell script, and the Python script that builds its table, as child processes
// and checks their exit status, output and leftover files. RunScript captures both output streams,
// then Lines and Cells cut the printed table into trimmed cells that the tests compare by row and
// column. The first row is the head and the second the rule, so data starts at index 2. Each test
// holds one Scratch folder for its whole length, because the runs use it as their TMPDIR or as the
// place for hand-written reports.
bool AllDigits(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}
// "-12", "340"
bool IsWhole(const std::string& s) {
    // An empty string is fine here: s[0] then reads the terminating zero and AllDigits refuses the
    // empty text. A lone "-" leaves nothing after substr and is refused too.
    return AllDigits(s[0] == '-' ? s.substr(1) : s);
}
// "6.7"
bool IsOneDecimal(const std::string& s) {
    const size_t dot = s.find('.');
    // For "6.7" the dot is at 1 and the size is 3, which fits dot + 2; "12.34" has its dot at 2
    // and size 5, so it fails. A minus sign fails as well, since the part before the dot must be
    // digits only.
    return dot != std::string::npos && AllDigits(s.substr(0, dot)) && s.size() == dot + 2 &&
           AllDigits(s.substr(dot + 1));
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A final newline adds no empty line, so "a\n" counts as one line; the checks for one-line error
// messages rely on that.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The line must not be empty, as substr(1) skips its leading bar. The closing bar ends the last
// cell without starting another: "| 1 | 2 |" gives "1" and "2". A blank cell stays as "", so later
// columns keep their index.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line.substr(1));
    for (std::string c; std::getline(in, c, '|');) {
        const auto b = c.find_first_not_of(' '), e = c.find_last_not_of(' ');
        out.push_back(b == std::string::npos ? "" : c.substr(b, e - b + 1));
    }
    return out;
}

struct ScriptRun {
    // Stays apart from every real exit code, which is never negative.
    int status = -1;
    std::string out, err;
};

// Runs the script with its own TMPDIR, so whatever it leaves behind shows there.
ScriptRun RunScript(const std::string& args, const fs::path& tmp) {
    // The captured output lies beside the TMPDIR, not in it; otherwise the tests that expect an
    // empty folder would find these files.
    const fs::path out = tmp.parent_path() / (tmp.filename().string() + ".out");
    const fs::path err = tmp.parent_path() / (tmp.filename().string() + ".err");
    // The paths are quoted here, but args goes to the shell as it stands, so callers must quote
    // values that hold spaces or special characters.
    const std::string cmd = "TMPDIR='" + tmp.string() +
                            "' bash '" CLAIMDESK_SOURCE_DIR "/scripts/balance.sh' " + args + " >'" +
                            out.string() + "' 2>'" + err.string() + "' </dev/null";
    ScriptRun r;
    const int rc = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked; a shell
    // ended by a signal gives -1.
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

struct Scratch {
    // The process id keeps test programs running side by side apart. Within one process the path
    // is the same each time, so two Scratch objects must not live at once.
    fs::path path = fs::temp_directory_path() / ("claimdesk-balance-test-" + std::to_string(getpid()));
    Scratch() {
        // Clears what an earlier process with the same id may have left when it ended without
        // running the destructor.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch() { fs::remove_all(path); }
};

const std::string kBuild = fs::path(CLAIMDESK_BINARY).parent_path().string();

}  // namespace

TEST(BalanceScript, TwoCampaignsOfOneDayGiveOneRowThatAddsUp) {
    Scratch tmp;
    const ScriptRun r = RunScript("-n 2 -d 1 -k 1 -b '" + kBuild + "'", tmp.path);
    ASSERT_EQ(r.status, 0) << r.out << r.err;

    std::vector<std::vector<std::string>> table;
    for (const std::string& l : Lines(r.out))
        if (!l.empty() && l[0] == '|') table.push_back(Cells(l));
    ASSERT_EQ(table.size(), 3u) << r.out;  // head, rule, one difficulty
    const std::vector<std::string> head{"difficulty", "seeds",           "day 1",
                                        "money/day",  "belt losses/day", "wrong/day",
                                        "game overs", "debt in hand",    "days to pay the debt"};
    EXPECT_EQ(table[0], head);
    const auto& row = table[2];
    ASSERT_EQ(row.size(), head.size()) << r.out;
    EXPECT_EQ(row[0], "1");
    EXPECT_EQ(row[1], "2");
    const int survived = std::stoi(row[2]);
    EXPECT_GE(survived, 0);
    EXPECT_LE(survived, 2);
    EXPECT_TRUE(IsWhole(row[3])) << row[3];
    EXPECT_TRUE(IsOneDecimal(row[4])) << row[4];
    EXPECT_TRUE(IsOneDecimal(row[5])) << row[5];
    // A one-day campaign either finishes its day or is lost on it: the two counts make up the seeds.
    int lost = 0;
    if (row[6] != "none") {
        const std::set<std::string> reasons{"money", "anger", "caught", "bomb", "house_money", "unknown"};
        // "money 1, bomb 1" splits at the comma, and std::ws drops the blank before "bomb"; the
        // counts then add up to 2.
        std::istringstream in(row[6]);
        for (std::string part; std::getline(in >> std::ws, part, ',');) {
            const size_t space = part.find(' ');
            ASSERT_NE(space, std::string::npos) << row[6];
            EXPECT_TRUE(reasons.count(part.substr(0, space))) << row[6];
            const std::string n = part.substr(space + 1);
            // Checked before std::stoi, which would throw on text that is no number.
            ASSERT_TRUE(IsWhole(n) && n[0] != '-') << row[6];
            lost += std::stoi(n);
        }
    }
    EXPECT_EQ(survived + lost, 2) << r.out;
    EXPECT_TRUE(row[7].size() >= 6 && row[7][0] >= '0' && row[7][0] <= '2' &&
                (row[7].substr(1) == " of 2" || row[7].substr(1) == " of 2, day 1.0"))
        << row[7];
    // A run asked for one day stops as that day ends, before the evening the debt could be paid in.
    EXPECT_EQ(row[8], "0 of 2");
    // Every run's data folder and report went with the script.
    EXPECT_TRUE(fs::is_empty(tmp.path)) << fs::directory_iterator(tmp.path)->path();
}

// The table from reports laid out by hand: a campaign that paid the debt is won, so it survives the
// days it did not play, and only a whole day number counts as a payment.
TEST(BalanceScript, APaidDebtCountsItsDayAndWinsTheRestOfTheCampaign) {
    Scratch tmp;
    std::ofstream(tmp.path / "Map.json") << R"({"objects":[{"components":[{"DebtMoney":1000}]}]})";
    // A reason is written in quotes and its absence as a bare null, so the report stays valid JSON
    // either way.
    auto day = [](int n, double start, double end, const char* over = nullptr) {
        std::ostringstream s;
        s << R"({"day":)" << n << R"(,"money_start":)" << start << R"(,"money_end":)" << end
          << R"(,"lost":1,"wrong":0,"game_over":)" << (over ? std::string("\"") + over + "\"" : "null")
          << "}";
        return s.str();
    };
    struct Run {
        int seed;
        // Raw JSON text, pasted in unquoted: "3" becomes a number, while the quotes inside seed
        // 5's value make it a string.
        std::string paid;
        std::vector<std::string> days;
    } runs[] = {
        {1, "3", {day(1, 0, 400), day(2, 400, 800), day(3, 800, 1100)}},
        {2, "null", {day(1, 0, 100), day(2, 100, -5, "money")}},
        {3, "null", {day(1, 0, 100), day(2, 100, 200), day(3, 200, 300), day(4, 300, 400), day(5, 400, 500)}},
        {4, "5", {day(1, 0, 300), day(2, 300, 500), day(3, 500, 700), day(4, 700, 900), day(5, 900, 1000)}},
        {5,
         "\"2\"",
         {day(1, 0, 100), day(2, 100, 200), day(3, 200, 300), day(4, 300, 400), day(5, 400, 500)}},
    };
    for (const Run& r : runs) {
        std::string days;
        for (const std::string& d : r.days) days += (days.empty() ? "" : ",") + d;
        const std::string base = (tmp.path / ("run-1-" + std::to_string(r.seed))).string();
        std::ofstream(base + ".json")
            << R"({"seed":)" << r.seed << R"(,"debt_paid_day":)" << r.paid << R"(,"days":[)" << days << "]}";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Python reads it.
        std::ofstream(base + ".rc") << "0\n";
    }
    const fs::path out = tmp.path / "table.txt";
    const std::string cmd = "python3 '" CLAIMDESK_SOURCE_DIR "/scripts/balance_table.py' '" +
                            tmp.path.string() + "' 5 5 '" + (tmp.path / "Map.json").string() + "' 1 >'" +
                            out.string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << Slurp(out);
    std::vector<std::vector<std::string>> table;
    for (const std::string& l : Lines(Slurp(out)))
        if (!l.empty() && l[0] == '|') table.push_back(Cells(l));
    ASSERT_EQ(table.size(), 3u) << Slurp(out);
    // Difficulty, seeds, then the survivors of days 1 to 5. All five finish day 1 and seed 2 drops
    // out on day 2; seed 1 still counts on days 4 and 5.
    const std::vector<std::string> want{"1", "5", "5", "4", "4", "4", "4"};
    EXPECT_EQ(std::vector<std::string>(table[2].begin(), table[2].begin() + 7), want)
        << "seed 2 is lost on day 2; seed 1 won after day 3";
    ASSERT_EQ(table[2].size(), table[0].size());
    EXPECT_EQ(table[2][10], "money 1");
    // The debt in Map.json is 1000: seed 1 ends day 3 with 1100 and seed 4 ends day 5 with exactly
    // 1000, which is enough. The mean of 3 and 5 is 4.0.
    EXPECT_EQ(table[2][11], "2 of 5, day 4.0") << "seeds 1 (day 3) and 4 (day 5) ended a day with the debt";
    EXPECT_EQ(table[0][12], "days to pay the debt");
    EXPECT_EQ(table[2][12], "2 of 5, day 4.0, first 3") << "seeds 1 and 4 paid; seed 5's day is no number";
}

TEST(BalanceScript, BadOptionsShowTheUsageAndAMissingGameOneLine) {
    Scratch tmp;
    // A bare "-n" or "-j" reaches the script without a value, since only redirections follow it on
    // the command line.
    for (const char* args : {"-x", "-n 0", "-n", "-d 1x", "-k 4", "-k ''", "-k '1;2'", "--tools", "-b ''",
                             "-j 0", "-j", "-o ''", "-o x", "-o '2;3'", "-o -1"}) {
        SCOPED_TRACE(args);
        const ScriptRun r = RunScript(args, tmp.path);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // rfind from position 0 can match only at the start, so nothing may be printed before the
        // usage.
        EXPECT_EQ(r.err.rfind("usage: scripts/balance.sh", 0), 0u) << r.err;
    }
    // The folder's name is only a name: nothing in it runs.
    const fs::path planted = tmp.path.parent_path() / (tmp.path.filename().string() + ".planted");
    // The single quotes keep the outer shell from running the touch, so the planted file could
    // only come from the script expanding the name itself.
    const ScriptRun r = RunScript("-n 1 -d 1 -b '$(touch " + planted.string() + ")'", tmp.path);
    // Status 1 is for well-formed options that cannot be carried out; 2 goes with the usage text.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("no game at"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(planted));
    EXPECT_TRUE(fs::is_empty(tmp.path));
    // A tool number the shops do not sell is refused before anything is played.
    const ScriptRun unknown = RunScript("-n 1 -d 1 -o '2 99' -b '" + kBuild + "'", tmp.path);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.out, "");
    EXPECT_EQ(Lines(unknown.err).size(), 1u) << unknown.err;
    EXPECT_NE(unknown.err.find("no tool 99"), std::string::npos) << unknown.err;
    EXPECT_TRUE(fs::is_empty(tmp.path));
}

TEST(BalanceScript, OwnedToolsGiveOneRowEachMeasuredAgainstNone) {
    Scratch tmp;
    const ScriptRun r = RunScript("-n 1 -d 1 -k '1 2' -j 2 -o '- 6 -' -b '" + kBuild + "'", tmp.path);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    std::vector<std::vector<std::string>> table;
    for (const std::string& l : Lines(r.out))
        if (!l.empty() && l[0] == '|') table.push_back(Cells(l));
    ASSERT_EQ(table.size(), 4u) << r.out;  // head, rule, none, the clock (the repeated "-" once)
    // Three columns for each difficulty: money is at 1 and 4, the difference at 2 and 5, the
    // finished campaigns at 3 and 6.
    const std::vector<std::string> head{"tool",         "d1 money/day", "d1 vs none", "d1 all days",
                                        "d2 money/day", "d2 vs none",   "d2 all days"};
    EXPECT_EQ(table[0], head);
    EXPECT_EQ(table[2][0], "none");
    EXPECT_EQ(table[3][0], "Wall Clock (6)");
    for (size_t i : {2u, 3u}) {
        ASSERT_EQ(table[i].size(), head.size()) << r.out;
        for (size_t c : {1u, 4u}) EXPECT_TRUE(IsWhole(table[i][c])) << table[i][c];
        for (size_t c : {3u, 6u})
            EXPECT_TRUE(table[i][c] == "0 of 1" || table[i][c] == "1 of 1") << table[i][c];
    }
    // The row without a tool is the baseline, so it has no difference to show.
    EXPECT_EQ(table[2][2], "—");
    // "+12 (+3 %)": the difference and its share of the row without a tool.
    for (size_t c : {2u, 5u}) {
        const std::string& v = table[3][c];
        ASSERT_FALSE(v.empty());
        EXPECT_TRUE(v[0] == '+' || v[0] == '-') << v;
        EXPECT_NE(v.find(" %)"), std::string::npos) << v;
    }
    EXPECT_TRUE(fs::is_empty(tmp.path)) << fs::directory_iterator(tmp.path)->path();
}
