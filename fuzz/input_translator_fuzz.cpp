// Streams of input records of any bytes through the window layer's
// translator, with messages taken and dispatched between them: no crash, no
// read or write past a buffer, and every message made keeps the layer's
// promises (a live window, WM_CHAR within a byte, the caret within the
// composition).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/win32/win32.h"

namespace {

// Turns the input into InputRecord values, injects them into the window layer and pumps the
// resulting messages. Bytes deals out the fields; Take_Messages checks messages before dispatching
// them, then checks the composition state of the active window. Between records the input can also
// change capture, button swap, visibility or composition, so messages still queued may be handled
// in a later state than the one they were made in.
LRESULT Fuzz_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // BeginPaint validates the window. Returning 0 without it would leave the paint pending, and
    // the peek loop would get WM_PAINT again and again.
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : Data(data), Size(size) {}
    bool Empty() const { return Used >= Size; }
    // Past the end it yields 0, so a record cut short is still completed: the lone byte 3 gives
    // kind 3, a null window, no flags and no text.
    uint8_t Byte() { return Used < Size ? Data[Used++] : 0; }
    int16_t Short() { return int16_t(Byte() | (Byte() << 8)); }

private:
    const uint8_t* Data;
    size_t Size;
    size_t Used = 0;
};

void Check(bool promise)
{
    if (!promise) {
        std::abort();
    }
}

void Take_Messages(int limit)
{
    MSG msg;
    for (int i = 0; i < limit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            continue;
        }
        Check(msg.hwnd == nullptr || IsWindow(msg.hwnd));
        Check(msg.message != WM_CHAR || msg.wParam <= 0xFF);
        Check(msg.message != WM_IME_CHAR || msg.wParam <= 0xFFFF);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (HIMC context = ImmGetContext(GetActiveWindow())) {
        const int32_t bytes = ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0);
        const int32_t caret = ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0);
        // The size is in bytes but the caret in UTF-16 units: three units are 6 bytes, so the
        // caret may be 0 to 3.
        Check(bytes >= 0 && caret >= 0 && caret <= bytes / 2);
        char16_t units[4];
        // A length of 7 has room for only three whole units, so at most 6 bytes may come back.
        Check(ImmGetCompositionStringW(context, GCS_COMPSTR, units, 7) <= 6);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reset_Window_Layer();
    WNDCLASSA plain;
    plain.lpfnWndProc = Fuzz_Proc;
    plain.lpszClassName = "Plain";
    RegisterClassA(&plain);
    WNDCLASSA clicky = plain;
    clicky.style = CS_DBLCLKS;
    clicky.lpszClassName = "Clicky";
    RegisterClassA(&clicky);
    HWND windows[5] = {};
    windows[1] = CreateWindowExA(0, "Plain", "a", WS_POPUP | WS_VISIBLE, 10, 10, 64, 48, nullptr, nullptr, nullptr,
                                 nullptr);
    windows[2] = CreateWindowExA(0, "Clicky", "b", WS_POPUP | WS_VISIBLE, 80, 10, 64, 48, windows[1], nullptr,
                                 nullptr, nullptr);
    windows[3] = CreateWindowExA(0, "Clicky", "c", WS_CHILD | WS_VISIBLE, 4, 4, 16, 16, windows[1], nullptr,
                                 nullptr, nullptr);
    windows[4] = CreateWindowExA(0, "Plain", "gone", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    // The stale handle stays in the table, so records and calls can also name a destroyed window;
    // slot 0 stays null.
    DestroyWindow(windows[4]);
    Set_Headless_Ime(true);

    Bytes bytes(data, size);
    while (!bytes.Empty()) {
        const uint8_t kind = bytes.Byte();
        InputRecord record;
        record.Kind = InputKind(kind % 12);
        record.Window = windows[bytes.Byte() % 5];
        const uint8_t flags = bytes.Byte();
        record.Down = (flags & 1) != 0;
        record.Repeat = (flags & 2) != 0;
        record.Flipped = (flags & 4) != 0;
        record.Button = InputButton(bytes.Byte() % 7);
        record.Clicks = bytes.Byte();
        record.Usage = uint16_t(bytes.Short());
        record.Symbol = bytes.Byte();
        record.X = bytes.Short();
        record.Y = bytes.Short();
        record.Delta = bytes.Short();
        record.Caret = bytes.Short();
        for (uint8_t n = bytes.Byte() % 9; n > 0; --n) {
            record.Text += char16_t(uint16_t(bytes.Short()));
        }
        Inject_Input(record);
        // Bit 3 is the argument of the action in the top four bits: flags 0x39 sets Down and calls
        // SwapMouseButton(true). Actions 0 and 6 to 15 do nothing.
        switch (flags >> 4) {
        case 1:
            SetCapture(record.Window);
            break;
        case 2:
            ReleaseCapture();
            break;
        case 3:
            SwapMouseButton((flags & 8) != 0);
            break;
        case 4:
            ShowWindow(record.Window, (flags & 8) != 0 ? SW_HIDE : SW_SHOW);
            break;
        case 5:
            ImmNotifyIME(ImmGetContext(record.Window), NI_COMPOSITIONSTR, (flags & 8) != 0 ? CPS_CANCEL : CPS_COMPLETE,
                         0);
            break;
        default:
            break;
        }
        // Kind byte 0x83 is 131, so the record's kind is 131 % 12 = 11 and the top bit takes
        // messages now; without that bit they queue up across records.
        if ((kind & 0x80) != 0) {
            Take_Messages(64);
        }
    }
    Take_Messages(4096);
    return 0;
}
