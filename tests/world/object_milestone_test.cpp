// The first milestone: on the generated "tiny" world objects are placed,
// moved and taken off the map, the scenario saves and loads, and the world's
// checksum is the same in two runs and in another process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "foundation/map_constants.h"
#include "game/layer_type.h"
#include "game/logic.h"
#include "map/cell.h"
#include "world/test_object.h"
#include "world/test_world.h"

namespace {

using M = ObjectMilestone;

size_t Count_Of(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(ObjectMilestone, PlacesMovesRemovesAndSavesTheSameWorldTwiceAndInAnotherProcess)
{
    int32_t crc = 0;
    std::string dump;
    {
        TestWorld w("tiny");
        ASSERT_TRUE(w.Loaded()) << w.Error();
        const int32_t before = w.Crc();
        ObjectMilestone objects;
        std::string error;
        ASSERT_TRUE(Run_Object_Milestone(w, objects, error)) << error;
        TestObject& plain = *objects.Plain;
        TestObject& plateau = *objects.Plateau;
        TestObject& ramp = *objects.Ramp;

        // The step left one cell for the next; the removed object left its cell.
        const struct {
            int32_t Col;
            int32_t Row;
            ObjectClass* Chain;
        } cells[] = {
            {M::PLAIN_COL, M::PLAIN_ROW, nullptr},
            {M::PLAIN_COL + 1, M::PLAIN_ROW, &plain},
            {M::PLATEAU_COL, M::PLATEAU_ROW, &plateau},
            {M::RAMP_COL, M::RAMP_ROW, nullptr},
        };
        for (const auto& c : cells) {
            SCOPED_TRACE(testing::Message() << "picture " << c.Col << "," << c.Row);
            const CellClass& cell = w.Cell(c.Col, c.Row);
            EXPECT_EQ(cell.FirstObject, c.Chain);
            if (c.Chain != nullptr) {
                EXPECT_EQ(c.Chain->Next, nullptr);
            }
            EXPECT_EQ(cell.OccupyFlags & 0x40, c.Chain != nullptr ? 0x40 : 0);
            EXPECT_EQ(cell.AltObject, nullptr);
            EXPECT_EQ(cell.AltOccupyFlags & 0x40, 0);
        }

        // The plateau object came first; the ground layer keeps depth order.
        const LayerClass& ground = DisplayClass::Layer[LAYER_GROUND];
        std::vector<ObjectClass*> order;
        for (int32_t i = 0; i < ground.Count(); ++i) {
            order.push_back(ground[i]);
        }
        EXPECT_EQ(order, (std::vector<ObjectClass*>{&plain, &plateau}));

        // Each stands on the ground at its cell's centre, the plateau one
        // a level up.
        EXPECT_EQ(plain.Coord, w.Cell(M::PLAIN_COL + 1, M::PLAIN_ROW).Center_Coord());
        EXPECT_EQ(plateau.Coord, w.Cell(M::PLATEAU_COL, M::PLATEAU_ROW).Center_Coord());
        EXPECT_EQ(ramp.Coord, w.Cell(M::RAMP_COL, M::RAMP_ROW).Center_Coord());
        EXPECT_EQ(plain.Get_Z(), 0);
        EXPECT_EQ(plateau.Get_Z(), LevelHeight);
        for (const TestObject* object : {&plain, &plateau}) {
            EXPECT_EQ(object->Get_Height(), 0);
            EXPECT_TRUE(object->On_Ground());
        }
        EXPECT_TRUE(ramp.InLimbo);
        EXPECT_FALSE(ramp.IsDown);

        crc = w.Crc();
        EXPECT_NE(crc, before);
        EXPECT_EQ(w.Crc(), crc) << "taking the CRC changed the world";
        ++ramp.Strength;
        EXPECT_NE(w.Crc(), crc) << "an object off the map is left out";
        --ramp.Strength;
        dump = w.Dump();
        EXPECT_EQ(Count_Of(dump, "// object "), 3U) << dump;
        EXPECT_EQ(Count_Of(dump, " limbo"), 1U) << dump;
    }
    // The world's teardown left no object behind nor anything pointing at one.
    EXPECT_EQ(Objects.Count(), 0);
    EXPECT_EQ(Logic.Count(), 0);
    EXPECT_EQ(DisplayClass::Layer[LAYER_GROUND].Count(), 0);
    {
        // The object lines are comments: the dump still makes a world.
        TestWorld back = TestWorld::From_Text(dump);
        ASSERT_TRUE(back.Loaded()) << back.Error() << "\n" << dump;
    }
    {
        TestWorld w("tiny");
        ASSERT_TRUE(w.Loaded()) << w.Error();
        ObjectMilestone objects;
        std::string error;
        ASSERT_TRUE(Run_Object_Milestone(w, objects, error)) << error;
        EXPECT_EQ(w.Crc(), crc);
    }
    EXPECT_EQ(Program_Output(std::string(WORLD_CRC_PROGRAM) + " tiny --objects"), std::to_string(crc) + "\n");
}

}  // namespace
