#include "game/campaign/MapPlaceTooltip.h"

#include "engine/Registry.h"
#include "game/campaign/MapButton.h"
#include "game/content/LocalizeManager.h"
#include "game/presentation/RecordTooltip.h"

namespace game {

CLAIMDESK_COMPONENT(MapPlaceTooltip);

void MapPlaceTooltip::Describe(engine::Fields<MapPlaceTooltip>& f) {
    f.Field("Name", &MapPlaceTooltip::Name).Field("About", &MapPlaceTooltip::About);
}

std::string MapPlaceTooltip::Message() const {
    auto text = [](int id) { return id < 0 ? std::string() : InterfaceText(id, ""); };
    std::string state;
    if (const auto* b = GetComponent<MapButton>()) {
        // Place 1 counts as used from the start: nothing to tell there.
        if (b->Lock)
            state = text(b->UnlockMsg);
        else if (b->Used && b->Id != MapButton::kAlwaysUsed)
            state = text(kVisitedText);
    }
    return JoinLines({text(Name), text(About), state});
}

// Every frame: a place is unlocked a moment after the map opens, and used once visited.
void MapPlaceTooltip::Update() {
    WriteTooltip(gameObject(), Message());
}

}  // namespace game
