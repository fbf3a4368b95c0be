#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

namespace OwnerDraw {
class WindowData;
}

// The class procedures of the game-drawn "Button" windows. Each paints
// into AlternateSurface; the rest goes to the window's old procedure.

// A push button of picture pieces or of an artwork shape (FrameKind 1-3),
// flashing on ODM_FLASH, clicking with the interface sounds.
LRESULT OwnerDraw_Button_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// An 18 × 18 box and its caption; the check state is kept here only.
LRESULT OwnerDraw_Check_Box_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// Drawn as a push button that stays down while checked.
LRESULT OwnerDraw_Radio_Button_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
// A caption and a frame line around the group.
LRESULT OwnerDraw_Group_Box_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// The face of a picture-piece button (push or radio) down or up, its
// caption in the colour; a disabled one drawn up and darkened by half.
// A push button (click) plays the first-down click.
void OwnerDraw_Paint_Piece_Button(HWND window, OwnerDraw::WindowData& record, bool down, uint32_t colour,
                                  bool click);
