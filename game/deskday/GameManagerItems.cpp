// The parts of the game manager that handle desk objects: the item routine of the conveyor, the
// barriers in front of the slots and the item-name tooltip.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/content/ContentRecords.h"
#include "game/content/LocalizeManager.h"
#include "game/deskday/Barrier.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Incoming.h"
#include "game/deskday/Item.h"
#include "game/deskday/PrintManager.h"
#include "game/deskday/Timer.h"
#include "game/deskday/Truck.h"
#include "game/persistence/StatisticManager.h"
#include "game/presentation/ReactToPointer.h"

namespace game {

namespace {

// A record's rarity; a template whose record is missing counts as common.
int RarityOf(int itemId) {
    // An id outside the record list, including the -1 that NewItem passes for a template without
    // an Item, gets 10. That is the highest ordinary draw, so rarity alone never rejects it.
    const auto& items = CurrentItems().Items;
    if (itemId < 0 || itemId >= static_cast<int>(items.size())) return 10;
    return items[itemId].Rarity;
}

bool TableHas(const std::vector<engine::Ref<Item>>& table, int id) {
    // Refs whose item is gone read as null and are passed over.
    for (const auto& r : table)
        if (const Item* it = r.get(); it && it->ItemId == id) return true;
    return false;
}

// A float as the default number format writes it: shortest round trip, no decimals when whole.
std::string FloatText(float v) {
    char buf[32];
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    // 12.5 gives "12.5" and 12 gives "12".
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace

float GameManager::TemplateValueOfId(int itemId) const {
    // Scans in list order and the first template with the id wins; empty entries and prefabs
    // without an Item are skipped.
    for (const engine::Prefab* p : Categorizer.Items)
        if (const Item* it = p ? p->Peek<Item>() : nullptr; it && it->ItemId == itemId) return it->ItemValue;
    return 0;
}

engine::Routine GameManager::NewItem() {
    // One run picks at a time: a run still waiting for an acceptable pick lets later seconds pass.
    if (itemRoutineBusy_) co_return;
    const DifficultyGenerator& g = SelectedDifficultyGenerator;
    const int passing = Timer::Instance ? Timer::Instance->PassingTime : 0;
    if (firstItemSummoned && std::fmod(static_cast<float>(passing), g.NewItemTime) != 0) co_return;
    if (passing >= g.NewDayTime + TimeAddition) co_return;
    if (g.BasicMode && !ItemsOnIncoming.empty()) co_return;

    Incoming* incoming = Incoming::Instance;
    if (!ItemsOnIncoming.empty()) {
        if (incoming) incoming->Shake();
        float sum = 0;
        for (int id : ItemsOnIncoming) sum += TemplateValueOfId(id);
        // A new player's first day still teaches the belt's price but cannot be lost to it.
        if (graceDay) sum = std::min(sum, std::max(0.0f, Money));
        Money -= sum;
        if (StatisticManager* s = StatisticManager::Instance) {
            s->MoneyEarned -= static_cast<int>(sum);
            s->DeletedItemMoney += static_cast<int>(sum);
        }
        if (incoming) incoming->DestroyItems();
        if (PrintManager::Instance) {
            engine::Vec3 at{};
            if (IncomingPoints.size() > 1 && IncomingPoints[1])
                at = IncomingPoints[1]->transform().position();
            PrintManager::Instance->Print("-$" + FloatText(sum), 2, {at.x, at.y, -0.1f}, PrintManager::kLoss,
                                          2, 20, true);
        }
    }

    const int templates = static_cast<int>(Categorizer.Items.size());
    const int n = templates - static_cast<int>(ItemsOnTable.size());
    const int wave = n >= 3 ? 3 : n == 2 ? 2 : n == 1 ? 1 : 0;
    if (wave > 0 && incoming) incoming->Action();

    itemRoutineBusy_ = true;
    for (int i = 0; i < wave; ++i) {
        for (;;) {
            const int b = engine::Random::Range(0, templates);
            int c = engine::Random::Range(0, 11);
            const engine::Prefab* p = Categorizer.Items[b];
            const Item* proto = p ? p->Peek<Item>() : nullptr;
            const int id = proto ? proto->ItemId : -1;
            const int r = RarityOf(id);
            if (r == 99) c = engine::Random::Range(0, 101);
            const bool rejected =
                !proto || c > r || TableHas(ItemsOnTable, id) ||
                std::find(ItemsOnIncoming.begin(), ItemsOnIncoming.end(), id) != ItemsOnIncoming.end();
            if (rejected) {
                co_await engine::NextFrame();
                continue;
            }
            ++ItemTurn;
            engine::Vec3 at{};
            if (i < static_cast<int>(IncomingPoints.size()) && IncomingPoints[i])
                at = IncomingPoints[i]->transform().position();
            engine::GameObject* go = p->Instantiate(at, 0);
            if (int layer = engine::Layers::NameToLayer("Incoming Item"); layer >= 0) go->layer = layer;
            Item* item = go->GetComponent<Item>();
            if (incoming) incoming->Items.push_back(item);
            ItemsOnIncoming.push_back(id);
            if (TruckObj) {
                engine::GameObject* t = TruckObj->Instantiate({0, 0, 0}, 0);
                if (auto* truck = t->GetComponent<Truck>()) truck->StartMove(i, go);
            }
            break;
        }
    }
    itemRoutineBusy_ = false;
    firstItemSummoned = true;
}

void GameManager::ItemBarrierControl() {
    // A slot's barrier gets Item set exactly while no human is marked there. Slots beyond either
    // list are left alone.
    for (int i = 0; i < HumanCount; ++i) {
        if (i >= static_cast<int>(Barriers.size()) || i >= static_cast<int>(IsHumans.size())) break;
        if (!Barriers[i]) continue;
        if (auto* b = Barriers[i]->GetComponent<Barrier>()) b->Item = !IsHumans[i];
    }
}

namespace {
// The name a tool or a name tag shows: its ToolName or Name field.
std::string NameFieldOf(const engine::GameObject& go) {
    // Component order decides first, then the field order below; the first field that serialises
    // to a string wins, even an empty one. Without a match the name is empty.
    for (const auto& c : go.components()) {
        const engine::ComponentType* t = c->type();
        if (!t || !t->info) continue;
        for (const char* field : {"ToolName", "Name", "ItemName"})
            if (const engine::FieldInfo* f = t->info->FindField(field)) {
                engine::Json j = f->write(t->ccast(c.get()));
                if (j.is_string()) return j.get<std::string>();
            }
    }
    return {};
}
}  // namespace

void GameManager::ShowItemName() {
    if (!tooltipDisplay) return;
    const bool paused = engine::Time::timeScale == 0;
    const bool journalOpen = false;  // the journal's open state arrives with the journal
    // A tool with its own pointer tooltip (name and what it does) is described there: one box at a time.
    engine::GameObject* tool = ReactToPointer::Describes(SelectedTool.get()) ? nullptr : SelectedTool.get();
    const bool none = !SelectedItem && !tool && !SelectedNameTag;
    if (paused || IsGameOver || journalOpen || TooltipClosed || none) {
        if (tooltipDisplay->activeSelf()) CloseTooltip();
        return;
    }
    if (!tooltipDisplay->activeSelf()) tooltipDisplay->SetActive(true);
    engine::GameObject* label = tooltipDisplay->transform().GetChild(1);
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    if (Item* it = SelectedItem.get()) {
        if (text->text != it->ItemName) text->text = it->ItemName;
    } else {
        engine::GameObject* other = tool ? tool : SelectedNameTag.get();
        if (other) {
            std::string name = NameFieldOf(*other);
            if (text->text != name) text->text = std::move(name);
        }
    }
    if (engine::GameObject* box = tooltipDisplay->transform().GetChild(0))
        if (auto* r = box->GetComponent<engine::RectTransform>()) {
            engine::Vec2 s = text->PreferredSize();
            r->sizeDelta = {s.x + 32, s.y + 16};
        }
}

}  // namespace game
