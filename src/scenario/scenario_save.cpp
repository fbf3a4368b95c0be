// The scenario's saved record, its checksum and the refresh after a load.
#include <bit>
#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "foundation/byte_order.h"
#include "foundation/crc.h"
#include "display/mouse.h"
#include "foundation/debug.h"
#include "graphics/surface/ddraw_setup.h"
#include "map/objects/veinhole_monster.h"
#include "map/objects/xelorite.h"
#include "map/path/astar.h"
#include "objects/effects/anim.h"
#include "objects/effects/lightning_storm.h"
#include "objects/core/save_game.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno_type.h"
#include "platform/win32/window.h"
#include "rules/building_type.h"
#include "scenario/scenario.h"
#include "scenario/scenario_rows.h"

namespace {

void Transfer(SaveStream& out, const SpecialClass& special)
{
    out.Write(special.Word());
}
void Transfer(LoadStream& in, SpecialClass& special)
{
    uint32_t word = special.Word();
    in.Read(word);
    special.Set_Word(word);
}

// Wide texts as their UTF-16 units up to the terminator, then zeros, in one
// block.
template <std::size_t N>
void Transfer(SaveStream& out, const WideChar (&text)[N])
{
    uint8_t bytes[N * 2] = {};
    for (std::size_t i = 0; i + 1 < N && text[i] != 0; ++i) {
        Write_LE16(bytes + 2 * i, static_cast<uint16_t>(text[i]));
    }
    out.Write_Bytes(bytes, sizeof(bytes));
}
template <std::size_t N>
void Transfer(LoadStream& in, WideChar (&text)[N])
{
    uint8_t bytes[N * 2];
    if (SUCCEEDED(in.Read_Bytes(bytes, sizeof(bytes)))) {
        for (std::size_t i = 0; i < N; ++i) {
            text[i] = static_cast<WideChar>(Read_LE16(bytes + 2 * i));
        }
        text[N - 1] = 0;
    }
}

template <class Stream, class... Fields>
void Transfer_All(Stream& stream, Fields&... fields);

// The record type T, const or not.
template <class Record, class T>
concept RecordOf = std::is_same_v<std::remove_const_t<Record>, T>;
template <class T>
constexpr bool IsCountdown = false;
template <class Clock>
constexpr bool IsCountdown<BasicCountdown<Clock>> = true;

// Cells as X, Y; countdowns and the stopwatch as their three words;
// variables as name and value.
template <class Stream, RecordOf<Cell> Place>
void Transfer(Stream& stream, Place& cell)
{
    Transfer_All(stream, cell.X, cell.Y);
}
template <class Stream, class Timer>
    requires IsCountdown<std::remove_const_t<Timer>>
void Transfer(Stream& stream, Timer& timer)
{
    Transfer_All(stream, timer.Started, timer.Reserved, timer.Duration);
}
template <class Stream, RecordOf<TickTimer> Timer>
void Transfer(Stream& stream, Timer& timer)
{
    Transfer_All(stream, timer.Started, timer.Reserved, timer.Accumulated);
}
template <class Stream, RecordOf<VariableRecord> Record>
void Transfer(Stream& stream, Record& record)
{
    Transfer_All(stream, record.Name, record.Value);
}

// Arrays of the records above and of numbers, entry by entry.
template <class Stream, class T, std::size_t N>
    requires(!RecordOf<T, char> && !RecordOf<T, WideChar>)
void Transfer(Stream& stream, T (&entries)[N])
{
    for (T& entry : entries) {
        Transfer(stream, entry);
    }
}

template <class Stream, class... Fields>
void Transfer_All(Stream& stream, Fields&... fields)
{
    (Transfer(stream, fields), ...);
}

// The record, in the order of the class.
template <class Stream, class Scenario>
void Transfer_Fields(Stream& stream, Scenario& s)
{
    Transfer_All(stream, s.Special, s.NextScenario, s.AltNextScenario, s.HomeCell, s.AltHomeCell, s.UniqueID,
                 s.Difficulty, s.CDifficulty, s.ElapsedTimer, s.FreezeTimer, s.FreezeCount, s.FreezeTimed,
                 s.Waypoints, s.MissionTimer, s.MissionTimerLabel, s.ShroudTimer, s.FogTimer, s.VeinGrowthTimer,
                 s.IceGrowthTimer, s.AmbientTimer, s.MissionNumber, s.Theater, s.ScenarioName, s.Description,
                 s.UINameLabel, s.IntroMovie, s.BriefMovie, s.WinMovie, s.LoseMovie, s.ActionMovie,
                 s.PostScoreMovie, s.PreMapSelectMovie, s.BriefingText, s.BriefingLabel, s.Theme, s.PlayerCountry,
                 s.CarryOverMoney, s.CarryOverCap, s.Percent, s.GlobalVariables, s.LocalVariables, s.ViewBookmarks,
                 s.ReservedWord);
    Transfer_All(stream, s.FreeRadar, s.TrainCrate, s.XeloriteGrowthEnabled, s.VeinGrowthEnabled,
                 s.IceGrowthEnabled, s.ReservedFlag, s.VariablesChanged, s.AmbientChanged, s.EndOfGame,
                 s.TimerInherit, s.SkipScore, s.OneTimeOnly, s.SkipMapSelect, s.TruckCrate, s.FillSilos,
                 s.XeloriteDeathToVisceroid, s.IgnoreGlobalAITriggers, s.FirstSideArt, s.MultiplayerOnly, s.IsRandom,
                 s.CellEventPending);
    // (The allowable-unit lists go after the whole record.)
    Transfer_All(stream, s.ReservedTimer, s.CampaignIndex, s.StartingDropships);
    Transfer_All(stream, s.Ambient, s.AmbientCurrent, s.AmbientTarget, s.Red, s.Green, s.Blue, s.Ground, s.Level,
                 s.IonAmbient, s.IonRed, s.IonGreen, s.IonBlue, s.IonGround, s.IonLevel, s.StormLighting,
                 s.NukeAmbientChangeRate, s.LoadingScenario, s.InitTime, s.Stage, s.InputLocked, s.ParTimeEasy,
                 s.ParTimeMedium, s.ParTimeHard, s.UnderParTitle, s.UnderParMessage, s.OverParTitle,
                 s.OverParMessage, s.LSLoadMessage, s.LSLoadBriefing, s.LS640BriefLocX, s.LS640BriefLocY,
                 s.LS800BriefLocX, s.LS800BriefLocY, s.LS640BkgdName, s.LS800BkgdName);
}

// A list's count (0 to maximum) and entries. The entries are gathered as
// they arrive, so a count past the data allocates no more than the data
// holds.
HRESULT Read_List(LoadStream& in, std::vector<int32_t>& words, int32_t maximum)
{
    int32_t count = 0;
    if (FAILED(in.Read_Count(count, maximum))) {
        return in.Result();
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t word = 0;
        if (FAILED(in.Read(word))) {
            return in.Result();
        }
        words.push_back(word);
    }
    return S_OK;
}

// A list of the words; false when out of memory.
template <class T>
bool Make_List(TypeList<T>& list, const std::vector<int32_t>& words)
{
    if (!words.empty() && !list.Resize(static_cast<int32_t>(words.size()))) {
        return false;
    }
    for (const int32_t word : words) {
        if constexpr (std::is_pointer_v<T>) {
            list.Add(nullptr);
        } else {
            list.Add(word);
        }
    }
    return true;
}

void* As_Techno_Type(AbstractClass* object)
{
    return dynamic_cast<TechnoTypeClass*>(object);
}

// The refresh after a load, in order. Each owner fills its row's call; a
// row without one does nothing.
struct PostLoadRow {
    const char* Name;
    void (*Call)();
};
constexpr PostLoadRow PostLoadRows[] = {
    // The building types' per-map tables.
    {"building type tables", BuildingTypeClass::Link_Tiles},
    // The resource queues are not saved: they are made from the loaded map.
    {"resource growth",
     [] {
         XeloriteClass::Init_Growth_All();
         XeloriteClass::Init_Spread_All();
     }},
    // The vein queues are made again from the loaded veins.
    {"veinhole monsters", [] { VeinholeMonsterClass::Init_Veins(false); }},
    {"radar", nullptr},
    // The global frame countdowns no save holds start again from the loaded
    // frame with the time they had left.
    {"frame countdown", Resume_Unsaved_Countdowns},
    // The path finder sized for the loaded map and its subzones.
    {"path finder", Path_Finder_Refresh},
    // The lightning storm's lighting applied again.
    {"storm lighting", &LightningStorm::Update_Lighting},
    // The animations' types learn their stage counts again.
    {"animations", Anims_Post_Load},
    {"complete redraw", [] { GameMap.Flag_To_Redraw(1); }},
    {"main window invalidation", [] { InvalidateRect(MainWindow, nullptr, false); }},
};

}  // namespace

HRESULT ScenarioClass::Save(IStream* stream)
{
    Mono_Printf("Scenario Save: ElapsedTimer = %ld\n", static_cast<long>(ElapsedTimer.Value()));
    ElapsedTimer.Stop();
    SaveStream out(stream);
    Transfer_Fields(out, std::as_const(*this));
    out.Write(AllowableUnits);
    out.Write(AllowableUnitMaximums);
    out.Write(AllowableUnitsBuilt);
    ElapsedTimer.Start();
    return out.Result();
}

HRESULT ScenarioClass::Load(IStream* stream)
{
    const TickTimer elapsed = ElapsedTimer;
    ElapsedTimer.Stop();

    // Read aside first, so that a failed load leaves the scenario whole.
    LoadStream in(stream);
    auto image = std::make_unique<ScenarioClass>(*this);
    Transfer_Fields(in, *image);
    std::vector<int32_t> units;
    std::vector<int32_t> maximums;
    std::vector<int32_t> built;
    Read_List(in, units, TechnoTypeRegistry.Count());
    Read_List(in, maximums, std::numeric_limits<int32_t>::max());
    Read_List(in, built, std::numeric_limits<int32_t>::max());
    HRESULT result = in.Result();
    if (SUCCEEDED(result) && image->FreezeCount < 0) {
        result = E_FAIL;
    }
    TypeList<TechnoTypeClass*> unit_list;
    TypeList<int32_t> maximum_list;
    TypeList<int32_t> built_list;
    if (SUCCEEDED(result) && (!Make_List(unit_list, units) || !Make_List(maximum_list, maximums) ||
                              !Make_List(built_list, built))) {
        result = E_OUTOFMEMORY;
    }
    if (FAILED(result)) {
        ElapsedTimer = elapsed;
        return result;
    }

    *this = std::move(*image);
    AllowableUnits = std::move(unit_list);
    AllowableUnitMaximums = std::move(maximum_list);
    AllowableUnitsBuilt = std::move(built_list);
    // The lists are in place: their entries wait for the types' new
    // addresses.
    for (int32_t i = 0; i < AllowableUnits.Count(); ++i) {
        SwizzleManager.Swizzle(units[i], reinterpret_cast<void**>(&AllowableUnits[i]), As_Techno_Type);
    }
    Rebuild_After_Load();
    ElapsedTimer.Start();
    Mono_Printf("Scenario Load: ElapsedTimer = %ld\n", static_cast<long>(ElapsedTimer.Value()));
    return S_OK;
}

void ScenarioClass::Rebuild_After_Load()
{
    RandomNumber = R250RandomClass(0);
    FreezeTimer.Start(0);
    Fetch_Mission_Timer_Text();
}

void ScenarioClass::Compute_CRC(CRCAccumulator& crc) const
{
    crc.Add_String(UINameLabel);
    for (const int32_t movie : {IntroMovie, BriefMovie, WinMovie, LoseMovie, ActionMovie, PostScoreMovie,
                                PreMapSelectMovie}) {
        crc.Add_Long(movie);
    }
    crc.Add_Long(PlayerCountry);
    crc.Add_Long(Percent);
    crc.Add_Long(Theme);
    crc.Add_Double(CarryOverMoney);
    crc.Add_Bool(MultiplayerOnly);
    crc.Add_Bool(TimerInherit);
    crc.Add_Long(CarryOverCap / 100);
    crc.Add_Long(ReservedWord);
    crc.Add_Bool(EndOfGame);
    crc.Add_Long(CampaignIndex);
    for (const bool flag : {SkipScore, OneTimeOnly, SkipMapSelect, FillSilos, IgnoreGlobalAITriggers, TruckCrate}) {
        crc.Add_Bool(flag);
    }
    crc.Add_Long(Percent);
    crc.Add_Long(StartingDropships);
    for (const FrameCountdown* timer : {&MissionTimer, &ShroudTimer, &FogTimer, &VeinGrowthTimer, &IceGrowthTimer}) {
        crc.Add_Long(timer->Remaining());
    }
    // ElapsedTimer counts wall-clock ticks: it is saved, but a checksum that
    // machines or runs compare must not hold it.
    for (const int32_t value : {Difficulty, CDifficulty, Theater, Ground, Level}) {
        crc.Add_Long(value);
    }
    crc.Add_Bool(FreeRadar);
    for (const int32_t value : {IonAmbient, IonRed, IonGreen, IonBlue, IonGround, IonLevel, Ambient, AmbientCurrent,
                                AmbientTarget}) {
        crc.Add_Long(value);
    }
}

void Post_Load_Refresh()
{
    for (const PostLoadRow& row : PostLoadRows) {
        if (row.Call != nullptr) {
            row.Call();
        }
    }
}

std::vector<const char*> Missing_Post_Load_Steps()
{
    std::vector<const char*> missing;
    for (const PostLoadRow& row : PostLoadRows) {
        if (row.Call == nullptr) {
            missing.push_back(row.Name);
        }
    }
    return missing;
}
