#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"

// How far each player has got while a scenario is prepared: one value per
// player in units of Total. The screen's layout and drawing come with the
// loading screens (ProgressRows).
class ProgressScreenClass {
public:
    static constexpr int32_t PLAYERS = 8;

    double Progress[PLAYERS] = {};
    double Total = 0.0;
    bool Active = false;
    // Rows shown, at least 1.
    int32_t PlayerCount = 1;
    // A dialog whose progress box shows a single bar; null: the full screen.
    void* Window = nullptr;
};
extern ProgressScreenClass ProgressScreen;

// Starts a screen of `count` rows (below 1: 1) that completes at `total`.
// A window given is kept until it is cleared.
void ProgressScreen_Init(double total, int32_t count, void* window);
void ProgressScreen_Deactivate();
// The players' mean progress, 0 to 1.
double ProgressScreen_Average();
// The player's progress to `percent` of the total (Add: by it), at most the
// total; redrawn when it changed; the sink is told the mean before and
// after, in whole percent. Values from the network are not trusted: a
// player outside the rows is ignored and the percent kept within 0..100.
void ProgressScreen_Update(int32_t player, int32_t percent, int32_t x = -1, int32_t y = -1);
void ProgressScreen_Add(int32_t player, int32_t percent, int32_t x = -1, int32_t y = -1);
// The network's progress message for a player row.
void Progress_Update_Row(int32_t player, int32_t percent);

// The drawing and the notice receiver; null entries are skipped.
struct ProgressRowTable {
    // ProgressScreen_Draw at the corner (-1, -1: the stored one).
    void (*Draw)(int32_t x, int32_t y) = nullptr;
    // WM_PAINT to the screen's window.
    void (*Repaint_Window)(void* window) = nullptr;
    // The attached sink's notice 0x11AE with the mean before and after.
    void (*Notice)(int32_t before, int32_t after) = nullptr;
};
extern ProgressRowTable ProgressRows;
std::vector<RowOwner> Progress_Missing_Rows();
