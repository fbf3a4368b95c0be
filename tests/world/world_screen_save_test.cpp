// The battle world's screen saved with its map and loaded back over the
// same objects: the cells, the zones and the state are what they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "map/cell.h"
#include "map/objects/fogged_object.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/memory_stream_ref.h"
#include "scenario/tag.h"
#include "world/test_world.h"

namespace {

// Whatever a cell may point at that lives on through the screen's load,
// announced under the keys the save gave out.
void Announce_Survivors()
{
    const auto announce = [](AbstractClass* object) {
        SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(object), object);
    };
    for (int32_t i = 0; i < Objects.Count(); ++i) {
        announce(Objects[i]);
    }
    for (int32_t i = 0; i < AbstractTypes.Count(); ++i) {
        announce(AbstractTypes[i]);
    }
    for (int32_t i = 0; i < Tags.Count(); ++i) {
        announce(Tags[i]);
    }
    for (int32_t i = 0; i < FoggedObjects.Count(); ++i) {
        announce(FoggedObjects[i]);
    }
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        announce(Houses[i]);
    }
}

TEST(WorldScreenSave, TheMapComesBackWithItsZonesAndCells)
{
    TestWorld w("battle");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    // The world registers the class factories when its scenario makes
    // objects through them; else the test does.
    IPersistStream* probe = nullptr;
    const bool already = SUCCEEDED(CoCreateInstance(CellClass::ClassID, nullptr, CLSCTX_INPROC_SERVER,
                                                       IID_IPersistStream, reinterpret_cast<void**>(&probe)));
    delete dynamic_cast<CellClass*>(probe);
    if (!already) {
        Register_Class_Factories();
    }
    const uint32_t digest = w.State_Digest();
    const auto cell_bytes = []() {
        SwizzleManager.Start_Save();
        StreamRef a;
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            cell->Save(a, 0);
        }
        return a->Bytes();
    };
    const std::vector<uint8_t> cells_before = cell_bytes();
    const int32_t types_before = AbstractTypes.Count();
    const std::string dump = w.Dump();
    const std::string regions = w.Dump_Regions();
    const std::string subzones = w.Dump_Regions(0);

    SwizzleManager.Start_Save();
    StreamRef saved;
    ASSERT_EQ(GameMap.Save(saved), S_OK);
    StreamRef loading(saved->Bytes());
    ASSERT_EQ(GameMap.Load(loading), S_OK);
    Announce_Survivors();
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    TheMap.Build_Subzones();

    EXPECT_EQ(w.Dump(), dump);
    EXPECT_EQ(w.Dump_Regions(), regions);
    EXPECT_EQ(w.Dump_Regions(0), subzones);
    EXPECT_EQ(w.State_Digest(), digest);
    // Every cell saves the same bytes again. The tile catalogue was made
    // anew for the theater (the same tiles, new IDs), so the whole world's
    // checksum, which holds the types, is not compared.
    EXPECT_EQ(cell_bytes(), cells_before);
    EXPECT_EQ(AbstractTypes.Count(), types_before);
    if (!already) {
        Revoke_Class_Factories();
    }
}

}  // namespace
