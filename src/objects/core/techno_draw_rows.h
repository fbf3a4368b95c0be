#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "graphics/shape/shape.h"
#include "objects/core/forward.h"

// The shape drawer a techno's frames go through: the real one, or a
// recorder a test swaps in.
struct TechnoDrawCalls {
    decltype(&Draw_Shape_Frame) Shape = Draw_Shape_Frame;
};
extern TechnoDrawCalls TechnoDraws;

// The vehicle drawing's answers (objects/units/unit_draw.cpp).
bool Unit_Is_Composing(const TechnoClass& vehicle);
Surface* Unit_Composition_Surface();
ConvertClass* Unit_Composition_Converter();

// What a techno's shape and voxel drawing asks of the vehicle drawing.
// While an entry is null no vehicle is composing and there is no
// composition surface or converter.
struct TechnoDrawStepRows {
    // The vehicle's composing flag: set only while its own drawing composes
    // it on the composition surface.
    bool (*Is_Composing)(const TechnoClass& vehicle) = ::Unit_Is_Composing;
    // The class-wide 128 x 128 surface vehicles are composed on.
    Surface* (*Composition_Surface)() = ::Unit_Composition_Surface;
    // The converter that surface is drawn through.
    ConvertClass* (*Composition_Converter)() = ::Unit_Composition_Converter;
};
extern TechnoDrawStepRows TechnoDrawRows;

// The translucency flags of cloak visibility 1..4 (0 otherwise).
uint32_t Cloak_Translucency(int32_t visibility, int32_t cloak_stage);

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Techno_Draw_Missing_Rows();
