/*
 * Asks the host for a text on enable, naming this object and its bound method setEmail; the reply
 * comes in there and either fills the label or hides the object.
 */
#include "game/publisher/GameName.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/UI.h"
#include "game/publisher/ADSS.h"

namespace game {

CLAIMDESK_COMPONENT(GameName);

void GameName::Describe(engine::Fields<GameName>& f) {
    f.Field("EmailNum", &GameName::EmailNum)
        .Field("TestValue", &GameName::TestValue)
        .Method("setEmail", &GameName::setEmail);
}

void GameName::Awake() {
    if (!EmailNum) EmailNum = GetComponent<engine::Text>();
}

void GameName::OnEnable() {
    // "setEmail" must stay equal to the name bound in Describe.
    ADSS::CallHost("SetGameName", {gameObject().name, "setEmail", TestValue});
}

void GameName::setEmail(const std::string& value) {
    if (value == "-1") {
        engine::Log::Info("隐藏" + gameObject().name);
        gameObject().SetActive(false);
        return;
    }
    // Without a label the text is dropped.
    if (EmailNum) EmailNum->text = value;
}

}  // namespace game
