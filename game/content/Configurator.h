#pragma once
// The text applier: writes one content record, in the current language, into its object: a desk or
// shop item's name and value, a tool's name, price and description, a name tag, a customer's request,
// a label, a button, a tutorial bubble, a dialogue line or a special note.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace engine {
class Text;
class TextRenderer;
}  // namespace engine

namespace game {

struct ItemConfig;
struct ToolConfig;

enum class ConfigType {
    Item = 0,
    ShopItem = 1,
    Note = 2,
    Tool = 3,
    NameTag = 4,
    HumanMessage = 5,
    Text = 6,
    Text3d = 7,
    Button = 8,
    TutorialTitle = 9,
    TutorialDescription = 10,
    ShopTitle = 11,
    Dialogue = 12,
    SpecialNote = 13,
};

// How the applier reaches components other subsystems own. Each owner installs its writer once (from
// a static initialiser in its .cpp, say); without a writer, or without the component on the object,
// the object is left as it was.
struct ConfigWriters {
    // Desk item: ItemId <- Id, ItemValue <- Value, ItemCategory <- Category, ItemName <- name.
    std::function<void(engine::GameObject&, const ItemConfig&, const std::string& name)> Item;
    // Shop item: ItemValue <- Value, ItemName <- name.
    std::function<void(engine::GameObject&, const ItemConfig&, const std::string& name)> ShopItem;
    // Name tag: Name <- name.
    std::function<void(engine::GameObject&, const std::string& name)> NameTag;
    // Tool: ToolValue <- Cost, ToolName <- name, ToolDescription <- description.
    std::function<void(engine::GameObject&, const ToolConfig&, const std::string& name,
                       const std::string& description)>
        Tool;
    // Customer: Message <- the request text (with its "#").
    std::function<void(engine::GameObject&, const std::string& message)> HumanMessage;
    // GiveItemName: the desk item's ItemId <- Id and ItemValue <- Value.
    std::function<void(engine::GameObject&, const ItemConfig&)> ItemIdValue;
};
ConfigWriters& Writers();

class Configurator : public engine::Behaviour {
  public:
    ConfigType Type = ConfigType::Text;
    int32_t Id = 0;
    engine::Ref<engine::Text> myTextugui;  // the rich text; taken from the object when missing
    engine::Ref<engine::Text> myText;      // a plain text, only when the scene binds one

    // Takes the object's text and applies its record: Configurate(0).
    void Start() override;
    // A label (Text, Text3d, Button) applies its record already when its panel first opens, so that
    // no frame shows it blank before Start; other kinds wait for Start.
    void OnEnable() override;

    // n != 0 becomes Id first. The record is found by Id (or, for a tutorial title, at position n)
    // in the current language; a missing record changes nothing. For a world-space text, n == -1
    // writes nothing and leaves Id at -1.
    void Configurate(int32_t n);
    // The item record n's name in the current language, uncleaned, after writing its Id and value into
    // the object's desk item; "!" when there is no such item.
    std::string GiveItemName(int32_t n);

    static void Describe(engine::Fields<Configurator>& f);

    // Breaks text into lines no wider than width, as measure reports a line's width. Chinese and
    // Japanese break between any two characters, other scripts at spaces; punctuation never starts
    // a line. keepTogether (an item's name, say) stays on one line wherever it fits on one, and a
    // last line is never one lone character while the line above can give it company. Breaks
    // already in the text stay.
    static std::string BreakLines(const std::string& text, float width,
                                  const std::function<float(const std::string&)>& measure,
                                  const std::string& keepTogether = "");
    // BreakLines for a world-space text as it is drawn now (its wrap width, font size and scale);
    // the text unchanged when the target does not wrap.
    static std::string FitLines(const engine::TextRenderer& target, const std::string& text,
                                const std::string& keepTogether = "");

  private:
    bool applied_ = false;  // Configurate ran at least once
    void TakeTexts();
    void SetRich(const std::string& text);
    void SetWorld(const std::string& text);
    void SetBubble(const std::string& text);
    // One applier per kind of record; L is the current language.
    void ApplyItem(int L);
    void ApplyTool(int L);
    void ApplyTranslation(int32_t n, int L);
    void ApplyTutorial(int32_t n, int L);
};

}  // namespace game
