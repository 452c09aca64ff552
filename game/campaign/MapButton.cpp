/*
 * Handles a place on the map: its looks, its hover effects and what a click does, chosen by Id.
 * The first child holds the alternative looks and the second is the name label, so the scene's
 * child order matters. Hovering and clicking are ignored while MapManager has a panel open. Clicks
 * end in MapManager calls that change scene, open the house panel, pay the debt or show a refusal;
 * Lock is tested before Used, and both before Id.
 */
#include "game/campaign/MapButton.h"

#include "engine/Audio.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/campaign/MapManager.h"
#include "game/content/TextIds.h"
#include "game/persistence/NumberFormat.h"
#include "game/persistence/PrefKeys.h"
#include "game/presentation/TextOut.h"

namespace game {

CLAIMDESK_COMPONENT(MapButton);

using engine::PlayerPrefs;

void MapButton::Describe(engine::Fields<MapButton>& f) {
    f.Field("Used", &MapButton::Used)
        .Field("Lock", &MapButton::Lock)
        .Field("Id", &MapButton::Id)
        .Field("UnlockMsg", &MapButton::UnlockMsg)
        .Field("ErrorSound", &MapButton::ErrorSound)
        .Field("Indicator", &MapButton::Indicator)
        .Method("Unlocks", &MapButton::Unlocks);
}

engine::Transform* MapButton::chld() const {
    engine::GameObject* c = transform().GetChild(0);
    return c ? &c->transform() : nullptr;
}

// For the shops that can be locked, look 0 is the open picture, 1 the closed one and 2 the one
// shown while a locked place is hovered.
engine::GameObject* MapButton::Look(int i) const {
    engine::Transform* c = chld();
    return c ? c->GetChild(i) : nullptr;
}

engine::GameObject* MapButton::Label() const {
    return transform().GetChild(1);
}

void MapButton::Start() {
    if (Id == kAlwaysUsed) Used = true;
    // Every place shows its name from the start: a map the player must sweep with the pointer to
    // learn what is where hides the shops.
    if (engine::GameObject* l = Label()) l->SetActive(true);
    // Grow starts from this scale and Shrink ends on it, so it must be read while the place is at
    // rest.
    if (engine::Transform* c = chld()) startVec = c->localScale;
    // Unlocks reads the save that MapManager loads in its own Start, so it waits rather than
    // depend on which Start runs first.
    Invoke(&MapButton::Unlocks, 0.2f);
}

void MapButton::Unlocks() {
    if (Id != kSecurity && Id != kBlackMarket) return;
    const GameData* g = MapManager::Instance ? &MapManager::Instance->loadedData : nullptr;
    int difficulty = PlayerPrefs::GetInt(EngineKeys::Difficulty.name, EngineKeys::Difficulty.fallback);
    // Any one of three opens the place: a score of 3 in this save, an unlock remembered in the
    // preferences, or difficulty 3. A score of 2 at difficulty 1 without the preference stays
    // locked.
    bool open = Id == kSecurity
                    ? (g && g->SecurityScore >= 3) ||
                          PlayerPrefs::GetInt(EngineKeys::SecurityUnlock.name, 0) == 1 || difficulty == 3
                    : (g && g->BlackMarketScore >= 3) ||
                          PlayerPrefs::GetInt(EngineKeys::BlackMarketUnlock.name, 0) == 1 || difficulty == 3;
    if (open) {
        if (engine::GameObject* l = Look(0)) l->SetActive(true);
        if (engine::GameObject* l = Look(1)) l->SetActive(false);
    } else {
        Lock = true;
        if (engine::GameObject* l = Look(0)) l->SetActive(false);
        if (engine::GameObject* l = Look(1)) l->SetActive(true);
    }
}

// Both are stopped because Grow and Shrink write the same scale.
void MapButton::StopBubbles() {
    if (bubbleOn_) StopRoutine(bubbleOn_);
    if (bubbleOf_) StopRoutine(bubbleOf_);
    bubbleOn_ = bubbleOf_ = 0;
}

void MapButton::BubbleOn() {
    StopBubbles();
    bubbleOn_ = StartRoutine(Grow());
}

void MapButton::BubbleOf() {
    StopBubbles();
    bubbleOf_ = StartRoutine(Shrink());
}

engine::Routine MapButton::Grow() {
    engine::Transform* c = chld();
    if (!c) co_return;
    c->localScale = startVec;
    for (int i = 0; i < 10; ++i) {
        co_await engine::Seconds(0.01f);
        c->localScale.x += c->localScale.x / 30;
        c->localScale.y += c->localScale.y / 30;
    }
}

engine::Routine MapButton::Shrink() {
    engine::Transform* c = chld();
    if (!c) co_return;
    for (int i = 0; i < 10; ++i) {
        co_await engine::Seconds(0.01f);
        c->localScale.x -= c->localScale.x / 30;
        c->localScale.y -= c->localScale.y / 30;
    }
    // Ten steps down from the full size land near 0.99, not 1, so the start scale is restored
    // exactly.
    c->localScale = startVec;
}

void MapButton::OnPointerEnter(const engine::PointerEventData&) {
    MapManager* m = MapManager::Instance;
    if (m && m->PanelOpen) return;
    BubbleOn();
    if (Lock) {
        if (auto* l = Look(0)) l->SetActive(false);
        if (auto* l = Look(1)) l->SetActive(false);
        if (auto* l = Look(2)) l->SetActive(true);
        return;
    }
    if (Id == kHome && Indicator) {
        Indicator->SetActive(true);
        SetText(Indicator->transform().GetChild(0), "$" + FormatN0(m ? m->TotalHouseMoney : 0));
    } else if (Id == kDebt && Indicator && m) {
        Indicator->SetActive(true);
        // A debt of zero leaves the bar empty instead of dividing by it.
        if (engine::GameObject* bar = Indicator->transform().GetChild(1))
            if (auto* img = bar->GetComponent<engine::Image>())
                img->fillAmount = m->DebtMoney > 0 ? m->loadedData.Money / m->DebtMoney : 0;
        SetText(Indicator->transform().GetChild(2),
                FormatN0(m->loadedData.Money) + "/" + FormatN0(m->DebtMoney));
    } else if (Id == kSwapLooks) {
        if (auto* l = Look(0)) l->SetActive(true);
        if (auto* l = Look(1)) l->SetActive(false);
    }
}

void MapButton::OnPointerExit(const engine::PointerEventData&) {
    // With a panel open, the place keeps its hover look and size even after the pointer leaves.
    if (MapManager::Instance && MapManager::Instance->PanelOpen) return;
    BubbleOf();
    if (Lock) {
        if (auto* l = Look(0)) l->SetActive(false);
        if (auto* l = Look(1)) l->SetActive(true);
        if (auto* l = Look(2)) l->SetActive(false);
        return;
    }
    if (Id == kSwapLooks) {
        if (auto* l = Look(0)) l->SetActive(false);
        if (auto* l = Look(1)) l->SetActive(true);
    }
    if (Indicator) Indicator->SetActive(false);
}

void MapButton::OnPointerDown(const engine::PointerEventData&) {
    MapManager* m = MapManager::Instance;
    if (!m || m->PanelOpen || engine::Time::timeScale == 0) return;
    engine::Vec3 at = transform().position();
    if (Lock) {
        // Refuse uses the manager's ErrorSound, so the place's own clip, if it has one, replaces
        // it first and stays there for later refusals.
        m->ErrorSound = ErrorSound ? ErrorSound : m->ErrorSound;
        m->Refuse(UnlockMsg, 9, {at.x, at.y, -7});  // over the place itself, not its neighbour
        return;
    }
    if (Used) {
        m->Refuse(TextId::AlreadyVisited, 15, {at.x, at.y, -7});
        return;
    }
    // The visited flag outlives the scene change: MapManager::Start reads it to mark the place
    // Used, until OpenGame clears it.
    auto toShop = [m](const char* visitedKey, int mode) {
        PlayerPrefs::SetInt(visitedKey, 1);
        PlayerPrefs::SetInt(EngineKeys::ShopMode.name, mode);
        m->ChangeScene(2);
    };
    switch (Id) {
        case kMall:
            toShop(EngineKeys::AvmVisited.name, 0);
            break;
        case kSecurity:
            toShop(EngineKeys::SecurityVisited.name, 1);
            break;
        case kBlackMarket:
            toShop(EngineKeys::BlackMarketVisited.name, 2);
            break;
        case kHome:
            if (engine::GameObject* l = Label()) l->SetActive(false);
            m->OpenSurePanel();
            break;
        case kDebt:
            m->PayDebt({at.x, at.y, -7});
            break;
        // Ids without a case here, such as kSwapLooks, do nothing when clicked.
        default:
            break;
    }
}

}  // namespace game
