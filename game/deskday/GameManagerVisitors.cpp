// The visitor scheduler of the game manager: on each clock second every free, due counter slot gets
// a called-back customer, a special visitor or a new customer. Also the campaign's customers rebuilt
// from a saved game.
#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/Timer.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/StatisticManager.h"
#include "game/visitors/Human.h"
#include "game/visitors/Thief.h"
#include "game/visitors/WaitingVisitor.h"

namespace game {

void GameManager::DescribeVisitors(engine::Fields<GameManager>& f) {
    using G = GameManager;
    f.Field("HumanGenerator", &G::HumanGenerator)
        .Field("SecurityItemCategorizer", &G::SecurityItemCategorizer)
        .Field("BlackMarketItemCategorizer", &G::BlackMarketItemCategorizer)
        .Field("ThiefPrefab", &G::ThiefPrefab)
        .Field("BlackMarketeerPrefab", &G::BlackMarketeerPrefab)
        .Field("TroublePrefab", &G::TroublePrefab)
        .Field("HomelessPrefab", &G::HomelessPrefab);
}

namespace {

bool InRange(int i, size_t n) {
    return i >= 0 && static_cast<size_t>(i) < n;
}

// Some template of the list has the id of some desk item (stops at the first match).
bool DeskHasAnyOf(const Categorizer& wanted, const std::vector<engine::Ref<Item>>& table) {
    for (const engine::Prefab* p : wanted.Items) {
        const Item* w = p ? p->Peek<Item>() : nullptr;
        if (!w) continue;
        for (const auto& r : table)
            if (const Item* it = r.get(); it && it->ItemId == w->ItemId) return true;
    }
    return false;
}

// A special visitor is at the slot: walking in, waiting or walking out. He does not hold the slot,
// but nobody is placed on top of him.
bool VisitorAt(const engine::GameObject& anchor) {
    for (const engine::GameObject* c : anchor.transform().children())
        if (c->activeSelf() && (c->GetComponent<Thief>() || c->GetComponent<WaitingVisitor>())) return true;
    return false;
}

}  // namespace

Human* GameManager::SummonedHuman(int k) const {
    if (!InRange(k, SummonedHumans.size())) return nullptr;
    engine::GameObject* go = SummonedHumans[k].get();
    return go ? go->GetComponent<Human>() : nullptr;
}

engine::GameObject* GameManager::PlaceAtSlot(const engine::Prefab& prefab, int slot) {
    engine::GameObject* anchor = HumanPoints[slot].get();
    engine::GameObject* go = prefab.Instantiate(anchor->transform().position(), 0);
    go->transform().SetParent(&anchor->transform(), false);
    go->transform().localPosition = {0, 0, 0};
    return go;
}

void GameManager::NewHuman() {
    const DifficultyGenerator& g = SelectedDifficultyGenerator;
    const int passing = Timer::Instance ? Timer::Instance->PassingTime : 0;
    for (int i = 0; i < HumanCount; ++i) {
        // A slot without a period, an anchor or a flag is never due (short authored lists).
        if (!InRange(i, g.NewHumanTimes.size()) || !InRange(i, HumanPoints.size()) || !HumanPoints[i] ||
            !InRange(i, IsHumans.size()))
            continue;
        if (std::fmod(static_cast<float>(passing), g.NewHumanTimes[i]) != 0) continue;
        if (passing >= g.NewDayTime + TimeAddition) continue;
        if (IsHumans[i] || VisitorAt(*HumanPoints[i])) continue;

        const int k = InRange(i, callingHumanIds.size()) ? callingHumanIds[i] : -1;
        if (k >= 0) {
            ReturnCustomer(i, k);
            continue;
        }
        if (TrySpecialVisitor(i)) return;  // later slots wait for the next second
        NewCustomer(i);
    }
}

void GameManager::ReturnCustomer(int slot, int k) {
    callingHumanIds[slot] = -1;
    Human* h = SummonedHuman(k);
    if (!h) {
        // The record named a customer that could not be rebuilt: the call is dropped.
        engine::Log::Warning("Called customer " + std::to_string(k) + " does not exist");
        return;
    }
    h->ComeBack();
}

bool GameManager::TrySpecialVisitor(int slot) {
    const DifficultyGenerator& g = SelectedDifficultyGenerator;
    const bool speaker =
        engine::PlayerPrefs::GetInt(EngineKeys::Speaker.name, EngineKeys::Speaker.fallback) == 1;
    const auto draw = [] { return engine::Random::Range(0, 100); };
    const size_t desk = ItemsOnTable.size();
    // Each test draws only when the conditions before it hold; a missing template fails its test
    // after the draw, so seeded days replay alike whichever visitors the scene provides.
    engine::Prefab* chosen = nullptr;
    if (loadedData.SecurityScore < 30 && Money > 100 && g.ThiefPossibility + 1 > draw() && ThiefPrefab) {
        chosen = ThiefPrefab;
    } else if (blackMarketeerVisitCount <= 0 && desk > 20 && g.BlackMarketeerPossibility > draw() &&
               speaker && BlackMarketeerPrefab) {
        ++blackMarketeerVisitCount;
        chosen = BlackMarketeerPrefab;
    } else if (desk > 30 && g.TroublePossibility > draw() && speaker && TroublePrefab) {
        chosen = TroublePrefab;
    } else if (homelessVisitCount <= 0 && g.HomelessPossibility > draw() && speaker && HomelessPrefab) {
        ++homelessVisitCount;
        chosen = HomelessPrefab;
    }
    if (!chosen) return false;
    if (InRange(slot, callingHumanIds.size())) callingHumanIds[slot] = -1;
    PlaceAtSlot(*chosen, slot);
    return true;
}

void GameManager::NewCustomer(int slot) {
    const DifficultyGenerator& g = SelectedDifficultyGenerator;
    Human::CharacterType kind = Human::CharacterType::Normal;
    if (!IsSpecialHuman && SpecialHumanCount <= 2 &&
        g.SpecialHumanPossibility > engine::Random::Range(0, 100)) {
        const bool security = DeskHasAnyOf(SecurityItemCategorizer, ItemsOnTable);
        const bool market = DeskHasAnyOf(BlackMarketItemCategorizer, ItemsOnTable);
        if (security && market)
            kind = engine::Random::Range(0, 2) == 0 ? Human::CharacterType::SecurityGuard
                                                    : Human::CharacterType::BlackMarketeer;
        else if (security)
            kind = Human::CharacterType::SecurityGuard;
        else if (market)
            kind = Human::CharacterType::BlackMarketeer;
        if (security || market) {
            ++SpecialHumanCount;
            IsSpecialHuman = true;
        }
    }
    if (InRange(slot, callingHumanIds.size())) callingHumanIds[slot] = -1;
    if (!HumanGenerator.HumanPrefab) return;
    engine::GameObject* go = PlaceAtSlot(*HumanGenerator.HumanPrefab, slot);
    Human* h = go->GetComponent<Human>();
    if (!h) {
        engine::Log::Error("The customer template carries no Human");
        engine::GameObject::Destroy(go);
        if (kind != Human::CharacterType::Normal) IsSpecialHuman = false;
        return;
    }
    h->Order = slot;
    h->CharType = kind;
    h->UploadData();
    SummonedHumans.push_back(go);
    HumanPhoneNumbers.push_back("-");
    ++HumanTurn;
    if (StatisticManager::Instance) ++StatisticManager::Instance->CustomerCount;
}

void GameManager::RestoreHumans(const GameData& record) {
    GameDataLimits limits;
    limits.Slots = HumanPoints.size();
    limits.Messages = HumanGenerator.Messages.size();
    limits.Catalogue = Categorizer.Items.size();
    limits.Sprites = HumanGenerator.Sprites.size();
    // Voices are looked up with a bounds check; only a scene with voices of both kinds checks them.
    if (const size_t v = std::min(HumanGenerator.MaleSounds.size(), HumanGenerator.FemaleSound.size()); v > 0)
        limits.Sounds = v;
    const GameDataCheck check = record.Check(limits);
    if (!check.Ok()) engine::Log::Warning("Saved customers: " + check.Describe());

    // Ids must stay the list positions: every usable entry keeps its place, a broken one is kept as
    // a gap that can never be called back.
    const size_t base = HumanSpriteIndex.size();
    for (size_t k = 0; k < check.Humans; ++k) {
        HumanPhoneNumbers.push_back(record.PhoneNumbers[k]);
        HumanOrders.push_back(record.HumanOrders[k]);
        HumanMessageIndex.push_back(record.HumanMessageIndex[k]);
        HumanItemIndex.push_back(record.HumanItemIndex[k]);
        HumanSpriteIndex.push_back(record.HumanSpriteIndex[k]);
        HumanSoundIndex.push_back(record.HumanSoundIndex[k]);
        const int slot = record.HumanOrders[k];
        if (!check.HumanUsable(k) || !HumanGenerator.HumanPrefab || !InRange(slot, HumanPoints.size()) ||
            !HumanPoints[slot]) {
            HumanPhoneNumbers.back() = "-";
            SummonedHumans.emplace_back();
            continue;
        }
        engine::GameObject* go = PlaceAtSlot(*HumanGenerator.HumanPrefab, slot);
        Human* h = go->GetComponent<Human>();
        if (h) {
            h->Id = static_cast<int>(base + k);
            h->DownloadData();
        }
        if (h && h->BoxButton) h->BoxButton->SetActive(false);
        go->SetActive(false);
        SummonedHumans.push_back(go);
    }
}

}  // namespace game
