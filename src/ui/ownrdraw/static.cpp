/*
 * Draws static controls as text, as text revealed step by step, as a picture, as an animated shape
 * or as a movie. AnimationMode in the window record chooses: 0 plain text, 1 timed text, 2 a
 * picture, 3 a shape shown once, 4 a running shape; a movie, while one is held, replaces them all.
 * Timers mostly just invalidate the window, and the next paint draws and moves the text or frame
 * on. Text and shapes share one timer, movies have their own.
 */
#include "ui/ownrdraw/static.h"

#include <algorithm>
#include <cstring>

#include "app/surfaces.h"
#include "foundation/clock.h"
#include "graphics/movie/movie_handle.h"
#include "graphics/movie/movie_play.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "io/file/bare_name.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/window_data.h"
#include "ui/mapsel/ms_anim.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

// In milliseconds, so a movie is advanced at most about 29 times a second.
constexpr uint32_t MOVIE_PERIOD = 34;
constexpr uint32_t STRIP_ANIMATION_PERIOD = 100;
constexpr size_t MOVIE_NAME_LENGTH = 64;

bool Is_One_Of(int32_t id, std::initializer_list<int32_t> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The dialogs whose strip shows the animated emblem (control 1820).
bool Is_Animated_Dialog(int32_t id)
{
    return Is_One_Of(id, {148, 187, 213, 214, 215, 216, 226, 230, 231, 243, 244, 245, 254, 256, 257,
                          270, 271, 274, 276, 278, 279, 284, 285, 290, 293, 297, 700, 3014, 3015});
}

// The shape animations that run at 100 ms; the others as fast as timers go.
uint32_t Animation_Period(HWND window)
{
    HWND parent = GetParent(window);
    // A parent without a record counts as dialog 0, which none of the cases below match.
    const OwnerDraw::WindowData* dialog = parent != nullptr ? OwnerDraw_Find_Record(parent) : nullptr;
    const int32_t dialog_id = dialog != nullptr ? dialog->DialogId : 0;
    const int32_t id = GetDlgCtrlID(window);
    if ((id == 1820 && Is_Animated_Dialog(dialog_id)) || (dialog_id == 148 && id >= 1770 && id <= 1772) ||
        (id == 1835 && (dialog_id == 259 || dialog_id == 3015))) {
        return STRIP_ANIMATION_PERIOD;
    }
    // SetTimer raises a period of 0 to its own minimum.
    return 0;
}

// A starting delay and not the pace of the frames: nothing here moves AnimationStart, so once the
// interval has passed the frame stays due. With a start of 1000 and an interval of 200 it is not
// due at 1200 but is at 1201.
bool Frame_Due(const OwnerDraw::WindowData& record)
{
    return Get_Msec_Count() - record.AnimationStart > record.FrameInterval;
}

// Also runs with no movie held: deleting null does nothing, and so does stopping a timer that is
// not set. Clearing the pointer lets Paint draw the control again.
void End_Movie(HWND window, OwnerDraw::WindowData& record)
{
    delete record.Movie;
    record.Movie = nullptr;
    KillTimer(window, STATIC_MOVIE_TIMER);
}

void Start_Movie(HWND window, OwnerDraw::WindowData& record, const char* name)
{
    // Runs before the checks, so a name that is refused still ends the movie being shown.
    End_Movie(window, record);
    TRect<int> rect;
    if (name == nullptr || !Is_Bare_File_Name(name, MOVIE_NAME_LENGTH) || AlternateSurface == nullptr ||
        UIMovieRows.Create_Movie_Handle == nullptr || !OwnerDraw_Control_Rect(window, rect)) {
        return;
    }
    const TRect<int> whole{0, 0, AlternateSurface->Get_Width(), AlternateSurface->Get_Height()};
    MovieHandle* movie = UIMovieRows.Create_Movie_Handle(name, AlternateSurface, &whole);
    if (movie == nullptr) {
        return;
    }
    // Held before the window is moved, because the move sends messages back to this control and
    // Paint has to stay out while a movie has the surface.
    record.Movie = movie;
    movie->Set_Position(rect.X, rect.Y);
    // The control keeps its place in its dialog and takes the movie's size.
    RECT place{};
    GetWindowRect(window, &place);
    // GetWindowRect answers screen coordinates, while MoveWindow wants a child's place in its
    // parent's client area.
    POINT corner{place.left, place.top};
    if (HWND parent = GetParent(window); parent != nullptr) {
        ScreenToClient(parent, &corner);
    }
    MoveWindow(window, corner.x, corner.y, movie->Width, movie->Height, false);
    SetTimer(window, STATIC_MOVIE_TIMER, MOVIE_PERIOD, nullptr);
}

uint32_t Print_Flags(uint32_t style)
{
    // Centring is tested first and wins when both bits are set.
    if ((style & SS_CENTER) != 0) {
        return 0x11;
    }
    if ((style & SS_RIGHT) != 0) {
        return 0x12;
    }
    return 0x10;
}

// Centred along an axis where the rectangle is larger, else from its edge.
Point2D Centred(const TRect<int>& rect, int32_t width, int32_t height)
{
    // A width of 40 in a rectangle at 10 that is 100 wide lands at 10 + 30 = 40; a width of 120
    // starts at 10.
    return {rect.Width > width ? rect.X + (rect.Width - width) / 2 : rect.X,
            rect.Height > height ? rect.Y + (rect.Height - height) / 2 : rect.Y};
}

// Draws the text and, in mode 1, reveals more of it for the next paint. The count moves on with
// paints and not with timer ticks, so a repaint for another reason advances it too.
void Draw_Text(HWND window, OwnerDraw::WindowData& record, const TRect<int>& rect)
{
    const uint32_t style = uint32_t(GetWindowLongA(window, GWL_STYLE));
    if (!record.Text.Is_Empty()) {
        const COLORREF colour = (style & WS_DISABLED) != 0 ? OwnerDraw_Colours.Disabled_Text : record.TextColour;
        const RECT box{rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height};
        OwnerDraw_Draw_Text_Box(*AlternateSurface, record.Text.Peek(), box, record.Font, colour, Print_Flags(style),
                                record.LineValue, record.TimedExtra, record.TimedCount, 0);
    }
    OwnerDraw_Play_Sound(record.TimedSound);
    if (record.AnimationMode == 1) {
        // With 10 characters and a TimedExtra of 4 the count runs to 15; from 1 in steps of 2 that
        // takes seven paints.
        const int32_t whole = int32_t(record.Text.Length()) + record.TimedExtra + 1;
        if (record.TimedCount < whole) {
            // A step of 0 or less counts as 1, or the text would never be finished and its timer
            // would never stop.
            record.TimedCount += std::max(1, record.TimedStep);
        }
        if (record.TimedCount >= whole) {
            // AnimationRunning stays set: Paint draws mode 1 only while it is, so clearing it
            // would make the finished text vanish at the next paint.
            KillTimer(window, STATIC_ANIMATION_TIMER);
        }
    }
}

void Draw_Picture(HWND window, OwnerDraw::WindowData& record, const TRect<int>& rect)
{
    // Put back first, so that nothing of the frame drawn before shows around the new one.
    OwnerDraw_Put_Background(record, rect);
    if (record.AnimationMode == 2) {
        if (record.Picture != nullptr) {
            const Point2D at = Centred(rect, record.Picture->Get_Width(), record.Picture->Get_Height());
            OwnerDraw_Copy_Keyed(*AlternateSurface, *record.Picture, rect, at.X, at.Y);
        }
        return;
    }
    if (record.AnimationShape == nullptr) {
        return;
    }
    const ShapeFile& shape = *record.AnimationShape;
    const Point2D at = Centred(rect, shape.Get_Width(), shape.Get_Height());
    const TRect<int> clip{0, 0, AlternateSurface->Get_Width(), AlternateSurface->Get_Height()};
    Draw_Shape_Frame(AlternateSurface, record.AnimationConvert, &shape, record.CurrentFrame, &at, &clip,
                     ShapeFlags(0x400), nullptr, 1000, 0, 0, nullptr, 0, 0, 0);
    // The frame moves on after the drawing, so the window notified is told the frame the next
    // paint will show. With 8 frames, 7 is followed by 0.
    if (record.AnimationMode == 4 && record.AnimationRunning) {
        ++record.CurrentFrame;
        if (record.CurrentFrame >= record.FrameCount) {
            record.CurrentFrame = 0;
        }
        if (record.FrameNotify != nullptr) {
            SendMessageA(record.FrameNotify, ODM_FRAME_SHOWN, WPARAM(record.CurrentFrame), LPARAM(window));
        }
    }
}

void Paint(HWND window, OwnerDraw::WindowData& record)
{
    TRect<int> rect;
    // A movie draws to the surface itself, and a control marked for the strip's slide stays
    // hidden, so both are left alone.
    if (record.FadeMark || record.Movie != nullptr || AlternateSurface == nullptr ||
        !OwnerDraw_Control_Rect(window, rect)) {
        return;
    }
    // Comes before the fill and the drawing, which would otherwise be part of the kept background.
    OwnerDraw_Keep_Background(record, rect);
    if (record.FillBackground) {
        AlternateSurface->Fill_Rect(rect, OwnerDraw_Colour_To_Pixel(record.FillColour));
    }
    const int32_t mode = record.AnimationMode;
    // Timed text that is not running draws nothing at all until ODM_RESTART_TEXT starts it.
    if (mode == 0 || (mode == 1 && record.AnimationRunning)) {
        Draw_Text(window, record, rect);
    } else if (mode >= 2 && mode <= 4 && Frame_Due(record)) {
        Draw_Picture(window, record, rect);
    }
}

void Timer(HWND window, OwnerDraw::WindowData& record, uintptr_t id)
{
    if (id == STATIC_MOVIE_TIMER) {
        MovieHandle* movie = record.Movie;
        if (movie == nullptr) {
            return;
        }
        // Only a movie that reports a new frame asks for a repaint.
        if (movie->Advance_Frame()) {
            InvalidateRect(window, nullptr, false);
        }
        if (movie->Is_Finished()) {
            // A looping movie goes back to frame 1 and keeps its timer; any other is deleted, so
            // the movie pointer must not be used after this.
            if (record.MovieLoops != 0) {
                movie->Set_Frame(1);
            } else {
                End_Movie(window, record);
            }
        }
        return;
    }
    const int32_t mode = record.AnimationMode;
    if (mode == 1) {
        // Draw_Text does the counting and stops the timer at the end.
        InvalidateRect(window, nullptr, true);
        return;
    }
    if (mode < 2 || mode > 4 || !Frame_Due(record)) {
        return;
    }
    // Modes 2 and 3 show one still image: the first tick after the delay asks for its paint and
    // the timer is done.
    if (mode != 4) {
        InvalidateRect(window, nullptr, true);
        KillTimer(window, STATIC_ANIMATION_TIMER);
        return;
    }
    if (record.AnimationRunning) {
        InvalidateRect(window, nullptr, true);
    }
    // The count is taken from the shape at the first tick that is due; until then Draw_Picture's
    // wrap holds the frame at 0.
    if (record.FrameCount == 0) {
        KillTimer(window, STATIC_ANIMATION_TIMER);
        if (record.AnimationShape != nullptr) {
            record.FrameCount = record.AnimationShape->Get_Frame_Count();
            SetTimer(window, STATIC_ANIMATION_TIMER, uint32_t(record.FrameCount), nullptr);
        }
    }
}

void Destroy(HWND window, OwnerDraw::WindowData& record)
{
    record.Free_Background();
    // A shape that is not owned belongs to someone else and is only left behind, not deleted.
    if (record.OwnsAnimationShape) {
        delete record.AnimationShape;
        record.AnimationShape = nullptr;
        record.OwnsAnimationShape = false;
    }
    if ((record.AnimationMode == 1 && record.AnimationRunning) || record.AnimationMode == 4) {
        KillTimer(window, STATIC_ANIMATION_TIMER);
    }
    End_Movie(window, record);
}

}  // namespace

// Gives the control's messages to the steps above. Messages answered with a return never reach the
// old procedure; WM_DESTROY and those not listed go on to it.
LRESULT OwnerDraw_Static_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr) {
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    switch (message) {
    case WM_DESTROY:
        Destroy(window, *record);
        break;
    case WM_MOVE:
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        // The kept background belongs to the old place and size, so it is dropped and the next
        // paint keeps a new one.
        record->Free_Background();
        InvalidateRect(window, nullptr, false);
        return 0;
    case WM_PAINT:
        Paint(window, *record);
        // Done even when Paint drew nothing, or Windows would go on sending WM_PAINT.
        ValidateRect(window, nullptr);
        return 0;
    case WM_TIMER:
        Timer(window, *record, uintptr_t(wparam));
        return 0;
    case ODM_SUBCLASSED:
        record->AnimationMode = 0;
        record->LineValue = 12;
        record->TextColour = OwnerDraw_Colours.Text;
        return 0;
    case ODM_SET_TEXT_COLOUR: {
        const COLORREF colour = int32_t(wparam) == -1 ? OwnerDraw_Colours.Text : COLORREF(wparam);
        // A value of -1 repaints even when the colour comes out the same.
        if (colour != record->TextColour || int32_t(wparam) == -1) {
            InvalidateRect(window, nullptr, false);
        }
        record->TextColour = colour;
        return 0;
    }
    case ODM_SET_FILL:
        record->FillBackground = true;
        record->FillColour = COLORREF(lparam);
        return 0;
    case ODM_SET_TEXT_W:
    case ODM_SET_TEXT_A: {
        TRect<int> rect;
        // The text is not stored here. Without a kept background there is nothing to renew, and no
        // repaint is asked for.
        if (record->Background != nullptr && AlternateSurface != nullptr && OwnerDraw_Control_Rect(window, rect)) {
            record->Background->Copy_From_Rect({0, 0, rect.Width, rect.Height}, *AlternateSurface, rect, false, true);
            InvalidateRect(window, nullptr, false);
        }
        return 1;
    }
    case ODM_START_ANIMATION:
        // A start while running is ignored, so the timer is not set anew and the frames keep their
        // pace.
        if (record->AnimationMode == 4 && record->AnimationShape != nullptr && !record->AnimationRunning) {
            record->AnimationRunning = true;
            SetTimer(window, STATIC_ANIMATION_TIMER, Animation_Period(window), nullptr);
        }
        return 0;
    case ODM_STOP_ANIMATION:
        if (record->AnimationMode == 4 && record->AnimationRunning) {
            KillTimer(window, STATIC_ANIMATION_TIMER);
            record->AnimationRunning = false;
        }
        return 0;
    case ODM_SET_FRAME:
        if (record->AnimationMode == 4) {
            record->CurrentFrame = int32_t(wparam);
            InvalidateRect(window, nullptr, true);
        }
        return 0;
    case ODM_GET_FRAME:
        return record->AnimationMode == 4 ? record->CurrentFrame : -1;
    case ODM_SET_FRAME_NOTIFY:
        if (record->AnimationMode == 4) {
            record->FrameNotify = reinterpret_cast<HWND>(wparam);
        }
        return 0;
    case ODM_PLAY_MOVIE:
        // The index comes from the sender, so both ends of the list are checked; one outside it
        // leaves a running movie alone.
        if (int32_t(wparam) >= 0 && int32_t(wparam) < MovieNames.Count()) {
            Start_Movie(window, *record, MovieNames[int32_t(wparam)]);
        }
        return 0;
    case ODM_PAUSE_MOVIE:
    case ODM_RESUME_MOVIE:
        if (record->Movie != nullptr) {
            record->Movie->Pause(message == ODM_PAUSE_MOVIE);
        }
        return 0;
    case ODM_STOP_MOVIE:
        End_Movie(window, *record);
        return 0;
    case ODM_LOOP_MOVIE:
        // Read only when a movie finishes, so it can be changed while one is playing.
        record->MovieLoops = int32_t(wparam);
        return 0;
    case ODM_PLAY_MOVIE_NAMED:
        Start_Movie(window, *record, reinterpret_cast<const char*>(lparam));
        return 0;
    case ODM_RESTART_TEXT:
        // Begins the reveal again from the first step, but only for timed text that has been
        // stopped; a running one goes on undisturbed.
        if (record->AnimationMode == 1 && !record->AnimationRunning) {
            record->AnimationRunning = true;
            record->TimedCount = 1;
            // A negative interval is held at 0, as the unsigned conversion would turn it into a
            // wait of weeks.
            SetTimer(window, STATIC_ANIMATION_TIMER, uint32_t(std::max(0, record->TimedInterval)), nullptr);
            InvalidateRect(window, nullptr, false);
        }
        return 0;
    default:
        break;
    }
    return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
}
