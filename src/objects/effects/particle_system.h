#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"
#include "objects/core/com_identity.h"
#include "objects/core/object.h"

class ParticleClass;
class ParticleTypeClass;
class ParticleSystemTypeClass;

// A source of particles: the smoke of a burning vehicle, a weapon's fire
// stream, the scenario's gas cloud, a spark burst, a railgun helix. It
// spawns its type's particles, runs their frames, turns finished ones into
// their successors, follows its owner, and once done (IsDone) and empty
// leaves the map and is deleted at the end of the frame.
//
//   auto* smoke = new ParticleSystemClass(type, at, nullptr, tank, Coordinate());
//
// Un_Init only stops the spawning; the owner leaving the game does the same.
// Saved as the object record, the own fields, then the particle count and
// each particle's save key; every pointer comes back as a typed fix-up.
class ParticleSystemClass : public ObjectClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DC8-9C0F-11D1-B709-00A024DDAFD1");
    static constexpr int32_t GROWTH_STEP = 10;
    // Where the scenario's gas cloud stands.
    static constexpr int32_t GAS_CLOUD_XY = 2688;
    // A loaded system holds no more particles than this.
    static constexpr int32_t MAX_SAVED_PARTICLES = 1 << 20;

    // Load form: every field 0; joins ParticleSystemList.
    ParticleSystemClass();
    // Placed at `at`, aimed at `target` (at its centre, a bridge cell's
    // deck) or, without one, at `target_coord`; with an owner, the owner's
    // attack target is the target and the system keeps its offset from the
    // owner's centre.
    ParticleSystemClass(ParticleSystemTypeClass* type, const Coordinate& at, AbstractClass* target,
                        ObjectClass* owner, const Coordinate& target_coord);
    // Detached and off the map; deletes its particles, leaves the list.
    ~ParticleSystemClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // A particle leaves the vector; the owner leaving ends the spawning.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_PARTICLESYSTEM; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The base, then the particles' IDs in order, the owner's and target's
    // IDs when present, SpawnInterval's bits and FramesLeft.
    void Compute_CRC(CRCAccumulator& crc) const override;
    bool Is_Inactive() const override;
    void AI() override;
    int32_t Get_Layer() const override { return 2; }
    ObjectTypeClass* Get_Type() const override;
    // Stops the spawning only.
    void Un_Init() override;
    // The one-frame light; the particles draw themselves.
    void Draw_It(const Point2D& point, const TRect<int32_t>& clip) override;

    // A particle of the held type from `from` toward `to`, appended; null
    // when the type holds none.
    ParticleClass* Spawn_Particle(const Coordinate& from, const Coordinate& to);
    // A particle of `type` at `at` with no system and no target, appended.
    ParticleClass* Spawn_Particle_Of_Type(ParticleTypeClass* type, const Coordinate& at);
    // As Spawn_Particle, then moved to a random place among the last
    // minimum(count, window) entries; a window of 0 or less appends nothing
    // and answers null.
    ParticleClass* Spawn_Particle_Shuffled(const Coordinate& from, const Coordinate& to, int32_t window);
    // Ends every particle, last first.
    void Remove_All_Particles();
    bool Remove_Particle(int32_t index);

    // The behaviours (particle_system.cpp, particle_system_spark.cpp).
    void Smoke_AI();
    void Gas_AI();
    void Fire_AI();
    void Spark_AI();
    void Railgun_AI();

    ParticleSystemTypeClass* Type;
    Coordinate OwnerOffset;
    DynamicVectorClass<ParticleClass*> ParticleVector;
    Coordinate TargetCoord;
    ObjectClass* Owner;
    AbstractClass* Target;
    float SpawnInterval;
    int32_t FramesLeft;
    int32_t SparkFramesLeft;
    int32_t LightLevel;
    bool IsDone;
    bool IsRandomDirection;

private:
    // Finished particles end, the smoke and gas ones after making their
    // successors; the others take their movement step.
    void Finish_Or_Move(bool split);
    // Ends (Un_Init) every particle marked, last first.
    void End_Finished();
    ParticleClass* Append(ParticleClass* particle);
};

// The scenario's one gas system; gas warheads feed it. Null without one.
extern ParticleSystemClass* GasCloudSystem;

// Scenario start: the gas cloud of the "GasCloudSys" type when there is
// none (a missing type makes none); clearing: its particles end.
void Make_Gas_Cloud();
void Delete_Gas_Cloud();
// Area damage's particle: a gas type's goes into the gas cloud (none
// without one), any other starts a new system of the type at `at`.
void Warhead_Particle(ParticleSystemTypeClass& type, const Coordinate& at);
// The detach service: the gas cloud lets go of a leaving system.
void Gas_Cloud_Forget(AbstractClass* object, bool all);
// A vein hole's breath: a "GasCloudM1" particle into the gas cloud 400
// leptons above the ground at `centre`, drifting 8 leptons a frame along a
// random angle and rising 12; nothing without the cloud or the type.
ParticleClass* Release_Vein_Gas(const Coordinate& centre);
// The resize rule: a gas system stays on the map, any other goes.
bool Particle_System_Survives_Resize(const ParticleSystemClass& system);
