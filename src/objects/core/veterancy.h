#pragma once
#include <array>
#include <cstdint>

// What a rank may add to a combat object. Types list them by name in their
// "VeteranAbilities" and "EliteAbilities" keys.
enum AbilityType : int32_t {
    ABILITY_NONE = -1,
    ABILITY_FASTER = 0,
    ABILITY_STRONGER = 1,
    ABILITY_FIREPOWER = 2,
    ABILITY_SCATTER = 3,
    ABILITY_ROF = 4,
    ABILITY_SIGHT = 5,
    ABILITY_CLOAK = 6,
    ABILITY_XELORITE_PROOF = 7,
    ABILITY_VEIN_PROOF = 8,
    ABILITY_SELF_HEAL = 9,
    ABILITY_EXPLODES = 10,
    ABILITY_RADAR_INVISIBLE = 11,
    ABILITY_SENSORS = 12,
    ABILITY_FEARLESS = 13,
    ABILITY_C4 = 14,
    ABILITY_XELORITE_HEAL = 15,
    ABILITY_GUARD_AREA = 16,
    ABILITY_CRUSHER = 17,
    ABILITY_COUNT = 18,
};

// One flag per ability, indexed by AbilityType.
using AbilityFlags = std::array<bool, ABILITY_COUNT>;

// The first ability whose name equals the whole text, ASCII letters folded;
// ABILITY_NONE for none (a blank around the name makes it no name).
AbilityType Ability_From_Name(const char* name);

// A combat object's experience as one number: below 0 untrained, from 0
// rookie, from 1 veteran, from 2 elite. Saved as part of its object.
struct VeterancyStruct {
    // Adds what a kill was worth against the object's own worth, times the
    // rules' VeteranRatio, and stops at VeteranCap. A cost or ratio of 0 or
    // less has no worth to divide by: a positive gain then reaches the cap
    // at once, and anything else changes nothing.
    void Gain_Experience(int32_t own_cost, int32_t value_gained);

    bool Is_Untrained() const { return Value < 0.0; }
    bool Is_Rookie() const { return Value >= 0.0 && Value < 1.0; }
    // Elite is no longer veteran.
    bool Is_Veteran() const { return Value >= 1.0 && Value < 2.0; }
    bool Is_Elite() const { return Value >= 2.0; }
    // 0 elite, 1 veteran, 2 anything below.
    int32_t Get_Rank() const;

    // A false flag leaves a rookie, never the value before.
    void Set_Untrained(bool flag) { Value = flag ? -0.25 : 0.0; }
    void Set_Rookie(bool) { Value = 0.0; }
    void Set_Veteran(bool flag) { Value = flag ? 1.0 : 0.0; }
    void Set_Elite(bool flag) { Value = flag ? 2.0 : 0.0; }

    // The value in hundredths, truncated (scenario files store it so).
    int32_t Get_Percent() const;
    void Set_Percent(int32_t percent) { Value = percent * 0.01; }

    double Value = 0.0;
};
static_assert(sizeof(VeterancyStruct) == 8);
