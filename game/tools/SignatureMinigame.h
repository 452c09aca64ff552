#pragma once
// The signature puzzle: the player traces one of a few signatures on a form. Every press starts a
// pencil stroke that follows the pointer until release; the marks along the chosen signature count
// down as the held pencil passes over them, and the form is signed when none is left.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Render.h"
#include "game/tools/Minigame.h"

namespace engine {
class AudioClip;
class Prefab;
class Sprite;
}  // namespace engine

namespace game {

class SignatureMinigame : public Minigame {
  public:
    static constexpr float kStrokeNearer = 3;  // strokes sit this far in front of the puzzle

    int Count = 0;                                            // marks of the chosen signature still to pass
    engine::Ref<engine::GameObject> Page;                     // the form, with its animator
    engine::Prefab* Pencil = nullptr;                         // one stroke
    engine::Ref<engine::GameObject> PencilsParent;            // holds every stroke
    engine::Ref<engine::GameObject> SelectedSignature;        // the signature in use
    std::vector<engine::Ref<engine::GameObject>> Signatures;  // alternatives, hidden at first
    std::vector<engine::Sprite*> SignedSprites;               // per signature: its inked picture once signed
    engine::Ref<engine::SpriteRenderer> ItemPicture;  // clipped to the form: the item being signed for
    engine::AudioClip* PencilSound = nullptr;         // a stroke starts
    engine::AudioClip* MarkSound = nullptr;           // a mark is passed
    engine::AudioClip* SignedSound = nullptr;

    static void Describe(engine::Fields<SignatureMinigame>& f);
    void Start() override;
    void Update() override;
    // Finishes the form once no mark is left.
    void MarkControl();
    // A mark of the selected signature was drawn over.
    void MarkPassed();
    void Win();
    bool finished() const { return finished_; }
    int selectedIndex() const { return selected_; }

  private:
    // Strokes belong to a form opened from an item only.
    bool Signing() const;
    void PlaySound(engine::AudioClip* clip);
    int selected_ = -1;
    bool finished_ = false;
};

}  // namespace game
