#include "game/content/Configurator.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "game/content/Language.h"
#include "game/content/LocalizeManager.h"

namespace game {

namespace {

const bool kEnumNames = [] {
    engine::EnumNames::Register<ConfigType>({"Item", "ShopItem", "Note", "Tool", "NameTag", "HumanMessage",
                                             "Text", "Text3d", "Button", "TutorialTitle",
                                             "TutorialDescription", "ShopTitle", "Dialogue", "SpecialNote"});
    return true;
}();

// Numbers are unique within a list; where they are not, some kinds take the first match and some the last.
template <class R>
const R* FindFirst(const std::vector<R>& list, int32_t id) {
    for (const R& r : list)
        if (r.Id == id) return &r;
    return nullptr;
}
template <class R>
const R* FindLast(const std::vector<R>& list, int32_t id) {
    const R* found = nullptr;
    for (const R& r : list)
        if (r.Id == id) found = &r;
    return found;
}

std::string Clean(const CellText& t) {
    return DisplayCleanup(t.value_or(std::string()));
}

}  // namespace

ConfigWriters& Writers() {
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
                SetWorld(Clean(DialogueLine(*r, L)));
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
