/*
 * Checks super weapon types from INI text through to saved records: key reading, registry
 * look-ups, cameo choice, load, save and checksum. Most tests get their type from Read_Strike,
 * which finds or makes "STRIKE" in the shared registry, so what one read sets is still there for
 * the next until the type is deleted. The load tests take bytes either from Super_Record, built by
 * hand, or from Saved, and the weapon and building pointers are filled in later through
 * SwizzleManager. The saved layout and the checksum each have their own field order, pinned
 * separately, so a new or moved field has to be weighed against both.
 */
#include "rules/super_weapon_type.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/globals.h"
#include "graphics/shape/shape.h"
#include "rules/building_type.h"
#include "rules/ini_getters.h"
#include "rules/type_art_fixture.h"
#include "rules/type_fixture.h"
#include "rules/weapon_type.h"

namespace {

// Helpers over the common rules fixture: one reads text into a single named type, the other finds
// the cached data a cameo is expected to share.
class SuperWeaponTypeTest : public RulesTypeTest {
protected:
    // The type "STRIKE" after reading the text.
    SuperWeaponTypeClass& Read_Strike(const std::string& text)
    {
        // An already registered STRIKE is returned as it is, so a second call in one test reads on
        // top of the earlier fields; loops that need defaults delete the type between cases.
        SuperWeaponTypeClass* const type = SuperWeaponTypeClass::Find_Or_Make("STRIKE");
        // The text must hold a [STRIKE] section, since a read without the type's section answers
        // false.
        EXPECT_TRUE(Read(*type, text));
        return *type;
    }

    // The address is what matters here: a cameo passes when its Data is this same pointer, not
    // merely when the pixels match. The pointer starts as null.
    static const void* Bytes_Of(const char* file)
    {
        const void* data = nullptr;
        int32_t size = 0;
        Fetch_Cached_Shape(file, data, size);
        return data;
    }
};

// One row of the key table. Check is a plain function pointer, so the lambdas given for it can't
// capture anything and see only the type passed in.
struct KeyCase {
    const char* Name;
    const char* Keys;  // the lines of [STRIKE] on the second reading
    void (*Check)(const SuperWeaponTypeClass&);
};

// Every case reads a first pass that sets the weapon, kind, action and charge
// time, then its own keys.
TEST_F(SuperWeaponTypeTest, KeysReadIntoTheirFields)
{
    // Charge times are written in minutes and stored in frames at 900 a minute: 5 gives 4500 and
    // 0.5 gives 450. 0.0011 gives 0.99, which is cut to 0, whereas a written 0 leaves the earlier
    // 2700 in place. Products too large for 32 bits stop at the nearest limit.
    const KeyCase cases[] = {
        {"absent keys keep everything", "",
         [](const SuperWeaponTypeClass& t) {
             // 3 minutes from the first pass, 3 * 900 frames; the default would be 4500, so this
             // also shows the second read did not reset the field.
             EXPECT_EQ(t.RechargeTime, 2700);
             EXPECT_EQ(t.Type, SUPER_CHRONO_SPHERE);
             EXPECT_EQ(t.Action, ActionType::ChronoSphere);
             // A failed ASSERT inside a lambda leaves only that lambda, so the loop still goes on
             // to delete the type.
             ASSERT_NE(t.WeaponType, nullptr);
             EXPECT_STREQ(t.WeaponType->IniName, "Gun");
             EXPECT_STREQ(t.SidebarImage, "STRIKE");
             EXPECT_TRUE(t.IsPowered);
             EXPECT_EQ(t.PreDependent, SUPER_NONE);
         }},
        {"minutes", "RechargeTime=5", [](const SuperWeaponTypeClass& t) { EXPECT_EQ(t.RechargeTime, 4500); }},
        {"half a minute", "RechargeTime=0.5", [](const SuperWeaponTypeClass& t) { EXPECT_EQ(t.RechargeTime, 450); }},
        {"under a frame truncates", "RechargeTime=0.0011",
         [](const SuperWeaponTypeClass& t) { EXPECT_EQ(t.RechargeTime, 0); }},
        {"zero keeps", "RechargeTime=0", [](const SuperWeaponTypeClass& t) { EXPECT_EQ(t.RechargeTime, 2700); }},
        {"huge saturates", "RechargeTime=1e12",
         [](const SuperWeaponTypeClass& t) { EXPECT_EQ(t.RechargeTime, INT32_MAX); }},
        {"huge negative saturates", "RechargeTime=-1e12",
         [](const SuperWeaponTypeClass& t) { EXPECT_EQ(t.RechargeTime, INT32_MIN); }},
        {"kind in lower case", "Type=ironcurtain\nPreDependent=PARADROP",
         [](const SuperWeaponTypeClass& t) {
             // Both names differ in case from the enum's spelling, so kinds are matched without
             // regard to case.
             EXPECT_EQ(t.Type, SUPER_IRON_CURTAIN);
             EXPECT_EQ(t.PreDependent, SUPER_PARA_DROP);
         }},
        {"an action name is no kind", "Type=Nuke",
         [](const SuperWeaponTypeClass& t) { EXPECT_EQ(t.Type, SUPER_CHRONO_SPHERE); }},
        {"action by name", "Action=nuke", [](const SuperWeaponTypeClass& t) { EXPECT_EQ(t.Action, ActionType::Nuke); }},
        {"unknown action is none", "Action=Launch",
         [](const SuperWeaponTypeClass& t) { EXPECT_EQ(t.Action, ActionType::None); }},
        {"last action", "Action=AmerParaDrop",
         [](const SuperWeaponTypeClass& t) { EXPECT_EQ(t.Action, ActionType::AmerParaDrop); }},
        {"weapon none", "WeaponType=none", [](const SuperWeaponTypeClass& t) { EXPECT_EQ(t.WeaponType, nullptr); }},
        {"weapon empty keeps", "WeaponType=",
         [](const SuperWeaponTypeClass& t) { EXPECT_NE(t.WeaponType, nullptr); }},
        {"building made on mention", "AuxBuilding=SILO",
         [](const SuperWeaponTypeClass& t) {
             // No [SILO] section is read in this case; naming the building in AuxBuilding is
             // enough to create its type.
             ASSERT_NE(t.AuxBuilding, nullptr);
             EXPECT_STREQ(t.AuxBuilding->IniName, "SILO");
         }},
        {"long picture name cut", "SidebarImage=ABCDEFGHIJKLMNOPQRSTUVWXYZ1234",
         [](const SuperWeaponTypeClass& t) { EXPECT_STREQ(t.SidebarImage, "ABCDEFGHIJKLMNOPQRSTUVWX"); }},
        {"flags", "IsPowered=no\nDisableableFromShell=yes\nPreClick=yes\nPostClick=yes\nShowTimer=yes\n"
                  "UseChargeDrain=yes\nManualControl=yes",
         [](const SuperWeaponTypeClass& t) {
             // IsPowered is the one flag here that starts out true, so it is turned off while the
             // others are turned on.
             EXPECT_FALSE(t.IsPowered);
             EXPECT_TRUE(t.DisableableFromShell && t.PreClick && t.PostClick && t.ShowTimer && t.UseChargeDrain &&
                         t.ManualControl);
         }},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first pass sets values that differ from the defaults, so that "kept" can be told
        // from "reset" after the second.
        SuperWeaponTypeClass& type =
            Read_Strike("[STRIKE]\nWeaponType=Gun\nType=ChronoSphere\nAction=ChronoSphere\nRechargeTime=3\n");
        ASSERT_TRUE(Read(type, std::string("[STRIKE]\n") + c.Keys + "\n"));
        c.Check(type);
        // Takes STRIKE out of the registry; otherwise the next case would find this object and
        // inherit its flags, picture name and building.
        delete &type;
    }
}

TEST_F(SuperWeaponTypeTest, NoSectionReadsNothing)
{
    // Without its section the type keeps its constructor values, among them a charge time of five
    // minutes, 5 * 900 = 4500.
    SuperWeaponTypeClass& type = *SuperWeaponTypeClass::Find_Or_Make("STRIKE");
    EXPECT_FALSE(Read(type, "[OTHER]\nRechargeTime=1\n"));
    EXPECT_EQ(type.RechargeTime, 4500);
    EXPECT_EQ(type.Action, ActionType::None);
    EXPECT_EQ(type.Type, SUPER_NONE);
}

TEST_F(SuperWeaponTypeTest, LookupsByNameKindAndAction)
{
    auto* first = new SuperWeaponTypeClass("A");
    auto* second = new SuperWeaponTypeClass("B");
    auto* third = new SuperWeaponTypeClass("C");
    EXPECT_EQ(first->HeapID, 0);
    EXPECT_EQ(third->HeapID, 2);
    EXPECT_EQ(SuperWeaponTypeClass::From_Name("b"), 1);
    EXPECT_EQ(SuperWeaponTypeClass::Find_Or_Make("none"), nullptr);

    second->Action = ActionType::Nuke;
    third->Action = ActionType::Nuke;
    // Two types share this action, and the one earlier in the registry is returned.
    EXPECT_EQ(SuperWeaponTypeClass::From_Action(ActionType::Nuke), second);
    EXPECT_EQ(SuperWeaponTypeClass::From_Action(ActionType::ParaDrop), nullptr);
    // The type answers with its own Action here, for an ordinary cell and a null object.
    EXPECT_EQ(third->What_Action(Cell(3, 4), nullptr), ActionType::Nuke);

    EXPECT_EQ(SuperWeaponTypeClass::Kind_From_Name("MULTIMISSILE"), SUPER_MULTI_MISSILE);
    EXPECT_EQ(SuperWeaponTypeClass::Kind_From_Name("AmerParaDrop"), SUPER_AMER_PARA_DROP);
    // Kinds and actions are separate name tables: "Nuke" is an action only, and the kind used
    // beside it in these tests is MultiMissile.
    EXPECT_EQ(SuperWeaponTypeClass::Kind_From_Name("Nuke"), SUPER_NONE);
    EXPECT_EQ(SuperWeaponTypeClass::Kind_From_Name(nullptr), SUPER_NONE);

    // Leaving the registry keeps the others' places.
    delete first;
    EXPECT_EQ(SuperWeaponTypeHeap.Count(), 2);
    // The second type has moved from index 1 to 0, so a registry index taken before a delete may
    // afterwards mean a different type.
    EXPECT_EQ(SuperWeaponTypeHeap[0], second);
}

TEST_F(SuperWeaponTypeTest, ActionGetter)
{
    GameINIClass ini;
    // The value of E has 32 characters before "Nuke", so matching only the end of a long value
    // would wrongly find an action.
    Load_Text(ini, "[S]\nA=ParaDrop\nB=paradrop\nC=Nope\nD=\nE=ABCDEFGHIJKLMNOPQRSTUVWXYZ123456Nuke\n");
    EXPECT_EQ(Get_Action(ini, "S", "A", ActionType::Move), ActionType::ParaDrop);
    EXPECT_EQ(Get_Action(ini, "S", "B", ActionType::Move), ActionType::ParaDrop);
    // A key that is present with an unknown name gives None; the caller's default is used only
    // when the key is absent.
    EXPECT_EQ(Get_Action(ini, "S", "C", ActionType::Move), ActionType::None);
    EXPECT_EQ(Get_Action(ini, "S", "Absent", ActionType::Move), ActionType::Move);
    EXPECT_EQ(Get_Action(ini, "S", "E", ActionType::Move), ActionType::None);
    // The name table is indexed by the enum's value, so both must stay in the same order.
    EXPECT_STREQ(ActionNames[int32_t(ActionType::Nuke)], "Nuke");
    EXPECT_STREQ(ActionNames[int32_t(ActionType::IronCurtain)], "IronCurtain");
    EXPECT_STREQ(ActionNames[int32_t(ActionType::Demolish)], "Demolish");
}

TEST_F(SuperWeaponTypeTest, TheRulesListMakesTypesThatBuildingsName)
{
    Process("[SuperWeaponTypes]\n0=FIRST\n1=STRIKE\n"
            "[STRIKE]\nType=MultiMissile\nAction=Nuke\nWeaponType=Artillery\nRechargeTime=2\n"
            "[BuildingTypes]\n0=SILO\n1=PLAIN\n"
            "[SILO]\nSuperWeapon=strike\nSuperWeapon2=Unknown\n");
    // Only the two listed types exist: the "Unknown" named by SuperWeapon2 does not create a
    // third, unlike a building named in AuxBuilding.
    ASSERT_EQ(SuperWeaponTypeHeap.Count(), 2);
    const SuperWeaponTypeClass& strike = *SuperWeaponTypeHeap[1];
    EXPECT_EQ(strike.Type, SUPER_MULTI_MISSILE);
    EXPECT_EQ(strike.Action, ActionType::Nuke);
    EXPECT_EQ(strike.RechargeTime, 1800);
    ASSERT_NE(strike.WeaponType, nullptr);
    EXPECT_STREQ(strike.WeaponType->IniName, "Artillery");

    ASSERT_EQ(BuildingTypeRegistry.Count(), 2);
    // Buildings hold a registry index, not a pointer. "strike" matches STRIKE in any case, at
    // index 1 after FIRST; a name that matches nothing, or a missing key, gives -1.
    EXPECT_EQ(BuildingTypeRegistry[0]->SuperWeapon, 1);
    EXPECT_EQ(BuildingTypeRegistry[0]->SuperWeapon2, -1);
    EXPECT_EQ(BuildingTypeRegistry[1]->SuperWeapon, -1);

    // A later pass without the key keeps the index through its ID.
    Process("[SILO]\nPower=10\n");
    EXPECT_EQ(BuildingTypeRegistry[0]->SuperWeapon, 1);
}

TEST_F(SuperWeaponTypeTest, CameosComeFromBareNamesOnly)
{
    // XXICON is the fallback picture. Each shape is a separate entry, so the data pointer tells
    // which one was chosen.
    const ArtArchive archive({{"XXICON.SHP", type_art::Shape(2, 2)}, {"STRIKE.SHP", type_art::Shape(3, 3)},
                              {"NUKEICON.SHP", type_art::Shape(4, 4)}});
    // With no SidebarImage the type's ID serves as the picture name. A missing picture and names
    // with path parts all end at the fallback.
    const struct {
        const char* Keys;
        const char* Expected;
    } cases[] = {
        {"", "STRIKE.SHP"},
        {"SidebarImage=nukeicon", "NUKEICON.SHP"},
        {"SidebarImage=MISSING", "XXICON.SHP"},
        {"SidebarImage=../STRIKE", "XXICON.SHP"},
        {"SidebarImage=C:STRIKE", "XXICON.SHP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Keys);
        SuperWeaponTypeClass& type = Read_Strike(std::string("[STRIKE]\n") + c.Keys + "\n");
        ASSERT_NE(type.Cameo(), nullptr);
        EXPECT_EQ(type.Cameo()->Data, Bytes_Of(c.Expected));
        delete &type;
    }
}

TEST_F(SuperWeaponTypeTest, NoPictureAtAllLeavesNone)
{
    const ArtArchive archive({{"OTHER.SHP", type_art::Shape(2, 2)}});
    // With the fallback absent as well the cameo is null, so code that draws it has to allow for
    // that.
    EXPECT_EQ(Read_Strike("[STRIKE]\n").Cameo(), nullptr);
}

// The record after the type body: every field in declaration order.
Bytes Super_Record(int32_t type, int32_t action)
{
    // 0x40, 0x50 and 0x60 take the place of object addresses in the saving process; the last two
    // become pointer requests on load.
    Bytes bytes;
    Append_Type_Body(bytes, 0x40, "STRIKE");
    Append_LE32(bytes, 3);     // HeapID
    Append_LE32(bytes, 0x50);  // WeaponType
    for (int i = 0; i < 4; ++i) {
        // Writes -1, -2, -3 and -4, all different, so that a reserved value loaded into the wrong
        // slot shows up.
        Append_LE32(bytes, uint32_t(-1 - i));
    }
    Append_LE32(bytes, 1800);  // RechargeTime
    Append_LE32(bytes, uint32_t(type));
    Append_LE32(bytes, uint32_t(action));
    Append_LE32(bytes, 0x60);  // AuxBuilding
    const std::string image = "STRIKE";
    // The picture name fills a fixed 25 bytes: here 6 letters and 19 zeros. That leaves room for
    // 24 characters and a terminator, which is where the long SidebarImage above is cut.
    for (size_t i = 0; i < 25; ++i) {
        bytes.push_back(i < image.size() ? uint8_t(image[i]) : 0);
    }
    // UseChargeDrain, IsPowered, DisableableFromShell, PreClick, PostClick
    Append_Bools(bytes, {true, false, true, false, true});
    Append_LE32(bytes, 5);  // PreDependent
    Append_Bools(bytes, {true, false});  // ShowTimer, ManualControl
    return bytes;
}

TEST_F(SuperWeaponTypeTest, LoadsAHandMadeRecord)
{
    const ArtArchive archive({{"STRIKE.SHP", type_art::Shape(3, 3)}});
    SuperWeaponTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, Super_Record(SUPER_CHRONO_WARP, int32_t(ActionType::ChronoWarp))), S_OK);
    EXPECT_STREQ(loaded.IniName, "STRIKE");
    EXPECT_EQ(loaded.HeapID, 3);
    EXPECT_EQ(loaded.Reserved[3], -4);
    EXPECT_EQ(loaded.RechargeTime, 1800);
    EXPECT_EQ(loaded.Type, SUPER_CHRONO_WARP);
    EXPECT_EQ(loaded.Action, ActionType::ChronoWarp);
    EXPECT_STREQ(loaded.SidebarImage, "STRIKE");
    EXPECT_TRUE(loaded.UseChargeDrain && loaded.DisableableFromShell && loaded.PostClick && loaded.ShowTimer);
    EXPECT_FALSE(loaded.IsPowered || loaded.PreClick || loaded.ManualControl);
    EXPECT_EQ(loaded.PreDependent, SUPER_PARA_DROP);
    // The weapon and the building wait for their objects; the cameo is
    // fetched again.
    EXPECT_EQ(SwizzleManager.Requests.Count(), 2);
    ASSERT_NE(loaded.Cameo(), nullptr);
    EXPECT_EQ(loaded.Cameo()->Data, Bytes_Of("STRIKE.SHP"));

    // Kinds and actions outside their tables come back as none.
    SuperWeaponTypeClass odd;
    // Values outside the tables do not fail the load; they are replaced by none and the rest of
    // the record is read as usual.
    ASSERT_EQ(Load_Bytes(odd, Super_Record(7, 66)), S_OK);
    EXPECT_EQ(odd.Type, SUPER_NONE);
    EXPECT_EQ(odd.Action, ActionType::None);

    // The byte removed is ManualControl, the last field, so even the final read has to report
    // failure.
    Bytes cut = Super_Record(0, 0);
    cut.pop_back();
    SuperWeaponTypeClass refused;
    EXPECT_TRUE(FAILED(Load_Bytes(refused, cut)));

    // A record cut short after wild kinds still leaves them in their tables.
    Bytes wild = Super_Record(7, 66);
    wild.pop_back();
    SuperWeaponTypeClass wild_refused;
    EXPECT_TRUE(FAILED(Load_Bytes(wild_refused, wild)));
    // The range check on kind and action must therefore take effect even when a later read fails,
    // or a refused object would keep 7 and 66.
    EXPECT_EQ(wild_refused.Type, SUPER_NONE);
    EXPECT_EQ(wild_refused.Action, ActionType::None);
}

TEST_F(SuperWeaponTypeTest, SaveLoadKeepsFieldsPointersAndChecksum)
{
    SuperWeaponTypeClass& type = Read_Strike("[STRIKE]\nWeaponType=Gun\nAuxBuilding=SILO\nType=ParaDrop\n"
                                             "Action=ParaDrop\nRechargeTime=1.5\nShowTimer=yes\n");
    const Bytes bytes = Saved(type);

    SuperWeaponTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    // New objects at other addresses: the loaded pointers can only equal these if they went
    // through the announcements, not if the old addresses were copied.
    WeaponTypeClass gun2("Gun2");
    BuildingTypeClass silo2("SILO2");
    Announce(type.WeaponType, &gun2);
    Announce(type.AuxBuilding, &silo2);
    // Both old addresses were announced above, so resolving must leave a total of 0; the pointers
    // may be compared only after this step.
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded.WeaponType, &gun2);
    EXPECT_EQ(loaded.AuxBuilding, &silo2);
    EXPECT_EQ(loaded.RechargeTime, 1350);
    EXPECT_EQ(loaded.Type, SUPER_PARA_DROP);
    // The checksums agree although the two types now point to different weapons and buildings.
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(type));

    // The record stores the pointers themselves, so the originals are put back before the bytes
    // are compared.
    loaded.WeaponType = type.WeaponType;
    loaded.AuxBuilding = type.AuxBuilding;
    EXPECT_EQ(Saved(loaded), bytes);
}

// The type part, then HeapID, Action, the reserved values, five flags,
// PreDependent, ShowTimer... in their own order; the weapon, building and
// picture never count.
TEST_F(SuperWeaponTypeTest, ChecksumSequenceAndGoldenValue)
{
    SuperWeaponTypeClass& type = Read_Strike("[STRIKE]\nAction=Nuke\nType=MultiMissile\nRechargeTime=2\n"
                                             "PreClick=yes\nPreDependent=ChronoWarp\nManualControl=yes\n");
    CRCAccumulator expected;
    expected.Add_Long(0);  // ID without a scenario
    expected.Add_Bool(false);
    expected.Add_String("STRIKE");
    expected.Add_String("STRIKE");
    expected.Add_String("");
    expected.Add_Long(0);   // HeapID
    // The numeric value of ActionType::Nuke; renumbering the enum would change the checksum.
    expected.Add_Long(20);  // Action
    for (int i = 0; i < 4; ++i) {
        expected.Add_Long(-1);
    }
    for (const bool flag : {true, false, true, false}) {  // IsPowered .. PostClick
        expected.Add_Bool(flag);
    }
    expected.Add_Long(SUPER_CHRONO_WARP);
    expected.Add_Bool(false);  // ShowTimer
    // 2 minutes * 900 frames. The charge time and the kind come after ShowTimer here, though both
    // come before it in the saved record.
    expected.Add_Long(1800);
    expected.Add_Long(SUPER_MULTI_MISSILE);
    // First among the flags in the saved record, but nearly last in the checksum.
    expected.Add_Bool(false);  // UseChargeDrain
    expected.Add_Bool(true);   // ManualControl
    EXPECT_EQ(CRC_Of(type), expected.Value());
    // The expected value above goes through the same CRCAccumulator, so only this fixed number
    // would reveal a change in the accumulator itself.
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(type)), 1678286485u);

    const int32_t crc = CRC_Of(type);
    // Changes just the three fields left out of the checksum, which must stay as it was.
    Read(type, "[STRIKE]\nWeaponType=Gun\nAuxBuilding=SILO\nSidebarImage=OTHER\n");
    EXPECT_EQ(CRC_Of(type), crc);
}

}  // namespace
