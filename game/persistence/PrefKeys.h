#pragma once
// Every key of the two stores with the value its readers take when it is missing, so writers and
// readers in different scenes cannot drift apart.
#include <string>

namespace game {

template <class T>
struct PrefKey {
    const char* name;
    T fallback;
};

// The engine store (engine::PlayerPrefs).
namespace EngineKeys {
inline constexpr PrefKey<const char*> GAMEDATA{"GAMEDATA", ""};
inline constexpr PrefKey<const char*> DATA{"DATA", ""};
inline constexpr PrefKey<int> LoadGame{"LoadGame", 0};  // 0 new, 1 continue, 2 continue with a late clock
inline constexpr PrefKey<int> Difficulty{"Difficulty", 2};
inline constexpr PrefKey<int> Speaker{"Speaker", 0};
inline constexpr PrefKey<int> ShopMode{"ShopMode", 0};  // 0 mall, 1 security, 2 black market
inline constexpr PrefKey<int> AvmVisited{"AvmVisited", 0};
inline constexpr PrefKey<int> SecurityVisited{"SecurityVisited", 0};
inline constexpr PrefKey<int> BlackMarketVisited{"BlackMarketVisited", 0};
inline constexpr PrefKey<int> SecurityUnlock{"SecurityUnlock", 0};
inline constexpr PrefKey<int> BlackMarketUnlock{"BlackMarketUnlock", 0};
inline constexpr PrefKey<int> BlackMarketUnlock2{"BlackMarketUnlock2", 0};
inline constexpr PrefKey<int> OnceMapInfo{"OnceMapInfo", 0};
inline constexpr PrefKey<float> SavedMasterVolume{"SavedMasterVolume", 100.0f};
inline constexpr PrefKey<int> Language{"Language", 0};  // written only
inline constexpr PrefKey<int> CameraMode{"CameraMode", 0};
inline constexpr PrefKey<float> CameraSensitivity{"CameraSensitivity", 0.5f};
inline constexpr PrefKey<int> Coin{"Coin", 0};
inline constexpr PrefKey<int> Level{"Level", 0};
// 1 from the tutorial's end until the first ordinary day after it ends or is lost.
inline constexpr PrefKey<int> TutorialGraceDay{"TutorialGraceDay", 0};
inline constexpr int StickerFallback = 0;
// "Sticker" + the sticker index: how often that sticker was collected in earlier days.
inline std::string Sticker(int index) {
    return "Sticker" + std::to_string(index);
}
}  // namespace EngineKeys

// The JSON preference file (Save::instance->PlayerPrefs).
namespace FileKeys {
inline constexpr const char* firstTime = "firstTime";  // presence only
inline constexpr PrefKey<int> TutorialToggle{"TutorialToggle", 1};
// This edition speaks Simplified Chinese: every writer stores 4, and a file that holds no language
// yet (a first run, or a scene started before any writer ran) reads as the same, so no scene ever
// falls back to English and nothing writes the key before its writers do.
inline constexpr int EditionLanguage = 4;
inline constexpr PrefKey<int> Language{"Language", EditionLanguage};
inline constexpr const char* exp = "exp";  // readers pass the experience they already hold
inline constexpr const char* LastPlanetId = "LastPlanetId";
inline constexpr PrefKey<float> MasterVolume{"MasterVolume", 1.0f};
inline constexpr PrefKey<float> TrackVolume{"TrackVolume", 0.5f};    // the volume setter uses 1
inline constexpr PrefKey<float> SoundEffects{"SoundEffects", 0.5f};  // the volume setter uses 1
inline constexpr PrefKey<float> SpeechVolume{"SpeechVolume", 0.5f};  // the volume setter uses 1
inline constexpr PrefKey<int> AutismFilter{"AutismFilter", 0};
inline constexpr PrefKey<int> CameraMode{"CameraMode", 0};
inline constexpr PrefKey<float> CameraSensitivity{"CameraSensitivity", 0.5f};
inline constexpr PrefKey<int> inputMode{"inputMode",
                                        0};  // 0 keyboard and mouse, 1 Xbox, 2 PlayStation, 3 Steam Deck
inline constexpr PrefKey<int> Fullscreen{"Fullscreen", 1};
inline constexpr PrefKey<int> GraphicsQuality{"GraphicsQuality", 2};
inline constexpr const char* VSync = "VSync";  // written only
inline constexpr PrefKey<int> ShadowQuality{"ShadowQuality", 2};
inline constexpr PrefKey<int> VFXQuality{"VFXQuality", 2};
inline constexpr PrefKey<int> PostProcessing{"PostProcessing", 2};
}  // namespace FileKeys

}  // namespace game
