/*
 * Saves scenarios into memory streams, loads the bytes into other scenarios and mostly judges the
 * result by saving again, equal bytes standing for equal saved state. Timers are exact because the
 * clock and the frame counter move only when a test moves them. Pointers to unit types travel as
 * save keys, so a loaded list is usable only after the new types have announced themselves and the
 * fix-ups are resolved. Refused loads must leave the target's bytes unchanged. The checksum is
 * compared with one fed by hand in the same order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "foundation/byte_order.h"
#include "foundation/crc.h"
#include "io/temp_folder.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "objects/core/com_identity.h"
#include "objects/core/techno_type.h"
#include "platform/memory_stream_ref.h"
#include "scenario/scenario.h"
#include "scenario/scenario_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A type that may be listed among the allowable units; it joins
// TechnoTypeRegistry as it is made.
class TestTechnoType : public TechnoTypeClass {
public:
    TestTechnoType()
        : TechnoTypeClass(nullptr, SPEED_TRACK)
    {
    }
    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(CLSID{}, id); }
    // Loading and saving a type can stay unimplemented, because a scenario stores only the keys of
    // its allowable units and never streams the types themselves.
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_UNITTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

class ScenarioSaveTest : public ScenarioTest {
protected:
    // The types are locals of a test but are listed in a global registry. Emptying it keeps the
    // count right for the next test, since a load compares its list with the number of types.
    ~ScenarioSaveTest() override { TechnoTypeRegistry.Clear(); }

    static Bytes Save_Bytes(ScenarioClass& scenario)
    {
        StreamRef stream;
        EXPECT_EQ(scenario.Save(stream), S_OK);
        return stream->Bytes();
    }

    // Each load gets a new stream and so starts at the first byte. The result is returned
    // unchecked because several tests expect a failure.
    static HRESULT Load_Bytes(ScenarioClass& scenario, const Bytes& bytes)
    {
        StreamRef stream(bytes);
        return scenario.Load(stream);
    }

    // A scenario far from its defaults: texts, variables, waypoints, timers,
    // flags and lighting all changed.
    static void Fill(ScenarioClass& s)
    {
        s.Special.IsFogOfWar = true;
        std::strcpy(s.NextScenario, "NEXT.MAP");
        std::strcpy(s.ScenarioName, "THIS.MAP");
        s.HomeCell = 3;
        s.Difficulty = 2;
        s.CDifficulty = 0;
        // Two draws move the counter from 1000000 to 1000002, so the first one after a load must
        // give 1000003.
        s.Get_Unique_ID();
        s.Get_Unique_ID();
        s.Set_Waypoint(0, Cell(12, 34));
        // The negative coordinate shows that the sign survives the record.
        s.Set_Waypoint(100, Cell(-5, 300));
        s.MissionTimer.Start(900);
        std::strcpy(s.UINameLabel, "Name:Test");
        std::u16string description = u"A mission";
        // No terminator is copied. The text ends properly only because the rest of Description is
        // still zero, so Fill needs a fresh scenario.
        std::copy(description.begin(), description.end(), s.Description);
        s.BriefingText[0] = u'B';
        s.IntroMovie = 4;
        s.Theme = 7;
        s.CarryOverMoney = 0.25;
        s.CarryOverCap = 12345;
        s.Percent = 60;
        std::strcpy(s.GlobalVariables[1].Name, "Won");
        s.Set_Global_Variable(1, true);
        std::strcpy(s.LocalVariables[49].Name, "Gate");
        s.Set_Local_Variable(49, true);
        s.ViewBookmarks[2] = Cell(9, 9);
        s.ReservedWord = 0;
        s.TimerInherit = true;
        s.XeloriteDeathToVisceroid = false;
        s.CampaignIndex = 2;
        s.StartingDropships = 1;
        s.AllowableUnitMaximums.Add(5);
        s.AllowableUnitMaximums.Add(-1);
        // ADamagedRecordLeavesTheScenarioAsItWas relies on this being the last list in the stream
        // and on its having exactly two entries.
        s.AllowableUnitsBuilt.Add(0);
        s.AllowableUnitsBuilt.Add(0);
        s.IonRed = 80;
        s.StormLighting[5] = 90;
        s.Stage = -3;
        s.ParTimeHard = 1800;
        std::strcpy(s.LS800BkgdName, "back.pcx");
        s.LS800BriefLocY = 44;
    }
};

TEST_F(ScenarioSaveTest, AScenarioLoadsBackFieldForField)
{
    Fill(*Scen);
    // A loaded freeze timer is expired from the moment of the load.
    Scen->FreezeTimer.Start(0);
    const Bytes saved = Save_Bytes(*Scen);

    ScenarioClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, saved), S_OK);
    // Covers every saved field at once; the checks below only make a few of them readable.
    EXPECT_EQ(Save_Bytes(loaded), saved);
    EXPECT_STREQ(loaded.ScenarioName, "THIS.MAP");
    EXPECT_EQ(std::u16string(loaded.Description), u"A mission");
    bool value = false;
    // The && matters: value is looked at only after the call has filled it.
    EXPECT_TRUE(loaded.Get_Local_Variable_By_Name("Gate", value) && value);
    EXPECT_EQ(loaded.CarryOverMoney, 0.25);
    // The counter goes on from the saved one.
    EXPECT_EQ(loaded.Get_Unique_ID(), 1000003);
}

TEST_F(ScenarioSaveTest, AGameSavedDuringAFreezeLoadsFrozen)
{
    // The two freezes add up to a count of 2. The count and the timed mark survive the load, but
    // the 30 does not: the loaded timer is already expired although no time has passed.
    Scen->Start_Countdown(0);
    Scen->Start_Countdown(30);
    const Bytes saved = Save_Bytes(*Scen);

    ScenarioClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, saved), S_OK);
    EXPECT_EQ(loaded.FreezeCount, 2);
    EXPECT_TRUE(loaded.FreezeTimed);
    EXPECT_TRUE(loaded.InputLocked);
    EXPECT_TRUE(loaded.FreezeTimer.Expired());
}

TEST_F(ScenarioSaveTest, TheMissionTimerKeepsItsFramesAndPlayingTimeGoesOn)
{
    Scen->MissionTimer.Start(900);
    GameFrame += 100;
    Scen->ElapsedTimer.Start();
    Advance_Ticks(40);
    const Bytes saved = Save_Bytes(*Scen);
    EXPECT_TRUE(Scen->ElapsedTimer.Is_Running());

    ScenarioClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, saved), S_OK);
    // 900 frames less the 100 that passed before the save.
    EXPECT_EQ(loaded.MissionTimer.Remaining(), 800);
    EXPECT_TRUE(loaded.ElapsedTimer.Is_Running());
    Advance_Ticks(2);
    // 40 ticks before the save and 2 after the load. The timer was running when saved and needs no
    // new start.
    EXPECT_EQ(loaded.ElapsedTimer.Value(), 42);
}

TEST_F(ScenarioSaveTest, EveryLoadRestartsTheGeneratorFromSeedZero)
{
    // Moves the generator far from its start, so that a load which restored the saved position
    // would be noticed.
    for (int i = 0; i < 1000; ++i) {
        Scen->RandomNumber();
    }
    const Bytes saved = Save_Bytes(*Scen);
    ScenarioClass first;
    ScenarioClass second;
    ASSERT_EQ(Load_Bytes(first, saved), S_OK);
    // The second scenario is put at yet another position, to show that the target's own generator
    // state does not matter either.
    for (int i = 0; i < 77; ++i) {
        second.RandomNumber();
    }
    ASSERT_EQ(Load_Bytes(second, saved), S_OK);
    R250RandomClass fresh(0);
    for (int i = 0; i < 300; ++i) {
        const uint32_t expected = fresh();
        ASSERT_EQ(first.RandomNumber(), expected);
        ASSERT_EQ(second.RandomNumber(), expected);
    }
}

TEST_F(ScenarioSaveTest, AllowableUnitsComeBackInOrderThroughTheirSaveKeys)
{
    TestTechnoType types[3];
    // Listed out of creation order, so a load that rebuilt the list from the registry would fail
    // the checks below.
    for (const int index : {2, 0, 1}) {
        Scen->AllowableUnits.Add(&types[index]);
    }
    const Bytes saved = Save_Bytes(*Scen);

    // The loaded game's types announce themselves under the saved keys.
    TestTechnoType loaded_types[3];
    ScenarioClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, saved), S_OK);
    for (int i = 0; i < 3; ++i) {
        // Each new type takes over the key of the old type with the same index. Resolve then turns
        // the keys in the loaded list into pointers, so it has to come after the announcements.
        // Entry 0 was types[2] and becomes loaded_types[2].
        SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(&types[i]), &loaded_types[i]);
    }
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    ASSERT_EQ(loaded.AllowableUnits.Count(), 3);
    EXPECT_EQ(loaded.AllowableUnits[0], &loaded_types[2]);
    EXPECT_EQ(loaded.AllowableUnits[1], &loaded_types[0]);
    EXPECT_EQ(loaded.AllowableUnits[2], &loaded_types[1]);
    EXPECT_EQ(loaded.AllowableUnits.Growth_Step(), 10);

    // A list longer than the types there are is refused.
    for (TechnoTypeClass* type : {&types[0], &loaded_types[0], &loaded_types[1], &loaded_types[2]}) {
        // Four of the six registered types go, which leaves two for a saved list of three.
        TechnoTypeRegistry.Delete(type);
    }
    ScenarioClass refused;
    EXPECT_TRUE(FAILED(Load_Bytes(refused, saved)));
    EXPECT_EQ(refused.AllowableUnits.Count(), 0);
    // Drops requests that may still be pending, since the scenarios and types they concern end
    // with this test.
    SwizzleManager.Requests.Clear();
}

TEST_F(ScenarioSaveTest, TheTimerCaptionIsFetchedAgain)
{
    TempFolder folder;
    Write_Bytes(folder / "game.csf", Write_CSF_Image({{"TXT_TIMER", {{u"Reinforcements", ""}}}}));
    // Asked for by its .str name, although the folder holds only game.csf.
    ASSERT_EQ(StringTable_Load((folder / "game.str").c_str()), 1);

    std::strcpy(Scen->MissionTimerLabel, "TXT_TIMER");
    const Bytes labelled = Save_Bytes(*Scen);
    Scen->MissionTimerLabel[0] = '\0';
    const Bytes unlabelled = Save_Bytes(*Scen);

    ScenarioClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, labelled), S_OK);
    EXPECT_EQ(std::u16string(loaded.MissionTimerText), u"Reinforcements");
    // Loads over the scenario that already has a caption: an empty label must clear the old text,
    // not keep it.
    ASSERT_EQ(Load_Bytes(loaded, unlabelled), S_OK);
    EXPECT_EQ(std::u16string(loaded.MissionTimerText), u"");
    StringTable_Shutdown();
}

TEST_F(ScenarioSaveTest, ADamagedRecordLeavesTheScenarioAsItWas)
{
    Fill(*Scen);
    const Bytes saved = Save_Bytes(*Scen);

    ScenarioClass target;
    // Gives the target a state of its own, so that a partly applied record would show in its
    // bytes.
    target.Set_Waypoint(7, Cell(1, 2));
    const Bytes before = Save_Bytes(target);
    // Any cut, in the record or in the lists.
    for (std::size_t length = 0; length < saved.size(); length += (length + 40 < saved.size() ? 97 : 1)) {
        // The cut moves in steps of 97 bytes and then one byte at a time through about the last
        // 40, where the short lists lie. The empty stream is tried too, the full length is not.
        ASSERT_TRUE(FAILED(Load_Bytes(target, Bytes(saved.begin(), saved.begin() + length)))) << length;
    }
    EXPECT_EQ(Save_Bytes(target), before);

    // A negative freeze count and a list count past the data.
    ScenarioClass freezes;
    // Saving accepts the negative count and writes it as it is; the refusal comes from the load.
    freezes.FreezeCount = -1;
    EXPECT_TRUE(FAILED(Load_Bytes(target, Save_Bytes(freezes))));
    // The list's count and its two entries take 4 bytes each, so the count starts 12 bytes before
    // the end.
    Bytes huge = saved;
    // The last list (two entries) claims 2^31 - 1.
    Write_LE32(huge.data() + huge.size() - 12, 0x7FFFFFFF);
    EXPECT_TRUE(FAILED(Load_Bytes(target, huge)));
    EXPECT_EQ(Save_Bytes(target), before);
}

// The checksum's groups, fed by hand.
CRCAccumulator Hand_CRC(const ScenarioClass& s)
{
    // The result depends on the order of the calls, so this sequence has to change together with
    // Compute_CRC.
    CRCAccumulator crc;
    crc.Add_String(s.UINameLabel);
    for (const int32_t movie : {s.IntroMovie, s.BriefMovie, s.WinMovie, s.LoseMovie, s.ActionMovie,
                                s.PostScoreMovie, s.PreMapSelectMovie}) {
        crc.Add_Long(movie);
    }
    crc.Add_Long(s.PlayerCountry);
    crc.Add_Long(s.Percent);
    crc.Add_Long(s.Theme);
    crc.Add_Double(s.CarryOverMoney);
    crc.Add_Bool(s.MultiplayerOnly);
    crc.Add_Bool(s.TimerInherit);
    // Whole hundreds only: 12345 gives 123, and so does 12395 after the 50 added in the test.
    crc.Add_Long(s.CarryOverCap / 100);
    crc.Add_Long(s.ReservedWord);
    crc.Add_Bool(s.EndOfGame);
    crc.Add_Long(s.CampaignIndex);
    for (const bool flag : {s.SkipScore, s.OneTimeOnly, s.SkipMapSelect, s.FillSilos, s.IgnoreGlobalAITriggers,
                            s.TruckCrate}) {
        crc.Add_Bool(flag);
    }
    // Percent is fed a second time here. Leaving out either call changes the result.
    crc.Add_Long(s.Percent);
    crc.Add_Long(s.StartingDropships);
    // Timers enter with the time they have left, so the checksum changes as frames pass.
    crc.Add_Long(s.MissionTimer.Remaining());
    crc.Add_Long(s.ShroudTimer.Remaining());
    crc.Add_Long(s.FogTimer.Remaining());
    crc.Add_Long(s.VeinGrowthTimer.Remaining());
    crc.Add_Long(s.IceGrowthTimer.Remaining());
    for (const int32_t value : {s.Difficulty, s.CDifficulty, s.Theater, s.Ground, s.Level}) {
        crc.Add_Long(value);
    }
    crc.Add_Bool(s.FreeRadar);
    for (const int32_t value : {s.IonAmbient, s.IonRed, s.IonGreen, s.IonBlue, s.IonGround, s.IonLevel, s.Ambient,
                                s.AmbientCurrent, s.AmbientTarget}) {
        crc.Add_Long(value);
    }
    return crc;
}

TEST_F(ScenarioSaveTest, TheChecksumFeedsTheSettingsAndTimersInOrder)
{
    Fill(*Scen);
    Scen->ShroudTimer.Start(450);
    Scen->ElapsedTimer.Start();
    Advance_Ticks(25);
    GameFrame += 50;
    Scen->FreeRadar = true;
    Scen->SkipMapSelect = true;

    CRCAccumulator crc;
    Scen->Compute_CRC(crc);
    EXPECT_EQ(crc.Value(), Hand_CRC(*Scen).Value());
    // The fixed value catches what the comparison above cannot: a change that alters both sides
    // alike, such as one in the accumulator. Changing a value in Fill that is fed to the checksum
    // changes this number too.
    EXPECT_EQ(static_cast<uint32_t>(crc.Value()), 0xAFDF48E3u);

    // Only the hundreds of the cap count.
    Scen->CarryOverCap += 50;
    CRCAccumulator capped;
    Scen->Compute_CRC(capped);
    EXPECT_EQ(capped.Value(), crc.Value());

    // The elapsed timer runs on wall-clock ticks: never in the checksum.
    Advance_Ticks(1000);
    CRCAccumulator later;
    Scen->Compute_CRC(later);
    EXPECT_EQ(later.Value(), crc.Value());
}

}  // namespace
