/*
 * Keeps the country types: creating them, finding them by name or index, saving, checksumming and
 * reading them from the rules. Two tables pair each multiplier's key with its field, and saving,
 * loading and rules reading walk those tables, so a row there reaches all three. A country carries
 * two numbers that start equal: its place in the registry and the index other data refers to it
 * by, which is why lookups return or compare the second. Reading the rules also keeps the sides'
 * country lists in step with each country's own side.
 */
#include "rules/house_type.h"

#include <cstring>

#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/text_ops.h"
#include "io/text/game_ini.h"
#include "objects/core/save_stream.h"
#include "rules/aircraft_type.h"
#include "rules/infantry_type.h"
#include "rules/ini_getters.h"
#include "rules/rules_key.h"
#include "rules/side.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"

// Tells the shared registry code which list holds the countries and which field takes the place
// found after appending.
template <>
struct RegistryTraits<HouseTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<HouseTypeClass*>* Registry = &HouseTypeRegistry;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t HouseTypeClass::*HeapField = &HouseTypeClass::HeapIndex;
};

namespace {

using Registry = TypeRegistry<HouseTypeClass>;

// The multipliers by kind of object, in reading order.
struct FloatKey {
    const char* Key;
    // A pointer to member, so one row serves any country through country.*Field.
    float HouseTypeClass::*Field;
};
// Row order is also record order in Transfer_Fields. The saved values carry no keys, so moving a
// row would load old data into the wrong multipliers without an error.
constexpr FloatKey FloatKeys[] = {
    {"ArmorInfantryMult", &HouseTypeClass::ArmorInfantryMult},
    {"ArmorUnitsMult", &HouseTypeClass::ArmorUnitsMult},
    {"ArmorAircraftMult", &HouseTypeClass::ArmorAircraftMult},
    {"ArmorBuildingsMult", &HouseTypeClass::ArmorBuildingsMult},
    {"ArmorDefensesMult", &HouseTypeClass::ArmorDefensesMult},
    {"CostInfantryMult", &HouseTypeClass::CostInfantryMult},
    {"CostUnitsMult", &HouseTypeClass::CostUnitsMult},
    {"CostAircraftMult", &HouseTypeClass::CostAircraftMult},
    {"CostBuildingsMult", &HouseTypeClass::CostBuildingsMult},
    {"CostDefensesMult", &HouseTypeClass::CostDefensesMult},
    {"SpeedInfantryMult", &HouseTypeClass::SpeedInfantryMult},
    {"SpeedUnitsMult", &HouseTypeClass::SpeedUnitsMult},
    {"SpeedAircraftMult", &HouseTypeClass::SpeedAircraftMult},
    {"BuildTimeInfantryMult", &HouseTypeClass::BuildTimeInfantryMult},
    {"BuildTimeUnitsMult", &HouseTypeClass::BuildTimeUnitsMult},
    {"BuildTimeAircraftMult", &HouseTypeClass::BuildTimeAircraftMult},
    {"BuildTimeBuildingsMult", &HouseTypeClass::BuildTimeBuildingsMult},
    {"BuildTimeDefensesMult", &HouseTypeClass::BuildTimeDefensesMult},
    {"IncomeMult", &HouseTypeClass::IncomeMult},
};

// The handicap multipliers, in reading and checksum order.
struct DoubleKey {
    const char* Key;
    double HouseTypeClass::*Field;
};
// Also walked by Compute_CRC, so a new or moved row here changes the checksum as well as the saved
// record.
constexpr DoubleKey HandicapKeys[] = {
    {"Firepower", &HouseTypeClass::Firepower}, {"Groundspeed", &HouseTypeClass::Groundspeed},
    {"Airspeed", &HouseTypeClass::Airspeed},   {"Armor", &HouseTypeClass::Armor},
    {"ROF", &HouseTypeClass::ROF},             {"Cost", &HouseTypeClass::Cost},
    {"BuildTime", &HouseTypeClass::BuildTime},
};

// The plain fields, in record order, for saving and loading alike.
template <class Stream, class Country>
void Transfer_Fields(Stream& stream, Country& country)
{
    // One sequence serves both directions: the stream type decides whether a field is written or
    // read. A field added here changes the record for Save and Load together.
    Transfer(stream, country.ParentCountry);
    Transfer(stream, country.HeapIndex);
    Transfer(stream, country.CountryIndex);
    Transfer(stream, country.Side);
    Transfer(stream, country.Color);
    for (const DoubleKey& key : HandicapKeys) {
        Transfer(stream, country.*key.Field);
    }
    for (const FloatKey& key : FloatKeys) {
        Transfer(stream, country.*key.Field);
    }
    Transfer(stream, country.Suffix);
    Transfer(stream, country.Prefix);
    Transfer(stream, country.Multiplay);
    Transfer(stream, country.MultiplayPassive);
    Transfer(stream, country.WallOwner);
    Transfer(stream, country.SmartAI);
}

// The side at that index, null off the registry.
SideClass* Side_At(int32_t index)
{
    // Covers both -1, a country without a side, and an index past the end of SideHeap.
    return index >= 0 && index < SideHeap.Count() ? SideHeap[index] : nullptr;
}

}  // namespace

// Multipliers start at 1, which leaves whatever they multiply unchanged, and Side at -1, so the
// first side read counts as a change and puts the country on that side's list.
HouseTypeClass::HouseTypeClass(const char* name)
    : AbstractTypeClass(name)
    , ParentCountry()
    , HeapIndex(-1)
    , CountryIndex(-1)
    , Side(-1)
    , Color(0)
    , Firepower(1.0)
    , Groundspeed(1.0)
    , Airspeed(1.0)
    , Armor(1.0)
    , ROF(1.0)
    , Cost(1.0)
    , BuildTime(1.0)
    , ArmorInfantryMult(1.0f)
    , ArmorUnitsMult(1.0f)
    , ArmorAircraftMult(1.0f)
    , ArmorBuildingsMult(1.0f)
    , ArmorDefensesMult(1.0f)
    , CostInfantryMult(1.0f)
    , CostUnitsMult(1.0f)
    , CostAircraftMult(1.0f)
    , CostBuildingsMult(1.0f)
    , CostDefensesMult(1.0f)
    , SpeedInfantryMult(1.0f)
    , SpeedUnitsMult(1.0f)
    , SpeedAircraftMult(1.0f)
    , BuildTimeInfantryMult(1.0f)
    , BuildTimeUnitsMult(1.0f)
    , BuildTimeAircraftMult(1.0f)
    , BuildTimeBuildingsMult(1.0f)
    , BuildTimeDefensesMult(1.0f)
    , IncomeMult(1.0f)
    , Suffix()
    , Prefix('A')
    , Multiplay(false)
    , MultiplayPassive(false)
    , WallOwner(true)
    , SmartAI(false)
{
    Create_ID();
    Registry::Enter(this);
    // Has to follow Enter, which sets HeapIndex; copied earlier it would be the initial -1.
    CountryIndex = HeapIndex;
}

HouseTypeClass::~HouseTypeClass()
{
    Registry::Leave(this);
}

HouseTypeClass* HouseTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t HouseTypeClass::From_Name(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    // Tested before the registry, so a country with this name could not be found by it. The result
    // is -2, so callers must tell it apart from -1 and not only test for below zero.
    if (text_ops::Equal(name, "<random>", true)) {
        return RANDOM_COUNTRY;
    }
    for (int32_t i = 0; i < HouseTypeRegistry.Count(); ++i) {
        const HouseTypeClass* country = HouseTypeRegistry[i];
        // Registry order decides between matches: an earlier country whose display name fits wins
        // over a later one whose ID fits.
        if (text_ops::Equal(country->Name, name, true) || text_ops::Equal(country->IniName, name, true)) {
            return country->CountryIndex;
        }
    }
    return -1;
}

HouseTypeClass* HouseTypeClass::From_Index(int32_t country)
{
    if (country < 0) {
        return nullptr;
    }
    // Searches instead of using the number as a position. With countries 0, 1 and 2, removing 1
    // leaves country 2 at position 1, so From_Index(2) has to find it there.
    for (int32_t i = 0; i < HouseTypeRegistry.Count(); ++i) {
        if (HouseTypeRegistry[i]->CountryIndex == country) {
            return HouseTypeRegistry[i];
        }
    }
    return nullptr;
}

HRESULT HouseTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    // The order is type part, plain fields, then the three veteran lists; Load reads in the same
    // order.
    Save_Type(out, clear_dirty != 0);
    Transfer_Fields(out, *this);
    out.Write(VeteranInfantry);
    out.Write(VeteranUnits);
    out.Write(VeteranAircraft);
    return out.Result();
}

HRESULT HouseTypeClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const HRESULT result = Load_Type(in);
    // Stops before the own fields are touched when the type part could not be read.
    if (FAILED(result)) {
        return result;
    }
    Transfer_Fields(in, *this);
    // 64 is the most a 127-character value can name: 64 one-letter names and 63 commas. The bound
    // limits what a count in the data can ask for.
    in.Read(VeteranInfantry, MAX_VETERAN_TYPES);
    in.Read(VeteranUnits, MAX_VETERAN_TYPES);
    in.Read(VeteranAircraft, MAX_VETERAN_TYPES);
    return in.Result();
}

void HouseTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    // The float multipliers, the veteran lists, ParentCountry, MultiplayPassive, WallOwner and
    // SmartAI stay out, so countries that differ only there add the same values.
    AbstractTypeClass::Compute_CRC(crc);
    crc.Add_Long(CountryIndex);
    crc.Add_Long(Side);
    crc.Add_Long(Color);
    for (const DoubleKey& key : HandicapKeys) {
        crc.Add_Double(this->*key.Field);
    }
    crc.Add_String(Suffix);
    // Passes the letter as 0 to 255 even where char is signed.
    crc.Add_Char(static_cast<uint8_t>(Prefix));
    crc.Add_Bool(Multiplay);
}

bool HouseTypeClass::Read_INI(GameINIClass& ini)
{
    if (!AbstractTypeClass::Read_INI(ini)) {
        return false;
    }
    const char* const section = IniName;

    // Read into a buffer of its own because the default is empty: reading straight into Suffix
    // would lose the present suffix when the key is absent.
    char suffix[SUFFIX_LENGTH + 1];
    if (ini.Get_String(section, "Suffix", "", suffix, sizeof(suffix)) > 0) {
        std::memcpy(Suffix, suffix, sizeof(Suffix));
    }
    // The default is the country's own ID and not the present value, unlike the other keys here. A
    // second reading without the key therefore sets the parent back to the country itself.
    ini.Get_String(section, "ParentCountry", IniName, ParentCountry, sizeof(ParentCountry));
    Color = Get_ColorScheme(ini, section, "Color", Color);

    // An empty value keeps the letter, as an empty suffix keeps the suffix.
    const char current[2] = {Prefix, '\0'};
    // Room for one letter and the terminator.
    char prefix[2];
    if (ini.Get_String(section, "Prefix", current, prefix, sizeof(prefix)) > 0) {
        Prefix = prefix[0];
    }

    for (const DoubleKey& key : HandicapKeys) {
        // The present value is the default, so a later rules file changes only the keys it names.
        this->*key.Field = ini.Get_Double(section, key.Key, this->*key.Field);
    }
    Multiplay = ini.Get_Bool(section, "Multiplay", Multiplay);
    MultiplayPassive = ini.Get_Bool(section, "MultiplayPassive", MultiplayPassive);
    WallOwner = ini.Get_Bool(section, "WallOwner", WallOwner);
    SmartAI = ini.Get_Bool(section, "SmartAI", SmartAI);
    for (const FloatKey& key : FloatKeys) {
        // A float widened to double and narrowed again is unchanged, so a default passed through
        // loses nothing.
        this->*key.Field = static_cast<float>(ini.Get_Double(section, key.Key, this->*key.Field));
    }

    Read_Type_List(ini, section, "VeteranInfantry", VeteranInfantry);
    Read_Type_List(ini, section, "VeteranUnits", VeteranUnits);
    Read_Type_List(ini, section, "VeteranAircraft", VeteranAircraft);

    // Without the key this is the present Side, and the lists stay untouched.
    const int32_t side = Get_Side(ini, section, "Side", Side);
    if (side != Side) {
        // Every entry goes: the [Sides] reader may have listed it twice.
        if (SideClass* const old = Side_At(Side)) {
            // Removes one entry per pass and ends when none is left. For country 4 moving from
            // side 0 to side 1, every 4 leaves side 0's list before one is added to side 1's.
            while (old->HouseTypes.Delete_Item(CountryIndex)) {
            }
        }
        // A side keeps its list over a new rules reading, which makes the
        // countries anew: listed already, the country is not added twice.
        SideClass* const joined = Side_At(side);
        if (joined != nullptr && joined->HouseTypes.ID(CountryIndex) < 0) {
            joined->HouseTypes.Add(CountryIndex);
        }
        // Set last, because the removal above still needs the old side. It is set even when the
        // new index names no side; the country is then on no list.
        Side = side;
    }
    return true;
}
