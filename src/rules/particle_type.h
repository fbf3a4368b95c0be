#pragma once
#include <cstdint>
#include <span>

#include "foundation/coordinate.h"
#include "foundation/type_list.h"
#include "graphics/color/rgb.h"
#include "objects/core/com_identity.h"
#include "objects/core/object_type.h"

class WarheadTypeClass;

// How a particle moves and fades; the particle types' own order of the five
// built-in behaviours (the particle systems swap the first two).
enum ParticleBehaviour : int32_t {
    PARTICLE_BEHAVIOUR_NONE = -1,
    PARTICLE_BEHAVIOUR_GAS = 0,
    PARTICLE_BEHAVIOUR_SMOKE,
    PARTICLE_BEHAVIOUR_FIRE,
    PARTICLE_BEHAVIOUR_SPARK,
    PARTICLE_BEHAVIOUR_RAILGUN,
    PARTICLE_BEHAVIOUR_COUNT,
};

// A kind of particle: its movement, colours and fading, the damage it does
// and the particle that follows it. Particle systems and other particles
// name it; the first mention makes it.
class ParticleTypeClass : public ObjectTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("703E044B-0FB1-11D2-8172-006008055BB5");
    // A saved colour list holds no more colours than this.
    static constexpr int32_t MAX_SAVED_COLORS = 1024;

    // Joins ParticleTypeRegistry and the holders of type pointers. A null
    // name is a nameless type, as the class factory makes it.
    explicit ParticleTypeClass(const char* name = nullptr);
    ~ParticleTypeClass() override;

    // The type with that ID, made when there is none; null for "none",
    // "<none>" (any case) and the empty text.
    static ParticleTypeClass* Find_Or_Make(const char* name);
    // As Find_Or_Make, answering the registry index; -1 for "<none>" and the
    // empty text ("none" is a name here).
    static int32_t Find_Or_Make_Index(const char* name);
    static const char* Name_From_Index(int32_t index);
    // The rows of the rules section, in reading order.
    static std::span<const TypeKey> Keys();
    // "Gas", "Smoke", "Fire", "Spark", "Railgun".
    static std::span<const char* const> Behaviour_Names();

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The object type's record, the own fields, then the colour count and
    // the colours.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // The warhead becomes null when it is the target.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_PARTICLETYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;
    // The object type's keys, then the own rows. False, reading nothing,
    // without the type's section.
    bool Read_INI(GameINIClass& ini) override;

    Coordinate NextParticleOffset;
    int32_t XVelocity;
    int32_t YVelocity;
    int32_t MinZVelocity;
    int32_t ZVelocityRange;
    double ColorSpeed;
    TypeList<RGBClass> ColorList;
    RGBClass StartColor1;
    RGBClass StartColor2;
    int32_t MaxDC;
    int32_t MaxEC;
    WarheadTypeClass* Warhead;
    int32_t Damage;
    int32_t StartFrame;
    int32_t NumLoopFrames;
    int32_t Translucency;
    int32_t WindEffect;
    float Velocity;
    float Deacc;
    int32_t Radius;
    bool DeleteOnStateLimit;
    int8_t EndStateAI;
    int8_t StartStateAI;
    int8_t StateAIAdvance;
    int8_t FinalDamageState;
    uint8_t Translucent25State;
    uint8_t Translucent50State;
    bool Normalized;
    // An index of ParticleTypeRegistry, -1 for none.
    int32_t NextParticle;
    // A ParticleBehaviour.
    int32_t BehavesLike;
};
