#include "rules/rules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "graphics/color/palette.h"
#include "graphics/shape/color_scheme.h"
#include "io/file/game_file.h"
#include "io/temp_folder.h"
#include "rules/building_type.h"
#include "rules/rules_key.h"
#include "rules/rules_steps.h"
#include "rules/rules_types.h"
#include "rules/side.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"

namespace {

// The rules object in Rules, in a folder of its own (where the language
// rules would be), with every registry it fills emptied afterwards.
class RulesTest : public CoreTest {
protected:
    RulesTest()
    {
        Rules = &Object;
        Saved = std::filesystem::current_path();
        std::filesystem::current_path(Folder.Path);
    }
    ~RulesTest() override
    {
        std::filesystem::current_path(Saved);
        Empty_Type_Registries();
        Empty_Registry(Houses);
        Rules = nullptr;
    }

    void Read_General(const std::string& text, TypeMakerLookup makers = Type_Maker)
    {
        GameINIClass ini;
        Load_Text(ini, text);
        Read_Keys(Object, ini, "General", General_Keys(), makers);
    }

    RulesClass Object;
    TempFolder Folder;
    std::filesystem::path Saved;
};

TEST_F(RulesTest, TheConstructorGivesEveryDefault)
{
    EXPECT_EQ(Object.MaxPlayers, 8);
    EXPECT_EQ(Object.OccupantsExitSound, -1);
    EXPECT_EQ(Object.AircraftSearchRadius, 8192);
    EXPECT_EQ(Object.ConditionGreen, 1.0);
    for (const RulesClass::DifficultyRecord& record : Object.Difficulties) {
        EXPECT_EQ(record.Cost, 1.0);
        EXPECT_EQ(record.RepairDelay, 0.02);
        EXPECT_EQ(record.BuildDelay, 0.03);
        EXPECT_TRUE(record.DestroyWalls);
        EXPECT_FALSE(record.BuildSlowdown);
    }

    const std::vector<std::pair<const char*, const char*>> samples = {
        {"XeloriteHeal", "0.016666666666666666"}, {"DropPodAngle", "1.5707963267948966"},
        {"RevealByHeight", "1"},                   {"CameraRange", "2304"},
        {"CloseEnough", "640"},                    {"GuardModeStray", "0"},
        {"XeloriteTransmogrify", "0"},             {"CampaignMoneyDeltaHard", "-5000"},
        {"MaxLowPowerProductionSpeed", "0.89999997615814209"},
        {"PrismSupportModifier", "100"},           {"TalkBubbleTime", "300"},
        {"CliffBackImpassability", "0"},           {"LargeVisceroid", ""},
        {"Shipyard", ""},                          {"TeamDelays", ""},
    };
    for (const auto& [key, text] : samples) {
        EXPECT_EQ(Field_Text(Object, key), text) << key;
    }
    EXPECT_EQ(Object.EngineerCaptureLevel, 1.0f);
    EXPECT_EQ(Object.EngineerCaptureLevelTwo, 0.0f);
}

TEST_F(RulesTest, GeneralWithoutItsSectionChangesNothing)
{
    Read_General("[General]\nFlightLevel=777\nTeamDelays=1,2\nHoverBob=12.5\n");
    const std::vector<std::string> before = General_Texts(Object);
    GameINIClass ini;
    Load_Text(ini, "[Generals]\nFlightLevel=1\n[Maximums]\nPlayers=4\n");
    EXPECT_FALSE(Object.General(ini));
    EXPECT_EQ(General_Texts(Object), before);
}

struct ConversionCase {
    const char* Key;
    const char* Value;
    const char* Stored;
};

const ConversionCase ConversionCases[] = {
    {"PrismSupportModifier", "150%", "150"},
    {"PrismSupportModifier", "1.5", "150"},
    {"PrismSupportModifier", "1.15", "114"},  // 1.15 at single precision is a hair below
    {"TalkBubbleTime", "2.5", "150"},
    {"TalkBubbleTime", "-0.99", "-59"},
    {"CliffBackImpassability", "200", "-56"},
    {"CliffBackImpassability", "$1FF", "-1"},
    {"CliffBackImpassability", "127", "127"},
};

TEST_F(RulesTest, ConvertedKeysStoreWhatTheirFieldsHold)
{
    for (const ConversionCase& test : ConversionCases) {
        Read_General("[General]\n" + std::string(test.Key) + "=" + test.Value + "\n");
        EXPECT_EQ(Field_Text(Object, test.Key), test.Stored) << test.Key << "=" << test.Value;
    }
}

TEST_F(RulesTest, AnAbsentScaledKeyKeepsItsIntegerHoweverOftenRead)
{
    for (const int32_t kept : {150, 29, 123, 7}) {
        Object.PrismSupportModifier = kept;
        Object.TalkBubbleTime = kept;
        for (int pass = 0; pass < 3; ++pass) {
            Read_General("[General]\nFlightLevel=1\nPrismSupportModifier=\nTalkBubbleTime=soon\n");
        }
        EXPECT_EQ(Object.PrismSupportModifier, kept);
        EXPECT_EQ(Object.TalkBubbleTime, kept);
    }
}

TEST_F(RulesTest, EngineerCaptureLevelFillsBothFieldsWhenPresent)
{
    Read_General("[General]\nFlightLevel=1\n");
    EXPECT_EQ(Object.EngineerCaptureLevel, 1.0f);
    EXPECT_EQ(Object.EngineerCaptureLevelTwo, 0.0f);
    Read_General("[General]\nEngineerCaptureLevel=0.5\n");
    EXPECT_EQ(Object.EngineerCaptureLevel, 0.5f);
    EXPECT_EQ(Object.EngineerCaptureLevelTwo, 0.5f);
}

TEST_F(RulesTest, TypeKeysOfGeneralFindMakeAndKeepTheirTypes)
{
    Read_General("[General]\nShipyard=A,,B\nPrismType=A\nRepairBay=Bay\nDropPodWeapon=Gun\nBaseUnit=MCV\n");
    EXPECT_EQ(Field_Text(Object, "Shipyard"), "A,B");
    EXPECT_EQ(Object.PrismType, Object.Shipyard[0]);
    EXPECT_EQ(Field_Text(Object, "DropPodWeapon"), "Gun");
    EXPECT_EQ(Field_Text(Object, "BaseUnit"), "MCV");
    EXPECT_EQ(BuildingTypeRegistry.Count(), 3);

    Read_General("[General]\nShipyard=A, B\nPrismType=<none>\nRepairBay=\nDropPodWeapon=NONE\n");
    EXPECT_EQ(Field_Text(Object, "Shipyard"), "A, B");
    EXPECT_EQ(Object.PrismType, nullptr);
    EXPECT_EQ(Field_Text(Object, "RepairBay"), "Bay");
    EXPECT_EQ(Object.DropPodWeapon, nullptr);
    EXPECT_EQ(Field_Text(Object, "BaseUnit"), "MCV");
}

TEST_F(RulesTest, DetachDropsTheTypeFromEveryFieldAndEveryListEntry)
{
    UnitTypeClass* const gone = new UnitTypeClass("Gone");
    UnitTypeClass* const stays = new UnitTypeClass("Stays");
    Object.LargeVisceroid = gone;
    Object.SmallVisceroid = stays;
    Object.ULAHunterSeeker = gone;
    for (UnitTypeClass* type : {gone, stays, gone}) {
        Object.BaseUnit.Add(type);
        Object.HarvesterUnit.Add(type);
    }
    const std::vector<std::string> before = General_Texts(Object);
    Object.Detach(new UnitTypeClass("Unheld"), true);
    EXPECT_EQ(General_Texts(Object), before);

    delete gone;
    EXPECT_EQ(Object.LargeVisceroid, nullptr);
    EXPECT_EQ(Object.ULAHunterSeeker, nullptr);
    EXPECT_EQ(Object.SmallVisceroid, stays);
    EXPECT_EQ(Field_Text(Object, "BaseUnit"), "Stays");
    EXPECT_EQ(Field_Text(Object, "HarvesterUnit"), "Stays");
}

TEST_F(RulesTest, RowsNotReadYetAreListed)
{
    std::vector<std::string> keys;
    for (const RulesKey* row : Keys_Not_Read(General_Keys())) {
        keys.push_back(row->Key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "ExplosiveVoxelDebris",
                        "TireVoxelDebris",
                        "ScrapVoxelDebris",
                        "VeinholeTypeClass",
                        "DefaultMirageDisguises",
                    }));

    std::vector<std::string> steps;
    for (const RulesStep* step : Missing_Rules_Steps()) {
        steps.push_back(std::to_string(step->Number) + " " + step->Section);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "4 OverlayTypes",
                         "5 SuperWeaponTypes",
                         "7 SmudgeTypes",
                         "8 TerrainTypes",
                         "14 VoxelAnims",
                         "15 Particles",
                         "16 ParticleSystems",
                         "18 MultiplayerDialogSettings",
                         "19 AI",
                         "20 Powerups",
                         "22 IQ",
                         "25 Easy, Normal, Difficult",
                         "26 CrateRules",
                         "31 AudioVisual",
                         "32 SpecialWeapons",
                         "33 Xelorites",
                     }));

    const std::vector<const char*> initialize = Missing_Initialize_Steps();
    ASSERT_EQ(initialize.size(), 1u);
    EXPECT_STREQ(initialize[0], "game mode INI");
}

TEST_F(RulesTest, InitializeEmptiesTheRegistriesButTheSidesAndLayersItsINIs)
{
    PaletteClass palette;
    new ColorScheme("Red", HSVClass(0, 255, 255), palette, palette, 16, true);
    ColorSchemeRegistry::Add_Color("Red", HSVClass(0, 255, 255));
    auto* side = new SideClass("GDI");
    new HouseClass(nullptr);  // it joins Houses itself
    Object.BaseUnit.Add(new UnitTypeClass("MCV"));
    new BuildingTypeClass("Yard");

    GameINIClass first;
    Load_Text(first, "[Maximums]\nPlayers=6\n[General]\nFlightLevel=900\nHoverBob=12\nTeamDelays=1,2\n");
    Object.Initialize(first);
    EXPECT_EQ(ColorSchemes.Count(), 0);
    EXPECT_EQ(ColorSchemeRegistry::Color_Count(), 0);
    EXPECT_EQ(UnitTypeHeap.Count(), 0);
    EXPECT_EQ(BuildingTypeRegistry.Count(), 0);
    EXPECT_EQ(Houses.Count(), 0);
    EXPECT_EQ(Object.BaseUnit.Count(), 0);  // its type left
    ASSERT_EQ(SideHeap.Count(), 1);
    EXPECT_EQ(SideHeap[0], side);

    GameINIClass second;
    Load_Text(second, "[General]\nHoverBob=20\n");
    Object.Initialize(second);
    EXPECT_EQ(Object.MaxPlayers, 6);
    EXPECT_EQ(Object.FlightLevel, 900);
    EXPECT_EQ(Object.HoverBob, 20.0);
    EXPECT_EQ(Field_Text(Object, "TeamDelays"), "1,2");
    EXPECT_EQ(SideHeap.Count(), 1);
}

enum class Language { MISSING, UNSIGNED, WRONG_DIGEST, SIGNED };

struct LanguageCase {
    Language File;
    int32_t FlightLevel;
};

void Write_Language_Rules(Language kind)
{
    if (kind == Language::MISSING) {
        return;
    }
    GameINIClass language;
    Load_Text(language, "[General]\nFlightLevel=700\n");
    GameFileClass file("LANGRULE.INI");
    language.Save(file, kind != Language::UNSIGNED);
    if (kind == Language::WRONG_DIGEST) {
        std::vector<uint8_t> bytes = Read_Bytes("LANGRULE.INI");
        const std::string text(bytes.begin(), bytes.end());
        const std::size_t at = text.find("700");
        ASSERT_NE(at, std::string::npos);
        bytes[at] = '8';
        Write_Bytes("LANGRULE.INI", bytes);
    }
}

TEST_F(RulesTest, TheLanguageRulesCountOnlyWithTheirDigest)
{
    const LanguageCase cases[] = {
        {Language::MISSING, 900},
        {Language::UNSIGNED, 900},
        {Language::WRONG_DIGEST, 900},
        {Language::SIGNED, 700},
    };
    for (const LanguageCase& test : cases) {
        std::filesystem::remove("LANGRULE.INI");
        Write_Language_Rules(test.File);
        GameINIClass ini;
        Load_Text(ini, "[General]\nFlightLevel=900\n");
        Object.Initialize(ini);
        EXPECT_EQ(Object.FlightLevel, test.FlightLevel) << static_cast<int>(test.File);
    }
}

TEST_F(RulesTest, TheSaveGameReaderEmptiesEveryTypeRegistryAndTheSides)
{
    new UnitTypeClass("Tank");
    new BuildingTypeClass("Yard");
    new WeaponTypeClass("Gun");
    new SideClass("GDI");
    new HouseClass(nullptr);  // it joins Houses itself
    Empty_Type_Registries();
    EXPECT_EQ(UnitTypeHeap.Count(), 0);
    EXPECT_EQ(BuildingTypeRegistry.Count(), 0);
    EXPECT_EQ(WeaponTypeHeap.Count(), 0);
    EXPECT_EQ(SideHeap.Count(), 0);
    EXPECT_EQ(Houses.Count(), 1);
}

}  // namespace
