#pragma once
// What each tool record describes, for the tool templates of the three shops: the ability component it
// carries and, for an upgrade, the tool it replaces and the days that must pass after buying that one.
// The names and descriptions in ToolConfigList are written for exactly this table.
#include <array>
#include <cstdint>

namespace game {

enum class ToolAbility {
    None,  // the desk extensions: the shop raises the desk level instead
    ArtPiece,
    SecurityCertificate,
    Stopwatch,
    TipBox,
    Vantilator,
    WallClock,
    CashRegister,
    CourtOrder,
    BlackMarketeerTie,
    SecurityGuardBadge,
};

struct ToolPlan {
    int32_t ToolId;
    ToolAbility Ability;
    int32_t OldVersion;  // -1 for a first version
    int32_t WaitDay;
};

inline constexpr std::array<ToolPlan, 30> kToolPlans = {{
    // The mall.
    {0, ToolAbility::ArtPiece, -1, 0},
    {1, ToolAbility::ArtPiece, 0, 2},
    {2, ToolAbility::TipBox, -1, 0},
    {3, ToolAbility::TipBox, 2, 2},
    {4, ToolAbility::Vantilator, -1, 0},
    {5, ToolAbility::Vantilator, 4, 3},
    {6, ToolAbility::WallClock, -1, 0},
    {7, ToolAbility::Stopwatch, -1, 0},
    {8, ToolAbility::CashRegister, -1, 0},
    {9, ToolAbility::None, -1, 0},
    // The security shop.
    {10, ToolAbility::SecurityCertificate, -1, 0},
    {11, ToolAbility::SecurityCertificate, 10, 3},
    {12, ToolAbility::SecurityGuardBadge, -1, 0},
    {13, ToolAbility::Stopwatch, 7, 2},
    {14, ToolAbility::CourtOrder, -1, 0},
    {15, ToolAbility::WallClock, 6, 2},
    {16, ToolAbility::ArtPiece, -1, 0},
    {17, ToolAbility::Vantilator, -1, 0},
    {18, ToolAbility::TipBox, -1, 0},
    {19, ToolAbility::None, 9, 2},
    // The black market.
    {20, ToolAbility::BlackMarketeerTie, -1, 0},
    {21, ToolAbility::SecurityCertificate, -1, 0},
    {22, ToolAbility::CourtOrder, -1, 0},
    {23, ToolAbility::TipBox, -1, 0},
    {24, ToolAbility::Stopwatch, 13, 3},
    {25, ToolAbility::WallClock, 15, 3},
    {26, ToolAbility::ArtPiece, 1, 4},
    {27, ToolAbility::Vantilator, 5, 3},
    {28, ToolAbility::CashRegister, -1, 0},
    {29, ToolAbility::None, 19, 3},
}};

}  // namespace game
