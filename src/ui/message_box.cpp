/*
 * Counts the given button texts, shows the system box with that many buttons and turns its answer
 * into an index; the button texts themselves are not displayed.
 */
#include "ui/message_box.h"

#include "foundation/wide_string.h"
#include "platform/win32/message_box.h"

namespace {

bool Given(const WideChar* text)
{
    return text != nullptr && text[0] != 0;
}

}  // namespace

int32_t Message_Box(const WideChar* text, const WideChar* button1, const WideChar* button2,
                    const WideChar* button3, int32_t)
{
    const int32_t buttons = (Given(button1) ? 1 : 0) + (Given(button2) ? 1 : 0) + (Given(button3) ? 1 : 0);
    if (buttons == 0) {
        return 0;
    }
    const char* const narrow = Given(text) ? Wide_To_Narrow_Temp(text) : "";
    const uint32_t style = buttons == 1 ? MB_OK : buttons == 2 ? MB_YESNO : MB_YESNOCANCEL;
    switch (MessageBoxA(nullptr, narrow, "", style)) {
    case IDNO:
        return 1;
    case IDCANCEL:
        // Cancel is a button of the three-button style alone; OK, Yes and a failed call reach the
        // default.
        return buttons == 3 ? 2 : 1;
    default:
        return 0;
    }
}
