#pragma once
// Which characters a line may break around: the one table the renderer's wrapping and the game's
// own line breaking share.

namespace engine {

// Chinese, Japanese and Korean characters and full-width forms: a line may break on either side.
bool IsWideCharacter(char32_t c);
// Closing marks (commas, stops, closing brackets and quotes) that may not start a line.
bool StartsNoLine(char32_t c);
// Opening brackets and quotes that may not end a line.
bool EndsNoLine(char32_t c);

}  // namespace engine
