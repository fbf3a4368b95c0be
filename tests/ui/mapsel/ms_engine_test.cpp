#include "ui/mapsel/ms_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/mapsel/mapsel_screen.h"
#include "ui/mapsel/ms_anim.h"

namespace {

using Rect = TRect<int>;

// An animation that reports a fixed rectangle and says when it is done,
// and counts what the engine asks of it.
struct FakeAnim : MSAnim {
    FakeAnim(Rect rect, bool finish, bool* deleted = nullptr) : Area(rect), Finish(finish), Deleted(deleted) {}
    ~FakeAnim() override
    {
        if (Deleted != nullptr) *Deleted = true;
    }
    bool Update(Surface&, TRect<int>& changed) override
    {
        ++Updates;
        changed = Area;
        return Finish;
    }
    void Draw(Surface&, const TRect<int>*) override { ++Draws; }
    TRect<int> Get_Rect() override { return Area; }
    void Pause() override { ++Pauses; }
    void Resume() override { ++Resumes; }
    Rect Area;
    bool Finish;
    bool* Deleted;
    int Updates = 0, Draws = 0, Pauses = 0, Resumes = 0;
};

// The engine with its passes counted.
struct CountingEngine : MSEngine {
    void Pass_Hook() override { ++Passes; }
    void Redraw_Hook(Surface&) override { ++Redraws; }
    int Passes = 0, Redraws = 0;
};

// The primary surface's copies, recorded.
struct SpyPrimary : DSurface {
    SpyPrimary() : DSurface(640, 480, true) {}
    bool Copy_From_Rect(const TRect<int>& to, Surface& source, const TRect<int>& from, bool transparent,
                        bool shortcut) override
    {
        Copies.push_back(to);
        return DSurface::Copy_From_Rect(to, source, from, transparent, shortcut);
    }
    std::vector<Rect> Copies;
};

class MSEngineTest : public MapselScreen {};

std::vector<Rect> Recorded(const MSEngine& engine)
{
    std::vector<Rect> list;
    for (int32_t i = 0; i < engine.DirtyCount; ++i) list.push_back(engine.DirtyRects[i]);
    return list;
}

// Touching and overlapping rectangles merge, a grown one absorbs the
// next, and a full record widens its nearest rectangle.
TEST_F(MSEngineTest, DirtyRectangles)
{
    struct Case {
        const char* Name;
        std::vector<Rect> Added;
        std::vector<Rect> Expected;
    };
    const std::vector<Case> cases = {
        {"touching edges", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 20, 10}}},
        {"corner to corner", {{0, 0, 10, 10}, {10, 10, 5, 5}}, {{0, 0, 15, 15}}},
        {"apart", {{0, 0, 10, 10}, {11, 0, 10, 10}}, {{0, 0, 10, 10}, {11, 0, 10, 10}}},
        // The new one misses the second; its union with the first does not.
        {"a union absorbs a third", {{0, 0, 10, 30}, {20, 20, 10, 10}, {5, 0, 20, 5}}, {{0, 0, 30, 30}}},
        {"empty ignored", {{5, 5, 0, 10}, {5, 5, 10, -1}}, {}},
    };
    for (const Case& c : cases) {
        MSEngine engine;
        for (const Rect& r : c.Added) engine.Add_Dirty_Rect(r);
        EXPECT_EQ(Recorded(engine), c.Expected) << c.Name;
    }

    // 20 disjoint rectangles; a 21st folds into the one whose union is
    // smallest (the last, 380..390) and the count stays 20.
    MSEngine engine;
    for (int i = 0; i < 20; ++i) engine.Add_Dirty_Rect({i * 20, 0, 10, 10});
    engine.Add_Dirty_Rect({395, 0, 3, 3});
    ASSERT_EQ(engine.DirtyCount, 20);
    EXPECT_EQ(engine.DirtyRects[19], (Rect{380, 0, 18, 10}));
    EXPECT_EQ(engine.DirtyRects[0], (Rect{0, 0, 10, 10}));
}

// A finished animation goes in the pass that reports it, the next one is
// still updated, and only the recorded rectangles reach the screen.
TEST_F(MSEngineTest, RenderAndFlush)
{
    SpyPrimary spy;
    PrimarySurface = &spy;
    CountingEngine engine;
    bool deleted = false;
    auto* done = new FakeAnim({10, 10, 5, 5}, true, &deleted);
    auto* stays = new FakeAnim({100, 100, 8, 8}, false);
    EXPECT_EQ(engine.Add_Anim(done), 0);
    EXPECT_EQ(engine.Add_Anim(stays), 1);
    EXPECT_EQ(engine.Add_Anim(nullptr), -1);

    engine.Start();
    EXPECT_EQ(engine.Redraws, 1);
    EXPECT_EQ(stays->Draws, 1);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(engine.Anims.Count(), 1);
    EXPECT_EQ(stays->Updates, 1);
    // The full redraw's whole screen swallowed both rectangles.
    EXPECT_EQ(Recorded(engine), (std::vector<Rect>{{0, 0, 640, 480}}));
    engine.Flush(*HiddenSurface);
    EXPECT_EQ(spy.Copies, (std::vector<Rect>{{0, 0, 640, 480}}));
    EXPECT_EQ(engine.DirtyCount, 0);

    spy.Copies.clear();
    deleted = false;
    engine.Add_Anim(new FakeAnim({10, 10, 5, 5}, true, &deleted));
    engine.Render(*HiddenSurface);
    EXPECT_TRUE(deleted);
    engine.Flush(*HiddenSurface);
    EXPECT_EQ(spy.Copies, (std::vector<Rect>{{100, 100, 8, 8}, {10, 10, 5, 5}}));
    spy.Copies.clear();
    engine.Flush(*HiddenSurface);
    EXPECT_TRUE(spy.Copies.empty());
    engine.Flush_Rect(*HiddenSurface, {1, 2, 3, 4});
    engine.Flush_Rect(*HiddenSurface, {1, 2, 0, 4});
    EXPECT_EQ(spy.Copies, (std::vector<Rect>{{1, 2, 3, 4}}));
    PrimarySurface = Primary;
}

// The drawing order: a replacement takes the old one's place, removal
// keeps the order, an unlisted old one is still deleted.
TEST_F(MSEngineTest, ListOperations)
{
    MSEngine engine;
    auto* a = new FakeAnim({}, false);
    auto* b = new FakeAnim({}, false);
    auto* c = new FakeAnim({}, false);
    engine.Add_Anim(a);
    engine.Add_Anim(b);
    engine.Add_Anim(c);
    auto* d = new FakeAnim({}, false);
    engine.Replace_Anim(b, d);
    ASSERT_EQ(engine.Anims.Count(), 3);
    EXPECT_EQ(engine.Anims[1], d);
    engine.Remove_Anim(a);
    EXPECT_EQ(engine.Anims[0], d);
    EXPECT_EQ(engine.Anims[1], c);
    bool deleted = false;
    auto* outside = new FakeAnim({}, false, &deleted);
    auto* e = new FakeAnim({}, false);
    engine.Replace_Anim(outside, e);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(engine.Anims[0], e);
    EXPECT_EQ(engine.Anims.Count(), 3);
    EXPECT_TRUE(engine.Add_Sound("BOOM", 1));
    EXPECT_FALSE(engine.Add_Sound("BOOM", 0));
    EXPECT_FALSE(engine.Add_Sound(nullptr, 1));
    EXPECT_EQ(engine.Sounds[0]->Name, nullptr);  // no audio engine open
}

// Run_Until returns at once for an animation that is not listed (or a wait
// of 0), and runs passes until a listed one finishes.
TEST_F(MSEngineTest, RunUntil)
{
    CountingEngine engine;
    FakeAnim outside({}, false);
    engine.Run_Until(&outside, 300000);
    EXPECT_EQ(engine.Passes, 0);
    auto* done = new FakeAnim({0, 0, 4, 4}, true);
    engine.Add_Anim(done);
    engine.Run_Until(done, 0);
    EXPECT_EQ(engine.Passes, 0);
    engine.Run_Until(done, 300000);
    EXPECT_GE(engine.Passes, 1);
    EXPECT_EQ(engine.Anims.Count(), 0);
}

// Process(1) runs for at least one tick; time spent inactive does not count
// against its countdown, and the animations are paused meanwhile.
TEST_F(MSEngineTest, ProcessPausesWhileInactive)
{
    CountingEngine engine;
    auto* anim = new FakeAnim({}, false);
    engine.Add_Anim(anim);
    engine.Process(1);
    // 16 ms at 4 ms a sleep: four passes.
    EXPECT_EQ(engine.Passes, 4);

    engine.Passes = 0;
    GameInFocus = false;
    WakeOnSleep = true;
    engine.Process(1);
    EXPECT_EQ(anim->Pauses, 1);
    EXPECT_EQ(anim->Resumes, 1);
    // The half second asleep did not use up the tick: the passes go on
    // after it.
    EXPECT_GE(engine.Passes, 2);
}

}  // namespace
