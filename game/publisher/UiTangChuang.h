#pragma once
// The tip pop-up's text: the next of its tips each time it is asked.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace engine {
class Text;
}

namespace game {

class UiTangChuang : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> meshPro;
    std::vector<std::string> vs;
    // Interface texts of the tips, in the order of vs; a tip without a record keeps its scene text.
    std::vector<int> TextIds;
    int Values = 0;
    static void Describe(engine::Fields<UiTangChuang>& f);
    void Start() override;
    void NextTxt();

  private:
    void ShowCurrent();
};

}  // namespace game
