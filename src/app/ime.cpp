/*
 * Mirrors the input method's composition into fixed wide buffers and collects typed characters
 * beside it. IME_Message_Handler refreshes this state on composition messages, then runs the
 * default procedure and keeps its answer. IME_Update_Composition empties the copy first, so each
 * of its early returns leaves no composition.
 */
#include "app/ime.h"

#include <algorithm>
#include <vector>

#include "platform/win32/win32.h"

HIMC IMEContext = nullptr;
WideChar IMECompositionText[IME_COMPOSITION_SIZE + 1] = {};
int32_t IMECompositionLength = 0;
int32_t IMECompositionCaret = 0;
bool IMEComposing = false;
WideChar IMETypedText[IME_TYPED_SIZE] = {};

namespace {

// Changes with handled messages alone, so it is meant to be read right after the handler returned
// true.
LRESULT LastResult = 0;

void Empty_Composition()
{
    IMECompositionText[0] = 0;
    IMECompositionLength = 0;
    IMECompositionCaret = 0;
}

}  // namespace

bool IME_Message_Handler(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_IME_STARTCOMPOSITION:
        IME_Update_Composition();
        IME_Clear_Typed_Text();
        IMEComposing = true;
        break;
    case WM_IME_ENDCOMPOSITION:
        IME_Update_Composition();
        IMEComposing = false;
        break;
    case WM_IME_COMPOSITION:
        IME_Update_Composition();
        break;
    case WM_IME_SETCONTEXT:
    case WM_IME_NOTIFY:
    case WM_IME_SELECT:
    case WM_IME_KEYDOWN:
    case WM_IME_KEYUP:
        break;
    default:
        return false;
    }
    LastResult = DefWindowProcA(window, message, wparam, lparam);
    return true;
}

LRESULT IME_Last_Result()
{
    return LastResult;
}

void IME_Reset()
{
    Empty_Composition();
    IMEComposing = false;
    IME_Clear_Typed_Text();
    if (IMEContext != nullptr) {
        ImmNotifyIME(IMEContext, NI_COMPOSITIONSTR, CPS_CANCEL, 0);
    }
}

void IME_Update_Composition()
{
    Empty_Composition();
    if (IMEContext == nullptr) {
        return;
    }
    // Sizes come in bytes without a closing zero: 6 bytes are 3 units, and the buffer gets 4.
    const int32_t needed = ImmGetCompositionStringW(IMEContext, GCS_COMPSTR, nullptr, 0);
    if (needed <= 0) {
        return;
    }
    // A longer composition keeps its first 256 units.
    std::vector<WideChar> whole(size_t(needed) / sizeof(WideChar) + 1, 0);
    const int32_t bytes =
        ImmGetCompositionStringW(IMEContext, GCS_COMPSTR, whole.data(), uint32_t(whole.size() * sizeof(WideChar)));
    if (bytes <= 0) {
        return;
    }
    // 600 bytes are 300 units, cut to 256; the zero then takes the array's last place.
    const int32_t units = std::min<int32_t>(bytes / int32_t(sizeof(WideChar)), IME_COMPOSITION_SIZE);
    std::copy_n(whole.begin(), units, IMECompositionText);
    IMECompositionText[units] = 0;
    IMECompositionLength = int32_t(Wide_Length(IMECompositionText));
    // A negative error code such as -1 masks to 65535 and is clamped to the end of the text.
    const int32_t caret = ImmGetCompositionStringW(IMEContext, GCS_CURSORPOS, nullptr, 0) & 0xFFFF;
    IMECompositionCaret = std::clamp(caret, 0, IMECompositionLength);
}

WideChar Char_Code_To_Wide(uintptr_t code)
{
    return code <= 0xFFFF ? WideChar(code) : WideChar(0);
}

void IME_Add_Typed_Char(uintptr_t code)
{
    const int32_t length = int32_t(Wide_Length(IMETypedText));
    // Leaves room for the zero: at length 256 one more character fits, at 257 it is dropped.
    if (length + 1 >= IME_TYPED_SIZE) {
        return;
    }
    IMETypedText[length] = Char_Code_To_Wide(code);
    IMETypedText[length + 1] = 0;
}

void IME_Clear_Typed_Text()
{
    IMETypedText[0] = 0;
}
