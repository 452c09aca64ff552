#include "game/deskday/PrintManager.h"

#include "engine/AudioSource.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "game/content/Configurator.h"

namespace game {

PrintManager* PrintManager::Instance = nullptr;
CLAIMDESK_COMPONENT(PrintManager);
CLAIMDESK_COMPONENT(PrintedText);

void PrintedText::Update() {
    transform().localPosition.y += Speed * engine::Time::deltaTime;
    // Fade over the last part of the flight so texts do not pop out.
    if (auto* t = GetComponent<engine::TextRenderer>())
        t->color.a = std::max(0.0f, t->color.a - engine::Time::deltaTime * 0.6f);
}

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
    if (auto* p = copy->GetComponent<game::PrintedText>()) p->Speed = speed;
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
