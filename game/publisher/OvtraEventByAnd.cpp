/*
 * Each enable makes the manager ask the host again; on "-1" the manager calls Run on the objects
 * of this type that it finds.
 */
#include "game/publisher/OvtraEventByAnd.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "game/publisher/OvtraEventByAndMgr.h"

namespace game {

CLAIMDESK_COMPONENT(OvtraEventByAnd);

void OvtraEventByAnd::Describe(engine::Fields<OvtraEventByAnd>& f) {
    f.Field("ue", &OvtraEventByAnd::ue).Field("isClose", &OvtraEventByAnd::isClose);
}

void OvtraEventByAnd::OnEnable() {
    OvtraEventByAndMgr::Ins()->Refresh();
}

void OvtraEventByAnd::Run() {
    ue.Invoke();
    // Hidden only after the events have been invoked.
    if (isClose) gameObject().SetActive(false);
}

}  // namespace game
