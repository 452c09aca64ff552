/*
 * Runs the town map: it loads the campaign record, shows the money, tooltip and panels, and
 * decides whether the house and the debt can be paid. Start loads the record before working out
 * the house cost, which depends on the day; after that MapButton calls in for shops, home and
 * debt. PanelOpen blocks the places while a panel is up or the scene is changing. Leaving home
 * goes through OpenGame, which updates the record, saves it and only then changes scene.
 */
#include "game/campaign/MapManager.h"

#include <algorithm>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/DataFolder.h"
#include "engine/PlayerPrefs.h"
#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/UI.h"
#include "engine/UIWidgets.h"
#include "game/campaign/MapButton.h"
#include "game/content/Configurator.h"
#include "game/content/TextIds.h"
#include "game/deskday/PrintManager.h"
#include "game/persistence/NumberFormat.h"
#include "game/persistence/PrefKeys.h"
#include "game/persistence/SaveManager.h"
#include "game/presentation/Curtain.h"
#include "game/presentation/TextOut.h"
#include "game/tools/NameTag.h"

namespace game {

MapManager* MapManager::Instance = nullptr;
CLAIMDESK_COMPONENT(MapManager);

using engine::PlayerPrefs;

// PayDebt is overloaded, so the cast names the version without a position, which falls back to
// kDebtRefusalAt.
void MapManager::Describe(engine::Fields<MapManager>& f) {
    using M = MapManager;
    f.Field("HouseMoney", &M::HouseMoney)
        .Field("HouseMoneyIncrease", &M::HouseMoneyIncrease)
        .Field("MaxHouseMoney", &M::MaxHouseMoney)
        .Field("DebtMoney", &M::DebtMoney)
        .Field("MapPanel", &M::MapPanel)
        .Field("SurePanel", &M::SurePanel)
        .Field("OnceInfoPanel", &M::OnceInfoPanel)
        .Field("DebtPanel", &M::DebtPanel)
        .Field("FinalPanel", &M::FinalPanel)
        .Field("HouseButton", &M::HouseButton)
        .Field("MoneyText", &M::MoneyText)
        .Field("SurePanelMoneyText", &M::SurePanelMoneyText)
        .Field("FinalPanelScoreText", &M::FinalPanelScoreText)
        .Field("DebtWithFamilyBtn", &M::DebtWithFamilyBtn)
        .Field("DebtWithFamilyNote", &M::DebtWithFamilyNote)
        .Field("DifficultyIndicators", &M::DifficultyIndicators)
        .Field("NoMoneyIndicators", &M::NoMoneyIndicators)
        .Field("MarketButtons", &M::MarketButtons)
        .Field("ErrorSound", &M::ErrorSound)
        .Method("OnceInfoOkButton", &M::OnceInfoOkButton)
        .Method("YesButton", &M::YesButton)
        .Method("NoButton", &M::NoButton)
        .Method("DebtWithFamily", &M::DebtWithFamily)
        .Method("DebtWithAlone", &M::DebtWithAlone)
        .Method("BackToMenu", &M::BackToMenu)
        .Method("OpenSurePanel", &M::OpenSurePanel)
        .Method("PayDebt", static_cast<void (M::*)()>(&M::PayDebt));
}

namespace {
// The tooltip is authored hidden until something is named; a plain find sees active objects only.
engine::GameObject* FindIncludingInactive(const std::string& name) {
    // Objects already being destroyed are passed over, as one may still carry the name.
    for (engine::GameObject* o : engine::SceneManager::Objects())
        if (o->name == name && !o->IsDestroying()) return o;
    // tooltipDisplay may thus be null, which CloseTooltip and ShowItemName both test.
    return nullptr;
}
}  // namespace

void MapManager::Awake() {
    Instance = this;
}
void MapManager::OnDestroy() {
    // A newer manager may already have taken Instance, and clearing it then would cut that one
    // off.
    if (Instance == this) Instance = nullptr;
}

void MapManager::Start() {
    engine::Time::timeScale = 1;
    tooltipDisplay = FindIncludingInactive("Tooltip Display");
    if (Curtain::Instance) Curtain::Instance->Open();
    LoadGame();
    if (MapPanel) MapPanel->SetActive(true);
    // MarketButtons must be in this same order in the scene: mall, security, black market.
    const char* visited[] = {EngineKeys::AvmVisited.name, EngineKeys::SecurityVisited.name,
                             EngineKeys::BlackMarketVisited.name};
    for (size_t i = 0; i < 3 && i < MarketButtons.size(); ++i)
        if (PlayerPrefs::GetInt(visited[i], 0) == 1 && MarketButtons[i]) MarketButtons[i]->Used = true;
    // Grows with the day up to a cap: with a base of 100, 10 a day and a cap of 140, day 3 costs
    // 130 and day 5 costs 140. It must follow LoadGame, which supplies the day.
    TotalHouseMoney =
        std::min(MaxHouseMoney, HouseMoney + HouseMoneyIncrease * static_cast<float>(loadedData.Day));
    int d = PlayerPrefs::GetInt(EngineKeys::Difficulty.name, EngineKeys::Difficulty.fallback);
    if (d >= 0 && d < static_cast<int>(DifficultyIndicators.size()) && DifficultyIndicators[d])
        DifficultyIndicators[d]->SetActive(true);
    // Refreshing ten times a second means code that changes Money need not update the text itself.
    InvokeRepeating(&MapManager::UpdateUI, 0, 0.1f);
}

void MapManager::LoadGame() {
    if (SaveManager::Instance)
        if (auto record = SaveManager::Instance->LoadGame()) loadedData = *record;
    // These unlocks are kept outside the save and not cleared here, so they can outlast the
    // campaign that earned them. A black market score of 4 sets the first unlock, 5 sets both.
    if (loadedData.SecurityScore >= 3) PlayerPrefs::SetInt(EngineKeys::SecurityUnlock.name, 1);
    if (loadedData.BlackMarketScore >= 3) PlayerPrefs::SetInt(EngineKeys::BlackMarketUnlock.name, 1);
    if (loadedData.BlackMarketScore >= 5) PlayerPrefs::SetInt(EngineKeys::BlackMarketUnlock2.name, 1);
}

void MapManager::SaveGame() {
    if (SaveManager::Instance) SaveManager::Instance->SaveGame(loadedData);
}

void MapManager::UpdateUI() {
    SetText(MoneyText, "$" + FormatN0(loadedData.Money));
}

void MapManager::Update() {
    ShowItemName();
}

void MapManager::CloseTooltip() {
    if (!tooltipDisplay) return;
    tooltipDisplay->SetActive(false);
    // ShowItemName sizes the box from the text already in the label, so leaving the old name would
    // give the next tooltip its width for a frame.
    SetText(tooltipDisplay->transform().GetChild(1), "");
    if (engine::GameObject* back = tooltipDisplay->transform().GetChild(0))
        if (auto* r = back->GetComponent<engine::RectTransform>()) r->sizeDelta = {0, 0};
}

void MapManager::ShowItemName() {
    // A pause hides the tooltip too, even with a tag still selected.
    if (engine::Time::timeScale == 0 || !SelectedNameTag) return CloseTooltip();
    if (!tooltipDisplay) return;
    tooltipDisplay->SetActive(true);
    engine::GameObject* label = tooltipDisplay->transform().GetChild(1);
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    engine::Vec2 preferred = text->PreferredSize();  // last frame's text, as the tooltip has always done
    // The tag's own name (in the player's language), not the object's name in the scene.
    const auto* tag = SelectedNameTag->GetComponent<NameTag>();
    text->text = tag ? tag->Name : SelectedNameTag->name;
    if (engine::GameObject* back = tooltipDisplay->transform().GetChild(0))
        if (auto* r = back->GetComponent<engine::RectTransform>())
            r->sizeDelta = {preferred.x + 20, preferred.y + 20};
}

void MapManager::Refuse(int textId, int fontSize, engine::Vec3 at) {
    if (!PrintManager::Instance) return;
    // A refusal the player cannot read is no refusal: never below a readable size, wrapped, and kept
    // inside the view with room for the line to rise.
    constexpr int kReadable = 18;
    constexpr float kWrap = 8;
    // The 9 and 15 passed by callers become 18.
    const int size = std::max(fontSize, kReadable);
    if (const engine::Camera* cam = engine::Camera::main()) {
        const engine::Vec3 c = cam->transform().position();
        const float halfH = cam->orthographicSize, halfW = halfH * cam->aspect();
        // With a half height of 5 at 16:9 the margins are 4.3 and 1.5, so x stays within 4.59 of
        // the camera and y between 3.5 below and 2.5 above it. With the camera at the origin, a
        // refusal asked for at (-5, -7) appears at about (-4.59, -3.5). Capping mx at halfW keeps
        // the x range from inverting in a narrow view.
        const float mx = std::min(halfW, kWrap / 2 + 0.3f), my = std::min(halfH, 1.5f);
        at.x = std::clamp(at.x, c.x - halfW + mx, c.x + halfW - mx);
        at.y = std::clamp(at.y, c.y - halfH + my, c.y + halfH - my - 1.0f);
    }
    engine::GameObject* shown =
        PrintManager::Instance->PrintConfig(textId, 1, at, PrintManager::kLoss, 2, size, ErrorSound);
    if (shown)
        if (auto* t = shown->GetComponent<engine::TextRenderer>()) {
            t->maxWidth = kWrap;
            t->outline = true;
            t->text = Configurator::FitLines(*t, t->text);
        }
}

void MapManager::OpenSurePanel() {
    // Set before the first-time check so the places are blocked behind either panel.
    PanelOpen = true;
    if (PlayerPrefs::GetInt(EngineKeys::OnceMapInfo.name, 0) == 0) {
        if (OnceInfoPanel) OnceInfoPanel->SetActive(true);
        return;
    }
    if (SurePanel) SurePanel->SetActive(true);
    SetText(SurePanelMoneyText, "$" + FormatN0(TotalHouseMoney));
    // A NoMoneyLeftDay of 2 lights the first two; at most three are used.
    for (size_t i = 0; i < NoMoneyIndicators.size() && i < 3; ++i)
        if (NoMoneyIndicators[i])
            NoMoneyIndicators[i]->SetActive(loadedData.NoMoneyLeftDay > static_cast<int>(i));
}

void MapManager::OnceInfoOkButton() {
    // Must be written before calling OpenSurePanel again, which would otherwise show the info
    // panel once more.
    PlayerPrefs::SetInt(EngineKeys::OnceMapInfo.name, 1);
    if (OnceInfoPanel) OnceInfoPanel->SetActive(false);
    OpenSurePanel();
}

void MapManager::YesButton() {
    // Too little money still ends the visit: the refusal shows, MoneyLeftHome isn't set, and
    // OpenGame then counts the day as unpaid.
    if (loadedData.Money >= TotalHouseMoney) {
        if (PrintManager::Instance)
            PrintManager::Instance->Print("-$" + FormatFloat(TotalHouseMoney), 1, {-5, -5, -7},
                                          PrintManager::kLoss, 2, 20, true);
        loadedData.Money -= TotalHouseMoney;
        MoneyLeftHome = true;
        if (HouseButton) HouseButton->Used = true;
    } else {
        Refuse(TextId::NotEnoughMoney, 15, {-5, -7, -7});
    }
    if (SurePanel) SurePanel->SetActive(false);
    if (Curtain::Instance) Curtain::Instance->Close();
    OpenGame();
}

void MapManager::NoButton() {
    if (SurePanel) SurePanel->SetActive(false);
    if (Curtain::Instance) Curtain::Instance->Close();
    OpenGame();
}

void MapManager::OpenGame() {
    if (PlayerPrefs::GetInt(EngineKeys::LoadGame.name, 0) != 2)
        PlayerPrefs::SetInt(EngineKeys::LoadGame.name, 1);
    // Must precede SaveGame, or the unpaid day would be missing from the record.
    if (!MoneyLeftHome) loadedData.NoMoneyLeftDay += 1;
    {
        // Clearing the flags lets the shops be visited again next time; the braces end the batch
        // before the save below.
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt(EngineKeys::AvmVisited.name, 0);
        PlayerPrefs::SetInt(EngineKeys::SecurityVisited.name, 0);
        PlayerPrefs::SetInt(EngineKeys::BlackMarketVisited.name, 0);
    }
    SaveGame();
    ChangeScene(1);
}

void MapManager::PayDebt() {
    PayDebt(kDebtRefusalAt);
}

void MapManager::PayDebt(engine::Vec3 refusalAt) {
    if (loadedData.Money >= DebtMoney) {
        // Set only when the debt can be paid; a refusal leaves the map usable.
        PanelOpen = true;
        if (DebtPanel) DebtPanel->SetActive(true);
        int day = loadedData.Day;
        int share = day == 0 ? 0 : (day - loadedData.NoMoneyLeftDay) / day;
        if (share <= 0 && DebtWithFamilyBtn) DebtWithFamilyBtn->SetInteractable(false);
        if (DebtWithFamilyNote) DebtWithFamilyNote->SetActive(share <= 0);
        return;
    }
    Refuse(TextId::NotEnoughMoney, 15, refusalAt);
}

void MapManager::FinalScreen() {
    if (DebtPanel) DebtPanel->SetActive(false);
    if (FinalPanel) FinalPanel->SetActive(true);
    SetText(FinalPanelScoreText, FormatN0(loadedData.Score));
    // A finished campaign can't be resumed: without save.dat, MainMenu disables its load button.
    if (engine::DataFolder::Exists("save.dat")) engine::DataFolder::Delete("save.dat");
}

void MapManager::BackToMenu() {
    ChangeScene(0);
}

void MapManager::ChangeScene(int scene) {
    StartRoutine(ChangeSceneRoutine(scene));
}

engine::Routine MapManager::ChangeSceneRoutine(int scene) {
    // Blocks the places while the curtain closes, so another click on one can't start a second
    // change.
    PanelOpen = true;
    if (Curtain::Instance) Curtain::Instance->Close();
    co_await engine::Seconds(1);
    engine::SceneManager::Load(scene);
}

}  // namespace game
