#pragma once
// A paper note on the desk: shows its text (a customer's number) on its first child and, when it
// carries a name tag, the wanted item's name on its second.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Sprite.h"

namespace game {

class Note : public engine::Behaviour {
  public:
    std::string Text;
    engine::Sprite* QrSprite = nullptr;
    // Height on the paper, in world units, that the item's name may take; a longer name is set smaller.
    float NameHeight = 0.58f;
    static void Describe(engine::Fields<Note>& f);
    void Start() override { Print(); }
    void Print();

  private:
    float nameFontSize_ = 0;  // the template's size for the name, the largest it is ever drawn
};

}  // namespace game
