// The applier's own line breaking, measured in a fixed font: a wide character one unit, anything
// else half a unit.
#include <gtest/gtest.h>

#include <string>

#include "game/content/Configurator.h"

using game::Configurator;

namespace {

// Compares Configurator::BreakLines with a table of texts, widths and wanted breaks. The measuring
// function is handed in, so the results depend on no real font. Units counts UTF-8 bytes: one
// below 0x80 adds half a unit, a lead byte from 0xE0 adds one, and continuation bytes add nothing,
// so "Hi你" measures 2.
float Units(const std::string& s) {
    float w = 0;
    for (unsigned char c : s) {
        if (c < 0x80) w += 0.5f;
        if (c >= 0xE0) w += 1;  // the lead byte of a three-byte character
    }
    return w;
}

TEST(LineBreak, ChineseAndEnglishTable) {
    struct Case {
        const char* what;
        const char* text;
        float width;
        const char* keep;
        const char* want;
    };
    // In "一二三四，五" at width 4, four characters fill the line, but the comma would then start the
    // next one. So "四" moves down with it, leaving three units on each line.
    const Case cases[] = {
        {"a lone last character takes the one before it along", "一二三四五六七八九", 8, "",
         "一二三四五六七\n八九"},
        {"a lone last character with its mark", "我把钥匙丢在这里了吗?", 9, "", "我把钥匙丢在这里\n了吗?"},
        {"the name stays whole on its line", "你好!我把真皮腰带弄丢了", 6, "真皮腰带",
         "你好!我把\n真皮腰带弄\n丢了"},
        {"without a name to keep, the line is filled", "你好!我把真皮腰带弄丢了", 6, "",
         "你好!我把真\n皮腰带弄丢了"},
        {"a mark never starts a line", "一二三四，五", 4, "", "一二三\n四，五"},
        {"an opening mark never ends one", "一二三（四）", 4, "", "一二\n三（四）"},
        {"English breaks at spaces and keeps the name",
         "Hi! I lost my Leather Belt. Has anyone handed it in?", 12, "Leather Belt",
         "Hi! I lost my\nLeather Belt. Has anyone\nhanded it in?"},
        {"a name wider than a line breaks like the rest", "我的超级无敌长名字的东西", 4, "超级无敌长名字",
         "我的超级\n无敌长名\n字的东西"},
        {"breaks already there stay", "一二\n三四五", 10, "", "一二\n三四五"},
        {"a text that fits is left alone", "你好", 10, "", "你好"},
        {"no width, no breaking", "一二三四五", 0, "", "一二三四五"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Configurator::BreakLines(c.text, c.width, Units, c.keep), c.want);
    }
}

}  // namespace
