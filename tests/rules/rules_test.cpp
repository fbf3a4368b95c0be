/*
 * Drives a RulesClass object through its whole life and compares what its fields hold at each
 * stage: defaults, INI reading, layering through Initialize, release of deleted types, and saving
 * and loading as a byte record. Most checks go through the key tables: a row names a key and its
 * field, Field_Text turns the field into text, and the texts are compared before and after a step.
 * Types live in global registries and the rules hold only pointers to them, so many tests watch
 * both sides. The save tests need a fixed order: Start_Save, Save, Load, announcing the types
 * under their keys, then Resolve. The registries, the session, the swizzle manager and the working
 * directory are shared by the whole process, so what a test changes has to be put back.
 */
#include "rules/rules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/no_init.h"
#include "graphics/color/palette.h"
#include "graphics/shape/color_scheme.h"
#include "io/file/game_file.h"
#include "io/temp_folder.h"
#include "net/modes/game_mode.h"
#include "net/session/session.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/infantry_type.h"
#include "rules/rules_key.h"
#include "rules/rules_steps.h"
#include "rules/rules_types.h"
#include "rules/side.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

namespace {

// The rules object in Rules, in a folder of its own (where the language
// rules would be), with every registry it fills emptied afterwards.
class RulesTest : public CoreTest {
protected:
    // Members are built before this body runs, so the folder already exists when it becomes the
    // working directory. Files that tests write by bare name, such as LANGRULE.INI and MODE.INI,
    // then land in it.
    RulesTest()
    {
        Rules = &Object;
        Saved = std::filesystem::current_path();
        std::filesystem::current_path(Folder.Path);
    }
    // The working directory goes back first, because Folder is destroyed after this body and
    // should not be the current directory by then. The registries are emptied while Object is
    // still alive and still in Rules, since deleting a type also clears the fields that hold it.
    // Houses needs its own call, as Empty_Type_Registries leaves it filled.
    ~RulesTest() override
    {
        std::filesystem::current_path(Saved);
        Empty_Type_Registries();
        Empty_Registry(Houses);
        Rules = nullptr;
    }

    // Runs only the General table over the text, straight through Read_Keys and not through
    // Object.General. Object is not reset between calls, so a key the text leaves out keeps what
    // an earlier call stored.
    void Read_General(const std::string& text, TypeMakerLookup makers = Type_Maker)
    {
        GameINIClass ini;
        Load_Text(ini, text);
        Read_Keys(Object, ini, "General", General_Keys(), makers);
    }

    RulesClass Object;
    TempFolder Folder;
    // The working directory from before the test, for the destructor to restore.
    std::filesystem::path Saved;
};

// Starts with fields that no key sets, which the table-driven tests would not reach, then samples
// the keyed ones as text.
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

    // The text is that of the stored value, not of the INI form: PrismSupportModifier is kept as a
    // whole percentage, so 100 and not 1. A single precision field shows its rounding, as 0.9
    // becomes 0.89999997615814209. A null type and an empty list both give an empty text.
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
    // One key fills both of these fields, so they are checked directly. Their defaults differ,
    // which the test of that key relies on.
    EXPECT_EQ(Object.EngineerCaptureLevel, 1.0f);
    EXPECT_EQ(Object.EngineerCaptureLevelTwo, 0.0f);
}

TEST_F(RulesTest, GeneralWithoutItsSectionChangesNothing)
{
    // Moves some fields off their defaults first, so that a General which reset them would be
    // noticed as well as one which read something.
    Read_General("[General]\nFlightLevel=777\nTeamDelays=1,2\nHoverBob=12.5\n");
    const std::vector<std::string> before = General_Texts(Object);
    GameINIClass ini;
    // A section whose name merely begins with General does not count as it, and Maximums is not
    // General's to read. The result is false and every text stays the same.
    Load_Text(ini, "[Generals]\nFlightLevel=1\n[Maximums]\nPlayers=4\n");
    EXPECT_FALSE(Object.General(ini));
    EXPECT_EQ(General_Texts(Object), before);
}

// The storm divides the frame number by its two delays: read as 0 or less
// they are 1.
TEST_F(RulesTest, TheStormDelaysAreAtLeastOne)
{
    GameINIClass ini;
    Load_Text(ini, "[General]\nLightningHitDelay=0\nLightningScatterDelay=-5\n");
    ASSERT_TRUE(Object.General(ini));
    EXPECT_EQ(Object.LightningHitDelay, 1);
    EXPECT_EQ(Object.LightningScatterDelay, 1);
    // Values of 1 or more pass unchanged; only smaller ones are raised.
    GameINIClass good;
    Load_Text(good, "[General]\nLightningHitDelay=7\nLightningScatterDelay=3\n");
    ASSERT_TRUE(Object.General(good));
    EXPECT_EQ(Object.LightningHitDelay, 7);
    EXPECT_EQ(Object.LightningScatterDelay, 3);
}

// One key with the INI text given to it and the text its field must show afterwards.
struct ConversionCase {
    const char* Key;
    const char* Value;
    const char* Stored;
};

// PrismSupportModifier is multiplied by 100 and TalkBubbleTime by 60, and both are cut toward
// zero: -0.99 gives -59.4, stored as -59. CliffBackImpassability keeps the low eight bits as a
// signed number: 200 becomes 200 - 256 = -56, and $1FF, which is 511, leaves FF, or -1.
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
    // Guards against turning the stored integer into a fraction as the default and converting it
    // back. 29 / 100 * 100 in double precision is 28.999999999999996, which would be cut to 28,
    // and repeated reads could drift further.
    for (const int32_t kept : {150, 29, 123, 7}) {
        Object.PrismSupportModifier = kept;
        Object.TalkBubbleTime = kept;
        for (int pass = 0; pass < 3; ++pass) {
            // An empty value and a word that is no number both count as absent, so the field must
            // keep its integer exactly.
            Read_General("[General]\nFlightLevel=1\nPrismSupportModifier=\nTalkBubbleTime=soon\n");
        }
        EXPECT_EQ(Object.PrismSupportModifier, kept);
        EXPECT_EQ(Object.TalkBubbleTime, kept);
    }
}

TEST_F(RulesTest, EngineerCaptureLevelFillsBothFieldsWhenPresent)
{
    // Without the key the two fields must keep their different defaults. Copying the first into
    // the second on every read would turn the 0 into 1.
    Read_General("[General]\nFlightLevel=1\n");
    EXPECT_EQ(Object.EngineerCaptureLevel, 1.0f);
    EXPECT_EQ(Object.EngineerCaptureLevelTwo, 0.0f);
    Read_General("[General]\nEngineerCaptureLevel=0.5\n");
    EXPECT_EQ(Object.EngineerCaptureLevel, 0.5f);
    EXPECT_EQ(Object.EngineerCaptureLevelTwo, 0.5f);
}

TEST_F(RulesTest, TypeKeysOfGeneralFindMakeAndKeepTheirTypes)
{
    // The empty entry between the two commas is skipped, so Shipyard gets two types and not three.
    Read_General("[General]\nShipyard=A,,B\nPrismType=A\nRepairBay=Bay\nDropPodWeapon=Gun\nBaseUnit=MCV\n");
    EXPECT_EQ(Field_Text(Object, "Shipyard"), "A,B");
    EXPECT_EQ(Object.PrismType, Object.Shipyard[0]);
    EXPECT_EQ(Field_Text(Object, "DropPodWeapon"), "Gun");
    EXPECT_EQ(Field_Text(Object, "BaseUnit"), "MCV");
    // The three are A, B and Bay: PrismType finds the A that Shipyard made instead of making
    // another.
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
    // The type to be dropped is entered twice with another between, so removal has to go on after
    // its first match and keep the entry in the middle.
    for (UnitTypeClass* type : {gone, stays, gone}) {
        Object.BaseUnit.Add(type);
        Object.HarvesterUnit.Add(type);
    }
    const std::vector<std::string> before = General_Texts(Object);
    // Detaching a type that no field holds must change nothing.
    Object.Detach(new UnitTypeClass("Unheld"), true);
    EXPECT_EQ(General_Texts(Object), before);

    // No call to Detach is made here: deleting the type is enough to clear it from the rules.
    delete gone;
    EXPECT_EQ(Object.LargeVisceroid, nullptr);
    EXPECT_EQ(Object.ULAHunterSeeker, nullptr);
    EXPECT_EQ(Object.SmallVisceroid, stays);
    EXPECT_EQ(Field_Text(Object, "BaseUnit"), "Stays");
    EXPECT_EQ(Field_Text(Object, "HarvesterUnit"), "Stays");
}

// Every key table of the rules object.
const std::span<const RulesKey> AllKeyTables[] = {
    General_Keys(), Combat_Damage_Keys(), Radiation_Keys(),   Elevation_Model_Keys(),
    Wall_Model_Keys(), Jumpjet_Controls_Keys(), Audio_Visual_Keys(), AI_Keys(),
    IQ_Keys(), Multiplayer_Dialog_Settings_Keys(), Special_Weapons_Keys(), Crate_Rules_Keys(),
};

// A row's field is a variant. Type fields, single or list, share one alternative and are told
// apart by IsList; integer lists have an alternative of their own.
bool Is_List(const RulesField& field)
{
    if (const auto* types = std::get_if<const RulesTypeField*>(&field)) {
        return (*types)->IsList;
    }
    return std::holds_alternative<TypeList<int32_t> RulesClass::*>(field);
}

// Gives every field of the tables a value unlike its default and unlike
// zero: row n's numbers come from n, truth values flip, type fields hold
// types named after the row, lists two entries.
void Set_Every_Key_Field(RulesClass& rules)
{
    // Counts on through all the tables without starting again, so the type names made from it,
    // such as A12 and B12, belong to one row only.
    int32_t n = 1;
    for (const std::span<const RulesKey> table : AllKeyTables) {
        for (const RulesKey& row : table) {
            std::visit(
                [&rules, n](auto field) {
                    using Field = decltype(field);
                    if constexpr (std::is_same_v<Field, const RulesTypeField*>) {
                        const TypeMaker make = Type_Maker(field->Class);
                        AbstractTypeClass* types[] = {make(("A" + std::to_string(n)).c_str()),
                                                      make(("B" + std::to_string(n)).c_str())};
                        field->Assign(rules, types, 2);
                    } else if constexpr (std::is_same_v<Field, TypeList<int32_t> RulesClass::*>) {
                        (rules.*field).Add(n);
                        (rules.*field).Add(-n);
                    } else if constexpr (std::is_same_v<Field, bool RulesClass::*>) {
                        // Flipping needs no knowledge of the default, but a second run over the
                        // same object would bring the default back, and the lists would grow. Use
                        // it on a fresh object.
                        rules.*field = !(rules.*field);
                    } else if constexpr (std::is_same_v<Field, RGBClass RulesClass::*>) {
                        // The remainder is at most 199, so the largest component is 202 and fits a
                        // byte, and none is 0.
                        rules.*field = RGBClass(uint8_t(n % 200 + 1), uint8_t(n % 200 + 2), uint8_t(n % 200 + 3));
                    } else if constexpr (std::is_same_v<Field, int8_t RulesClass::*>) {
                        // Stays within 1 to 100, inside the range of a signed byte, however many
                        // rows there are.
                        rules.*field = static_cast<int8_t>(n % 100 + 1);
                    } else {
                        // The half shows up a fraction that gets lost: row 12 gives 12.5 in a
                        // floating-point field and 12 in an integer one.
                        rules.*field = static_cast<std::remove_reference_t<decltype(rules.*field)>>(n + 0.5);
                    }
                },
                row.Field);
            ++n;
        }
    }
}

// The fields of every table as "Key=value", lists as they come out of the
// load form: empty.
std::vector<std::string> Key_Texts(const RulesClass& rules, bool lists_emptied)
{
    std::vector<std::string> texts;
    for (const std::span<const RulesKey> table : AllKeyTables) {
        for (const RulesKey& row : table) {
            // With the flag set, a list's real contents are ignored. Texts taken before the load
            // form runs can then serve as the expected texts after it.
            const bool empty = lists_emptied && Is_List(row.Field);
            texts.push_back(std::string(row.Key) + "=" + (empty ? "" : Field_Text(rules, row)));
        }
    }
    return texts;
}

// The fields no key sets.
std::vector<double> Other_Fields(const RulesClass& rules)
{
    // Everything is widened to double so that one vector comparison covers it all, the icon's
    // address included.
    std::vector<double> values = {double(rules.MaxPlayers), double(rules.OccupantsExitSound),
                                  double(rules.AircraftSearchRadius), rules.ConditionGreen,
                                  double(reinterpret_cast<uintptr_t>(rules.TavoIcon))};
    for (const RulesClass::DifficultyRecord& r : rules.Difficulties) {
        values.insert(values.end(), {r.FirePower, r.Groundspeed, r.Airspeed, r.Armor, r.ROF, r.Cost, r.BuildTime,
                                     r.RepairDelay, r.BuildDelay, double(r.BuildSlowdown), double(r.DestroyWalls),
                                     double(r.ContentScan)});
    }
    return values;
}

TEST_F(RulesTest, TheLoadFormRebuildsTheListsAndKeepsEveryOtherField)
{
    Set_Every_Key_Field(Object);
    Object.MaxPlayers = 5;
    Object.OccupantsExitSound = 7;
    Object.AircraftSearchRadius = 999;
    Object.ConditionGreen = 0.75;
    // Never drawn: only its value is compared.
    Object.TavoIcon = reinterpret_cast<ShapeFile*>(uintptr_t{0x1000});
    // The numbers run from 1.5 to 9.5 in the first record and are one higher in each next one, so
    // a record copied over its neighbour would show. BuildSlowdown and DestroyWalls are the
    // reverse of their defaults.
    for (int32_t i = 0; i < RulesClass::DIFFICULTY_COUNT; ++i) {
        Object.Difficulties[i] = {1.5 + i, 2.5 + i, 3.5 + i, 4.5 + i, 5.5 + i, 6.5 + i,
                                  7.5 + i, 8.5 + i, 9.5 + i, true, false, true};
    }
    // Taken while the lists are still full, hence the flag: they are expected empty afterwards.
    const std::vector<std::string> keys = Key_Texts(Object, true);
    const std::vector<double> others = Other_Fields(Object);

    // As a load does: the lists let go of their storage, then the load form
    // runs over the object that holds the saved values.
    for (const std::span<const RulesKey> table : AllKeyTables) {
        for (const RulesKey& row : table) {
            if (const auto* types = std::get_if<const RulesTypeField*>(&row.Field); types && (*types)->IsList) {
                (*types)->Assign(Object, nullptr, 0);
            } else if (const auto* list = std::get_if<TypeList<int32_t> RulesClass::*>(&row.Field)) {
                (Object.*(*list)).Clear();
            }
        }
    }
    // This constructor sets up the lists and must leave every other field with the value already
    // in memory. No destructor runs before it, so any storage the lists still owned would be lost,
    // which is why they are cleared first.
    new (&Object) RulesClass(NoInitClass());

    const std::vector<std::string> after = Key_Texts(Object, false);
    ASSERT_EQ(after.size(), keys.size());
    // Compared one by one so that a failure shows the key concerned and not two whole vectors.
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(after[i], keys[i]);
    }
    EXPECT_EQ(Other_Fields(Object), others);
    // The made-up address must not outlast the comparison.
    Object.TavoIcon = nullptr;
}

TEST_F(RulesTest, DeletingATypeEmptiesEveryFieldThatHeldIt)
{
    for (const std::span<const RulesKey> table : AllKeyTables) {
        for (const RulesKey& row : table) {
            const auto* field = std::get_if<const RulesTypeField*>(&row.Field);
            // Rows of numbers, truth values, colours and integer lists hold no type.
            if (field == nullptr) {
                continue;
            }
            // The same ID can be made for every row because the type before it has been deleted by
            // then.
            AbstractTypeClass* const held = Type_Maker((*field)->Class)("Held");
            ASSERT_NE(held, nullptr) << row.Key;
            (*field)->Assign(Object, &held, 1);
            // Checked before the deletion, as otherwise the count of 0 after it would prove
            // nothing for a field that never took the type.
            ASSERT_EQ((*field)->Count(Object), 1) << row.Key;
            delete held;
            EXPECT_EQ((*field)->Count(Object), 0) << row.Key;
        }
    }
}

TEST_F(RulesTest, RowsNotReadYetAreListed)
{
    // Names are gathered and compared with an empty vector, so a failure prints which rows are
    // outstanding and not just how many.
    std::vector<std::string> keys;
    for (const std::span<const RulesKey> table : {General_Keys(), Audio_Visual_Keys(), AI_Keys(), IQ_Keys(),
                                                  Multiplayer_Dialog_Settings_Keys(), Special_Weapons_Keys(),
                                                  Crate_Rules_Keys()}) {
        for (const RulesKey* row : Keys_Not_Read(table)) {
            keys.push_back(row->Key);
        }
    }
    EXPECT_EQ(keys, std::vector<std::string>{});

    std::vector<std::string> steps;
    for (const RulesStep* step : Missing_Rules_Steps()) {
        steps.push_back(std::to_string(step->Number) + " " + step->Section);
    }
    EXPECT_EQ(steps, std::vector<std::string>{});

    EXPECT_TRUE(Missing_Initialize_Steps().empty());

    std::vector<std::string> persistence;
    for (const RowOwner& row : Missing_Rules_Save_Rows()) {
        persistence.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(persistence, std::vector<std::string>{});
}

TEST_F(RulesTest, InitializeEmptiesTheRegistriesButTheSidesAndLayersItsINIs)
{
    // Nothing here is deleted by the test: types and sides enter their registries as they are
    // constructed, and emptying a registry deletes what it holds.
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

    // The second INI gives only HoverBob. Players, FlightLevel and TeamDelays must survive from
    // the first, since Initialize empties registries but does not put number fields back to their
    // defaults.
    GameINIClass second;
    Load_Text(second, "[General]\nHoverBob=20\n");
    Object.Initialize(second);
    EXPECT_EQ(Object.MaxPlayers, 6);
    EXPECT_EQ(Object.FlightLevel, 900);
    EXPECT_EQ(Object.HoverBob, 20.0);
    EXPECT_EQ(Field_Text(Object, "TeamDelays"), "1,2");
    EXPECT_EQ(SideHeap.Count(), 1);
}

// The states LANGRULE.INI can be in: absent, saved without a digest, changed after its digest was
// made, and saved with a matching digest.
enum class Language { MISSING, UNSIGNED, WRONG_DIGEST, SIGNED };

// The FlightLevel expected at the end is 900 when only the main INI counts and 700 when the
// language rules override it.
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
    // The second argument asks Save for a digest.
    language.Save(file, kind != Language::UNSIGNED);
    if (kind == Language::WRONG_DIGEST) {
        std::vector<uint8_t> bytes = Read_Bytes("LANGRULE.INI");
        const std::string text(bytes.begin(), bytes.end());
        const std::size_t at = text.find("700");
        ASSERT_NE(at, std::string::npos);
        // Turns 700 into 800 after the digest was made. The length stays the same and the text is
        // still a valid INI, so only the digest can give the change away. If the file were
        // accepted, 800 would match no expected value.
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
        // Clears the file of the case before; for the first case there is none, and removing a
        // missing file is not an error.
        std::filesystem::remove("LANGRULE.INI");
        Write_Language_Rules(test.File);
        GameINIClass ini;
        Load_Text(ini, "[General]\nFlightLevel=900\n");
        // The same Object serves all cases, but each main INI sets FlightLevel to 900 again, so no
        // result carries over.
        Object.Initialize(ini);
        EXPECT_EQ(Object.FlightLevel, test.FlightLevel) << static_cast<int>(test.File);
    }
}

// The current game mode's INI is read last, in every game but single
// player.
TEST_F(RulesTest, TheGameModesINIComesLastOutsideSinglePlayer)
{
    GameINIClass overlay;
    Load_Text(overlay, "[General]\nFlightLevel=600\n");
    GameFileClass file("MODE.INI");
    // Saved without a digest and still expected to count, unlike the language rules.
    overlay.Save(file, false);
    MultiplayerBattle mode(WideString(u"m"), WideString(u"d"), Kstring("MODE.INI"), Kstring("standard"), true, 1);
    // Two cases must ignore the overlay: a normal game although a mode is set, and a network game
    // with no mode at all. The other four read it and end at 600.
    const struct {
        GameType Type;
        MultiplayerGameMode* Mode;
        int32_t FlightLevel;
    } cases[] = {
        {GAME_NORMAL, &mode, 900}, {GAME_IPX, nullptr, 900}, {GAME_MODEM, &mode, 600},
        {GAME_IPX, &mode, 600},    {GAME_INTERNET, &mode, 600}, {GAME_SKIRMISH, &mode, 600},
    };
    for (const auto& c : cases) {
        Session.Type = c.Type;
        Session.GameMode = c.Mode;
        GameINIClass ini;
        Load_Text(ini, "[General]\nFlightLevel=900\n");
        Object.Initialize(ini);
        EXPECT_EQ(Object.FlightLevel, c.FlightLevel) << c.Type << (c.Mode != nullptr ? " with a mode" : "");
    }
    // Session is global and mode is a local, so a pointer left here would dangle for whatever runs
    // next.
    Session.Type = GAME_NORMAL;
    Session.GameMode = nullptr;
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
    // Houses are no types and stay. Sides do go here, whereas Initialize keeps them.
    EXPECT_EQ(Houses.Count(), 1);
}

// A holder of type pointers outside the types, as a house or a map object
// is: it notes every type it is told to let go of.
class TypeHolder : public TestAbstract {
public:
    // Joins TypeTrackers for exactly as long as it lives, so the list never keeps a pointer to a
    // destroyed holder.
    TypeHolder() { TypeTrackers.Add(this); }
    ~TypeHolder() override { TypeTrackers.Delete(this); }
    void Detach(AbstractClass* target, bool) override
    {
        // The ID is copied into a string at once, as the type itself is about to go. The cast
        // holds because only types are announced to this list.
        Told.push_back(static_cast<AbstractTypeClass*>(target)->IniName);
    }
    std::vector<std::string> Told;
};

// The IDs and indexes of the types the text below makes, what points at
// them, and how many types every shared list holds.
std::vector<std::string> Type_State(const RulesClass& rules)
{
    // The entries come in a fixed order that the caller indexes into. With the text below they are
    // "E1 0 M60", "E2 1 -", "MCV 0", "M60 SA Invisible", "Paratrooper=E2", "BaseUnit=MCV" and four
    // counts.
    std::vector<std::string> state;
    for (int32_t i = 0; i < InfantryTypeRegistry.Count(); ++i) {
        const InfantryTypeClass& type = *InfantryTypeRegistry[i];
        const WeaponTypeClass* const primary = type.Weapons[0].Weapon;
        state.push_back(std::string(type.IniName) + " " + std::to_string(type.HeapID) + " " +
                        (primary != nullptr ? primary->IniName : "-"));
    }
    for (int32_t i = 0; i < UnitTypeHeap.Count(); ++i) {
        state.push_back(std::string(UnitTypeHeap[i]->IniName) + " " + std::to_string(UnitTypeHeap[i]->HeapID));
    }
    for (int32_t i = 0; i < WeaponTypeHeap.Count(); ++i) {
        const WeaponTypeClass& weapon = *WeaponTypeHeap[i];
        state.push_back(std::string(weapon.IniName) + " " + (weapon.Warhead ? weapon.Warhead->IniName : "-") + " " +
                        (weapon.Projectile ? weapon.Projectile->IniName : "-"));
    }
    state.push_back("Paratrooper=" + Field_Text(rules, "Paratrooper"));
    state.push_back("BaseUnit=" + Field_Text(rules, "BaseUnit"));
    // The totals reveal a type left behind in a shared list even when its own registry looks
    // right.
    for (const int32_t count :
         {AbstractTypes.Count(), ObjectTypes.Count(), TechnoTypeRegistry.Count(), TypeTrackers.Count()}) {
        state.push_back(std::to_string(count));
    }
    return state;
}

TEST_F(RulesTest, TheTearDownLeavesNoTypeHeldAndTheRulesReadAgainAlike)
{
    // Both counts are taken before the holder joins, so after the tear-down the holder must sit at
    // index holders, with one entry more than at the start.
    const int32_t types = AbstractTypes.Count();
    const int32_t holders = TypeTrackers.Count();
    TypeHolder holder;
    GameINIClass ini;
    // M60 and Invisible appear in no list section. They come into being because Primary and
    // Projectile name them, so the tear-down has to cover types made that way too.
    Load_Text(ini,
              "[InfantryTypes]\n0=E1\n1=E2\n[VehicleTypes]\n0=MCV\n[Warheads]\n0=SA\n"
              "[E1]\nPrimary=M60\n[M60]\nWarhead=SA\nProjectile=Invisible\n"
              "[General]\nParatrooper=E2\nBaseUnit=MCV\n");
    Object.Initialize(ini);
    const std::vector<std::string> first = Type_State(Object);
    EXPECT_EQ(first[0], "E1 0 M60");
    EXPECT_EQ(first[4], "Paratrooper=E2");
    // The first Initialize finds empty registries, so nobody has anything to let go of.
    EXPECT_TRUE(holder.Told.empty());

    // Deletes every type of the first reading and makes them anew. IDs, indexes, links and list
    // totals must come out identical, which a stale entry anywhere would upset.
    Object.Initialize(ini);
    EXPECT_EQ(Type_State(Object), first);
    // Every type of the first reading, once, in the order of the registries.
    EXPECT_EQ(holder.Told, (std::vector<std::string>{"E1", "E2", "MCV", "Invisible", "M60", "SA"}));

    Empty_Rules_Registries();
    EXPECT_EQ(Field_Text(Object, "Paratrooper"), "");
    EXPECT_EQ(Field_Text(Object, "BaseUnit"), "");
    EXPECT_EQ(AbstractTypes.Count(), types);
    EXPECT_EQ(ObjectTypes.Count(), 0);
    EXPECT_EQ(TechnoTypeRegistry.Count(), 0);
    ASSERT_EQ(TypeTrackers.Count(), holders + 1);
    EXPECT_EQ(TypeTrackers[holders], &holder);
}

TEST_F(RulesTest, AListPastTheRegistryLimitMakesTheFirstTypesAndRefusesTheRest)
{
    std::string text = "[InfantryTypes]\n";
    // The fixed width keeps the IDs alike in length, and 16 characters hold the letter, any 32-bit
    // number and the ending zero.
    const auto name = [](int32_t i) {
        char id[16];
        std::snprintf(id, sizeof(id), "T%05d", static_cast<int>(i));
        return std::string(id);
    };
    // The indexes run from 0 to MAX_REGISTRY_TYPES + 1, so exactly the last two entries are over
    // the limit.
    for (int32_t i = 0; i < MAX_REGISTRY_TYPES + 2; ++i) {
        text += std::to_string(i) + "=" + name(i) + "\n";
    }
    const std::string last = name(MAX_REGISTRY_TYPES + 1);
    // Paratrooper names a refused type, so the key tries to make it again and is refused as well,
    // leaving the list empty. The vehicle shows that a full registry does not stop the sections
    // after it.
    text += "[VehicleTypes]\n0=MCV\n[General]\nParatrooper=" + last + "\n";
    GameINIClass ini;
    Load_Text(ini, text);
    // Has to exist before Process runs, so that the refusals are caught.
    const MonoLines log;
    Object.Process(ini);

    ASSERT_EQ(InfantryTypeRegistry.Count(), MAX_REGISTRY_TYPES);
    EXPECT_EQ(InfantryTypeRegistry[MAX_REGISTRY_TYPES - 1]->IniName, name(MAX_REGISTRY_TYPES - 1));
    EXPECT_EQ(InfantryTypeClass::From_Name(last.c_str()), -1);
    EXPECT_EQ(Field_Text(Object, "Paratrooper"), "");
    EXPECT_EQ(UnitTypeHeap.Count(), 1);
    // A line for each refusal: two list entries and the key.
    std::vector<std::string> refusals;
    for (const std::string& line : MonoLines::Lines()) {
        if (line.find("not made") != std::string::npos) {
            // "Type " is five characters long, so the search starts at the ID and finds the blank
            // behind it. What is left is the word and the ID, as in "Type T00007".
            refusals.push_back(line.substr(0, line.find(' ', 5)));
        }
    }
    const std::string first_refused = "Type " + name(MAX_REGISTRY_TYPES);
    EXPECT_EQ(refusals, (std::vector<std::string>{first_refused, "Type " + last, "Type " + last}));
}

}  // namespace

namespace {

// The record Save writes, after a fresh start of the save keys.
std::vector<uint8_t> Saved_Bytes(const RulesClass& rules)
{
    // Starts the numbering of keys again, so the same fields always give the same bytes whatever
    // was saved before.
    SwizzleManager.Start_Save();
    MemoryStream* const stream = MemoryStream::Create();
    EXPECT_EQ(rules.Save(stream), S_OK);
    std::vector<uint8_t> bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

// Passes Load's own result on unchecked, since several tests expect it to fail.
HRESULT Load_Bytes(RulesClass& rules, std::vector<uint8_t> bytes)
{
    MemoryStream* const stream = MemoryStream::Create(std::move(bytes));
    const HRESULT result = rules.Load(stream);
    stream->Release();
    return result;
}

// Every type announced under the key the last save gave it, as the loaded
// types of a game announce themselves.
void Announce_Types()
{
    // Relies on the keys of the latest save, so no Start_Save may come between that save and this
    // call. The very types that were saved are announced, so a resolved pointer equals the
    // original one.
    for (int32_t i = 0; i < AbstractTypes.Count(); ++i) {
        SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(AbstractTypes[i]), static_cast<AbstractClass*>(AbstractTypes[i]));
    }
}

// Sets everything Other_Fields reports except TavoIcon.
void Set_Other_Fields(RulesClass& rules)
{
    rules.MaxPlayers = 5;
    rules.OccupantsExitSound = 7;
    rules.AircraftSearchRadius = 999;
    rules.ConditionGreen = 0.75;
    for (int32_t i = 0; i < RulesClass::DIFFICULTY_COUNT; ++i) {
        rules.Difficulties[i] = {1.5 + i, 2.5 + i, 3.5 + i, 4.5 + i, 5.5 + i, 6.5 + i,
                                 7.5 + i, 8.5 + i, 9.5 + i, true, false, true};
    }
}

}  // namespace

TEST_F(RulesTest, SaveLoadAndSaveAgainGiveTheSameRecordAndEveryFieldBack)
{
    Set_Every_Key_Field(Object);
    Set_Other_Fields(Object);
    const std::vector<uint8_t> saved = Saved_Bytes(Object);

    auto loaded = std::make_unique<RulesClass>();
    // Never drawn: only its value is compared. The archives give it.
    const auto icon = reinterpret_cast<ShapeFile*>(uintptr_t{0x1000});
    loaded->TavoIcon = icon;
    ASSERT_EQ(Load_Bytes(*loaded, saved), S_OK);
    // Every type field and every entry of the type lists waits for its type:
    // 104 fields and two entries in each of the 43 lists.
    EXPECT_EQ(SwizzleManager.Requests.Count(), 104 + 43 * 2);
    // Load only files a request for each pointer; the field stays null until Resolve has run.
    EXPECT_EQ(loaded->LargeVisceroid, nullptr);
    Announce_Types();
    // Comparing with a default SwizzleFaults means that every request found its type.
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults{});

    EXPECT_EQ(Key_Texts(*loaded, false), Key_Texts(Object, false));
    // Object's own icon is null, so the two sets of fields can only agree once this one is null
    // too.
    loaded->TavoIcon = nullptr;
    EXPECT_EQ(Other_Fields(*loaded), Other_Fields(Object));
    // Saving numbers the keys afresh in the order the types are asked for, so equal bytes also
    // prove that every pointer came back in its old place.
    EXPECT_EQ(Saved_Bytes(*loaded), saved);
}

TEST_F(RulesTest, TheRecordIsTheKeyFieldsInTableOrderThenTheListsInTheirOrder)
{
    // Only the first two type fields and one list hold anything: the keys
    // of the save are 1 and 2, in the order they are asked for.
    Object.SmallVisceroid = new UnitTypeClass("Small");
    Object.XeloriteHeal = 0.5;
    Object.DamageFireTypes.Add(new AnimTypeClass("Fire"));
    const std::vector<uint8_t> saved = Saved_Bytes(Object);

    // Numbers are stored with the low byte first: the double 0.5 is 3FE0000000000000, so E0 3F
    // comes last. A type field takes four bytes for its key, with 0 for none, and a truth value
    // takes one byte.
    const std::vector<uint8_t> head = {
        0, 0, 0, 0,                    // LargeVisceroid: none
        1, 0, 0, 0,                    // SmallVisceroid: key 1
        0, 0, 0, 0, 0, 0, 0xE0, 0x3F,  // XeloriteHeal 0.5; the prerequisite lists come later
        0, 0, 0, 0, 0, 0, 0, 0x40,     // ZoomInFactor 2.0
        1, 0,                          // RevealByHeight, AllowShroudedSubteranneanMoves
        6, 0, 0, 0,                    // AircraftFogReveal
        0, 0, 0, 0x3F,                 // MinLowPowerProductionSpeed 0.5f
    };
    // Each list is a four-byte count followed by its four-byte entries, so an empty list is just
    // four zero bytes.
    const std::vector<uint8_t> tail = {
        0, 0, 0, 0,  // SovParaDropNum
        1, 0, 0, 0,  // DamageFireTypes: one entry,
        2, 0, 0, 0,  //   key 2
        0, 0, 0, 0,  // WeatherConClouds
        0, 0, 0, 0,  // WeatherConBolts
    };
    // Guards the iterator arithmetic below, which would leave the vector if the record were too
    // short.
    ASSERT_GT(saved.size(), head.size() + tail.size());
    EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + head.size()), head);
    EXPECT_EQ(std::vector<uint8_t>(saved.end() - tail.size(), saved.end()), tail);

    RulesClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, saved), S_OK);
    Announce_Types();
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults{});
    EXPECT_EQ(loaded.SmallVisceroid, Object.SmallVisceroid);
    EXPECT_EQ(loaded.XeloriteHeal, 0.5);
    EXPECT_EQ(Field_Text(loaded, Key_Row("DamageFireTypes")), "Fire");
}

TEST_F(RulesTest, TheSavedListsAreEveryListOfTheKeyTablesOnce)
{
    // An integer list and a type list are told apart by their last entries.
    int32_t n = 0;
    // Integer lists get 1, 2, 3 and so on in table order, and each type list gets one new type
    // named after its key. Every list can thus be recognised by its entry.
    for (const std::span<const RulesKey> table : AllKeyTables) {
        for (const RulesKey& row : table) {
            if (auto* list = std::get_if<TypeList<int32_t> RulesClass::*>(&row.Field)) {
                (Object.*(*list)).Add(++n);
            } else if (auto* types = std::get_if<const RulesTypeField*>(&row.Field); types && (*types)->IsList) {
                AbstractTypeClass* const type = Type_Maker((*types)->Class)(row.Key);
                (*types)->Assign(Object, &type, 1);
            }
        }
    }
    const std::vector<uint8_t> saved = Saved_Bytes(Object);
    // Each list is 8 bytes: a count of 1 and its entry. The integer lists'
    // entries are 1..40, each once; the type lists' keys are 1..43, each once.
    constexpr size_t LISTS = 83;
    ASSERT_GT(saved.size(), LISTS * 8);
    std::vector<int32_t> integers;
    std::vector<int32_t> keys;
    for (size_t i = 0; i < LISTS; ++i) {
        // Counts back from the end, where the lists are: the first starts 83 * 8 = 664 bytes
        // before it and the last 8 bytes before it.
        const uint8_t* entry = saved.data() + saved.size() - (LISTS - i) * 8;
        int32_t count = 0;
        int32_t value = 0;
        // Copied out rather than read through a cast, because the lists may start at an address
        // not aligned for an integer.
        std::memcpy(&count, entry, 4);
        std::memcpy(&value, entry + 4, 4);
        EXPECT_EQ(count, 1) << i;
        // Integer lists are rows 1-28, 31-38, 73, 76, 78 and 80.
        const bool integer = i < 28 || (i >= 30 && i < 38) || i == 72 || i == 75 || i == 77 || i == 79;
        (integer ? integers : keys).push_back(value);
    }
    // The record has its own list order, so the values are sorted before comparing. Matching 1 to
    // 40 and 1 to 43 exactly rules out a list that is missing, repeated or of the wrong kind.
    std::sort(integers.begin(), integers.end());
    std::sort(keys.begin(), keys.end());
    std::vector<int32_t> expected_integers(40);
    std::vector<int32_t> expected_keys(43);
    std::iota(expected_integers.begin(), expected_integers.end(), 1);
    std::iota(expected_keys.begin(), expected_keys.end(), 1);
    EXPECT_EQ(integers, expected_integers);
    EXPECT_EQ(keys, expected_keys);
}

TEST_F(RulesTest, ADamagedRecordIsRefusedAndLeavesTheRulesAsTheyWere)
{
    Set_Every_Key_Field(Object);
    const std::vector<uint8_t> saved = Saved_Bytes(Object);
    // With every list empty, the record ends in 83 counts of 0; the first is
    // followed by 82 words.
    RulesClass empty_lists;
    const std::vector<uint8_t> plain = Saved_Bytes(empty_lists);
    // The 83 empty lists take 83 * 4 = 332 bytes, so this is where the first list's count begins.
    const size_t first_count = plain.size() - 83 * 4;

    struct Case {
        const char* What;
        std::vector<uint8_t> Bytes;
    };
    // Changes the first list's count and nothing else, so the length of the record stays right and
    // only the count is wrong.
    auto with_count = [&plain, first_count](int32_t count) {
        std::vector<uint8_t> bytes = plain;
        std::memcpy(bytes.data() + first_count, &count, 4);
        return bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {saved.begin(), saved.begin() + 1}},
        {"cut in the fields", {saved.begin(), saved.begin() + first_count / 2}},
        {"cut in the lists", {saved.begin(), saved.end() - 6}},
        {"last byte missing", {saved.begin(), saved.end() - 1}},
        {"negative count", with_count(-1)},
        {"count past the words left", with_count(83)},
        {"count past the list limit", with_count(RulesClass::MAX_SAVED_LIST + 1)},
        {"huge count", with_count(INT32_MAX)},
    };
    for (const Case& c : cases) {
        RulesClass target;
        // The target is filled first, so that even a partial load, which overwrote or emptied some
        // fields before failing, would alter the texts.
        Set_Every_Key_Field(target);
        const std::vector<std::string> before = Key_Texts(target, false);
        EXPECT_TRUE(FAILED(Load_Bytes(target, c.Bytes))) << c.What;
        EXPECT_EQ(Key_Texts(target, false), before) << c.What;
        // A refused load may leave no request behind, as it would point into an object that is
        // destroyed at the end of this turn.
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << c.What;
    }

    RulesClass target;
    // The first list can take all 82 words that follow, so its count alone is not out of range.
    // The failure comes when the second list finds no count to read.
    EXPECT_EQ(Load_Bytes(target, with_count(82)), E_FAIL) << "82 entries leave nothing for the other lists";
    EXPECT_EQ(target.Load(nullptr), E_POINTER);
    EXPECT_EQ(Object.Save(nullptr), E_POINTER);
}

TEST_F(RulesTest, AFailingStreamEndsTheSaveOrTheLoadWithItsFailure)
{
    Set_Every_Key_Field(Object);
    const std::vector<uint8_t> saved = Saved_Bytes(Object);
    // Fails at the first byte, about halfway and at the very last byte, so an error is noticed
    // wherever it strikes.
    for (const uint64_t at : {uint64_t{0}, uint64_t{saved.size() / 2}, uint64_t{saved.size() - 1}}) {
        MemoryStream* const out = MemoryStream::Create();
        out->Fail_Writes_At(at, STG_E_WRITEFAULT);
        EXPECT_EQ(Object.Save(out), STG_E_WRITEFAULT) << at;
        out->Release();

        MemoryStream* const in = MemoryStream::Create(saved);
        in->Fail_Reads_At(at, STG_E_READFAULT);
        RulesClass target;
        // The stream's own code must come back unchanged, not a general failure.
        EXPECT_EQ(target.Load(in), STG_E_READFAULT) << at;
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << at;
        in->Release();

        MemoryStream* const short_in = MemoryStream::Create(saved);
        short_in->Short_Reads_At(at);
        // A read that delivers too little is reported as E_FAIL, where a failing one hands on the
        // code of the stream.
        EXPECT_EQ(target.Load(short_in), E_FAIL) << at;
        short_in->Release();
    }
}
