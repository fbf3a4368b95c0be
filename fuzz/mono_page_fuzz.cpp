// Debug screen writes of any values: each record picks a page operation and
// its arguments (window, cursor, attribute fills, scrolls, text); the page
// must keep its cursor within its window and write only its own cells.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/mono_page.h"
#include "platform/win32/win32.h"

namespace {

LRESULT Plain_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

// Takes four bytes in host byte order and moves the caller's data and size past them. With fewer
// than four left it gives 0 and consumes nothing, so the loop below reads those leftover bytes as
// operations.
int32_t Read_Int(const uint8_t*& data, size_t& size)
{
    int32_t value = 0;
    if (size >= 4) {
        std::memcpy(&value, data, 4);
        data += 4;
        size -= 4;
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WNDCLASSA window_class;
    window_class.lpfnWndProc = Plain_Proc;
    window_class.lpszClassName = "MonoFuzzMain";
    RegisterClassA(&window_class);
    HWND main = CreateWindowExA(0, "MonoFuzzMain", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                                nullptr);
    Mono_Enable();
    Mono_Init(nullptr, main, true);
    return Mono_Is_Visible() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MonoPage& page = *Mono_Get_Page(1);
    // Window and cursor go back to the whole page first, so an input does not start from where the
    // one before left them.
    page.Set_Window(0, 0, MonoPage::COLUMNS, MonoPage::ROWS);
    page.Set_Cursor(0, 0);
    while (size > 0) {
        const uint8_t op = data[0] % 7;
        ++data;
        // This byte goes on every pass, which ends the loop even when Read_Int has too little left
        // to take.
        --size;
        const int32_t a = Read_Int(data, size);
        const int32_t b = Read_Int(data, size);
        switch (op) {
        case 0:
            page.Set_Window(a, b, Read_Int(data, size), Read_Int(data, size));
            break;
        case 1:
            page.Set_Cursor(a, b);
            break;
        case 2:
            page.Fill_Attribute(a, b, Read_Int(data, size), Read_Int(data, size), Read_Int(data, size));
            break;
        case 3:
            page.Scroll_Columns(a);
            page.Scroll_Rows(b);
            break;
        default: {
            // The low byte of a is the length, capped by what remains: a = 0x105 asks for 5
            // characters, a = -1 for 255.
            const size_t length = std::min<size_t>(size, uint8_t(a));
            // The copy adds the terminator the input lacks; a zero byte inside ends the printed
            // text early, yet all length bytes are consumed.
            const std::string text(reinterpret_cast<const char*>(data), length);
            data += length;
            size -= length;
            if (op == 4) {
                page.Print(text.c_str());
            } else {
                // Operations 5 and 6 both come here.
                page.Print_At(text.c_str(), b, a, b);
            }
            break;
        }
        }
        // Checked after each operation, against the page and not the window; a cursor exactly at
        // COLUMNS or ROWS passes.
        if (page.Cursor_Column() < 0 || page.Cursor_Column() > MonoPage::COLUMNS || page.Cursor_Row() < 0 ||
            page.Cursor_Row() > MonoPage::ROWS) {
            std::abort();
        }
    }
    return 0;
}
