/*
 * Switches pages by comparing each position with index, so an index outside the lists hides them
 * all. Pages and tabs are walked separately: their counts may differ, and null entries are
 * skipped.
 */
#include "game/presentation/TabPages.h"

#include "engine/UIWidgets.h"

namespace game {

void ShowTabPage(const std::vector<engine::Ref<engine::Button>>& tabs,
                 const std::vector<engine::Ref<engine::GameObject>>& contents, int index) {
    for (size_t i = 0; i < contents.size(); ++i)
        if (contents[i]) contents[i]->SetActive(static_cast<int>(i) == index);
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i])
            if (engine::GameObject* lit = tabs[i]->transform().GetChild(0))
                lit->SetActive(static_cast<int>(i) == index);
}

}  // namespace game
