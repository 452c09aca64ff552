/*
 * Answers whether a line may break beside a character by comparing its code point with fixed
 * ranges and two short tables.
 */
#include "LineBreaks.h"

#include <string>

namespace engine {

bool IsWideCharacter(char32_t c) {
    // The ranges are inclusive at both ends; U+3042, a hiragana letter, falls in the first.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool StartsNoLine(char32_t c) {
    static const std::u32string k =
        U",.!?;:)]}%'\"\u3001\u3002\uFF0C\uFF0E\uFF01\uFF1F\uFF1B\uFF1A\uFF09\u300D\u300F\u3011"
        U"\u300B\u3009\u201D\u2019\u2026\u30FC\uFF5E\u301C";
    return k.find(c) != std::u32string::npos;
}

bool EndsNoLine(char32_t c) {
    static const std::u32string k = U"([{\uFF08\u300C\u300E\u3010\u300A\u3008\u201C\u2018";
    return k.find(c) != std::u32string::npos;
}

}  // namespace engine
