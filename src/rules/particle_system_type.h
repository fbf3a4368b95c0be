#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "graphics/color/rgb.h"
#include "objects/core/com_identity.h"
#include "objects/core/object_type.h"

// How a particle system runs: the systems' own order of the five built-in
// behaviours (the particle types swap the first two).
enum ParticleSystemBehaviour : int32_t {
    PARTICLE_SYSTEM_BEHAVIOUR_NONE = -1,
    PARTICLE_SYSTEM_BEHAVIOUR_SMOKE = 0,
    PARTICLE_SYSTEM_BEHAVIOUR_GAS,
    PARTICLE_SYSTEM_BEHAVIOUR_FIRE,
    PARTICLE_SYSTEM_BEHAVIOUR_SPARK,
    PARTICLE_SYSTEM_BEHAVIOUR_RAILGUN,
    PARTICLE_SYSTEM_BEHAVIOUR_COUNT,
};

// A kind of particle system: the particle type it emits, how often and how
// many, how it moves them and which built-in behaviour it follows.
class ParticleSystemTypeClass : public ObjectTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("703E044A-0FB1-11D2-8172-006008055BB5");

    // Joins ParticleSystemTypeRegistry; its systems think once placed. A null
    // name is a nameless type, as the class factory makes it.
    explicit ParticleSystemTypeClass(const char* name = nullptr);
    ~ParticleSystemTypeClass() override;

    // The type with that ID, made when there is none; null for "none",
    // "<none>" (any case) and the empty text.
    static ParticleSystemTypeClass* Find_Or_Make(const char* name);
    // As Find_Or_Make, answering the registry index; -1 for "<none>" and the
    // empty text ("none" is a name here).
    static int32_t Find_Or_Make_Index(const char* name);
    static const char* Name_From_Index(int32_t index);
    // The rows of the rules section, in reading order.
    static std::span<const TypeKey> Keys();
    // "Smoke", "Gas", "Fire", "Spark", "Railgun".
    static std::span<const char* const> Behaviour_Names();

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The object type's record, then the own fields.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_PARTICLESYSTEMTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;
    // The object type's keys, then the own rows. False, reading nothing,
    // without the type's section.
    bool Read_INI(GameINIClass& ini) override;

    // An index of ParticleTypeRegistry, -1 for none.
    int32_t HoldsWhat;
    bool Spawns;
    int32_t SpawnFrames;
    float Slowdown;
    int32_t ParticleCap;
    int32_t SpawnRadius;
    float SpawnCutoff;
    float SpawnTranslucencyCutoff;
    // A ParticleSystemBehaviour.
    int32_t BehavesLike;
    int32_t Lifetime;
    std::array<float, 3> SpawnDirection;
    double ParticlesPerCoord;
    double SpiralDeltaPerCoord;
    double SpiralRadius;
    double PositionPerturbationCoefficient;
    double MovementPerturbationCoefficient;
    double VelocityPerturbationCoefficient;
    double SpawnSparkPercentage;
    int32_t SparkSpawnFrames;
    int32_t LightSize;
    RGBClass LaserColor;
    bool Laser;
    bool OneFrameLight;
};
