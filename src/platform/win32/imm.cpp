/*
 * Answers the program's input method calls from a single static context and the window layer's
 * composition state. Each window's record holds the context it was given, and calls that take a
 * context go through Usable first. Composition text and caret are read from the window layer,
 * while ending a composition is sent back to it as an input record.
 */
#include "platform/win32/imm.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/win32/window.h"
#include "platform/win32/window_layer.h"

using namespace win32_layer;

struct HIMC__ {
    bool Open = true;
};

namespace {

HIMC__ ProgramContext;

// The pointer is compared before anything reads through it, so a null or foreign context is
// refused without being dereferenced.
bool Usable(HIMC context)
{
    return context == &ProgramContext && Ime_Available();
}

// Writes no terminator. Three units need 6 bytes; a length of 5 is rounded down to 4, so two whole
// units are copied and 4 is returned.
int32_t Copy_Units(const std::u16string& text, void* buffer, uint32_t length)
{
    const uint32_t bytes = uint32_t(text.size() * sizeof(char16_t));
    if (length == 0) {
        return int32_t(bytes);
    }
    if (buffer == nullptr) {
        return IMM_ERROR_GENERAL;
    }
    const uint32_t copied = std::min(bytes, length & ~uint32_t(1));
    std::memcpy(buffer, text.data(), copied);
    return int32_t(copied);
}

}  // namespace

namespace win32_layer {

HIMC Program_Ime_Context()
{
    return &ProgramContext;
}

}  // namespace win32_layer

HIMC ImmGetContext(HWND window)
{
    const WindowRecord* record = Find_Window(window);
    return record != nullptr && Ime_Available() ? record->Ime : nullptr;
}

bool ImmReleaseContext(HWND window, HIMC context)
{
    return IsWindow(window) && context != nullptr;
}

// Null is returned both for an unknown window and for one that had no context.
HIMC ImmAssociateContext(HWND window, HIMC context)
{
    WindowRecord* record = Find_Window(window);
    if (record == nullptr) {
        return nullptr;
    }
    return std::exchange(record->Ime, context);
}

int32_t ImmGetCompositionStringW(HIMC context, uint32_t part, void* buffer, uint32_t length)
{
    if (!Usable(context)) {
        return IMM_ERROR_GENERAL;
    }
    switch (part) {
    case GCS_COMPSTR:
        return Copy_Units(Composition_Text(), buffer, length);
    case GCS_RESULTSTR:
        return Copy_Units(Result_Text(), buffer, length);
    case GCS_CURSORPOS:
        return Composition_Caret();
    default:
        return IMM_ERROR_GENERAL;
    }
}

bool ImmNotifyIME(HIMC context, uint32_t action, uint32_t index, uint32_t /*value*/)
{
    if (!Usable(context) || action != NI_COMPOSITIONSTR) {
        return false;
    }
    InputRecord record;
    switch (index) {
    case CPS_CANCEL:
        record.Kind = InputKind::Composition;
        break;
    case CPS_COMPLETE:
        record.Kind = InputKind::Commit;
        // Taken before Cancel_Composition below, so the commit carries the text as it stood on
        // entry.
        record.Text = Composition_Text();
        break;
    default:
        return false;
    }
    Cancel_Composition();
    // The record is translated only if a composition is still in progress after the cancel call.
    if (Composing()) {
        Translate_Input(record);
    }
    return true;
}

bool ImmSetCompositionWindow(HIMC context, const COMPOSITIONFORM* form)
{
    if (!Usable(context) || form == nullptr) {
        return false;
    }
    // The context names no window, so the focus window is used, or else the active one.
    HWND window = GetFocus();
    if (window == nullptr) {
        window = GetActiveWindow();
    }
    const POINT at = form->ptCurrentPos;
    // Without CFS_RECT the point becomes a one-pixel area: (10, 20) gives 10, 20, 11, 21.
    const RECT area = (form->dwStyle & CFS_RECT) != 0 ? form->rcArea : RECT{at.x, at.y, at.x + 1, at.y + 1};
    Set_Composition_Area(window, area);
    return true;
}

bool ImmGetOpenStatus(HIMC context)
{
    return Usable(context) && context->Open;
}

bool ImmSetOpenStatus(HIMC context, bool open)
{
    if (!Usable(context)) {
        return false;
    }
    context->Open = open;
    return true;
}
