#pragma once
#include <cstdint>

#include "foundation/rect.h"
#include "foundation/vector.h"

class MSAnim;
class Surface;

// A sound record of an engine: a copy of the sound's name (only while the
// audio engine is open, else null).
struct MSSfx {
    MSSfx() = default;
    MSSfx(const MSSfx&) = delete;
    MSSfx& operator=(const MSSfx&) = delete;
    ~MSSfx() { delete[] Name; }

    char* Name = nullptr;
    int32_t Value = 0;
    uint8_t Flag = 0;
};

// An animated full-screen screen outside the game: its animations (drawing
// order, index 0 first) update themselves onto the HiddenSurface pass after
// pass; the rectangles they change are collected (at most 20, merged
// eagerly) and only those are copied to the primary surface. The picture
// under all animations is the AlternateSurface, from which an animation
// erases itself.
//
//   MSEngine engine;
//   engine.Add_Anim(new MSShapeAnim("GLOBE.SHP", 100, 50, convert, 4, true, 0));
//   engine.Start();                // a full redraw
//   while (...) engine.Process(1); // at least one pass and one tick
//
// The engine owns its animations and sound records.
class MSEngine {
public:
    enum : int32_t { DIRTY_CAPACITY = 20 };

    MSEngine();
    MSEngine(const MSEngine&) = delete;
    MSEngine& operator=(const MSEngine&) = delete;
    virtual ~MSEngine();
    // Called at the end of every full redraw, and at the start of every pass.
    virtual void Redraw_Hook(Surface& /*surface*/) {}
    virtual void Pass_Hook() {}

    // The animation's index; -1 for none or when the list cannot grow (the
    // caller keeps it then).
    int32_t Add_Anim(MSAnim* anim);
    // The new one takes the old one's place in the drawing order (index 0
    // when the old one is not listed); the old one is deleted.
    void Replace_Anim(MSAnim* old_anim, MSAnim* new_anim);
    // Removes and deletes a listed animation.
    void Remove_Anim(MSAnim* anim);
    bool Add_Sound(const char* name, int32_t value);
    // Bake of every animation, in order.
    void Broadcast(const TRect<int>* rect);
    void Start();
    // One update of every animation onto the surface.
    void Render(Surface& surface);
    void Add_Dirty_Rect(const TRect<int>& rect);
    // The recorded rectangles (or the one given) from the surface to the
    // primary surface, moved by the main window's client origin.
    void Flush(Surface& surface);
    void Flush_Rect(Surface& surface, const TRect<int>& rect);
    // Renders and flushes until `passes` one-tick passes have gone by; the
    // time the program spends inactive does not count.
    void Process(int32_t passes);
    // Processes until the animation is gone or done; wait 0 returns at once.
    void Run_Until(MSAnim* anim, uint32_t wait);
    // While the program is inactive: every animation paused, the engine
    // asleep in 500 ms steps pumping messages, then resumed.
    void Suspend();

    int32_t DirtyCount = 0;
    VectorClass<TRect<int>> DirtyRects;
    DynamicVectorClass<MSAnim*> Anims;
    DynamicVectorClass<MSSfx*> Sounds;

    // The next Render rebuilds the whole screen.
    static bool FullRedraw;

private:
    void Remove_At(int32_t index);
    void Copy_To_Primary(Surface& surface, const TRect<int>& rect, int32_t x, int32_t y);
    // The rectangle (null: every recorded one) to the primary surface, the
    // cursor drawn into the surface meanwhile.
    void Copy_Out(Surface& surface, const TRect<int>* rect);
};
