/*
 * Runs one customer's visit, from drawing its traits to scoring the result. UploadData draws a new
 * customer and records it in the manager's lists, while DownloadData rebuilds one from the entries
 * at its Id. Arrived opens the counter and starts the patience timer; then GetItem, PepperSpray or
 * the timer ends in Leave, which scores the visit once by itemStat, and Leaved hides the object.
 * The flag waiting_ is true only between Arrived and Leave and guards these paths.
 */
#include "game/visitors/Human.h"

#include <algorithm>
#include <cmath>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "game/content/Configurator.h"
#include "game/content/Language.h"
#include "game/content/LocalizeManager.h"
#include "game/deskday/Calendar.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Item.h"
#include "game/deskday/PrintManager.h"
#include "game/deskday/TutorialManager.h"
#include "game/persistence/NumberFormat.h"
#include "game/persistence/StatisticManager.h"
#include "game/visitors/Emoji.h"
#include "game/visitors/VisitorLines.h"

namespace game {

CLAIMDESK_COMPONENT(Human);

namespace {

// Runs during static initialization, so the enum names and the message writer are registered
// without an explicit call.
const bool kRegistered = [] {
    engine::EnumNames::Register<Human::CharacterType>({"Normal", "SecurityGuard", "BlackMarketeer"});
    engine::EnumNames::Register<Human::GenderType>({"Male", "Female"});
    // The request text applier writes the customer's Message.
    Writers().HumanMessage = [](engine::GameObject& go, const std::string& message) {
        if (auto* h = go.GetComponent<Human>()) h->Message = message;
    };
    return true;
}();

// DownloadData passes -1 for a missing entry, which fails here like an index past the end.
bool InRange(int i, size_t n) {
    return i >= 0 && static_cast<size_t>(i) < n;
}

// t is not clamped here; TintBar passes values from 0 to 1.
engine::Color Lerp(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Item* TemplateItem(const engine::Prefab* p) {
    // Prototypes are read only; the customer only reads the wanted item's id and name through this.
    return p ? const_cast<Item*>(p->Peek<Item>()) : nullptr;
}

}  // namespace

void Human::Describe(engine::Fields<Human>& f) {
    using H = Human;
    f.Base<ItemCollecter>()
        .Field("CharType", &H::CharType)
        .Field("Gender", &H::Gender)
        .Field("MazharValues", &H::MazharValues)
        .Field("Id", &H::Id)
        .Field("Order", &H::Order)
        .Field("Message", &H::Message)
        // Authored only for customers placed in a scene (the tutorial's); the scheduler draws the rest.
        .Field("TargetItem", &H::TargetItem)
        .Field("Canvas", &H::Canvas)
        .Field("MessageBox", &H::MessageBox)
        .Field("BoxButton", &H::BoxButton)
        .Field("HappyEmo", &H::HappyEmo)
        .Field("AngryEmo", &H::AngryEmo)
        .Field("MessageText", &H::MessageText)
        .Field("MessageText2", &H::MessageText2)
        .Field("Slider", &H::Slider)
        .Field("SecurityBubbleColor", &H::SecurityBubbleColor)
        .Field("BlackMarketerBubbleColor", &H::BlackMarketerBubbleColor)
        .Field("PatienceFullColor", &H::PatienceFullColor)
        .Field("PatienceHalfColor", &H::PatienceHalfColor)
        .Field("PatienceLowColor", &H::PatienceLowColor)
        .Field("FootstepsClip", &H::FootstepsClip)
        .Method("Arrived", &H::Arrived)
        .Method("Leave", &H::Leave)
        .Method("Leaved", &H::Leaved)
        .Method("PepperSpray", &H::PepperSpray)
        .Method("SearchTargetItem", &H::SearchTargetItem)
        .Method("UploadData", &H::UploadData)
        .Method("DownloadData", &H::DownloadData)
        .Method("Footsteps", &H::Footsteps);
}

void Human::Awake() {
    // Nobody can hand it anything before it has reached the counter.
    SetReceiving(false);
}

void Human::Start() {
    // Customers placed in the tutorial's scene are never set up by the scheduler: they take their
    // parts and the tutorial's tuning here.
    if (TutorialManager::Running()) StartSettings(0);
}

// ---- setting up ----

void Human::StartSettings(int mode) {
    // Walking in: nothing can be handed over until Arrived.
    waiting_ = false;
    SetReceiving(false);
    animator = GetComponent<engine::Animator>();
    audioSource = GetComponent<engine::AudioSource>();
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (GameManager* gm = GameManager::Instance) {
        const DifficultyGenerator& g = gm->SelectedDifficultyGenerator;
        // The tuning is copied from the chosen difficulty, so the rest of the visit works on the
        // customer's own values. Without a manager the current values stay.
        TrueItemMoney = g.TrueItemMoney;
        StandbyTime = g.StandbyTime;
        NoItemSatisfaction = g.NoItemSatisfaction;
        FalseItemSatisfaction = g.FalseItemSatisfaction;
        TableItemSelectChance = g.TableItemSelectChance;
        TrueItemSatisfaction = g.TrueItemSatisfaction;
        SecurityNoItemScore = g.SecurityNoItemScore;
        SecurityFalseItemScore = g.SecurityFalseItemScore;
        SecurityTrueItemScore = g.SecurityTrueItemScore;
        BlackMarketeerNoItemScore = g.BlackMarketeerNoItemScore;
        BlackMarketeerFalseItemScore = g.BlackMarketeerFalseItemScore;
        BlackMarketeerTrueItemScore = g.BlackMarketeerTrueItemScore;
        // Must be read before UploadData appends anything: with 4 customers recorded the Id
        // becomes 4, the index at which this customer's entries then land.
        if (mode == 1) Id = static_cast<int>(gm->HumanSpriteIndex.size());
    }
    if (IsSpecial() && BoxButton) BoxButton->SetActive(false);
}

// An index outside the list or an empty slot leaves the current sprite in place.
void Human::ShowFace(int index) {
    GameManager* gm = GameManager::Instance;
    if (!gm || !spriteRenderer || !InRange(index, gm->HumanGenerator.Sprites.size())) return;
    if (engine::Sprite* s = gm->HumanGenerator.Sprites[index]) spriteRenderer->sprite = s;
}

void Human::SetVoice(bool female, int index) {
    GameManager* gm = GameManager::Instance;
    if (!gm || !audioSource) return;
    const auto& clips = female ? gm->HumanGenerator.FemaleSound : gm->HumanGenerator.MaleSounds;
    if (InRange(index, clips.size())) audioSource->clip = clips[index];
}

// Each path through here appends exactly one entry to HumanOrders, HumanMessageIndex,
// HumanSpriteIndex, HumanSoundIndex and HumanItemIndex. DownloadData reads them with one shared
// Id, so a path that skipped or doubled an entry would shift the traits of later customers.
void Human::UploadData() {
    StartSettings(1);
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    const HumanGenerator& hg = gm->HumanGenerator;
    gm->HumanOrders.push_back(Order);

    // Special customers speak their own lines when the content has them.
    const std::vector<int>* messages = &hg.Messages;
    if (CharType == CharacterType::SecurityGuard && !hg.SecurityMessages.empty())
        messages = &hg.SecurityMessages;
    if (CharType == CharacterType::BlackMarketeer && !hg.BlackMarketMessages.empty())
        messages = &hg.BlackMarketMessages;
    const int r = engine::Random::Range(0, static_cast<int>(messages->size()));
    // The list keeps the position in the message list, while the Configurator gets the message id
    // stored at that position.
    gm->HumanMessageIndex.push_back(r);
    if (auto* c = GetComponent<Configurator>(); c && InRange(r, messages->size())) c->Id = (*messages)[r];

    const auto& catalogue = gm->Categorizer.Items;
    if (CharType == CharacterType::Normal) {
        const int face = engine::Random::Range(0, hg.CustomerFaceEnd());
        gm->HumanSpriteIndex.push_back(face);
        ShowFace(face);
        // Faces below kFemaleFaces are female. DownloadData applies the same split to the stored
        // face, so the gender itself is not recorded.
        if (face < HumanGenerator::kFemaleFaces) {
            Gender = GenderType::Female;
            const int v = engine::Random::Range(0, static_cast<int>(hg.FemaleSound.size()));
            gm->HumanSoundIndex.push_back(v);
            SetVoice(true, v);
        } else {
            Gender = GenderType::Male;
            const int v = engine::Random::Range(0, static_cast<int>(hg.MaleSounds.size()));
            gm->HumanSoundIndex.push_back(v);
            SetVoice(false, v);
        }
        const int draw = engine::Random::Range(0, 100);
        const auto& table = gm->ItemsOnTable;
        // With nothing on the desk, the wish comes from the whole catalogue whatever the draw.
        if (draw <= TableItemSelectChance && !table.empty()) {
            const Item* desk = table[engine::Random::Range(0, static_cast<int>(table.size()))].get();
            // The desk item is traced back to its catalogue template by ItemId, since an index can
            // be recorded and the template does not depend on that desk object staying around. The
            // first match is taken.
            for (size_t i = 0; desk && i < catalogue.size(); ++i)
                if (Item* t = TemplateItem(catalogue[i]); t && t->ItemId == desk->ItemId) {
                    TargetItem = t;
                    gm->HumanItemIndex.push_back(static_cast<int>(i));
                    return;
                }
            // A desk item outside the catalogue: fall through to a catalogue draw, keeping the lists aligned.
        }
        const int idx = engine::Random::Range(0, static_cast<int>(catalogue.size()));
        TargetItem = InRange(idx, catalogue.size()) ? TemplateItem(catalogue[idx]) : nullptr;
        gm->HumanItemIndex.push_back(idx);
        return;
    }

    // Security guard or black-market customer: a tinted bubble, a fixed face and the first male voice;
    // the wanted item is the last desk item matching the kind's list.
    const bool security = CharType == CharacterType::SecurityGuard;
    if (MessageText2) MessageText2->color = {1, 1, 1, 1};
    if (MessageBox)
        if (auto* bubble = MessageBox->GetComponent<engine::SpriteRenderer>())
            bubble->color = security ? SecurityBubbleColor : BlackMarketerBubbleColor;
    const int face = security ? hg.SecurityFace() : hg.BlackMarketFace();
    gm->HumanSpriteIndex.push_back(face);
    ShowFace(face);
    Gender = GenderType::Male;
    gm->HumanSoundIndex.push_back(engine::Random::Range(0, static_cast<int>(hg.MaleSounds.size())));
    SetVoice(false, 0);
    const Categorizer& wanted = security ? gm->SecurityItemCategorizer : gm->BlackMarketItemCategorizer;
    // If nothing on the desk matches, the target stays empty and GetItem treats whatever is handed
    // over as wrong.
    TargetItem = nullptr;
    for (const engine::Prefab* p : wanted.Items) {
        const Item* w = p ? p->Peek<Item>() : nullptr;
        if (!w) continue;
        // There is no break, so later matches overwrite earlier ones and the order of the wanted
        // list counts first: with ids 3 and 5 wanted and both on the desk, the target ends as the
        // item with id 5.
        for (const auto& onDesk : gm->ItemsOnTable)
            if (Item* desk = onDesk.get(); desk && desk->ItemId == w->ItemId) TargetItem = desk;
    }
    gm->HumanItemIndex.push_back(0);
}

// StartSettings gets 0 here so that Id stays as it is; it selects the entries to read.
void Human::DownloadData() {
    StartSettings(0);
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    const HumanGenerator& hg = gm->HumanGenerator;
    // The lists may come from a saved game: an entry outside its list leaves that trait as it was.
    auto at = [this](const std::vector<int>& list, int fallback) {
        return InRange(Id, list.size()) ? list[Id] : fallback;
    };
    Order = at(gm->HumanOrders, Order);
    const int m = at(gm->HumanMessageIndex, -1);
    if (auto* c = GetComponent<Configurator>(); c && InRange(m, hg.Messages.size())) c->Id = hg.Messages[m];
    const int face = at(gm->HumanSpriteIndex, -1);
    ShowFace(face);
    const int item = at(gm->HumanItemIndex, -1);
    if (InRange(item, gm->Categorizer.Items.size())) TargetItem = TemplateItem(gm->Categorizer.Items[item]);
    const bool female = face >= 0 && face < HumanGenerator::kFemaleFaces;
    Gender = female ? GenderType::Female : GenderType::Male;
    SetVoice(female, at(gm->HumanSoundIndex, -1));
}

void Human::ComeBack() {
    // An active customer that is not waiting is still walking. Leaved closes that visit first, so
    // that the special-customer flag is released and a running tutorial is told before the object
    // is used again.
    if (gameObject().activeSelf() && !waiting_) Leaved();
    gameObject().SetActive(true);
    DownloadData();
}

// ---- the visit ----

float Human::TotalWaitTime() const {
    GameManager* gm = GameManager::Instance;
    if (!gm) return StandbyTime;
    const DifficultyGenerator& g = gm->SelectedDifficultyGenerator;
    // Without a calendar the first day's decrease applies.
    const float day = Calendar::Instance ? static_cast<float>(Calendar::Instance->Day) : 1;
    // WaitMultiplier is a percentage and the daily decrease is capped. With StandbyTime 60,
    // multiplier 100, decrease 2 and cap 20, day 3 gives 60 - 6 = 54 seconds and day 15 gives 60 -
    // 20 = 40.
    return StandbyTime / 100 * gm->WaitMultiplier -
           std::min(g.HumanWaitTimeDecrease * day, g.MaxHumanWaitTimeDecrease);
}

std::string Human::TargetItemName() const {
    const Item* t = TargetItem.get();
    if (!t) return "?";
    // A desk item names itself; a template is only read.
    if (const auto* c = t->GetComponent<Configurator>(); c && t->gameObject().activeInHierarchy())
        return const_cast<Configurator*>(c)->GiveItemName(c->Id);
    return ItemDisplayName(*t);
}

std::string Human::RequestText() const {
    // Only the first "#" is replaced: "Got a # for me?" with the name "lamp" becomes "Got a lamp
    // for me?".
    const size_t hash = Message.find('#');
    const std::string name = TargetItemName();
    // A request without "#" still names the item, on its own line below the text.
    const std::string text = hash == std::string::npos
                                 ? Message + "\n" + name
                                 : Message.substr(0, hash) + name + Message.substr(hash + 1);
    // The bubble breaks its own lines so the name stays whole and no character is left alone.
    return MessageText2 ? Configurator::FitLines(*MessageText2, text, name) : text;
}

void Human::Arrived() {
    GameManager* gm = GameManager::Instance;
    waiting_ = true;
    SetReceiving(true);
    // Marks this customer's place as taken; Leave frees it under the same conditions, so the two
    // must stay matched.
    if (gm && !gm->Tutorial && InRange(Order, gm->IsHumans.size())) gm->IsHumans[Order] = true;
    const bool basic = gm && gm->SelectedDifficultyGenerator.BasicMode;
    // The slider's parent holds the whole patience bar, so hiding it removes the frame along with
    // the fill.
    engine::Transform* barT = Slider ? Slider->gameObject().transform().parent() : nullptr;
    engine::GameObject* bar = barT ? &barT->gameObject() : nullptr;
    // Basic mode starts neither the bar nor the timed Leave, so the customer waits until something
    // else ends the visit.
    if (basic) {
        if (bar) bar->SetActive(false);
    } else {
        if (bar) bar->SetActive(true);
        if (Canvas) Canvas->SetActive(true);
        const float total = TotalWaitTime();
        // The bar and the timed Leave share one total, so the bar runs out when the customer goes.
        StartRoutine(SetSlider(total));
        Invoke(&Human::Leave, total);
    }
    if (MessageBox) MessageBox->SetActive(true);
    // Comes before RequestText, which reads the Message that the request text applier writes.
    if (auto* c = GetComponent<Configurator>()) c->Configurate(0);
    if (MessageText2) {
        MessageText2->text = RequestText();
        MessageText2->gameObject().SetActive(true);
    }
    if (audioSource && audioSource->clip) audioSource->Play();
}

engine::Routine Human::SetSlider(float totalWaitTime) {
    float elapsed = 0;
    // A total of zero or less skips the loop, which also avoids dividing by it.
    while (elapsed < totalWaitTime) {
        elapsed += engine::Time::deltaTime;
        // The share of patience left: 10 of 40 seconds gives 0.75. GetItem uses it to scale the
        // extra pay, so it is kept even when there is no Slider.
        sliderValue = 1 - std::clamp(elapsed / totalWaitTime, 0.0f, 1.0f);
        if (Slider) Slider->fillAmount = sliderValue;
        TintBar();
        co_await engine::NextFrame();
    }
    if (Slider) Slider->fillAmount = 0;
    TintBar();
}

// Green while there is time, amber at half, red near the end.
void Human::TintBar() {
    if (!Slider) return;
    const float v = Slider->fillAmount;
    // Each half of the bar is stretched to a full blend: 0.75 lies midway between half and full
    // colour, 0.25 midway between low and half. Both formulas give PatienceHalfColor at 0.5, so
    // the colour does not jump.
    Slider->color = v >= 0.5f ? Lerp(PatienceHalfColor, PatienceFullColor, (v - 0.5f) * 2)
                              : Lerp(PatienceLowColor, PatienceHalfColor, v * 2);
}

// Emoji::PlaySfx schedules the removal itself; a prefab without that component is destroyed here
// after the same time, so neither kind lingers.
void Human::React(engine::Prefab* emo, float life) {
    if (!emo) return;
    engine::Vec3 p = transform().position();
    engine::GameObject* e = emo->Instantiate({p.x, p.y - 3, -3});
    if (auto* em = e->GetComponent<Emoji>())
        em->PlaySfx(IsFemale(), life);
    else
        engine::GameObject::Destroy(e, life);
}

void Human::GetItem(Item* item) {
    GameManager* gm = GameManager::Instance;
    // A customer takes one item per visit, and only while waiting at the counter.
    if (!item || !gm || !waiting_) return;
    const engine::Vec3 p = transform().position();
    // A missing target fails the comparison below, and the item is handled as a wrong one.
    const Item* target = TargetItem.get();
    if (target && item->ItemId == target->ItemId) {
        const int a = engine::Random::Range(1, 101);
        const float base = MazharValues ? item->ItemValue : TrueItemMoney;
        float amount = gm->MoneyMultiplier * base / 100;
        // The draw runs from 1 to 100, so a TipPossibility of 20 gives the tip on 20 of 100
        // values. With MoneyMultiplier 100 and base 40 the amount is 40, or 60 with the tip.
        if (gm->TipPossibility >= static_cast<float>(a))
            amount = gm->MoneyMultiplier * (base + base * 0.5f) / 100;
        // Without a CleanCheck the item counts as clean. A right item that fails it earns no money
        // and is not counted in TrueItem, yet the customer is still happy and the visit scores as
        // a success.
        const bool clean = !CleanCheck || CleanCheck(*item);
        if (amount > 0 && clean) {
            if (StatisticManager::Instance) ++StatisticManager::Instance->TrueItem;
            // Quick service pays more: amount 40 with an addition of 10 and half the patience left
            // makes 45. The fraction is dropped.
            gm->CreateMoney(static_cast<int>(amount + gm->HumanMoneyAddition * sliderValue));
        }
        React(HappyEmo, 1.6f);
        CancelInvoke(&Human::Leave);
        // Must be set before Leave, which picks the score from it.
        itemStat = "t";
        Leave();
        item->StartDelete({p.x, p.y, 0});
        if (IsSpecial() && PrintManager::Instance)
            PrintManager::Instance->Print("+1", 2, {p.x, p.y, -3}, PrintManager::kGain, 2, 20, true);
        return;
    }
    if (StatisticManager* s = StatisticManager::Instance) {
        ++s->FalseItem;
        const int v = static_cast<int>(item->ItemValue);
        s->MoneyEarned -= v;
        s->FalseItemMoney += v;
    }
    // A wrong item costs its full value. The balance may go below zero here, and Banknote reacts
    // to that on its next poll.
    gm->Money -= item->ItemValue;
    if (PrintManager::Instance)
        PrintManager::Instance->Print("-$" + FormatRoundTrip(item->ItemValue), 2, {p.x, p.y - 7, -7},
                                      PrintManager::kLoss, 2, 20, true);
    React(AngryEmo, 2);
    CancelInvoke(&Human::Leave);
    itemStat = "f";
    Leave();
    if (!gm->Tutorial) item->StartDelete({p.x, p.y, 0});
}

void Human::Leave() {
    CancelInvoke(&Human::Leave);
    // Once per visit: a drop and the timed leave in the same frame must not score twice.
    if (!waiting_) return;
    // Cleared before the scoring, so a nested or later call returns above.
    waiting_ = false;
    SetReceiving(false);
    GameManager* gm = GameManager::Instance;
    StatisticManager* s = StatisticManager::Instance;
    // Indexes the score arrays below, which must keep the order right item, wrong item, nothing
    // received.
    const int outcome = itemStat == "t" ? 0 : itemStat == "f" ? 1 : 2;
    switch (CharType) {
        case CharacterType::Normal: {
            const float v[] = {TrueItemSatisfaction, FalseItemSatisfaction, NoItemSatisfaction};
            if (gm) gm->AddSatisfaction(v[outcome]);
            break;
        }
        case CharacterType::SecurityGuard: {
            const float v[] = {SecurityTrueItemScore, SecurityFalseItemScore, SecurityNoItemScore};
            if (s) {
                s->SecurityScore += v[outcome];
                s->AchievementControl();
            }
            break;
        }
        case CharacterType::BlackMarketeer: {
            const float v[] = {BlackMarketeerTrueItemScore, BlackMarketeerFalseItemScore,
                               BlackMarketeerNoItemScore};
            if (s) {
                s->BlackMarketScore += v[outcome];
                s->AchievementControl();
            }
            break;
        }
    }
    if (gm && !gm->Tutorial && InRange(Order, gm->IsHumans.size())) gm->IsHumans[Order] = false;
    if (MessageBox) MessageBox->SetActive(false);
    if (MessageText2) MessageText2->text.clear();
    if (Canvas) Canvas->SetActive(false);
    // With a Leaving state, Leaved is not called here and the object stays active while the
    // animation plays.
    if (animator && animator->HasState("Leaving"))
        animator->Play("Leaving");
    else
        Leaved();  // no walk to wait for
}

void Human::Leaved() {
    GameManager* gm = GameManager::Instance;
    // Released only now and not in Leave, so a special customer still counts as present while
    // walking out.
    if (gm && IsSpecial()) gm->IsSpecialHuman = false;
    if (TutorialManager* t = TutorialManager::Running()) t->CustomerLeft();
    // The object is only switched off, which lets ComeBack use it again.
    gameObject().SetActive(false);
}

void Human::PepperSpray() {
    if (!waiting_) return;
    React(AngryEmo, 2);
    // Spraying scores like a wrong item, but it takes no money and leaves the FalseItem statistics
    // alone.
    itemStat = "f";
    CancelInvoke(&Human::Leave);
    Leave();
}

// Ends the visit with a check of the desk: if the wanted item lies there, leaving is scored as a
// wrong item instead of as nothing received.
void Human::SearchTargetItem() {
    GameManager* gm = GameManager::Instance;
    const Item* target = TargetItem.get();
    if (gm && target)
        for (const auto& r : gm->ItemsOnTable)
            if (const Item* it = r.get(); it && it->ItemId == target->ItemId) {
                itemStat = "f";
                break;
            }
    Leave();
}

void Human::Footsteps() {
    // PlayOneShot leaves the source's clip alone, which holds the customer's voice for Arrived.
    if (audioSource && FootstepsClip) audioSource->PlayOneShot(FootstepsClip, 0.6f);
}

void Human::SetReceiving(bool on) {
    // Switches the colliders together, so that none is left accepting items while the customer
    // walks.
    for (auto* c : gameObject().GetComponents<engine::Collider2D>()) c->SetEnabled(on);
}

}  // namespace game
