/*
 * Reads the texts of windows, list items and combo items in two character widths, and empties
 * lists and combo boxes. Each getter asks the control for the length, then hands that and the
 * matching owner-draw message to one shared template, which sizes a buffer, sends the request and
 * copies the answer out.
 */
#include "ui/dialogs/control_text.h"

#include <cstring>
#include <vector>

#include "platform/win32/user/controls.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/subclass.h"

namespace {

// A control that keeps a password: an Edit's style, or the style of the
// Edit a NewEdit replaced.
bool Holds_Password(HWND window)
{
    // The class has to be checked as well, because the low style bits mean something else in other
    // classes: the same bit in a list box is LBS_OWNERDRAWVARIABLE.
    if ((uint32_t(GetWindowLongA(window, GWL_STYLE)) & ES_PASSWORD) != 0 && Window_Class_Is(window, "Edit")) {
        return true;
    }
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    return record != nullptr && (record->EditStyle & ES_PASSWORD) != 0;
}

// Reads a text of at most `length` units with message (wparam, request)
// into `text`; the buffer is wiped when the control holds a password.
template <class Unit, class Text>
LRESULT Read_Text(HWND window, uint32_t message, WPARAM wparam, LRESULT length, Text& text)
{
    // Catches both an empty text and the -1 that list and combo boxes answer for an index without
    // an item.
    if (length <= 0) {
        text = static_cast<const Unit*>(nullptr);
        return 0;
    }
    // A length of 5 makes 7 units, of which the request offers 6: the text and its terminator. The
    // last unit is kept back and zeroed after the call, so the text ends inside the buffer
    // whatever the control wrote.
    std::vector<Unit> buffer(size_t(length) + 2, Unit(0));
    OwnerDraw::TextRequest request{buffer.data(), int32_t(length) + 1};
    const LRESULT answer = SendMessageA(window, message, wparam, LPARAM(&request));
    buffer.back() = 0;
    text = buffer.data();
    if (Holds_Password(window)) {
        // Must come after the copy into `text`. That copy stays with the caller, who has to wipe
        // it if need be.
        Wipe_Text(buffer.data(), buffer.size() * sizeof(Unit));
    }
    return answer;
}

int32_t Delete_Items(HWND box, uint32_t count_message, uint32_t delete_message)
{
    const int32_t count = int32_t(SendMessageA(box, count_message, 0, 0));
    // Going down keeps the remaining indices valid; going up would skip every second item. A count
    // of -1 from a failed message runs no round at all.
    for (int32_t i = count - 1; i >= 0; --i) {
        SendMessageA(box, delete_message, WPARAM(i), 0);
    }
    return 0;
}

}  // namespace

void Wipe_Text(void* data, size_t size)
{
    // Writes through a volatile pointer may not be dropped, whereas a plain fill just before the
    // memory is freed may be.
    volatile auto* bytes = static_cast<volatile unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = 0;
    }
}

int32_t Combo_Reset(HWND box) { return Delete_Items(box, CB_GETCOUNT, CB_DELETESTRING); }
int32_t List_Reset(HWND box) { return Delete_Items(box, LB_GETCOUNT, LB_DELETESTRING); }

LRESULT Window_Get_Text(HWND window, Kstring& text)
{
    return Read_Text<char>(window, ODM_GET_TEXT_A, 0, SendMessageA(window, WM_GETTEXTLENGTH, 0, 0), text);
}

LRESULT Window_Get_Wide_Text(HWND window, WideString& text)
{
    return Read_Text<WideChar>(window, ODM_GET_TEXT_W, 0, SendMessageA(window, WM_GETTEXTLENGTH, 0, 0), text);
}

LRESULT List_Get_Item_Text(HWND box, int32_t index, Kstring& text)
{
    return Read_Text<char>(box, ODM_LIST_GET_TEXT_A, WPARAM(index), SendMessageA(box, LB_GETTEXTLEN, WPARAM(index), 0),
                           text);
}

LRESULT List_Get_Wide_Item_Text(HWND box, int32_t index, WideString& text)
{
    return Read_Text<WideChar>(box, ODM_LIST_GET_TEXT_W, WPARAM(index),
                               SendMessageA(box, LB_GETTEXTLEN, WPARAM(index), 0), text);
}

LRESULT Combo_Get_Item_Text(HWND box, int32_t index, Kstring& text)
{
    return Read_Text<char>(box, ODM_COMBO_GET_TEXT_A, WPARAM(index),
                           SendMessageA(box, CB_GETLBTEXTLEN, WPARAM(index), 0), text);
}

LRESULT Combo_Get_Wide_Item_Text(HWND box, int32_t index, WideString& text)
{
    return Read_Text<WideChar>(box, ODM_COMBO_GET_TEXT_W, WPARAM(index),
                               SendMessageA(box, CB_GETLBTEXTLEN, WPARAM(index), 0), text);
}
