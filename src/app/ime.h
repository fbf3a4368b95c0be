#pragma once
#include <cstdint>

#include "foundation/wide_char.h"
#include "platform/win32/imm.h"
#include "platform/win32/win_types.h"

// Text typed through an input method: the composition being typed, kept as
// wide text for the game to show, and the typed-character buffer, which
// collects finished characters until the game's keyboard input takes them.
// Main thread only.

constexpr int32_t IME_COMPOSITION_SIZE = 256;
// Characters of the typed-character buffer, its zero included.
constexpr int32_t IME_TYPED_SIZE = 258;

// The main window's input context (null without an input method), taken by
// Create_Main_Window.
extern HIMC IMEContext;
// The composition: at most 256 units and always a zero after them; its
// length and caret in units (the caret within 0..length).
extern WideChar IMECompositionText[IME_COMPOSITION_SIZE + 1];
extern int32_t IMECompositionLength;
extern int32_t IMECompositionCaret;
extern bool IMEComposing;
// Zero-terminated; characters that arrive while it is full are dropped.
extern WideChar IMETypedText[IME_TYPED_SIZE];

// True when the message was one of the composition messages (the default
// window procedure has then run, its answer kept for IME_Last_Result).
bool IME_Message_Handler(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
LRESULT IME_Last_Result();
// Drops the composition and the typed characters, and cancels the input
// method's composition.
void IME_Reset();
// Reads the composition from the input context (empty without one).
void IME_Update_Composition();
// A character of a WM_IME_CHAR: the window layer sends UTF-16 units, so a
// code that fits 16 bits is its own character; anything wider gives 0.
WideChar Char_Code_To_Wide(uintptr_t code);
// Appends the character of a WM_IME_CHAR to the typed-character buffer
// (a 0 ends the buffer's text there).
void IME_Add_Typed_Char(uintptr_t code);
// The game's keyboard input: empties the typed-character buffer.
void IME_Clear_Typed_Text();
