#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/content/ContentRecords.h"
#include "game/content/ReadGoogleSheets.h"

using namespace game;

namespace {

// Sheet export text: CRLF line ends, no final line break, a leading byte-order mark that the header's
// first-character quirk eats.
std::string Sheet(std::initializer_list<const char*> lines) {
    std::string s = "\xEF\xBB\xBF";
    bool first = true;
    for (const char* l : lines) {
        if (!first) s += "\r\n";
        s += l;
        first = false;
    }
    return s;
}

}  // namespace

TEST(SplitCsvLine, CellsByTheSheetRules) {
    struct Case {
        const char* line;
        std::vector<std::string> cells;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {",,", {"", ""}},
        {"a,b,", {"a", "b"}},  // a trailing comma gives no trailing empty cell
        {"", {}},
        {"two\nlines,x", {"two\nlines", "x"}},
        {"\"q\"\"d\",z", {"q\"\"d", "z"}},  // a quoted run keeps its doubled quotes for the grid step
        {"say \"hi\",x", {"say \"hi\"", "x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadGoogleSheets::SplitCsvLine(c.line), c.cells) << c.line;
}

TEST(SmartSplit, LinesQuotesAndTheFirstCharacterQuirk) {
    // The header loses its first character, later lines their line feed, the last line keeps it.
    EXPECT_EQ(ReadGoogleSheets::SmartSplit("XId,Name\r\n1,a\r\n2,b"),
              (std::vector<std::string>{"Id,Name", "1,a", "\n2,b"}));
    // Quotes are consumed; a quoted line break stays in the line with its carriage return.
    EXPECT_EQ(ReadGoogleSheets::SmartSplit("XA\r\n\"one\r\ntwo\",\"say \"\"hi\"\"\""),
              (std::vector<std::string>{"A", "\none\r\ntwo,say \"hi\""}));
    // A byte-order mark is one character.
    EXPECT_EQ(ReadGoogleSheets::SmartSplit("\xEF\xBB\xBFId\r\n1")[0], "Id");
    EXPECT_EQ(ReadGoogleSheets::SmartSplit(""), std::vector<std::string>{""});
    // An empty buffer at a carriage return gives an empty line instead of failing.
    EXPECT_EQ(ReadGoogleSheets::SmartSplit("\r\r"), (std::vector<std::string>{"", "", ""}));
}

TEST(SplitCsvGrid, WidthPaddingAndDoubledQuotes) {
    CsvGrid g = ReadGoogleSheets::SplitCsvGrid("Xa,b,c\r\n1\r\n\"x\"\"\"\"y\",2");
    ASSERT_EQ(g.Width(), 4);
    ASSERT_EQ(g.Height(), 4);
    EXPECT_EQ(g.At(2, 0), "c");
    EXPECT_FALSE(g.At(1, 1).has_value());  // short line
    EXPECT_EQ(g.At(0, 2), "\nx\"y");       // SmartSplit made two quotes of four, the grid step one of two
    EXPECT_FALSE(g.At(3, 0).has_value());  // the spare column and row stay absent
    EXPECT_FALSE(g.At(0, 3).has_value());
}

TEST(FillData, EmptyResponseGivesNoRecords) {
    auto r = ReadGoogleSheets::RecordsFromText<ItemConfig>("");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.records.empty());
}

TEST(FillData, RecordsFromASheet) {
    std::string text = Sheet({
        "Id,Value,Comment,NameEn,NameSc,Category",
        "number,money,ignored,English,Chinese,word",  // row 1 is never read
        "0,15,first!,Umbrella,雨伞,Personal",
        "1,,,\"Coat\r\nwith hood\",,Clothing",  // empty cells keep defaults; quoted line break
        "2,7",                                  // short line
        "3,9,x,\"Say \"\"cheese\"\"\",,Item,",  // doubled quotes, trailing comma
        ",99,after the end",                    // an empty first cell ends the table
        "5,1,,Never read",
    });
    auto r = ReadGoogleSheets::RecordsFromText<ItemConfig>(text);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.records.size(), 4u);
    const ItemConfig& a = r.records[0];
    EXPECT_EQ(a.Id, 0);
    EXPECT_EQ(a.Value, 15);
    EXPECT_EQ(a.NameEn, "Umbrella");
    EXPECT_EQ(a.NameSc, "雨伞");
    EXPECT_EQ(a.Category, "Personal");
    EXPECT_FALSE(a.NameTc.has_value());  // no column: absent, not empty

    const ItemConfig& b = r.records[1];
    EXPECT_EQ(b.Value, 0);
    EXPECT_EQ(b.NameEn, "Coat\nwith hood");  // carriage return removed, line feed kept
    EXPECT_FALSE(b.NameSc.has_value());
    EXPECT_EQ(b.Category, "Clothing");

    EXPECT_EQ(r.records[2].Value, 7);
    EXPECT_FALSE(r.records[2].Category.has_value());
    EXPECT_EQ(r.records[3].NameEn, "Say \"cheese\"");
    EXPECT_EQ(r.records[3].Category, "Item");
}

TEST(FillData, HeaderFirstCellLosesItsFirstCharacter) {
    // Without a sacrificial first character the Id column reads as "d" and is ignored.
    auto r = ReadGoogleSheets::RecordsFromText<ItemConfig>("Id,Value\r\n-\r\n4,5\r\n6,7");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[0].Id, 0);
    EXPECT_EQ(r.records[1].Value, 7);
}

TEST(FillData, QuotedCommaSplitsTheCell) {
    auto r = ReadGoogleSheets::RecordsFromText<TranslateConfig>(
        Sheet({"Id,TranslationEn,TranslationTr", "-", "1,\"Hello, friend\""}));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.records[0].TranslationEn, "Hello");
    EXPECT_EQ(r.records[0].TranslationTr, " friend");
}

TEST(FillData, LastRowKeepsItsLineFeedButNumbersStillRead) {
    auto r = ReadGoogleSheets::RecordsFromText<TutorialConfig>(Sheet({"Step,TitleEn", "-", "0,A", "1,B"}));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.records.size(), 2u);
    EXPECT_EQ(r.records[1].TitleEn, "B");
    auto items = ReadGoogleSheets::RecordsFromText<ItemConfig>(Sheet({"Id", "-", "0", "1"}));
    ASSERT_TRUE(items.ok) << items.error;
    EXPECT_EQ(items.records[1].Id, 1);
}

TEST(FillData, ConversionErrorStopsTheList) {
    auto r = ReadGoogleSheets::RecordsFromText<ItemConfig>(Sheet({"Id,Value", "-", "0,5", "1,lots"}));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.records.empty());
    EXPECT_NE(r.error.find("Value"), std::string::npos);
    EXPECT_NE(r.error.find("lots"), std::string::npos);
}

TEST(FillData, LongQuotedCellsAreKeptWhole) {
    // Tripled quotes leave one quote on each side for the matcher, whose quoted branch then runs the
    // whole length; past the matcher's default stack this used to drop the rest of the line silently.
    for (size_t length : {size_t(1300), size_t(100000), size_t(1000000)}) {
        const std::string text(length, 'x');
        auto r = ReadGoogleSheets::RecordsFromText<TranslateConfig>(
            Sheet({"Id,TranslationEn,TranslationTr", "-", ("7,\"\"\"" + text + "\"\"\",after").c_str()}));
        ASSERT_TRUE(r.ok) << length << ": " << r.error;
        ASSERT_EQ(r.records.size(), 1u);
        EXPECT_EQ(r.records[0].Id, 7);
        EXPECT_TRUE(r.records[0].TranslationEn == text) << length;
        EXPECT_EQ(r.records[0].TranslationTr, "after") << length;
    }
}

TEST(FillData, TooLongATextIsRefused) {
    std::string text = Sheet({"Id,TranslationEn", "-", "1,a"});
    text += std::string(ReadGoogleSheets::kMaxTextBytes, 'y');
    auto r = ReadGoogleSheets::RecordsFromText<TranslateConfig>(text);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("bytes"), std::string::npos) << r.error;
}

TEST(SplitCsvGrid, CellsFollowTheTextNotWidthTimesLines) {
    // One wide line and many empty ones: a full width x lines grid would be 400 million cells.
    const std::string text = std::string(20000, ',') + "x" + std::string(20000, '\r');
    std::vector<Row> rows = ReadGoogleSheets::TableFromText(text);
    ASSERT_EQ(rows.size(), 20001u);
    size_t cells = 0;
    for (const Row& row : rows) cells += row.size();
    EXPECT_LE(cells, text.size());
    EXPECT_EQ(rows[0].size(), 20000u);
    EXPECT_EQ(rows[0].back(), "x");
    EXPECT_TRUE(rows[5].empty());
}

TEST(FillData, InvalidUtf8IsReportedWithRowAndColumn) {
    struct Case {
        const char* what;
        std::string cell;
        const char* says;
    } cases[] = {
        {"a stray byte", "Bad\xFF", "byte 4 (0xff)"},
        {"a cut-off character", "ab\xE4\xB8", "byte 3 (0xe4)"},
        {"an overlong slash", "\xC0\xAF", "byte 1 (0xc0)"},
        {"a surrogate", "\xED\xA0\x80", "byte 1 (0xed)"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "byte 1 (0xf4)"},
    };
    for (const Case& c : cases) {
        auto r = ReadGoogleSheets::RecordsFromText<ItemConfig>(
            Sheet({"Id,Value,NameEn", "-", "0,1,fine", ("1,2," + c.cell).c_str()}));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find("row 4, column 3 (NameEn): invalid UTF-8"), std::string::npos)
            << c.what << ": " << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
    }
    // Every length of valid character still reads.
    auto ok = ReadGoogleSheets::RecordsFromText<ItemConfig>(
        Sheet({"Id,NameEn", "-", "0,a\xC3\xA9\xE9\x9B\xA8\xF0\x9F\x8C\x82"}));
    ASSERT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.records[0].NameEn, "a\xC3\xA9\xE9\x9B\xA8\xF0\x9F\x8C\x82");
}

TEST(SmartSplit, AStrayLeadByteIsOneCharacter) {
    // A lone lead byte where the byte-order mark belongs is dropped alone; the header keeps its Id.
    EXPECT_EQ(ReadGoogleSheets::SmartSplit("\xC3Id,Value\r\n")[0], "Id,Value");
    EXPECT_EQ(ReadGoogleSheets::SmartSplit("\xF0Id\r\n")[0], "Id");
    EXPECT_EQ(ReadGoogleSheets::SmartSplit("\xF0\r\n")[0], "");
    auto r = ReadGoogleSheets::RecordsFromText<ItemConfig>("\xE2Id,Value\r\n-\r\n4,5");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.records[0].Id, 4);
}

// The conversions table over a record with every supported kind of field.
namespace {
enum class Shade { Light, Dark };

struct FakeSprite {
    std::string name;
    const std::string& Name() const { return name; }
    static FakeSprite* Find(const std::string& n) {
        static FakeSprite known{"desk"};
        return n == known.name ? &known : nullptr;
    }
};

struct Everything {
    int32_t Count = 0;
    float Weight = 0;
    bool Flag = false;
    std::string Label;
    Shade Tone = Shade::Light;
    engine::Vec3 Where;
    engine::Color Tint;
    std::vector<int32_t> Numbers;
    std::vector<float> Decimals;
    std::vector<std::string> Words;
    std::vector<Shade> Tones;
    FakeSprite* Picture = nullptr;
    std::vector<FakeSprite*> Pictures;
    static void DescribeColumns(Columns<Everything>& c) {
        c.Column("Count", &Everything::Count)
            .Column("Weight", &Everything::Weight)
            .Column("Flag", &Everything::Flag)
            .Column("Label", &Everything::Label)
            .Column("Tone", &Everything::Tone)
            .Column("Where", &Everything::Where)
            .Column("Tint", &Everything::Tint)
            .Column("Numbers", &Everything::Numbers)
            .Column("Decimals", &Everything::Decimals)
            .Column("Words", &Everything::Words)
            .Column("Tones", &Everything::Tones)
            .Column("Picture", &Everything::Picture)
            .Column("Pictures", &Everything::Pictures);
    }
};
}  // namespace

TEST(FillData, ConversionsTable) {
    RegisterEnumNames<Shade>("Shade", {"Light", "Dark"});
    engine::LogCapture log;
    auto r = ReadGoogleSheets::RecordsFromText<Everything>(
        Sheet({"Count,Weight,Flag,Label,Tone,Tint,Numbers,Decimals,Words,Tones,Picture,Pictures", "-",
               " -12 ,2.5,True,hi,Dark,#ff000080,1;2;3,0.5;1.5,a;;b;,Dark;Light,desk,desk;;nope"}));
    ASSERT_TRUE(r.ok) << r.error;
    const Everything& e = r.records[0];
    EXPECT_EQ(e.Count, -12);
    EXPECT_FLOAT_EQ(e.Weight, 2.5f);
    EXPECT_TRUE(e.Flag);
    EXPECT_EQ(e.Label, "hi");
    EXPECT_EQ(e.Tone, Shade::Dark);
    EXPECT_FLOAT_EQ(e.Tint.a, 128.0f / 255.0f);
    EXPECT_EQ(e.Numbers, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(e.Decimals, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(e.Words, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(e.Tones, (std::vector<Shade>{Shade::Dark, Shade::Light}));
    EXPECT_EQ(e.Picture, FakeSprite::Find("desk"));
    EXPECT_EQ(e.Pictures, (std::vector<FakeSprite*>{FakeSprite::Find("desk"), nullptr}));
    EXPECT_TRUE(log.Contains("Shade"));  // the enumeration list names its element type
}

TEST(FillData, EnumerationNamedForSceneDataOnly) {
    enum class Mood { Calm, Angry };
    struct Visitor {
        Mood Feeling = Mood::Calm;
        static void DescribeColumns(Columns<Visitor>& c) { c.Column("Feeling", &Visitor::Feeling); }
    };
    engine::EnumNames::Register<Mood>({"Calm", "Angry"});
    auto r = ReadGoogleSheets::RecordsFromText<Visitor>(
        "\xEF\xBB\xBF"
        "Feeling\r\n-\r\nAngry");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.records[0].Feeling, Mood::Angry);
    EXPECT_EQ(RecordJson(r.records[0])["Feeling"], "Angry");
}

TEST(FillData, ConversionsThatFail) {
    RegisterEnumNames<Shade>("Shade", {"Light", "Dark"});
    const char* bad[] = {"Count\r\n-\r\n3.5",   "Count\r\n-\r\n99999999999", "Flag\r\n-\r\nyes",
                         "Tone\r\n-\r\nPurple", "Tint\r\n-\r\n#12",          "Numbers\r\n-\r\n1;;2",
                         "Weight\r\n-\r\n1.5x"};
    for (const char* text : bad) {
        auto r = ReadGoogleSheets::RecordsFromText<Everything>(std::string("\xEF\xBB\xBF") + text);
        EXPECT_FALSE(r.ok) << text;
    }
}

TEST(CellConversions, VectorsAndColours) {
    EXPECT_EQ(cells::ParseVector3("(1, -2.5, 3)"), engine::Vec3(1, -2.5f, 3));
    EXPECT_THROW(cells::ParseVector3("(1,2)"), ConversionError);
    EXPECT_EQ(cells::ParseHtmlColor("#0f0"), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(cells::ParseHtmlColor("white"), engine::Color(1, 1, 1, 1));
    EXPECT_THROW(cells::ParseHtmlColor("#12345"), ConversionError);
}
