/*
 * Runs the input recorder in the mode held by InputSessionMode, and shuts it down at the end. Any
 * other mode returns false before the recorder is touched.
 */
#include "app/input_session.h"

#include "game/input_recorder.h"

namespace {

constexpr const char* SESSION_FILE = "session.ipb";

}  // namespace

bool Start_Input_Session()
{
    if (InputSessionMode != INPUT_RECORDER_RECORDING && InputSessionMode != INPUT_RECORDER_PLAYING) {
        return false;
    }
    if (!InputRecorder_Init(1000, 0x19000)) {
        return false;
    }
    // Only recording and playing get this far.
    return InputSessionMode == INPUT_RECORDER_RECORDING ? InputRecorder_Start_Recording(SESSION_FILE)
                                                         : InputRecorder_Start_Playback(SESSION_FILE);
}

void End_Input_Session()
{
    InputRecorder_Shutdown();
}
