#pragma once
// A caption that opens a list of options; choosing one sets its value.
#include <string>
#include <vector>

#include "Selectable.h"
#include "UIEvent.h"

namespace engine {

class Sprite;

// A caption that opens a list of options over everything; choosing one sets value.
class Dropdown : public Selectable {
  public:
    std::vector<std::string> options;
    int value = 0;
    Ref<Text> captionText;
    Sprite* listSprite = nullptr;  // sliced list panel
    Border listBorder{24, 24, 24, 24};
    Sprite* itemSprite = nullptr;  // highlight behind the hovered or selected option (plain colour when null)
    Color itemColor{0.25f, 0.65f, 0.63f, 0.35f};
    Sprite* checkSprite = nullptr;  // marks the current option
    Color itemTextColor{0.18f, 0.14f, 0.2f, 1};
    float itemHeight = 56;
    float itemFontSize = 26;
    float maxListHeight = 420;
    UIEvent<int> onValueChanged;
    static void Describe(Fields<Dropdown>& f);

    void SetValue(int v);  // clamped to the options; notifies on change
    void SetValueWithoutNotify(int v);
    void SetOptions(std::vector<std::string> opts);
    void RefreshShownValue();
    void Show();
    void Hide();
    bool IsExpanded() const { return list_.get() != nullptr; }
    GameObject* listObject() const { return list_.get(); }
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
    void Choose(int index);  // an option of the open list was picked

  private:
    void Set(int v, bool notify);
    Ref<GameObject> list_;
    int openedFrame_ = -1;
};

}  // namespace engine
