#include "game/audio/voc.h"

#include <gtest/gtest.h>

namespace {

// With no audio engine every sound is made without a definition: it keeps
// its place in Vocs, and only the name of a sound without one finds it.
TEST(Voc, SoundsWithoutTheEngineAnswerToTheInvalidNameOnly)
{
    VocClass* const first = new VocClass("GunFire");
    VocClass* const second = new VocClass("Boom");
    ASSERT_EQ(Vocs.Count(), 2);
    EXPECT_EQ(first->Definition, nullptr);
    EXPECT_STREQ(second->Name(), "Invalid Voc");

    EXPECT_EQ(VocClass::From_Name("GunFire"), -1);
    EXPECT_EQ(VocClass::From_Name("INVALID voc"), 0);
    EXPECT_EQ(VocClass::From_Name(nullptr), -1);
    EXPECT_EQ(VocClass::From_Name("invalid VOC", VocClass::SOUND), first);
    EXPECT_EQ(VocClass::From_Name("<NONE>", VocClass::SOUND), nullptr);
    EXPECT_EQ(VocClass::From_Name(nullptr, VocClass::SOUND), nullptr);
    EXPECT_EQ(VocClass::Index_Of(second), 1);
    EXPECT_EQ(VocClass::Index_Of(nullptr), -1);
    EXPECT_STREQ(VocClass::Name_Of(1), "Invalid Voc");
    EXPECT_STREQ(VocClass::Name_Of(2), "<none>");
    EXPECT_STREQ(VocClass::Name_Of(-1), "<none>");

    delete first;
    EXPECT_EQ(VocClass::Index_Of(second), 0);
    delete second;
    EXPECT_EQ(Vocs.Count(), 0);
}

}  // namespace
