/*
 * Checks a transition that advances one frame per Update call, from idle to done and back again.
 * Its state and its fraction are checked together, because a change of direction or duration must
 * keep the fraction while the number of remaining frames changes.
 */
#include "foundation/timed_transition.h"

#include <gtest/gtest.h>

namespace {

void Frames(TimedTransitionClass& t, int n)
{
    for (int i = 0; i < n; ++i) t.Update();
}

TEST(TimedTransitionClass, RunsForwardThenBackOverItsDuration)
{
    TimedTransitionClass t;
    EXPECT_TRUE(t.Is_Idle());
    t.Update();  // nothing to advance
    EXPECT_TRUE(t.Is_Idle());

    t.Start(4);
    EXPECT_FALSE(t.Is_Idle());
    EXPECT_TRUE(t.Is_Running());
    Frames(t, 3);
    EXPECT_DOUBLE_EQ(t.Progress(), 0.75);
    EXPECT_FALSE(t.Is_Done());
    t.Update();
    EXPECT_TRUE(t.Is_Done());
    EXPECT_FALSE(t.Is_Running());
    EXPECT_FALSE(t.Is_Idle());
    EXPECT_EQ(t.Progress(), 1.0);

    t.Start(4);  // already there
    EXPECT_TRUE(t.Is_Done());

    t.Start_Reverse(2);
    EXPECT_EQ(t.State, TimedTransitionClass::REVERSE);
    t.Update();
    EXPECT_DOUBLE_EQ(t.Progress(), 0.5);
    t.Update();
    EXPECT_TRUE(t.Is_Idle());
    EXPECT_EQ(t.Progress(), 0.0);

    t.Start_Reverse(2);  // already at the start
    EXPECT_TRUE(t.Is_Idle());
}

TEST(TimedTransitionClass, TurningMidwayKeepsItsPlace)
{
    TimedTransitionClass t;
    t.Start(10);
    Frames(t, 6);
    // Six of ten frames are done, so the way back takes six updates: after five it is still
    // running and the sixth reaches idle.
    t.Start_Reverse(10);
    EXPECT_DOUBLE_EQ(t.Progress(), 0.6);
    Frames(t, 5);
    EXPECT_TRUE(t.Is_Running());
    t.Update();
    EXPECT_TRUE(t.Is_Idle());

    // Turned round with another duration: same fraction, new pace.
    t.Start(8);
    Frames(t, 4);
    // Four of eight frames is half way, and half of the new four-frame duration leaves two
    // updates.
    t.Start_Reverse(4);
    EXPECT_DOUBLE_EQ(t.Progress(), 0.5);
    Frames(t, 2);
    EXPECT_TRUE(t.Is_Idle());
}

TEST(TimedTransitionClass, NoDurationArrivesAtOnce)
{
    TimedTransitionClass t;
    // A duration of zero or less reaches the end inside the start call itself, without any Update.
    t.Start(0);
    EXPECT_TRUE(t.Is_Done());
    t.Start_Reverse(-1);
    EXPECT_TRUE(t.Is_Idle());
}

}  // namespace
