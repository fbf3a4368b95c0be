/*
 * Turns the comma-separated lines of the AI trigger sections into AITriggerTypeClass objects and
 * back, and also saves, loads and checksums those objects. For reading, Read_Scenario_INI finds or
 * makes a type for each key, and Read_INI splits that type's line in place and hands the pieces to
 * small parsers that clamp, trim or look up names. Writing goes the other way, with weights
 * clamped again so that a line fits the same buffer size. Objects join the AITriggerTypes registry
 * when constructed and leave it when destroyed. Team types and their task forces must exist before
 * a section is read, because names are resolved and technology levels computed on the spot.
 */
#include "ai/ai_trigger_type.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "ai/ai_type_list.h"
#include "ai/task_force.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "foundation/text_ops.h"
#include "io/text/game_ini.h"
#include "net/session/session.h"
#include "objects/core/fix_up_mark.h"
#include "objects/core/techno_type.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"

// Ties the generic registry to the AITriggerTypes list. It has to stand before the first use of
// TypeRegistry for this class, or the default traits would be picked.
template <>
struct RegistryTraits<AITriggerTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<AITriggerTypeClass*>* Registry = &AITriggerTypes;
};

namespace {

using Registry = TypeRegistry<AITriggerTypeClass>;

// Counts the terminator, so a line holds 511 characters at most. Reader and writer use the same
// size.
constexpr int32_t LINE_SIZE = 512;
constexpr int32_t FIELD_COUNT = 18;
// Name to ConditionData. With fewer fields Read_INI reports failure, though it has already stored
// those it found.
constexpr int32_t REQUIRED_FIELDS = 7;
// Team type and object names are looked up by at most this many characters.
constexpr int32_t LOOKUP_NAME = 23;
constexpr const char* NONE = "<none>";
constexpr const char* ALL = "<all>";

// The longest line the writer makes: the name, three IDs, the owner (a
// country's ID at most), four whole numbers, the condition's 64 digits, three
// clamped weights ("5000.000000"), six flags and 17 commas.
constexpr int32_t INT_TEXT = 11;
constexpr int32_t WEIGHT_TEXT = 11;
// The three whole numbers are TechLevel, ConditionType and Side; the constant 0 of field 11 is
// counted among the six flags. Without the name and the IDs this gives 33 + 64 + 33 + 6 + 17 =
// 153. A field added to the written line must be added here too, so that the assertion below keeps
// guarding the buffer.
constexpr int32_t MAX_LINE_TEXT = AbstractTypeClass::NAME_LENGTH + 4 * AbstractTypeClass::INI_NAME_LENGTH +
                                  3 * INT_TEXT + 2 * AITriggerTypeClass::CONDITION_DATA_SIZE + 3 * WEIGHT_TEXT + 6 +
                                  (FIELD_COUNT - 1);
static_assert(MAX_LINE_TEXT == 297 && MAX_LINE_TEXT < LINE_SIZE, "a written line always fits");

// One list serves both Save and Load, so the two cannot drift apart. The order is the layout of
// the saved record: moving, adding or removing a line changes what existing saves mean.
template <class Stream, class Type>
void AI_Trigger_Type_Fields(Stream& s, Type& t)
{
    Transfer(s, t.ConditionType);
    Transfer(s, t.IsGlobal);
    Transfer(s, t.OwnerKind);
    Transfer(s, t.IsEnabled);
    Transfer(s, t.OwnerCountry);
    Transfer(s, t.Side);
    Transfer(s, t.TechLevel);
    Transfer(s, t.Weight);
    Transfer(s, t.MinWeight);
    Transfer(s, t.MaxWeight);
    Transfer(s, t.IsForSkirmish);
    Transfer(s, t.Reserved14);
    Transfer(s, t.IsForEasy);
    Transfer(s, t.IsForNormal);
    Transfer(s, t.IsForDifficult);
    Transfer(s, t.ConditionObject);
    Transfer(s, t.TeamType1);
    Transfer(s, t.TeamType2);
    // Taken by reference, since loading writes through it.
    for (auto& byte : t.ConditionData) {
        Transfer(s, byte);
    }
    Transfer(s, t.SuccessCount);
    Transfer(s, t.OutcomeCount);
}

bool Is_Blank(char c)
{
    return c == ' ' || c == '\t';
}

// The fields of a line, split at commas in place; empty ones are skipped.
struct LineFields {
    // Fields point into the caller's buffer, which is modified and must outlive this object.
    // "Rush,,<all>" gives Fields[0] = "Rush", Fields[1] = "<all>" and sets SkippedEmpty, and so
    // does a trailing comma. A field of blanks alone is not empty and keeps its place. Fields past
    // the eighteenth are dropped without a sign.
    explicit LineFields(char* line)
    {
        char* at = line;
        for (;;) {
            char* const end = std::strchr(at, ',');
            if (end != nullptr) {
                *end = '\0';
            }
            if (*at == '\0') {
                SkippedEmpty = true;
            } else if (Count < FIELD_COUNT) {
                Fields[Count++] = at;
            }
            if (end == nullptr) {
                break;
            }
            at = end + 1;
        }
    }

    const char* Fields[FIELD_COUNT] = {};
    int32_t Count = 0;
    bool SkippedEmpty = false;
};

// The field cut to the look-up length, then without blanks at either end.
struct LookupName {
    explicit LookupName(const char* field)
    {
        // The cut comes before the trimming, so leading blanks use up part of the 23 characters. A
        // field of blanks only ends as an empty text, since the first loop takes length down to 0
        // and the second then has nothing to do.
        int32_t length = static_cast<int32_t>(strnlen(field, LOOKUP_NAME));
        while (length > 0 && Is_Blank(field[length - 1])) {
            --length;
        }
        int32_t start = 0;
        while (start < length && Is_Blank(field[start])) {
            ++start;
        }
        std::memcpy(Text, field + start, static_cast<size_t>(length - start));
        Text[length - start] = '\0';
    }
    char Text[LOOKUP_NAME + 1];
};

// A decimal whole number as the C library reads one: leading blanks and a
// sign, then digits up to the first other character; 0 without digits.
// Values beyond 32 bits saturate.
int32_t Whole_Number(const char* text)
{
    // Read in 64 bits so that the range checks below can see an excess: "3000000000" becomes
    // 2147483647. A number beyond even 64 bits comes back from strtoll as its nearest limit and is
    // saturated the same way.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

// A weight: the leading decimal number (0 without one), cut to a whole
// value and clamped to 0..5000.
double Weight_Of(const char* text)
{
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
    // first.
    while (Is_Blank(*text)) {
        ++text;
    }
    if (*text == '+') {
        ++text;
    }
    double value = 0.0;
    const char* const end = text + std::strlen(text);
    // Unlike strtod, this ignores the locale: the decimal point is a full stop on every system.
    const std::from_chars_result read = std::from_chars(text, end, value);
    if (read.ec == std::errc::result_out_of_range) {
        // Too large (or too small) to hold: only its sign and that of its
        // exponent matter once clamped.
        const char* const exponent = std::strpbrk(text, "eE");
        const bool tiny = exponent != nullptr && exponent[1] == '-';
        // On a range error from_chars leaves value untouched, so it is chosen here: "1e999" gives
        // 5000, while "1e-999" and "-1e999" give 0.
        value = (*text == '-' || tiny) ? 0.0 : AITriggerTypeClass::MAX_WEIGHT;
    } else if (read.ec != std::errc()) {
        value = 0.0;
    }
    // Written as a negation so that a NaN, which from_chars can read from text, also ends as 0. Of
    // the rest, "12.9" becomes 12 and "7000" becomes 5000.
    if (!(value > 0.0)) {
        return 0.0;
    }
    return std::fmin(std::trunc(value), AITriggerTypeClass::MAX_WEIGHT);
}

// What the reader keeps of a weight, so that the written line reads back
// the same and stays within its length.
double Written_Weight(double weight)
{
    // A NaN fails the comparison and is written as 0, so the text never exceeds WEIGHT_TEXT
    // characters.
    return weight > 0.0 ? std::fmin(weight, AITriggerTypeClass::MAX_WEIGHT) : 0.0;
}

// Returns -1 for a character that is no hexadecimal digit, which ends the reading of the data.
int32_t Hex_Digit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Pairs of hexadecimal digits into the bytes from the first, blanks skipped,
// up to the first other character; a last lone digit is a byte of its own.
// Bytes past those given keep their values.
void Read_Condition_Data(const char* text, uint8_t (&data)[AITriggerTypeClass::CONDITION_DATA_SIZE])
{
    int32_t byte = 0;
    int32_t digits = 0;
    int32_t value = 0;
    // "0300000001" sets the first five bytes to 3, 0, 0, 0, 1 and leaves the other 27 alone. A
    // blank may even stand between the two digits of a pair. Digits after the 32nd byte are
    // ignored.
    for (; *text != '\0' && byte < AITriggerTypeClass::CONDITION_DATA_SIZE; ++text) {
        if (Is_Blank(*text)) {
            continue;
        }
        const int32_t digit = Hex_Digit(*text);
        if (digit < 0) {
            break;
        }
        value = value * 16 + digit;
        if (++digits == 2) {
            data[byte++] = static_cast<uint8_t>(value);
            digits = 0;
            value = 0;
        }
    }
    // A lone digit counts as the low half: "5" at the end stores 5, not 0x50. This also holds when
    // a foreign character ended the loop after one digit.
    if (digits == 1 && byte < AITriggerTypeClass::CONDITION_DATA_SIZE) {
        data[byte] = static_cast<uint8_t>(value);
    }
}

// What TeamTypeClass::From_Name answers (the first team type whose ID or
// Name is the text, letters folded), from one walk of TeamTypes instead of
// one per look-up. It holds while no team type is made or removed: for one
// reading of the section.
class TeamTypeNames {
public:
    TeamTypeNames()
    {
        for (int32_t i = 0; i < TeamTypes.Count(); ++i) {
            TeamTypeClass* const team = TeamTypes[i];
            // try_emplace never replaces an entry, so the earliest team in the list keeps a text
            // that several share. Within one team the ID goes in before the Name.
            First.try_emplace(Folded(team->IniName), team);
            First.try_emplace(Folded(team->Name), team);
        }
    }

    TeamTypeClass* Find(const char* name) const
    {
        const auto found = First.find(Folded(name));
        return found != First.end() ? found->second : nullptr;
    }

private:
    static std::string Folded(const char* text)
    {
        std::string folded(text);
        for (char& c : folded) {
            c = text_ops::Lower(c);
        }
        return folded;
    }

    // Borrowed pointers: the map owns no team type.
    std::unordered_map<std::string, TeamTypeClass*> First;
};

// Set while the section is read.
const TeamTypeNames* SectionTeamNames = nullptr;

TeamTypeClass* Team_Type_Of(const char* field)
{
    const LookupName name(field);
    if (text_ops::Equal(name.Text, NONE, true)) {
        return nullptr;
    }
    return SectionTeamNames != nullptr ? SectionTeamNames->Find(name.Text) : TeamTypeClass::From_Name(name.Text);
}

template <class Type>
TechnoTypeClass* Named_In(const DynamicVectorClass<Type*>& registry, int32_t index)
{
    // A negative index is how a failed name look-up arrives here, and it becomes null.
    return index >= 0 && index < registry.Count() ? registry[index] : nullptr;
}

// The order of the registries decides when an ID occurs in more than one: infantry, then units,
// aircraft and buildings. A name found in none of them gives null.
TechnoTypeClass* Condition_Object_Of(const char* field)
{
    const LookupName name(field);
    TechnoTypeClass* type = Named_In(InfantryTypeRegistry, InfantryTypeClass::From_Name(name.Text));
    if (type == nullptr) {
        type = Named_In(UnitTypeHeap, UnitTypeClass::From_Name(name.Text));
    }
    if (type == nullptr) {
        type = Named_In(AircraftTypeRegistry, AircraftTypeClass::From_Name(name.Text));
    }
    if (type == nullptr) {
        type = Named_In(BuildingTypeRegistry, BuildingTypeClass::From_Name(name.Text));
    }
    return type;
}

const char* ID_Or_None(const AbstractTypeClass* type)
{
    return type != nullptr ? type->IniName : NONE;
}

// A missing team or task force counts as level 0, which cannot raise the maximum taken in
// Read_INI.
int32_t Task_Force_Level(const TeamTypeClass* team)
{
    return team != nullptr && team->TaskForce != nullptr ? team->TaskForce->Tech_Level() : 0;
}

// Each byte is widened to unsigned before shifting, since a high byte of 0x80 or more would
// overflow a signed int. Assembling by shifts makes the result independent of the host's byte
// order: 03 00 00 00 is 3, and ff ff ff ff is -1.
int32_t Data_Word(const uint8_t* bytes)
{
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// The exact inverse of Data_Word, for negative values too.
void Put_Data_Word(uint8_t* bytes, int32_t value)
{
    const auto word = static_cast<uint32_t>(value);
    for (int32_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

}  // namespace

AITriggerTypeClass::AITriggerTypeClass(const char* id)
    : AbstractTypeClass(id)
{
    Create_ID();
    Registry::Enter(this);
}

// Leaving the registry here keeps the list free of pointers to destroyed types. Indexes held
// elsewhere into the list do not survive this.
AITriggerTypeClass::~AITriggerTypeClass()
{
    Registry::Leave(this);
}

AITriggerTypeClass* AITriggerTypeClass::Find_Or_Make(const char* id)
{
    if (id == nullptr) {
        return nullptr;
    }
    // The written key is trimmed: a cut that ends in a blank names the type
    // of the ID without it.
    const ai_type_list::TypeID cut(id);
    // A name of blanks only is empty after the cut and makes no type.
    return cut.Text[0] != '\0' ? Registry::Find_Or_Make(cut.Text) : nullptr;
}

int32_t AITriggerTypeClass::ConditionNumber() const
{
    return Data_Word(&ConditionData[0]);
}

int32_t AITriggerTypeClass::ConditionOperator() const
{
    return Data_Word(&ConditionData[4]);
}

// Both setters write straight into ConditionData, so the checksum, the saved record and the
// written line follow without a separate copy to update.
void AITriggerTypeClass::Set_Condition_Number(int32_t number)
{
    Put_Data_Word(&ConditionData[0], number);
}

void AITriggerTypeClass::Set_Condition_Operator(int32_t comparison)
{
    Put_Data_Word(&ConditionData[4], comparison);
}

// The sum depends on the order of the additions as well as on the values, so machines that compare
// sums must run the same sequence. IsEnabled, the condition object, the two teams and the outcome
// counts are not added here.
void AITriggerTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractTypeClass::Compute_CRC(crc);
    crc.Add_Long(ConditionType);
    crc.Add_Long(IsGlobal);
    crc.Add_Long(OwnerKind);
    crc.Add_Long(OwnerCountry);
    crc.Add_Long(TechLevel);
    if (ConditionType == 0 || ConditionType == 1 || ConditionType == 4 || ConditionType == 7) {
        crc.Add_Long(ConditionNumber());
        crc.Add_Long(ConditionOperator());
    }
    crc.Add_Double(Weight);
    crc.Add_Double(MinWeight);
    crc.Add_Double(MaxWeight);
    crc.Add_Bool(IsForSkirmish);
    crc.Add_Bool(IsForEasy);
    crc.Add_Bool(IsForNormal);
    crc.Add_Bool(IsForDifficult);
    crc.Add_Long(Side);
    crc.Add_Bool(Reserved14);
}

bool AITriggerTypeClass::Read_INI(GameINIClass& ini)
{
    char line[LINE_SIZE];
    // An absent or empty value returns before any field is touched.
    if (ini.Get_String(SECTION, IniName, "", line, sizeof(line)) <= 0) {
        return false;
    }
    const LineFields split(line);
    if (split.SkippedEmpty) {
        Mono_Printf("AI trigger type %s: empty fields skipped, the later ones move up\n", IniName);
    }
    // Position alone decides a field's meaning, and each is stored as it is met. Fields the line
    // does not reach keep their values from an earlier reading or from the defaults.
    for (int32_t i = 0; i < split.Count; ++i) {
        const char* const field = split.Fields[i];
        switch (i) {
        case 0:
            std::snprintf(Name, sizeof(Name), "%s", field);
            break;
        case 1:
            TeamType1 = Team_Type_Of(field);
            break;
        case 2:
            if (text_ops::Equal(field, ALL, true)) {
                OwnerKind = 2;
            } else if (text_ops::Equal(field, NONE, true)) {
                OwnerKind = 0;
            } else {
                const int32_t country = HouseTypeClass::From_Name(field);
                OwnerKind = country >= 0 ? 1 : 0;
                OwnerCountry = country >= 0 ? country : -1;
            }
            break;
        case 4: ConditionType = Whole_Number(field); break;
        case 5: ConditionObject = Condition_Object_Of(field); break;
        case 6: Read_Condition_Data(field, ConditionData); break;
        case 7: Weight = Weight_Of(field); break;
        case 8: MinWeight = Weight_Of(field); break;
        case 9: MaxWeight = Weight_Of(field); break;
        case 10: IsForSkirmish = Whole_Number(field) != 0; break;
        case 12: Side = Whole_Number(field); break;
        case 13: Reserved14 = Whole_Number(field) != 0; break;
        case 14: TeamType2 = Team_Type_Of(field); break;
        case 15: IsForEasy = Whole_Number(field) != 0; break;
        case 16: IsForNormal = Whole_Number(field) != 0; break;
        case 17: IsForDifficult = Whole_Number(field) != 0; break;
        default:
            // The technology level (3) is worked out below; 11 is always 0.
            break;
        }
    }
    // A line of five fields has by now set Name to ConditionType, yet TechLevel keeps its old
    // value because the computation below is not reached.
    if (split.Count < REQUIRED_FIELDS) {
        return false;
    }
    // Starts from 0 so that a second reading can also lower the level. Task forces needing 3 and 7
    // give 7. The result is a snapshot: later changes to a team or its task force do not reach it.
    TechLevel = 0;
    TechLevel = std::max(TechLevel, Task_Force_Level(TeamType1));
    TechLevel = std::max(TechLevel, Task_Force_Level(TeamType2));
    return true;
}

bool AITriggerTypeClass::Write_INI(GameINIClass& ini)
{
    const char* owner = NONE;
    if (OwnerKind == 2) {
        owner = ALL;
    } else if (OwnerKind == 1 && OwnerCountry != -1) {
        owner = ID_Or_None(HouseTypeClass::From_Index(OwnerCountry));
    }
    char data[2 * CONDITION_DATA_SIZE + 1];
    for (int32_t i = 0; i < CONDITION_DATA_SIZE; ++i) {
        // The size of 3 covers two digits and a terminator, which the next byte's digits
        // overwrite; the last one lands in the extra place of data. The leading zero matters: 10
        // must be "0a" to keep the pairs aligned.
        std::snprintf(&data[2 * i], 3, "%02x", ConditionData[i]);
    }
    char line[LINE_SIZE];
    // The order must match the cases in Read_INI. The literal 0 holds the place of field 11, and
    // TechLevel that of field 3, though the reader takes neither.
    std::snprintf(line, sizeof(line), "%s,%s,%s,%d,%d,%s,%s,%lf,%lf,%lf,%d,%d,%d,%d,%s,%d,%d,%d", Name,
                  ID_Or_None(TeamType1), owner, TechLevel, ConditionType, ID_Or_None(ConditionObject), data,
                  Written_Weight(Weight), Written_Weight(MinWeight), Written_Weight(MaxWeight),
                  IsForSkirmish ? 1 : 0, 0, Side, Reserved14 ? 1 : 0, ID_Or_None(TeamType2), IsForEasy ? 1 : 0,
                  IsForNormal ? 1 : 0, IsForDifficult ? 1 : 0);
    return ini.Put_String(SECTION, IniName, line);
}

void AITriggerTypeClass::Read_Scenario_INI(GameINIClass& ini, bool global)
{
    const int32_t count = ini.Entry_Count(SECTION);
    // Built once before the loop, so the team types must already be complete. The loop makes only
    // trigger types, which keeps the map valid.
    const TeamTypeNames team_names;
    SectionTeamNames = &team_names;
    for (int32_t i = 0; i < count; ++i) {
        AITriggerTypeClass* const type = Find_Or_Make(ini.Get_Entry(SECTION, i));
        if (type == nullptr) {
            continue;
        }
        // The result is not used: a type whose line is too short stays in the registry with
        // whatever was read, and still takes the flag.
        type->Read_INI(ini);
        type->IsGlobal = global ? 1 : 0;
        // Scenario types are not enabled here: a new one stays disabled until the second section
        // names it.
        if (global) {
            type->IsEnabled = true;
        }
    }
    // The map is a local object, so the pointer to it must be cleared before this function
    // returns.
    SectionTeamNames = nullptr;
    if (global) {
        return;
    }
    const int32_t switches = ini.Entry_Count(ENABLE_SECTION);
    for (int32_t i = 0; i < switches; ++i) {
        const char* const key = ini.Get_Entry(ENABLE_SECTION, i);
        // Searches the whole registry, so a scenario's switches reach global types as well as its
        // own.
        const int32_t index = Registry::Find(key);
        if (index < 0) {
            continue;
        }
        // Outside GAME_NORMAL the value is not even looked at: a key with "no" enables its type
        // there, while in GAME_NORMAL it disables it.
        AITriggerTypes[index]->IsEnabled = Session.Type != GAME_NORMAL || ini.Get_Bool(ENABLE_SECTION, key, false);
    }
}

void AITriggerTypeClass::Write_Scenario_INI(GameINIClass& ini, bool global)
{
    ini.Clear(SECTION);
    for (int32_t i = 0; i < AITriggerTypes.Count(); ++i) {
        // IsGlobal is an integer, so it is reduced to a truth value before the comparison with the
        // flag.
        if ((AITriggerTypes[i]->IsGlobal != 0) == global) {
            AITriggerTypes[i]->Write_INI(ini);
        }
    }
    if (global) {
        return;
    }
    // Cleared first so that no switch remains for a type that no longer exists. Global types are
    // listed too, which preserves a switch the scenario set on one of them.
    ini.Clear(ENABLE_SECTION);
    for (int32_t i = 0; i < AITriggerTypes.Count(); ++i) {
        ini.Put_Bool(ENABLE_SECTION, AITriggerTypes[i]->IniName, AITriggerTypes[i]->IsEnabled);
    }
}

HRESULT AITriggerTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    // The type part goes first, then the fields. Load must keep the same sequence.
    SaveStream out(stream);
    Save_Type(out, clear_dirty != 0);
    AI_Trigger_Type_Fields(out, *this);
    return out.Result();
}

HRESULT AITriggerTypeClass::Load(IStream* stream)
{
    LoadStream in(stream);
    // Made before anything is read, so that it stands ahead of the pointer fields transferred
    // below.
    const FixUpMark mark;
    Load_Type(in);
    AI_Trigger_Type_Fields(in, *this);
    // While loading, the three pointers hold save keys rather than addresses, so a failed load
    // must not leave them in place. A pointer added to the field list needs its own line here.
    return mark.Finish(in, [this] {
        ConditionObject = nullptr;
        TeamType1 = nullptr;
        TeamType2 = nullptr;
    });
}
