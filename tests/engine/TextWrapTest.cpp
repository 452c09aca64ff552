#include <gtest/gtest.h>

#include "engine/internal/Fonts.h"

namespace {

// A Latin character is one unit wide, any other character two, as with a real CJK face.
int Units(const std::string& s) {
    int w = 0;
    for (unsigned char c : s) {
        if (c < 0x80) {
            w += 1;
        } else if ((c & 0xC0) != 0x80) {
            w += 2;
        }
    }
    return w;
}

TEST(TextWrap, BreaksWhereAReaderExpects) {
    struct Case {
        const char* text;
        int width;
        const char* lines;
    } cases[] = {
        {"hello world", 5, "hello\nworld"},  // a word filling the line exactly: no blank line
        {"hello world", 11, "hello world"},
        {"a lost umbrella again", 10, "a lost\numbrella\nagain"},
        {"abcdefgh", 3, "abc\ndef\ngh"},  // a word wider than the line is split
        {"ab\ncd", 10, "ab\ncd"},         // explicit breaks are kept
        {"ab\n\ncd", 10, "ab\n\ncd"},
        {"hello   world", 5, "hello\nworld"},            // spaces at the break are dropped
        {"请帮我找找，谢谢", 10, "请帮我找\n找，谢谢"},  // the comma may not start a line
        {"我丢了「雨伞」", 8, "我丢了\n「雨伞」"},       // an opening mark stays with what follows
        {"my 雨伞 please", 8, "my 雨伞\nplease"},
        {"", 5, ""},
        {"no wrap at all", 0, "no wrap at all"},
    };
    for (const Case& c : cases) {
        std::string got = engine::internal::WrapLines(c.text, c.width, Units);
        EXPECT_EQ(got, c.lines) << c.text << " at " << c.width;
        size_t from = 0;
        while (true) {  // no line is wider than asked, unless it is one character
            size_t nl = got.find('\n', from);
            std::string line = got.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
            if (c.width > 0 && Units(line) > 2) {
                EXPECT_LE(Units(line), c.width) << line;
            }
            if (nl == std::string::npos) break;
            from = nl + 1;
        }
    }
}

}  // namespace
