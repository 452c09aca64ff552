/*
 * Translates interface strings by position in parallel tables, and paragraphs by picking one part
 * of a joined text. Awake loads the two Chinese tables and takes the English keys from the
 * simplified file; FindEnglishIndex turns an English string into an index, and TranslateLimited
 * reads that index in the table of a language. A string without a translation comes back marked
 * with "(*)", and the export skips entries that carry the mark. Paragraphs need no table:
 * TranslateSO passes the current language to TranslateParagraph.
 */
#include "game/content/LocalizationManager.h"

#include <cctype>

#include "engine/Assets.h"
#include "engine/DataFolder.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "game/content/Language.h"

namespace game {

LocalizationManager* LocalizationManager::instance = nullptr;

namespace {

// Cuts at a closing quote followed by a comma and drops both. {"a": "x","b": "y",} gives three
// pieces: {"a": "x, then "b": "y, then the closing brace.
std::vector<std::string> SplitPieces(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find("\","); at != std::string::npos; at = text.find("\",", start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

// Keys keep the escapes they have in the file; with backslashes removed on both sides, an escaped
// quote there equals a plain quote in the string sought.
std::string WithoutBackslashes(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != '\\') out += c;
    return out;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, so each char is made unsigned
    // first. Bytes are compared one by one, not whole characters.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Keys and values are cut from the same text, so both lists share their indices. An unreadable
// file gives an empty table and leaves *keys as it was.
std::vector<std::string> LoadTable(const std::string& resource, std::vector<std::string>* keys) {
    auto text = engine::ReadFile(engine::Assets::Path(resource + ".txt"));
    if (!text) {
        engine::Log::Warning("translations: cannot read " + resource);
        return {};
    }
    if (keys) *keys = LocalizationManager::JsonStringKeys(*text);
    return LocalizationManager::JsonStringToArray(*text);
}

}  // namespace

void LocalizationManager::Awake() {
    if (instance && instance != this) return;  // the first one stays in charge
    instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    zh_simplified = LoadTable("translations/zh_simplified", &en);
    // No keys are taken from this file, so its entries must stand in the same order as the
    // simplified ones.
    zh_traditional = LoadTable("translations/zh_traditional", nullptr);
}

void LocalizationManager::OnDestroy() {
    // An instance that never took charge must not clear the pointer to the one that did.
    if (instance == this) instance = nullptr;
}

void LocalizationManager::Update() {
    if (engine::Input::GetKeyDown('u')) ExportUntranslated();
}

std::string TranslateParagraph(const std::string& defaultText, const std::string& localeText, int language) {
    if (defaultText.empty()) return {};
    // Parts in the order Sc Tc Tr J K G S F P R, by language index.
    static const int kPart[kLanguageCount] = {-1, 5, 6, 7, 0, 1, 3, 4, 2, 8, 9, -1};
    const int L = NormalizeLanguage(language);
    // Japanese is index 6 and so part 3: "a&&b&&c&&d" gives "d". German needs part 5, which that
    // text lacks, so the default text is returned. English and Polish have -1 and take the default
    // at once.
    const int part = kPart[L];
    if (part < 0) return defaultText;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = localeText.find("&&"); at != std::string::npos; at = localeText.find("&&", start)) {
        parts.push_back(localeText.substr(start, at - start));
        start = at + 2;
    }
    parts.push_back(localeText.substr(start));
    if (part >= static_cast<int>(parts.size())) return defaultText;  // a locale text without that part
    return L >= 4 && L <= 7 ? ParagraphCleanup(parts[part]) : parts[part];
}

std::string LocalizationManager::TranslateSO(const std::string& defaultText,
                                             const std::string& localeText) const {
    return TranslateParagraph(defaultText, localeText, CurrentLanguage());
}

int LocalizationManager::FindEnglishIndex(const std::string& s) const {
    const std::string wanted = WithoutBackslashes(s);
    // The first equal key wins. The -1 for no match can go straight to TranslateLimited, which
    // handles it.
    for (size_t i = 0; i < en.size(); ++i)
        if (EqualsIgnoreCase(WithoutBackslashes(en[i]), wanted)) return static_cast<int>(i);
    return -1;
}

std::string LocalizationManager::TranslateLimited(const std::string& s, int i, int language) const {
    const std::vector<std::string>* table = nullptr;
    bool clean = false;
    switch (language) {
        case 4:
            table = &zh_simplified, clean = true;
            break;
        case 5:
            table = &zh_traditional, clean = true;
            break;
        case 1:
            table = &de;
            break;
        case 2:
            table = &es;
            break;
        case 3:
            table = &fr;
            break;
        case 6:
            table = &ja;
            break;
        case 7:
            table = &ko;
            break;
        case 8:
            table = &tr;
            break;
        case 9:
            table = &pt;
            break;
        case 10:
            table = &ru;
            break;
        default:
            break;
    }
    // Covers languages without a table, English and Polish among them, as well as an index of -1
    // or past the end: "Open" with index -1 becomes "Open(*)".
    if (!table || i < 0 || i >= static_cast<int>(table->size())) return s + "(*)";
    return clean ? ParagraphCleanup((*table)[i]) : (*table)[i];
}

std::vector<std::string> LocalizationManager::JsonStringToArray(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& piece : SplitPieces(text)) {
        size_t at = piece.find(": \"");
        // A piece without a value still adds an empty entry; dropping it would shift the later
        // values against their keys. The 3 skips the colon, the space and the opening quote.
        out.push_back(at == std::string::npos ? std::string() : piece.substr(at + 3));
    }
    return out;
}

std::vector<std::string> LocalizationManager::JsonStringKeys(const std::string& text) {
    std::vector<std::string> out;
    for (const std::string& piece : SplitPieces(text)) {
        // In the piece {"a": "x the key's closing quote is at 3 and its opening quote at 1, so one
        // character is taken: a.
        size_t at = piece.find("\": \"");
        size_t open = piece.find('"');
        out.push_back(at == std::string::npos || open >= at ? std::string()
                                                            : piece.substr(open + 1, at - open - 1));
    }
    return out;
}

void LocalizationManager::ExportUntranslated() {
    engine::Log::Info(std::to_string(untranslatedList.size()));
    std::string out = "{\n";
    for (size_t i = 0; i < untranslatedList.size(); ++i) {
        std::string& entry = untranslatedList[i];
        // A skipped entry still uses up its number: if entry 1 carries the mark, the output goes
        // from gui_0 to gui_2.
        if (entry.find("(*)") != std::string::npos) continue;
        std::string escaped;
        for (char c : entry) {
            // A bare quote inside the entry would end the JSON string early.
            if (c == '"') escaped += '\\';
            escaped += c;
        }
        entry = escaped;
        out += "\"gui_" + std::to_string(i) + "\": \"" + entry + "\",\n";
    }
    out += "}";
    engine::Log::Info(out);
}

void LocalizationManager::Describe(engine::Fields<LocalizationManager>& f) {
    f.Field("untranslatedList", &LocalizationManager::untranslatedList)
        .Method("ExportUntranslated", &LocalizationManager::ExportUntranslated);
}

CLAIMDESK_COMPONENT(LocalizationManager);

}  // namespace game
