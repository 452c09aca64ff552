// Phone numbers of the campaign's customers and calling them back.
#include <algorithm>

#include "engine/Random.h"
#include "game/deskday/GameManager.h"
#include "game/deskday/Timer.h"
#include "game/visitors/Human.h"

namespace game {

void GameManager::CallHuman(const std::string& callNumber) {
    if (!Timer::Instance || Timer::Instance->TotalSecond <= 0) return;
    if (callNumber.empty() || callNumber == "-") return;
    for (size_t k = 0; k < HumanPhoneNumbers.size(); ++k) {
        if (HumanPhoneNumbers[k] != callNumber) continue;
        HumanPhoneNumbers[k] = "-";
        const Human* h = SummonedHuman(static_cast<int>(k));
        if (!h) continue;  // a customer that could not be rebuilt keeps no number
        const int slot = h->Order;
        if (slot >= 0 && slot < static_cast<int>(callingHumanIds.size()))
            callingHumanIds[slot] = static_cast<int>(k);
    }
}

std::string GameManager::NewPhoneNumber() const {
    // 10,000 numbers exist; a campaign with all of them taken reuses one rather than looping forever.
    std::string n;
    for (int tries = 0; tries < 100000; ++tries) {
        n = "5" + std::to_string(engine::Random::Range(0, 10)) + "-";
        for (int d = 0; d < 3; ++d) n += std::to_string(engine::Random::Range(0, 10));
        if (std::find(HumanPhoneNumbers.begin(), HumanPhoneNumbers.end(), n) == HumanPhoneNumbers.end())
            break;
    }
    return n;
}

}  // namespace game
