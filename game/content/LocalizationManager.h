#pragma once
// The translation service: the paragraph translation of ParagraphSO, the translation tables loaded from
// the resources "translations/zh_simplified" and "translations/zh_traditional", and the developer export
// of untranslated texts to the log (the U key). Survives scene changes; a later copy stays inert.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

// TranslateSO without a service: the paragraph translation needs no tables.
std::string TranslateParagraph(const std::string& defaultText, const std::string& localeText, int language);

class LocalizationManager : public engine::Behaviour {
  public:
    static LocalizationManager* instance;

    std::vector<std::string> untranslatedList;  // filled in the scene
    // Loaded when the object wakes. en holds the English keys of the zh_simplified resource.
    std::vector<std::string> en, zh_simplified, zh_traditional;
    // Never loaded; TranslateLimited marks their texts "(*)".
    std::vector<std::string> de, es, fr, ja, ko, tr, pt, ru;

    void Awake() override;
    void OnDestroy() override;
    // The developer export when U goes down.
    void Update() override;

    // Scene texts are shown as authored.
    std::string Translate(const std::string& text) const { return text; }
    // The paragraph in the current language: "" for an empty default; the locale part of the
    // language (cleaned for Chinese, Japanese and Korean); the default for English, Polish and any
    // language whose part is missing.
    std::string TranslateSO(const std::string& defaultText, const std::string& localeText) const;
    // First position whose en entry equals s ignoring ASCII case and backslashes; -1 when none.
    int FindEnglishIndex(const std::string& s) const;
    // Entry i of the language's table; s + "(*)" when the table is not loaded or has no entry i.
    std::string TranslateLimited(const std::string& s, int i, int language) const;
    // Splits at each `",` and keeps what follows the first `: "` of each piece (empty when none).
    static std::vector<std::string> JsonStringToArray(const std::string& text);
    // The keys of the same pieces: what stands between the piece's first quote and its `": "`.
    static std::vector<std::string> JsonStringKeys(const std::string& text);

    // Writes the count and then {"gui_<i>": "<entry>", ...} of every entry without "(*)" to the log,
    // escaping double quotes in the entries (kept escaped in the list).
    void ExportUntranslated();

    static void Describe(engine::Fields<LocalizationManager>& f);
};

}  // namespace game
