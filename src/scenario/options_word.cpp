#include "scenario/options_word.h"

#include <bit>

#include "io/text/game_ini.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "platform/win32/registry/registry.h"

SpecialClass GlobalSpecial;

namespace {

constexpr const char* SECTION = "SpecialFlags";
constexpr const char* PRODUCT_KEY = "SOFTWARE\\Vantmoor\\Iron Gale 2\\";

// The keyed options in the order they are written.
struct KeyedBit {
    const char* Name;
    int Bit;
    // Read only where the scenario file decides the map's options.
    bool ShapesMap;
};
constexpr KeyedBit KeyedBits[] = {
    {"XeloriteGrows", 6, true},      {"XeloriteSpreads", 7, true}, {"XeloriteExplosive", 14, false},
    {"DestroyableBridges", 15, true}, {"MCVDeploy", 8, false},      {"InitialVeteran", 9, false},
    {"FixedAlliance", 10, true},      {"HarvesterImmune", 11, true}, {"FogOfWar", 12, true},
    {"Inert", 5, true},               {"IonStorms", 17, false},     {"Meteorites", 16, false},
    {"Visceroids", 18, false},
};

// Bits 0 to 18: the options and the spare bits among them.
constexpr uint32_t OPTION_BITS = 0x0007FFFF;

// Bit 0 of the machine key's "EscapeMovies" number; 0 when the key or the
// value is missing or the value is not a 32-bit number. The key is only read.
bool Escape_Movies_Setting()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, PRODUCT_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    uint8_t data[4] = {};
    uint32_t type = REG_NONE;
    uint32_t size = sizeof(data);
    const bool read = RegQueryValueExA(key, "EscapeMovies", nullptr, &type, data, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return read && type == REG_DWORD && size == sizeof(data) && (data[0] & 1) != 0;
}

}  // namespace

void SpecialClass::Init()
{
    Set_Word(Word() & ~OPTION_BITS);
    IsEscapeMovies = Escape_Movies_Setting();
    IsXSpread = true;
    IsDestroyableBridges = true;
}

bool SpecialClass::operator==(const SpecialClass& other) const
{
    return ((Word() ^ other.Word()) & OPTION_BITS) == 0;
}

uint32_t SpecialClass::Word() const
{
    return std::bit_cast<uint32_t>(*this);
}

void SpecialClass::Set_Word(uint32_t word)
{
    *this = std::bit_cast<SpecialClass>(word);
}

void SpecialClass::Read_INI(GameINIClass& ini)
{
    // The map's own keys belong to the game set-up except in single-player
    // games and generated maps.
    const bool map_keys = Session.Type == GAME_NORMAL || RandomMapActive;
    uint32_t word = Word();
    for (const KeyedBit& key : KeyedBits) {
        if (map_keys || !key.ShapesMap) {
            const uint32_t bit = 1u << key.Bit;
            word = ini.Get_Bool(SECTION, key.Name, (word & bit) != 0) ? (word | bit) : (word & ~bit);
        }
    }
    Set_Word(word);
}

void SpecialClass::Write_INI(GameINIClass& ini) const
{
    for (const KeyedBit& key : KeyedBits) {
        ini.Put_Bool(SECTION, key.Name, (Word() >> key.Bit) & 1);
    }
}
