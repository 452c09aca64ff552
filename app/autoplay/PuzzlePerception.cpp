/*
 * Turns the scene objects of the desk's puzzles into plain values that a caller can act on without
 * touching the scene. ReadPuzzle asks the puzzle host what is open, then passes a fresh PuzzleView
 * to the one reader for that kind, which fills its own fields and leaves the others at their
 * defaults. PuzzlesOnDesk works from a DeskView read earlier, while the counter, wave and belt
 * queries go straight to the scene and the day's singletons. Nothing is kept between calls, so
 * each result describes the moment it was asked for.
 */
#include "app/autoplay/PuzzlePerception.h"

#include <algorithm>
#include <cmath>

#include "app/autoplay/Perception.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "game/content/Configurator.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Incoming.h"
#include "game/deskday/Item.h"
#include "game/deskday/Timer.h"
#include "game/tools/BombMinigame.h"
#include "game/tools/BombMinigameButton.h"
#include "game/tools/BombMinigameCable.h"
#include "game/tools/CleaningMinigame.h"
#include "game/tools/CleaningMinigameDirt.h"
#include "game/tools/CleaningMinigameTrigger.h"
#include "game/tools/MinigameManager.h"
#include "game/tools/MinigameTrigger.h"
#include "game/tools/PhoneMinigame.h"
#include "game/tools/PhoneMinigameBarrier.h"
#include "game/tools/PhoneMinigameBird.h"
#include "game/tools/PhoneMinigameFinish.h"
#include "game/tools/PhoneMinigamePipe.h"
#include "game/tools/SignatureMinigame.h"
#include "game/tools/SignatureMinigameMark.h"
#include "game/tools/SuitcaseMinigameArea.h"
#include "game/tools/SuitcaseMinigameSticker.h"
#include "game/tools/SuitcaseMinigameTrigger.h"
#include "game/tools/WalletMinigame.h"
#include "game/tools/WalletMinigameInteract.h"
#include "game/visitors/Human.h"
#include "game/visitors/Thief.h"
#include "game/visitors/Trouble.h"

namespace app::perception {

using engine::GameObject;
using engine::Vec3;

namespace {

// The search can also return hidden objects and ones already marked for destruction, so both are
// dropped here. The order is whatever the search gives; a caller that needs another must sort.
template <class T>
std::vector<T*> Shown() {
    std::vector<T*> out;
    for (T* c : GameObject::FindObjectsOfType<T>())
        if (c->gameObject().activeInHierarchy() && !c->IsDestroying()) out.push_back(c);
    return out;
}

// A box's half height in the world, from its authored size and the object's scale.
float HalfHeight(const GameObject& o) {
    // The scale is taken without its sign because a mirrored object has a negative one: size 2 at
    // scale -1.5 gives 1.5. An object without a box counts as having no height.
    const auto* box = o.GetComponent<engine::BoxCollider2D>();
    return box ? box->size.y * std::abs(o.transform().lossyScale().y) / 2 : 0;
}

float HalfWidth(const GameObject& o) {
    const auto* box = o.GetComponent<engine::BoxCollider2D>();
    return box ? box->size.x * std::abs(o.transform().lossyScale().x) / 2 : 0;
}

void ReadCleaning(PuzzleView& v) {
    for (game::CleaningMinigame* c : Shown<game::CleaningMinigame>()) {
        if (GameObject* sponge = c->Sponge.get(); sponge && sponge->activeInHierarchy())
            v.sponge = sponge->transform().position();
        // Dirt is looked for among the picture's direct children, and a spot that has been
        // switched off no longer counts.
        if (GameObject* pic = c->Picture())
            for (GameObject* spot : pic->transform().children())
                if (spot->activeInHierarchy() && spot->GetComponent<game::CleaningMinigameDirt>())
                    v.dirt.push_back(spot->transform().position());
    }
}

void ReadSuitcase(PuzzleView& v) {
    for (game::SuitcaseMinigameSticker* s : Shown<game::SuitcaseMinigameSticker>())
        if (!s->collected()) v.stickers.push_back(s->transform().position());
    for (game::SuitcaseMinigameArea* a : Shown<game::SuitcaseMinigameArea>())
        v.board = a->transform().position();
}

// The puzzle has two stages. Until Phase1 is set the lock's buttons are listed; the order and the
// cables are read once the bomb itself is active, so before that they stay empty.
void ReadBomb(PuzzleView& v) {
    for (game::BombMinigame* b : Shown<game::BombMinigame>()) {
        v.lockOpen = b->Phase1;
        if (!b->Phase1)
            for (const auto& button : b->Buttons)
                if (const game::BombMinigameButton* k = button.get();
                    k && k->gameObject().activeInHierarchy())
                    v.codeButtons.push_back({k->transform().position(), k->Number});
        v.bombShown = b->Bomb && b->Bomb->activeInHierarchy();
        if (!v.bombShown) continue;
        // The display prints the order as tinted chips, one per cable of the layout in use.
        for (const auto& chip : b->OrderChips)
            if (GameObject* c = chip.get(); c && c->activeInHierarchy())
                if (const auto* r = c->GetComponent<engine::SpriteRenderer>()) v.order.push_back(r->color);
        if (GameObject* layout = b->selectedCombine.get())
            for (GameObject* wire : layout->transform().children())
                if (const auto* cable = wire->GetComponent<game::BombMinigameCable>()) {
                    // A cut wire stays a child of the layout and is counted instead of listed:
                    // three wires with one cut give two cables and a cablesCut of 1.
                    if (cable->IsCut())
                        ++v.cablesCut;
                    else
                        v.cables.push_back({wire->transform().position(), cable->CableColor});
                }
    }
}

void ReadPhone(PuzzleView& v) {
    for (game::PhoneMinigame* p : Shown<game::PhoneMinigame>()) {
        PuzzleView::Flight f;
        // Decided() is included so that a finished flight still reads as started even if IsPlaying
        // has been cleared.
        f.started = p->IsPlaying || p->Decided();
        f.over = p->Decided();
        GameObject* bird = p->Bird.get();
        if (!bird) continue;
        f.bird = bird->transform().position();
        if (const auto* c = bird->GetComponent<engine::CircleCollider2D>())
            f.birdRadius = c->radius * std::abs(bird->transform().lossyScale().y);
        if (const auto* body = bird->GetComponent<engine::Rigidbody2D>()) {
            f.climb = body->velocity().y;
            // The rise from a launch speed v against a pull g is v * v / (2 * g): a lift of 4
            // against a fall of 8 gives 16 / 16 = 1. Without any pull the formula would divide by
            // zero, so hop stays 0.
            const float fall = std::abs(engine::Physics2D::gravity.y * body->gravityScale);
            const float lift = game::PhoneMinigameBird::kLift;
            f.hop = fall > 0 ? lift * lift / (2 * fall) : 0;
        }
        // The floor and the ceiling are the barriers straight above and below the bird's column.
        f.low = f.bird.y - 10, f.high = f.bird.y + 10;
        // The span starts at 10 units either way and each barrier can only narrow it: with the
        // bird at 1, a barrier at 4 of half height 0.5 brings high down to 3.5. This must come
        // before the pipes, whose gaps start from low and high.
        for (GameObject* child : p->transform().children()) {
            if (!child->GetComponent<game::PhoneMinigameBarrier>()) continue;
            const Vec3 at = child->transform().position();
            if (at.y > f.bird.y)
                f.high = std::min(f.high, at.y - HalfHeight(*child));
            else
                f.low = std::max(f.low, at.y + HalfHeight(*child));
        }
        // A pipe shows only while it is on the phone's screen; those are the ones a player can aim for.
        for (game::PhoneMinigamePipe* pipe : Shown<game::PhoneMinigamePipe>()) {
            if (pipe->gameObject().GetComponentInParent<game::PhoneMinigame>() != p) continue;
            // The finish derives from the pipe class, so the same search finds it, but it has no
            // gap to aim for.
            if (dynamic_cast<game::PhoneMinigameFinish*>(pipe)) continue;
            const Vec3 at = pipe->transform().position();
            // Distance is measured from the phone's own middle. A half width of zero or less turns
            // this test off.
            if (pipe->ScreenHalfWidth > 0 &&
                std::abs(at.x - p->transform().position().x) > pipe->ScreenHalfWidth)
                continue;
            // Each gap starts as the full floor-to-ceiling span and its two halves cut it down.
            // With a span of -3 to 3 and the pipe at 0.5, halves at 2.5 and -1.5 of half height 1
            // leave -0.5 to 1.5.
            PuzzleView::Flight::Gap g{at.x, 0, f.low, f.high};
            for (GameObject* half : pipe->transform().children()) {
                if (!half->GetComponent<game::PhoneMinigameBarrier>()) continue;
                const float y = half->transform().position().y, h = HalfHeight(*half);
                g.halfWidth = std::max(g.halfWidth, HalfWidth(*half));
                if (y > at.y)
                    g.high = std::min(g.high, y - h);
                else
                    g.low = std::max(g.low, y + h);
            }
            f.gaps.push_back(g);
        }
        // The search promises no order, so the gaps are put in order of x. A pipe behind the bird
        // stays in the list for as long as it is shown.
        std::sort(f.gaps.begin(), f.gaps.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        v.flight = f;
    }
}

void ReadWallet(PuzzleView& v) {
    for (game::WalletMinigameInteract* w : Shown<game::WalletMinigameInteract>())
        if (!w->gameObject().GetComponentInParent<game::WalletMinigame>()->finished())
            v.wallet = w->transform().position();
}

void ReadSignature(PuzzleView& v) {
    for (game::SignatureMinigame* s : Shown<game::SignatureMinigame>()) {
        GameObject* sig = s->SelectedSignature.get();
        if (!sig || s->finished()) continue;
        // The marks keep the order of the signature's children, which is the order callers get.
        // One being destroyed is still a child, so it is skipped by hand.
        for (GameObject* mark : sig->transform().children())
            if (const auto* m = mark->GetComponent<game::SignatureMinigameMark>(); m && !m->IsDestroying())
                v.marks.push_back(mark->transform().position());
    }
}

}  // namespace

PuzzleView ReadPuzzle() {
    PuzzleView v;
    const game::MinigameManager* host = game::MinigameManager::Instance;
    if (!host || !host->IsMinigameActive) return v;
    v.kind = host->OpenKind();
    // While the closing animation plays, kind is known but open stays false and no pieces are
    // read, so a caller does not act on a decided puzzle.
    if (host->Ending()) {
        v.ending = true;
        return v;
    }
    v.open = true;
    if (GameObject* area = host->MinigameArea.get()) v.centre = area->transform().position();
    switch (v.kind) {
        case game::kBombMinigame:
            ReadBomb(v);
            break;
        case game::kCleaningMinigame:
            ReadCleaning(v);
            break;
        case game::kPhoneMinigame:
            ReadPhone(v);
            break;
        case game::kWalletMinigame:
            ReadWallet(v);
            break;
        case game::kSignatureMinigame:
            ReadSignature(v);
            break;
        case game::kSuitcaseMinigame:
            ReadSuitcase(v);
            break;
        // Another kind is still reported as open, with its kind and centre but no pieces.
        default:
            break;
    }
    return v;
}

std::vector<PuzzleItem> PuzzlesOnDesk(const DeskView& d) {
    std::vector<PuzzleItem> out;
    for (const ItemView& v : d.items) {
        if (v.onBelt || !v.item) continue;
        auto* t = v.item->GetComponent<game::MinigameTrigger>();
        if (!t || !t->CanRun()) continue;
        // The entry points into d.items, so the DeskView must outlive the result and its item list
        // must not change meanwhile.
        PuzzleItem p{&v, t, t->Kind()};
        p.dirty = p.kind == game::kCleaningMinigame;
        if (const auto* s = dynamic_cast<const game::SuitcaseMinigameTrigger*>(t))
            p.stickers = static_cast<int>(s->Stickers.size());
        out.push_back(p);
    }
    return out;
}

bool CounterNeedsTheDesk(float patienceBelow) {
    for (const game::Thief* t : Shown<game::Thief>()) {
        const auto* a = t->gameObject().GetComponent<engine::Animator>();
        // A thief without an animator counts as present, since nothing shows that he is leaving.
        if (t->health > 0 && !t->dieOnce && !(a && a->IsInState("Leaving"))) return true;
    }
    for (const game::Trouble* t : Shown<game::Trouble>())
        if (t->IsWaiting()) return true;
    const game::GameManager* gm = game::GameManager::Instance;
    if (!gm) return false;
    for (const game::Human* h : Shown<game::Human>()) {
        const game::Item* want = h->TargetItem.get();
        // Patience exactly at the limit does not count yet: with a limit of 0.3, a customer at 0.3
        // is skipped and one at 0.29 is looked at.
        if (!h->IsWaiting() || !want || h->sliderValue >= patienceBelow) continue;
        // The bubble names a template's record through its configurator, as the desk's reader knows.
        int id = want->ItemId;
        if (!want->gameObject().activeInHierarchy())
            if (const auto* c = want->gameObject().GetComponent<game::Configurator>()) id = c->Id;
        // The match is by id, not by object, because the wanted item may be a template while the
        // one on the desk is a copy.
        for (const auto& r : gm->ItemsOnTable)
            if (const game::Item* it = r.get(); it && it->ItemId == id) return true;
    }
    return false;
}

float SecondsToNextWave() {
    const game::Timer* t = game::Timer::Instance;
    const game::GameManager* gm = game::GameManager::Instance;
    if (!t || !gm) return 0;
    const float every = gm->SelectedDifficultyGenerator.NewItemTime;
    // Without a wave interval there is no next wave, so the answer is a time too far off to
    // matter; this also keeps zero out of fmod.
    if (every <= 0) return 1e9f;
    // With a wave every 30 seconds and 70 passed, fmod gives 10 and 20 are left. Exactly on a wave
    // the result is the full 30, not 0.
    return every - std::fmod(static_cast<float>(t->PassingTime), every);
}

bool WaveUnderWay() {
    constexpr float kPicking = 3;
    const game::GameManager* gm = game::GameManager::Instance;
    // With a wave every 30 seconds this holds while more than 27 are left: true at 62 seconds (28
    // left), false at 70 (20 left).
    return gm && SecondsToNextWave() > gm->SelectedDifficultyGenerator.NewItemTime - kPicking;
}

int ItemsOnBelt() {
    int n = 0;
    if (const game::Incoming* belt = game::Incoming::Instance)
        for (const auto& r : belt->Items)
            if (const game::Item* it = r.get(); it && !it->willDelete) ++n;
    return n;
}

}  // namespace app::perception
