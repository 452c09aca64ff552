/*
 * Spawns floating texts from the PrintedText template and schedules their removal. Print sets up
 * the copy's motion, look and lifetime; PrintConfig builds on it, then fills the copy by text id
 * and picks its sound. Both return the copy, which destroys itself after destroyTime, or null when
 * no template is set.
 */
#include "game/deskday/PrintManager.h"

#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "game/content/Configurator.h"
#include "game/deskday/PrintedText.h"

namespace game {

PrintManager* PrintManager::Instance = nullptr;
CLAIMDESK_COMPONENT(PrintManager);

void PrintManager::Describe(engine::Fields<PrintManager>& f) {
    f.Field("PrintedText", &PrintManager::PrintedText);
}

void PrintManager::Awake() {
    Instance = this;
}
void PrintManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::GameObject* PrintManager::Print(const std::string& text, float speed, engine::Vec3 position,
                                        engine::Color color, float destroyTime, int fontSize,
                                        bool playSound) {
    if (!PrintedText) return nullptr;
    engine::GameObject* copy = PrintedText->Instantiate(position);
    if (playSound)
        if (auto* s = copy->GetComponent<engine::AudioSource>()) s->Play();
    // The qualifier is needed because the member PrintedText hides the class of that name here.
    if (auto* p = copy->GetComponent<game::PrintedText>()) {
        p->Speed = speed;
        // Life equals the destroy delay below, so the fade ends as the copy goes: with 2 s it
        // starts at 1.5 s.
        p->Life = destroyTime;
    }
    if (auto* t = copy->GetComponent<engine::TextRenderer>()) {
        t->text = text;
        t->color = color;
        t->fontSize = static_cast<float>(fontSize);
    }
    engine::GameObject::Destroy(copy, destroyTime);
    return copy;
}

engine::GameObject* PrintManager::PrintConfig(int textId, float speed, engine::Vec3 position,
                                              engine::Color color, float destroyTime, int fontSize,
                                              engine::AudioClip* clip) {
    // Sound is off here because the clip is chosen below.
    engine::GameObject* copy = Print("", speed, position, color, destroyTime, fontSize, false);
    if (!copy) return nullptr;
    if (auto* c = copy->GetComponent<Configurator>()) c->Configurate(textId);
    if (auto* s = copy->GetComponent<engine::AudioSource>()) {
        if (clip)
            s->PlayOneShot(clip);
        else
            s->Stop();
    }
    return copy;
}

}  // namespace game
