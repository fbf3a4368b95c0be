/*
 * Keeps a cell's per-house state (cloak bits, sensor and disguise counters, house marks) along
 * with its radiation and flag. Bits share one 32-bit word, while counters hold one number per
 * house, raised and lowered by paired add and remove calls. Both kinds test the house index first:
 * a bad one asserts in debug builds, and otherwise the call changes nothing and answers false or
 * -1.
 */
#include <cassert>

#include "ai/house.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "rules/rules.h"
#include "rules/speed_type.h"

namespace {

constexpr int32_t HOUSE_BITS = 32;

// Callers pass house indexes; one past the counters or bits is a fault of
// theirs, which must not reach another field.
bool Counter_House(int32_t house)
{
    // With NDEBUG the assert is gone, so callers must still act on the returned flag.
    const bool valid = house >= 0 && house < CellClass::HOUSE_COUNTERS;
    assert(valid && "house index outside the cell's counters");
    return valid;
}

bool Bit_House(int32_t house)
{
    const bool valid = house >= 0 && house < HOUSE_BITS;
    assert(valid && "house index outside the cell's house bits");
    return valid;
}

uint32_t House_Bit(int32_t house)
{
    // Needs a house from 0 to 31; a shift by 32 or more is undefined.
    return 1u << house;
}

}  // namespace

bool CellClass::Cloaked_By(int32_t house) const
{
    return Bit_House(house) && (CloakedByHouses & House_Bit(house)) != 0;
}

void CellClass::Set_Cloaked_By(int32_t house)
{
    if (Bit_House(house)) {
        CloakedByHouses |= House_Bit(house);
    }
}

void CellClass::Clear_Cloaked_By(int32_t house)
{
    if (Bit_House(house)) {
        CloakedByHouses &= ~House_Bit(house);
    }
}

bool CellClass::Count_Is_Positive(int32_t house) const
{
    return Counter_House(house) && SensorCounts[house] > 0;
}

// A count, not a flag: with two sensors on the cell, one leaving gives 1, which still reads as
// sensed.
void CellClass::Sensor_Add(int32_t house)
{
    if (Counter_House(house)) {
        ++SensorCounts[house];
    }
}

void CellClass::Sensor_Remove(int32_t house)
{
    if (Counter_House(house)) {
        --SensorCounts[house];
    }
}

bool CellClass::Cell_Counter_B(int32_t house) const
{
    return Counter_House(house) && DisguiseDetectCounts[house] > 0;
}

void CellClass::Disguise_Detect_Add(int32_t house)
{
    if (Counter_House(house)) {
        ++DisguiseDetectCounts[house];
    }
}

void CellClass::Disguise_Detect_Remove(int32_t house)
{
    if (Counter_House(house)) {
        --DisguiseDetectCounts[house];
    }
}

bool CellClass::Is_Cloaked_For_Player(int32_t house) const
{
    if (PlayerPtr == nullptr || !Cloaked_By(house)) {
        return false;
    }
    if (house == PlayerPtr->ID) {
        return true;
    }
    // A player index past the counters senses nothing.
    const int32_t player = PlayerPtr->ID;
    // Tested by hand, since Counter_House would assert on such an index.
    return !(player >= 0 && player < HOUSE_COUNTERS && SensorCounts[player] > 0);
}

// Returns -1 when this cell lacks the mark and 0 when no neighbour has it; marked neighbours in
// directions 0 and 3 give 1 | 8 = 9.
int32_t CellClass::House_Mark_Neighbours(int32_t house)
{
    if (!Bit_House(house) || (HouseMarks & House_Bit(house)) == 0) {
        return -1;
    }
    int32_t mask = 0;
    for (int32_t direction = 0; direction < 8; ++direction) {
        if ((Adjacent_Cell(direction)->HouseMarks & House_Bit(house)) != 0) {
            mask |= 1 << direction;
        }
    }
    return mask;
}

bool CellClass::Is_Irradiated() const
{
    return Radiation > 1.0;
}

int32_t CellClass::Radiation_Level() const
{
    double level = Radiation;
    if (Rules != nullptr && level > Rules->RadLevelMax) {
        level = Rules->RadLevelMax;
    }
    return static_cast<int32_t>(level);
}

void CellClass::Add_Radiation(double amount)
{
    Radiation += amount;
}

void CellClass::Reduce_Radiation(double amount)
{
    Radiation -= amount;
    if (Radiation < 0.0) {
        Radiation = 0.0;
    }
}

bool CellClass::Place_Flag(int32_t house)
{
    if ((Flags2 & CELL2_FLAG_STANDS) != 0 || !Is_Clear_To_Move(SPEED_TRACK, false, false, -1, 0, -1, true)) {
        return false;
    }
    Flags2 |= CELL2_FLAG_STANDS;
    OverlayOwnerIndex = house;
    return true;
}

bool CellClass::Remove_Flag()
{
    if ((Flags2 & CELL2_FLAG_STANDS) == 0) {
        return false;
    }
    Flags2 &= ~CELL2_FLAG_STANDS;
    OverlayOwnerIndex = -1;
    return true;
}
