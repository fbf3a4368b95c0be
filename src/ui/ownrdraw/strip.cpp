/*
 * Runs the slide that opens and closes the shell's button strip, and sorts dialogs and their
 * controls into the ID sets of strip.h that decide who takes part. OwnerDraw_Set_Strip_Frame must
 * have marked a dialog's record before a slide is asked for; without that both slide entry points
 * return false. An opening slide runs at once inside OwnerDraw_Fade_In. A closing one is only
 * flagged by OwnerDraw_Fade_In_Async, which keeps the program running until OwnerDraw_Fade_Control
 * has drawn it and cleared FadePending. Both draw through OwnerDraw_Fade, which gets the pieces of
 * each step from Slide_Step, a calculation that touches no window or surface. The rest prepares
 * the child controls: frame kinds, fade marks and animation state in their records.
 */
#include "ui/ownrdraw/strip.h"

#include <algorithm>
#include <memory>

#include "app/globals.h"
#include "app/message_pump.h"
#include "graphics/surface/ddraw_setup.h"
#include "app/surfaces.h"
#include "audio/audio_engine.h"
#include "foundation/clock.h"
#include "game/main_loop.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/dsurface.h"
#include "io/file/game_file.h"
#include "net/session/session.h"
#include "platform/win32/win32.h"
#include "rules/rules.h"
#include "platform/win32/user/controls.h"
#include "ui/dialogs/appearance.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/dialogs/dialog_stack.h"
#include "ui/dialogs/window_data.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/static.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/screens/shell_frames.h"
#include "ui/screens/ui_art.h"

using namespace OwnerDrawStrip;

namespace {

// The wait after each step, so six layout buttons give 15 steps and at least 450 ms for a whole
// slide.
constexpr uint32_t SLIDE_PAUSE_MS = 30;
// How often the closing wait looks again.
constexpr uint32_t CLOSING_POLL_MS = 16;
constexpr int32_t PICTURE_AREA_ID = 1818;
constexpr ShapeFlags SLIDE_FLAGS = ShapeFlags(0x400);

// The strip animation's shape file; the emblem loaded from it, over a copy
// of its bytes of its own (the archive that held them may close).
const char* StripAnimationName = "SDWRNANM.SHP";
// Declared before StripEmblem on purpose: statics are destroyed in reverse order, so at exit the
// shape goes while its bytes still exist.
std::vector<uint8_t> StripEmblemBytes;
std::unique_ptr<ShapeFile> StripEmblem;

int32_t Dialog_Id_Of(HWND dialog)
{
    return OwnerDraw_Window_Field(dialog);
}

// Takes a pointer to member, not a value, so a caller can name a sound while Rules is still null;
// the result is then -1.
int32_t Sound(int32_t RulesClass::*sound)
{
    return Rules != nullptr ? Rules->*sound : -1;
}

// The frame of a piece whose phase is k = step − offset: before, during
// (0..5) or after.
int32_t Phase_Frame(int32_t k, int32_t before, int32_t running, int32_t after)
{
    if (k < 0) {
        return before;
    }
    // Six running steps, k = 0..5. The 6 added in Slide_Steps relies on this length, so the two
    // must change together.
    return k <= 5 ? running : after;
}

// The count travels as an address in the LPARAM. The button is judged against its direct parent,
// because the enumeration also reaches children of children. Returning true keeps it going.
bool Count_Strip_Button(HWND child, LPARAM count)
{
    HWND dialog = GetParent(child);
    if (IsWindowVisible(child) && OwnerDraw_Is_Strip_Owner_Button(dialog, child)) {
        ++*reinterpret_cast<int32_t*>(count);
    }
    return true;
}

bool Count_Back_Button(HWND child, LPARAM count)
{
    HWND dialog = GetParent(child);
    if (IsWindowVisible(child) && OwnerDraw_Is_Back_Owner_Button(dialog, child)) {
        ++*reinterpret_cast<int32_t*>(count);
    }
    return true;
}

// A shape must be drawn with the converter that belongs to its art. The multiplayer button, the
// sidebar top and the warning panel share the default one.
ConvertClass* Slide_Convert(SlideShape shape)
{
    switch (shape) {
    case SLIDE_BUTTONS:
        return Shell_Button_Convert();
    case SLIDE_SCORE_TITLE:
    case SLIDE_SCORE_BACKGROUND:
        return Score_Convert();
    default:
        return Shell_Convert();
    }
}

const ShapeFile* Slide_Shape(SlideShape shape)
{
    // Indexed by the SlideShape value, so the order here must follow that enum exactly. The shape
    // found may be null, which OwnerDraw_Fade checks.
    static constexpr UIShapeId SLOTS[] = {UI_SDBTNANM, UI_SDMPBTN, UI_SDTP, UI_SDWRNTMP, UI_SCORE_TITLE,
                                          UI_SCORE_BACKGROUND};
    return UIShapes[SLOTS[shape]].Shape;
}

SlideInputs Slide_Inputs(HWND dialog)
{
    SlideInputs in;
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(dialog);
    if (record != nullptr) {
        in.Lobby = record->LobbyFlag;
        in.Chat = record->ChatFlag;
        in.Score = record->ScoreFlag;
    }
    // IsWindowVisible also looks at the parents, so a hidden dialog counts no buttons at all.
    in.Visible = OwnerDraw_Count_Strip_Buttons(dialog);
    in.HasBack = OwnerDraw_Has_Back_Button(dialog);
    // Without a layout Buttons stays 0, and Slide_Steps(0) still gives 9 steps, so the slide keeps
    // its timing and its closing message.
    if (ShellFrame == nullptr) {
        return in;
    }
    const ShellLayout& shell = *ShellFrame;
    in.Buttons = shell.ButtonCount;
    in.SlotHeight = shell.AnimatedButtons.Height;
    in.StripX = shell.AnimatedButtons.X;
    in.StripY = shell.AnimatedButtons.Y;
    in.SidebarBottomY = shell.SidebarBottom.Y;
    in.SidebarTopX = shell.SidebarTop.X;
    in.SidebarTopY = shell.SidebarTop.Y;
    in.WarningX = shell.WarningPanel.X;
    in.WarningY = shell.WarningPanel.Y;
    in.MultiplayerX = shell.MultiplayerButton.X;
    in.MultiplayerY = shell.MultiplayerButton.Y;
    // The score title sits 80 pixels further right once the screen is at least 800 wide. The shift
    // is made here, so Slide_Step can use ScoreX as it is.
    in.ScoreX = shell.MainScreen.X + (ScreenRect.Width >= 800 ? 80 : 0);
    in.ScoreY = shell.MainScreen.Y;
    return in;
}

// The strip column (and the score title) from AlternateSurface to the
// screen, shifted by the main window's client origin.
void Copy_Strip_To_Screen(const SlideInputs& in)
{
    if (PrimarySurface == nullptr || AlternateSurface == nullptr || ShellFrame == nullptr) {
        return;
    }
    const ShellLayout& shell = *ShellFrame;
    // AlternateSurface is addressed in client coordinates and PrimarySurface in screen
    // coordinates; only the destination gets the offset.
    POINT origin{0, 0};
    ClientToScreen(MainWindow, &origin);
    auto copy = [&](const TRect<int>& source) {
        if (source.Width > 0 && source.Height > 0) {
            const TRect<int> destination{source.X + origin.x, source.Y + origin.y, source.Width, source.Height};
            PrimarySurface->Copy_From_Rect(destination, *AlternateSurface, source, false, true);
        }
    };
    // The strip's lower edge. With the strip at Y 200 and six slots of 40 it is 440; in a chat
    // dialog whose warning panel starts at 100, the copied column is then 340 high instead of 240.
    const int32_t bottom = shell.AnimatedButtons.Y + in.Buttons * in.SlotHeight;
    if (in.Chat) {
        copy({shell.WarningPanel.X, shell.WarningPanel.Y, shell.WarningPanel.Width, bottom - shell.WarningPanel.Y});
    } else {
        copy({shell.AnimatedButtons.X, shell.AnimatedButtons.Y, shell.AnimatedButtons.Width,
              bottom - shell.AnimatedButtons.Y});
    }
    if (in.Score) {
        copy(shell.MainScreen);
    }
}

}  // namespace

namespace OwnerDrawStrip {

std::vector<int32_t> Slide_Offsets(int32_t buttons)
{
    const int32_t b = std::max(0, buttons);
    std::vector<int32_t> offsets(size_t(b) + 3);
    // Each slot starts one step after the slot above it, which makes the buttons move in a wave
    // from top to bottom.
    for (int32_t i = 0; i < b; ++i) {
        offsets[size_t(i)] = i + 1;
    }
    offsets[size_t(b)] = 0;
    // The sidebar top starts last, after the last slot has begun. For six buttons the offsets are
    // 1..6 for the slots, 0 for the multiplayer button, 9 for the sidebar top and 0 for the score
    // title.
    offsets[size_t(b) + 1] = b + 3;
    offsets[size_t(b) + 2] = 0;
    return offsets;
}

int32_t Slide_Steps(int32_t buttons)
{
    const std::vector<int32_t> offsets = Slide_Offsets(buttons);
    // The latest start plus its six running steps. For six buttons that is 9 + 6 = 15, so the
    // sidebar top runs in steps 9 to 14 and the slide ends with its last frame. The count doesn't
    // depend on which pieces the dialog really has.
    return *std::max_element(offsets.begin(), offsets.end()) + 6;
}

std::vector<SlideDraw> Slide_Step(const SlideInputs& in, int32_t step, bool moving_in)
{
    std::vector<SlideDraw> pieces;
    const int32_t b = std::max(0, in.Buttons);
    const std::vector<int32_t> offsets = Slide_Offsets(b);
    auto k_of = [&](size_t index) { return step - offsets[index]; };
    // Chooses the frame for the direction: running frames count down from run_in when moving in
    // and up from run_out when moving out. With (10, 1, 10, 5, 1, 10) a button moving in shows 10,
    // then 10 down to 5, then rests at 1; moving out it shows 1, then 5 up to 10, then stays at
    // 10.
    auto pick = [&](int32_t k, int32_t before_in, int32_t before_out, int32_t run_in, int32_t run_out,
                    int32_t after_in, int32_t after_out) {
        return Phase_Frame(k, moving_in ? before_in : before_out, moving_in ? run_in - k : run_out + k,
                           moving_in ? after_in : after_out);
    };

    if (in.Lobby) {
        const int32_t k = k_of(size_t(b));
        if (k < 0 && moving_in) {
            pieces.push_back({SLIDE_MULTIPLAYER, 6, in.MultiplayerX, in.MultiplayerY});
            pieces.push_back({SLIDE_MULTIPLAYER, 7, in.MultiplayerX, in.MultiplayerY});
        } else {
            pieces.push_back({SLIDE_MULTIPLAYER, pick(k, 6, 0, 6, 1, 0, 6), in.MultiplayerX, in.MultiplayerY});
        }
    }
    if (in.Chat) {
        const int32_t k = k_of(size_t(b) + 1);
        // While it runs, two shapes are drawn, and the warning panel must come second to lie over
        // the sidebar top. Before and after, a single sidebar-top frame stands for both.
        if (k >= 0 && k <= 5) {
            pieces.push_back({SLIDE_SIDEBAR_TOP, 1, in.SidebarTopX, in.SidebarTopY});
            pieces.push_back({SLIDE_WARNING, moving_in ? 5 - k : k, in.WarningX, in.WarningY});
        } else {
            const int32_t frame = k < 0 ? (moving_in ? 0 : 1) : (moving_in ? 1 : 0);
            pieces.push_back({SLIDE_SIDEBAR_TOP, frame, in.WarningX, in.WarningY});
        }
    }
    // A slot height of 0 (missing art) still takes its steps, all slots at
    // the strip's top.
    const int32_t base_y = in.StripY + (in.Lobby ? in.SlotHeight : 0);
    // The visible count is held within the layout's slots, because k_of indexes the offsets by
    // slot and more buttons than slots would read the entries of other pieces.
    const int32_t buttons = std::min(std::max(0, in.Visible), b);
    // The last slot is left out when a back button takes its place. With six slots, two visible
    // buttons and a back button, slots 0 and 1 are buttons, 2 to 4 are empty and the back button
    // has the timing of slot 5.
    const int32_t empties = in.HasBack ? b - 1 : b;
    for (int32_t i = 0; i < buttons; ++i) {
        pieces.push_back(
            {SLIDE_BUTTONS, pick(k_of(size_t(i)), 10, 1, 10, 5, 1, 10), in.StripX, base_y + i * in.SlotHeight});
    }
    for (int32_t i = buttons; i < empties; ++i) {
        pieces.push_back(
            {SLIDE_BUTTONS, pick(k_of(size_t(i)), 10, 0, 16, 11, 0, 10), in.StripX, base_y + i * in.SlotHeight});
    }
    // The test for b > 0 protects the index b - 1, which would wrap to a huge value for an empty
    // layout.
    if (in.HasBack && b > 0) {
        // It moves in time with the last slot but is placed from the sidebar's bottom edge, not
        // from the strip's top, so it stays at the bottom whatever the slot count.
        pieces.push_back({SLIDE_BUTTONS, pick(k_of(size_t(b) - 1), 10, 1, 10, 5, 1, 10), in.StripX,
                          in.SidebarBottomY - in.SlotHeight});
    }
    if (in.Score) {
        // The score title has offset 0 and so runs in steps 0 to 5. Moving in it ends on frame 0
        // of the title and keeps it; moving out it gives way to the plain background.
        const int32_t k = k_of(size_t(b) + 2);
        if (k < 0) {
            pieces.push_back({moving_in ? SLIDE_SCORE_BACKGROUND : SLIDE_SCORE_TITLE, 0, in.ScoreX, in.ScoreY});
        } else if (k <= 5) {
            pieces.push_back({SLIDE_SCORE_TITLE, moving_in ? 5 - k : k, in.ScoreX, in.ScoreY});
        } else {
            pieces.push_back({moving_in ? SLIDE_SCORE_TITLE : SLIDE_SCORE_BACKGROUND, 0, in.ScoreX, in.ScoreY});
        }
    }
    return pieces;
}

}  // namespace OwnerDrawStrip

void OwnerDraw_Wait(uint32_t milliseconds)
{
    Frame_Sleep(milliseconds);
}

bool OwnerDraw_Is_Animated_Dialog_Id(int32_t dialog_id)
{
    return Contains(ANIMATED_DIALOGS, dialog_id);
}

bool OwnerDraw_Is_Small_Frame_Dialog(int32_t dialog_id)
{
    return Contains(SMALL_FRAME_DIALOGS, dialog_id);
}

bool OwnerDraw_Is_Strip_Dialog(HWND dialog)
{
    return Contains(STRIP_DIALOGS, Dialog_Id_Of(dialog));
}

bool OwnerDraw_Is_Animated_Dialog(HWND dialog)
{
    return OwnerDraw_Is_Animated_Dialog_Id(Dialog_Id_Of(dialog));
}

// Sets the two fields that Slide_Applies tests. The list used is wider than STRIP_DIALOGS: 182,
// for one, gets the strip frame and the slide but is no strip dialog for
// OwnerDraw_Is_Strip_Dialog.
bool OwnerDraw_Set_Strip_Frame(HWND dialog)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(dialog);
    if (record == nullptr || !Contains(STRIP_FRAME_DIALOGS, record->DialogId)) {
        return false;
    }
    record->FrameKind = 1;
    record->FadeEnabled = true;
    return true;
}

// FadeEnabled is left alone, but kind 2 alone already keeps the dialog from sliding. No ID is in
// both frame lists, so the two setters never compete for a dialog.
bool OwnerDraw_Set_Small_Frame(HWND dialog)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(dialog);
    if (record == nullptr || !OwnerDraw_Is_Small_Frame_Dialog(record->DialogId)) {
        return false;
    }
    record->FrameKind = 2;
    return true;
}

// Wider than its name: the title (1684), the animated picture (1820) and the map picture (1128)
// also count in their dialogs. Code that needs real buttons must use
// OwnerDraw_Is_Strip_Owner_Button.
bool OwnerDraw_Is_Strip_Button(HWND dialog, HWND control)
{
    const int32_t d = Dialog_Id_Of(dialog);
    const int32_t c = GetDlgCtrlID(control);
    return (c == 1684 && Contains(TITLE_DIALOGS, d)) || (c == 1820 && OwnerDraw_Is_Animated_Dialog_Id(d)) ||
           (c == 1128 && Contains(MAP_PICTURE_DIALOGS, d)) || Contains(STRIP_BUTTONS, d, c);
}

bool OwnerDraw_Is_Back_Button(HWND dialog, HWND control)
{
    return Contains(BACK_BUTTONS, Dialog_Id_Of(dialog), GetDlgCtrlID(control));
}

bool OwnerDraw_Is_Small_Dialog_Button(HWND dialog, HWND control)
{
    return Contains(SMALL_DIALOG_BUTTONS, Dialog_Id_Of(dialog), GetDlgCtrlID(control));
}

bool OwnerDraw_Is_Main_Menu_Logo(HWND dialog, HWND control)
{
    return Dialog_Id_Of(dialog) == 226 && GetDlgCtrlID(control) == 1821;
}

bool OwnerDraw_Is_Owner_Push_Button(HWND control)
{
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(control);
    // The button type is only the low four bits of the style; the mask drops the other bits, such
    // as WS_CHILD and WS_VISIBLE, before the comparison.
    return record != nullptr && record->Kind == ODK_BUTTON && Window_Class_Is(control, "Button") &&
           (uint32_t(GetWindowLongA(control, GWL_STYLE)) & 0xF) == BS_OWNERDRAW;
}

bool OwnerDraw_Is_Strip_Owner_Button(HWND dialog, HWND control)
{
    return OwnerDraw_Is_Owner_Push_Button(control) && OwnerDraw_Is_Strip_Button(dialog, control);
}

bool OwnerDraw_Is_Back_Owner_Button(HWND dialog, HWND control)
{
    return OwnerDraw_Is_Owner_Push_Button(control) && OwnerDraw_Is_Back_Button(dialog, control);
}

bool OwnerDraw_Is_Framed_Button(HWND dialog, HWND control)
{
    return Session.Is_Dialog_Layout_Scaled() &&
           (OwnerDraw_Is_Strip_Owner_Button(dialog, control) || OwnerDraw_Is_Back_Owner_Button(dialog, control));
}

bool OwnerDraw_Is_Help_Line(HWND dialog, HWND control)
{
    return GetDlgCtrlID(control) == 1685 && Dialog_Has_Help_Line(Dialog_Id_Of(dialog));
}

bool OwnerDraw_Classify_Frame(HWND child, LPARAM)
{
    HWND dialog = GetParent(child);
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(child);
    if (record == nullptr) {
        return true;
    }
    // The strip and back test must come first, since the tables overlap: control 2 of dialog 252
    // is in both BACK_BUTTONS and SMALL_DIALOG_BUTTONS. As an owner-drawn button it gets kind 1 or
    // 2 here, while control 1 of the same dialog gets 3. A control in neither group keeps its
    // FrameKind.
    if (OwnerDraw_Is_Strip_Owner_Button(dialog, child) || OwnerDraw_Is_Back_Owner_Button(dialog, child)) {
        record->FrameKind = Session.Is_Dialog_Layout_Scaled() ? 2 : 1;
    } else if (OwnerDraw_Is_Small_Dialog_Button(dialog, child)) {
        record->FrameKind = 3;
    }
    return true;
}

bool OwnerDraw_Mark_Fade_Child(HWND child, LPARAM mark)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(child);
    if (record == nullptr) {
        return true;
    }
    HWND dialog = GetParent(child);
    const int32_t d = Dialog_Id_Of(dialog);
    const int32_t c = GetDlgCtrlID(child);
    // The same test serves marking and unmarking, so the second pass reaches the children marked
    // by the first as long as their IDs, records and button styles stay unchanged.
    const bool hidden =
        (c == 1684 && (Contains(STRIP_DIALOGS, d) || Contains(FADE_TITLE_DIALOGS, d))) ||
        (c == 1685 && Dialog_Has_Help_Line(d)) || (c == 1820 && OwnerDraw_Is_Animated_Dialog_Id(d)) ||
        (c == 1128 && Contains(MAP_PICTURE_DIALOGS, d)) ||
        ((c == 1772 || c == 1448) && Contains(FADE_LOBBY_DIALOGS, d)) || Contains(FADE_SCORE_CONTROLS, d, c) ||
        OwnerDraw_Is_Strip_Owner_Button(dialog, child) || OwnerDraw_Is_Back_Owner_Button(dialog, child);
    if (hidden) {
        // The record may be found again: a class procedure may have run.
        OwnerDraw_Set_Fade_Mark(child, mark != 0);
    }
    return true;
}

void OwnerDraw_Classify_Frames(HWND dialog)
{
    EnumChildWindows(dialog, OwnerDraw_Classify_Frame, 0);
}

void OwnerDraw_Mark_Fade_Children(HWND dialog)
{
    EnumChildWindows(dialog, OwnerDraw_Mark_Fade_Child, 1);
}

void OwnerDraw_Unmark_Fade_Children(HWND dialog)
{
    EnumChildWindows(dialog, OwnerDraw_Mark_Fade_Child, 0);
}

// Counts again on every call, so the result follows buttons shown or hidden since the last slide.
int32_t OwnerDraw_Count_Strip_Buttons(HWND dialog)
{
    int32_t count = 0;
    EnumChildWindows(dialog, Count_Strip_Button, LPARAM(&count));
    return count;
}

bool OwnerDraw_Has_Back_Button(HWND dialog)
{
    int32_t count = 0;
    EnumChildWindows(dialog, Count_Back_Button, LPARAM(&count));
    return count > 0;
}

// Only success is remembered. After a missing or empty file the next call tries again, so callers
// must accept null each time.
ShapeFile* OwnerDraw_Strip_Emblem()
{
    if (StripEmblem != nullptr) {
        return StripEmblem.get();
    }
    GameFileClass file(StripAnimationName);
    if (!file.Is_Available() || file.Size() <= 0) {
        return nullptr;
    }
    const int32_t size = file.Size();
    bool allocated = false;
    auto* data = static_cast<uint8_t*>(Load_File_Data(StripAnimationName, allocated));
    if (data == nullptr) {
        return nullptr;
    }
    StripEmblemBytes.assign(data, data + size);
    // The loader reports whether the buffer was allocated for this call. Only then is it ours to
    // delete; otherwise it belongs to someone else and must be left alone.
    if (allocated) {
        delete[] data;
    }
    StripEmblem = std::make_unique<ShapeFile>(StripEmblemBytes.data(), size);
    return StripEmblem.get();
}

void OwnerDraw_Free_Strip_Art()
{
    // The shape goes before the bytes it was built on. OwnerDraw_Start_Animation keeps the raw
    // emblem pointer in control records, so no control may draw with it after this. A later
    // request loads the file afresh.
    StripEmblem.reset();
    StripEmblemBytes.clear();
}

// Sorts a child into timed text (mode 1), picture (2) or shape (4) and fills its record; other
// children are left as they are. Only the strip emblem gets a timer here.
bool OwnerDraw_Start_Animation(HWND child, LPARAM)
{
    HWND dialog = GetParent(child);
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(child);
    if (record == nullptr) {
        return true;
    }
    const int32_t d = Dialog_Id_Of(dialog);
    const int32_t c = GetDlgCtrlID(child);
    // Timed text leaves early: its record gets the speed and sound, but no start time and no
    // timer.
    if (Control_Has_Timed_Text(dialog, child)) {
        record->AnimationMode = 1;
        record->AnimationRunning = false;
        record->TimedInterval = Timed_Text_Interval(dialog, child);
        record->TimedStep = Timed_Text_Step(dialog, child);
        record->TimedExtra = Timed_Text_Extra(dialog, child);
        // Only 1780 of the score screens types with a sound.
        record->TimedSound = record->AnimationSpecial = Timed_Text_Sound(dialog, child);
        return true;
    }
    uint32_t interval = 0;
    if (Control_Is_Picture_Static(dialog, child)) {
        record->AnimationMode = 2;
    } else {
        ShapeFile* shape = nullptr;
        ConvertClass* convert = nullptr;
        if (c == 1820 && OwnerDraw_Is_Animated_Dialog_Id(d)) {
            shape = OwnerDraw_Strip_Emblem();
            convert = Shell2_Convert();
            interval = 1;
        } else if (d == 148 && c >= 1770 && c <= 1772) {
            static constexpr UIShapeId CAMPAIGN[] = {UI_CAMPAIGN_A, UI_CAMPAIGN_BC, UI_CAMPAIGN_S};
            shape = UIShapes[CAMPAIGN[c - 1770]].Shape;
            convert = Campaign_Menu_Convert();
        } else if (c == 1835 && (d == 259 || d == 3015)) {
            shape = UIShapes[UI_SCORE_ANIM].Shape;
            convert = Score_Convert();
        } else {
            return true;
        }
        record->AnimationMode = 4;
        record->AnimationShape = shape;
        record->AnimationConvert = convert;
    }
    record->CurrentFrame = 0;
    // The static times its frames in milliseconds.
    record->AnimationStart = Get_Msec_Count();
    record->FrameInterval = interval;
    if (interval != 0) {
        SetTimer(child, STATIC_ANIMATION_TIMER, interval, nullptr);
        // The record is looked up afresh after SetTimer, and AnimationRunning is set only if it is
        // still in shape mode.
        if (OwnerDraw::WindowData* same = OwnerDraw_Find_Record(child);
            same != nullptr && same->AnimationMode == 4) {
            same->AnimationRunning = true;
        }
    } else if (record->AnimationMode == 4 && record->AnimationShape != nullptr) {
        record->FrameCount = record->AnimationShape->Get_Frame_Count();
    }
    return true;
}

bool OwnerDraw_Restart_Child(HWND child, LPARAM)
{
    if (Control_Has_Timed_Text(GetParent(child), child)) {
        SendMessageA(child, ODM_RESTART_TEXT, 0, 0);
    }
    return true;
}

void OwnerDraw_Start_Animations(HWND dialog)
{
    EnumChildWindows(dialog, OwnerDraw_Start_Animation, 0);
}

// Despite its general name, this restarts the text of the timed-text children and leaves the
// others alone.
void OwnerDraw_Enum_Children(HWND dialog)
{
    EnumChildWindows(dialog, OwnerDraw_Restart_Child, 0);
}

void OwnerDraw_Fade(HWND dialog, bool moving_in)
{
    // Read once before the loop, so all steps use the same places and button count even if the
    // dialog changes meanwhile.
    const SlideInputs in = Slide_Inputs(dialog);
    const int32_t steps = Slide_Steps(in.Buttons);
    const TRect<int> window = AlternateSurface != nullptr
                                  ? TRect<int>{0, 0, AlternateSurface->Get_Width(), AlternateSurface->Get_Height()}
                                  : TRect<int>{};
    for (int32_t step = 0; step < steps; ++step) {
        if (AlternateSurface != nullptr && ShellFrame != nullptr) {
            for (const SlideDraw& piece : Slide_Step(in, step, moving_in)) {
                const ShapeFile* shape = Slide_Shape(piece.Shape);
                ConvertClass* convert = Slide_Convert(piece.Shape);
                // Missing art drops only this piece; the other pieces and the timing go on.
                if (shape == nullptr || convert == nullptr) {
                    continue;
                }
                const Point2D at(piece.X, piece.Y);
                Draw_Shape_Frame(AlternateSurface, convert, shape, piece.Frame, &at, &window, SLIDE_FLAGS, nullptr,
                                 1000, 0, 1000, nullptr, 0, 0, 0);
            }
            Copy_Strip_To_Screen(in);
        }
        // The loop holds its caller until the slide ends, so the audio has to be serviced from
        // inside it.
        Audio_Service();
        OwnerDraw_Wait(SLIDE_PAUSE_MS);
    }
    if (moving_in) {
        OwnerDraw_Play_Sound(Sound(&RulesClass::ShellButtonSlideSound));
        if (Mouse != nullptr) {
            // Hides can be nested, so one call may not bring the cursor back. The loop ends only
            // because Show_Mouse lowers the level.
            while (Mouse->Get_Hide_Level() > 0) {
                Mouse->Show_Mouse();
            }
        }
        // SendMessageA returns only after the dialog has handled the message, so that handler may
        // already have changed or closed the dialog when this function returns.
        SendMessageA(dialog, ODM_SLID_IN, 0, 0);
    } else {
        SendMessageA(dialog, ODM_SLID_OUT, 0, 0);
    }
}

namespace {

// The slides run only for a visible strip dialog in the normal layout.
bool Slide_Applies(HWND dialog)
{
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(dialog);
    return record != nullptr && !Session.Is_Dialog_Layout_Scaled() && record->FadeEnabled &&
           record->FrameKind == 1 && IsWindowVisible(dialog);
}

}  // namespace

bool OwnerDraw_Fade_In(HWND dialog)
{
    if (!Slide_Applies(dialog)) {
        return false;
    }
    OwnerDraw_Play_Sound(Sound(&RulesClass::GUIMoveInSound));
    // The earlier state is kept and put back, so a dialog that was disabled before the slide isn't
    // enabled by it.
    const bool enabled = IsWindowEnabled(dialog);
    EnableWindow(dialog, false);
    OwnerDraw_Mark_Fade_Children(dialog);
    OwnerDraw_Fade(dialog, true);
    OwnerDraw_Unmark_Fade_Children(dialog);
    EnableWindow(dialog, enabled);
    // The marked children were left out during the slide; this asks for a repaint that can show
    // them, without erasing the background first.
    InvalidateRect(dialog, nullptr, false);
    return true;
}

// The closing slide, in spite of its name. It draws nothing itself: it raises FadePending and
// waits for OwnerDraw_Fade_Control to clear it. True means the slide was asked for, not that it
// finished, since the wait can also end by timeout, by Dialog_Run_Frame or by the dialog's end.
bool OwnerDraw_Fade_In_Async(HWND dialog, uint32_t timeout_ms)
{
    if (!Slide_Applies(dialog)) {
        return false;
    }
    OwnerDraw_Play_Sound(Sound(&RulesClass::GUIMoveOutSound));
    const bool enabled = IsWindowEnabled(dialog);
    EnableWindow(dialog, false);
    OwnerDraw_Mark_Fade_Children(dialog);
    if (OwnerDraw::WindowData* record = OwnerDraw_Find_Record(dialog); record != nullptr) {
        record->FadePending = true;
    }
    InvalidateRect(dialog, nullptr, false);
    const uint32_t start = Get_Msec_Count();
    for (;;) {
        // The dialog may be destroyed by what the pump runs.
        const OwnerDraw::WindowData* record = IsWindow(dialog) ? OwnerDraw_Find_Record(dialog) : nullptr;
        // The record is fetched on every pass, never kept across Dialog_Run_Frame. A timeout of 0
        // ends the wait on the first pass, before any frame is run.
        if (record == nullptr || !record->FadePending || Get_Msec_Count() - start >= timeout_ms) {
            break;
        }
        if (Dialog_Run_Frame()) {
            break;
        }
        OwnerDraw_Wait(CLOSING_POLL_MS);
    }
    // The wait may have ended because the dialog was destroyed; then there is nothing left to
    // restore.
    if (IsWindow(dialog)) {
        OwnerDraw_Unmark_Fade_Children(dialog);
        EnableWindow(dialog, enabled);
    }
    return true;
}

void OwnerDraw_Fade_Control(HWND dialog)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(dialog);
    if (record == nullptr || !record->FadePending) {
        return;
    }
    // The movie is stopped before the slide starts, as OwnerDraw_Fade doesn't return until all its
    // steps are drawn.
    if (HWND picture = GetDlgItem(dialog, PICTURE_AREA_ID); picture != nullptr) {
        SendMessageA(picture, ODM_STOP_MOVIE, 0, 0);
    }
    OwnerDraw_Fade(dialog, false);
    // ODM_SLID_OUT has been handled by now and the record may be gone, hence the new lookup. The
    // flag is cleared only after the last step, so the loop in OwnerDraw_Fade_In_Async can't take
    // a half-drawn slide for a finished one.
    if (OwnerDraw::WindowData* same = OwnerDraw_Find_Record(dialog); same != nullptr) {
        same->FadePending = false;
    }
}
