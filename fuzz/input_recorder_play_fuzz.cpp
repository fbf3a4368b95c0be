// Play-back of a session file of any bytes: no hang, no crash, and the
// recorder delivers exactly the whole message records of the registered
// window that come before the first damaged or unknown record, then goes
// back to live input (mode 0) once the passes reach the last record; a file
// whose records lie further ahead is ended by Escape.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/byte_order.h"
#include "game/input_recorder.h"
#include "platform/win32/win32.h"

namespace {

// Passes played before Escape is pressed.
constexpr uint32_t PASSES = 64;

HWND Window = nullptr;
std::string Path;

void Check(bool promise)
{
    if (!promise) {
        std::abort();
    }
}

struct Expected {
    int32_t Messages = 0;
    uint32_t LastPass = 0;
};

// The file as play-back must read it: records up to the first that is cut
// short or of an unknown kind.
Expected Walk(const uint8_t* data, size_t size)
{
    Expected expected;
    size_t at = 0;
    while (at + INPUT_RECORD_HEADER_SIZE <= size) {
        const uint32_t pass = Read_LE32(data + at + 4);
        const uint32_t kind = Read_LE32(data + at + 8);
        const size_t length = kind == INPUT_RECORD_CURSOR    ? INPUT_RECORD_CURSOR_SIZE
                              : kind == INPUT_RECORD_MESSAGE ? INPUT_RECORD_MESSAGE_SIZE
                                                             : 0;
        if (pass > expected.LastPass) {
            expected.LastPass = pass;
        }
        if (length == 0 || at + length > size) {
            break;
        }
        if (kind == INPUT_RECORD_MESSAGE && Read_LE32(data + at + 12) == 0) {
            ++expected.Messages;
        }
        at += length;
    }
    return expected;
}

int32_t Take_Messages()
{
    int32_t taken = 0;
    MSG msg;
    while (InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Once play-back has ended the messages are live ones.
        if (InputRecorder_Mode() == INPUT_RECORDER_PLAYING) {
            Check(msg.hwnd == Window);
            ++taken;
        }
    }
    return taken;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Reset_Window_Layer();
    WNDCLASSA window_class;
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.lpszClassName = "RecorderFuzz";
    RegisterClassA(&window_class);
    Window = CreateWindowExA(0, "RecorderFuzz", "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(Window, SW_SHOW);
    SetFocus(Window);
    Path = "/tmp/input_recorder_play_fuzz_" + std::to_string(::getpid()) + ".ipb";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(Path.c_str(), "wb");
    Check(file != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, file) == size);
    std::fclose(file);

    Check(InputRecorder_Init(4, 0));
    InputRecorder_Add_Window(Window);
    Check(InputRecorder_Start_Playback(Path.c_str()));

    const Expected expected = Walk(data, size);
    int32_t delivered = 0;
    for (uint32_t pass = 0; pass < PASSES && InputRecorder_Mode() == INPUT_RECORDER_PLAYING; ++pass) {
        InputRecorder_Count_Pass();
        delivered += Take_Messages();
    }
    if (expected.LastPass < PASSES) {
        Check(InputRecorder_Mode() == INPUT_RECORDER_IDLE);
        Check(delivered == expected.Messages);
    } else {
        Check(delivered <= expected.Messages);
        Inject_Input(Key_Record(0x29, true));  // Escape
        InputRecorder_Count_Pass();
        Take_Messages();
        Check(InputRecorder_Mode() == INPUT_RECORDER_IDLE);
    }
    InputRecorder_Shutdown();
    return 0;
}
