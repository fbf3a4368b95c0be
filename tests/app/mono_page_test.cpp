/*
 * Checks the debug text screen: eight pages of character cells, of which one is current and shown
 * in a window beside the main one. Printing, scrolling and attribute changes write to a page's
 * cells only while the screen is visible, and the cells are drawn to a canvas in the game font.
 * The screen has to be enabled before it is initialised, and initialised for windowed mode, or no
 * window appears. The first fixture's tests read the cells back as text; those of the second read
 * pixels from a surface or the canvas, or the size of the desktop window.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/mono_page.h"
#include "app/shell_rows.h"
#include "app/shell_test_support.h"
#include "foundation/debug.h"
#include "graphics/surface/bsurface.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_helpers.h"
#include "platform/win32/window_system.h"

namespace {

LRESULT Plain_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

std::vector<std::string> Calls;

// Gives each test a main window of 640 by 480 for the debug window to be placed against. The debug
// screen itself is left to the test, since some check how it comes up.
class MonoPageTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        Calls.clear();
        Main = Make_Window(Plain_Proc, 0, 0, 640, 480);
    }
    void TearDown() override
    {
        // The debug window belongs to the main window, so it is shut down before the base class
        // clears up.
        Mono_Shutdown();
        ShellRows = ShellRowTable{};
        HeadlessWindowTest::TearDown();
    }

    // The screen up in a window, page 0 current.
    void Start()
    {
        // Enabling comes first, because initialising without it makes the pages but no window.
        Mono_Enable();
        Mono_Init(nullptr, Main, true);
        ASSERT_TRUE(Mono_Is_Visible());
    }

    // Joins the text of a row's cells from one column up to, but not including, another. Columns
    // are those of the page, not of the page's window, and blank cells read as spaces.
    static std::string Row(const MonoPage& page, int32_t row, int32_t from = 0, int32_t to = MonoPage::COLUMNS)
    {
        std::string text;
        for (int32_t column = from; column < to; ++column) {
            text += page.Cell_Text(column, row);
        }
        return text;
    }

    HWND Main = nullptr;
};

TEST_F(MonoPageTest, ComesUpOnlyInAWindowWhenEnabled)
{
    // Not enabled yet: the pages exist, numbered 0 to 7, and page 0 is current, but there is no
    // window. An index past the last page gives null.
    Mono_Init(nullptr, Main, true);
    EXPECT_EQ(Mono_Window(), nullptr);
    EXPECT_NE(Mono_Get_Page(7), nullptr);
    EXPECT_EQ(Mono_Get_Page(8), nullptr);
    EXPECT_EQ(Mono_Current_Page(), Mono_Get_Page(0));
    Mono_Shutdown();

    // Full screen: nothing shows, whatever is asked.
    Mono_Enable();
    Mono_Init(nullptr, Main, false);
    Mono_Show();
    EXPECT_EQ(Mono_Window(), nullptr);
    EXPECT_FALSE(Mono_Is_Visible());
    Mono_Shutdown();

    Start();
    HWND window = Mono_Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), Main);
    // The debug window must not take the focus, or keys meant for the main window would go to it.
    EXPECT_EQ(GetFocus(), Main);
    RECT main_rect;
    RECT rect;
    GetWindowRect(Main, &main_rect);
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, main_rect.right + 5);
    EXPECT_TRUE(IsWindowVisible(window));
    Mono_Hide();
    EXPECT_FALSE(IsWindowVisible(window));
    // Hiding keeps the window, so that showing it again needs no new one.
    EXPECT_EQ(Mono_Window(), window);
}

// Text is cut at the window's right edge, a line feed starts the next row,
// and nothing is written once the cursor is below the window.
TEST_F(MonoPageTest, PrintStaysInsideThePageWindow)
{
    Start();
    MonoPage& page = *Mono_Current_Page();
    // The window covers columns 10 to 39 and rows 20 to 22 of the page. Cursor positions count
    // from its top left corner.
    page.Set_Window(10, 20, 30, 3);
    page.Print(std::string(50, 'x').c_str());
    EXPECT_EQ(Row(page, 20, 0, 80), std::string(10, ' ') + std::string(30, 'x') + std::string(40, ' '));
    // Of the 50 characters 30 fit. The cursor stops just past the last column and stays in its
    // row, so long text is cut and not wrapped.
    EXPECT_EQ(page.Cursor_Column(), 30);
    EXPECT_EQ(page.Cursor_Row(), 0);

    page.Set_Cursor(0, 1);
    // The text of one call stays in the row where it began: the line feed leaves a blank cell
    // between the two parts. Only the cursor moves on, to row 2, where the c and d then bring it
    // to column 2.
    page.Print("ab\ncd");
    EXPECT_EQ(Row(page, 21, 10, 16), "ab cd ");
    EXPECT_EQ(page.Cursor_Row(), 2);
    EXPECT_EQ(page.Cursor_Column(), 2);
    // The first line starts at the cursor's column 2 in the last row, and its line feed puts the
    // cursor at row 3, below the window. The other 39 calls write nothing and leave the cursor
    // there.
    for (int32_t line = 0; line < 40; ++line) {
        page.Print("line\n");
    }
    EXPECT_EQ(page.Cursor_Row(), 3);
    EXPECT_EQ(Row(page, 22, 10, 17), "  line ");
    EXPECT_EQ(Row(page, 23), std::string(80, ' '));
    EXPECT_EQ(Row(page, 24), std::string(80, ' '));

    // Values out of the page are clamped, never written through.
    page.Set_Window(-5, 30, 500, 500);
    page.Set_Cursor(-3, 1000);
    EXPECT_EQ(page.Cursor_Column(), 0);
    EXPECT_EQ(page.Cursor_Row(), 1);
    // Attributes are kept as given; only drawing tells inverse from normal.
    page.Print_At("edge", 78, 0, 7);
    EXPECT_EQ(Row(page, 24, 76, 80), "  ed");
    EXPECT_EQ(page.Cell_Attribute(79, 24), 7);
    page.Fill_Attribute(-10, -10, 1000, 1000, 200);
    EXPECT_EQ(page.Cell_Attribute(79, 24), 200);
    EXPECT_EQ(page.Cell_Attribute(0, 24), 200);
    // A huge start and size reach the window's edge without wrapping.
    page.Fill_Attribute(1909458713, 2000000000, 1246884096, 1246884096, MonoPage::INVERSE);
    EXPECT_EQ(page.Cell_Attribute(79, 24), 200);
}

TEST_F(MonoPageTest, HiddenScreenWritesNothing)
{
    Start();
    MonoPage& page = *Mono_Current_Page();
    page.Print_At("abc", 0, 0, 0);
    Mono_Hide();
    // None of the calls up to the checks may change a cell, an attribute or the cursor, which
    // stays at column 3 after the first text.
    page.Print("hidden");
    Mono_Printf(0, "%s", "hidden");
    Mono_Printf("%s", "hidden");
    page.Scroll_Columns(1);
    page.Scroll_Rows(-1);
    page.Fill_Attribute(0, 0, 80, 25, MonoPage::INVERSE);
    page.Set_Attribute(MonoPage::INVERSE);
    EXPECT_EQ(Row(page, 0, 0, 6), "abc   ");
    EXPECT_EQ(page.Cell_Attribute(0, 0), MonoPage::NORMAL);
    EXPECT_EQ(page.Cursor_Column(), 3);
    Mono_Show();
    // The first form names its page, the second writes to the current one. Both continue from the
    // kept cursor, so the texts join up behind abc.
    Mono_Printf(0, "page %d|", 0);
    Mono_Printf("debug %d", 1);
    EXPECT_EQ(Row(page, 0, 0, 18), "abcpage 0|debug 1 ");
    // The attribute set while hidden was dropped, so the new text is normal.
    EXPECT_EQ(page.Cell_Attribute(3, 0), MonoPage::NORMAL);
}

TEST_F(MonoPageTest, BoxCharactersShowPlain)
{
    // The codes above 127 are held unsigned, so that they read the same whether or not plain char
    // is signed. Code 178 is no line-drawing character and comes back unchanged.
    const struct {
        unsigned char in;
        char out;
    } cases[] = {{10, ' '}, {179, '|'}, {196, '-'}, {205, '='}, {180, '+'}, {191, '+'},
                 {197, '+'}, {218, '+'}, {217, '+'}, {178, char(178)}, {'a', 'a'}};
    for (const auto& c : cases) {
        EXPECT_EQ(Mono_Translate_Char(char(c.in)), c.out) << int(c.in);
    }
}

TEST_F(MonoPageTest, ScrollingMovesTheWindowsCells)
{
    Start();
    MonoPage& page = *Mono_Current_Page();
    page.Set_Window(0, 0, 4, 2);
    page.Print_At("abcd", 0, 0, 0);
    page.Print_At("efgh", 0, 1, 1);
    // A positive count moves the text left, so abcd becomes bcd and a blank; the negative count
    // then moves it right and blanks the first column. Cells outside the small window are not
    // touched.
    page.Scroll_Columns(1);
    EXPECT_EQ(Row(page, 0, 0, 5), "bcd  ");
    page.Scroll_Columns(-1);
    EXPECT_EQ(Row(page, 1, 0, 5), " fgh ");
    // The attribute travels with its letter, while a cell blanked by scrolling becomes normal.
    EXPECT_EQ(page.Cell_Attribute(0, 1), MonoPage::NORMAL);
    EXPECT_EQ(page.Cell_Attribute(1, 1), MonoPage::INVERSE);
    // Moves the second row up over the first and blanks the second; a count of 0 then changes
    // nothing.
    page.Scroll_Rows(1);
    EXPECT_EQ(Row(page, 0, 0, 5), " fgh ");
    EXPECT_EQ(Row(page, 1, 0, 5), "     ");
    page.Scroll_Rows(0);
    EXPECT_EQ(Row(page, 0, 0, 5), " fgh ");
}

// The debug window's keys: page changes, each to a cleared page, and the
// test sounds through their rows.
TEST_F(MonoPageTest, WindowKeys)
{
    Start();
    HWND window = Mono_Window();
    // The cast to an unsigned byte keeps the character from being sign-extended in the wider
    // parameter.
    const auto press = [window](char key) { SendMessageA(window, WM_CHAR, WPARAM(uint8_t(key)), 0); };
    Mono_Printf(0, "first");
    // Eight presses lead through pages 1 to 7 and back to 0.
    for (int32_t i = 0; i < 8; ++i) {
        press('<');
        EXPECT_EQ(Mono_Current_Page()->Get_Index(), (i + 1) % 8);
        Mono_Printf(Mono_Current_Page()->Get_Index(), "x");
    }
    // Page 0 held the word first before the round trip, so blank cells here show that coming back
    // to a page clears it.
    EXPECT_EQ(Row(*Mono_Current_Page(), 0, 0, 5), "     ");
    // These keys go the other way: from 0 round to 7, then to 6.
    press('.');
    EXPECT_EQ(Mono_Current_Page()->Get_Index(), 7);
    press('m');
    EXPECT_EQ(Mono_Current_Page()->Get_Index(), 6);

    // With three speeches the index runs 0, 1, 2 and wraps to 0 at the fourth key. The other two
    // numbers are the type and priority that belong to the key.
    ShellRows.Speech_Count = [] { return 3; };
    ShellRows.Test_Speak = [](int32_t index, int32_t type, int32_t priority) {
        Calls.push_back("speak " + std::to_string(index) + " " + std::to_string(type) + " " + std::to_string(priority));
    };
    ShellRows.Test_Stream_Open = [](const char* file) {
        Calls.push_back(std::string("open ") + file);
        return true;
    };
    for (const char key : {'3', 'q', 'W', 'e', 'o', '[', '[', '[', '[', '[', '['}) {
        press(key);
    }
    // Eleven key presses make nine calls: four to speak and five to open the stream.
    EXPECT_EQ(Calls, (std::vector<std::string>{"speak 0 2 1", "speak 1 2 0", "speak 2 2 2", "speak 0 -1 -1",
                                               "open intro.wav", "open intro.wav", "open intro.wav",
                                               "open intro.wav", "open intro.wav"}));

    // Any command hides the window.
    SendMessageA(window, WM_COMMAND, 2, 0);
    EXPECT_FALSE(Mono_Is_Visible());
}

// The cells in a small game font: a space and two letters, line height 3,
// so each cell is 4 × 3 (the widest advance: "B", 3 + 1 spacing).
class MonoDrawTest : public MonoPageTest {
protected:
    void SetUp() override
    {
        MonoPageTest::SetUp();
        // The font object starts out empty, so a test can also look at the screen before any
        // glyphs are loaded.
        GameText = new BitText;
    }
    void TearDown() override
    {
        // The screen is shut down before the font object is deleted, so nothing drawn until then
        // can use a freed one.
        MonoPageTest::TearDown();
        delete GameText;
        GameText = nullptr;
    }
    static void Load_Game_Font()
    {
        // Each byte is one pixel row, read from its highest bit. A has its left pixel in the first
        // row and its right pixel in the second; B has three pixels in the first row and none in
        // the second. The third line of a cell holds no glyph pixels.
        ASSERT_TRUE(Load_Font_Bytes(*GameFont, Build_Table_Font(Small_Font({Glyph(u' ', 2, {0x00, 0x00}),
                                                                            Glyph(u'A', 2, {0x80, 0x40}),
                                                                            Glyph(u'B', 3, {0xE0, 0x00})}))));
    }

    // '#' the text colour (black), '.' the button face, '_' untouched.
    static std::vector<std::string> Picture(Surface& surface, int x, int y, int width, int height)
    {
        std::vector<std::string> rows;
        for (int row = y; row < y + height; ++row) {
            std::string line;
            for (int column = x; column < x + width; ++column) {
                const unsigned pixel = surface.Get_Pixel(Point2D(column, row));
                // A colour that is none of the three gives a question mark, which no expected
                // picture contains, so it fails the comparison visibly.
                line += pixel == 0 ? '#' : pixel == 0xC618 ? '.' : pixel == UNTOUCHED ? '_' : '?';
            }
            rows.push_back(line);
        }
        return rows;
    }

    // A colour that is neither the text's nor the face's, so pixels the drawing left alone can be
    // told apart.
    static constexpr unsigned UNTOUCHED = 0xF800;
};

// Attribute 1 is inverse video, every other attribute normal text; a cell
// fills its whole box.
TEST_F(MonoDrawTest, CellsDrawInTheGameFont)
{
    Load_Game_Font();
    Start();
    MonoPage& page = *Mono_Current_Page();
    page.Print_At("A", 0, 0, MonoPage::NORMAL);
    page.Print_At("B", 1, 0, MonoPage::INVERSE);
    page.Print_At("A", 0, 1, 7);
    BSurface surface(40, 30, 2);
    surface.Fill(UNTOUCHED);
    for (int32_t column = 0; column < 3; ++column) {
        for (int32_t row = 0; row < 2; ++row) {
            page.Draw_Cell(surface, column, row);
        }
    }
    // Cells outside the page, one column to the left and one row below, must draw nothing.
    page.Draw_Cell(surface, -1, 0);
    page.Draw_Cell(surface, 0, MonoPage::ROWS);
    // The first cell starts at 10, 10, so a picture from 9, 9 takes in one untouched pixel on each
    // side of the three by two cells: 1 + 3 * 4 + 1 wide and 1 + 2 * 3 + 1 high.
    EXPECT_EQ(Picture(surface, 9, 9, 14, 8), (std::vector<std::string>{
                                                 "______________",
                                                 "_#......#...._",
                                                 "_.#..####...._",
                                                 "_....####...._",
                                                 "_#..........._",
                                                 "_.#.........._",
                                                 "_............_",
                                                 "______________",
                                             }));
}

// The window shows the current page: written cells at once, the whole page
// on a repaint, in a client area sized for the font's cells.
TEST_F(MonoDrawTest, WindowShowsTheCurrentPage)
{
    Start();
    MonoPage& page = *Mono_Current_Page();
    page.Print_At("AB", 2, 1, MonoPage::INVERSE);
    ASSERT_NE(Mono_Canvas(), nullptr);
    RECT client;
    GetClientRect(Mono_Window(), &client);
    // No glyphs are loaded yet, so the cells count as 8 by 16 and the client area is 652 by 420.
    // The extra 20 covers a margin of 10 on each side.
    EXPECT_EQ(client.right, 79 * 8 + 20);
    EXPECT_EQ(client.bottom, 25 * 16 + 20);

    // Loaded later, the font's cells take over at the next repaint.
    Load_Game_Font();
    // The repaint measures the font anew, resizes canvas and window to 336 by 95, and draws the
    // whole page, including text written before the font was there.
    SendMessageA(Mono_Window(), WM_PAINT, 0, 0);
    Surface& canvas = *Mono_Canvas();
    EXPECT_EQ(canvas.Get_Width(), 79 * 4 + 20);
    EXPECT_EQ(canvas.Get_Height(), 25 * 3 + 20);
    GetClientRect(Mono_Window(), &client);
    EXPECT_EQ(client.right, canvas.Get_Width());
    EXPECT_EQ(client.bottom, canvas.Get_Height());
    // The cell at column 2, row 1 starts at x 10 + 2 * 4 = 18 and y 10 + 3 = 13. Eight pixels
    // across cover both letters, in inverse video.
    EXPECT_EQ(Picture(canvas, 18, 13, 8, 3), (std::vector<std::string>{".###...#", "#.######", "########"}));

    // No repaint is sent this time: the changed cell must be on the canvas at once, with its
    // neighbour left as it was.
    page.Print_At("B", 2, 1, MonoPage::NORMAL);
    EXPECT_EQ(Picture(canvas, 18, 13, 8, 3), (std::vector<std::string>{"###....#", "....####", "....####"}));
    // Another page comes up blank.
    Mono_View_Page(3);
    EXPECT_EQ(Picture(canvas, 18, 13, 8, 3), (std::vector<std::string>(3, "........")));
}

// Over SDL (its dummy driver unless a display driver is chosen) the
// desktop window shows the canvas at its size.
TEST_F(MonoDrawTest, DesktopWindowTakesTheCanvasSize)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // SDL is started before the debug window is made, so that this window gets a desktop window of
    // its own.
    if (!Start_Sdl_Window_System()) {
        GTEST_SKIP() << "SDL video cannot start";
    }
    Load_Game_Font();
    Start();
    Mono_Current_Page()->Print_At("AB", 0, 0, MonoPage::INVERSE);
    SDL_Window* desktop = Get_Desktop_Window(Mono_Window());
    ASSERT_NE(desktop, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(desktop, &width, &height);
    EXPECT_EQ(width, 79 * 4 + 20);
    EXPECT_EQ(height, 25 * 3 + 20);
}

}  // namespace
