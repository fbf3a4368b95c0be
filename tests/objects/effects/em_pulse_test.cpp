// Electromagnetic pulses: the cells and objects a strike reaches, the
// pulse's lifetime, the sparkles' end, and the saved record.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "game/logic.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/techno_ai_rows.h"
#include "objects/effects/anim.h"
#include "objects/effects/em_pulse.h"
#include "objects/units/aircraft.h"
#include "objects/units/building.h"
#include "platform/com/memory_stream.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "world/test_locomotor.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// An aircraft of the list that notes being told to crash.
struct Plane : AircraftClass {
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AbstractClass::QueryInterface(iid, object);
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    bool Crash(TechnoClass*) override
    {
        ++Crashes;
        return true;
    }
    int32_t Crashes = 0;
};

class EMPulseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        World.Clear_Vehicles();
        World.Clear_Infantry();
        World.Clear_Buildings();
        Tank = World.Type<UnitTypeClass>("TANK");
        Rifle = World.Type<InfantryTypeClass>("RIFLE");
        Power = World.Type<BuildingTypeClass>("POWER");
        Azure = World.House("Azure");
        ASSERT_TRUE(Tank && Rifle && Power && Azure);
        Sparkles = AnimTypeClass::Find_Or_Make("TestSparkles");
        Rules->EMPulseSparkles = Sparkles;
        Base = World.At(24, 28);
        GameFrame = 100;
    }
    void TearDown() override
    {
        EMPulseClass::Clear_All();
        while (AnimList.Count() > 0) {
            delete AnimList[AnimList.Count() - 1];
        }
        for (auto& foot : Feet) {
            foot->Get_Cell_Ptr()->Remove_Object(foot.get(), false);
        }
        Feet.clear();
    }
    // A foot object of the kind at the centre of map cell Base + (dx, dy),
    // moved by `offset` leptons, in that cell's chain.
    TestFoot& Foot(TechnoTypeClass* type, RTTIType kind, int32_t dx, int32_t dy, int32_t offset = 0)
    {
        const Cell where(Base.X + dx, Base.Y + dy);
        Feet.push_back(std::make_unique<TestFoot>(type, Azure, kind));
        TestFoot& foot = *Feet.back();
        foot.Init();
        const Coordinate centre = TheMap[where]->Center_Coord();
        foot.Coord = Coordinate(centre.X + offset, centre.Y + offset, centre.Z);
        foot.InLimbo = false;
        TheMap[where]->Add_Object(&foot, false);
        return foot;
    }
    static bool Powered(TestFoot& foot) { return foot.Locomotor->Is_Powered(); }

    TestWorld World{"battle"};
    UnitTypeClass* Tank = nullptr;
    InfantryTypeClass* Rifle = nullptr;
    BuildingTypeClass* Power = nullptr;
    HouseClass* Azure = nullptr;
    AnimTypeClass* Sparkles = nullptr;
    Cell Base;
    std::vector<std::unique_ptr<TestFoot>> Feet;
};

// Radius 2 reaches the 13 cells with dx² + dy² <= 4; radius 0 the base cell
// alone.
TEST_F(EMPulseTest, StrikesTheVehiclesOfItsCircle)
{
    for (const int32_t spread : {0, 2}) {
        for (int32_t dy = -2; dy <= 2; ++dy) {
            for (int32_t dx = -2; dx <= 2; ++dx) {
                Foot(Tank, RTTI_UNIT, dx, dy);
            }
        }
        new EMPulseClass(Base, spread, 300, nullptr);
        int32_t struck = 0;
        for (int32_t i = 0; i < 25; ++i) {
            const int32_t dx = i % 5 - 2;
            const int32_t dy = i / 5 - 2;
            TestFoot& foot = *Feet[i];
            const bool inside = dx * dx + dy * dy <= spread * spread;
            EXPECT_EQ(foot.EMPLockRemaining, inside ? 300 : 0) << spread << ": " << dx << "," << dy;
            EXPECT_EQ(Powered(foot), !inside) << spread << ": " << dx << "," << dy;
            struck += inside ? 1 : 0;
        }
        EXPECT_EQ(struck, spread == 0 ? 1 : 13);
        // Each struck vehicle carries one sparkle animation.
        int32_t sparkles = 0;
        for (int32_t i = 0; i < AnimList.Count(); ++i) {
            if (AnimList[i]->Type == Sparkles && AnimList[i]->AttachedTo != nullptr) {
                ++sparkles;
                EXPECT_GT(AnimList[i]->AttachedTo->IsFoot, 0);
            }
        }
        EXPECT_EQ(sparkles, struck);
        TearDown();
    }
}

// Only the techno nearest the cell's corner is looked at: a vehicle, an
// aircraft are struck; infantry never, nor a visceroid vehicle.
TEST_F(EMPulseTest, StrikesOnlyTheNearestTechnoWhenItIsAMachine)
{
    struct Case {
        const char* Name;
        RTTIType Near;
        bool Visceroid;
        bool Struck;
    };
    const Case cases[] = {
        {"vehicle", RTTI_UNIT, false, true},
        {"aircraft on the ground", RTTI_AIRCRAFT, false, true},
        {"infantry", RTTI_INFANTRY, false, false},
        {"visceroid", RTTI_UNIT, true, false},
    };
    for (const Case& c : cases) {
        Tank->SmallVisceroid = Tank->LargeVisceroid = c.Visceroid;
        TechnoTypeClass* const type = c.Near == RTTI_INFANTRY ? static_cast<TechnoTypeClass*>(Rifle) : Tank;
        TestFoot& near = Foot(type, c.Near, 0, 0, -100);
        TestFoot& far = Foot(Tank, RTTI_UNIT, 0, 0, 60);
        new EMPulseClass(Base, 1, 300, nullptr);
        EXPECT_EQ(near.EMPLockRemaining, c.Struck ? 300 : 0) << c.Name;
        EXPECT_EQ(far.EMPLockRemaining, 0) << c.Name;
        TearDown();
    }
    Tank->SmallVisceroid = Tank->LargeVisceroid = false;
}

// A building is struck in its centre's cell: a pulse reaching only its
// other cells leaves it; an invisible one is never struck; a radar one
// has its house look at its radar again.
TEST_F(EMPulseTest, StrikesABuildingThroughItsCentre)
{
    auto building = World.Make(Power, Azure, 24, 28);
    auto* const plant = dynamic_cast<BuildingClass*>(building.get());
    ASSERT_NE(plant, nullptr);
    ASSERT_FALSE(plant->InLimbo);
    const Coordinate centre = plant->Center_Coord();
    const Cell middle(centre.X / 256, centre.Y / 256);
    // A cell of the building other than the centre's.
    const Cell corner = plant->Get_Cell();
    ASSERT_NE(corner, middle) << "the test needs a building of more than one cell";
    ASSERT_EQ(TheMap[corner]->Cell_Building(), plant);

    new EMPulseClass(corner, 0, 300, nullptr);
    EXPECT_EQ(plant->EMPLockRemaining, 0);

    Power->InvisibleInGame = true;
    new EMPulseClass(middle, 0, 300, nullptr);
    EXPECT_EQ(plant->EMPLockRemaining, 0);
    Power->InvisibleInGame = false;

    Power->Radar = true;
    Azure->RadarRecalcNeeded = false;
    Azure->PowerRecalcNeeded = false;
    new EMPulseClass(middle, 0, 300, nullptr);
    EXPECT_EQ(plant->EMPLockRemaining, 300);
    EXPECT_TRUE(plant->Is_EMP_Locked());
    EXPECT_TRUE(Azure->RadarRecalcNeeded);
    EXPECT_TRUE(Azure->PowerRecalcNeeded);
    Power->Radar = false;
    EMPulseClass::Clear_All();
    plant->Remove_From_Map();
}

// Aircraft low over the area come down: within Spread x 256 leptons of the
// base point on the ground, below two levels, down, out of limbo, alive.
// (A landed one is told as well; crashing refuses it at height 0.)
TEST_F(EMPulseTest, BringsDownAircraftHoveringLow)
{
    struct Case {
        const char* Name;
        int32_t Across;
        int32_t Height;
        bool Down;
        int32_t Strength;
        int32_t Crashes;
    };
    const Case cases[] = {
        {"low", 0, 100, true, 100, 1},
        {"low and off centre", 300, 100, true, 100, 1},
        {"height counts", 500, 150, true, 100, 0},
        {"up in the air", 0, ObjectClass::AIR_HEIGHT, true, 100, 0},
        {"not down", 0, 100, false, 100, 0},
        {"no strength", 0, 100, true, 0, 0},
    };
    const Coordinate ground = TheMap[Base]->Center_Coord();
    for (const Case& c : cases) {
        Plane plane;
        plane.IsDown = c.Down;
        plane.InLimbo = false;
        plane.Strength = c.Strength;
        plane.Coord = Coordinate(ground.X + c.Across, ground.Y, TheMap.Get_Height_At(ground) + c.Height);
        Aircraft.Add(&plane);
        // Spread 2: 512 leptons.
        new EMPulseClass(Base, 2, 300, nullptr);
        Aircraft.Delete_Item(&plane);
        EXPECT_EQ(plane.Crashes, c.Crashes) << c.Name;
    }
    // Radius 0 brings nothing down.
    Plane plane;
    plane.IsDown = true;
    plane.InLimbo = false;
    plane.Strength = 100;
    plane.Coord = ground;
    Aircraft.Add(&plane);
    new EMPulseClass(Base, 0, 300, nullptr);
    Aircraft.Delete_Item(&plane);
    EXPECT_EQ(plane.Crashes, 0);
}

// A pulse lives Duration frames; one of 0 strikes nothing and goes at the
// next pass. What it struck stays struck after it goes.
TEST_F(EMPulseTest, LivesItsDuration)
{
    TestFoot& tank = Foot(Tank, RTTI_UNIT, 0, 0);
    new EMPulseClass(Base, 1, 0, nullptr);
    EXPECT_EQ(tank.EMPLockRemaining, 0);
    EXPECT_TRUE(Powered(tank));
    ASSERT_EQ(EMPulses.Count(), 1);
    EMPulseClass::Update_All();
    EXPECT_EQ(EMPulses.Count(), 0);

    new EMPulseClass(Base, 1, 300, nullptr);
    GameFrame += 299;
    EMPulseClass::Update_All();
    EXPECT_EQ(EMPulses.Count(), 1);
    ++GameFrame;
    LogicRows.EM_Pulse_AI();
    EXPECT_EQ(EMPulses.Count(), 0);
    EXPECT_EQ(tank.EMPLockRemaining, 300);
}

// A saved game keeps its pulses, which then expire on time.
TEST_F(EMPulseTest, SurvivesASaveAndLoad)
{
    new EMPulseClass(Base, 2, 300, nullptr);
    const int32_t start = GameFrame;
    ASSERT_TRUE(World.Save_Load());
    ASSERT_EQ(EMPulses.Count(), 1);
    const EMPulseClass& pulse = *EMPulses[0];
    EXPECT_EQ(pulse.BaseCell, Base);
    EXPECT_EQ(pulse.Spread, 2);
    EXPECT_EQ(pulse.StartFrame, start);
    EXPECT_EQ(pulse.Duration, 300);
    GameFrame = start + 299;
    EMPulseClass::Update_All();
    EXPECT_EQ(EMPulses.Count(), 1);
    GameFrame = start + 300;
    EMPulseClass::Update_All();
    EXPECT_EQ(EMPulses.Count(), 0);
}

// The end of paralysis ends the sparkles on that object only, and only the
// sparkles.
TEST_F(EMPulseTest, TheSparklesStopWithTheParalysis)
{
    TestFoot& struck = Foot(Tank, RTTI_UNIT, 0, 0);
    TestFoot& other = Foot(Tank, RTTI_UNIT, 3, 3);
    AnimTypeClass* const smoke = AnimTypeClass::Find_Or_Make("TestSmoke");
    auto* const own = new AnimClass(Sparkles, struck.Center_Coord(), 0, 5, 0x600, 0);
    auto* const smoking = new AnimClass(smoke, struck.Center_Coord(), 0, 5, 0x600, 0);
    auto* const elsewhere = new AnimClass(Sparkles, other.Center_Coord(), 0, 5, 0x600, 0);
    own->Attach_To(&struck);
    smoking->Attach_To(&struck);
    elsewhere->Attach_To(&other);
    for (AnimClass* anim : {own, smoking, elsewhere}) {
        anim->Loops = 5;
    }
    TechnoAIRows.Stop_EMP_Sparkles(struck);
    EXPECT_EQ(own->Loops, 0);
    EXPECT_EQ(smoking->Loops, 5);
    EXPECT_EQ(elsewhere->Loops, 5);
    for (AnimClass* anim : {own, smoking, elsewhere}) {
        anim->Attach_To(nullptr);
    }
}

// The record after the common part: X and Y as 16 bits, then Spread,
// StartFrame and Duration as 32; a load makes the pulse through its class
// factory's form and strikes nothing.
TEST_F(EMPulseTest, SavesItsAreaAndTime)
{
    TestFoot& tank = Foot(Tank, RTTI_UNIT, 0, 0);
    const std::vector<uint8_t> record = {
        0x44, 0x33, 0x22, 0x11,  // save key
        7, 0, 0, 0,              // ID
        0,                       // kind flags
        0, 0, 0, 0,              // Reserved1
        0, 0, 0, 0,              // Reserved2
        0,                       // Dirty
        0x34, 0x01, 0x78, 0x00,  // BaseCell 308, 120
        3, 0, 0, 0,              // Spread
        0x10, 0x27, 0, 0,        // StartFrame 10000
        0x2C, 0x01, 0, 0,        // Duration 300
    };
    MemoryStream* const stream = MemoryStream::Create(record);
    auto* const pulse = new EMPulseClass;
    ASSERT_EQ(pulse->Load(stream), S_OK);
    stream->Release();
    EXPECT_EQ(pulse->ID, 7);
    EXPECT_EQ(pulse->BaseCell, Cell(308, 120));
    EXPECT_EQ(pulse->Spread, 3);
    EXPECT_EQ(pulse->StartFrame, 10000);
    EXPECT_EQ(pulse->Duration, 300);
    EXPECT_EQ(tank.EMPLockRemaining, 0);

    MemoryStream* const saved = MemoryStream::Create();
    ASSERT_EQ(pulse->Save(saved, 0), S_OK);
    const std::vector<uint8_t> bytes = saved->Bytes();
    saved->Release();
    ASSERT_EQ(bytes.size(), record.size());
    EXPECT_TRUE(std::equal(bytes.begin() + 18, bytes.end(), record.begin() + 18));

    // A record cut short fails.
    MemoryStream* const cut = MemoryStream::Create(std::vector<uint8_t>(record.begin(), record.end() - 2));
    auto* const broken = new EMPulseClass;
    EXPECT_TRUE(FAILED(broken->Load(cut)));
    cut->Release();
}

// The checksum takes the area and the time: two pulses differing in any
// one of them differ.
TEST_F(EMPulseTest, ChecksTheAreaAndTheTime)
{
    const auto crc_of = [](const EMPulseClass& pulse) {
        CRCAccumulator crc;
        pulse.Compute_CRC(crc);
        return crc.Value();
    };
    EMPulseClass first;
    first.ID = 1;
    first.BaseCell = Cell(10, 20);
    first.Spread = 2;
    first.StartFrame = 50;
    first.Duration = 300;
    const int32_t base = crc_of(first);
    for (int32_t field = 0; field < 5; ++field) {
        EMPulseClass other;
        other.ID = 1;
        other.BaseCell = Cell(field == 0 ? 11 : 10, field == 1 ? 21 : 20);
        other.Spread = field == 2 ? 3 : 2;
        other.StartFrame = field == 3 ? 51 : 50;
        other.Duration = field == 4 ? 301 : 300;
        EXPECT_NE(crc_of(other), base) << field;
    }
}

}  // namespace
