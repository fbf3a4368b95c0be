/*
 * Drives an animated screen by collecting what its animations change and copying those areas to
 * the display. Process is the loop: it runs the hooks, lets Render update the animations on the
 * HiddenSurface, then has Flush send the recorded rectangles to the PrimarySurface. Render fills
 * that record through Add_Dirty_Rect and Flush empties it, so the two belong together in this
 * order. When the program loses focus, Process hands over to Suspend. Animations must be heap
 * objects, because the engine deletes them when they finish, are removed or replaced, or when it
 * is itself destroyed.
 */
#include "ui/mapsel/ms_engine.h"

#include <cstring>
#include <new>

#include "app/main_window.h"
#include "app/message_pump.h"
#include "audio/audio_engine.h"
#include "foundation/countdown.h"
#include "foundation/debug.h"
#include "game/game_loop.h"
#include "game/main_loop.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/win32/window.h"
#include "ui/mapsel/ms_anim.h"

// One flag for all engines: whichever Render runs next acts on it and clears it.
bool MSEngine::FullRedraw = false;

namespace {

// The spans of two rectangles meet on both axes, shared edges counting.
bool Meets(const TRect<int>& a, const TRect<int>& b)
{
    return a.X <= b.Right() && b.X <= a.Right() && a.Y <= b.Bottom() && b.Y <= a.Bottom();
}

TRect<int> Union(const TRect<int>& a, const TRect<int>& b)
{
    const int left = a.X < b.X ? a.X : b.X;
    const int top = a.Y < b.Y ? a.Y : b.Y;
    const int right = a.Right() > b.Right() ? a.Right() : b.Right();
    const int bottom = a.Bottom() > b.Bottom() ? a.Bottom() : b.Bottom();
    return {left, top, right - left, bottom - top};
}

uint32_t Area(const TRect<int>& rect)
{
    return uint32_t(rect.Width) * uint32_t(rect.Height);
}

bool Application_Active()
{
    return GameInFocus;
}

// The main window's client origin on the screen; 0, 0 full-screen.
void Window_Origin(int32_t& x, int32_t& y)
{
    x = 0;
    y = 0;
    if (!WindowedMode || MainWindow == nullptr) {
        return;
    }
    POINT origin{0, 0};
    if (ClientToScreen(MainWindow, &origin)) {
        x = origin.x;
        y = origin.y;
    }
}

}  // namespace

MSEngine::MSEngine() : DirtyRects(DIRTY_CAPACITY)
{
    Anims.Set_Growth_Step(10);
    Sounds.Set_Growth_Step(10);
}

MSEngine::~MSEngine()
{
    for (int32_t i = 0; i < Sounds.Count(); ++i) {
        delete Sounds[i];
    }
    Sounds.Clear();
    for (int32_t i = 0; i < Anims.Count(); ++i) {
        delete Anims[i];
    }
    Anims.Clear();
}

int32_t MSEngine::Add_Anim(MSAnim* anim)
{
    if (anim == nullptr || !Anims.Add(anim)) {
        return -1;
    }
    return Anims.Count() - 1;
}

// The new animation is appended, then the ones behind the old one shift up a slot to make room.
// Replacing A by N in [A, B, C] goes through [A, B, C, N] and [A, N, B, C] to [N, B, C]. An old
// one that is not listed is deleted all the same. With a null new_anim this is a plain removal.
void MSEngine::Replace_Anim(MSAnim* old_anim, MSAnim* new_anim)
{
    const int32_t at = old_anim != nullptr ? Anims.ID(old_anim) : -1;
    if (new_anim != nullptr && Anims.Add(new_anim)) {
        // Shift it down from the end to just after the old one.
        for (int32_t i = Anims.Count() - 1; i > at + 1; --i) {
            Anims[i] = Anims[i - 1];
        }
        Anims[at + 1] = new_anim;
    }
    if (old_anim != nullptr) {
        const int32_t index = Anims.ID(old_anim);
        if (index != -1) {
            Remove_At(index);
        }
        delete old_anim;
    }
}

// An animation that is not listed is not deleted and stays the caller's, unlike in Replace_Anim.
void MSEngine::Remove_Anim(MSAnim* anim)
{
    if (anim == nullptr) {
        return;
    }
    const int32_t index = Anims.ID(anim);
    if (index != -1) {
        Remove_At(index);
        delete anim;
    }
}

void MSEngine::Remove_At(int32_t index)
{
    Anims.Delete(index);
}

bool MSEngine::Add_Sound(const char* name, int32_t value)
{
    if (name == nullptr || value == 0) {
        return false;
    }
    auto* sound = new (std::nothrow) MSSfx;
    if (sound == nullptr) {
        return false;
    }
    // The record is added even when Name stays null, so readers of Sounds must allow for that.
    if (Audio_Is_Available()) {
        sound->Name = new (std::nothrow) char[std::strlen(name) + 1];
        if (sound->Name != nullptr) {
            std::strcpy(sound->Name, name);
        }
    }
    if (!Sounds.Add(sound)) {
        delete sound;
        return false;
    }
    return true;
}

void MSEngine::Broadcast(const TRect<int>* rect)
{
    for (int32_t i = 0; i < Anims.Count(); ++i) {
        Anims[i]->Bake(rect);
    }
}

void MSEngine::Start()
{
    FullRedraw = true;
    if (HiddenSurface != nullptr) {
        Render(*HiddenSurface);
    }
}

void MSEngine::Render(Surface& surface)
{
    if (FullRedraw) {
        FullRedraw = false;
        surface.Fill(0);
        if (AlternateSurface != nullptr) {
            const int32_t width = AlternateSurface->Get_Width();
            const int32_t height = AlternateSurface->Get_Height();
            const TRect<int> source((surface.Get_Width() - width) / 2, (surface.Get_Height() - height) / 2, width,
                                    height);
            surface.Copy_From_Rect(TRect<int>(0, 0, width, height), *AlternateSurface, source, false, false);
        }
        for (int32_t i = 0; i < Anims.Count(); ++i) {
            Anims[i]->Draw(surface, nullptr);
        }
        // The whole surface is about to be recorded, so older rectangles are dropped first.
        // Redraw_Hook comes after the animations, so what it draws lies over them; the updates
        // below still run in the same call.
        DirtyCount = 0;
        TRect<int> whole;
        surface.Get_Rect(whole);
        Add_Dirty_Rect(whole);
        Redraw_Hook(surface);
    }
    for (int32_t i = 0; i < Anims.Count();) {
        TRect<int> changed;
        MSAnim* anim = Anims[i];
        const bool finished = anim->Update(surface, changed);
        if (finished) {
            // Removal moves the next animation into slot i, so i does not advance. The changed
            // area is a local, so it can still be recorded after the delete.
            Remove_At(i);
            delete anim;
        } else {
            ++i;
        }
        Add_Dirty_Rect(changed);
    }
}

void MSEngine::Add_Dirty_Rect(const TRect<int>& rect)
{
    TRect<int> grown = rect;
    if (grown.Width <= 0 || grown.Height <= 0) {
        return;
    }
    // A merge can make the rectangle meet one already passed over, so the scan starts again. With
    // {0,0,10,10} and {5,20,10,10} stored, adding {15,0,10,25} misses the first and joins the
    // second into {5,0,20,30}, which now meets the first and ends as {0,0,25,30}. A merge takes
    // one entry off the list, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (int32_t i = 0; i < DirtyCount; ++i) {
            if (Meets(DirtyRects[i], grown)) {
                grown = Union(DirtyRects[i], grown);
                for (int32_t j = i; j + 1 < DirtyCount; ++j) {
                    DirtyRects[j] = DirtyRects[j + 1];
                }
                --DirtyCount;
                merged = true;
                break;
            }
        }
    }
    if (DirtyCount < DIRTY_CAPACITY) {
        DirtyRects[DirtyCount++] = grown;
        return;
    }
    // Full: widen the one whose union grows least.
    int32_t best = 0;
    // Candidates are ranked by the area of the whole union, not by the increase, and a tie keeps
    // the earlier one. The widened rectangle is not merged again, so it may overlap others; that
    // repeats some copying but gives the same picture.
    uint32_t best_area = Area(Union(DirtyRects[0], grown));
    for (int32_t i = 1; i < DirtyCount; ++i) {
        const uint32_t area = Area(Union(DirtyRects[i], grown));
        if (area < best_area) {
            best = i;
            best_area = area;
        }
    }
    DirtyRects[best] = Union(DirtyRects[best], grown);
}

void MSEngine::Copy_To_Primary(Surface& surface, const TRect<int>& rect, int32_t x, int32_t y)
{
    if (PrimarySurface != nullptr) {
        PrimarySurface->Copy_From_Rect(TRect<int>(rect.X + x, rect.Y + y, rect.Width, rect.Height), surface, rect,
                                       false, false);
    }
}

void MSEngine::Flush(Surface& surface)
{
    if (DirtyCount > 0) {
        Copy_Out(surface, nullptr);
        DirtyCount = 0;
    }
}

void MSEngine::Flush_Rect(Surface& surface, const TRect<int>& rect)
{
    if (rect.Width > 0 && rect.Height > 0) {
        Copy_Out(surface, &rect);
    }
}

void MSEngine::Copy_Out(Surface& surface, const TRect<int>* rect)
{
    int32_t x = 0;
    int32_t y = 0;
    Window_Origin(x, y);
    if (Mouse != nullptr) {
        // The cursor is in the surface just for the copy; erasing it afterwards keeps it out of
        // the picture the next Render works on.
        Mouse->Draw_Mouse(&surface, 0);
    }
    if (rect != nullptr) {
        Copy_To_Primary(surface, *rect, x, y);
    } else {
        for (int32_t i = 0; i < DirtyCount; ++i) {
            Copy_To_Primary(surface, DirtyRects[i], x, y);
        }
    }
    if (Mouse != nullptr) {
        Mouse->Erase_Mouse(&surface, 0);
    }
}

// Rendering is not limited to once per tick: the loop keeps going round and counts a pass when the
// one-tick countdown expires. The test follows the first count, so passes of 0 or less act like 1.
void MSEngine::Process(int32_t passes)
{
    TickCountdown countdown;
    countdown.Start(1);
    for (int32_t counted = 0;;) {
        Call_Back();
        Pass_Hook();
        Wait_For_Blitter();
        if (HiddenSurface != nullptr) {
            Render(*HiddenSurface);
            Flush(*HiddenSurface);
        }
        Message_Pump();
        if (!Application_Active()) {
            // Stopped during the suspension and restarted with what was left, so inactive time
            // does not use up the tick.
            countdown.Stop();
            Suspend();
            countdown.Start(countdown.Remaining());
        }
        Frame_Sleep(0);
        if (!countdown.Expired()) {
            continue;
        }
        countdown.Start(1);
        if (++counted >= passes) {
            return;
        }
    }
}

void MSEngine::Run_Until(MSAnim* anim, uint32_t wait)
{
    // The list look-up must come before Is_Done, because Process may have deleted the finished
    // animation and its pointer can no longer be followed. wait is just an on/off switch: a larger
    // value sets no time limit.
    while (wait != 0 && anim != nullptr && Anims.ID(anim) != -1 && !anim->Is_Done()) {
        Process(1);
    }
}

void MSEngine::Suspend()
{
    if (Application_Active()) {
        return;
    }
    Mono_Printf("MSEngine - Pausing animations\n");
    for (int32_t i = 0; i < Anims.Count(); ++i) {
        Anims[i]->Pause();
    }
    while (!Application_Active()) {
        Mono_Printf("MSEngine - Sleeping\n");
        Frame_Sleep(500);
        // Messages must be pumped here, since the change of focus that ends this loop arrives
        // through them.
        Message_Pump();
    }
    Mono_Printf("MSEngine - Resuming animations\n");
    for (int32_t i = 0; i < Anims.Count(); ++i) {
        Anims[i]->Resume();
    }
}
