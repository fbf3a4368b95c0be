#pragma once
#include <cstdint>

#include "foundation/wide_char.h"
#include "platform/win32/win_types.h"

class Surface;

// The debug text screen: eight pages of 80 × 25 character cells, one of
// them current and shown in a small window beside the main window while that
// window is visible. It exists only when the game runs in a window; every
// write does nothing while the window is not visible. Pages may be written
// from any thread (the debug print reaches the current page from the
// threads that log); the window itself is the main thread's.
class MonoPage {
public:
    static constexpr int32_t COLUMNS = 80;
    static constexpr int32_t ROWS = 25;
    static constexpr int32_t PAGE_COUNT = 8;

    // Attributes are kept as given; drawing shows INVERSE in inverse video
    // and every other value as normal text.
    enum : int32_t {
        NORMAL = 0,
        INVERSE = 1,
    };

    // Blank, with the whole page as its window.
    explicit MonoPage(int32_t index);

    // Every cell a space of attribute 0; the page counts as dirty until the
    // next print. The cursor stays where it was.
    void Clear();
    // Makes the page current (cleared, when it was not) and draws it.
    void View();
    // The attribute of later text.
    void Set_Attribute(int32_t attribute);
    // Within the page's window; the rectangle is cut to it.
    void Fill_Attribute(int32_t column, int32_t row, int32_t width, int32_t height, int32_t attribute);
    // Moves the window's contents one column left (positive) or right
    // (negative), or one row up or down, blanking what is freed (nothing
    // while the screen is hidden).
    void Scroll_Columns(int32_t direction);
    void Scroll_Rows(int32_t direction);
    // Writes on the cursor's row from the cursor on, up to the window's
    // right edge (the rest is cut); nothing once the cursor is below the
    // window. A line feed (shown as a space) moves the cursor to the start
    // of the next row, where the next print begins.
    void Print(const char* text);
    void Print_At(const char* text, int32_t column, int32_t row, int32_t attribute);
    // Narrowed first (units above 0xFF read '?').
    void Print_Wide_At(const WideChar* text, int32_t column, int32_t row, int32_t attribute);
    // Relative to the window; clamped to 0 .. its width and height.
    void Set_Cursor(int32_t column, int32_t row);
    // Clamped to the page; the cursor is kept within it.
    void Set_Window(int32_t column, int32_t row, int32_t width, int32_t height);
    int32_t Get_Index() const { return Index; }
    bool Is_Dirty() const;
    // The window shows the rectangle of cells (page coordinates, cut to the
    // page) again, when it is visible and this page is current. Off the main
    // thread the window's timer repaints the page instead.
    void Refresh(int32_t column, int32_t row, int32_t width, int32_t height);
    // Draws one cell (page coordinates) onto a 16-bit RGB565 surface in the
    // game font: its box filled with the background, then its character.
    // The cell at (column, row) sits at x = 10 + column × cell width,
    // y = 10 + row × cell height (Mono_Cell_Size). Nothing without the game
    // font and printer, or outside the page.
    void Draw_Cell(Surface& surface, int32_t column, int32_t row) const;

    // A cell of the page, in page coordinates; a space (attribute 0) outside.
    char Cell_Text(int32_t column, int32_t row) const;
    int32_t Cell_Attribute(int32_t column, int32_t row) const;
    int32_t Cursor_Column() const;
    int32_t Cursor_Row() const;

private:
    static int32_t Cell(int32_t column, int32_t row) { return column * ROWS + row; }
    void Draw_Cell_Sized(Surface& surface, int32_t column, int32_t row, int32_t width, int32_t height) const;
    void Blank(int32_t column, int32_t row);
    // Moves the window's cells one place along its columns or rows toward
    // the start (direction above 0) or the end, blanking the cells freed.
    void Shift(int32_t direction, bool columns);

    // Column by column: index = column × 25 + row.
    char Text[COLUMNS * ROWS];
    int32_t Attributes[COLUMNS * ROWS];
    int32_t Attribute = NORMAL;
    int32_t Index;
    int32_t CursorColumn = 0;
    int32_t CursorRow = 0;
    int32_t WindowColumn = 0;
    int32_t WindowRow = 0;
    int32_t WindowWidth = COLUMNS;
    int32_t WindowHeight = ROWS;
    bool IsDirty = false;
};

// Makes the eight pages (page 0 current) and routes the foundation's debug
// print to the current page. When the screen was enabled before and the game
// runs in a window, the window comes up and the focus goes back to the main
// window.
void Mono_Init(HINSTANCE instance, HWND main_window, bool windowed);
// Frees the pages, ends the debug print's route and destroys the window.
void Mono_Shutdown();
// Before Mono_Init: the window will come up there. After it (in a window):
// the window comes up now.
void Mono_Enable();
// In a window: the debug window comes up (made when needed) and the focus
// goes back to the main window.
void Mono_Show();
// Disables the screen and hides the window, which is kept.
void Mono_Hide();
// The window is up: writes reach the pages.
bool Mono_Is_Visible();
// The debug window; null while there is none.
HWND Mono_Window();
MonoPage* Mono_Current_Page();
// Null outside 0..7 or outside Mono_Init .. Mono_Shutdown.
MonoPage* Mono_Get_Page(int32_t index);
// Makes the page current, clears it and draws it.
void Mono_View_Page(int32_t index);
void Mono_Clear_All();
// Formats (at most 255 characters) and prints on a page.
void Mono_Printf(int32_t page, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The size of a character cell: the game font's line height and its widest
// printable ASCII character; 8 × 16 until the game font is loaded.
void Mono_Cell_Size(int32_t& width, int32_t& height);
// The window's picture (its client area: 79 cell widths + 20 by 25 cell
// heights + 20, RGB565), which a desktop window shows; null while there is
// no window. Main thread only.
Surface* Mono_Canvas();

// How a character shows on the screen: the line feed as a space and the
// box-drawing characters of code page 437 as '|', '-', '=' and '+'.
char Mono_Translate_Char(char character);

LRESULT Mono_Window_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);
