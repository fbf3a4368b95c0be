#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/point.h"
#include "graphics/color/rgb.h"
#include "objects/core/com_identity.h"
#include "objects/core/object.h"

class ParticleTypeClass;
class ParticleSystemClass;

// One particle of a particle system: a puff of smoke, a tongue of fire, a
// wisp of gas, a spark or a dot of a railgun helix. It never thinks by
// itself: its system calls Behaviour_AI (and Coord_AI for gas, smoke and
// fire) every frame and, once IsToDelete is set, ends it with Un_Init.
//
// Every random number comes from the scenario's generator; "the absolute
// value of a draw modulo n" is Random_Abs, and a modulus taken from a type
// value below 1 counts as 1 (the draw is still made, the term is 0).
//
// Saved as the object record, then the own fields in declaration order; the
// type and the system come back as typed fix-ups, and a record without a
// type refuses the load.
class ParticleClass : public ObjectClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DCC-9C0F-11D1-B709-00A024DDAFD1");
    // The height of one cell level, and the band above the ground in which
    // walls and buildings stop gas and sparks.
    static constexpr int32_t LEVEL_HEIGHT = 104;
    static constexpr int32_t OBSTRUCTION_BAND = 150;
    // Gas floats this far above the ground.
    static constexpr int32_t GAS_FLOAT = 5;

    // Load form: every field 0 (the gas falling at 1), no type and no
    // system; joins ParticleList.
    ParticleClass();
    // Placed on the map at `spawn` (raised to the ground), aimed at
    // `target`, owned by `system` (may be null); joins ParticleList.
    ParticleClass(ParticleTypeClass* type, const Coordinate& spawn, const Coordinate& target,
                  ParticleSystemClass* system);
    // Off the map, detached from every holder, out of ParticleList.
    ~ParticleClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_PARTICLE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    int32_t Get_Layer() const override { return 3; }
    ObjectTypeClass* Get_Type() const override;
    // A particle covers no cell.
    const Cell* Occupy_List(bool placement) const override;
    void Draw_It(const Point2D& point, const TRect<int32_t>& clip) override;

    // The frame of the type's shape to draw.
    virtual int32_t Get_Shape_Frame() const;

    // One frame of the type's behaviour, then one frame less of life: the
    // particle ends when its life is 0 or less.
    void Behaviour_AI();
    // One frame of movement for gas, smoke and fire.
    void Coord_AI();

    // The behaviour steps (particle.cpp, particle_gas.cpp).
    void Smoke_AI();
    void Fire_AI();
    void Railgun_AI();
    void Gas_AI();
    void Spark_AI();
    void Smoke_Coord_AI();
    void Fire_Coord_AI();
    void Gas_Coord_AI();
    // The colour blend moves on; the last pair of the list holds.
    void Color_AI();
    // The state steps once by the pacing rule: with n = ID + (MaxEC - life)
    // and d = (ID & 1) + pacing, when n mod d is 0 (a d of 0 counts as 1).
    bool Step_State(int32_t pacing);
    // The colour a pixel particle shows now: the own colour and the list's
    // entries blended; the own colour alone while the list holds fewer than
    // two colours.
    RGBClass Pixel_Color() const;

    ParticleTypeClass* Type;
    RGBClass Color;
    int32_t ColorIndex;
    double ColorProgress;
    TPoint3D<int32_t> Drift;
    TPoint3D<float> GasVelocity;
    float Speed;
    Coordinate TargetCoord;
    Coordinate SpawnCoord;
    TPoint3D<int32_t> FireStep;
    TPoint3D<float> Direction;
    TPoint3D<float> Position;
    ParticleSystemClass* System;
    // Frames left, 0 to 65535.
    uint16_t LifeLeft;
    int16_t DamageCountdown;
    // Kept whole: the pacing fitted to a long flight passes 8 bits.
    int32_t StateAdvance;
    int8_t State;
    uint8_t Translucency;
    bool IsToDelete;
};

// The draw mod n of a type value n: a bound below 1 counts as 1.
inline int32_t Particle_Modulus(int32_t value)
{
    return value < 1 ? 1 : value;
}

// The command-line switch that draws particles under the fog. It counts only
// in debug builds and never in a multiplayer session.
extern bool ParticlesIgnoreFog;
bool Particles_Ignore_Fog();
