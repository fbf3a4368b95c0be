// Loading rules: a synthetic rules text of N types (the argument, 3,000) in
// the fourteen list sections and a full [General], walked by the rules steps
// (every list section making bench types), against the bare INI parse of the
// same text; "ratio" is the steps' time over the parse's. Then Find_Or_Make
// of N existing names, in other case, against a case-folded hash look-up of
// the same names (identical answers checked first); "ratio" is
// Find_Or_Make's time over the hash's. Last, the demo rules end to end:
// their RULES.INI, ART.INI and SOUND.INI loaded, the sounds numbered, then
// RulesClass::Initialize and a Process of the same rules, as a scenario
// carrying them would, against the bare INI load of the same files;
// "time_ratio" is the whole's time over the load's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/globals.h"
#include "content_gen.h"
#include "game/audio/voc.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/abstract_type.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "rules/rules_steps.h"
#include "rules/type_registry.h"
#include "time_ratio.h"

namespace {

// A type with nothing of its own but an ID and a list, and no loading or saving. Constructing one
// enters it in the registry and destroying one takes it out, so the length of Types tells the
// benchmarks how many types a step has made.
class BenchType : public AbstractTypeClass {
public:
    using Registry = TypeRegistry<BenchType>;

    explicit BenchType(const char* name);
    ~BenchType() override;

    static BenchType* Find_Or_Make(const char* name) { return Registry::Find_Or_Make(name); }

    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_NONE; }
    int32_t Size_Of() const override { return sizeof(*this); }

    int32_t HeapID = -1;
    static inline DynamicVectorClass<BenchType*> Types;
};

}  // namespace

// A specialization must be declared in a namespace that encloses the template, hence the gap in
// the unnamed one. It stands ahead of the constructor and destructor bodies, which use the
// registry, so that these traits are known by then.
template <>
struct RegistryTraits<BenchType> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<BenchType*>* Registry = &BenchType::Types;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t BenchType::*HeapField = &BenchType::HeapID;
};

namespace {

BenchType::BenchType(const char* name)
    : AbstractTypeClass(name)
{
    Registry::Enter(this);
}

BenchType::~BenchType()
{
    Registry::Leave(this);
}

// The kind asked for is ignored: whichever list section is being read, its names become bench
// types, and a single count covers them all.
TypeMaker Bench_Makers(RTTIType)
{
    return &Make_Type<BenchType>;
}

// Type names of mixed case, as rules files write them.
std::string Type_Name(int i)
{
    // Odd numbers give names like HeavyType0001, even ones LIGHTType0000. The number keeps the
    // names distinct.
    char name[32];
    std::snprintf(name, sizeof(name), "%sType%04d", (i & 1) ? "Heavy" : "LIGHT", i);
    return name;
}

// Writes exactly `count` names over all the lists. `made` runs on from list to list, so no name
// comes twice and the number of types made can be checked against `count`.
std::string Make_Text(int count)
{
    const char* const lists[] = {"Countries",     "OverlayTypes", "SuperWeaponTypes", "Warheads",      "SmudgeTypes",
                                 "TerrainTypes",  "BuildingTypes", "VehicleTypes",    "AircraftTypes", "InfantryTypes",
                                 "Animations",    "VoxelAnims",    "Particles",       "ParticleSystems"};
    constexpr int lists_count = sizeof(lists) / sizeof(lists[0]);
    std::string text;
    int made = 0;
    for (int l = 0; l < lists_count; ++l) {
        text += std::string("[") + lists[l] + "]\r\n";
        // What is left is shared among the lists still to come, so the last list, dividing by one,
        // takes the remainder. For 3,000 names the first ten lists get 214 each and the last four
        // 215.
        const int share = (count - made) / (lists_count - l);
        for (int i = 0; i < share; ++i, ++made) {
            text += std::to_string(i) + "=" + Type_Name(made) + "\r\n";
        }
        text += "\r\n";
    }
    text += "[General]\r\n";
    for (const RulesKey& key : General_Keys()) {
        switch (key.Kind) {
        case RulesValueKind::INTEGER_LIST:
            text += std::string(key.Key) + "=1,2,3,4\r\n";
            break;
        case RulesValueKind::TRUTH:
            text += std::string(key.Key) + "=yes\r\n";
            break;
        // Keys that name types get no line, so the [General] text refers to no type outside the
        // lists.
        case RulesValueKind::TYPE:
        case RulesValueKind::TYPE_LIST:
        case RulesValueKind::PREREQUISITE_LIST:
            break;
        default:
            text += std::string(key.Key) + "=1.5\r\n";
            break;
        }
    }
    return text;
}

// Nothing is cleared here: callers pass a fresh INI or clear it first. The straw reads from the
// string's own buffer, so the text must live until the load returns.
void Load(GameINIClass& ini, const std::string& text)
{
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
}

void BM_Rules_Read_vs_INI_Parse(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string text = Make_Text(count);
    RulesClass rules;
    using clock = std::chrono::steady_clock;
    clock::duration steps{};
    clock::duration parse{};
    for (auto _ : state) {
        const auto t0 = clock::now();
        GameINIClass ini;
        Load(ini, text);
        const auto t1 = clock::now();
        Run_Rules_Steps(rules, ini, Bench_Makers);
        const auto t2 = clock::now();
        // A name that was dropped, merged or made twice would change the amount of work measured,
        // so the times are added only after the count is confirmed.
        if (BenchType::Types.Count() != count) {
            state.SkipWithError("the steps made a different number of types");
            break;
        }
        parse += t1 - t0;
        steps += t2 - t1;
        // The types must go before the next iteration, or its steps would find them by name
        // instead of making them. Emptying falls outside both measured spans and, with the timer
        // paused, outside the framework's time too.
        state.PauseTiming();
        BenchType::Registry::Empty();
        state.ResumeTiming();
    }
    if (parse.count() > 0) {
        state.counters["ratio"] = double(steps.count()) / double(parse.count());
    }
}

BENCHMARK(BM_Rules_Read_vs_INI_Parse)->Arg(3000)->Unit(benchmark::kMillisecond);

// The hash look-up of the same rule: letters folded, names cut to the ID
// length.
std::string Key_Of(const char* name)
{
    std::string key(name);
    // The min keeps a short name as it is; a plain resize to the limit would pad it with zero
    // bytes and change the key.
    key.resize(std::min<std::size_t>(key.size(), AbstractTypeClass::INI_NAME_LENGTH));
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

// Both sides answer the same list of names. The types are made once, before the timing, and the
// hash keeps the pointers the registry returned, so equal pointers mean equal answers.
void BM_Find_Or_Make_vs_Hash(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::unordered_map<std::string, BenchType*> hash;
    std::vector<std::string> lookups;
    for (int i = 0; i < count; ++i) {
        const std::string name = Type_Name(i);
        hash.emplace(Key_Of(name.c_str()), BenchType::Find_Or_Make(name.c_str()));
        std::string other_case = name;
        for (char& c : other_case) {
            // Swaps the case of each letter: HeavyType0001 becomes hEAVYtYPE0001. No look-up
            // therefore matches the stored spelling exactly, and the folding has to work each
            // time.
            c = static_cast<char>((c >= 'a' && c <= 'z') ? c - 32 : (c >= 'A' && c <= 'Z') ? c + 32 : c);
        }
        lookups.push_back(other_case);
    }
    for (const std::string& name : lookups) {
        // A registry that missed the name would make a new type, whose pointer differs from the
        // one in the hash. Passing this loop also proves each key present, which the unchecked
        // find in the timed loop relies on.
        if (BenchType::Find_Or_Make(name.c_str()) != hash.at(Key_Of(name.c_str()))) {
            state.SkipWithError("the registry and the hash disagree");
            BenchType::Registry::Empty();
            return;
        }
    }
    using clock = std::chrono::steady_clock;
    clock::duration found{};
    clock::duration hashed{};
    for (auto _ : state) {
        const auto t0 = clock::now();
        for (const std::string& name : lookups) {
            benchmark::DoNotOptimize(BenchType::Find_Or_Make(name.c_str()));
        }
        const auto t1 = clock::now();
        for (const std::string& name : lookups) {
            // Folding the key is timed as well, since a hash look-up that ignores case has to do
            // it for each name.
            benchmark::DoNotOptimize(hash.find(Key_Of(name.c_str()))->second);
        }
        const auto t2 = clock::now();
        found += t1 - t0;
        hashed += t2 - t1;
    }
    // A miss in the timed loop would go unseen there, as Find_Or_Make then adds a type; the grown
    // list shows it.
    if (BenchType::Types.Count() != count) {
        state.SkipWithError("a look-up made a type");
    }
    if (hashed.count() > 0) {
        state.counters["ratio"] = double(found.count()) / double(hashed.count());
    }
    BenchType::Registry::Empty();
}

BENCHMARK(BM_Find_Or_Make_vs_Hash)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The generated demo rules' file of that name.
std::string Demo_File(const content::FileList& files, const char* name)
{
    for (const content::GeneratedFile& file : files) {
        if (file.Name == name) {
            return std::string(file.Bytes.begin(), file.Bytes.end());
        }
    }
    return {};
}

void BM_Demo_Rules_vs_INI_Load(benchmark::State& state)
{
    content::FileList files;
    std::string error;
    if (!content::Generate_Rules("demo", files, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string rules_text = Demo_File(files, "RULES.INI");
    const std::string art_text = Demo_File(files, "ART.INI");
    const std::string sound_text = Demo_File(files, "SOUND.INI");
    GameINIClass sounds;
    // Serves both as the reference and as the first step of our side, so whatever the ratio has
    // above one is the work on sounds and rules. The INIs outlive a single run, so they are
    // cleared first, and both sides pay for that.
    const auto load_all = [&] {
        RulesINI.Clear();
        ArtINI.Clear();
        sounds.Clear();
        Load(RulesINI, rules_text);
        Load(ArtINI, art_text);
        Load(sounds, sound_text);
    };
    RulesClass rules;
    // The global points at a local object from here on, so it has to be reset before the function
    // returns. The early return above comes before this and has nothing to undo.
    Rules = &rules;
    Time_Ratio(
        state,
        [&] {
            load_all();
            // Drops the sounds of the run before, so that each run numbers them from an empty
            // list.
            VocClass::Clear();
            VocClass::Init(sounds);
            rules.Initialize(RulesINI);
            rules.Process(RulesINI);
        },
        load_all);
    // Checked after all the runs: exactly one means that the type was made and that reading the
    // same rules again did not add a second. It has to come before the registries are emptied.
    if (SuperWeaponTypeHeap.Count() != 1) {
        state.SkipWithError("the demo rules made no super weapon type");
    }
    // The types, sounds and INIs are global and would otherwise be carried into whatever runs next
    // in this process.
    Empty_Type_Registries();
    VocClass::Clear();
    RulesINI.Clear();
    ArtINI.Clear();
    Rules = nullptr;
}

BENCHMARK(BM_Demo_Rules_vs_INI_Load)->Unit(benchmark::kMillisecond);

}  // namespace
