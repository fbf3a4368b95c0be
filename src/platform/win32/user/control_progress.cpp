/*
 * Keeps a progress position inside its range and repaints the bar when the position moves.
 * Progress_Message turns each request for a new position into a call of Set_Position, which clamps
 * it and answers the old one. Set_Range goes the same way after changing the limits.
 */
#include <algorithm>

#include "platform/win32/user/control_common.h"
#include "platform/win32/user/controls.h"

// "msctls_progress32": a position in a range, moved by the program.
namespace controls {
namespace {

struct ProgressState : ControlState {
    int32_t Min = 0;
    int32_t Max = 100;
    int32_t Position = 0;
    int32_t Step = 10;
};

// Every change answers the value before it.
LRESULT Set_Position(ProgressState& state, HWND window, int32_t position)
{
    const int32_t before = state.Position;
    // The clamp needs Min to be no higher than Max, which Set_Range ensures.
    state.Position = std::clamp(position, state.Min, state.Max);
    if (state.Position != before) {
        InvalidateRect(window, nullptr, false);
    }
    return before;
}

LRESULT Set_Range(ProgressState& state, HWND window, int32_t min, int32_t max)
{
    // Each limit has 16 bits in this answer, so larger limits from PBM_SETRANGE32 lose their upper
    // half.
    const LRESULT before = MAKELRESULT(uint32_t(state.Min), uint32_t(state.Max));
    state.Min = min;
    state.Max = std::max(min, max);
    // Brings the old position into the new limits: 80 becomes 50 when the range shrinks to 0 to
    // 50.
    Set_Position(state, window, state.Position);
    return before;
}

LRESULT Progress_Message(ProgressState& state, HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (Text_And_Font(state, window, message, wparam, lparam, result)) {
        return result;
    }
    switch (message) {
    case PBM_SETRANGE:
        return Set_Range(state, window, LOWORD(uintptr_t(lparam)), HIWORD(uintptr_t(lparam)));
    case PBM_SETRANGE32:
        return Set_Range(state, window, int32_t(wparam), int32_t(lparam));
    case PBM_GETRANGE: {
        auto* range = reinterpret_cast<PBRANGE*>(lparam);
        if (range != nullptr) {
            range->iLow = state.Min;
            range->iHigh = state.Max;
        }
        return wparam != 0 ? state.Min : state.Max;
    }
    case PBM_SETPOS:
        return Set_Position(state, window, int32_t(wparam));
    case PBM_DELTAPOS:
        return Set_Position(state, window, state.Position + int32_t(wparam));
    case PBM_GETPOS:
        return state.Position;
    case PBM_SETSTEP: {
        const int32_t before = state.Step;
        state.Step = int32_t(wparam);
        return before;
    }
    case PBM_STEPIT: {
        // Past the end the bar starts again from the beginning.
        int64_t position = int64_t(state.Position) + state.Step;
        const int64_t span = int64_t(state.Max) - state.Min;
        if ((position > state.Max || position < state.Min) && span > 0) {
            // In a range of 0 to 100, 95 + 10 wraps to 5, while landing exactly on 100 stays. A
            // remainder can be negative, so span is added and taken again: 3 - 10 = -7 becomes 93.
            position = state.Min + ((position - state.Min) % span + span) % span;
        }
        return Set_Position(state, window, int32_t(std::clamp<int64_t>(position, state.Min, state.Max)));
    }
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

}  // namespace

void Register_Progress_Class()
{
    Register_Control_Class("msctls_progress32", Control_Procedure<ProgressState, Progress_Message>, 0);
}

}  // namespace controls
