// A house's super weapon written and read back through its class factory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_fixture.h"
#include "ai/super.h"
#include "app/globals.h"
#include "foundation/byte_order.h"
#include "objects/core/swizzle.h"
#include "objects/effects/anim.h"
#include "platform/memory_stream_ref.h"
#include "rules/super_weapon_type.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The common part: key, ID, kind flags, reserved key and word, dirty.
constexpr size_t COMMON = 4 + 4 + 1 + 4 + 4 + 1;

Bytes Saved(SuperClass& super)
{
    StreamRef stream;
    EXPECT_EQ(super.Save(stream, 1), S_OK);
    return stream->Bytes();
}

void Put32(Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(uint8_t(value >> shift));
    }
}

class SuperSaveTest : public HouseTest {
protected:
    SuperSaveTest()
    {
        Strike = new SuperWeaponTypeClass("Strike");
        Strike->UIText = u"Strike Now";
        Owner = new HouseClass(Country("Alpha"));
        Placement = new AnimClass();
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        SwizzleManager.Start_Save();
    }
    ~SuperSaveTest() override
    {
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        for (SuperClass* super : Made) {
            delete super;
        }
        delete Placement;
        delete Strike;
    }

    // A new super as the class factory makes one, loaded from the bytes; the
    // type, house and animation announced under the keys the save gave them.
    SuperClass* Load(const Bytes& bytes, HRESULT expected = S_OK)
    {
        auto* super = new SuperClass();
        Made.push_back(super);
        StreamRef stream(bytes);
        EXPECT_EQ(super->Load(stream), expected);
        return super;
    }
    void Announce_And_Resolve()
    {
        SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(Strike), static_cast<AbstractClass*>(Strike));
        SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(Owner), static_cast<AbstractClass*>(Owner));
        SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(Placement), static_cast<AbstractClass*>(Placement));
        EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    }

    SuperWeaponTypeClass* Strike = nullptr;
    HouseClass* Owner = nullptr;
    AnimClass* Placement = nullptr;
    std::vector<SuperClass*> Made;
};

TEST_F(SuperSaveTest, EveryFieldComesBackAndTheRecordSavesAgainTheSame)
{
    SuperClass original(Strike, Owner);
    GameFrame = 500;
    original.RechargeTimer.Start(900);
    original.RechargeTimer.Reserved = 17;
    original.UIName = Strike->UIText;
    original.IsFlashing = true;
    original.FlashTime = 123456;
    original.IsBuildingBound = false;
    original.ChronoMapCell = Cell(40, 61);
    original.Anim = Placement;
    original.IsAnimTracked = true;
    original.IsPresent = true;
    original.IsOneTime = true;
    original.IsReady = true;
    original.IsSuspended = true;
    original.LastStage = 37;
    original.DrainState = SuperClass::DRAIN_ACTIVE;
    const Bytes record = Saved(original);

    SuperClass* loaded = Load(record);
    Announce_And_Resolve();
    EXPECT_EQ(loaded->Type, Strike);
    EXPECT_EQ(loaded->House, Owner);
    EXPECT_EQ(loaded->Anim, Placement);
    EXPECT_EQ(loaded->UIName, Strike->UIText) << "the name follows the type";
    EXPECT_EQ(loaded->ID, original.ID);
    EXPECT_EQ(loaded->RechargeTimer.Started, 500);
    EXPECT_EQ(loaded->RechargeTimer.Reserved, 17);
    EXPECT_EQ(loaded->RechargeTimer.Duration, 900);
    EXPECT_EQ(loaded->FlashTime, 0u) << "the clock is not kept";
    EXPECT_EQ(loaded->ChronoMapCell, Cell(40, 61));
    EXPECT_TRUE(loaded->IsFlashing && loaded->IsAnimTracked && loaded->IsPresent && loaded->IsOneTime &&
                loaded->IsReady && loaded->IsSuspended);
    EXPECT_FALSE(loaded->IsBuildingBound);
    EXPECT_EQ(loaded->LastStage, 37);
    EXPECT_EQ(loaded->DrainState, SuperClass::DRAIN_ACTIVE);
    // Told when its house, type or animation goes, as a super of a house is.
    EXPECT_GE(HouseTrackers.ID(loaded), 0);
    EXPECT_GE(TypeTrackers.ID(loaded), 0);
    EXPECT_GE(AnimTrackers.ID(loaded), 0);

    SwizzleManager.Start_Save();
    const Bytes first = Saved(original);
    SwizzleManager.Start_Save();
    EXPECT_EQ(Saved(*loaded), first);
}

// Without a name taken or an animation, the name stays empty and the super
// holds no place among the animation holders.
TEST_F(SuperSaveTest, AnUnnamedSuperWithoutAnimationStaysSo)
{
    SuperClass original(Strike, Owner);
    SuperClass* loaded = Load(Saved(original));
    Announce_And_Resolve();
    EXPECT_EQ(std::u16string(loaded->UIName), u"");
    EXPECT_EQ(loaded->Anim, nullptr);
    EXPECT_LT(AnimTrackers.ID(loaded), 0);
    EXPECT_EQ(loaded->LastStage, -1);
    EXPECT_EQ(loaded->DrainState, -1);
}

// The record byte by byte: after the common part, the type's key, the
// house's key, the countdown's three words, the name flag, IsFlashing,
// IsBuildingBound, the cell's X and Y (16 bits each), the animation's key,
// IsAnimTracked, IsPresent, IsOneTime, IsReady, IsSuspended, LastStage and
// DrainState.
Bytes Hand_Built(uint8_t named, int32_t stage, int32_t drain)
{
    Bytes bytes;
    Put32(bytes, 0x51);  // the super's own key
    Put32(bytes, 7);     // ID
    bytes.push_back(0);  // kind flags
    Put32(bytes, 0);     // reserved key
    Put32(bytes, 0);     // reserved word
    bytes.push_back(1);  // dirty
    Put32(bytes, 0);     // no type
    Put32(bytes, 0);     // no house
    Put32(bytes, 0xFFFFFFFF);  // stopped
    Put32(bytes, 0);
    Put32(bytes, 4500);  // the time left
    bytes.push_back(named);
    bytes.push_back(0);  // IsFlashing
    bytes.push_back(1);  // IsBuildingBound
    bytes.insert(bytes.end(), {0x0C, 0x00, 0x22, 0x01});  // (12, 290)
    Put32(bytes, 0);     // no animation
    bytes.insert(bytes.end(), {0, 1, 0, 0, 1});
    Put32(bytes, uint32_t(stage));
    Put32(bytes, uint32_t(drain));
    return bytes;
}

TEST_F(SuperSaveTest, AHandBuiltRecordReadsFieldByField)
{
    const Bytes bytes = Hand_Built(0, 12, SuperClass::DRAIN_READY);
    EXPECT_EQ(bytes.size(), COMMON + 4 + 4 + 12 + 3 + 4 + 4 + 5 + 4 + 4);
    SuperClass* loaded = Load(bytes);
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    EXPECT_EQ(loaded->ID, 7);
    EXPECT_EQ(loaded->Type, nullptr);
    EXPECT_EQ(loaded->RechargeTimer.Started, -1);
    EXPECT_EQ(loaded->RechargeTimer.Duration, 4500);
    EXPECT_TRUE(loaded->IsBuildingBound);
    EXPECT_EQ(loaded->ChronoMapCell, Cell(12, 290));
    EXPECT_TRUE(loaded->IsPresent);
    EXPECT_FALSE(loaded->IsReady);
    EXPECT_TRUE(loaded->IsSuspended);
    EXPECT_EQ(loaded->LastStage, 12);
    EXPECT_EQ(loaded->DrainState, SuperClass::DRAIN_READY);

    // Saved again, it writes the same bytes under the key it is given.
    SwizzleManager.Start_Save();
    Bytes again = Saved(*loaded);
    again[0] = 0x51;
    EXPECT_EQ(again, bytes);
}

// Values out of their range and records cut short are refused, and what the
// load queued for fix-up is taken back.
TEST_F(SuperSaveTest, ABadRecordIsRefusedAndTakesItsFixUpsBack)
{
    SuperClass original(Strike, Owner);
    original.Anim = Placement;
    const Bytes good = Saved(original);
    struct Case {
        const char* What;
        Bytes Record;
    };
    std::vector<Case> cases = {
        {"stage 55", Hand_Built(0, 55, 0)},
        {"stage -2", Hand_Built(0, -2, 0)},
        {"drain 3", Hand_Built(0, 0, 3)},
        {"drain -2", Hand_Built(0, 0, -2)},
        {"name flag 2", Hand_Built(2, 0, 0)},
    };
    for (size_t cut : {size_t(0), COMMON, COMMON + 6, good.size() - 1}) {
        cases.push_back({"cut", Bytes(good.begin(), good.begin() + std::ptrdiff_t(cut))});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.What) + " at " + std::to_string(c.Record.size()));
        SuperClass* loaded = Load(c.Record, E_FAIL);
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
        EXPECT_EQ(SwizzleManager.Registrations.Count(), 0);
        EXPECT_EQ(loaded->Type, nullptr);
        EXPECT_EQ(loaded->House, nullptr);
        EXPECT_EQ(loaded->Anim, nullptr);
    }
}

}  // namespace
