// The desk's end-of-day save and start-of-day load: the campaign record's running totals and the desk
// as it was left (items, fixtures, notes, phone numbers and customers, tools).
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "game/content/Configurator.h"
#include "game/deskday/Calendar.h"
#include "game/deskday/DeskSave.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/Journal.h"
#include "game/deskday/Note.h"
#include "game/deskday/StickerManager.h"
#include "game/deskday/Timer.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/SaveManager.h"
#include "game/persistence/StatisticManager.h"
#include "game/presentation/CameraController.h"
#include "game/tools/CollectionBag.h"
#include "game/tools/Thermometer.h"
#include "game/tools/Tool.h"
#include "game/visitors/Banknote.h"

namespace game {

using engine::PlayerPrefs;

namespace DeskSave {

std::array<engine::GameObject*, 6> Fixtures() {
    auto of = [](auto* b) -> engine::GameObject* { return b ? &b->gameObject() : nullptr; };
    // The spray is taken from its holder; it is the holder that stays on the desk. A spray standing
    // on the desk by itself is its own holder.
    engine::GameObject* holder = nullptr;
    if (engine::GameObject* spray = engine::GameObject::Find("Pepper Spray")) {
        engine::Transform* p = spray->transform().parent();
        holder = p ? &p->gameObject() : spray;
    }
    if (!holder) holder = engine::GameObject::Find("Spray Holder");
    return {of(Calendar::Instance),
            of(Timer::Instance),
            of(Banknote::Instance),
            of(Thermometer::Instance),
            holder,
            of(Journal::Instance)};
}

float Degrees0To360(float angle) {
    if (!std::isfinite(angle)) return 0;
    float a = std::fmod(angle, 360.0f);
    if (a < 0) a += 360;
    return a >= 360 ? 0 : a;
}

float CameraLimitRaise(float tableMode) {
    static constexpr float kRaise[] = {0, 15, 30, 47};
    if (tableMode == 1) return kRaise[1];
    if (tableMode == 2) return kRaise[2];
    if (tableMode == 3) return kRaise[3];
    return kRaise[0];
}

}  // namespace DeskSave

namespace {

// The part of the desk the camera can show, for the desk size about to be set up. Places from the
// record are kept inside it, so nothing the day needs (the journal above all) lies out of reach.
struct DeskReach {
    bool known = false;
    float left = 0, right = 0, bottom = 0, top = 0;

    static DeskReach For(float tableMode) {
        DeskReach r;
        const CameraController* cam = CameraController::Instance;
        const engine::Camera* view = engine::Camera::main();
        const int w = engine::Engine::ScreenWidth(), h = engine::Engine::ScreenHeight();
        if (!cam || !view || w <= 0 || h <= 0) return r;
        // Half a unit inside the edge, so a piece is still seen and can be picked up.
        constexpr float kMargin = 0.5f;
        const float halfH = view->orthographicSize,
                    halfW = halfH * static_cast<float>(w) / static_cast<float>(h);
        const engine::Vec3 at = cam->transform().position();
        r.known = true;
        r.left = cam->LeftEdge - halfW + kMargin;
        r.right =
            std::max(cam->LeftEdge, cam->Limit + DeskSave::CameraLimitRaise(tableMode)) + halfW - kMargin;
        r.bottom = at.y - halfH + kMargin;
        r.top = at.y + halfH - kMargin;
        return r;
    }
    // The point moved to the nearest place inside the reach; unchanged when the reach is not known.
    std::pair<float, float> Clamp(float x, float y) const {
        if (!known) return {x, y};
        if (!std::isfinite(x)) x = 0;
        if (!std::isfinite(y)) y = 0;
        return {std::clamp(x, left, std::max(left, right)), std::clamp(y, bottom, std::max(bottom, top))};
    }
};

const Item* TemplateItem(const engine::Prefab* p) {
    return p ? p->Peek<Item>() : nullptr;
}

// Only the position on the desk comes from the record; each object keeps its own depth, which the
// scene and the templates set for drawing order.
void PlaceOnDesk(engine::GameObject& go, float x, float y, float angle, const DeskReach& reach) {
    engine::Vec3 at = go.transform().position();
    std::tie(x, y) = reach.Clamp(x, y);
    go.transform().SetPosition({x, y, at.z});
    go.transform().SetAngle(angle);
}

// The shop writes where a tool was bought instead of a place until the desk has set it out once.
int DropPointOfMarker(float x) {
    if (x == -1000) return 1;  // the mall
    if (x == -2000) return 0;  // the security shop
    if (x == -3000) return 2;  // the black market
    return -1;
}

// Bought tools from the three shops' catalogues, at their saved places or, not placed yet, on the
// conveyor at the drop point of their shop. A broken entry ends the tool step only.
void PlaceBoughtTools(const GameManager& gm, const GameData& g, const DeskReach& reach) {
    const size_t placed =
        std::min({g.ToolPositionsX.size(), g.ToolPositionsY.size(), g.ToolRotationsZ.size()});
    for (size_t i = 0; i < g.PurchasedTools.size(); ++i) {
        if (i >= placed) {
            engine::Log::Warning("Saved tools: entry " + std::to_string(i) + " has no place; the remaining " +
                                 std::to_string(g.PurchasedTools.size() - i) + " tools stay off the desk");
            return;
        }
        engine::Vec3 at{g.ToolPositionsX[i], g.ToolPositionsY[i], 0};
        // A desk extension is no object on the desk: the desk level (TableMode) stands for it.
        if (at.x == -10000 || at.x == -100000 || at.x == -1000000) continue;
        float angle = g.ToolRotationsZ[i];
        if (const int drop = DropPointOfMarker(at.x); drop >= 0) {
            const engine::GameObject* point =
                drop < static_cast<int>(gm.IncomingPoints.size()) ? gm.IncomingPoints[drop].get() : nullptr;
            if (!point) {
                engine::Log::Warning("Saved tools: no conveyor drop point " + std::to_string(drop) +
                                     "; the remaining tools stay off the desk");
                return;
            }
            const engine::Vec3 p = point->transform().position();
            at = {p.x, p.y, -0.1f};
            angle = 0;
        } else {
            std::tie(at.x, at.y) = reach.Clamp(at.x, at.y);
        }
        for (const ToolCategorizer* shop :
             {&gm.AvmCategorizer, &gm.SecurityCategorizer, &gm.BlackMarketCategorizer})
            for (const engine::Prefab* p : shop->Tools) {
                const Tool* t = p ? p->Peek<Tool>() : nullptr;
                if (!t || t->ToolId != g.PurchasedTools[i]) continue;
                if (auto* tool = p->Instantiate(at, angle)->GetComponent<Tool>())
                    tool->purchaseEntry = static_cast<int>(i);
            }
    }
}

// Writes the desk tools' places over their purchase entries (a marker becomes a real place). A tool
// set out from an entry goes back to that entry, so two tools of one kind keep their own places;
// any other tool takes the first entry of its id still unwritten. Entries without a tool keep
// their values.
void SaveToolPlaces(GameData& g) {
    std::vector<const Tool*> tools;
    for (const Tool* t : engine::GameObject::FindObjectsOfType<Tool>())
        if (!t->InShop && !t->willDelete) tools.push_back(t);
    if (tools.empty()) return;
    const size_t n = std::min(
        {g.PurchasedTools.size(), g.ToolPositionsX.size(), g.ToolPositionsY.size(), g.ToolRotationsZ.size()});
    std::vector<bool> written(n, false);
    auto write = [&](size_t j, const Tool& t) {
        const engine::Vec3 p = t.transform().position();
        g.ToolPositionsX[j] = p.x;
        g.ToolPositionsY[j] = p.y;
        g.ToolRotationsZ[j] = DeskSave::Degrees0To360(t.transform().angle());
        written[j] = true;
    };
    std::vector<const Tool*> others;
    for (const Tool* t : tools) {
        const size_t j = static_cast<size_t>(t->purchaseEntry);
        if (t->purchaseEntry >= 0 && j < n && g.PurchasedTools[j] == t->ToolId)
            write(j, *t);
        else
            others.push_back(t);
    }
    for (const Tool* t : others)
        for (size_t j = 0; j < n; ++j)
            if (!written[j] && g.PurchasedTools[j] == t->ToolId) {
                write(j, *t);
                break;
            }
}

// ---- load: one step per part of the record ----

void SelectDifficulty(GameManager& gm) {
    const int d = gm.Difficulty();
    if (d >= 0 && d < static_cast<int>(gm.DifficultyGenerators.size()))
        gm.SelectedDifficultyGenerator = gm.DifficultyGenerators[d];
}

// A new campaign, or nothing readable to continue: the day starts as a first day rather than failing,
// and the clock runs as soon as the day is set up.
void StartNewCampaign(GameManager& gm, int load) {
    if (load != 0) engine::Log::Warning("No campaign record to continue: starting a new campaign");
    gm.SetTimerActive();
    gm.newGame = true;
    gm.loadedData = GameData{};
    if (Calendar::Instance) Calendar::Instance->Day = 1;
    PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 0);
}

void LoadDeskState(GameManager& gm, const GameData& g) {
    if (Calendar::Instance) {
        Calendar::Instance->Day = SaturatingAdd(g.Day, 1);
        Calendar::Instance->LoadDay();
    }
    gm.TableMode = g.TableMode;
    gm.Money = g.Money;
    gm.nextDayMoney = g.NextDayMoney;
    gm.Satisfaction = g.Satisfaction;
}

void PlaceFixtures(const GameData& g, const GameDataCheck& check, const DeskReach& reach) {
    const auto fixtures = DeskSave::Fixtures();
    for (size_t i = 0; i < check.Fixtures && i < fixtures.size(); ++i)
        if (fixtures[i])
            PlaceOnDesk(*fixtures[i], g.ObjectPositionsX[i], g.ObjectPositionsY[i], g.ObjectRotationsZ[i],
                        reach);
}

void PlaceItems(GameManager& gm, const GameData& g, const GameDataCheck& check, const DeskReach& reach) {
    // Saved items lie at the depth of the items the belt brings, so both draw alike under the bubbles.
    const float itemDepth = !gm.IncomingPoints.empty() && gm.IncomingPoints[0]
                                ? gm.IncomingPoints[0]->transform().position().z
                                : 0;
    for (size_t i = 0; i < check.Items; ++i) {
        const int id = g.ItemIds[i];
        auto at = std::find_if(gm.Categorizer.Items.begin(), gm.Categorizer.Items.end(),
                               [id](const engine::Prefab* p) {
                                   const Item* it = TemplateItem(p);
                                   return it && it->ItemId == id;
                               });
        if (at == gm.Categorizer.Items.end()) {
            engine::Log::Warning("Saved item " + std::to_string(id) + " has no template; skipped");
            continue;
        }
        const auto [x, y] = reach.Clamp(g.ItemPositionsX[i], g.ItemPositionsY[i]);
        engine::GameObject* go = (*at)->Instantiate({x, y, itemDepth}, g.ItemRotationsZ[i]);
        Item* item = go->GetComponent<Item>();
        if (!item) continue;
        gm.ItemsOnTable.push_back(item);
        item->VariationGived = true;
        const int look = g.ItemVariations[i];
        if (look >= 0 && look < static_cast<int>(item->Variations.size())) {
            item->ForceVariation(look);
            item->TakenVariation = look;  // kept for the next save; ForceVariation only shows it
        }
        const int puzzle = g.MinigameSituations[i];
        if ((puzzle == 0 || puzzle == 1) && DeskSave::SetPuzzleState) DeskSave::SetPuzzleState(*item, puzzle);
    }
}

void PlaceNotes(const GameManager& gm, const GameData& g, const GameDataCheck& check,
                const DeskReach& reach) {
    if (!gm.NoteObject) {
        if (check.Notes > 0) engine::Log::Warning("Saved notes but no note template in the scene");
        return;
    }
    for (size_t i = 0; i < check.Notes; ++i) {
        const auto [x, y] = reach.Clamp(g.NotePositionsX[i], g.NotePositionsY[i]);
        engine::GameObject* go = gm.NoteObject->Instantiate({x, y, 0.1f}, g.NoteRotationsZ[i]);
        if (auto* c = go->GetComponent<Configurator>()) c->Id = g.NoteNames[i];
        if (auto* n = go->GetComponent<Note>()) {
            n->Text = g.NoteTexts[i];
            n->Print();
        }
    }
}

void LoadCustomers(GameManager& gm, const GameData& g) {
    gm.ItemTurn = g.ItemTurn;
    gm.HumanTurn = g.HumanTurn;
    gm.RestoreHumans(g);
}

// ---- save: one step per part of the record ----

// What the day earned for the next one, and the campaign score.
void SaveDayResult(GameData& g, const StatisticManager* s) {
    if (!s) return;
    auto bonus = [](int n) { return std::max(0.0f, std::min(15.0f, 15.0f - 5.0f * static_cast<float>(n))); };
    const float handed = static_cast<float>(s->TrueItem + s->FalseItem);
    g.NextDayMoney = std::min(100.0f, std::max(0.0f, 5.0f * handed)) + bonus(s->StealingItem) +
                     bonus(s->DeletedItem) + bonus(s->TrashItem);
    g.Score = s->CalculateScore();
}

void SaveDeskState(const GameManager& gm, GameData& g) {
    g.Day = Calendar::Instance ? Calendar::Instance->Day : SaturatingAdd(g.Day, 1);
    g.TableMode = gm.TableMode;
    g.Money = gm.Money;
    g.Satisfaction = gm.Satisfaction;
}

// The campaign's running totals take today's counters; a total at the top of its range stays there.
void AddDayCounters(GameData& g, const StatisticManager* s) {
    if (!s) return;
    g.SecurityScore += s->SecurityScore;
    g.BlackMarketScore += s->BlackMarketScore;
    const std::pair<int GameData::*, int> counts[] = {
        {&GameData::CustomerCount, s->CustomerCount},
        {&GameData::TotalGivedItem, s->TotalGivedItem},
        {&GameData::TrueItem, s->TrueItem},
        {&GameData::FasleItem, s->FalseItem},
        {&GameData::TrashItem, s->TrashItem},
        {&GameData::CollectedStickers, s->CollectedStickers},
        {&GameData::MinigamesComplated, s->MinigamesComplated},
        {&GameData::GivedBoardingPass, s->GivedBoardingPass},
        {&GameData::GivedAccesories, s->GivedAccesories},
        {&GameData::GivedClothing, s->GivedClothing},
        {&GameData::GivedElectronic, s->GivedElectronic},
        {&GameData::GivedPharmacy, s->GivedPharmacy},
        {&GameData::GivedPersonal, s->GivedPersonal},
        {&GameData::GivedOtherItem, s->GivedOtherItem},
    };
    for (const auto& [total, today] : counts) g.*total = SaturatingAdd(g.*total, today);
}

void SaveItems(const GameManager& gm, GameData& g) {
    g.ItemIds.clear(), g.ItemVariations.clear(), g.MinigameSituations.clear();
    g.ItemPositionsX.clear(), g.ItemPositionsY.clear(), g.ItemRotationsZ.clear();
    for (const auto& r : gm.ItemsOnTable) {
        const Item& it = *r;
        const engine::Vec3 p = it.transform().position();
        g.ItemIds.push_back(it.ItemId);
        g.ItemVariations.push_back(it.TakenVariation);
        g.MinigameSituations.push_back(DeskSave::PuzzleState ? DeskSave::PuzzleState(it) : -1);
        g.ItemPositionsX.push_back(p.x);
        g.ItemPositionsY.push_back(p.y);
        g.ItemRotationsZ.push_back(DeskSave::Degrees0To360(it.transform().angle()));
    }
}

// A fixture the scene lacks keeps its previous entry, so its place is not lost.
void SaveFixtures(GameData& g) {
    const auto fixtures = DeskSave::Fixtures();
    std::vector<float> fx(6, 0), fy(6, 0), fr(6, 0);
    for (size_t i = 0; i < 6; ++i) {
        if (engine::GameObject* f = fixtures[i]) {
            const engine::Vec3 p = f->transform().position();
            fx[i] = p.x, fy[i] = p.y, fr[i] = DeskSave::Degrees0To360(f->transform().angle());
        } else if (i < g.ObjectPositionsX.size() && i < g.ObjectPositionsY.size() &&
                   i < g.ObjectRotationsZ.size()) {
            fx[i] = g.ObjectPositionsX[i], fy[i] = g.ObjectPositionsY[i], fr[i] = g.ObjectRotationsZ[i];
        }
    }
    g.ObjectPositionsX = fx, g.ObjectPositionsY = fy, g.ObjectRotationsZ = fr;
}

void SaveNotes(GameData& g) {
    g.NoteTexts.clear(), g.NoteNames.clear();
    g.NotePositionsX.clear(), g.NotePositionsY.clear(), g.NoteRotationsZ.clear();
    for (const Note* n : engine::GameObject::FindObjectsOfType<Note>()) {
        const engine::Vec3 p = n->transform().position();
        const auto* c = n->GetComponent<Configurator>();
        g.NoteTexts.push_back(n->Text);
        g.NoteNames.push_back(c ? c->Id : -1);
        g.NotePositionsX.push_back(p.x);
        g.NotePositionsY.push_back(p.y);
        g.NoteRotationsZ.push_back(DeskSave::Degrees0To360(n->transform().angle()));
    }
}

void SaveCustomers(const GameManager& gm, GameData& g) {
    g.PhoneNumbers = gm.HumanPhoneNumbers;
    g.ItemTurn = gm.ItemTurn;
    g.HumanTurn = gm.HumanTurn;
    g.HumanOrders = gm.HumanOrders;
    g.HumanMessageIndex = gm.HumanMessageIndex;
    g.HumanItemIndex = gm.HumanItemIndex;
    g.HumanSpriteIndex = gm.HumanSpriteIndex;
    g.HumanSoundIndex = gm.HumanSoundIndex;
}

// The bag's contents replace the collected items only while the bag is on the desk; otherwise the
// record keeps what it had.
void SaveCollectionBag(const GameManager& gm, GameData& g) {
    if (gm.CollectionBoxBlock && gm.CollectionBoxBlock->activeInHierarchy() && CollectionBag::Instance)
        CollectionBag::Instance->SaveItems(g);
}

}  // namespace

void GameManager::LoadGame() {
    SelectDifficulty(*this);
    const int load = PlayerPrefs::GetInt(EngineKeys::LoadGame.name, EngineKeys::LoadGame.fallback);
    std::optional<GameData> record;
    if (load != 0 && SaveManager::Instance) record = SaveManager::Instance->LoadGame();
    if (load == 0 || !record) {
        StartNewCampaign(*this, load);
        return;
    }
    if (load == 1)
        SetTimerActive();
    else
        Invoke(&GameManager::SetTimerActive, 5);
    loadedData = *record;
    const GameData& g = loadedData;
    const GameDataCheck check = g.Check();
    if (!check.Ok()) engine::Log::Warning("Saved desk: " + check.Describe());

    LoadDeskState(*this, g);
    const DeskReach reach = DeskReach::For(g.TableMode);
    PlaceFixtures(g, check, reach);
    PlaceBoughtTools(*this, g, reach);
    PlaceItems(*this, g, check, reach);
    PlaceNotes(*this, g, check, reach);
    LoadCustomers(*this, g);
    PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 0);
}

void GameManager::SaveGame() {
    if (Tutorial) return;
    GameData g = newGame ? GameData{} : loadedData;
    const StatisticManager* s = StatisticManager::Instance;
    ItemsOnTable.erase(std::remove_if(ItemsOnTable.begin(), ItemsOnTable.end(),
                                      [](const engine::Ref<Item>& r) { return !r; }),
                       ItemsOnTable.end());

    SaveDayResult(g, s);
    SaveDeskState(*this, g);
    AddDayCounters(g, s);
    SaveItems(*this, g);
    SaveFixtures(g);
    SaveNotes(g);
    SaveCustomers(*this, g);
    SaveToolPlaces(g);
    SaveCollectionBag(*this, g);

    if (StickerManager::Instance) StickerManager::Instance->SaveStickers();
    if (SaveManager::Instance) SaveManager::Instance->SaveGame(g);
    loadedData = g;
    if (Calendar::Instance) Calendar::Instance->PrintSaved();
}

}  // namespace game
