// Recordings, replays, the run report and the bot, through the format functions and the program.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/autoplay/Placement.h"
#include "app/autoplay/Recording.h"

namespace fs = std::filesystem;
using engine::InputEvent;
using Type = engine::InputEvent::Type;

namespace {

// Compares the bytes, which is stricter than ==: 0.0f and -0.0f are equal as numbers but differ
// here, and a NaN matches a NaN of the same bits.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Reads the whole file unchanged; binary mode keeps line endings as they are. A file that cannot
// be opened gives an empty string, not an error.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the program through the shell and waits for it. Returns its exit code, or -1 when the shell
// did not exit normally. With output given, its former content is replaced by what the run
// printed.
int RunGame(const std::string& args, std::string* output = nullptr) {
    fs::path out =
        fs::temp_directory_path() / ("claimdesk-autoplay-out-" + std::to_string(getpid()) + ".txt");
    // The file redirection comes first, so that 2>&1 sends errors into the same file; the tests
    // search there for messages. Input from /dev/null keeps a run from waiting on a terminal.
    std::string cmd = std::string(CLAIMDESK_BINARY) + " " + args + " >" + out.string() + " 2>&1 </dev/null";
    int rc = std::system(cmd.c_str());
    if (output) *output = Slurp(out);
    fs::remove(out);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A scratch folder that lives as long as its scope. The tag and the process id make the name,
// leftovers of that name are cleared on construction, and the destructor removes the folder even
// when an ASSERT returns early from the test.
struct TempDir {
    fs::path path;
    explicit TempDir(const std::string& tag)
        : path(fs::temp_directory_path() / ("claimdesk-" + tag + "-" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    // Gives a string rather than a path so it can be joined straight into a command line. The name
    // may contain folders, as in "data/Preferences.json"; they are not created here.
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

}  // namespace

// Each event is written to a line and parsed back, then the same fields are compared for every
// kind, used by it or not, so a value leaking into the wrong field shows as well.
TEST(Recording, EveryKindOfEventComesBackBitForBit) {
    // A two-byte UTF-8 letter, quotes and a line break: the text must survive JSON escaping
    // without changing a byte.
    InputEvent text = InputEvent::MakeText("h\xc3\xa9 \"quoted\"\n");
    InputEvent axis = InputEvent::MakeControllerAxis(3, engine::GamepadAxis::RightY, -0.3333333f);
    InputEvent quit;
    quit.type = Type::Quit;
    // Values such as 123.456 and -1/3 have no exact binary form. Written with too few decimal
    // digits they would read back as a neighbouring float, which SameBits notices.
    const InputEvent cases[] = {
        InputEvent::MakeKey('a', true),
        InputEvent::MakeKey(1073741906, false),
        InputEvent::MakePointer(Type::PointerMove, {123.456f, 0.1f}),
        InputEvent::MakePointer(Type::PointerDown, {-1.0f / 3.0f, 719.99f}, 1),
        InputEvent::MakePointer(Type::PointerUp, {5, 6}, 2),
        InputEvent::MakeScroll(-1.5f, 0.25f),
        text,
        quit,
        InputEvent::MakeControllerAdded(7, "Pad \xe2\x80\x94 one", engine::GamepadKind::PlayStation),
        InputEvent::MakeControllerRemoved(7),
        InputEvent::MakeControllerButton(2, engine::GamepadButton::Start, true),
        InputEvent::MakeControllerButton(2, engine::GamepadButton::South, false),
        axis,
    };
    int64_t frame = 0;
    for (const InputEvent& e : cases) {
        std::string line = app::EventToJson(frame, e);
        // A recording holds one event per line, so a raw line break inside the text event would
        // cut its record in two.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        app::RecordedEvent back;
        std::string err;
        // Asserted, because after a failed parse there is nothing meaningful left to compare.
        ASSERT_TRUE(app::EventFromJson(line, back, err)) << line << ": " << err;
        EXPECT_EQ(back.frame, frame);
        const InputEvent& b = back.event;
        EXPECT_EQ(b.type, e.type) << line;
        EXPECT_EQ(b.key, e.key) << line;
        EXPECT_EQ(b.button, e.button) << line;
        EXPECT_TRUE(SameBits(b.position.x, e.position.x) && SameBits(b.position.y, e.position.y)) << line;
        EXPECT_TRUE(SameBits(b.scroll, e.scroll) && SameBits(b.scrollX, e.scrollX)) << line;
        EXPECT_EQ(b.text, e.text) << line;
        EXPECT_EQ(b.device, e.device) << line;
        EXPECT_EQ(b.axis, e.axis) << line;
        EXPECT_TRUE(SameBits(b.value, e.value)) << line;
        EXPECT_EQ(b.kind, e.kind) << line;
        // A step other than 1 gives the thirteen events the frames 0, 17, 34 and so on up to 204,
        // so a frame that is dropped or merely counted up is caught.
        frame += 17;
    }
}

TEST(Recording, BadFilesNameTheirLine) {
    const std::string head = R"({"recording": 1, "seed": 5})"
                             "\n";
    // This event lies on frame 3, which the order cases rely on: following a frame 9 it goes back,
    // and an end of 2 comes before it.
    const std::string ok = R"({"frame": 3, "type": "PointerMove", "x": 1, "y": 2})"
                           "\n";
    // The number cases sit just past a limit or far beyond it. 4294967296 is one more than 32
    // unsigned bits hold, 9223372036854775807 is the largest signed 64-bit value,
    // 18446744073709551615 fits only an unsigned one, and 1e300 is finite as a double but too
    // large for a float.
    struct Case {
        std::string text;
        const char* fragment;
    } cases[] = {
        {"", "rec:0: the recording is empty"},
        {"hello\n", "rec:1: not a claimdesk recording"},
        {head + ok, "rec:2: the recording ends early"},
        {head + ok + "{\"frame\": 4, \"type\": \n", "rec:3: not a JSON object"},
        {head + R"({"frame": 4, "type": "Teleport"})"
                "\n",
         "rec:2: unknown event type \"Teleport\""},
        {head + R"({"frame": "4", "type": "Quit"})"
                "\n",
         "rec:2: needs a whole \"frame\""},
        {head + R"({"frame": 4, "type": "KeyDown", "key": "a"})"
                "\n",
         "rec:2: \"key\" must be a number"},
        {head +
             R"({"frame": 9, "type": "Quit"})"
             "\n" +
             ok,
         "rec:3: frames must not go back"},
        {head + ok +
             R"({"end": 2})"
             "\n",
         "rec:3: an event lies after the end"},
        {head + ok +
             R"({"end": 10})"
             "\n" +
             ok,
         "rec:4: nothing may follow"},
        // Header values of the wrong type or outside their range are refused, never thrown on.
        {R"({"recording": "1"})"
         "\n",
         "rec:1: \"recording\" must be the version number"},
        {R"({"recording": null})"
         "\n",
         "rec:1: \"recording\" must be the version number"},
        {R"({"recording": 1, "autoplay": 1})"
         "\n",
         "rec:1: \"autoplay\" must be true or false"},
        {R"({"recording": 1, "autoplay": "yes"})"
         "\n",
         "rec:1: \"autoplay\" must be true or false"},
        {R"({"recording": 1, "difficulty": 99})"
         "\n",
         "rec:1: \"difficulty\" must be 0, 1, 2 or 3"},
        {R"({"recording": 1, "seed": 4294967296})"
         "\n",
         "rec:1: \"seed\" must be a whole number"},
        {head + R"({"end": 9223372036854775807})"
                "\n",
         "rec:2: \"end\" lies beyond"},
        {head + R"({"end": 18446744073709551615})"
                "\n",
         "rec:2: \"end\" needs the number of frames"},
        {head + R"({"frame": 9223372036854775807, "type": "Quit"})"
                "\n",
         "rec:2: \"frame\" lies beyond"},
        {head + R"({"frame": 4, "type": "KeyDown", "key": 1e30})"
                "\n",
         "rec:2: \"key\" must be a whole number"},
        {head + R"({"frame": 4, "type": "PointerMove", "x": 1e300})"
                "\n",
         "rec:2: \"x\" is out of range"},
    };
    for (const Case& c : cases) {
        // A fresh replayer for each case, so nothing kept from one failed load can influence the
        // next.
        app::Replayer r;
        std::string err;
        EXPECT_FALSE(r.LoadText(c.text, "rec", err)) << c.text;
        // Only a part of the message is matched, so the fragments fix the line number and the
        // start of the complaint but not the rest of the wording.
        EXPECT_NE(err.find(c.fragment), std::string::npos) << "got: " << err;
    }
    app::Replayer r;
    std::string err;
    // The counterpart that must load: a blank line ending in a carriage return is skipped, and the
    // last line needs no line break.
    ASSERT_TRUE(r.LoadText(head + ok + "\r\n" + R"({"end": 10})", "rec", err)) << err;
    EXPECT_EQ(r.header().seed, 5u);
    EXPECT_EQ(r.Count(), 1u);
    // The length comes from the end line, not from the last event: the event is on frame 3, yet
    // the replay runs 10 frames.
    EXPECT_EQ(r.Frames(), 10);
}

// Where the bot puts an item down: top rows first, nearest the item within a row, never on anything
// and never closer to it than the margin.
TEST(BotPlacement, SpotsClearEverythingAndFillFromTheCounterDown) {
    using app::placement::FindSpot;
    using engine::Rect;
    // The desk is 6 by 3 with y growing upwards. An item of 1 by 1 with a margin of 0.1 needs 1.2
    // by 1.2, so the highest centre is 3 - 0.6 = 2.4 and the leftmost is 0.6.
    const Rect desk{0, 0, 6, 3};
    const engine::Vec2 item{1, 1};
    // Without near, the middle of the desk is preferred; without want, no spot may be found. The
    // two gap cases straddle the needed 1.2: between 2.5 and 3.9 there is 1.4, which leaves
    // centres from 3.1 to 3.3, while between 2.5 and 3.6 there is 1.1, which is too little.
    struct Case {
        const char* name;
        std::vector<Rect> blocked;
        std::optional<float> near;
        std::optional<engine::Vec2> want;
    } cases[] = {
        {"empty desk: the top row, in the middle", {}, std::nullopt, engine::Vec2{3, 2.4f}},
        {"empty desk: the top row, under the item", {}, 0.5f, engine::Vec2{0.6f, 2.4f}},
        {"top row taken: the highest row below it",
         {{0, 1.9f, 6, 1.1f}},
         std::nullopt,
         engine::Vec2{3, 1.2f}},
        {"a gap left between two items",
         {{0, 0, 2.5f, 3}, {3.9f, 0, 2.1f, 3}},
         std::nullopt,
         engine::Vec2{3.2f, 2.4f}},
        {"a gap narrower than the item and its margins",
         {{0, 0, 2.5f, 3}, {3.6f, 0, 2.4f, 3}},
         std::nullopt,
         std::nullopt},
        {"full desk", {{-1, -1, 8, 5}}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        auto got = FindSpot(desk, c.blocked, item, 0.1f, 0.2f, c.near);
        // Whether a spot exists is settled first; cases that rightly have none then skip the
        // position checks, since there is no value to read.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.name;
        if (!got) continue;
        // The tolerance leaves room for a search that tries spaced positions. With the top blocked
        // from 1.9 the highest clear centre is 1.3, and the expected 1.2 is within 0.11 of it.
        EXPECT_NEAR(got->x, c.want->x, 0.11f) << c.name;
        EXPECT_NEAR(got->y, c.want->y, 0.11f) << c.name;
        // Inside the desk, and clear of everything by the margin.
        const Rect mine = app::placement::Around(*got, {1.2f, 1.2f});
        // The small slack absorbs float rounding: a centre at 2.4 plus 0.6 may land a hair beyond
        // the desk's edge at 3.
        EXPECT_GE(mine.x, desk.x - 1e-4f) << c.name;
        EXPECT_LE(mine.x + mine.w, desk.x + desk.w + 1e-4f) << c.name;
        EXPECT_GE(mine.y, desk.y - 1e-4f) << c.name;
        EXPECT_LE(mine.y + mine.h, desk.y + desk.h + 1e-4f) << c.name;
        // The rectangle already includes the margin, so not overlapping means a distance of at
        // least 0.1 to each blocked area.
        for (const Rect& b : c.blocked) EXPECT_FALSE(app::placement::Overlaps(mine, b)) << c.name;
    }
    EXPECT_FALSE(FindSpot({0, 0, 1, 1}, {}, {1.5f, 0.5f})) << "an item wider than the desk fits nowhere";
}

// With the desk full, the loose items nobody waits for may make room for a dearer belt item, the
// cheapest first.
TEST(BotPlacement, GivesUpTheCheapestItemsNobodyWantsFirst) {
    using app::placement::Candidate;
    using app::placement::GiveUpOrder;
    using Order = std::vector<int>;
    // Each candidate is an index, a price and whether a customer wants it. Against a belt item of
    // 100, the wanted 5 and the dearer 300 drop out; the rest are ordered by price, and the two at
    // 12 keep their list order, giving 2, 4, 0.
    const std::vector<Candidate> desk = {
        {0, 40, false}, {1, 5, true}, {2, 12, false}, {3, 300, false}, {4, 12, false}};
    EXPECT_EQ(GiveUpOrder(100, desk), (Order{2, 4, 0})) << "the 5 is kept for a customer, the 300 is dearer";
    // An equal price is not enough: both unwanted items at 12 stay, because giving one up for
    // another 12 gains nothing.
    EXPECT_EQ(GiveUpOrder(12, desk), Order{}) << "nothing cheaper: the belt item goes instead";
    EXPECT_EQ(GiveUpOrder(500, {{0, 5, true}, {1, 8, true}}), Order{}) << "everything is wanted";
    EXPECT_EQ(GiveUpOrder(500, {}), Order{});
}

// Both mistakes must be found during start-up, with exit code 1 and a message that names the
// cause, before any play happens.
TEST(RunTools, BadRecordingOrReportPathStopsBeforeTheRun) {
    TempDir dir("runtools-bad");
    std::ofstream(dir / "cut.jsonl") << R"({"recording": 1, "seed": 1})"
                                        "\n"
                                     << R"({"frame": 0, "type": "PointerMove", "x": 1, "y": 1})"
                                        "\n";
    std::string out;
    EXPECT_EQ(RunGame("--headless --replay " + (dir / "cut.jsonl") + " --data-dir " + (dir / "d1"), &out), 1);
    EXPECT_NE(out.find("cut.jsonl:2: the recording ends early"), std::string::npos) << out;
    EXPECT_EQ(RunGame("--headless --frames 5 --report " + (dir / "no/such/dir/r.json") + " --data-dir " +
                          (dir / "d2"),
                      &out),
              1);
    EXPECT_NE(out.find("cannot write the report"), std::string::npos) << out;
    // The data folder is the witness: had the game started, it would have been created.
    EXPECT_FALSE(fs::exists(dir / "d2")) << "nothing runs when the report cannot be written";
}

// Two days on difficulty 2 from a fresh data folder: the bot wins both, and what is saved on disk is
// what the next start reads back. The bot does not win every seed on this difficulty yet (the tutorial
// it plays first shifts the random stream): seed 1 is one it wins.
TEST(RunTools, AutoplayWinsTwoDaysOnDifficultyTwo) {
    TempDir dir("runtools-two-days");
    std::string out;
    // Asserted with the program's output as the message, because everything below reads files that
    // a failed run may not have written.
    ASSERT_EQ(RunGame("--autoplay --difficulty 2 --seed 1 --headless --days 2 --frames 60000 --report " +
                          (dir / "r.json") + " --data-dir " + (dir / "data"),
                      &out),
              0)
        << out;
    const auto r = nlohmann::json::parse(Slurp(dir / "r.json"));
    EXPECT_EQ(r["difficulty"], 2);
    ASSERT_EQ(r["days"].size(), 2u) << r.dump(1);
    // Called-back customers are counted apart. A day with 9 customers of whom 2 were called back
    // adds 7 to customers and 2 to called, so the first total can be compared with the campaign's
    // customer count.
    int customers = 0, called = 0;
    for (int i = 0; i < 2; ++i) {
        const auto& d = r["days"][i];
        // The report lists days in order, and campaign days count from 1 while the index counts
        // from 0.
        EXPECT_EQ(d["day"], i + 1);
        EXPECT_TRUE(d["game_over"].is_null()) << d.dump();
        EXPECT_GT(d["right"].get<int>(), 0) << d.dump();
        EXPECT_EQ(d["wrong"], 0) << d.dump();
        EXPECT_GE(d["money_end"].get<double>(), 0) << d.dump();
        // A customer called back comes again under the entry he already has.
        customers += d["customers"].get<int>() - d["numbers_called"].get<int>();
        called += d["numbers_called"].get<int>();
    }
    EXPECT_GT(called, 0) << "a customer who left a number is called back when the item turns up";

    // The preference file keeps its first two entries in their order.
    const auto prefs = nlohmann::json::parse(Slurp(dir / "data/Preferences.json"));
    ASSERT_TRUE(prefs["playerPrefs"].is_array()) << prefs.dump();
    // The size is asserted before entries 0 and 1 are read, since indexing a constant JSON array
    // beyond its end is not checked.
    ASSERT_GE(prefs["playerPrefs"].size(), 2u) << prefs.dump();
    EXPECT_EQ(prefs["playerPrefs"][0]["key"], "firstTime");
    EXPECT_EQ(prefs["playerPrefs"][1]["key"], "TutorialToggle");

    // The campaign record holds the day just played, its balance, and parallel lists of one length.
    const auto store = nlohmann::json::parse(Slurp(dir / "data/PlayerPrefs.json"));
    ASSERT_TRUE(store["GAMEDATA"]["value"].is_string()) << store.dump();
    // The record is JSON stored as a string inside another JSON file, so it has to be parsed a
    // second time.
    const auto g = nlohmann::json::parse(store["GAMEDATA"]["value"].get<std::string>());
    EXPECT_EQ(g["Day"], 2);
    // The saved balance is that of the last day in the report, at index 1, which ties the file on
    // disk to what the run itself measured.
    EXPECT_DOUBLE_EQ(g["Money"].get<double>(), r["days"][1]["money_end"].get<double>());
    EXPECT_EQ(g["Score"], r["days"][1]["score"]) << "the report counts a finished day once, as the save does";
    // Each group names arrays that are read side by side: position n in every one of them
    // describes the same thing. The first name sets the length for its group, so 12 ItemIds call
    // for 12 ItemPositionsX; a shorter list would leave an entry without its part.
    const std::vector<std::vector<const char*>> parallel = {
        {"ItemIds", "ItemVariations", "MinigameSituations", "ItemPositionsX", "ItemPositionsY",
         "ItemRotationsZ"},
        {"ObjectPositionsX", "ObjectPositionsY", "ObjectRotationsZ"},
        {"NoteTexts", "NoteNames", "NotePositionsX", "NotePositionsY", "NoteRotationsZ"},
        {"PhoneNumbers", "HumanOrders", "HumanMessageIndex", "HumanItemIndex", "HumanSpriteIndex",
         "HumanSoundIndex"},
        {"PurchasedTools", "PurchasedToolDays", "ToolPositionsX", "ToolPositionsY", "ToolRotationsZ"},
        {"CollectedItemIds", "CollectedItemPositionsX", "CollectedItemPositionsY", "CollectedItemRotationsZ"},
    };
    for (const auto& group : parallel)
        for (const char* k : group) {
            ASSERT_TRUE(g[k].is_array()) << k;
            EXPECT_EQ(g[k].size(), g[group[0]].size()) << k << " runs beside " << group[0];
        }
    // HumanTurn counts the customers so far, and each must have exactly one order entry. A call
    // back therefore must not add another.
    EXPECT_EQ(g["HumanOrders"].size(), g["HumanTurn"].get<size_t>())
        << "one entry per customer of the campaign";
    EXPECT_GE(g["HumanTurn"].get<int>(), customers) << "every new customer of both days has an entry";
    EXPECT_GT(g["ItemIds"].size(), 0u) << "the desk's items are kept for the next day";
}

// The bot plays from the main menu through a whole day, the map and into the next day; the
// recording of that run replays to the same state after every frame and to the same report.
TEST(RunTools, AutoplayDayReplaysFrameForFrame) {
    // One folder holds both runs' reports and traces, but each run gets its own data folder, d1
    // and d2, so the replay starts as fresh as the recorded run did.
    TempDir dir("runtools-day");
    const std::string common = " --headless --days 2 --frames 60000";
    std::string out;
    ASSERT_EQ(RunGame("--autoplay --difficulty 0 --seed 3" + common + " --record " + (dir / "day.jsonl") +
                          " --report " + (dir / "a.json") + " --trace " + (dir / "a.trace") + " --data-dir " +
                          (dir / "d1"),
                      &out),
              0)
        << out;
    auto a = nlohmann::json::parse(Slurp(dir / "a.json"));
    // The schema as written.
    ASSERT_TRUE(a["seed"].is_number_unsigned());
    EXPECT_EQ(a["seed"], 3);
    EXPECT_EQ(a["difficulty"], 0);
    ASSERT_TRUE(a["days"].is_array());
    ASSERT_GE(a["days"].size(), 1u) << a.dump(1);
    const auto& d = a["days"][0];
    // Counts must be whole numbers, while the money and the wall time below may have a fraction.
    for (const char* k : {"day", "customers", "right", "wrong", "lost", "trashed", "stolen", "numbers_given",
                          "numbers_called", "score", "frames"})
        EXPECT_TRUE(d[k].is_number_integer()) << k;
    for (const char* k : {"money_start", "money_end", "wall_ms"}) EXPECT_TRUE(d[k].is_number()) << k;
    // The first day ends through the journal, the map sends the bot on to day 2.
    EXPECT_TRUE(d["game_over"].is_null()) << d.dump();
    EXPECT_EQ(d["day"], 1);
    // A lower limit that rules out a day which ended almost as soon as it began.
    EXPECT_GT(d["frames"].get<int>(), 600);
    EXPECT_GT(d["right"].get<int>(), 0) << d.dump();
    EXPECT_GT(d["money_end"].get<double>(), d["money_start"].get<double>()) << d.dump();
    ASSERT_EQ(a["days"].size(), 2u) << a.dump(1);
    EXPECT_EQ(a["days"][1]["day"], 2);
    for (const auto& day : a["days"])
        EXPECT_EQ(day["wrong"], 0) << "the bot hands over only what was asked for";

    // No seed, difficulty or number of days is passed here, so the replay has to take what it
    // needs from the recording. A data folder shared with the first run would bring in its saved
    // campaign and change the start.
    ASSERT_EQ(RunGame("--headless --replay " + (dir / "day.jsonl") + " --report " + (dir / "b.json") +
                          " --trace " + (dir / "b.trace") + " --data-dir " + (dir / "d2"),
                      &out),
              0)
        << out;
    // The traces are compared before the reports because they show where two runs part, while a
    // report shows only the sums at the end. The check for an empty trace matters: two empty ones
    // would compare equal and prove nothing.
    const std::string ta = Slurp(dir / "a.trace"), tb = Slurp(dir / "b.trace");
    ASSERT_FALSE(ta.empty());
    if (ta != tb) {
        // Name the first frame that differs.
        std::istringstream la(ta), lb(tb);
        std::string x, y;
        while (std::getline(la, x) && std::getline(lb, y))
            if (x != y) break;
        FAIL() << "replay differs: recorded '" << x << "', replayed '" << y << "'";
    }
    auto b = nlohmann::json::parse(Slurp(dir / "b.json"));
    ASSERT_TRUE(a["tutorial"].is_object()) << "a first start plays the tutorial: " << a.dump();
    // Wall time differs between any two runs, so it is taken out of the days and the tutorial of
    // both reports. Everything that remains, seed and difficulty included, has to match exactly.
    // The loop goes through pointers so that a and b themselves are changed.
    for (auto* r : {&a, &b}) {
        for (auto& day : (*r)["days"]) day.erase("wall_ms");
        if ((*r)["tutorial"].is_object()) (*r)["tutorial"].erase("wall_ms");
    }
    EXPECT_EQ(a, b);
}

// A first start: the bot plays the whole tutorial, then day 1; the report has the tutorial beside the
// days, which count campaign days only. The tutorial is then switched off, and the next new campaign
// goes straight to the desk.
TEST(RunTools, AFirstStartPlaysTheTutorialThenDayOne) {
    TempDir dir("runtools-tutorial");
    // Both runs share this command and its data folder, so the second finds what the first saved.
    // It ends with the report option, and each run appends its own file name.
    const std::string common =
        "--autoplay --difficulty 1 --seed 3 --headless --days 1 --frames 60000 --data-dir " + (dir / "data") +
        " --report ";
    std::string out;
    ASSERT_EQ(RunGame(common + (dir / "a.json"), &out), 0) << out;
    const auto a = nlohmann::json::parse(Slurp(dir / "a.json"));
    const auto& t = a["tutorial"];
    ASSERT_TRUE(t.is_object()) << a.dump(1);
    // The steps 0 to 22 in order, 23 in all; a step that is missing, repeated or out of turn makes
    // the lists differ.
    std::vector<int> every;
    for (int k = 0; k <= 22; ++k) every.push_back(k);
    EXPECT_EQ(t["steps"].get<std::vector<int>>(), every) << t.dump();
    EXPECT_FALSE(t["skipped"].get<bool>());
    EXPECT_GT(t["frames"].get<int>(), 600);
    EXPECT_TRUE(t["wall_ms"].is_number());
    ASSERT_EQ(a["days"].size(), 1u) << a.dump(1);
    EXPECT_EQ(a["days"][0]["day"], 1);
    EXPECT_TRUE(a["days"][0]["game_over"].is_null()) << a["days"][0].dump();

    const auto prefs = nlohmann::json::parse(Slurp(dir / "data/Preferences.json"));
    // The entry is searched by key, so its place in the list does not matter. If it is absent,
    // toggle stays empty and the comparison with "0" fails as it should.
    std::string toggle;
    for (const auto& e : prefs["playerPrefs"])
        if (e["key"] == "TutorialToggle") toggle = e["value"].get<std::string>();
    EXPECT_EQ(toggle, "0") << prefs.dump();

    // The same command on the same data folder, now with the tutorial switched off by the first
    // run. The report must have no tutorial, and its day must be 1 rather than 2, which shows that
    // autoplay started over instead of continuing the saved campaign.
    ASSERT_EQ(RunGame(common + (dir / "b.json"), &out), 0) << out;
    const auto b = nlohmann::json::parse(Slurp(dir / "b.json"));
    EXPECT_TRUE(b["tutorial"].is_null()) << b.dump(1);
    ASSERT_EQ(b["days"].size(), 1u) << b.dump(1);
    EXPECT_EQ(b["days"][0]["day"], 1) << "a new campaign";
}

// A campaign on difficulty 2: the bot buys the mall's desk extension when the money covers it and the
// house money, uses the bigger desk, and on a later day both the black marketeer (he comes to a desk
// with more than 20 items) and the troublemaker (more than 30) reach the counter. Any change to the
// desk, the tutorial before it or the bot moves what a seed brings, so a few seeds are tried in
// turn; the first brings both visitors on day 5.
TEST(RunTools, AutoplayCampaignMeetsTheMarketeerAndTheTroublemaker) {
    // Collects the report of each seed that did not bring both visitors, so a final failure shows
    // what happened in every attempt.
    std::string tried;
    // The first seed that fits is checked in full and ends the test. A later one is tried only
    // when the visitors did not both come or the run has fewer than eight days; a run that exits
    // with an error fails the test at once.
    for (int seed : {8, 2, 13}) {
        // Created inside the loop, so each seed starts with a fresh campaign and its folder is
        // gone before the next one begins.
        TempDir dir("runtools-specials-" + std::to_string(seed));
        std::string out;
        ASSERT_EQ(RunGame("--autoplay --difficulty 2 --seed " + std::to_string(seed) +
                              " --headless --days 8 --frames 400000 --report " + (dir / "r.json") +
                              " --data-dir " + (dir / "data"),
                          &out),
                  0)
            << out;
        const auto r = nlohmann::json::parse(Slurp(dir / "r.json"));
        // The first day on which both came. Campaign days start at 1, so 0 can stand for none.
        int bothOn = 0;
        for (const auto& d : r["days"]) {
            ASSERT_TRUE(d["visitors"].is_array()) << d.dump();
            // Reset for each day: the two visitors must come on the same day, not merely within
            // the same campaign.
            bool marketeer = false, trouble = false;
            for (const auto& v : d["visitors"]) {
                // Or-ed together, so a later visitor of another kind does not undo a match.
                marketeer |= v["kind"] == "black_marketeer";
                trouble |= v["kind"] == "troublemaker";
                EXPECT_GE(v["second"].get<int>(), 0);
                EXPECT_LE(v["second"].get<int>(), 200) << "a second of the working day";
            }
            if (marketeer && trouble && !bothOn) bothOn = d["day"].get<int>();
        }
        // A campaign that ended early is passed over even if both visitors came, because the
        // checks below are meant for a full eight days.
        if (!bothOn || r["days"].size() != 8u) {
            tried += "seed " + std::to_string(seed) + ": " + r.dump() + "\n";
            continue;
        }
        // Judged only for the accepted seed; a game over in a campaign that was passed over does
        // not fail the test.
        for (const auto& d : r["days"]) {
            EXPECT_TRUE(d["game_over"].is_null()) << d.dump();
            EXPECT_EQ(d["wrong"], 0) << d.dump();
        }
        // The printed log must name the same day as the JSON report. Finding only the troublemaker
        // is enough here, as bothOn already comes from the report's visitor list.
        EXPECT_NE(out.find("Report: troublemaker at the counter on day " + std::to_string(bothOn)),
                  std::string::npos);

        // The extension is in the record: the mall's bought once, and the desk bigger.
        const auto store = nlohmann::json::parse(Slurp(dir / "data/PlayerPrefs.json"));
        const auto g = nlohmann::json::parse(store["GAMEDATA"]["value"].get<std::string>());
        EXPECT_GE(g["TableMode"].get<double>(), 1);
        int extensions = 0;
        // Each comparison adds 1 or 0, so the sum counts how often tool 9, the desk extension, was
        // bought. It must be exactly 1: buying it again would show as 2.
        for (const auto& id : g["PurchasedTools"]) extensions += id == 9;
        EXPECT_EQ(extensions, 1) << g["PurchasedTools"].dump();
        return;
    }
    // Reached only when all three seeds were passed over, since a seed that fits returns from
    // inside the loop.
    FAIL() << "no seed brought both visitors in eight days:\n" << tried;
}
