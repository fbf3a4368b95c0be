/*
 * Moves a position between two rest states, one unit per Update. Start and Start_Reverse choose
 * the direction and rescale a run under way, Update clamps at either end and comes to rest there,
 * and Progress divides by the run length.
 */
#include "foundation/timed_transition.h"

namespace {

// Brings a position taken over an old run length onto a new one, so a run
// turned round or retimed midway keeps its fraction.
double Rescale(double position, double old_duration, double new_duration)
{
    if (old_duration <= 0) return position > 0 ? new_duration : 0;
    // Position 5 of 10 retimed to 20 gives 10, still half way.
    return position / old_duration * new_duration;
}

}  // namespace

void TimedTransitionClass::Start(double duration)
{
    if (State == DONE || State == FORWARD) return;
    if (duration <= 0) {
        State = DONE;
        Duration = 0;
        Position = 0;
        return;
    }
    Position = State == IDLE ? 0 : Rescale(Position, Duration, duration);
    Duration = duration;
    State = FORWARD;
}

void TimedTransitionClass::Start_Reverse(double duration)
{
    if (State == IDLE || State == REVERSE) return;
    if (duration <= 0) {
        State = IDLE;
        Duration = 0;
        Position = 0;
        return;
    }
    // From DONE the whole new duration lies ahead, whatever the forward run took.
    Position = State == DONE ? duration : Rescale(Position, Duration, duration);
    Duration = duration;
    State = REVERSE;
}

void TimedTransitionClass::Update()
{
    if (State == FORWARD) {
        Position += 1;
        if (Position >= Duration) {
            Position = Duration;
            State = DONE;
        }
    } else if (State == REVERSE) {
        Position -= 1;
        if (Position <= 0) {
            Position = 0;
            State = IDLE;
        }
    }
}

double TimedTransitionClass::Progress() const
{
    // Tested before Duration, because a zero-length Start leaves DONE with Duration 0.
    if (State == DONE) return 1;
    if (State == IDLE || Duration <= 0) return 0;
    return Position / Duration;
}
