/*
 * Turns progress reports for single players into stored amounts and passes changes on through the
 * hooks in ProgressRows. Setting and adding share one helper, which limits the input, stores the
 * amount and then calls the hooks. ProgressScreen_Init has to run first: until then Total is 0 and
 * a report can store nothing but 0.
 */
#include "ui/progress_screen.h"

#include <algorithm>

ProgressScreenClass ProgressScreen;
ProgressRowTable ProgressRows;

namespace {

constexpr const char* LOADING = "Loading screens, campaign map select, graphic menus, score screens";

int32_t Percent_Done()
{
    // The cast drops the fraction: two players at 50 and 200 of a Total of 200 average 0.625,
    // which gives 62.
    return static_cast<int32_t>(ProgressScreen_Average() * 100.0);
}

void Set_Progress(int32_t player, int32_t percent, bool add, int32_t x, int32_t y)
{
    ProgressScreenClass& screen = ProgressScreen;
    if (player < 0 || player >= screen.PlayerCount) {
        return;
    }
    percent = std::clamp(percent, 0, 100);
    // Taken before the store below, because the mean is worked out afresh from the stored amounts.
    const int32_t before = Percent_Done();
    const double old = screen.Progress[player];
    // With a Total of 200, 25 percent is 50; added to an old 170 it makes 220, which is stored as
    // 200.
    double value = screen.Total * 0.01 * percent;
    if (add) {
        value += old;
    }
    screen.Progress[player] = std::min(value, screen.Total);
    if (screen.Progress[player] != old) {
        if (screen.Window != nullptr) {
            if (ProgressRows.Repaint_Window != nullptr) {
                ProgressRows.Repaint_Window(screen.Window);
            }
        } else if (ProgressRows.Draw != nullptr) {
            ProgressRows.Draw(x, y);
        }
    }
    // After ProgressScreen_Deactivate an update sends no notice, but an add still does. The notice
    // does not depend on the amount having changed.
    if (ProgressRows.Notice != nullptr && (add || screen.Active)) {
        ProgressRows.Notice(before, Percent_Done());
    }
}

}  // namespace

void ProgressScreen_Init(double total, int32_t count, void* window)
{
    ProgressScreenClass& screen = ProgressScreen;
    screen.Total = total;
    screen.PlayerCount = std::clamp(count, 1, int32_t(ProgressScreenClass::PLAYERS));
    // Entries past the count keep their old amounts; the average does not read them.
    std::fill(screen.Progress, screen.Progress + screen.PlayerCount, 0.0);
    screen.Active = true;
    if (window != nullptr) {
        screen.Window = window;
    }
}

void ProgressScreen_Deactivate()
{
    ProgressScreen.Active = false;
}

double ProgressScreen_Average()
{
    const ProgressScreenClass& screen = ProgressScreen;
    if (screen.Total <= 0.0) {
        return 0.0;
    }
    double sum = 0.0;
    for (int32_t i = 0; i < screen.PlayerCount; ++i) {
        sum += screen.Progress[i];
    }
    return sum / screen.PlayerCount / screen.Total;
}

void ProgressScreen_Update(int32_t player, int32_t percent, int32_t x, int32_t y)
{
    Set_Progress(player, percent, false, x, y);
}

void ProgressScreen_Add(int32_t player, int32_t percent, int32_t x, int32_t y)
{
    Set_Progress(player, percent, true, x, y);
}

void Progress_Update_Row(int32_t player, int32_t percent)
{
    ProgressScreen_Update(player, percent);
}

std::vector<RowOwner> Progress_Missing_Rows()
{
    std::vector<RowOwner> missing;
#define PROGRESS_ROW(name) LIST_MISSING_ROW(missing, ProgressRows, name, LOADING)
    PROGRESS_ROW(Draw)
    PROGRESS_ROW(Repaint_Window)
    PROGRESS_ROW(Notice)
#undef PROGRESS_ROW
    return missing;
}
