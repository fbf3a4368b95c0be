// Combat types: reading 1,000 vehicle types of 60 keys each through the
// rules' Process (list section, then the type data pass; the types are made
// by the first run and read again by the others) against the same getter
// calls on the bare INI; and the checksum of 1,000 types against the
// CRC of as many bytes in one buffer. "time_ratio" is ours over the
// reference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "app/globals.h"
#include "foundation/crc.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/techno_type.h"
#include "rules/rules.h"
#include "rules/type_registry.h"
#include "time_ratio.h"

namespace {

constexpr int TYPES = 1000;

enum class Kind { INTEGER, TRUTH, REAL, TEXT };

struct Key {
    const char* Name;
    const char* Value;
    Kind Form;
};

// Sixty keys a vehicle section may hold.
constexpr Key Keys[] = {
    {"Strength", "300", Kind::INTEGER},      {"Armor", "heavy", Kind::TEXT},
    {"Crushable", "no", Kind::TRUTH},        {"Selectable", "yes", Kind::TRUTH},
    {"SpeedType", "Track", Kind::TEXT},      {"WalkRate", "2", Kind::INTEGER},
    {"MoveToShroud", "yes", Kind::TRUTH},    {"GuardRange", "5.5", Kind::REAL},
    {"Explodes", "yes", Kind::TRUTH},        {"FlightLevel", "600", Kind::INTEGER},
    {"PitchAngle", "25", Kind::REAL},        {"PitchSpeed", "0.5", Kind::REAL},
    {"CloakingSpeed", "5", Kind::INTEGER},   {"Weight", "3.5", Kind::REAL},
    {"PhysicalSize", "2", Kind::REAL},       {"MaxDebris", "3", Kind::INTEGER},
    {"MinDebris", "1", Kind::INTEGER},       {"DebrisMaximums", "1,2,3", Kind::TEXT},
    {"HasTurretTooltips", "no", Kind::TRUTH}, {"Primary", "CANNON", Kind::TEXT},
    {"Secondary", "MG", Kind::TEXT},         {"ElitePrimary", "CANNONE", Kind::TEXT},
    {"CloakStop", "no", Kind::TRUTH},        {"Storage", "0", Kind::INTEGER},
    {"BuildLimit", "10", Kind::INTEGER},     {"Category", "AFV", Kind::TEXT},
    {"Turret", "yes", Kind::TRUTH},          {"DamageSmokeOffset", "10,20,30", Kind::TEXT},
    {"Nominal", "no", Kind::TRUTH},          {"Cloakable", "no", Kind::TRUTH},
    {"Sensors", "no", Kind::TRUTH},          {"PipScale", "Ammo", Kind::TEXT},
    {"Sight", "6", Kind::INTEGER},           {"TechLevel", "4", Kind::INTEGER},
    {"Speed", "60", Kind::INTEGER},          {"Cost", "900", Kind::INTEGER},
    {"Soylent", "450", Kind::INTEGER},       {"Ammo", "5", Kind::INTEGER},
    {"Reload", "80", Kind::INTEGER},         {"Points", "30", Kind::INTEGER},
    {"ThreatPosed", "25", Kind::INTEGER},    {"Trainable", "yes", Kind::TRUTH},
    {"Crewed", "yes", Kind::TRUTH},          {"Repairable", "yes", Kind::TRUTH},
    {"SelfHealing", "no", Kind::TRUTH},      {"ROT", "5", Kind::INTEGER},
    {"Passengers", "0", Kind::INTEGER},      {"DeployTime", "0.04", Kind::REAL},
    {"Crusher", "yes", Kind::TRUTH},         {"Warpable", "yes", Kind::TRUTH},
    {"JumpjetSpeed", "12", Kind::INTEGER},   {"JumpjetClimb", "4.5", Kind::REAL},
    {"TurretRecoil", "yes", Kind::TRUTH},    {"TurretTravel", "3", Kind::INTEGER},
    {"TurretCompressFrames", "2", Kind::INTEGER}, {"BarrelTravel", "4", Kind::INTEGER},
    {"ZFudgeColumn", "7", Kind::INTEGER},    {"VeteranAbilities", "FASTER,SIGHT", Kind::TEXT},
    {"SpecialThreatValue", "1.5", Kind::REAL}, {"MovementZone", "Crusher", Kind::TEXT},
};
static_assert(std::size(Keys) == 60);

std::string Name(int i)
{
    char name[16];
    std::snprintf(name, sizeof(name), "TANK%04d", i);
    return name;
}

std::string Make_Text()
{
    std::string text = "[VehicleTypes]\n";
    for (int i = 0; i < TYPES; ++i) {
        text += std::to_string(i) + "=" + Name(i) + "\n";
    }
    for (int i = 0; i < TYPES; ++i) {
        text += "[" + Name(i) + "]\n";
        for (const Key& key : Keys) {
            text += std::string(key.Name) + "=" + key.Value + "\n";
        }
    }
    return text;
}

// The text loaded and the rules in Rules while it lives; its types go with
// it.
struct World {
    World()
    {
        const std::string text = Make_Text();
        BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
        Ini.Load_Straw(straw, false, false);
        ::Rules = &Rules;
    }
    ~World()
    {
        Empty_Type_Registries();
        ::Rules = nullptr;
    }

    GameINIClass Ini;
    RulesClass Rules;
};

// The keys read back with the plain getters, as the types read them.
int64_t Bare_Getters(const GameINIClass& ini)
{
    int64_t sum = 0;
    char text[128];
    for (int i = 0; i < TYPES; ++i) {
        const std::string section = Name(i);
        for (const Key& key : Keys) {
            switch (key.Form) {
            case Kind::INTEGER:
                sum += ini.Get_Int(section.c_str(), key.Name, 0);
                break;
            case Kind::TRUTH:
                sum += ini.Get_Bool(section.c_str(), key.Name, false) ? 1 : 0;
                break;
            case Kind::REAL:
                sum += static_cast<int64_t>(ini.Get_Double(section.c_str(), key.Name, 0.0));
                break;
            case Kind::TEXT:
                sum += ini.Get_String(section.c_str(), key.Name, "", text, sizeof(text));
                break;
            }
        }
    }
    return sum;
}

void BM_Read_Techno_Types_vs_Bare_Getters(benchmark::State& state)
{
    World world;
    bool complete = true;
    Time_Ratio(
        state,
        [&] {
            world.Rules.Process(world.Ini);
            complete = complete && UnitTypeHeap.Count() == TYPES && TechnoTypeRegistry[TYPES - 1]->Cost == 900;
        },
        [&] { benchmark::DoNotOptimize(Bare_Getters(world.Ini)); });
    if (!complete) {
        state.SkipWithError("the reading made or read a different set of types");
    }
}

void BM_Techno_CRC_vs_Buffer_CRC(benchmark::State& state)
{
    World world;
    world.Rules.Process(world.Ini);
    // What one type feeds: the type part (ID, Dirty, ID text twice and the
    // empty UI name) and 328 bytes of its own.
    const size_t bytes_per_type = 4 + 1 + 2 * Name(0).size() + 328;
    const std::vector<uint8_t> buffer(bytes_per_type * TechnoTypeRegistry.Count(), 0x5A);
    Time_Ratio(
        state,
        [&] {
            CRCAccumulator crc;
            for (int32_t i = 0; i < TechnoTypeRegistry.Count(); ++i) {
                TechnoTypeRegistry[i]->Compute_CRC(crc);
            }
            benchmark::DoNotOptimize(crc.Value());
        },
        [&] {
            CRCAccumulator crc;
            crc.Add_Buffer(buffer.data(), static_cast<int32_t>(buffer.size()));
            benchmark::DoNotOptimize(crc.Value());
        });
}

BENCHMARK(BM_Read_Techno_Types_vs_Bare_Getters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Techno_CRC_vs_Buffer_CRC)->Unit(benchmark::kMicrosecond);

}  // namespace
