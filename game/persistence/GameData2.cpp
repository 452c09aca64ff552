/*
 * Keeps an optional list of text ids as JSON under one engine preference. FromStore gives a fresh
 * record whenever a check fails, so callers see no error. Save makes the preference non-empty and
 * Reset empties it.
 */
#include "game/persistence/GameData2.h"

#include <nlohmann/json.hpp>

#include "engine/PlayerPrefs.h"
#include "game/persistence/PrefKeys.h"

namespace game {

GameData2 GameData2::FromStore() {
    GameData2 g;
    std::string text = engine::PlayerPrefs::GetString(EngineKeys::DATA.name, EngineKeys::DATA.fallback);
    if (text.empty()) return g;
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return g;
    auto it = doc.find("YourSettlerIds");
    if (it == doc.end() || !it->is_array()) return g;
    std::vector<std::string> ids;
    // An entry that is not text becomes an empty string, so later ids keep their positions.
    for (const auto& e : *it) ids.push_back(e.is_string() ? e.get<std::string>() : std::string());
    g.YourSettlerIds = std::move(ids);
    return g;
}

std::string GameData2::ToJson() const {
    nlohmann::ordered_json doc;
    // An absent list is loaded back as a present, empty one, after which GetYourSettlerIds no
    // longer returns its default.
    doc["YourSettlerIds"] =
        YourSettlerIds ? nlohmann::ordered_json(*YourSettlerIds) : nlohmann::ordered_json::array();
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void GameData2::Save() const {
    engine::PlayerPrefs::SetString(EngineKeys::DATA.name, ToJson());
}

void GameData2::Reset() {
    engine::PlayerPrefs::SetString(EngineKeys::DATA.name, "");
}

std::vector<std::string> GameData2::GetYourSettlerIds(const std::vector<std::string>& defaultValue) const {
    return YourSettlerIds ? *YourSettlerIds : defaultValue;
}

void GameData2::SetYourSettlerIds(std::vector<std::string> ids) {
    YourSettlerIds = std::move(ids);
}

}  // namespace game
