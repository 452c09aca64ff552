/*
 * Keeps the host's latest answer in isOk, which MyHelper reads before it puts up a reward box.
 * Refresh sends this object's name and the handler's name, and the reply comes in through
 * ovtraSetOvtraEvent.
 */
#include "game/publisher/OvtraEventByAndMgr.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "game/publisher/ADSS.h"
#include "game/publisher/MyHelper.h"
#include "game/publisher/OvtraEventByAnd.h"

namespace game {

CLAIMDESK_COMPONENT(OvtraEventByAndMgr);

OvtraEventByAndMgr* OvtraEventByAndMgr::Ins() {
    return MyHelper::Create<OvtraEventByAndMgr>();
}

void OvtraEventByAndMgr::Describe(engine::Fields<OvtraEventByAndMgr>& f) {
    f.Field("TestValue", &OvtraEventByAndMgr::TestValue)
        .Method("Refresh", &OvtraEventByAndMgr::Refresh)
        .Method("ovtraSetOvtraEvent", &OvtraEventByAndMgr::ovtraSetOvtraEvent);
}

void OvtraEventByAndMgr::OnEnable() {
    Refresh();
}

void OvtraEventByAndMgr::Refresh() {
    engine::Log::Info("OvtraEventByAndMgr刷新");
    // The handler name must match the one bound in Describe.
    ADSS::CallHost("SetOvtraEvent", {gameObject().name, "ovtraSetOvtraEvent", TestValue});
    FirstEnable = true;
}

void OvtraEventByAndMgr::ovtraSetOvtraEvent(const std::string& value) {
    engine::Log::Info(value);
    if (value != "-1") {
        isOk = false;
        return;
    }
    // Each "-1" runs the events again, even when isOk is already true.
    for (OvtraEventByAnd* o : engine::GameObject::FindObjectsOfType<OvtraEventByAnd>()) o->Run();
    isOk = true;
}

}  // namespace game
