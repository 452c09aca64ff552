#include "game/content/Configurator.h"

#include <cmath>
#include <vector>

#include "engine/Camera.h"
#include "engine/LineBreaks.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/content/Language.h"
#include "game/content/LocalizeManager.h"

namespace game {

namespace {

using engine::EndsNoLine;
using engine::IsWideCharacter;
using engine::StartsNoLine;

// Runs during static initialisation. No numbers are passed, so position links a name to its
// enumerator, from Item at 0 to SpecialNote at 13; a new enumerator needs its name at the matching
// place.
const bool kEnumNames = [] {
    engine::EnumNames::Register<ConfigType>({"Item", "ShopItem", "Note", "Tool", "NameTag", "HumanMessage",
                                             "Text", "Text3d", "Button", "TutorialTitle",
                                             "TutorialDescription", "ShopTitle", "Dialogue", "SpecialNote"});
    return true;
}();

// Numbers are unique within a list; where they are not, some kinds take the first match and some the last.
template <class R>
const R* FindFirst(const std::vector<R>& list, int32_t id) {
    // The result points into the list, so it is valid only while the list is not resized.
    for (const R& r : list)
        if (r.Id == id) return &r;
    return nullptr;
}
template <class R>
const R* FindLast(const std::vector<R>& list, int32_t id) {
    // Each match overwrites the one before: with Ids 4, 7, 7 a search for 7 ends on the third
    // record, where FindFirst stops at the second.
    const R* found = nullptr;
    for (const R& r : list)
        if (r.Id == id) found = &r;
    return found;
}

std::string Clean(const CellText& t) {
    return DisplayCleanup(t.value_or(std::string()));
}

// ---- line breaking ----

// Code points of t, each as its bytes; a broken sequence counts as one byte.
std::vector<std::string> Characters(const std::string& t) {
    std::vector<std::string> out;
    for (size_t i = 0; i < t.size();) {
        const auto b = static_cast<unsigned char>(t[i]);
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        if (i + n > t.size()) n = 1;
        out.push_back(t.substr(i, n));
        i += n;
    }
    return out;
}

char32_t CodePoint(const std::string& c) {
    const auto b = static_cast<unsigned char>(c[0]);
    if (c.size() == 1) return b;
    char32_t v = b & (0x7F >> c.size());
    for (size_t k = 1; k < c.size(); ++k) v = (v << 6) | (static_cast<unsigned char>(c[k]) & 0x3F);
    return v;
}

// A piece no line breaks inside: a wide character with the marks that cling to it, a word, or the
// text kept together.
struct Piece {
    std::string text;
    bool spaceBefore = false;
    int letters = 0;  // characters that are not punctuation
};

std::vector<Piece> Pieces(const std::string& para, const std::string& keep) {
    std::vector<Piece> out;
    const std::vector<std::string> cs = Characters(para);
    const std::vector<std::string> kept = Characters(keep);
    auto startsKeep = [&](size_t i) {
        if (kept.empty() || i + kept.size() > cs.size()) return false;
        for (size_t k = 0; k < kept.size(); ++k)
            if (cs[i + k] != kept[k]) return false;
        return true;
    };
    bool space = false;
    for (size_t i = 0; i < cs.size();) {
        const char32_t c = CodePoint(cs[i]);
        if (c == ' ') {
            space = true;
            ++i;
            continue;
        }
        Piece piece;
        if (startsKeep(i)) {
            piece.text = keep;
            piece.letters = static_cast<int>(kept.size());
            i += kept.size();
        } else if (StartsNoLine(c) && !out.empty() && !space) {
            out.back().text += cs[i++];  // a closing mark clings to what stands before it
            continue;
        } else if (IsWideCharacter(c) || EndsNoLine(c)) {
            piece.text = cs[i++];
            piece.letters = EndsNoLine(c) || StartsNoLine(c) ? 0 : 1;
        } else {
            while (i < cs.size() && CodePoint(cs[i]) != ' ' && !IsWideCharacter(CodePoint(cs[i])) &&
                   !startsKeep(i)) {
                piece.text += cs[i++];
                ++piece.letters;
            }
        }
        // An opening mark clings to what follows it.
        const bool glue = !out.empty() && !space && EndsNoLine(CodePoint(Characters(out.back().text).back()));
        if (glue) {
            out.back().text += piece.text;
            out.back().letters += piece.letters;
        } else {
            piece.spaceBefore = space;
            out.push_back(std::move(piece));
        }
        space = false;
    }
    return out;
}

std::string Joined(const std::vector<Piece>& line) {
    std::string s;
    for (size_t i = 0; i < line.size(); ++i) s += (i > 0 && line[i].spaceBefore ? " " : "") + line[i].text;
    return s;
}

std::string BreakParagraph(const std::string& para, float width,
                           const std::function<float(const std::string&)>& measure, const std::string& keep) {
    const std::vector<Piece> pieces = Pieces(para, keep);
    std::vector<std::vector<Piece>> lines;
    for (const Piece& p : pieces) {
        if (!lines.empty()) {
            std::vector<Piece> longer = lines.back();
            longer.push_back(p);
            if (measure(Joined(longer)) <= width) {
                lines.back() = std::move(longer);
                continue;
            }
        }
        lines.push_back({p});
    }
    // A lone last character takes the one before it along, if both still fit.
    if (lines.size() >= 2 && lines.back().size() == 1 && lines.back()[0].letters == 1 &&
        lines[lines.size() - 2].size() >= 2) {
        std::vector<Piece> last{lines[lines.size() - 2].back(), lines.back()[0]};
        if (measure(Joined(last)) <= width) {
            lines[lines.size() - 2].pop_back();
            lines.back() = std::move(last);
        }
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + Joined(lines[i]);
    return out;
}

}  // namespace

std::string Configurator::BreakLines(const std::string& text, float width,
                                     const std::function<float(const std::string&)>& measure,
                                     const std::string& keepTogether) {
    if (width <= 0) return text;
    // A name wider than a whole line cannot be kept together; it breaks like the rest.
    const std::string keep = !keepTogether.empty() && measure(keepTogether) <= width ? keepTogether : "";
    std::string out;
    size_t from = 0;
    while (true) {
        const size_t nl = text.find('\n', from);
        out += BreakParagraph(text.substr(from, nl == std::string::npos ? std::string::npos : nl - from),
                              width, measure, keep);
        if (nl == std::string::npos) break;
        out += '\n';
        from = nl + 1;
    }
    return out;
}

std::string Configurator::FitLines(const engine::TextRenderer& target, const std::string& text,
                                   const std::string& keepTogether) {
    if (target.maxWidth <= 0) return text;
    const engine::Camera* cam = engine::Camera::main();
    const float ppu = cam ? cam->PixelsPerUnit() : 72;
    const engine::Vec2 s = target.transform().lossyScale();
    const float px = target.fontSize * engine::TextRenderer::kUnitsPerPoint * ppu * std::abs(s.y);
    // Measured as the renderer draws; a pixel of slack keeps its own wrapping from breaking again.
    const float width = target.maxWidth * ppu * std::abs(s.x) - 1;
    auto measure = [px](const std::string& line) { return engine::draw::MeasureText(line, px).x; };
    return BreakLines(text, width, measure, keepTogether);
}

ConfigWriters& Writers() {
    // Built at the first call, so an owner's static initialiser can install its writer whatever
    // order the .cpp files are initialised in.
    static ConfigWriters writers;
    return writers;
}

void Configurator::Start() {
    TakeTexts();
    Configurate(0);
}

void Configurator::OnEnable() {
    if (applied_) return;
    if (Type != ConfigType::Text && Type != ConfigType::Text3d && Type != ConfigType::Button) return;
    // Start takes the object's text again: fields bound after an AddComponent still count there.
    const bool bound = static_cast<bool>(myTextugui);
    Configurate(0);
    if (!bound) myTextugui = nullptr;
}

void Configurator::TakeTexts() {
    // An object has at most one of the two: a text bound as the plain one is not also the rich one.
    engine::Text* own = GetComponent<engine::Text>();
    // A reference that is already set is kept.
    if (!myTextugui && !(myText && myText.get() == own)) myTextugui = own;
}

// Either kind of text may carry a label here (a world-space canvas has interface texts), so each
// setter falls back to the other kind rather than dropping the text.
void Configurator::SetRich(const std::string& text) {
    if (myTextugui)
        myTextugui->text = text;
    else if (auto* world = GetComponent<engine::TextRenderer>())
        world->text = text;
}

void Configurator::SetWorld(const std::string& text) {
    if (auto* world = GetComponent<engine::TextRenderer>())
        world->text = text;
    else if (myTextugui)
        myTextugui->text = text;
}

// A visitor's wrapped speech breaks its own lines.
void Configurator::SetBubble(const std::string& text) {
    if (auto* world = GetComponent<engine::TextRenderer>())
        world->text = FitLines(*world, text);
    else
        SetWorld(text);
}

void Configurator::Configurate(int32_t n) {
    applied_ = true;
    TakeTexts();
    const int L = CurrentLanguage();
    if (n != 0) Id = n;
    switch (Type) {
        case ConfigType::Item:
        case ConfigType::ShopItem:
        case ConfigType::Note:
            ApplyItem(L);
            break;
        case ConfigType::Tool:
        case ConfigType::ShopTitle:
            ApplyTool(L);
            break;
        case ConfigType::NameTag:
        case ConfigType::HumanMessage:
        case ConfigType::Text:
        case ConfigType::Text3d:
        case ConfigType::Button:
            ApplyTranslation(n, L);
            break;
        case ConfigType::TutorialTitle:
        case ConfigType::TutorialDescription:
            ApplyTutorial(n, L);
            break;
        case ConfigType::Dialogue:
            if (const DialogueConfig* r = FindFirst(CurrentDialogues().Dialogues, Id))
                SetBubble(Clean(DialogueLine(*r, L)));
            break;
        case ConfigType::SpecialNote:
            if (const NoteConfig* r = FindFirst(CurrentNotes().Notes, Id)) SetRich(Clean(NoteText(*r, L)));
            break;
    }
}

// Item records go through the owners' writers: a desk item, a shop item, a note's name tag.
void Configurator::ApplyItem(int L) {
    const ItemConfig* r = FindLast(CurrentItems().Items, Id);
    if (!r) return;
    engine::GameObject& go = gameObject();
    const ConfigWriters& w = Writers();
    if (Type == ConfigType::Item && w.Item)
        w.Item(go, *r, Clean(ItemName(*r, L)));
    else if (Type == ConfigType::ShopItem && w.ShopItem)
        w.ShopItem(go, *r, Clean(ItemName(*r, L)));
    else if (Type == ConfigType::Note && w.NameTag)
        w.NameTag(go, Clean(ItemName(*r, L)));
}

// A tool record fills the tool through its writer, or a shop's title with the tool's name.
void Configurator::ApplyTool(int L) {
    const ToolConfig* r = FindFirst(CurrentTools().Tools, Id);
    if (!r) return;
    const ConfigWriters& w = Writers();
    if (Type == ConfigType::ShopTitle)
        SetWorld(Clean(ToolName(*r, L)));
    else if (w.Tool)
        w.Tool(gameObject(), *r, Clean(ToolName(*r, L)), Clean(ToolFunction(*r, L)));
}

void Configurator::ApplyTranslation(int32_t n, int L) {
    if (Type == ConfigType::Text3d && n == -1) return;
    const TranslateConfig* r = FindLast(CurrentTranslates().Translates, Id);
    if (!r) return;
    engine::GameObject& go = gameObject();
    const ConfigWriters& w = Writers();
    switch (Type) {
        case ConfigType::NameTag:
            if (w.NameTag) w.NameTag(go, Clean(Translation(*r, L)));
            break;
        case ConfigType::HumanMessage:
            if (w.HumanMessage) w.HumanMessage(go, Clean(Translation(*r, L)));
            break;
        case ConfigType::Text: {
            const std::string text = Translation(*r, L).value_or(std::string());
            // A bound plain text takes the text as it is; the rich text shows it cleaned.
            if (myText) {
                myText->text = text;
                if (myTextugui) myTextugui->text = DisplayCleanup(myTextugui->text);
            } else {
                SetRich(DisplayCleanup(text));
            }
            break;
        }
        case ConfigType::Text3d:
            SetWorld(Clean(Translation(*r, L)));
            break;
        case ConfigType::Button: {
            engine::GameObject* child = go.transform().GetChild(0);
            if (!child) break;
            if (auto* label = child->GetComponent<engine::Text>())
                label->text = Clean(Translation(*r, L));
            else if (auto* world = child->GetComponent<engine::TextRenderer>())
                world->text = Clean(Translation(*r, L));
            break;
        }
        default:
            break;
    }
}

// A title is the step at position n, a description the step at Id.
void Configurator::ApplyTutorial(int32_t n, int L) {
    const auto& steps = CurrentTutorials().Tutorials;
    const int32_t at = Type == ConfigType::TutorialTitle ? n : Id;
    // A caller's mistake; the bubble keeps its text rather than reading past the list.
    if (at < 0 || at >= static_cast<int32_t>(steps.size())) {
        engine::Log::Error("Configurator: no tutorial step " + std::to_string(at) + " on " +
                           gameObject().Path());
        return;
    }
    if (Type == ConfigType::TutorialTitle)
        SetRich(Clean(TutorialTitle(steps[at], L)));
    else
        SetWorld(Clean(TutorialDescription(steps[at], L)));
}

std::string Configurator::GiveItemName(int32_t n) {
    const int L = CurrentLanguage();
    const ItemConfig* r = FindFirst(CurrentItems().Items, n);
    if (!r) return "!";
    if (Writers().ItemIdValue) Writers().ItemIdValue(gameObject(), *r);
    const CellText& name = ItemName(*r, L);
    return name ? *name : "!";
}

void Configurator::Describe(engine::Fields<Configurator>& f) {
    f.Field("Type", &Configurator::Type)
        .Field("Id", &Configurator::Id)
        .Field("myTextugui", &Configurator::myTextugui)
        .Field("myText", &Configurator::myText)
        .Method("Configurate", &Configurator::Configurate);
}

CLAIMDESK_COMPONENT(Configurator);

}  // namespace game
