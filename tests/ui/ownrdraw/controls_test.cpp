/*
 * Drives the owner-drawn dialog controls with window messages and checks what they do to their
 * records, their parent dialog, the sounds and the pixels. Most tests build a dialog through the
 * ControlsTest fixture, send messages to a child window and then read its WindowData, while
 * file-level vectors collect the sounds played and the notifications the dialog heard. Time comes
 * from a counter that tests advance by hand before pumping the timers, so repeats, blinking and
 * animation run without waiting. A few table tests need no window, and the last test sets up its
 * own screen, paints the controls in chosen states and compares the result with a stored picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/side_archives.h"
#include "content_internal.h"
#include "io/file/ram_file.h"
#include "io/text/string_file.h"
#include "foundation/clock.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_helpers.h"
#include "graphics/text/font_writer.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog_template_writer.h"
#include "graphics/movie/movie_handle.h"
#include "rules/rules.h"
#include "ui/mapsel/ms_anim.h"
#include "ui/dialogs/appearance.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/button.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/hotkey.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/owner_draw_screen.h"
#include "ui/ownrdraw/pictures.h"
#include "ui/ownrdraw/static.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/tooltips.h"
#include "ui/ownrdraw/value_controls.h"
#include "ui/ownrdraw/window_proc.h"
#include "ui/picture_check.h"
#include "ui/screens/ui_art.h"
#include "ui/ui_art_files.h"

namespace {

// Filled through OwnerDraw_Sound_Spy, which takes a plain function, so the list has to live
// outside the fixture. SetUp empties it; the tests compare the whole list, so order and repeats
// count as well.
std::vector<int32_t> Sounds;
void Note_Sound(int32_t index) { Sounds.push_back(index); }

// Time stands still unless a test adds to this. A timer becomes due only after the addition, and
// fires only when Pump_Timers runs afterwards.
uint32_t Now = 1000;
uint32_t Test_Clock() { return Now; }

// What the dialog heard from its controls.
struct Heard {
    uint32_t Message;
    WPARAM WParam;
};
// Shared by the tests and emptied in SetUp. A test that indexes from 0 after other traffic has to
// clear it again first, as the trackbar test does.
std::vector<Heard> Dialog_Heard;

// Returning 0 marks the message as not handled, so recording it does not change what the dialog
// does with it. Messages outside these four are not recorded, which lets tests compare exact
// counts.
INT_PTR Listening_Dialog(HWND, uint32_t message, WPARAM wparam, LPARAM)
{
    if (message == WM_COMMAND || message == WM_HSCROLL || message == WM_VSCROLL || message == ODM_FRAME_SHOWN) {
        Dialog_Heard.push_back({message, wparam});
    }
    return 0;
}

// The three numbers differ so that a recorded sound tells which rule it came from; SetUp copies
// them into TestRules.
constexpr int32_t CLICK = 11;
constexpr int32_t MAIN_BUTTON = 12;
constexpr int32_t CHECK = 13;

// The art pack and the GUI pictures loaded, the controls' rows filled, the
// interface sounds numbered, the clock in hand.
class ControlsTest : public OwnerDrawScreenTest {
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last, so the art, the hooks and the rules
        // live entirely within its lifetime.
        OwnerDrawScreenTest::SetUp();
        Init_UI_Art();
        OwnerDraw_Load_Images();
        Install_Owner_Draw_Hooks();
        // A known colour behind the controls: a pixel that still reads 0x8410 after a paint was
        // not drawn on. The empty progress bar is recognised this way.
        AlternateSurface->Fill(0x8410);
        Rules = &TestRules;
        TestRules.GenericClick = CLICK;
        TestRules.GUIMainButtonSound = MAIN_BUTTON;
        TestRules.GUICheckboxSound = CHECK;
        Sounds.clear();
        Dialog_Heard.clear();
        OwnerDraw_Sound_Spy = Note_Sound;
        // This is a global that outlives a test. Starting from 'u' means a button left down by an
        // earlier test cannot swallow the click expected from the first drawing in the down state.
        OwnerDraw_Last_Button_Letter = 'u';
        Now = 1000;
        Set_Clock_Source(Test_Clock);
    }
    void TearDown() override
    {
        Set_Clock_Source(nullptr);
        OwnerDraw_Sound_Spy = nullptr;
        // Rules points into this fixture object, so it has to be cleared before the object is
        // destroyed.
        Rules = nullptr;
        Release_Owner_Draw();
        Free_UI_Art();
        Release_Side_Mixfiles();
        OwnerDrawScreenTest::TearDown();
    }

    // A subclassed dialog of the items at (0, 0), painted once.
    HWND Make_Dialog(const std::vector<DialogItem>& items, int32_t dialog_id = 0)
    {
        DialogTemplate dialog;
        dialog.Style = WS_CHILD | WS_VISIBLE;
        dialog.Width = 400;
        dialog.Height = 300;
        dialog.Items = items;
        // The template bytes are kept until the test ends. When Images grows, the inner vectors
        // are moved and their buffers stay where they are, so a pointer to an earlier template
        // remains good.
        Images.push_back(Write_Dialog_Template(dialog));
        HWND window = CreateDialogIndirectParamA(nullptr, Images.back().data(), Images.back().size(), Main,
                                                 Listening_Dialog, 0);
        OwnerDraw_Subclass_Dialog(window, 0);
        // The id is set before the first paint. The tooltip lookup depends on it, because the same
        // control id gives different tips in different dialogs.
        OwnerDraw_Set_Dialog_Id(window, dialog_id);
        InvalidateRect(window, nullptr, false);
        UpdateWindow(window);
        // UpdateWindow paints the dialog itself at once; the loop then handles the paints still
        // pending, so a test starts with nothing left to draw.
        Pump_Paints();
        return window;
    }
    static DialogItem Item(const char* class_name, uint32_t style, uint32_t id, int16_t x, int16_t y, int16_t width,
                           int16_t height, const char16_t* title = u"")
    {
        // The helper takes only the position, so the size is overwritten afterwards.
        DialogItem item = Test_Dialog_Item(class_name, style, id, title, x, y);
        item.Width = width;
        item.Height = height;
        return item;
    }
    // The filter removes paint messages only. A timer that is already due stays waiting until
    // Pump_Timers asks for it, so painting cannot advance an animation's timer by accident.
    static void Pump_Paints()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    }
    // Timers due at the clock's time, dispatched.
    static void Pump_Timers()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
        // Paints follow the timers because some state moves on in the paint and not in the timer
        // message, as with the timed text, whose last paint stops its timer.
        Pump_Paints();
    }
    // The pointer is not checked, so this is only for windows that have been subclassed and have a
    // record. The reference goes straight to the live record: writing through it changes the
    // control without any message.
    static OwnerDraw::WindowData& Record(HWND window) { return *OwnerDraw_Find_Record(window); }
    // MAKELPARAM keeps the low 16 bits of each coordinate, so negative points work too: -20
    // becomes 0xFFEC, which reads back as -20 when taken as a signed 16-bit number.
    static LPARAM At(int x, int y) { return MAKELPARAM(uint32_t(x), uint32_t(y)); }

    RulesClass TestRules;
    UIArtFiles Files;
    std::vector<std::vector<uint8_t>> Images;
};

TEST_F(ControlsTest, PushButtonSounds)
{
    HWND dialog = Make_Dialog({Item("Button", BS_OWNERDRAW, 1, 4, 4, 60, 14, u"Go")});
    HWND button = GetDlgItem(dialog, 1);
    SendMessageA(button, WM_LBUTTONDOWN, 0, At(5, 5));
    EXPECT_EQ(Sounds, (std::vector<int32_t>{MAIN_BUTTON}));

    // Drawn down after an up: the click; down again without an up: none.
    Record(button).DrawState = 1;
    InvalidateRect(button, nullptr, false);
    UpdateWindow(button);
    InvalidateRect(button, nullptr, false);
    UpdateWindow(button);
    EXPECT_EQ(Sounds, (std::vector<int32_t>{MAIN_BUTTON, CLICK}));
    // Drawing the button up once arms the click again; without this paint the next drawing in the
    // down state would stay silent.
    Record(button).DrawState = 0;
    InvalidateRect(button, nullptr, false);
    UpdateWindow(button);
    Record(button).DrawState = 1;
    InvalidateRect(button, nullptr, false);
    UpdateWindow(button);
    EXPECT_EQ(Sounds, (std::vector<int32_t>{MAIN_BUTTON, CLICK, CLICK}));

    // A button marked for the strip's slide takes no clicks.
    Record(button).FadeMark = true;
    SendMessageA(button, WM_LBUTTONDOWN, 0, At(5, 5));
    // Still the one press and the two drawn clicks from above.
    EXPECT_EQ(Sounds.size(), 3u);
}

TEST_F(ControlsTest, PushButtonFlashesEverySecondUntilTurnedOff)
{
    HWND dialog = Make_Dialog({Item("Button", BS_OWNERDRAW, 1, 4, 4, 60, 14)});
    HWND button = GetDlgItem(dialog, 1);
    Record(button).FrameKind = 3;
    SendMessageA(button, ODM_FLASH, 0, 1);
    std::vector<bool> phases;
    for (int i = 0; i < 3; ++i) {
        // One full period per step. The phase starts off and flips at each tick, giving on, off,
        // on.
        Now += 1000;
        Pump_Timers();
        phases.push_back(Record(button).BlinkPhase);
    }
    EXPECT_EQ(phases, (std::vector<bool>{true, false, true}));
    // The third tick left the phase on, so turning the flash off has to reset the phase as well as
    // stop the blinking. The later jump of 5000 shows that no tick is left over.
    SendMessageA(button, ODM_FLASH, 0, 0);
    EXPECT_FALSE(Record(button).Blinking);
    EXPECT_FALSE(Record(button).BlinkPhase);
    Now += 5000;
    Pump_Timers();
    EXPECT_FALSE(Record(button).BlinkPhase);
}

TEST_F(ControlsTest, CheckBoxClicks)
{
    HWND dialog = Make_Dialog({Item("Button", BS_AUTOCHECKBOX, 5, 4, 4, 80, 12, u"Crates")});
    HWND box = GetDlgItem(dialog, 5);
    struct Case {
        int X, Y;
        int32_t State;
        size_t Commands;
    };
    // Beside the box nothing happens; in it the state flips and the
    // dialog hears the new state.
    const Case cases[] = {{20, 5, 0, 0}, {5, 5, 1, 1}, {5, 5, 0, 2}};
    for (const Case& c : cases) {
        SendMessageA(box, WM_LBUTTONDOWN, 0, At(c.X, c.Y));
        EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), c.State);
        // An ASSERT, because the entries are indexed below and a short list would be read past its
        // end.
        ASSERT_EQ(Dialog_Heard.size(), c.Commands);
    }
    EXPECT_EQ(Dialog_Heard[0].Message, WM_COMMAND);
    // The high word carries the new check state, where a standard button would put its
    // notification code: 1 after the first hit, 0 after the second. The low word is the control's
    // id.
    EXPECT_EQ(HIWORD(Dialog_Heard[0].WParam), 1u);
    EXPECT_EQ(LOWORD(Dialog_Heard[0].WParam), 5u);
    EXPECT_EQ(HIWORD(Dialog_Heard[1].WParam), 0u);
    EXPECT_EQ(Sounds, (std::vector<int32_t>{CHECK, CHECK}));

    // BM_SETCHECK stays here: the standard control keeps its state.
    SendMessageA(box, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), 1);
    // Calling the old procedure goes past the subclass, so it shows the standard control's own
    // state, which is still 0 while the record says 1. Code that needs the real state has to ask
    // through the window.
    EXPECT_EQ(OwnerDraw_Call_Old_Proc(box, BM_GETCHECK, 0, 0), 0);

    Check_Set_Variant_2(box, true);
    EXPECT_TRUE(Check_Variant_2(box));
}

TEST_F(ControlsTest, RadioButtonsStayDownAndUncheckTheirGroup)
{
    // Only the first button has WS_GROUP. The second therefore belongs to the same group, which is
    // what lets checking B clear A.
    HWND dialog = Make_Dialog({Item("Button", BS_AUTORADIOBUTTON | WS_GROUP, 1, 4, 4, 60, 14, u"A"),
                               Item("Button", BS_AUTORADIOBUTTON, 2, 4, 24, 60, 14, u"B")});
    HWND first = GetDlgItem(dialog, 1);
    HWND second = GetDlgItem(dialog, 2);
    SendMessageA(first, WM_LBUTTONDOWN, 0, At(5, 5));
    SendMessageA(first, WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(SendMessageA(first, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(Sounds, (std::vector<int32_t>{CLICK}));

    SendMessageA(second, WM_LBUTTONDOWN, 0, At(5, 5));
    SendMessageA(second, WM_LBUTTONUP, 0, At(5, 5));
    EXPECT_EQ(SendMessageA(second, BM_GETCHECK, 0, 0), 1);
    EXPECT_EQ(SendMessageA(first, BM_GETCHECK, 0, 0), 0);
    // The parent was unlocked again.
    EXPECT_TRUE(LockWindowUpdate(dialog));
    // Gives up the lock that the check itself has just taken, so that the dialog can draw again.
    LockWindowUpdate(nullptr);

    // A checked button sends nothing on.
    const size_t heard = Dialog_Heard.size();
    SendMessageA(second, WM_LBUTTONDOWN, 0, At(5, 5));
    EXPECT_EQ(Dialog_Heard.size(), heard);
    // One click for each of the two buttons that changed; pressing the button that was already
    // checked adds no sound.
    EXPECT_EQ(Sounds.size(), 2u);
}

TEST_F(ControlsTest, TimedTextTypesItselfOut)
{
    HWND dialog = Make_Dialog({Item("Static", 0, 7, 4, 4, 120, 12, u"0123456789")});
    HWND text = GetDlgItem(dialog, 7);
    OwnerDraw::WindowData& record = Record(text);
    record.Set_Text(u"0123456789");
    // The fields are filled by hand in place of a set-up message: an interval of 30, one character
    // per step, and 8 steps beyond the text.
    record.AnimationMode = 1;
    record.TimedInterval = 30;
    record.TimedStep = 1;
    record.TimedExtra = 8;
    // An ordinary paint before the restart message must leave the count at 0, so a repaint from
    // elsewhere cannot start the text early.
    InvalidateRect(text, nullptr, false);
    Pump_Paints();
    EXPECT_EQ(record.TimedCount, 0) << "blank until started";

    SendMessageA(text, ODM_RESTART_TEXT, 0, 0);
    Pump_Paints();
    // Entry 0 is the count after the restart and its first paint; entry k is the count after tick
    // k.
    std::vector<int32_t> counts{record.TimedCount};
    for (int tick = 0; tick < 30; ++tick) {
        Now += 30;
        Pump_Timers();
        counts.push_back(record.TimedCount);
    }
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 3);
    EXPECT_EQ(counts.back(), 19);
    // The timer stopped at the paint that reached 19: no more ticks.
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 19), 30 - 17 + 1);
}

TEST_F(ControlsTest, StaticColourMessage)
{
    HWND dialog = Make_Dialog({Item("Static", 0, 7, 4, 4, 120, 12, u"Title")});
    HWND text = GetDlgItem(dialog, 7);
    Pump_Paints();
    // Clears whatever is still pending, so an update region found below can only come from the
    // colour message.
    ValidateRect(text, nullptr);
    SendMessageA(text, ODM_SET_TEXT_COLOUR, WPARAM(-1), 0);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(text, &update, false)) << "repainted although already yellow";
    Pump_Paints();
    // 0x00FFFF is yellow, since a Windows colour keeps red in the low byte. The text has that
    // colour already, so an explicit colour without a change asks for no repaint, unlike -1 above.
    SendMessageA(text, ODM_SET_TEXT_COLOUR, 0x00FFFF, 0);
    EXPECT_FALSE(GetUpdateRect(text, &update, false));
}

TEST_F(ControlsTest, AnimatedShapeLearnsItsFrameCount)
{
    HWND dialog = Make_Dialog({Item("Static", 0, 7, 4, 4, 120, 60), Item("Static", 0, 8, 4, 100, 40, 12)});
    HWND emblem = GetDlgItem(dialog, 7);
    OwnerDraw::WindowData& record = Record(emblem);
    record.AnimationMode = 4;
    record.AnimationShape = UIShapes[UI_MNBTTN].Shape;
    record.AnimationConvert = Main_Button_Convert();
    record.AnimationStart = Now;
    // The next line calls through the pointer, so a shape that failed to load has to end the test
    // here.
    ASSERT_NE(record.AnimationShape, nullptr);
    const int32_t frames = record.AnimationShape->Get_Frame_Count();
    // The timer is started by hand because the animation fields were written straight into the
    // record. With an interval of 1, each advance of 20 makes it due.
    SetTimer(emblem, STATIC_ANIMATION_TIMER, 1, nullptr);
    Now += 20;
    Pump_Timers();
    // One tick is enough to fill in the count, even though the animation has not been started yet.
    EXPECT_EQ(record.FrameCount, frames);

    // The window to be told travels in WPARAM. From then on the dialog gets one ODM_FRAME_SHOWN
    // per frame, and the total is compared with the frame count below.
    SendMessageA(emblem, ODM_SET_FRAME_NOTIFY, WPARAM(dialog), 0);
    SendMessageA(emblem, ODM_START_ANIMATION, 0, 0);
    EXPECT_TRUE(record.AnimationRunning);
    for (int tick = 0; tick < frames; ++tick) {
        Now += 20;
        Pump_Timers();
    }
    EXPECT_EQ(SendMessageA(emblem, ODM_GET_FRAME, 0, 0), 0) << "wrapped after every frame";
    EXPECT_EQ(int32_t(Dialog_Heard.size()), frames);
    SendMessageA(emblem, ODM_STOP_ANIMATION, 0, 0);
    // The second static never had an animation, and -1 sets that apart from frame 0 of a real one.
    EXPECT_EQ(SendMessageA(GetDlgItem(dialog, 8), ODM_GET_FRAME, 0, 0), -1);
    // The shape belongs to UIShapes, so the record drops its pointer before TearDown frees the
    // art.
    record.AnimationShape = nullptr;
}

TEST_F(ControlsTest, StaticWithoutMoviePlayerStaysBlank)
{
    HWND dialog = Make_Dialog({Item("Static", 0, 7, 4, 4, 120, 60)});
    HWND stage = GetDlgItem(dialog, 7);
    // This test installs no Create_Movie_Handle. Starting by name and starting by number both have
    // to leave the record without a movie.
    SendMessageA(stage, ODM_PLAY_MOVIE_NAMED, 0, LPARAM("intro"));
    EXPECT_EQ(Record(stage).Movie, nullptr);
    SendMessageA(stage, ODM_PLAY_MOVIE, 99, 0);
    EXPECT_EQ(Record(stage).Movie, nullptr);
}

// A movie of three frames that counts what was asked of it.
int32_t Movies_Alive = 0;
class CountedMovie : public MovieHandle {
public:
    CountedMovie()
    {
        Width = 64;
        Height = 48;
        ++Movies_Alive;
    }
    ~CountedMovie() override { --Movies_Alive; }
    // Counts first and compares afterwards: calls one to three return true and the fourth returns
    // false. Is_Finished is already true once Frame reaches 3, before that failing call.
    bool Advance_Frame() override { return ++Frame <= 3; }
    bool Is_Finished() override { return Frame >= 3; }
    // A looping control starts the movie over through this call, so Rewinds counts the loops.
    void Set_Frame(int frame) override
    {
        Frame = frame;
        ++Rewinds;
    }
    int Frame = 0;
    int Rewinds = 0;
};
// A borrowed pointer: the control deletes the movie. It may be read only while that movie is
// alive, which is why the test checks Movies_Alive before looking at Rewinds.
CountedMovie* Last_Movie = nullptr;
MovieHandle* Open_Counted(const char* name, Surface*, const TRect<int>*)
{
    // This one name stands for a movie that cannot be opened, so the control's handling of a null
    // result can be tested.
    if (std::string(name) == "missing") {
        return nullptr;
    }
    Last_Movie = new CountedMovie;
    return Last_Movie;
}

TEST_F(ControlsTest, MoviesLoopOrEndInsideTheStatic)
{
    // The table is global and outlasts the test, so the opener is taken out again at the end;
    // otherwise later tests would find a movie player.
    UIMovieRows.Create_Movie_Handle = Open_Counted;
    HWND dialog = Make_Dialog({Item("Static", 0, 7, 4, 4, 120, 60)});
    HWND stage = GetDlgItem(dialog, 7);
    SendMessageA(stage, ODM_PLAY_MOVIE_NAMED, 0, LPARAM("missing"));
    EXPECT_EQ(Record(stage).Movie, nullptr);

    // The loop flag is set before the movie starts and applies to the one played next.
    SendMessageA(stage, ODM_LOOP_MOVIE, 1, 0);
    SendMessageA(stage, ODM_PLAY_MOVIE_NAMED, 0, LPARAM("intro"));
    ASSERT_NE(Record(stage).Movie, nullptr);
    RECT client;
    GetClientRect(stage, &client);
    EXPECT_EQ(client.right, 64) << "the control takes the movie's size";
    // Four ticks are one more than the movie has frames, so a looping movie has to rewind at least
    // once, and one that does not loop has to end.
    for (int tick = 0; tick < 4; ++tick) {
        Now += 34;
        Pump_Timers();
    }
    EXPECT_EQ(Movies_Alive, 1);
    EXPECT_GE(Last_Movie->Rewinds, 1);

    SendMessageA(stage, ODM_LOOP_MOVIE, 0, 0);
    // Starting a movie while another is playing replaces it: the new one raises the count and the
    // deleted one lowers it, leaving 1.
    SendMessageA(stage, ODM_PLAY_MOVIE_NAMED, 0, LPARAM("outro"));
    EXPECT_EQ(Movies_Alive, 1) << "the old movie ended";
    for (int tick = 0; tick < 4; ++tick) {
        Now += 34;
        Pump_Timers();
    }
    // A movie that ends without looping is deleted and its pointer cleared, so from here on
    // Last_Movie must not be read.
    EXPECT_EQ(Record(stage).Movie, nullptr);
    EXPECT_EQ(Movies_Alive, 0);
    UIMovieRows.Create_Movie_Handle = nullptr;
}

TEST_F(ControlsTest, MissingPiecesLeaveTheFrames)
{
    // The pictures go before the dialog is made, so even the first paint has to do without them.
    OwnerDraw_Free_Images();
    HWND dialog = Make_Dialog({Item("ScrollBar", SBS_VERT, 9, 4, 4, 12, 150),
                               Item("Button", BS_OWNERDRAW, 1, 40, 4, 60, 14, u"Go")});
    HWND bar = GetDlgItem(dialog, 9);
    InvalidateRect(bar, nullptr, false);
    UpdateWindow(bar);
    InvalidateRect(GetDlgItem(dialog, 1), nullptr, false);
    UpdateWindow(GetDlgItem(dialog, 1));
    TRect<int> rect;
    ASSERT_TRUE(OwnerDraw_Control_Rect(bar, rect));
    // The frame ring lies on the bar's edge.
    EXPECT_EQ(AlternateSurface->Get_Pixel({rect.X, rect.Y + rect.Height / 2}),
              unsigned(OwnerDraw_Colour_To_Pixel(OWNER_DRAW_FRAME_COLOUR)));
}

TEST(OwnerDrawScrollThumb, HeightAndTravel)
{
    struct Case {
        int32_t Trough, Maximum, Height, Travel;
    };
    // A maximum of 0 or less and a trough of nothing still give a thumb.
    const Case cases[] = {{200, 100, 15, 185}, {200, 1, 172, 28}, {200, 0, 172, 28},
                          {200, -5, 172, 28},  {0, 100, 1, 1},     {-10, 3, 1, 1}};
    for (const Case& c : cases) {
        const ScrollThumb thumb = OwnerDraw_Scroll_Thumb(c.Trough, c.Maximum);
        EXPECT_EQ(thumb.Height, c.Height) << c.Trough << " " << c.Maximum;
        EXPECT_EQ(thumb.Travel, c.Travel) << c.Trough << " " << c.Maximum;
    }
}

TEST_F(ControlsTest, ScrollBarValues)
{
    HWND dialog = Make_Dialog({Item("ScrollBar", SBS_VERT, 9, 4, 4, 12, 150)});
    HWND bar = GetDlgItem(dialog, 9);
    // The bar sends its scroll messages to the Owner in its record, so the test names the dialog
    // that listens.
    Record(bar).Owner = dialog;
    SendMessageA(bar, SBM_SETPOS, 40, 0);
    // A position of 0 sent this way is ignored and the 40 stays. SBM_SETSCROLLINFO below is the
    // message that does move the bar to 0.
    SendMessageA(bar, SBM_SETPOS, 0, 0);
    EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 40);
    SCROLLINFO info;
    info.nMax = 50;
    info.nPos = 0;
    SendMessageA(bar, SBM_SETSCROLLINFO, 0, LPARAM(&info));
    EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 0);

    // A double click on the down arrow: two steps.
    RECT client;
    GetClientRect(bar, &client);
    Dialog_Heard.clear();
    // The point lies 5 pixels above the bottom edge, inside the down arrow. The last notification
    // carries the code in its low word and the new position, 2, in its high word.
    SendMessageA(bar, WM_LBUTTONDBLCLK, 0, At(5, client.bottom - 5));
    EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 2);
    ASSERT_FALSE(Dialog_Heard.empty());
    EXPECT_EQ(Dialog_Heard.back().Message, WM_VSCROLL);
    EXPECT_EQ(LOWORD(Dialog_Heard.back().WParam), SB_LINEDOWN);
    EXPECT_EQ(HIWORD(Dialog_Heard.back().WParam), 2u);

    SendMessageA(bar, WM_LBUTTONUP, 0, At(5, client.bottom - 5));
    EXPECT_EQ(LOWORD(Dialog_Heard.back().WParam), SB_ENDSCROLL);
}

TEST_F(ControlsTest, ScrollBarRepeatsWhileHeldAndReturnsTheCapture)
{
    HWND dialog = Make_Dialog({Item("ScrollBar", SBS_VERT, 9, 4, 4, 12, 150)});
    HWND bar = GetDlgItem(dialog, 9);
    OwnerDraw::WindowData& record = Record(bar);
    record.Owner = dialog;
    // With this set, the end of a press hands the mouse capture to the dialog; the check after the
    // button is released depends on it.
    SendMessageA(bar, ODM_RETURN_CAPTURE, 0, 1);
    RECT client;
    GetClientRect(bar, &client);
    POINT arrow{5, client.bottom - 5};
    ClientToScreen(bar, &arrow);
    // A timer message carries no mouse position, so the real cursor is placed over the arrow as
    // well as sending the point with the press.
    SetCursorPos(arrow.x, arrow.y);
    POINT local{5, client.bottom - 5};
    SendMessageA(bar, WM_LBUTTONDOWN, 0, At(local.x, local.y));
    EXPECT_EQ(record.Position, 1);
    EXPECT_EQ(GetCapture(), bar);
    // The press steps once immediately. The first repeat waits for 500, so nothing moves at 499
    // and the next unit brings position 2; after that each 25 adds one, and four of them make 6.
    Now += 499;
    Pump_Timers();
    EXPECT_EQ(record.Position, 1);
    Now += 1;
    Pump_Timers();
    EXPECT_EQ(record.Position, 2);
    for (int i = 0; i < 4; ++i) {
        Now += 25;
        Pump_Timers();
    }
    EXPECT_EQ(record.Position, 6);
    SendMessageA(bar, WM_LBUTTONUP, 0, At(local.x, local.y));
    EXPECT_EQ(GetCapture(), dialog);
    // A long wait after the release shows that the repeat timer is gone and not just between two
    // ticks.
    Now += 1000;
    Pump_Timers();
    EXPECT_EQ(record.Position, 6);
    ReleaseCapture();
}

TEST_F(ControlsTest, ProgressBarWithoutRangeIsEmpty)
{
    HWND dialog = Make_Dialog({Item("msctls_progress32", 0, 9, 4, 4, 100, 10)});
    HWND bar = GetDlgItem(dialog, 9);
    // Minimum and maximum are equal, so there is no width to take a fraction of. Position 50 is
    // also the maximum, yet the bar must stay empty: the pixel near its left edge keeps the
    // background colour.
    SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(50u, 50u));
    SendMessageA(bar, PBM_SETPOS, 50, 0);
    InvalidateRect(bar, nullptr, false);
    Pump_Paints();
    TRect<int> rect;
    ASSERT_TRUE(OwnerDraw_Control_Rect(bar, rect));
    EXPECT_EQ(AlternateSurface->Get_Pixel({rect.X + 2, rect.Y + rect.Height / 2}), 0x8410u);
    SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0u, 100u));
    // Positions beyond the range are cut to it, so 150 is stored as 100.
    SendMessageA(bar, PBM_SETPOS, 150, 0);
    EXPECT_EQ(Record(bar).Position, 100);
}

TEST_F(ControlsTest, TrackbarSnapsToItsStep)
{
    HWND dialog = Make_Dialog({Item("msctls_trackbar32", 0, 9, 4, 4, 160, 16)});
    HWND bar = GetDlgItem(dialog, 9);
    SendMessageA(bar, TBM_SETRANGE, 0, MAKELPARAM(0u, 100u));
    SendMessageA(bar, ODM_SET_STEP, 0, 5);
    SendMessageA(bar, ODM_SET_SOUND, 1, 0);
    OwnerDraw::WindowData& record = Record(bar);
    EXPECT_TRUE(record.ShowValue);

    Dialog_Heard.clear();
    // The dialog hears about a position set by message, with the value in the high word, but the
    // click is kept for changes made with the mouse.
    SendMessageA(bar, TBM_SETPOS, 0, 40);
    ASSERT_EQ(Dialog_Heard.size(), 1u);
    EXPECT_EQ(HIWORD(Dialog_Heard[0].WParam), 40u);
    EXPECT_TRUE(Sounds.empty()) << "no click for a set position";

    // The thumb dragged to where the value is 37.
    RECT client;
    GetClientRect(bar, &client);
    const int32_t track = client.right - 50 - 13;
    // The press lands on the thumb itself, located through ThumbOffset, so it starts a drag.
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(record.ThumbOffset + 6, client.bottom - 2));
    EXPECT_TRUE(record.Dragging);
    // Works back from the value 37 to a mouse position on the track. With a step of 5 the result
    // is 35, which is both the nearest multiple and the one below, so this case does not tell
    // rounding from cutting off.
    const int x = 37 * track / 101 + 1 + 6 + 1;
    SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, At(x, client.bottom - 2));
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 35);
    EXPECT_EQ(Sounds, (std::vector<int32_t>{CLICK}));
    SendMessageA(bar, WM_LBUTTONUP, 0, At(x, client.bottom - 2));
    EXPECT_EQ(GetCapture(), nullptr);

    // A range of no width: the thumb at the start, the value the minimum.
    SendMessageA(bar, TBM_SETRANGE, 0, MAKELPARAM(20u, 20u));
    EXPECT_EQ(record.ThumbOffset, 0);
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 20);
    // With a span of 0 there is nothing to scale a mouse position by, so pressing far along the
    // track still gives the minimum, 20.
    SendMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, At(100, client.bottom - 2));
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 20);
}

TEST_F(ControlsTest, TrackbarReadsTheStandardControlFirst)
{
    HWND dialog = Make_Dialog({Item("msctls_trackbar32", 0, 9, 4, 4, 160, 16)});
    HWND bar = GetDlgItem(dialog, 9);
    // Range and position are put into the standard control behind the record's back, and the
    // record is then marked as not knowing its range. The first question has to fetch them:
    // position 15, and a span of 30 - 10 = 20.
    OwnerDraw_Call_Old_Proc(bar, TBM_SETRANGE, 0, MAKELPARAM(10u, 30u));
    OwnerDraw_Call_Old_Proc(bar, TBM_SETPOS, 1, 15);
    Record(bar).RangeSpan = 0;
    Record(bar).RangeKnown = false;
    EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 15);
    EXPECT_EQ(Record(bar).RangeSpan, 20);
}

// Random presses, moves, releases, lost captures, timers and ranges (none,
// one value, reversed) keep the value inside its range and end with the
// capture released.
TEST_F(ControlsTest, ValueControlsSurviveRandomInput)
{
    HWND dialog = Make_Dialog({Item("ScrollBar", SBS_VERT, 9, 4, 4, 12, 150),
                               Item("msctls_trackbar32", 0, 10, 40, 4, 160, 16)});
    HWND bar = GetDlgItem(dialog, 9);
    HWND slider = GetDlgItem(dialog, 10);
    Record(bar).Owner = dialog;
    // A fixed seed replays the same input, so the step number printed by a failing check can be
    // reached again.
    uint32_t seed = 12345;
    const auto next = [&](uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so the lowest eight are dropped before
        // the remainder is taken.
        return (seed >> 8) % bound;
    };
    const int32_t ranges[][2] = {{0, 0}, {0, 1}, {5, -5}, {-20, 20}, {0, 100}};
    for (int step = 0; step < 3000; ++step) {
        HWND target = next(2) == 0 ? bar : slider;
        // Coordinates run from -20 to 179, so some points fall outside the controls, as they do
        // when the mouse is dragged away with the button held.
        const LPARAM point = At(int(next(200)) - 20, int(next(200)) - 20);
        switch (next(9)) {
        case 0: SendMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, point); break;
        case 1: SendMessageA(target, WM_MOUSEMOVE, next(2) != 0 ? MK_LBUTTON : 0, point); break;
        case 2: SendMessageA(target, WM_LBUTTONUP, 0, point); break;
        case 3: SendMessageA(target, WM_LBUTTONDBLCLK, MK_LBUTTON, point); break;
        case 4: ReleaseCapture(); break;
        case 5: Now += next(600); Pump_Timers(); break;
        case 6: {
            const auto& range = ranges[next(5)];
            SendMessageA(bar, SBM_SETRANGE, 0, range[1]);
            // The trackbar gets both ends packed into 16 bits each, so -5 travels as 0xFFFB. The
            // scroll bar gets only the upper end and so sees 0, 1, -5, 20 or 100.
            SendMessageA(slider, TBM_SETRANGE, 0, MAKELPARAM(uint32_t(range[0]) & 0xFFFF, uint32_t(range[1]) & 0xFFFF));
            break;
        }
        // Steps run from -1 to 5, so zero and a negative step are tried as well.
        case 7: SendMessageA(slider, ODM_SET_STEP, 0, LPARAM(next(7)) - 1); break;
        default:
            SetCursorPos(int(next(300)), int(next(300)));
            InvalidateRect(target, nullptr, false);
            Pump_Paints();
            break;
        }
        const OwnerDraw::WindowData& scroll = Record(bar);
        // Repeats the bar's own reading of its maximum: 0 stands for 100, and a negative value
        // such as -5 counts as 1.
        const int32_t m = scroll.RangeMax == 0 ? 100 : std::max(1, scroll.RangeMax);
        ASSERT_GE(scroll.Position, 0) << step;
        ASSERT_LE(scroll.Position, m) << step;
        const OwnerDraw::WindowData& track = Record(slider);
        ASSERT_GE(track.Position, 0) << step;
        // Position is counted from the range's minimum, so -20 to 20 allows 0 to 40. The reversed
        // range from 5 to -5 has a span of -10, which leaves 0 as the only legal position.
        ASSERT_LE(track.Position, std::max(0, track.RangeSpan)) << step;
    }
    SendMessageA(bar, WM_LBUTTONUP, 0, 0);
    SendMessageA(slider, WM_LBUTTONUP, 0, 0);
    EXPECT_NE(GetCapture(), bar);
    EXPECT_NE(GetCapture(), slider);
    ReleaseCapture();
}

TEST(OwnerDrawHotkey, Names)
{
    struct Case {
        uint32_t Hotkey;
        const char16_t* Name;
    };
    // The high byte holds the modifiers, Shift 1, Ctrl 2 and Alt 4, and the low byte the key, so 3
    // with F5 reads Ctrl+Shift+F5. A left arrow with the 8 bit gives an empty name.
    const Case cases[] = {
        {(0x03u << 8) | VK_F5, u"Ctrl+Shift+F5"},
        {(0x04u << 8) | 'A', u"Alt+A"},
        {(0x08u << 8) | VK_LEFT, u""},
        {VK_F12, u"F12"},
        {(0x01u << 8) | VK_SPACE, u"Shift+Space"},
        {0, u""},
    };
    for (const Case& c : cases) {
        WideChar name[64];
        // The buffer starts with a letter in it, so an expected empty name passes only if the
        // function really wrote the terminator.
        name[0] = 'x';
        Hotkey_Name(c.Hotkey, name, 64);
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(name)), c.Name) << c.Hotkey;
    }
}

TEST(OwnerDrawTooltips, KeyTableAndTheDemoTexts)
{
    // Both sizes are pinned, so a change to the tooltip table has to change these numbers too.
    EXPECT_EQ(Tooltip_Table_Keys(), 313);
    EXPECT_EQ(Tooltip_Table_Rows(), 702);

    content::FileList files;
    ASSERT_TRUE(content::Generate_Start_Up_Strings(files));
    ASSERT_EQ(files.back().Name, "KVO.CSF");
    // The file object reads from this buffer, so the copy has to stay alive and unchanged until
    // the labels have been read.
    std::vector<uint8_t> bytes = files.back().Bytes;
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    ASSERT_TRUE(file.Open(FILE_READ));
    CSFHeader header;
    ASSERT_TRUE(Read_CSF_Header(file, header));
    std::vector<StringFileLabel> labels;
    Read_CSF_Labels(file, header.LabelCount, header.StringCount, labels);
    std::vector<std::string> names;
    for (const StringFileLabel& label : labels) names.push_back(label.Name);
    for (int32_t i = 0; i < Tooltip_Table_Keys(); ++i) {
        // The comparison is exact, including case. A key without a label in the generated strings
        // is printed by name.
        EXPECT_NE(std::find(names.begin(), names.end(), Tooltip_Table_Key(i)), names.end()) << Tooltip_Table_Key(i);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "GUI:ToolTip"), names.end());
}

TEST_F(ControlsTest, TooltipKeys)
{
    std::vector<DialogItem> items;
    for (uint32_t id : {1670u, 1737u, 1472u, 0u, 1234u}) {
        items.push_back(Item("Button", BS_OWNERDRAW, id, 4, int16_t(items.size() * 16), 40, 12));
    }
    struct Case {
        int32_t Dialog;
        uint32_t Control;
        int32_t Variant;
        GameType Type;
        int32_t MatchKind;
        const char* Key;
    };
    // The key can depend on more than the control. 1670 gives three different keys in three
    // dialogs, and 1737 changes with its variant. In dialog 279 the match key needs both
    // GAME_INTERNET and kind 2; changing either one gives the cancel key. Dialog 293 has a general
    // tip for 1234, while 226 has none.
    const Case cases[] = {
        {226, 1670, 0, GAME_NORMAL, 0, "STT:MainButtonMovies"},
        {256, 1670, 0, GAME_NORMAL, 0, "STT:SingleButtonBack"},
        {293, 1670, 0, GAME_NORMAL, 0, "KXN:FLTFactionBack"},
        {293, 1234, 0, GAME_NORMAL, 0, "FLT:FactionSelectToolTip"},
        {293, 0, 0, GAME_NORMAL, 0, nullptr},
        {182, 1737, 3, GAME_NORMAL, 0, "STT:ConfirmExitButtonLeaveEx"},
        {182, 1737, 2, GAME_NORMAL, 0, "STT:ConfirmExitButtonLeave"},
        {182, 1737, 1, GAME_NORMAL, 0, "STT:Empty"},
        {279, 1472, 0, GAME_INTERNET, 2, "KXN:FLTMatchBack"},
        {279, 1472, 0, GAME_INTERNET, 1, "STT:KXNMatchCancel"},
        {279, 1472, 0, GAME_SKIRMISH, 2, "STT:KXNMatchCancel"},
        {226, 1234, 0, GAME_NORMAL, 0, nullptr},
    };
    for (const Case& c : cases) {
        HWND dialog = Make_Dialog(items, c.Dialog);
        HWND control = nullptr;
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            if (uint32_t(GetDlgCtrlID(child)) == c.Control) {
                control = child;
            }
        }
        ASSERT_NE(control, nullptr);
        Control_Set_Variant(control, c.Variant);
        Session.Type = c.Type;
        Session.MatchKind = c.MatchKind;
        const char* key = OwnerDraw_Control_Tooltip(dialog, control);
        // A missing tip is a null pointer, from which no std::string can be built, so both sides
        // are turned into a readable word first.
        EXPECT_EQ(std::string(key != nullptr ? key : "(none)"), std::string(c.Key != nullptr ? c.Key : "(none)"))
            << c.Dialog << " " << c.Control;
        DestroyWindow(dialog);
    }
    // Session is global, so the match kind set by the cases is put back.
    Session.MatchKind = 0;
    // A dialog without a record has no tips.
    HWND plain = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 10, 10, Main, nullptr, nullptr, nullptr);
    EXPECT_EQ(OwnerDraw_Control_Tooltip(plain, plain), nullptr);
}

TEST_F(ControlsTest, TooltipShownOverAnotherRestoresItFirst)
{
    PrimarySurface->Fill(0x1234);
    OwnerDraw_Tooltip_Show(RECT{10, 10, 110, 30}, u"first", Main);
    OwnerDraw_Tooltip_Show(RECT{50, 20, 150, 40}, nullptr, Main);
    // This point lies only in the first tip's rectangle. It has its old colour again, so showing
    // the second tip restored the pixels under the first.
    EXPECT_EQ(PrimarySurface->Get_Pixel({15, 15}), 0x1234u);
    EXPECT_NE(PrimarySurface->Get_Pixel({100, 30}), 0x1234u);
    // Erasing takes the pixels away but keeps the tip, so drawing can bring it back; hiding ends
    // it. Each returns false when repeated, since there is nothing left to take away.
    EXPECT_TRUE(OwnerDraw_Tooltip_Erase());
    EXPECT_FALSE(OwnerDraw_Tooltip_Erase());
    EXPECT_EQ(PrimarySurface->Get_Pixel({100, 30}), 0x1234u);
    EXPECT_TRUE(OwnerDraw_Tooltip_Draw(false));
    EXPECT_TRUE(OwnerDraw_Tooltip_Hide());
    EXPECT_FALSE(OwnerDraw_Tooltip_Hide());
    EXPECT_EQ(PrimarySurface->Get_Pixel({100, 30}), 0x1234u);
}

}  // namespace

namespace {

INT_PTR Plain_Dialog(HWND dialog, uint32_t message, WPARAM, LPARAM)
{
    if (message != WM_PAINT) {
        return 0;
    }
    // The background is drawn directly. BeginPaint and EndPaint are there to clear the update
    // region, without which the paint message would keep coming.
    OwnerDraw_Draw_Background(dialog);
    PAINTSTRUCT paint;
    BeginPaint(dialog, &paint);
    EndPaint(dialog, &paint);
    return 1;
}

// One control of the picture: its class, style, ID, title and place.
struct Placed {
    const char* Class;
    uint32_t Style;
    uint32_t Id;
    const char16_t* Title;
    RECT Place;
};

// Printable ASCII, 6 pixels wide, each character its own pattern of dots.
std::vector<uint8_t> Dotted_Font()
{
    FontDescription description;
    description.Rows = 8;
    description.LineHeight = 9;
    for (WideChar code = 0x20; code < 0x7F; ++code) {
        FontGlyph glyph;
        glyph.Code = code;
        glyph.Width = 6;
        for (int row = 0; row < 8; ++row) {
            // Mixes the code with the row number and keeps the high five bits. For 'A' in row 0,
            // 0x41 * 3 = 0xC3, combined with 0x10 gives 0xD3, and the mask leaves 0xD0.
            glyph.Bitmap.push_back(code == 0x20 ? 0 : uint8_t(((code * (row + 3)) ^ (code >> 2)) & 0xF8));
        }
        description.Glyphs.push_back(glyph);
    }
    return Build_Range_Font(description);
}

TEST(OwnerDrawControls, EveryControlInEachState)
{
    SdlScreen screen(800, 600);
    ASSERT_TRUE(screen.Started);
    BitFont font;
    ASSERT_TRUE(Load_Font_Bytes(font, Dotted_Font()));
    BitText printer;
    BitFont* const saved_font = GameFont;
    // GameFont and GameText point at local objects, so both have to be set back before the
    // function returns.
    GameFont = &font;
    GameText = &printer;
    UIArtFiles files;
    Init_UI_Art();
    OwnerDraw_Load_Images();
    Install_Owner_Draw_Hooks();
    OwnerDraw_Last_Button_Letter = 'u';
    AlternateSurface->Fill(0);

    const Placed placed[] = {
        {"Button", BS_OWNERDRAW, 1, u"Up", {20, 20, 140, 40}},
        {"Button", BS_OWNERDRAW, 2, u"Down", {20, 50, 140, 76}},
        {"Button", BS_OWNERDRAW | WS_DISABLED, 3, u"Disabled", {20, 86, 140, 116}},
        {"Button", BS_OWNERDRAW, 4, u"Strip", {160, 20, 300, 50}},
        {"Button", BS_OWNERDRAW, 5, u"Flash", {160, 60, 300, 90}},
        {"Button", BS_OWNERDRAW | WS_DISABLED, 6, u"Framed", {160, 100, 300, 130}},
        {"Button", BS_AUTOCHECKBOX, 10, u"Checked", {20, 140, 160, 158}},
        {"Button", BS_AUTOCHECKBOX, 11, u"Unchecked", {20, 162, 160, 180}},
        {"Button", BS_AUTOCHECKBOX, 12, u"Left", {20, 184, 160, 202}},
        {"Button", BS_AUTOCHECKBOX, 13, u"Right", {20, 206, 160, 224}},
        {"Button", BS_AUTOCHECKBOX | WS_DISABLED, 14, u"Off", {20, 228, 160, 246}},
        {"Button", BS_AUTORADIOBUTTON, 15, u"Radio", {160, 140, 300, 164}},
        {"Button", BS_GROUPBOX, 16, u"Group", {320, 20, 500, 120}},
        {"Button", BS_GROUPBOX, 17, u"", {320, 130, 500, 200}},
        {"Static", SS_CENTER, 20, u"Centred", {20, 260, 200, 276}},
        {"Static", WS_DISABLED, 21, u"Disabled", {20, 280, 200, 296}},
        {"ScrollBar", SBS_VERT, 30, u"", {520, 20, 540, 220}},
        {"ScrollBar", SBS_VERT, 31, u"", {550, 20, 570, 220}},
        {"msctls_progress32", 0, 40, u"", {20, 320, 220, 332}},
        {"msctls_progress32", 0, 41, u"", {20, 340, 220, 352}},
        {"msctls_progress32", 0, 42, u"", {20, 360, 220, 372}},
        {"msctls_trackbar32", 0, 50, u"", {20, 390, 260, 414}},
        {"msctls_hotkey32", 0, 60, u"", {20, 430, 200, 452}},
    };
    DialogTemplate layout;
    layout.Style = WS_CHILD | WS_VISIBLE;
    layout.Width = 100;
    layout.Height = 100;
    for (const Placed& p : placed) {
        // The items get no sizes here; the MoveWindow calls below give them their places in
        // pixels.
        layout.Items.push_back(Test_Dialog_Item(p.Class, p.Style, p.Id));
    }
    const std::vector<uint8_t> image = Write_Dialog_Template(layout);
    HWND dialog = CreateDialogIndirectParamA(nullptr, image.data(), image.size(), MainWindow, Plain_Dialog, 0);
    ASSERT_NE(dialog, nullptr);
    MoveWindow(dialog, 0, 0, 800, 600, false);
    for (const Placed& p : placed) {
        MoveWindow(GetDlgItem(dialog, p.Id), p.Place.left, p.Place.top, p.Place.right - p.Place.left,
                   p.Place.bottom - p.Place.top, false);
    }
    // Sent before the subclassing, so it goes to the standard hotkey control.
    SendMessageA(GetDlgItem(dialog, 60), HKM_SETHOTKEY, (0x03u << 8) | VK_F5, 0);
    OwnerDraw_Subclass_Dialog(dialog, 0);
    for (const Placed& p : placed) {
        // The template items carry no titles; the texts go straight into the records, which exist
        // only after the subclassing.
        OwnerDraw_Find_Record(GetDlgItem(dialog, p.Id))->Set_Text(p.Title);
    }
    const auto record = [&](uint32_t id) -> OwnerDraw::WindowData& {
        return *OwnerDraw_Find_Record(GetDlgItem(dialog, id));
    };
    // The states are written into the records so that one picture can hold them side by side
    // without any mouse input. Controls not touched here show their starting state.
    record(2).DrawState = 1;
    record(4).FrameKind = 1;
    record(5).FrameKind = 2;
    record(5).BlinkPhase = true;
    record(6).FrameKind = 3;
    SendMessageA(GetDlgItem(dialog, 10), BM_SETCHECK, 1, 0);
    Check_Set_Variant_1(GetDlgItem(dialog, 12), true);
    SendMessageA(GetDlgItem(dialog, 12), BM_SETCHECK, 1, 0);
    Check_Set_Variant_1(GetDlgItem(dialog, 13), true);
    Check_Set_Variant_2(GetDlgItem(dialog, 13), true);
    SendMessageA(GetDlgItem(dialog, 15), BM_SETCHECK, 1, 0);
    SendMessageA(GetDlgItem(dialog, 31), SBM_SETRANGE, 0, 100);
    SendMessageA(GetDlgItem(dialog, 31), SBM_SETPOS, 100, 0);
    SendMessageA(GetDlgItem(dialog, 41), PBM_SETPOS, 50, 0);
    SendMessageA(GetDlgItem(dialog, 42), PBM_SETPOS, 100, 0);
    SendMessageA(GetDlgItem(dialog, 50), TBM_SETRANGE, 0, MAKELPARAM(0u, 100u));
    SendMessageA(GetDlgItem(dialog, 50), TBM_SETPOS, 0, 60);

    InvalidateRect(dialog, nullptr, false);
    UpdateWindow(dialog);
    // The tip covers the trackbar's lower right corner, from 240 to 260 across and 408 to 414
    // down. That overlap is what the repaint below relies on.
    OwnerDraw_Tooltip_Show(RECT{240, 408, 440, 440}, u"A tip", dialog);
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> shown = screen.Read_Back(width, height);
    ASSERT_EQ(width, 800);
    Check_Picture("OwnerDrawControls", shown, width, height);

    // A paint under the tip takes it away and puts it back: the same picture.
    InvalidateRect(GetDlgItem(dialog, 50), nullptr, false);
    UpdateWindow(GetDlgItem(dialog, 50));
    const std::vector<uint32_t> painted_again = screen.Read_Back(width, height);
    // Compared with the picture read a moment ago and not with the stored one, so a failure here
    // points at the tip's handling and not at the drawing of a control.
    EXPECT_EQ(Picture_CRC(painted_again, width, height), Picture_CRC(shown, width, height));
    EXPECT_TRUE(OwnerDraw_Tooltip.Shown);
    EXPECT_FALSE(OwnerDraw_Tooltip.Erased);

    DestroyWindow(dialog);
    Release_Owner_Draw();
    // The table of hooks is global as well; an empty one keeps what was installed here from
    // reaching later tests.
    OwnerDrawRows = OwnerDrawRowTable{};
    Free_UI_Art();
    Release_Side_Mixfiles();
    GameText = nullptr;
    GameFont = saved_font;
}

}  // namespace
