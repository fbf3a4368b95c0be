// The readers whose arithmetic leaves int, at the edges where they
// saturate. Then every integer and decimal key of the generated rules and
// art at the ends of its range, each value read over a loaded world the way
// a map's own rules sections are. The keys come from the readers' key
// tables, so a new key is swept as soon as the generator writes it; the
// sanitizer build stops at the first reader whose arithmetic leaves its
// type, after a line naming the key and value.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "content/content_gen.h"
#include "graphics/shape/shape_writer.h"
#include "io/text/game_ini.h"
#include "objects/core/object_type.h"
#include "objects/core/techno_type.h"
#include "objects/core/techno_type_fixture.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "rules/rules_land.h"
#include "rules/rules_types.h"
#include "rules/type_key.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "world/test_world.h"

namespace {

constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
constexpr int32_t MIN = std::numeric_limits<int32_t>::min();

// Types of IDs that no generated world has: a world's art may still be in
// ArtINI.
using RulesEdgesTest = TechnoTypeTest;

TEST_F(RulesEdgesTest, BuildingReadersSaturateAtTheFieldRange)
{
    using B = BuildingTypeClass;
    // Reals are read as floats: 2147483.5 and .75 are exact.
    const struct {
        const char* Key;
        const char* Value;
        int32_t B::*Field;
        int32_t Expected;
    } cases[] = {
        {"BarrelStartPitch", "67108863", &B::BarrelStartPitch, 2147483616},
        {"BarrelStartPitch", "67108864", &B::BarrelStartPitch, MAX},
        {"BarrelStartPitch", "-67108864", &B::BarrelStartPitch, MIN},
        {"BarrelStartPitch", "-2147483648", &B::BarrelStartPitch, MIN},
        {"LightIntensity", "2147483.5", &B::LightIntensity, 2147483500},
        {"LightIntensity", "2147483.75", &B::LightIntensity, MAX},
        {"LightRedTint", "-2147483.75", &B::LightRedTint, MIN},
        {"LightGreenTint", "100000000000000000000", &B::LightGreenTint, MAX},
        {"LightBlueTint", "-100000000000000000000", &B::LightBlueTint, MIN},
        {"Power", "2147483647", &B::PowerOutput, MAX},
        {"Power", "-2147483647", &B::PowerDrain, MAX},
        {"Power", "-2147483648", &B::PowerDrain, MAX},
        {"Power", "-2147483648", &B::PowerOutput, 0},
        {"ExtraPower", "-2147483648", &B::ExtraPowerDrain, MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + "=" + c.Value);
        B type("HALL");
        ASSERT_TRUE(Read(type, std::string("[HALL]\n") + c.Key + "=" + c.Value + "\n"));
        EXPECT_EQ(type.*c.Field, c.Expected);
    }
}

// A build-up picture of four frames, the last two shadows: each frame
// shows for BuildupTime x 450 ticks.
TEST_F(RulesEdgesTest, BuildupRateSaturates)
{
    ShapeFrameImage frame;
    frame.Width = 1;
    frame.Height = 1;
    frame.Pixels.assign(1, 1);
    std::vector<uint8_t> shape;
    ASSERT_TRUE(Build_Shape_Image(1, 1, std::vector<ShapeFrameImage>(4, frame), shape));
    ArtArchive archive({{"HALLMK.SHP", shape}});
    const struct {
        double BuildupTime;
        const char* Rules;
        const char* Art;
        int32_t Count, Rate;
    } cases[] = {
        {4772185.5, "", "", 2, 2147483475},
        {4772186.0, "", "", 2, MAX},
        {-4772186.0, "", "", 2, MIN},
        {1e20, "", "", 2, MAX},
        // A gate shows each stage and its closed frame.
        {0.05, "Gate=yes\n", "GateStages=2147483647\n", MAX, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.BuildupTime);
        Object.BuildupTime = c.BuildupTime;
        BuildingTypeClass type("HALL");
        ASSERT_TRUE(Read_With_Art(type, std::string("[HALL]\n") + c.Rules,
                                  std::string("[HALL]\nBuildup=HALLMK\n") + c.Art));
        ASSERT_NE(type.BuildupShape, nullptr);
        EXPECT_EQ(type.AnimControls[0].Count, c.Count);
        EXPECT_EQ(type.AnimControls[0].Rate, c.Rate);
    }
}

// The first frame of each pose, facings times the frames before it, and
// the death counter after the death frames.
TEST_F(RulesEdgesTest, UnitFrameLayoutSaturates)
{
    const struct {
        const char* Art;
        int32_t Stand, Fire, Death, MaxDeath;
    } cases[] = {
        {"WalkFrames=1\nDeathFrames=2147483647\nFacings=8\n", 0, 0, 16, MAX},
        // Walking and firing frames are bytes.
        {"WalkFrames=127\nStandingFrames=1\nFiringFrames=1\nDeathFrames=1\nFacings=2147483647\n", MAX, MAX, MAX,
         MAX},
        {"WalkFrames=-128\nStandingFrames=-2147483648\nFiringFrames=1\nDeathFrames=1\nFacings=2147483647\n", MIN,
         MIN, MIN, MIN + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Art);
        UnitTypeClass type("CRAWLER");
        ASSERT_TRUE(Read_With_Art(type, "[CRAWLER]\n", std::string("[CRAWLER]\n") + c.Art));
        EXPECT_EQ(type.StartStandFrame, c.Stand);
        EXPECT_EQ(type.StartFiringFrame, c.Fire);
        EXPECT_EQ(type.StartDeathFrame, c.Death);
        EXPECT_EQ(type.MaxDeathCounter, c.MaxDeath);
    }
}

enum class Number : uint8_t { NONE, INTEGER, DECIMAL };

// The ends of int and a billion; reals far past int either way and a
// billion.
constexpr const char* IntegerTexts[] = {"2147483647", "-2147483648", "1000000000"};
constexpr const char* DecimalTexts[] = {"100000000000000000000.0", "-100000000000000000000.0", "1000000000.0"};

std::span<const char* const> Texts_Of(Number number)
{
    return number == Number::INTEGER ? std::span<const char* const>(IntegerTexts)
                                     : std::span<const char* const>(DecimalTexts);
}

Number Number_Of(TypeKeyForm form)
{
    switch (form) {
    case TypeKeyForm::INTEGER:
    case TypeKeyForm::SPEED:
        return Number::INTEGER;
    case TypeKeyForm::REAL:
    case TypeKeyForm::DISTANCE:
    case TypeKeyForm::ANGLE:
        return Number::DECIMAL;
    default:
        return Number::NONE;
    }
}

Number Number_Of(RulesValueKind kind)
{
    switch (kind) {
    case RulesValueKind::INTEGER:
    case RulesValueKind::FIXED:
        return Number::INTEGER;
    case RulesValueKind::REAL:
    case RulesValueKind::FLOAT:
    case RulesValueKind::DISTANCE:
    case RulesValueKind::THOUSANDTHS:
        return Number::DECIMAL;
    default:
        return Number::NONE;
    }
}

// A key of a rules section, or (Section empty) a type key, which stands in
// every section of the rules and the art named after a type or its image
// that holds it.
struct SweptKey {
    std::string Key;
    std::string Section;
    Number Kind;

    auto operator<=>(const SweptKey&) const = default;
};

std::set<SweptKey> Swept_Keys()
{
    std::set<SweptKey> keys;
    const std::pair<const char*, std::span<const RulesKey>> sections[] = {
        {"General", General_Keys()},
        {"CombatDamage", Combat_Damage_Keys()},
        {"Radiation", Radiation_Keys()},
        {"ElevationModel", Elevation_Model_Keys()},
        {"WallModel", Wall_Model_Keys()},
        {JUMPJET_SECTION, Jumpjet_Controls_Keys()},
        {"AudioVisual", Audio_Visual_Keys()},
        {"AI", AI_Keys()},
        {"IQ", IQ_Keys()},
        {"MultiplayerDialogSettings", Multiplayer_Dialog_Settings_Keys()},
    };
    for (const auto& [section, table] : sections) {
        for (const RulesKey& key : table) {
            if (Number_Of(key.Kind) != Number::NONE) keys.insert({key.Key, section, Number_Of(key.Kind)});
        }
    }
    const std::span<const TypeKey> tables[] = {
        ObjectTypeClass::Keys(),   ObjectTypeClass::Art_Keys(),
        TechnoTypeClass::Keys(),   TechnoTypeClass::Art_Keys(),
        AnimTypeClass::Keys(),     AnimTypeClass::Art_Keys(),
        BulletTypeClass::Keys(),   BulletTypeClass::Art_Keys(),
        WarheadTypeClass::Keys(),  WeaponTypeClass::Keys(),
        BuildingTypeClass::Keys(), BuildingTypeClass::Art_Keys(),
        UnitTypeClass::Keys(),     UnitTypeClass::Art_Keys(),
        InfantryTypeClass::Keys(), InfantryTypeClass::Art_Keys(),
        AircraftTypeClass::Keys(), AircraftTypeClass::Art_Keys(),
    };
    for (const std::span<const TypeKey> table : tables) {
        for (const TypeKey& key : table) {
            // Patterns ("AddOccupy%d") name no one key.
            if (Number_Of(key.Form) != Number::NONE && std::string(key.Key).find('%') == std::string::npos) {
                keys.insert({key.Key, "", Number_Of(key.Form)});
            }
        }
    }
    return keys;
}

// One place a key is written, with the text the generator gave it.
struct Place {
    GameINIClass* Ini;
    std::string Section;
    std::string Generated;
};

std::string Value_At(const GameINIClass& ini, const std::string& section, const std::string& key)
{
    char text[256];
    ini.Get_String(section.c_str(), key.c_str(), "", text, sizeof(text));
    return text;
}

std::vector<Place> Places_Of(const SweptKey& key, GameINIClass& rules)
{
    std::set<std::pair<GameINIClass*, std::string>> sections;
    if (!key.Section.empty()) {
        sections.insert({&rules, key.Section});
    } else {
        for (int32_t i = 0; i < AbstractTypes.Count(); ++i) {
            sections.insert({&rules, AbstractTypes[i]->IniName});
            sections.insert({&ArtINI, AbstractTypes[i]->IniName});
            if (const auto* object = dynamic_cast<const ObjectTypeClass*>(AbstractTypes[i])) {
                sections.insert({&ArtINI, object->ImageName});
            }
        }
    }
    std::vector<Place> places;
    for (const auto& [ini, section] : sections) {
        if (ini->Is_Present(section.c_str(), key.Key.c_str())) {
            places.push_back({ini, section, Value_At(*ini, section, key.Key)});
        }
    }
    return places;
}

// A sanitizer report ends the process without naming the value read.
#ifdef __SANITIZE_ADDRESS__
constexpr bool SAY_EACH_VALUE = true;
#else
constexpr bool SAY_EACH_VALUE = false;
#endif

TEST(RulesExtremes, EveryNumberKeyOfTheGeneratedRulesReadsAtItsExtremes)
{
    content::FileList files;
    std::string error;
    ASSERT_TRUE(content::Generate_Rules("tiny", files, &error)) << error;
    GameINIClass rules;
    for (const content::GeneratedFile& file : files) {
        if (file.Name == "RULES.INI") Load_Text(rules, std::string(file.Bytes.begin(), file.Bytes.end()));
    }
    ASSERT_GT(rules.Section_Count(), 0);

    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    Rules->Process(rules);
    const int32_t generated = w.Crc();

    int32_t integers = 0;
    int32_t decimals = 0;
    for (const SweptKey& key : Swept_Keys()) {
        const std::vector<Place> places = Places_Of(key, rules);
        // The generator writes every key of the tables.
        if (places.empty()) {
            ADD_FAILURE() << key.Key << " is in no section of the generated rules";
            continue;
        }
        (key.Kind == Number::INTEGER ? integers : decimals) += 1;
        for (const char* text : Texts_Of(key.Kind)) {
            if (SAY_EACH_VALUE) {
                std::fprintf(stderr, "reading %s=%s in [%s] and %zu other sections\n", key.Key.c_str(), text,
                             places.front().Section.c_str(), places.size() - 1);
            }
            for (const Place& place : places) place.Ini->Put_String(place.Section.c_str(), key.Key.c_str(), text);
            Rules->Process(rules);
        }
        for (const Place& place : places) {
            place.Ini->Put_String(place.Section.c_str(), key.Key.c_str(), place.Generated.c_str());
        }
    }
    EXPECT_GT(integers, 0);
    EXPECT_GT(decimals, 0);

    // Each key's generated text put back, the world reads as it did.
    Rules->Process(rules);
    EXPECT_EQ(w.Crc(), generated);
}

}  // namespace
