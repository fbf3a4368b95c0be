/*
 * Keeps pages of text cells in memory and paints the current one into a small debug window beside
 * the main window. Debug prints enter through the sink set in Mono_Init, land in the current
 * page's cells, and go on to Refresh, which draws the touched cells on the canvas and presents it.
 * MonoLock guards the pages and the window state. Drawing happens on the thread that called
 * Mono_Init; other threads raise RefreshWanted, which the window's timer turns into a repaint.
 * Mono_Init must come before the window can be brought up, and Mono_Shutdown frees the pages and
 * the window.
 */
#include "app/mono_page.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "app/shell_rows.h"
#include "foundation/debug.h"
#include "io/text/string_table.h"
#include "game/input_recorder.h"
#include "graphics/surface/bsurface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "io/resources.h"
#include "platform/ddraw/sdl_video.h"
#include "platform/win32/user/dialog.h"
#include "platform/win32/win32.h"

namespace {

constexpr uint32_t MONO_DIALOG = 248;
// The window's timer, which shows what other threads printed.
constexpr uintptr_t REFRESH_TIMER = 1;
// The longest wait, roughly, before text printed by another thread is asked to be shown.
constexpr uint32_t REFRESH_PERIOD_MS = 100;
// The character cell until the game font is loaded.
constexpr int32_t CELL_WIDTH = 8;
constexpr int32_t CELL_HEIGHT = 16;
constexpr int32_t MARGIN = 10;

// Drops the low bits of each channel: 192, 192, 192 becomes 24, 48, 24 and packs to 0xC618. The
// channels must be 0 to 255, or they would spill into their neighbours' bits.
constexpr uint16_t Rgb565(int red, int green, int blue)
{
    return uint16_t(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
}
// The desktop's button face behind the text and its window text colour.
constexpr uint16_t BACKGROUND_COLOR = Rgb565(192, 192, 192);
constexpr uint16_t TEXT_COLOR = Rgb565(0, 0, 0);
constexpr int32_t STREAM_LIMIT = 5;
// The highest index the speech test reaches, itself included, however many speeches there are.
constexpr int32_t SPEECH_INDEX_LIMIT = 16;

// Guards the pages and the module's state: pages are written from any
// thread.
std::recursive_mutex MonoLock;

// Owned here: filled by Mono_Init, freed by Mono_Shutdown or by the next Mono_Init. Entries are
// null outside that time.
MonoPage* Pages[MonoPage::PAGE_COUNT] = {};
// Points at one of Pages and owns nothing, so it has to be cleared or reset whenever the pages are
// deleted.
MonoPage* CurrentPage = nullptr;
HINSTANCE Instance = nullptr;
HWND MainWindowOfScreen = nullptr;
HWND Window = nullptr;
SDL_Window* DesktopWindow = nullptr;
// The window's picture, and what shows it on the desktop window.
std::unique_ptr<BSurface> Canvas;
// Null when there is no desktop window or its video mode could not be set; the canvas is then
// still drawn but not presented.
std::unique_ptr<SdlVideoBackend> Presenter;
// The thread that last called Mono_Init; Refresh compares against it before touching the window.
std::thread::id MainThread;
bool Windowed = false;
// A remembered wish for the window: Mono_Enable may set it before there is a main window, and
// Mono_Init then acts on it.
bool Enabled = false;
// Set only once the window exists, and the gate that printing, scrolling and attribute changes
// test first.
bool Visible = false;
// Another thread changed the current page since the window last showed it.
std::atomic<bool> RefreshWanted{false};

// The test keys' state.
int32_t TestSpeechIndex = 0;
int32_t TestSpeechType = 0;
int32_t TestStreams = 0;
bool TestFlag = false;

// Runs on whichever thread logs. A print that arrives after Mono_Shutdown has cleared the current
// page is dropped here.
void Print_To_Current_Page(const char* text)
{
    std::lock_guard lock(MonoLock);
    if (CurrentPage != nullptr) {
        CurrentPage->Print(text);
    }
}

// The dialog procedure of the window: what Mono_Window_Proc handles is
// taken, the rest left to the dialog manager.
INT_PTR Mono_Dialog_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // This list has to match the messages Mono_Window_Proc handles itself. Anything else must
    // return 0 here, because that function's default case calls DefWindowProcA, which a dialog
    // procedure must not do.
    switch (message) {
    case WM_TIMER:
    case WM_PAINT:
    case WM_COMMAND:
    case WM_CLOSE:
    case WM_CHAR:
        Mono_Window_Proc(window, message, wparam, lparam);
        return 1;
    default:
        return 0;
    }
}

// Cells First .. End − 1 of a line.
struct Span {
    int32_t First;
    int32_t End;
};

// The span start .. start + size cut to 0 .. limit. The far end in 64 bits:
// a huge start plus a huge size must not wrap.
Span Cut_Span(int32_t start, int32_t size, int32_t limit)
{
    const int32_t first = std::clamp(start, 0, limit);
    return {first, static_cast<int32_t>(std::clamp<int64_t>(int64_t(start) + std::max(size, 0), first, limit))};
}

// Main thread only: the canvas and the window's client area take the size
// the cells need, which changes once the game font is loaded.
void Fit_Canvas()
{
    int32_t cell_width = 0;
    int32_t cell_height = 0;
    Mono_Cell_Size(cell_width, cell_height);
    // One column fewer than the page has, so the last column reaches into the right margin. With 8
    // × 16 cells the canvas is 652 × 420, and column 79 covers x = 642 to 649.
    const int32_t width = (MonoPage::COLUMNS - 1) * cell_width + 2 * MARGIN;
    const int32_t height = MonoPage::ROWS * cell_height + 2 * MARGIN;
    // Refresh calls this before each drawing, so the usual case of an unchanged size must cost
    // little and keep the picture.
    if (Canvas != nullptr && Canvas->Get_Width() == width && Canvas->Get_Height() == height) {
        return;
    }
    Canvas = std::make_unique<BSurface>(width, height, 2);
    Canvas->Fill(BACKGROUND_COLOR);
    RECT frame{0, 0, width, height};
    // Grows the client size by the borders and caption of the window's own style. The frame's left
    // and top can become negative, hence the differences in the MoveWindow call below.
    AdjustWindowRectEx(&frame, uint32_t(GetWindowLongA(Window, GWL_STYLE)), false,
                       uint32_t(GetWindowLongA(Window, GWL_EXSTYLE)));
    RECT rect;
    GetWindowRect(Window, &rect);
    MoveWindow(Window, rect.left, rect.top, frame.right - frame.left, frame.bottom - frame.top, false);
    if (Presenter != nullptr) {
        // The presenter's mode must follow the canvas, whose size goes into each frame. While
        // Create_Window runs there is no presenter yet, and it sets the mode itself.
        Presenter->Set_Mode(VideoMode{width, height, 16}, false);
    }
}

void Present_Canvas()
{
    if (Presenter == nullptr || Canvas == nullptr) {
        return;
    }
    VideoFrame frame;
    // The frame only points at the canvas's pixels, so the lock is held until Present has
    // returned.
    frame.Pixels = static_cast<const uint8_t*>(Canvas->Lock(0, 0));
    frame.Width = Canvas->Get_Width();
    frame.Height = Canvas->Get_Height();
    frame.Pitch = Canvas->Get_Pitch();
    frame.Bits = 16;
    // These masks describe the same bit layout that Rgb565 packs.
    frame.RedMask = 0xF800;
    frame.GreenMask = 0x07E0;
    frame.BlueMask = 0x001F;
    Presenter->Present(frame);
    Canvas->Unlock();
}

// The modeless dialog 248, owned by the main window, sized for the cells
// and kept hidden.
void Create_Window()
{
    size_t size = 0;
    const uint8_t* dialog = Load_Resource_Data(MONO_DIALOG, RESOURCE_TYPE_DIALOG, &size);
    if (dialog == nullptr) {
        return;
    }
    Window = CreateDialogIndirectParamA(Instance, dialog, size, MainWindowOfScreen, Mono_Dialog_Proc, 0);
    if (Window == nullptr) {
        return;
    }
    RECT main_rect;
    GetWindowRect(MainWindowOfScreen, &main_rect);
    // Only the position counts here, 5 pixels right of the main window; Fit_Canvas keeps it and
    // sets the real size. It also makes the canvas whose width and height the presenter needs
    // below.
    MoveWindow(Window, main_rect.right + 5, 0, 0, 0, false);
    Fit_Canvas();
    InputRecorder_Add_Window(Window);
    SetTimer(Window, REFRESH_TIMER, REFRESH_PERIOD_MS, nullptr);
    if (Sdl_Window_System_Running()) {
        DesktopWindow = Create_Desktop_Window(Window);
    }
    if (DesktopWindow != nullptr) {
        Presenter = std::make_unique<SdlVideoBackend>(DesktopWindow);
        const VideoMode mode{Canvas->Get_Width(), Canvas->Get_Height(), 16};
        if (!Presenter->Open() || !Presenter->Set_Mode(mode, false)) {
            // Without a presenter the window still exists and pages still take text;
            // Present_Canvas just returns.
            Presenter.reset();
        }
    }
    SetFocus(MainWindowOfScreen);
}

// In a window: make the window when needed, show it and give the focus back.
void Bring_Up_Window()
{
    // Mono_Enable relies on this early return when it is called before Mono_Init or after
    // Mono_Shutdown, when there is no main window.
    if (!Windowed || MainWindowOfScreen == nullptr) {
        return;
    }
    if (Window == nullptr) {
        Create_Window();
    }
    if (Window == nullptr) {
        return;
    }
    // Set before the window is shown, so that a paint message caused by showing it already finds
    // the page drawable.
    Visible = true;
    ShowWindow(Window, SW_SHOWNA);
    SetFocus(MainWindowOfScreen);
}

// Steps through the speeches, one per key press, and starts over at the end: a count of 3 gives 0,
// 1, 2, 0, while a count of 40 gives 0 to 16 and then 0 again. The count is asked for each time,
// so it may change between presses.
void Speak_Test(int32_t type, int32_t priority)
{
    const int32_t count = ShellRows.Speech_Count != nullptr ? ShellRows.Speech_Count() : 0;
    if (TestSpeechIndex > SPEECH_INDEX_LIMIT || TestSpeechIndex >= count) {
        TestSpeechIndex = 0;
    }
    if (ShellRows.Test_Speak != nullptr) {
        ShellRows.Test_Speak(TestSpeechIndex, type, priority);
    }
    ++TestSpeechIndex;
}

// Main thread only. The audio rows run without the pages' lock, which the
// threads that log take.
void Test_Key(char key)
{
    const MonoPage* page = Mono_Current_Page();
    const int32_t current = page != nullptr ? page->Get_Index() : 0;
    // The cast matters: std::toupper is undefined for negative values, which a plain char above
    // 127 can be.
    switch (std::toupper(static_cast<unsigned char>(key))) {
    case '1':
    case '2':
    case '3':
    case '4':
        // Keys 1 to 4 select types 0 to 3, which Q, W and E use until another digit is pressed.
        TestSpeechType = key - '1';
        break;
    case 'Q':
        Speak_Test(TestSpeechType, 1);
        break;
    case 'W':
        Speak_Test(TestSpeechType, 0);
        break;
    case 'E':
        Speak_Test(TestSpeechType, 2);
        break;
    case 'O':
        Speak_Test(-1, -1);
        break;
    case 'L':
        if (ShellRows.Test_Sound_Effect != nullptr) {
            ShellRows.Test_Sound_Effect("TestEnvelopeFShift", true);
        }
        break;
    case 'T':
        if (ShellRows.Test_Sound_Effect != nullptr) {
            ShellRows.Test_Sound_Effect("TestEffect", false);
        }
        break;
    case '[':
        // TestStreams counts only the opens that succeeded, so the key for closing never closes
        // more streams than were opened here.
        if (TestStreams < STREAM_LIMIT && ShellRows.Test_Stream_Open != nullptr &&
            ShellRows.Test_Stream_Open("intro.wav")) {
            ++TestStreams;
        }
        break;
    case ']':
        if (TestStreams > 0 && ShellRows.Test_Stream_Close != nullptr) {
            ShellRows.Test_Stream_Close();
            --TestStreams;
        }
        break;
    case 'N':
        TestFlag = !TestFlag;
        break;
    case 'S':
        if (ShellRows.Test_Stream_Service != nullptr) {
            ShellRows.Test_Stream_Service();
        }
        break;
    case 'A':
        Mono_View_Page(5);
        break;
    case 'M':
        Mono_View_Page(6);
        break;
    case 'I':
        Mono_View_Page(7);
        break;
    case ',':
    case '<':
        // Wraps around: from page 7 this goes to (7 + 1) % 8 = 0.
        Mono_View_Page((current + 1) % MonoPage::PAGE_COUNT);
        break;
    case '.':
    case '>':
        // PAGE_COUNT is added first so that the remainder is never taken of a negative number:
        // from page 0 this gives 7 % 8 = 7.
        Mono_View_Page((current + MonoPage::PAGE_COUNT - 1) % MonoPage::PAGE_COUNT);
        break;
    default:
        break;
    }
}

}  // namespace

MonoPage::MonoPage(int32_t index) : Index(index)
{
    Clear();
}

void MonoPage::Blank(int32_t column, int32_t row)
{
    Text[Cell(column, row)] = ' ';
    Attributes[Cell(column, row)] = NORMAL;
}

// Unlike the printing methods this also works while the screen is hidden, which the constructor
// needs to give the cells their first values. It blanks the whole page, not just its text window,
// and leaves that window and the current attribute alone.
void MonoPage::Clear()
{
    std::lock_guard lock(MonoLock);
    for (int32_t column = 0; column < COLUMNS; ++column) {
        for (int32_t row = 0; row < ROWS; ++row) {
            Blank(column, row);
        }
    }
    IsDirty = true;
    Refresh(0, 0, COLUMNS, ROWS);
}

// Does not switch pages while the screen is hidden, whereas Mono_View_Page does. Viewing the page
// that is already current keeps its text.
void MonoPage::View()
{
    std::lock_guard lock(MonoLock);
    if (!Visible) {
        return;
    }
    if (CurrentPage != this) {
        CurrentPage = this;
        Clear();
    }
    Refresh(0, 0, COLUMNS, ROWS);
}

// Ignored while hidden, so the attribute of the last visible call stays in force.
void MonoPage::Set_Attribute(int32_t attribute)
{
    std::lock_guard lock(MonoLock);
    if (Visible) {
        Attribute = attribute;
    }
}

void MonoPage::Fill_Attribute(int32_t column, int32_t row, int32_t width, int32_t height, int32_t attribute)
{
    std::lock_guard lock(MonoLock);
    if (!Visible) {
        return;
    }
    // The rectangle is cut in window coordinates and only then moved to page coordinates. In a
    // window at column 10 that is 20 wide, column 15 and width 10 are cut to 15 to 19, which are
    // page columns 25 to 29.
    const Span across = Cut_Span(column, width, WindowWidth);
    const Span down = Cut_Span(row, height, WindowHeight);
    for (int32_t x = across.First; x < across.End; ++x) {
        for (int32_t y = down.First; y < down.End; ++y) {
            Attributes[Cell(WindowColumn + x, WindowRow + y)] = attribute;
        }
    }
    Refresh(WindowColumn + across.First, WindowRow + down.First, across.End - across.First, down.End - down.First);
}

// Only the sign of direction counts; any size moves one place. With a window 3 wide, shifting
// columns by a positive direction turns "ABC" into "BC" and a space.
void MonoPage::Shift(int32_t direction, bool columns)
{
    std::lock_guard lock(MonoLock);
    // Each line of the window runs along the shift: a row when columns move.
    const int32_t lines = columns ? WindowHeight : WindowWidth;
    const int32_t length = columns ? WindowWidth : WindowHeight;
    // An empty line has to be turned away: with length 0 the loop below would start at 0, step
    // upward and aim for -1, writing outside the window.
    if (!Visible || direction == 0 || length == 0) {
        return;
    }
    const auto cell = [&](int32_t line, int32_t at) {
        return columns ? Cell(WindowColumn + at, WindowRow + line) : Cell(WindowColumn + line, WindowRow + at);
    };
    // The walk starts at the end the contents move toward, so each cell is read before it is
    // overwritten. In the other order one cell would be smeared over the whole line.
    const int32_t step = direction > 0 ? 1 : -1;
    const int32_t first = direction > 0 ? 0 : length - 1;
    const int32_t last = direction > 0 ? length - 1 : 0;
    for (int32_t line = 0; line < lines; ++line) {
        for (int32_t at = first; at != last; at += step) {
            Text[cell(line, at)] = Text[cell(line, at + step)];
            Attributes[cell(line, at)] = Attributes[cell(line, at + step)];
        }
        Text[cell(line, last)] = ' ';
        Attributes[cell(line, last)] = NORMAL;
    }
    Refresh(WindowColumn, WindowRow, WindowWidth, WindowHeight);
}

void MonoPage::Scroll_Columns(int32_t direction)
{
    Shift(direction, true);
}

void MonoPage::Scroll_Rows(int32_t direction)
{
    Shift(direction, false);
}

void MonoPage::Print(const char* text)
{
    std::lock_guard lock(MonoLock);
    if (!Visible || text == nullptr) {
        return;
    }
    IsDirty = false;
    // The cursor may rest one row below the window, where Set_Cursor and line feeds can leave it;
    // writing there would hit cells outside the window.
    if (CursorRow >= WindowHeight) {
        return;
    }
    // Row and first column are kept aside because a line feed changes the cursor, while the
    // repaint at the end concerns the cells just written. Printing "Hi" and a line feed at column
    // 0 of row 3 fills three cells, repaints them on row 3 and leaves the cursor at column 0 of
    // row 4.
    const int32_t row = WindowRow + CursorRow;
    const int32_t first = CursorColumn;
    int32_t column = first;
    for (const char* p = text; *p != '\0' && column < WindowWidth; ++p, ++column) {
        Text[Cell(WindowColumn + column, row)] = Mono_Translate_Char(*p);
        Attributes[Cell(WindowColumn + column, row)] = Attribute;
        if (*p == '\n') {
            CursorColumn = 0;
            CursorRow = std::min(CursorRow + 1, WindowHeight);
        } else {
            CursorColumn = std::min(CursorColumn + 1, WindowWidth);
        }
    }
    Refresh(WindowColumn + first, row, column - first, 1);
}

// Holds the lock over all three steps, so that no other thread's print can move the cursor or
// change the attribute in between. The cursor and attribute stay as set for later prints.
void MonoPage::Print_At(const char* text, int32_t column, int32_t row, int32_t attribute)
{
    std::lock_guard lock(MonoLock);
    Set_Cursor(column, row);
    Set_Attribute(attribute);
    Print(text);
}

void MonoPage::Print_Wide_At(const WideChar* text, int32_t column, int32_t row, int32_t attribute)
{
    char narrow[1024];
    // Null counts as empty text. The limit passed is one less than the buffer, 1023.
    Wide_To_Narrow(narrow, text != nullptr ? text : u"", int32_t(sizeof(narrow)) - 1);
    Print_At(narrow, column, row, attribute);
}

void MonoPage::Set_Cursor(int32_t column, int32_t row)
{
    std::lock_guard lock(MonoLock);
    CursorColumn = std::clamp(column, 0, WindowWidth);
    CursorRow = std::clamp(row, 0, WindowHeight);
}

void MonoPage::Set_Window(int32_t column, int32_t row, int32_t width, int32_t height)
{
    std::lock_guard lock(MonoLock);
    // The origin is fixed first, since the largest size depends on it: column 70 with width 20
    // becomes width 10. Print, Shift and Fill_Attribute rely on the window lying within the page
    // and do not check their page cells again.
    WindowColumn = std::clamp(column, 0, COLUMNS - 1);
    WindowRow = std::clamp(row, 0, ROWS - 1);
    WindowWidth = std::clamp(width, 0, COLUMNS - WindowColumn);
    WindowHeight = std::clamp(height, 0, ROWS - WindowRow);
    // The cursor is relative to the window, so a smaller window can leave it outside; setting it
    // again to its own value clamps it.
    Set_Cursor(CursorColumn, CursorRow);
}

bool MonoPage::Is_Dirty() const
{
    std::lock_guard lock(MonoLock);
    return IsDirty;
}

void MonoPage::Refresh(int32_t column, int32_t row, int32_t width, int32_t height)
{
    std::lock_guard lock(MonoLock);
    if (!Visible || CurrentPage != this || Window == nullptr) {
        return;
    }
    // The window is the main thread's: another thread leaves it to the
    // window's timer.
    if (std::this_thread::get_id() != MainThread) {
        // The rectangle is not kept. The timer invalidates the window, and the paint message then
        // redraws the whole page.
        RefreshWanted = true;
        return;
    }
    Fit_Canvas();
    const Span across = Cut_Span(column, width, COLUMNS);
    const Span down = Cut_Span(row, height, ROWS);
    int32_t cell_width = 0;
    int32_t cell_height = 0;
    // Measured once for the whole rectangle, since Mono_Cell_Size walks all printable characters
    // of the font; this is why the drawing method takes the size as parameters.
    Mono_Cell_Size(cell_width, cell_height);
    for (int32_t x = across.First; x < across.End; ++x) {
        for (int32_t y = down.First; y < down.End; ++y) {
            Draw_Cell_Sized(*Canvas, x, y, cell_width, cell_height);
        }
    }
    Present_Canvas();
}

void MonoPage::Draw_Cell(Surface& surface, int32_t column, int32_t row) const
{
    int32_t width = 0;
    int32_t height = 0;
    Mono_Cell_Size(width, height);
    Draw_Cell_Sized(surface, column, row, width, height);
}

void MonoPage::Draw_Cell_Sized(Surface& surface, int32_t column, int32_t row, int32_t width, int32_t height) const
{
    std::lock_guard lock(MonoLock);
    if (GameFont == nullptr || !GameFont->Is_Loaded() || GameText == nullptr || column < 0 || column >= COLUMNS ||
        row < 0 || row >= ROWS || surface.Get_Bytes_Per_Pixel() != 2) {
        return;
    }
    const bool inverse = Attributes[Cell(column, row)] == INVERSE;
    // With 8 × 16 cells, column 2 and row 3 land at x = 26, y = 58.
    const int32_t x = MARGIN + column * width;
    const int32_t y = MARGIN + row * height;
    surface.Fill_Rect(TRect<int>(x, y, width, height), inverse ? TEXT_COLOR : BACKGROUND_COLOR);
    // Widened through unsigned char, so a character above 127 keeps its code instead of becoming a
    // large sign-extended value.
    const WideChar text[2] = {WideChar(static_cast<unsigned char>(Text[Cell(column, row)])), 0};
    // The font's colour and clipping belong to its other users.
    const uint16_t color = GameFont->Set_Color(inverse ? BACKGROUND_COLOR : TEXT_COLOR);
    const bool clipping = GameFont->Reset_Clip(false);
    GameText->Print(GameFont, &surface, text, x, y);
    GameFont->Reset_Clip(clipping);
    GameFont->Set_Color(color);
}

char MonoPage::Cell_Text(int32_t column, int32_t row) const
{
    std::lock_guard lock(MonoLock);
    // Needed because an index alone does not show the mistake: row 25 of column 0 would be cell
    // 25, which is row 0 of column 1.
    if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS) {
        return ' ';
    }
    return Text[Cell(column, row)];
}

int32_t MonoPage::Cell_Attribute(int32_t column, int32_t row) const
{
    std::lock_guard lock(MonoLock);
    if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS) {
        return NORMAL;
    }
    return Attributes[Cell(column, row)];
}

int32_t MonoPage::Cursor_Column() const
{
    std::lock_guard lock(MonoLock);
    return CursorColumn;
}

int32_t MonoPage::Cursor_Row() const
{
    std::lock_guard lock(MonoLock);
    return CursorRow;
}

void Mono_Init(HINSTANCE instance, HWND main_window, bool windowed)
{
    std::lock_guard lock(MonoLock);
    Instance = instance;
    MainWindowOfScreen = main_window;
    Windowed = windowed;
    MainThread = std::this_thread::get_id();
    for (int32_t index = 0; index < MonoPage::PAGE_COUNT; ++index) {
        // Calling Mono_Init again replaces the pages, so pointers obtained earlier from
        // Mono_Get_Page or Mono_Current_Page become invalid.
        delete Pages[index];
        Pages[index] = new MonoPage(index);
    }
    CurrentPage = Pages[0];
    // Comes after the current page is set, so that the first print routed here has a page to go
    // to.
    Set_Mono_Sink(Print_To_Current_Page);
    if (Enabled && Windowed) {
        Bring_Up_Window();
    }
}

void Mono_Shutdown()
{
    // New prints are cut off before the pages go. One that is already waiting for the lock then
    // finds no current page and is dropped.
    Set_Mono_Sink(nullptr);
    std::lock_guard lock(MonoLock);
    CurrentPage = nullptr;
    for (MonoPage*& page : Pages) {
        delete page;
        page = nullptr;
    }
    if (Window != nullptr) {
        InputRecorder_Remove_Window(Window);
        DestroyWindow(Window);
        Window = nullptr;
    }
    if (DesktopWindow != nullptr) {
        Destroy_Desktop_Window(DesktopWindow);
        DesktopWindow = nullptr;
    }
    Presenter.reset();
    Canvas.reset();
    MainWindowOfScreen = nullptr;
    Visible = false;
    // A later Mono_Init brings the window up only if Mono_Enable is called again.
    Enabled = false;
    RefreshWanted = false;
}

void Mono_Enable()
{
    std::lock_guard lock(MonoLock);
    Enabled = true;
    Bring_Up_Window();
}

// Leaves Enabled as it is: a window shown only this way does not come up by itself at the next
// Mono_Init.
void Mono_Show()
{
    std::lock_guard lock(MonoLock);
    Bring_Up_Window();
}

// The pages keep their text, but prints are dropped until the window is shown again.
void Mono_Hide()
{
    std::lock_guard lock(MonoLock);
    Enabled = false;
    if (Window != nullptr) {
        Visible = false;
        ShowWindow(Window, SW_HIDE);
    }
}

bool Mono_Is_Visible()
{
    std::lock_guard lock(MonoLock);
    return Visible;
}

HWND Mono_Window()
{
    std::lock_guard lock(MonoLock);
    return Window;
}

MonoPage* Mono_Current_Page()
{
    std::lock_guard lock(MonoLock);
    return CurrentPage;
}

// The lock covers only the lookup; the pointer is good until the next Mono_Init or Mono_Shutdown.
MonoPage* Mono_Get_Page(int32_t index)
{
    std::lock_guard lock(MonoLock);
    return index >= 0 && index < MonoPage::PAGE_COUNT ? Pages[index] : nullptr;
}

void Mono_View_Page(int32_t index)
{
    std::lock_guard lock(MonoLock);
    MonoPage* page = Mono_Get_Page(index);
    if (page == nullptr) {
        return;
    }
    // Happens even while hidden, so the page chosen is the one that appears when the window comes
    // up.
    CurrentPage = page;
    page->Clear();
    page->Refresh(0, 0, MonoPage::COLUMNS, MonoPage::ROWS);
}

void Mono_Clear_All()
{
    std::lock_guard lock(MonoLock);
    for (MonoPage* page : Pages) {
        // Before Mono_Init and after Mono_Shutdown the entries are null.
        if (page != nullptr) {
            page->Clear();
        }
    }
}

void Mono_Printf(int32_t page, const char* format, ...)
{
    std::lock_guard lock(MonoLock);
    MonoPage* target = Mono_Get_Page(page);
    // Tested before formatting, so a hidden screen costs little more than the lock.
    if (target == nullptr || !Visible || format == nullptr) {
        return;
    }
    char buffer[256];
    va_list args;
    va_start(args, format);
    // Longer output is cut to fit and still ends in a zero.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    target->Print(buffer);
}

void Mono_Cell_Size(int32_t& width, int32_t& height)
{
    // The plain size is stored first, so both outputs are valid on each early return and for a
    // font without usable sizes.
    width = CELL_WIDTH;
    height = CELL_HEIGHT;
    if (GameFont == nullptr || !GameFont->Is_Loaded()) {
        return;
    }
    int32_t widest = 0;
    for (WideChar ch = u' '; ch <= u'~'; ++ch) {
        // The widest advance becomes the width of every column, so text in a proportional font
        // still lines up and no printable ASCII character advances beyond its cell.
        widest = std::max(widest, GameFont->Advance(ch));
    }
    // A font without printable glyphs keeps the plain cell.
    if (widest > 0 && GameFont->LineHeight > 0) {
        width = widest;
        height = GameFont->LineHeight;
    }
}

Surface* Mono_Canvas()
{
    return Canvas.get();
}

// Print stores the result, so Cell_Text returns the translated character; Print looks for the line
// feed in its own input, not in the cell. For example 196 becomes '-' and 218 becomes '+', while
// characters not listed, such as a tab, pass unchanged.
char Mono_Translate_Char(char character)
{
    // The codes above 127 match only as unsigned values; a signed char would hold them as negative
    // numbers.
    switch (static_cast<unsigned char>(character)) {
    case 10:
        return ' ';
    case 179:
        return '|';
    case 196:
        return '-';
    case 205:
        return '=';
    case 180:
    case 181:
    case 191:
    case 192:
    case 193:
    case 194:
    case 195:
    case 197:
    case 198:
    case 209:
    case 213:
    case 216:
    case 217:
    case 218:
        return '+';
    default:
        return character;
    }
}

LRESULT Mono_Window_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_TIMER:
        // Reads and clears the flag in one step, so a request raised by another thread just
        // afterwards is kept for the next tick.
        if (wparam == REFRESH_TIMER && RefreshWanted.exchange(false)) {
            InvalidateRect(window, nullptr, false);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint marks the window's area as painted. It must run even when nothing is drawn,
        // or the paint message would keep coming back.
        BeginPaint(window, &paint);
        {
            std::lock_guard lock(MonoLock);
            if (CurrentPage != nullptr && Visible) {
                CurrentPage->Refresh(0, 0, MonoPage::COLUMNS, MonoPage::ROWS);
            }
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_COMMAND:
    case WM_CLOSE:
        // Closing only hides the window, so it can come back with its pages and canvas intact.
        Mono_Hide();
        return 0;
    case WM_CHAR:
        // Called without the lock, so that the audio rows behind the test keys do not hold up
        // threads that log.
        Test_Key(char(wparam & 0xFF));
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
