// The tip manager's handling of a mouse move with no delay (the hit test at
// once over 200 registered areas, the pointer over none of them) against a
// bare walk of the same 200 rectangles. "time_ratio" is ours over the walk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "display/tool_tip_manager.h"
#include "foundation/rect.h"
#include "platform/win32/win32.h"
#include "time_ratio.h"

namespace {

constexpr int32_t AREAS = 200;

void BM_ToolTipMove(benchmark::State& state)
{
    ToolTipManager tips(nullptr);
    std::vector<TRect<int32_t>> rects;
    for (int32_t i = 0; i < AREAS; ++i) {
        ToolTip tip;
        tip.ID = i + 1;
        tip.X = 4000 + (i % 20) * 30;
        tip.Y = 4000 + (i / 20) * 30;
        tip.Width = 24;
        tip.Height = 24;
        tips.Add(tip);
        rects.emplace_back(tip.X, tip.Y, tip.Width, tip.Height);
    }
    tips.Set_Delay(0);
    tips.Set_Active(true);
    SetCursorPos(10, 10);
    MSG move;
    move.message = WM_MOUSEMOVE;
    const POINT at{10, 10};
    Time_Ratio(
        state, [&tips, &move] { tips.Process_Message(move); },
        [&rects, &at] {
            int32_t found = 0;
            for (const TRect<int32_t>& r : rects) {
                if (at.x >= r.X && at.x <= r.X + r.Width && at.y >= r.Y && at.y <= r.Y + r.Height) {
                    found = r.X;
                    break;
                }
            }
            benchmark::DoNotOptimize(found);
        });
    benchmark::DoNotOptimize(tips.Current);
}
BENCHMARK(BM_ToolTipMove);

}  // namespace
