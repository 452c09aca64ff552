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

// One pencil stroke: follows the pointer from its press to the release, then stays.
class SignatureMinigamePencil : public engine::Behaviour {
  public:
    bool moveble = true;
    static void Describe(engine::Fields<SignatureMinigamePencil>& f);
    void Update() override;
};

// A spot along a signature; the held pencil passing over its collider counts it once.
class SignatureMinigameMark : public engine::Behaviour {
  public:
    static void Describe(engine::Fields<SignatureMinigameMark>&) {}
    void Update() override;

  private:
    // The pointer is sampled once a frame; the path between two samples counts too, so a quick
    // stroke does not skip marks.
    bool PathCrosses(engine::Vec2 from, engine::Vec2 to) const;
    engine::Vec2 last_{};
    bool held_ = false;
};

// Draws the path its object has travelled as a line of stamped dots (the pencil's trace).
class PencilLine : public engine::Renderer2D {
  public:
    engine::Sprite* sprite = nullptr;
    engine::Color color{1, 1, 1, 1};
    float spacing = 0.04f;  // world units between stamps
    static void Describe(engine::Fields<PencilLine>& f);
    void Start() override;
    void LateUpdate() override;
    void Draw(const engine::Camera& cam) override;
    const std::vector<engine::Vec2>& points() const { return points_; }

  private:
    void Record();
    std::vector<engine::Vec2> points_;  // world positions, in travel order
};

}  // namespace game
