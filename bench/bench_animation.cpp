// The animation pass of one frame: N animators each playing a looping clip with a position, a
// colour and a sprite track and two events, plus N/2 frame-sequence players on the belt frames.
// Reports microseconds per frame for the whole pass (Animator::UpdateAll + SkeletonAnimation::UpdateAll).
#include <benchmark/benchmark.h>

#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/FrameSequence.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/Time.h"

using namespace engine;

namespace {

// Takes the clip's events, as game behaviours do.
class Listener : public Behaviour {
  public:
    int calls = 0;
    // Registers the method under the name that the clip's events carry as text.
    static void Describe(Fields<Listener>& f) { f.Method("Tick", &Listener::Tick); }
    void Tick() { ++calls; }
};
CLAIMDESK_COMPONENT(Listener);

// Builds the whole scene before the timed loop and shuts the engine down after it, because the
// library may call this function several times while it looks for a fitting iteration count.
void BM_AnimationPass(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Log::SetEnabled(false);
    Assets::SetRoot(CLAIMDESK_ASSET_DIR);
    EngineConfig cfg;
    cfg.headless = true;
    Engine::Init(cfg);

    AnimationClip clip;
    clip.loop = true;
    clip.AddTrack(ClipProperty::Position, "", 2, true)
        .Key(0, {0, 0, 0, 0}, Ease::InOutSine)
        .Key(0.6f, {0, 0.2f, 0, 0})
        .Key(1.2f, {0, 0, 0, 0});
    clip.AddTrack(ClipProperty::Color, "", 4).Key(0, {1, 1, 1, 1}).Key(1.2f, {1, 0.5f, 0.5f, 1});
    clip.AddTrack(ClipProperty::Sprite).SpriteKey(0, "demo/ball").SpriteKey(0.6f, "demo/crate");
    // One event falls in each half of the 1.2 second loop, between the keys at 0, 0.6 and 1.2.
    clip.AddEvent(0.3f, "Tick").AddEvent(0.9f, "Tick");
    clip.FinishEdits();
    // One clip serves all animators through this pointer; the local has been moved from and is not
    // used again.
    AnimationClip* c = AnimationClip::Add("bench/bob", std::move(clip));
    std::vector<Sprite*> belt{Sprite::Find("desk/belt_0"), Sprite::Find("desk/belt_1"),
                              Sprite::Find("desk/belt_2")};

    for (int i = 0; i < n; ++i) {
        GameObject* o = SceneManager::CreateObject("A" + std::to_string(i));
        o->transform().localPosition = {i * 0.05f, 0, 0};
        o->AddComponent<SpriteRenderer>();
        o->AddComponent<Listener>();
        auto* a = o->AddComponent<Animator>();
        a->AddState("Bob", c);
        // Staggers the starts in ten steps, so animator 13 begins at 0.3 and the animators do not
        // all cross the same keys and events in one frame.
        a->Play("Bob", (i % 10) / 10.0f);
        // Even indexes add a sequence player on an object of its own: 100 animators bring 50
        // players.
        if (i % 2 == 0) {
            GameObject* s = SceneManager::CreateObject("S" + std::to_string(i));
            s->AddComponent<SpriteRenderer>();
            auto* sk = s->AddComponent<SkeletonAnimation>();
            sk->AddSequence("action", belt, 12);
            sk->SetAnimation(0, "action", true);
        }
    }
    // Set by hand, since the loop calls the two passes directly and no Engine::RunFrame is there
    // to advance the time.
    Time::deltaTime = 1.0f / 60.0f;
    for (auto _ : state) {
        Animator::UpdateAll();
        SkeletonAnimation::UpdateAll();
        benchmark::ClobberMemory();
    }
    // Counts animators only, though the measured time also covers the sequence players.
    state.SetItemsProcessed(state.iterations() * n);
    Engine::Shutdown();
}
BENCHMARK(BM_AnimationPass)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
