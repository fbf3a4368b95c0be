/*
 * Saves and loads the RulesClass record through one field walk shared by three visitors. Walk
 * fixes the order of the values; Saver writes them, Checker copies a saved record into memory
 * while testing its list counts, and Applier sets the fields from that copy. Load lets Checker
 * finish before Applier starts, so a short record leaves the rules as they were. The visitors must
 * agree on the size of each value, since the record carries no names or tags to find its place
 * again.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <variant>
#include <vector>

#include "objects/core/abstract.h"
#include "objects/core/fix_up_mark.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "rules/rules_steps.h"

namespace {

// The lists of the record, in their saved order; each names its key.
constexpr const char* SavedLists[] = {
    "AIIonCannonConYardValue",
    "AIIonCannonWarFactoryValue",
    "AIIonCannonPowerValue",
    "AIIonCannonEngineerValue",
    "AIIonCannonThiefValue",
    "AIIonCannonHarvesterValue",
    "AIIonCannonMCVValue",
    "AIIonCannonAPCValue",
    "AIIonCannonBaseDefenseValue",
    "AIIonCannonPlugValue",
    "AIIonCannonHelipadValue",
    "AIIonCannonTempleValue",
    "FillEarliestTeamProbability",
    "TeamDelays",
    "AlliedBaseDefenseCounts",
    "SovietBaseDefenseCounts",
    "DisabledDisguiseDetectionPercent",
    "AIAutoDeployFrameDelay",
    "AIPickWallDefensePercent",
    "MinimumAIDefensiveTeams",
    "MaximumAIDefensiveTeams",
    "MultiplayerAICM",
    "AIVirtualPurifiers",
    "TotalAITeamCap",
    "AIHateDelays",
    "RadarEventSuppressionDistances",
    "RadarEventVisibilityDurations",
    "RadarEventDurations",
    "BarrelDebris",
    "ExplosiveVoxelDebris",
    "PrerequisitePower",
    "PrerequisiteFactory",
    "PrerequisiteBarracks",
    "PrerequisiteRadar",
    "PrerequisiteTech",
    "PrerequisiteProc",
    "CreditTicks",
    "LightningSounds",
    "Scorches",
    "Scorches1",
    "Scorches2",
    "Scorches3",
    "Scorches4",
    "Shipyard",
    "BuildConst",
    "BuildPower",
    "BuildRefinery",
    "BuildBarracks",
    "BuildTech",
    "BuildWeapons",
    "BuildDefense",
    "BuildPDefense",
    "BuildAA",
    "BuildHelipad",
    "BuildRadar",
    "ConcreteWalls",
    "NSGates",
    "EWGates",
    "BuildNavalYard",
    "BuildDummy",
    "NeutralTechBuildings",
    "PadAircraft",
    "OnFire",
    "TreeFire",
    "SplashList",
    "BaseUnit",
    "DefaultMirageDisguises",
    "HarvesterUnit",
    "DeadBodies",
    "DropPod",
    "MetallicDebris",
    "BridgeExplosions",
    "IceCrackSounds",
    "HSBuilding",
    "AmerParaDropInf",
    "AmerParaDropNum",
    "AllyParaDropInf",
    "AllyParaDropNum",
    "SovParaDropInf",
    "SovParaDropNum",
    "DamageFireTypes",
    "WeatherConClouds",
    "WeatherConBolts",
};
constexpr size_t SAVED_LIST_COUNT = std::size(SavedLists);

// A list row holds either a pointer to an integer list member or a type description marked IsList.
// Walk saves both kinds in the order of SavedLists, not in table order.
bool Is_List(const RulesKey& key)
{
    if (std::holds_alternative<TypeList<int32_t> RulesClass::*>(key.Field)) {
        return true;
    }
    const auto* type = std::get_if<const RulesTypeField*>(&key.Field);
    return type != nullptr && (*type)->IsList;
}

const RulesKey* Find_List_Row(const char* name)
{
    for (const std::span<const RulesKey> keys : Rules_Key_Tables()) {
        for (const RulesKey& key : keys) {
            // Only list rows are compared, so a plain value with the same key name is passed over.
            // The first match wins, and the section is not looked at.
            if (Is_List(key) && std::strcmp(key.Key, name) == 0) {
                return &key;
            }
        }
    }
    return nullptr;
}

// Found once; a name without its row is null (a test holds them all found).
const std::array<const RulesKey*, SAVED_LIST_COUNT>& Saved_List_Rows()
{
    static const std::array<const RulesKey*, SAVED_LIST_COUNT> rows = [] {
        std::array<const RulesKey*, SAVED_LIST_COUNT> found{};
        for (size_t i = 0; i < SAVED_LIST_COUNT; ++i) {
            found[i] = Find_List_Row(SavedLists[i]);
        }
        return found;
    }();
    return rows;
}

// Every value of the record in its order: the key tables' fields, the
// fields outside them, then the lists. The visitor sees plain values
// (Value), type references (Type), integer lists (Integers) and type lists
// (Types).
template <class Visitor>
void Walk(Visitor& visit, RulesClass& rules)
{
    for (const std::span<const RulesKey> keys : Rules_Key_Tables()) {
        for (const RulesKey& key : keys) {
            // Lists wait for the last pass, which follows SavedLists. A list key missing from that
            // table would be neither saved nor loaded.
            if (Is_List(key)) {
                continue;
            }
            std::visit(
                [&visit, &rules](auto field) {
                    using Field = decltype(field);
                    // The branch is picked at compile time for each kind the variant can hold.
                    // Integer lists have no branch because Is_List has already passed over them,
                    // yet the lambda must still compile for them.
                    if constexpr (std::is_same_v<Field, const RulesTypeField*>) {
                        visit.Type(rules, *field);
                    } else if constexpr (std::is_same_v<Field, RGBClass RulesClass::*>) {
                        // Moving the colour channel by channel keeps the record independent of the
                        // layout of RGBClass.
                        RGBClass& color = rules.*field;
                        visit.Value(color.Red);
                        visit.Value(color.Green);
                        visit.Value(color.Blue);
                    } else if constexpr (!std::is_same_v<Field, TypeList<int32_t> RulesClass::*>) {
                        visit.Value(rules.*field);
                    }
                },
                key.Field);
        }
    }
    for (RulesClass::DifficultyRecord& level : rules.Difficulties) {
        // Nine doubles come first, then the three values below; this order is the saved one,
        // whatever the order in the struct.
        for (double* value : {&level.FirePower, &level.Groundspeed, &level.Airspeed, &level.Armor, &level.ROF,
                              &level.Cost, &level.BuildTime, &level.RepairDelay, &level.BuildDelay}) {
            visit.Value(*value);
        }
        visit.Value(level.BuildSlowdown);
        visit.Value(level.DestroyWalls);
        visit.Value(level.ContentScan);
    }
    // Fields outside the key tables must be named by hand here. Adding or moving one changes the
    // record, so data saved before would no longer line up.
    visit.Value(rules.MaxPlayers);
    visit.Value(rules.OccupantsExitSound);
    visit.Value(rules.AircraftSearchRadius);
    visit.Value(rules.ConditionGreen);

    for (const RulesKey* row : Saved_List_Rows()) {
        // Each visitor skips the same null row, so saving and loading stay in step.
        if (row == nullptr) {
            continue;
        }
        if (const auto* type = std::get_if<const RulesTypeField*>(&row->Field)) {
            visit.Types(rules, **type);
        } else {
            visit.Integers(rules.*std::get<TypeList<int32_t> RulesClass::*>(row->Field));
        }
    }
}

class Saver {
public:
    explicit Saver(IStream* stream)
        : Out(stream)
    {
    }

    template <class T>
    void Value(const T& value)
    {
        Transfer(Out, value);
    }
    // A single reference sits at index 0. Its written form must fill the four bytes that Checker
    // takes and Applier reads back as a key.
    void Type(const RulesClass& rules, const RulesTypeField& field) { Out.Write_Pointer(field.At(rules, 0)); }
    void Integers(const TypeList<int32_t>& list) { Out.Write(list); }
    void Types(const RulesClass& rules, const RulesTypeField& field)
    {
        const int32_t count = field.Count(rules);
        Out.Write(count);
        for (int32_t i = 0; i < count; ++i) {
            Out.Write_Pointer(field.At(rules, i));
        }
    }

    SaveStream Out;
};

// Reads the record's bytes from the stream as they come, checking each
// count, so that nothing is applied from a short or damaged record.
class Checker {
public:
    explicit Checker(IStream* stream)
        : Source(stream)
        , In(stream)
    {
    }

    template <class T>
    void Value(T&)
    {
        // This counts on Transfer moving exactly sizeof(T) bytes; a type saved in another size
        // would shift everything after it.
        Take(sizeof(T));
    }
    void Type(RulesClass&, const RulesTypeField&) { Take(4); }
    void Integers(TypeList<int32_t>&) { Take_List(); }
    void Types(RulesClass&, const RulesTypeField&) { Take_List(); }

    IStream* Source;
    LoadStream In;
    std::vector<uint8_t> Bytes;

private:
    void Take(uint32_t size)
    {
        // The buffer grows first and the read fills its new end. A failed read shrinks it back, so
        // no unread zeros are kept. The walk still goes on, and Load finds the failure in
        // In.Result() afterwards.
        const size_t at = Bytes.size();
        Bytes.resize(at + size);
        if (FAILED(In.Read_Bytes(Bytes.data() + at, size))) {
            Bytes.resize(at);
        }
    }

    // A count, bounded before anything is allocated, then its entries.
    void Take_List()
    {
        int32_t count = 0;
        if (FAILED(In.Read_Count(count, Bound()))) {
            return;
        }
        // The count was read as a number, so its bytes are put back for Applier, low byte first:
        // 258 becomes 2, 1, 0, 0.
        for (int shift = 0; shift < 32; shift += 8) {
            Bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(count) >> shift));
        }
        Take(static_cast<uint32_t>(count) * 4);
    }

    // MAX_SAVED_LIST entries, and no more than the words left when the
    // stream tells its size.
    int32_t Bound() const
    {
        uint64_t position = 0;
        STATSTG stat;
        // A stream that cannot tell its place or size falls back to the fixed limit. The last test
        // also keeps the unsigned subtraction below from wrapping.
        if (FAILED(Source->Seek(0, STREAM_SEEK_CUR, &position)) || FAILED(Source->Stat(&stat, STATFLAG_NONAME)) ||
            stat.cbSize < position) {
            return RulesClass::MAX_SAVED_LIST;
        }
        // With 100 bytes in the stream and 40 already read, 60 remain, so a list may claim at most
        // 15 entries, or fewer if the fixed limit is lower.
        const uint64_t words = (stat.cbSize - position) / 4;
        return static_cast<int32_t>(std::min<uint64_t>(RulesClass::MAX_SAVED_LIST, words));
    }
};

// Sets the fields from a checked record; type fields are queued for fix-up.
class Applier {
public:
    explicit Applier(IStream* stream)
        : In(stream)
    {
    }

    template <class T>
    void Value(T& value)
    {
        Transfer(In, value);
    }
    void Type(RulesClass& rules, const RulesTypeField& field)
    {
        int32_t key = 0;
        In.Read(key);
        Queue(field.Slot(rules, 0), key, field);
    }
    void Integers(TypeList<int32_t>& list) { In.Read(list, RulesClass::MAX_SAVED_LIST); }
    void Types(RulesClass& rules, const RulesTypeField& field)
    {
        int32_t count = 0;
        if (FAILED(In.Read_Count(count, RulesClass::MAX_SAVED_LIST))) {
            return;
        }
        std::vector<int32_t> keys(static_cast<size_t>(count));
        for (int32_t& key : keys) {
            In.Read(key);
        }
        // The list gets its full length in null entries before anything is queued, because Queue
        // hands out the addresses of its slots. Growing it afterwards could move the slots and
        // leave fix-ups pointing at old storage.
        const std::vector<AbstractTypeClass*> empty(static_cast<size_t>(count), nullptr);
        field.Assign(rules, empty.data(), count);
        // The result of Assign is judged by the list's length: a count that differs is taken as
        // memory running out.
        if (field.Count(rules) != count) {
            In.Fail(E_OUTOFMEMORY);
            return;
        }
        for (int32_t i = 0; i < count; ++i) {
            Queue(field.Slot(rules, i), keys[static_cast<size_t>(i)], field);
        }
    }

    LoadStream In;

private:
    void Queue(void** slot, int32_t key, const RulesTypeField& field)
    {
        *slot = nullptr;
        // Key 0 leaves the slot null. After a failed read nothing more is queued, since the key
        // cannot be relied on.
        if (SUCCEEDED(In.Result()) && key != 0) {
            SwizzleManager.Swizzle(key, slot, field.Cast);
        }
    }
};

HRESULT Save_Rules(const RulesClass& rules, IStream* stream)
{
    return rules.Save(stream);
}

HRESULT Load_Rules(RulesClass& rules, IStream* stream)
{
    return rules.Load(stream);
}

}  // namespace

RulesSaveRowTable RulesSaveRows = {&Save_Rules, &Load_Rules};

HRESULT RulesClass::Save(IStream* stream) const
{
    Saver saver(stream);
    // The saver only reads the fields.
    Walk(saver, const_cast<RulesClass&>(*this));
    return saver.Out.Result();
}

HRESULT RulesClass::Load(IStream* stream)
{
    Checker checker(stream);
    // A null stream is not walked, as Bound would call through it; the result then comes from In
    // alone.
    if (stream != nullptr) {
        // The checker reads the stream and leaves the fields alone.
        Walk(checker, *this);
    }
    if (FAILED(checker.In.Result())) {
        return checker.In.Result();
    }

    // The second walk reads this copy and not the source, whose position has already moved past
    // the record.
    MemoryStream* const record = MemoryStream::Create(std::move(checker.Bytes));
    if (record == nullptr) {
        return E_OUTOFMEMORY;
    }
    // Only memory can run out from here; the fields queued go with it.
    const FixUpMark mark;
    Applier applier(record);
    Walk(applier, *this);
    record->Release();
    return mark.Finish(applier.In, [] {});
}
