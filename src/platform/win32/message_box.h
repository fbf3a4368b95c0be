#pragma once
#include <cstdint>

#include "platform/win32/hwnd.h"

// Button sets, icons and default buttons of MessageBoxA's style word.
constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x2;
constexpr uint32_t MB_YESNOCANCEL = 0x3;
constexpr uint32_t MB_YESNO = 0x4;
constexpr uint32_t MB_RETRYCANCEL = 0x5;
constexpr uint32_t MB_TYPEMASK = 0xF;
constexpr uint32_t MB_ICONHAND = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
constexpr uint32_t MB_ICONASTERISK = 0x40;
constexpr uint32_t MB_ICONMASK = 0xF0;
constexpr uint32_t MB_DEFBUTTON1 = 0x000;
constexpr uint32_t MB_DEFBUTTON2 = 0x100;
constexpr uint32_t MB_DEFBUTTON3 = 0x200;
constexpr uint32_t MB_DEFMASK = 0xF00;

// The answers.
constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr int32_t IDABORT = 3;
constexpr int32_t IDRETRY = 4;
constexpr int32_t IDIGNORE = 5;
constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7;

// Shows a modal message box and returns the button chosen. On a desktop (a
// display is reachable and SDL's video driver is not a headless one) it is
// SDL's message box; otherwise, or when that cannot be shown, the text is
// written to the error stream and the default button is the answer. The
// owner window is not used.
int32_t MessageBoxA(HWND owner, const char* text, const char* caption, uint32_t style);

// The button a box of this style answers when nobody is there to press one:
// its default button (MB_DEFBUTTONn), the first when the style names none
// of that set.
int32_t Message_Box_Default_Answer(uint32_t style);

// Replaces what MessageBoxA does, e.g. to record boxes in tests; null puts
// the built-in behaviour back. Returns the handler that was installed.
using MessageBoxHandler = int32_t (*)(HWND owner, const char* text, const char* caption, uint32_t style);
MessageBoxHandler Set_Message_Box_Handler(MessageBoxHandler handler);

// MessageBoxA with wide texts, narrowed as the string table narrows them
// (units above 0xFF become '?').
int32_t Message_Box_Wide(HWND owner, const char16_t* text, const char16_t* caption, uint32_t style);

// The English texts of the boxes that can come up before the string table
// is loaded ("TXT_SHORT_TITLE", "TXT_CRITICALLY_LOW" with one %d of free
// kilobytes, "TXT_PREPARECOM_FAILED"); the label itself for any other.
const char* Built_In_Message_Text(const char* label);
