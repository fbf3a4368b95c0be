// The display's object layers: where an object goes, how it leaves, and the
// walk over the selectable ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/screen_helpers.h"

namespace {

// An object that names its layer, depth and whether the player may pick it.
struct LayeredObject : PlacedObject {
    LayeredObject(int32_t layer, bool selectable = true, int32_t key = 0)
        : Wanted(layer)
        , Selectable(selectable)
        , Key(key)
    {
    }
    int32_t Get_Layer() const override { return Wanted; }
    bool Is_Selectable() const override { return Selectable; }
    int32_t Sort_Y() const override { return Key; }

    int32_t Wanted;
    bool Selectable;
    int32_t Key;
};

using DisplayLayersTest = ScreenTest;

TEST_F(DisplayLayersTest, SubmitSortsOnlyTheGroundAndRemoveFindsStrays)
{
    LayeredObject deep(LAYER_GROUND, true, 30), shallow(LAYER_GROUND, true, 10);
    LayeredObject high(LAYER_AIR, true, 30), low(LAYER_AIR, true, 10), none(LAYER_NONE);
    for (LayeredObject* object : {&deep, &shallow, &high, &low, &none}) {
        Screen.Submit(object);
    }
    Screen.Submit(nullptr);
    const LayerClass& ground = DisplayClass::Layer[LAYER_GROUND];
    const LayerClass& air = DisplayClass::Layer[LAYER_AIR];
    ASSERT_EQ(ground.Count(), 2);
    EXPECT_EQ(ground[0], &shallow);
    EXPECT_EQ(ground[1], &deep);
    ASSERT_EQ(air.Count(), 2);
    EXPECT_EQ(air[0], &high) << "other layers append";
    EXPECT_EQ(deep.Layer, LAYER_GROUND);
    EXPECT_EQ(high.Layer, LAYER_AIR);
    EXPECT_EQ(none.Layer, LAYER_NONE);

    // A second submit moves the object to the layer it names now.
    deep.Wanted = LAYER_TOP;
    Screen.Submit(&deep);
    EXPECT_EQ(ground.Count(), 1);
    EXPECT_EQ(DisplayClass::Layer[LAYER_TOP].Count(), 1);
    EXPECT_EQ(deep.Layer, LAYER_TOP);

    // Not where it says it is (or naming no layer there is, as a loaded
    // object may): every occurrence goes.
    for (int32_t claimed : {int32_t(LAYER_GROUND), 7, -5}) {
        if (air.Count() == 1) {
            DisplayClass::Layer[LAYER_AIR].Add(&low);
        }
        DisplayClass::Layer[LAYER_SURFACE].Add(&low);
        DisplayClass::Layer[LAYER_SURFACE].Add(&low);
        low.Layer = claimed;
        Screen.Remove(&low);
        EXPECT_EQ(low.Layer, LAYER_NONE) << claimed;
        EXPECT_EQ(air.Count(), 1) << claimed;
        EXPECT_EQ(DisplayClass::Layer[LAYER_SURFACE].Count(), 0) << claimed;
    }
    EXPECT_EQ(air[0], &high);

    // Null, or an object in no layer, is left alone.
    Screen.Remove(nullptr);
    Screen.Remove(&none);
    Screen.Remove(&shallow);
    EXPECT_EQ(ground.Count(), 0);
    EXPECT_EQ(shallow.Layer, LAYER_NONE);
}

TEST_F(DisplayLayersTest, NextAndPreviousWrapOverTheSelectableObjects)
{
    LayeredObject g1(LAYER_GROUND), g2(LAYER_GROUND, false), g3(LAYER_GROUND);
    LayeredObject a1(LAYER_AIR), t1(LAYER_TOP), s1(LAYER_SURFACE), stranger(LAYER_GROUND);
    for (LayeredObject* object : {&g1, &g2, &g3, &a1, &t1, &s1}) {
        Screen.Submit(object);
    }
    struct Case {
        const char* Name;
        ObjectClass* From;
        ObjectClass* Next;
        ObjectClass* Prev;
    };
    const Case cases[] = {
        {"none", nullptr, &g1, &t1},
        {"g1", &g1, &g3, &t1},
        {"g3", &g3, &a1, &g1},
        {"a1", &a1, &t1, &g3},
        {"t1", &t1, &g1, &a1},
        // Not in the walk: the first of it.
        {"unselectable", &g2, &g1, &t1},
        {"surface", &s1, &g1, &t1},
        {"stranger", &stranger, &g1, &t1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Screen.Next_Object(c.From), c.Next) << c.Name;
        EXPECT_EQ(Screen.Prev_Object(c.From), c.Prev) << c.Name;
    }

    for (LayeredObject* object : {&g1, &g3, &a1, &t1}) {
        object->Selectable = false;
    }
    EXPECT_EQ(Screen.Next_Object(nullptr), nullptr);
    EXPECT_EQ(Screen.Prev_Object(&g1), nullptr);
    s1.Selectable = true;
    EXPECT_EQ(Screen.Next_Object(nullptr), nullptr) << "the surface layer is not walked";
}

}  // namespace
