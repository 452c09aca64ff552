#pragma once
// The customer appearance record: the customer template and the faces, voices and request texts a
// new customer is drawn from. Authored with the desk scene.
//
// Face layout, with n faces: 0..17 female, 18..n-4 male, n-3 not used for customers, n-2 the
// security guard, n-1 the black-market customer.
#include <vector>

#include "engine/Fields.h"
#include "engine/Prefab.h"

namespace engine {
class Sprite;
class AudioClip;
}  // namespace engine

namespace game {

struct HumanGenerator {
    std::vector<int> Messages;  // interface-text numbers of the request texts
    // Request texts of the two special kinds; empty lists fall back to Messages.
    std::vector<int> SecurityMessages;
    std::vector<int> BlackMarketMessages;
    std::vector<engine::Sprite*> Sprites;
    std::vector<engine::AudioClip*> MaleSounds;
    std::vector<engine::AudioClip*> FemaleSound;
    engine::Prefab* HumanPrefab = nullptr;

    static constexpr int kFemaleFaces = 18;  // faces 0..17
    int FaceCount() const { return static_cast<int>(Sprites.size()); }
    // First index past the customer faces (n-3); never below 0.
    int CustomerFaceEnd() const { return FaceCount() >= 3 ? FaceCount() - 3 : 0; }
    int SecurityFace() const { return FaceCount() - 2; }
    int BlackMarketFace() const { return FaceCount() - 1; }

    static void Describe(engine::Fields<HumanGenerator>& f);
};

}  // namespace game
