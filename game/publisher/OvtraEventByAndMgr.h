#pragma once
// The host's switch over the publisher's screens: asked on each enable, answered through
// ovtraSetOvtraEvent. "-1" runs the events of every switchable object and opens the gate before new
// games (isOk); any other answer closes it.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Fields.h"

namespace game {

class OvtraEventByAndMgr : public engine::Behaviour {
  public:
    static OvtraEventByAndMgr* Ins();
    std::string TestValue = "-1";
    bool isOk = false;
    bool FirstEnable = false;

    static void Describe(engine::Fields<OvtraEventByAndMgr>& f);
    void OnEnable() override;
    void Refresh();  // asks the host again
    void ovtraSetOvtraEvent(const std::string& value);
};

}  // namespace game
