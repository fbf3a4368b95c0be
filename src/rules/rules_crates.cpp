/*
 * Holds the crate settings and the table of powerups, and reads both from the INI. The
 * [CrateRules] section goes through the shared key reader, while [Powerups] has its own parser
 * because each value packs up to four pieces separated by commas. PowerupTable is a global that
 * starts from standard values, and Powerups then overwrites it entry by entry. Small text helpers
 * trim the pieces and turn the first one into a bounded share.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/globals.h"
#include "io/text/game_ini.h"
#include "rules/anim_type.h"
#include "rules/ini_getters.h"
#include "rules/overlay_type.h"
#include "rules/powerup_type.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "rules/unit_type.h"

namespace {

constexpr const char* CRATE_SECTION = "CrateRules";
constexpr const char* POWERUP_SECTION = "Powerups";

// What the table holds before any [Powerups] is read.
constexpr int32_t StandardShares[POWERUP_COUNT] = {50, 20, 1, 3, 5, 5, 20, 1, 1, 10, 10, 10, 1, 3, 1, 1, 1, 1, 1};

// [CrateRules] in reading order.
constexpr RulesKey CrateRulesKeys[] = {
    {"FreeMCV", RulesValueKind::TRUTH, &RulesClass::FreeMCV, 0},
    {"WoodCrateImg", RulesValueKind::TYPE, &Type_Field<&RulesClass::WoodCrateImg, RTTI_OVERLAYTYPE>},
    {"CrateImg", RulesValueKind::TYPE, &Type_Field<&RulesClass::CrateImg, RTTI_OVERLAYTYPE>},
    {"WaterCrateImg", RulesValueKind::TYPE, &Type_Field<&RulesClass::WaterCrateImg, RTTI_OVERLAYTYPE>},
    {"HealCrateSound", RulesValueKind::SOUND, &RulesClass::HealCrateSound, -1},
    {"CrateMinimum", RulesValueKind::INTEGER, &RulesClass::CrateMinimum, 1},
    {"CrateMaximum", RulesValueKind::INTEGER, &RulesClass::CrateMaximum, 255},
    {"CrateRadius", RulesValueKind::DISTANCE, &RulesClass::CrateRadius, 640},
    {"CrateRegen", RulesValueKind::REAL, &RulesClass::CrateRegen, 10.0},
    {"UnitCrateType", RulesValueKind::TYPE, &Type_Field<&RulesClass::UnitCrateType, RTTI_UNITTYPE>},
    {"SoloCrateMoney", RulesValueKind::INTEGER, &RulesClass::SoloCrateMoney, 2000},
    {"SilverCrate", RulesValueKind::POWERUP, &RulesClass::SilverCrate, POWERUP_HEAL_BASE},
    {"WoodCrate", RulesValueKind::POWERUP, &RulesClass::WoodCrate, POWERUP_MONEY},
    {"WaterCrate", RulesValueKind::POWERUP, &RulesClass::WaterCrate, POWERUP_MONEY},
};

// Only the space and the tab count as blank; any other control character stays part of the text.
bool Is_Blank(char c)
{
    return c == ' ' || c == '\t';
}

// Works on a view and copies once at the end, so the result does not depend on the argument's
// lifetime. Text made only of blanks gives an empty string.
std::string Trimmed(std::string_view text)
{
    // The test for empty must come first, since front() on an empty view is undefined.
    while (!text.empty() && Is_Blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && Is_Blank(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Leading decimal digits after an optional sign; none gives 0. Kept to
// 0..MAX_POWERUP_SHARE, so the crate draw over the sum of all shares can
// neither overflow nor meet a negative total.
int32_t Share_Of(const std::string& text)
{
    size_t at = 0;
    // The sign is remembered before the index moves past it, as the digits are then read the same
    // way for both signs.
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // The cap is applied at each digit and not once at the end, so a very long run of digits
        // cannot overflow the 64-bit value. For "12abc" the value goes 0, 1, 12 and stops at 'a'.
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), RulesClass::MAX_POWERUP_SHARE);
    }
    // A negative share becomes 0 and is not made positive: "-5" reads the 5 and still returns 0.
    return negative ? 0 : int32_t(value);
}

// One [Powerups] value: share, animation, flag, data; a missing piece
// leaves its entry.
void Read_Powerup(const std::string& value, int32_t powerup)
{
    std::string pieces[4];
    int32_t count = 0;
    // Stops after the fourth piece, so a fifth and later ones are ignored. "50,NONE,yes,20%" gives
    // share 50, an animation looked up as "NONE", flag 1 and data 0.2.
    for (size_t start = 0; count < 4;) {
        const size_t comma = value.find(',', start);
        pieces[count++] = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (comma == std::string::npos) {
            break;
        }
        // After a trailing comma start equals the length, which find and substr both accept, and
        // the next piece is then empty.
        start = comma + 1;
    }
    if (count > 0) {
        PowerupTable.Weight[powerup] = Share_Of(Trimmed(pieces[0]));
    }
    if (count > 1) {
        PowerupTable.Anim[powerup] = AnimTypeClass::From_Name(Trimmed(pieces[1]).c_str());
    }
    if (count > 2) {
        const std::string flag = Trimmed(pieces[2]);
        const char* const words[] = {"no", "yes"};
        // The position in the word array is the stored value, so "no" must stay first to give 0
        // and "yes" second to give 1. An unmatched word leaves the flag unchanged.
        const int32_t index = Name_Table_Index(flag.c_str(), words, 2);
        if (index >= 0) {
            PowerupTable.WaterOK[powerup] = uint8_t(index);
        }
    }
    if (count > 3) {
        const std::string& data = pieces[3];
        // A percent sign anywhere in the piece selects the scaling: strtod reads "20%" as 20 and
        // stops at the sign, giving 0.2. A piece without any number gives 0.
        if (data.find('%') != std::string::npos) {
            PowerupTable.Data[powerup] = std::strtod(data.c_str(), nullptr) * 0.01;
        } else {
            PowerupTable.Data[powerup] = std::strtod(Trimmed(data).c_str(), nullptr);
        }
    }
}

}  // namespace

// Filled during start-up from constexpr data in the same file, so it does not depend on the
// start-up order of globals elsewhere.
PowerupTableRecord PowerupTable = Standard_Powerups();

PowerupTableRecord Standard_Powerups()
{
    PowerupTableRecord table{};
    for (int32_t i = 0; i < POWERUP_COUNT; ++i) {
        table.Weight[i] = StandardShares[i];
        table.Anim[i] = -1;
        table.WaterOK[i] = 0;
        table.Data[i] = 0.0;
    }
    return table;
}

// An unknown name falls back to POWERUP_MONEY and is not reported, so a caller cannot tell a
// misspelt name from the real one.
PowerupType Powerup_From_Name(const char* name)
{
    const int32_t index = Name_Table_Index(name, PowerupNames, POWERUP_COUNT);
    return index < 0 ? POWERUP_MONEY : PowerupType(index);
}

std::span<const RulesKey> Crate_Rules_Keys()
{
    return CrateRulesKeys;
}

bool RulesClass::Crate_Rules(GameINIClass& ini)
{
    return Read_Keys(*this, ini, CRATE_SECTION, CrateRulesKeys);
}

bool RulesClass::Powerups(GameINIClass& ini)
{
    // Without the section the table keeps what it holds, be it the standard values or those of an
    // earlier INI.
    if (ini.Find_Section(POWERUP_SECTION) == nullptr) {
        return false;
    }
    // Looks the entries up by powerup name, so their order in the file has no influence.
    for (int32_t powerup = 0; powerup < POWERUP_COUNT; ++powerup) {
        char value[128];
        // The default has only two pieces. When it is what comes back for a powerup that the
        // section leaves out, the share drops to 0 and the animation is looked up as "NONE", while
        // the water flag and data keep their values.
        if (ini.Get_String(POWERUP_SECTION, PowerupNames[powerup], "0,NONE", value, sizeof(value)) > 0) {
            Read_Powerup(value, powerup);
        }
    }
    return true;
}
