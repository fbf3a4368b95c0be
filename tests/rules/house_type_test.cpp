/*
 * Checks how countries and sides are made from rules texts and kept in step with each other, and
 * how a country is saved, loaded and summed. Process turns a text into registered countries and
 * sides; the helpers then read both ends of the link, the Side of a country and the HouseTypes
 * list of a side, which holds country indices and not pointers. Those indices outlive a change of
 * registry position, so lookups go by CountryIndex. Color schemes, sides and Session are shared
 * state, which is why some tests tidy up after themselves.
 */
#include "rules/house_type.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/globals.h"
#include "graphics/color/palette.h"
#include "graphics/shape/color_scheme.h"
#include "net/session/session.h"
#include "rules/aircraft_type.h"
#include "rules/infantry_type.h"
#include "rules/ini_getters.h"
#include "rules/side.h"
#include "rules/type_fixture.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"

namespace {

// Countries and sides read from inline rules texts.
class CountryTest : public RulesTypeTest {
protected:
    // Frees the schemes a test made with new. Being in the destructor, it also runs when an ASSERT
    // ends the test early, so no scheme shifts the indices of the next test.
    ~CountryTest() override
    {
        Empty_Registry(ColorSchemes);
        ColorSchemes.Clear();
    }

    // Calls add up within a test: a later text works on the countries and sides that earlier ones
    // made.
    void Process(const std::string& text)
    {
        GameINIClass ini;
        Load_Text(ini, text);
        Object.Process(ini);
    }

    // Goes from name to index to object, so both lookups have to agree. The name must belong to an
    // existing country, as the result is dereferenced.
    static HouseTypeClass& Country(const char* name)
    {
        HouseTypeClass* country = HouseTypeClass::From_Index(HouseTypeClass::From_Name(name));
        EXPECT_NE(country, nullptr) << name;
        return *country;
    }

    // Copies the list as it stands, with its order and any duplicates, since both are under test.
    // An unknown side is reported and gives an empty list, as the loop condition checks the index
    // first.
    static std::vector<int32_t> Countries_Of(const char* side)
    {
        const int32_t index = SideClass::From_Name(side);
        EXPECT_GE(index, 0) << side;
        std::vector<int32_t> list;
        for (int32_t i = 0; index >= 0 && i < SideHeap[index]->HouseTypes.Count(); ++i) {
            list.push_back(SideHeap[index]->HouseTypes[i]);
        }
        return list;
    }

    static std::vector<std::string> Side_IDs()
    {
        std::vector<std::string> ids;
        for (int32_t i = 0; i < SideHeap.Count(); ++i) {
            ids.push_back(SideHeap[i]->IniName);
        }
        return ids;
    }
};

// The fourth entry differs from the first only in case, so the list makes three countries and not
// four.
const char* const ThreeCountries = "[Countries]\n0=Alpha\n1=Beta\n2=Gamma\n3=alpha\n";

// [Countries] comes before [Sides]: the sides find the countries the list
// has just made, a side's name stands for its countries, and each country
// takes the last side that lists it.
TEST_F(CountryTest, ProcessMakesTheCountriesThenTheirSides)
{
    // Nobody is unknown and is dropped. In Civilian, Nod stands for Gamma, which gives 2, and
    // Alpha adds 0, so the list is {2, 0}. Alpha and Gamma are thereby listed twice and end with
    // side 2, the later one.
    Process(std::string(ThreeCountries) + "[Sides]\nGDI=Alpha,Beta\nNod=Gamma,Nobody\nCivilian=Nod,Alpha\n");
    ASSERT_EQ(HouseTypeRegistry.Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(HouseTypeRegistry[i]->CountryIndex, i);
        EXPECT_EQ(HouseTypeRegistry[i]->Get_Heap_ID(), i);
    }
    EXPECT_STREQ(HouseTypeRegistry[0]->IniName, "Alpha");
    EXPECT_EQ(Side_IDs(), (std::vector<std::string>{"GDI", "Nod", "Civilian"}));
    EXPECT_EQ(Countries_Of("GDI"), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Countries_Of("Nod"), (std::vector<int32_t>{2}));
    EXPECT_EQ(Countries_Of("Civilian"), (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(Country("Alpha").Side, 2);
    EXPECT_EQ(Country("Beta").Side, 0);
    EXPECT_EQ(Country("Gamma").Side, 2);

    // An entry differing only in case rewrites the side it names.
    Process("[Sides]\ngdi=Gamma\n");
    EXPECT_EQ(SideHeap.Count(), 3);
    // The entry replaces the old list {0, 1}; it does not append to it.
    EXPECT_EQ(Countries_Of("GDI"), (std::vector<int32_t>{2}));
    EXPECT_EQ(Country("Gamma").Side, 0);

    GameINIClass none;
    Load_Text(none, "[Countries]\n0=Delta\n");
    // A text without [Sides] is answered with false.
    EXPECT_FALSE(Object.Sides(none));
}

TEST_F(CountryTest, FromNameTakesNamesIDsAndRandom)
{
    Process(ThreeCountries);
    // Gives Alpha a display name that differs from its ID, so the cases below can tell the two
    // ways of matching apart.
    ASSERT_TRUE(Read(Country("Alpha"), "[Alpha]\nName=Alphaland\n"));
    const struct {
        const char* Name;
        int32_t Index;
    } cases[] = {
        {"<RANDOM>", HouseTypeClass::RANDOM_COUNTRY},
        {"<random>", HouseTypeClass::RANDOM_COUNTRY},
        {"ALPHA", 0},
        {"alphaland", 0},
        {"Gamma", 2},
        {"Delta", -1},
        {"<none>", -1},
        {nullptr, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HouseTypeClass::From_Name(c.Name), c.Index) << (c.Name != nullptr ? c.Name : "null");
    }
    // The failed lookups above must not have made a country: From_Name only searches.
    EXPECT_EQ(HouseTypeRegistry.Count(), 3);
    EXPECT_EQ(HouseTypeClass::Find_Or_Make("NONE"), nullptr);

    // A country that leaves moves the later ones down; their indices stay.
    delete HouseTypeRegistry[1];
    EXPECT_EQ(HouseTypeClass::From_Name("Gamma"), 2);
    // Gamma has moved to position 1 but still carries index 2. From_Index searches for the carried
    // index, so 2 finds Gamma and 1, which was Beta's, finds nothing.
    EXPECT_EQ(HouseTypeClass::From_Index(2), HouseTypeRegistry[1]);
    EXPECT_EQ(HouseTypeClass::From_Index(1), nullptr);
    EXPECT_EQ(HouseTypeRegistry[1]->Get_Heap_ID(), 2);
}

TEST_F(CountryTest, SectionKeys)
{
    PaletteClass palette;
    // The schemes get indices 0, 1 and 2 in this order. Blue exists with 16 shades and with one,
    // so the Color key has to choose by shade count as well as by name.
    new ColorScheme("Blue", HSVClass(160, 255, 255), palette, palette, 16, true);
    new ColorScheme("Blue", HSVClass(160, 255, 255), palette, palette, 1, true);
    new ColorScheme("Red", HSVClass(0, 255, 255), palette, palette, 1, true);
    HouseTypeClass country("Alpha");
    // Without a section of its own name the reading fails and the country stays as it was.
    EXPECT_FALSE(Read(country, "[Beta]\nSuffix=XYZ\n"));
    EXPECT_STREQ(country.Suffix, "");

    ASSERT_TRUE(Read(country, "[Alpha]\nSuffix=ABCDE\nPrefix=XYZ\nIncomeMult=150%\nFirepower=2.5\n"
                                      "ROF=50%\nMultiplay=yes\nWallOwner=no\nArmorDefensesMult=0.75\nColor=blue\n"));
    // With no ParentCountry key a country is its own parent.
    EXPECT_STREQ(country.ParentCountry, "Alpha");
    // Suffix has room for three characters and the closing zero, so ABCDE is cut to ABC. Prefix is
    // a single character and takes the first of XYZ.
    EXPECT_STREQ(country.Suffix, "ABC");
    EXPECT_EQ(country.Prefix, 'X');
    // A percent sign divides by 100, so 150% is 1.5; a plain number such as 2.5 is taken as it is.
    EXPECT_EQ(country.IncomeMult, 1.5f);
    EXPECT_EQ(country.Firepower, 2.5);
    EXPECT_EQ(country.ROF, 0.5);
    EXPECT_EQ(country.Cost, 1.0);
    EXPECT_EQ(country.ArmorDefensesMult, 0.75f);
    EXPECT_EQ(country.ArmorInfantryMult, 1.0f);
    EXPECT_TRUE(country.Multiplay);
    EXPECT_FALSE(country.WallOwner);
    EXPECT_FALSE(country.SmartAI);
    EXPECT_EQ(country.Color, 1);  // the one-shade scheme
    EXPECT_EQ(country.Side, -1);

    // Empty and unknown values keep what the country has.
    ASSERT_TRUE(Read(country, "[Alpha]\nSuffix=\nPrefix=\nColor=Mauve\nParentCountry=Beta\n"));
    EXPECT_STREQ(country.Suffix, "ABC");
    EXPECT_EQ(country.Prefix, 'X');
    EXPECT_EQ(country.Color, 1);
    EXPECT_STREQ(country.ParentCountry, "Beta");
    // A key that is absent from the second text also leaves the earlier value in place.
    EXPECT_EQ(country.IncomeMult, 1.5f);
    ASSERT_TRUE(Read(country, "[Alpha]\nColor=Red\n"));
    EXPECT_EQ(country.Color, 2);
}

// A country that changes side leaves every entry of its index in the old
// side's list and joins the new one once.
TEST_F(CountryTest, SideKeyMovesTheCountry)
{
    // Alpha is listed twice on purpose, to show below that leaving a side removes both entries.
    Process("[Countries]\n0=Alpha\n1=Beta\n[Sides]\nGDI=Alpha,Alpha,Beta\n");
    HouseTypeClass& alpha = Country("Alpha");
    ASSERT_EQ(alpha.Side, 0);

    ASSERT_TRUE(Read(alpha, "[Alpha]\nSide=gdi\n"));
    // Naming the side the country already has changes nothing, so even the duplicate stays.
    EXPECT_EQ(Countries_Of("GDI"), (std::vector<int32_t>{0, 0, 1}));

    ASSERT_TRUE(Read(alpha, "[Alpha]\nSide=Mutant\n"));
    // An unknown side name in this key makes the side, unlike an unknown country name in a [Sides]
    // list, which is dropped.
    EXPECT_EQ(Side_IDs(), (std::vector<std::string>{"GDI", "Mutant"}));
    EXPECT_EQ(alpha.Side, 1);
    EXPECT_EQ(Countries_Of("GDI"), (std::vector<int32_t>{1}));
    EXPECT_EQ(Countries_Of("Mutant"), (std::vector<int32_t>{0}));
    ASSERT_TRUE(Read(alpha, "[Alpha]\nSide=Mutant\nSuffix=M\n"));
    EXPECT_EQ(Countries_Of("Mutant"), (std::vector<int32_t>{0}));
    ASSERT_TRUE(Read(alpha, "[Alpha]\nSide=\n"));
    EXPECT_EQ(alpha.Side, 1);

    // A new rules reading makes the countries anew; the sides stay and the
    // country is not listed twice.
    Empty_Rules_Registries();
    Process("[Countries]\n0=Alpha\n");
    // The new Alpha gets index 0 again and starts with side -1, so this counts as joining a side.
    // The list of Mutant still holds 0 from the old Alpha, and a second 0 must not be added.
    ASSERT_TRUE(Read(Country("Alpha"), "[Alpha]\nSide=Mutant\n"));
    EXPECT_EQ(Countries_Of("Mutant"), (std::vector<int32_t>{0}));
}

TEST_F(CountryTest, GettersWithoutAValueGiveTheirDefault)
{
    Process(std::string(ThreeCountries) + "[Sides]\nGDI=Beta\n");
    GameINIClass ini;
    Load_Text(ini, "[S]\nEmpty=\nList= Gamma , GDI,,Nobody,<random>\n");
    TypeList<int32_t> fallback;
    // 7 is not the index of any country here, so getting it back shows that the fallback was
    // returned untouched.
    fallback.Add(7);
    EXPECT_EQ(Get_Country_List(ini, "S", "Absent", fallback)[0], 7);
    EXPECT_EQ(Get_Country_List(ini, "S", "Empty", fallback)[0], 7);
    const TypeList<int32_t> list = Get_Country_List(ini, "S", "List", fallback);
    // Spaces are trimmed, Gamma gives 2 and GDI is replaced by its country, 1. The empty entry,
    // Nobody and <random> are left out, although From_Name does have a value for <random>.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], 2);
    EXPECT_EQ(list[1], 1);

    EXPECT_EQ(Get_Side(ini, "S", "Absent", 5), 5);
    EXPECT_EQ(Get_Side(ini, "S", "Empty", 5), 5);
    EXPECT_EQ(Get_ColorScheme(ini, "S", "Absent", 3), 3);
    // The getters must not make a side for a key that is absent or empty.
    EXPECT_EQ(SideHeap.Count(), 1);
}

// Outside a campaign the player's side is that of the first player's country.
TEST_F(CountryTest, PlayerSideFollowsTheFirstPlayersCountry)
{
    Process(std::string(ThreeCountries) + "[Sides]\nGDI=Alpha\nNod=Gamma\n");
    NodeNameType player;
    // The session keeps the address of a local variable, so the list has to be cleared before the
    // test returns.
    Session.Players.Add(&player);
    Session.Type = GAME_SKIRMISH;
    player.Country = 2;
    // Country 2 is Gamma, listed by Nod, which is side 1.
    EXPECT_EQ(Get_Player_Side(), 1);
    player.Country = 1;
    EXPECT_EQ(Get_Player_Side(), -1);  // Beta has no side
    player.Country = HouseTypeClass::RANDOM_COUNTRY;
    // A random country has no side to look up yet; the answer is then the first side.
    EXPECT_EQ(Get_Player_Side(), 0);
    Session.Type = GAME_NORMAL;
    Session.Players.Clear();
}

// A country record laid out by hand: the fields land where the layout puts
// them, the veteran lists queue their keys, and a list longer than a rules
// value can give fails the load.
TEST_F(CountryTest, LoadsAHandMadeRecord)
{
    // Builds a record with the given number of infantry veterans; the other two lists are empty.
    const auto record = [](uint32_t veterans) {
        Bytes bytes;
        Append_Type_Body(bytes, 0x40, "Alpha");
        const char parent[25] = "Beta";
        bytes.insert(bytes.end(), parent, parent + 25);
        for (const uint32_t value : {3u, 4u, 1u, 6u}) {  // HeapIndex, CountryIndex, Side, Color
            Append_LE32(bytes, value);
        }
        // The seven doubles count up from 1.0, so each position has its own value: Firepower, the
        // first, is 1.0 and BuildTime, the last, is 7.0.
        for (int i = 0; i < 7; ++i) {
            Append_Double(bytes, 1.0 + i);
        }
        // The floats rise by a half from 0: the second, ArmorUnitsMult, is 0.5 and the nineteenth,
        // IncomeMult, is 18 * 0.5 = 9.
        for (int i = 0; i < 19; ++i) {
            Append_Float(bytes, 0.5f * i);
        }
        // Suffix, Prefix, the four flags.
        const Bytes tail = {'S', 'F', 'X', 0, 'P', 1, 0, 1, 0};
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        // Each veteran list is a count followed by that many keys.
        Append_LE32(bytes, veterans);
        for (uint32_t i = 0; i < veterans; ++i) {
            Append_LE32(bytes, 0x50 + i);
        }
        Append_LE32(bytes, 0);
        Append_LE32(bytes, 0);
        return bytes;
    };

    HouseTypeClass country;
    ASSERT_EQ(Load_Bytes(country, record(2)), S_OK);
    EXPECT_STREQ(country.IniName, "Alpha");
    EXPECT_STREQ(country.ParentCountry, "Beta");
    // The heap ID comes from HeapIndex, 3, and not from CountryIndex, which is 4 here to tell them
    // apart.
    EXPECT_EQ(country.Get_Heap_ID(), 3);
    EXPECT_EQ(country.CountryIndex, 4);
    EXPECT_EQ(country.Side, 1);
    EXPECT_EQ(country.Color, 6);
    EXPECT_EQ(country.Firepower, 1.0);
    EXPECT_EQ(country.BuildTime, 7.0);
    EXPECT_EQ(country.ArmorUnitsMult, 0.5f);
    EXPECT_EQ(country.IncomeMult, 9.0f);
    EXPECT_STREQ(country.Suffix, "SFX");
    EXPECT_EQ(country.Prefix, 'P');
    EXPECT_TRUE(country.Multiplay);
    EXPECT_FALSE(country.MultiplayPassive);
    EXPECT_TRUE(country.WallOwner);
    EXPECT_FALSE(country.SmartAI);
    // The list has its full length right after loading, but its entries wait for Resolve. This
    // test never resolves them, so it looks at the counts alone.
    EXPECT_EQ(country.VeteranInfantry.Count(), 2);
    EXPECT_EQ(SwizzleManager.Requests.Count(), 2);

    HouseTypeClass refused;
    // The record really contains all these keys, so it is the limit that refuses it and not a lack
    // of bytes.
    EXPECT_TRUE(FAILED(Load_Bytes(refused, record(HouseTypeClass::MAX_VETERAN_TYPES + 1))));
    Bytes cut = record(0);
    cut.pop_back();
    EXPECT_TRUE(FAILED(Load_Bytes(refused, cut)));
}

TEST_F(CountryTest, SaveLoadKeepsTheChecksumAndFixesTheVeteranLists)
{
    Concrete<InfantryTypeClass> rifle;
    Concrete<UnitTypeClass> tank;
    Concrete<AircraftTypeClass> jet;
    HouseTypeClass country("Alpha");
    std::snprintf(country.Suffix, sizeof(country.Suffix), "ALP");
    country.Side = 3;
    country.Color = 2;
    country.Armor = 0.8;
    country.CostAircraftMult = 1.25f;
    country.SmartAI = true;
    country.VeteranInfantry.Add(&rifle);
    country.VeteranUnits.Add(&tank);
    // The same tank twice: one announcement has to fix both entries.
    country.VeteranUnits.Add(&tank);
    country.VeteranAircraft.Add(&jet);
    const Bytes bytes = Saved(country);

    // These stand in for the types as they exist after a load, at other addresses than the saved
    // ones.
    Concrete<InfantryTypeClass> rifle2;
    Concrete<UnitTypeClass> tank2;
    Concrete<AircraftTypeClass> jet2;
    HouseTypeClass loaded;
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    Announce(&rifle, &rifle2);
    Announce(&tank, &tank2);
    Announce(&jet, &jet2);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    ASSERT_EQ(loaded.VeteranUnits.Count(), 2);
    EXPECT_EQ(loaded.VeteranUnits[1], &tank2);
    ASSERT_EQ(loaded.VeteranInfantry.Count(), 1);
    EXPECT_EQ(loaded.VeteranInfantry[0], &rifle2);
    ASSERT_EQ(loaded.VeteranAircraft.Count(), 1);
    EXPECT_EQ(loaded.VeteranAircraft[0], &jet2);

    // The loaded veteran lists point at other objects than the saved ones, yet the sums agree
    // because the lists take no part in them.
    EXPECT_EQ(CRC_Of(loaded), CRC_Of(country));
    EXPECT_EQ(loaded.CostAircraftMult, 1.25f);
    EXPECT_TRUE(loaded.SmartAI);
    // Points back at the saved types, it saves the same bytes.
    loaded.VeteranInfantry[0] = &rifle;
    loaded.VeteranUnits[0] = loaded.VeteranUnits[1] = &tank;
    loaded.VeteranAircraft[0] = &jet;
    EXPECT_EQ(Saved(loaded), bytes);
}

// The checksum takes the type part, CountryIndex, Side, Color, the seven
// handicap multipliers, Suffix, Prefix and Multiplay, and nothing else.
TEST_F(CountryTest, ChecksumSequenceAndGoldenValue)
{
    HouseTypeClass country("Alpha");
    std::snprintf(country.Suffix, sizeof(country.Suffix), "ab");
    country.Side = 1;
    country.Color = 4;
    country.Cost = 1.5;
    country.Multiplay = true;

    CRCAccumulator expected;
    expected.Add_Long(0);  // ID without a scenario
    expected.Add_Bool(false);
    expected.Add_String("Alpha");
    expected.Add_String("Alpha");
    expected.Add_String("");
    expected.Add_Long(0);
    expected.Add_Long(1);
    expected.Add_Long(4);
    // Cost is the sixth multiplier, hence the 1.5 in that place.
    for (const double value : {1.0, 1.0, 1.0, 1.0, 1.0, 1.5, 1.0}) {
        expected.Add_Double(value);
    }
    expected.Add_String("ab");
    // Prefix was not set in this test, so this is the value the country started with.
    expected.Add_Char('A');
    expected.Add_Bool(true);
    const int32_t crc = CRC_Of(country);
    // The bytes add up as 4 for the ID, 1 for the flag, 5 + 5 for the two names, 12 for three
    // longs, 56 for seven doubles, 2 for the suffix and 1 each for Prefix and Multiplay: 87.
    // Strings go in without a closing zero.
    EXPECT_EQ(crc, expected.Value());
    // The zlib CRC-32 of those 87 bytes and one zero of padding.
    EXPECT_EQ(static_cast<uint32_t>(crc), 3264006204u);

    // Fields outside the checksum leave it alone.
    country.IncomeMult = 3.0f;
    country.SmartAI = true;
    std::snprintf(country.ParentCountry, sizeof(country.ParentCountry), "Beta");
    EXPECT_EQ(CRC_Of(country), crc);
}

}  // namespace
