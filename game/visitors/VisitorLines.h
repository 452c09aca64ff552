#pragma once
// What a special visitor says in his bubble: one of his dialogue lines, in the current language.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class Item;

// Dialogue line `id` in the current language, cleaned for display; empty when the table lacks it.
std::string DialogueText(int32_t id);
// One of the lines (-1 for none), chosen by the frame count: each visit varies, yet a seeded day
// replays alike and the game's random sequence is left as it was.
int32_t PickLine(const std::vector<int32_t>& lines);
// The item's name in the current language, for a desk item or a template alike; "?" without one.
std::string ItemDisplayName(const Item& item);
// The line with its "#" replaced by the name (a line without one is left as it is).
std::string NameInLine(std::string line, const std::string& name);

}  // namespace game
