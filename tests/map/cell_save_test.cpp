// A cell saved by fields and loaded back into the map; cell targets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "map/cell_flags.h"
#include "map/objects/fogged_object.h"
#include "map_fixture.h"
#include "objects/core/foot.h"
#include "objects/core/target.h"
#include "objects/effects/rad_site.h"
#include "platform/memory_stream_ref.h"
#include "rules/building_type.h"
#include "scenario/tag.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct JumpjetUnit : Concrete<FootClass> {
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_UNIT; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

// Everything a cell can point at, twice: as saved and as loaded.
struct Pointees {
    MapObject Ground{RTTI_UNIT};
    MapObject Deck{RTTI_INFANTRY};
    JumpjetUnit Jumper;
    Concrete<TagClass> Tag;
    Concrete<BuildingTypeClass> Rubble;
    Concrete<RadSiteClass> Site;
    Concrete<FoggedObjectClass> Fogged1;
    Concrete<FoggedObjectClass> Fogged2;

    std::vector<AbstractClass*> All()
    {
        return {&Ground, &Deck, &Jumper, &Tag, &Rubble, &Site, &Fogged1, &Fogged2};
    }
};

class CellSaveTest : public MapTest {
protected:
    CellSaveTest() { Make_Map(30, 30); }

    static Bytes Save(CellClass& cell)
    {
        StreamRef stream;
        EXPECT_EQ(cell.Save(stream, 1), S_OK);
        return stream->Bytes();
    }

    // Loads a new cell from the bytes, made as the class factory makes one;
    // null, the cell deleted, on failure.
    static CellClass* Load(const Bytes& bytes)
    {
        auto* cell = new CellClass();
        StreamRef stream(bytes);
        if (FAILED(cell->Load(stream))) {
            delete cell;
            return nullptr;
        }
        return cell;
    }

    // A cell away from the map with every field set.
    static void Fill(CellClass& cell, Pointees& p, CellClass* owner)
    {
        cell.MapCoords = Cell(12, 20);
        cell.BridgeOwnerCell = owner;
        cell.IsoTileTypeIndex = 417;
        cell.AttachedTag = &p.Tag;
        cell.Rubble = &p.Rubble;
        cell.OverlayTypeIndex = 180;
        cell.SmudgeTypeIndex = 6;
        cell.OverlayOwnerIndex = 3;
        cell.DrawFrame = 5000;
        cell.DrawWindow = TRect<int32_t>(1, -2, 300, 400);
        cell.CloakedByHouses = 0x80000001u;
        cell.SensorCounts[23] = -3;
        cell.DisguiseDetectCounts[0] = 7;
        cell.HouseMarks = 0x1234;
        cell.Jumpjet = &p.Jumper;
        cell.FirstObject = &p.Ground;
        cell.AltObject = &p.Deck;
        cell.LandType = LAND_XELORITE;
        cell.Radiation = 0.1 + 0.2;
        cell.RadSite = &p.Site;
        cell.LightScale = 0x18000;
        cell.SourceLight = -40;
        cell.Intensity = 900;
        cell.DrawIntensity = 1350;
        cell.DeckIntensity = 1100;
        cell.TintRed = 1200;
        cell.TintGreen = 800;
        cell.TintBlue = 1000;
        cell.TubeIndex = 2;
        cell.DrawStamp = 4;
        cell.PackExtra = 0x5A;
        cell.IsoTileSubIndex = 3;
        cell.Level = -1;
        cell.SlopeType = 20;
        cell.TileHeightOffset = -2;
        cell.OverlayData = 11;
        cell.SmudgeData = 9;
        cell.ShroudFrame = 13;
        cell.FogFrame = -1;
        cell.AdjacentCount = 2;
        cell.OccupyFlags = OCCUPY_VEHICLE;
        cell.AltOccupyFlags = 0x03;
        cell.Flags = CELL_MAPPED | CELL_SEEN;
        cell.ShroudCount = -1;
        cell.GapCount = 2;
        cell.AlliedGapCount = 1;
        cell.Flags2 = CELL2_BRIDGE_DECK | CELL2_FOGGED_OBJECTS;
        cell.FoggedObjects = new DynamicVectorClass<FoggedObjectClass*>();
        cell.FoggedObjects->Add(&p.Fogged1);
        cell.FoggedObjects->Add(&p.Fogged2);
    }
};

// Every field comes back; each pointer resolves to the object announced
// under its save key, and the loaded cell replaces the map's cell there.
TEST_F(CellSaveTest, RoundTripThroughSaveKeys)
{
    Pointees saved;
    Pointees loaded;
    CellClass* owner = TheMap[Cell(13, 20)];
    CellClass source;
    Fill(source, saved, owner);
    SwizzleManager.Start_Save();
    const Bytes bytes = Save(source);

    CellClass* cell = Load(bytes);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(TheMap[Cell(12, 20)], cell);
    const std::vector<AbstractClass*> before = saved.All();
    const std::vector<AbstractClass*> after = loaded.All();
    for (size_t i = 0; i < before.size(); ++i) {
        SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(before[i]), after[i]);
    }
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(owner), owner);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);

    EXPECT_EQ(cell->BridgeOwnerCell, owner);
    EXPECT_EQ(cell->AttachedTag, &loaded.Tag);
    EXPECT_EQ(cell->Rubble, &loaded.Rubble);
    EXPECT_EQ(cell->Jumpjet, &loaded.Jumper);
    EXPECT_EQ(cell->FirstObject, &loaded.Ground);
    EXPECT_EQ(cell->AltObject, &loaded.Deck);
    EXPECT_EQ(cell->RadSite, &loaded.Site);
    ASSERT_NE(cell->FoggedObjects, nullptr);
    ASSERT_EQ(cell->FoggedObjects->Count(), 2);
    EXPECT_EQ((*cell->FoggedObjects)[0], &loaded.Fogged1);
    EXPECT_EQ((*cell->FoggedObjects)[1], &loaded.Fogged2);

    // The values: with its pointers set back to the saved objects, the loaded
    // cell saves the same bytes.
    cell->AttachedTag = source.AttachedTag;
    cell->Rubble = source.Rubble;
    cell->Jumpjet = source.Jumpjet;
    cell->FirstObject = source.FirstObject;
    cell->AltObject = source.AltObject;
    cell->RadSite = source.RadSite;
    (*cell->FoggedObjects)[0] = &saved.Fogged1;
    (*cell->FoggedObjects)[1] = &saved.Fogged2;
    SwizzleManager.Start_Save();
    EXPECT_EQ(Save(*cell), bytes);
    EXPECT_EQ(cell->Radiation, 0.1 + 0.2);
    EXPECT_EQ(cell->SensorCounts[23], -3);
    EXPECT_EQ(cell->DrawWindow, TRect<int32_t>(1, -2, 300, 400));
    EXPECT_EQ(cell->LightConvert, nullptr);
    EXPECT_EQ(cell->PixelFX, nullptr);
}

TEST_F(CellSaveTest, DroppedOverlaysAndAnEmptyFoggedList)
{
    for (const int32_t overlay : {179, 242, 178}) {
        CellClass source;
        source.MapCoords = Cell(16, 16);
        source.OverlayTypeIndex = overlay;
        source.OverlayData = 9;
        CellClass* cell = Load(Save(source));
        ASSERT_NE(cell, nullptr) << overlay;
        EXPECT_EQ(cell->OverlayTypeIndex, overlay == 178 ? 178 : -1);
        EXPECT_EQ(cell->OverlayData, overlay == 178 ? 9 : 0);
        EXPECT_EQ(cell->FoggedObjects, nullptr);
    }
    CellClass source;
    source.MapCoords = Cell(16, 17);
    source.FoggedObjects = new DynamicVectorClass<FoggedObjectClass*>();
    CellClass* cell = Load(Save(source));
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->FoggedObjects, nullptr);
    EXPECT_EQ(cell->FoggedObjects->Count(), 0);
}

// Save and Save_Gathered write the bytes of the field-by-field save, save
// keys included, over a table of cells saved one after another: each key goes
// to the object first asked for, whichever cell asks.
TEST_F(CellSaveTest, GatheredSaveWritesSavesBytes)
{
    Pointees p;
    std::vector<std::unique_ptr<CellClass>> cells;
    const auto add = [&cells]() -> CellClass& { return *cells.emplace_back(std::make_unique<CellClass>()); };
    add();
    CellClass& full = add();
    Fill(full, p, TheMap[Cell(13, 20)]);
    CellClass& empty_fogged = add();
    empty_fogged.MapCoords = Cell(16, 17);
    empty_fogged.FoggedObjects = new DynamicVectorClass<FoggedObjectClass*>();
    // Points back at objects the full cell named first, and at that cell.
    CellClass& shared = add();
    shared.MapCoords = Cell(3, 4);
    shared.BridgeOwnerCell = &full;
    shared.FirstObject = &p.Deck;
    shared.RadSite = &p.Site;
    shared.FoggedObjects = new DynamicVectorClass<FoggedObjectClass*>();
    shared.FoggedObjects->Add(&p.Fogged2);
    shared.FoggedObjects->Add(nullptr);
    shared.Radiation = -0.0;
    shared.Dirty = true;

    SwizzleManager.Start_Save();
    StreamRef plain;
    for (const auto& cell : cells) {
        ASSERT_EQ(cell->Save_Field_By_Field(plain), S_OK);
    }
    SwizzleManager.Start_Save();
    StreamRef gathered;
    for (const auto& cell : cells) {
        ASSERT_EQ(cell->Save_Gathered(gathered), S_OK);
    }
    EXPECT_EQ(gathered->Bytes(), plain->Bytes());
    SwizzleManager.Start_Save();
    StreamRef saved;
    for (const auto& cell : cells) {
        ASSERT_EQ(cell->Save(saved, 0), S_OK);
    }
    EXPECT_EQ(saved->Bytes(), plain->Bytes());
    // Neither clears the dirty flag.
    EXPECT_TRUE(shared.Dirty);

    // A stream that fails is answered as Save answers it: in the common
    // part, in the gathered fields, in the fogged list.
    StreamRef one;
    ASSERT_EQ(full.Save(one, 0), S_OK);
    for (const uint64_t at : {uint64_t(0), uint64_t(30), uint64_t(one->Bytes().size() - 1)}) {
        StreamRef failing;
        failing->Fail_Writes_At(at, STG_E_MEDIUMFULL);
        EXPECT_EQ(full.Save_Gathered(failing), STG_E_MEDIUMFULL) << at;
    }
}

// A saved game is outside input: a place off the array (or off the map's
// diamond), a slope past the table, a fogged list past the data, a cut
// record all fail, and the map keeps its own cell.
TEST_F(CellSaveTest, BadRecordsAreRefused)
{
    CellClass* const kept = TheMap[Cell(12, 20)];
    const struct {
        const char* What;
        Cell Position;
        uint8_t Slope;
    } cases[] = {
        {"X past the array", Cell(600, 0), 0},
        {"a negative Y", Cell(12, -1), 0},
        {"off the diamond", Cell(1, 1), 0},
        {"slope 21", Cell(12, 20), 21},
        {"slope 255", Cell(12, 20), 255},
    };
    for (const auto& c : cases) {
        CellClass source;
        source.MapCoords = c.Position;
        source.SlopeType = c.Slope;
        EXPECT_EQ(Load(Save(source)), nullptr) << c.What;
        EXPECT_EQ(TheMap[Cell(12, 20)], kept) << c.What;
    }

    Pointees p;
    CellClass source;
    Fill(source, p, nullptr);
    source.Jumpjet = nullptr;
    const Bytes good = Save(source);
    Bytes past = good;
    const uint32_t count = 1000;
    std::memcpy(&past[good.size() - 12], &count, 4);
    EXPECT_EQ(Load(past), nullptr);
    const uint32_t negative = 0xFFFFFFFFu;
    std::memcpy(&past[good.size() - 12], &negative, 4);
    EXPECT_EQ(Load(past), nullptr);
    for (const size_t cut : {size_t(0), size_t(30), good.size() - 12, good.size() - 1}) {
        EXPECT_EQ(Load(Bytes(good.begin(), good.begin() + long(cut))), nullptr) << cut;
    }
    EXPECT_EQ(TheMap[Cell(12, 20)], kept);

    // Before the map has a size any place in the array will do.
    TheMap.MapRect = TRect<int32_t>();
    CellClass lone;
    lone.MapCoords = Cell(1, 1);
    CellClass* cell = Load(Save(lone));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(TheMap.Cells[(1 << 9) + 1], cell);
}

TEST_F(CellSaveTest, CellTargets)
{
    TheMap.Free_Cells();
    Make_Map(2, 2);
    CellClass* cell = TheMap[Cell(1, 2)];
    ASSERT_NE(cell, &MapClass::NullCell);
    const TargetClass target(cell);
    EXPECT_EQ(target.Kind, TargetClass::KIND_CELL);
    EXPECT_EQ(target.Value, 2001u);
    EXPECT_EQ(target.As_Cell(), cell);
    EXPECT_EQ(target.As_Abstract(), cell);
    EXPECT_EQ(target.As_Object(), nullptr);
    EXPECT_EQ(target.As_Techno(), nullptr);
    EXPECT_EQ(target.As_Building(), nullptr);

    MapObject unit;
    EXPECT_EQ(TargetClass(&unit).As_Cell(), nullptr);
    EXPECT_EQ(TargetClass().As_Cell(), nullptr);

    TargetClass off_map;
    off_map.Kind = TargetClass::KIND_CELL;
    off_map.Value = TargetClass::Pack_Cell(Cell(400, 300));
    EXPECT_EQ(off_map.As_Cell(), &MapClass::NullCell);
    EXPECT_EQ(MapClass::NullCell.MapCoords, Cell(400, 300));
    off_map.Value = 0xFFFFFFFFu;
    EXPECT_EQ(off_map.As_Cell(), nullptr);
    EXPECT_EQ(off_map.As_Abstract(), nullptr);
}

}  // namespace
