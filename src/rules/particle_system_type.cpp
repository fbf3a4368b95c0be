/*
 * Defines the particle system types: their defaults, how they are read from the rules, and how
 * they are saved, loaded and checksummed. A type enters the registry when constructed, and
 * Read_INI later fills it from the section bearing its ID, running the key table and then
 * reporting doubtful values. Links to particle types are kept as registry indexes, not pointers,
 * so this class has no pointer of its own to let go of. A new field usually needs a default, a key
 * row and a place in the saved record.
 */
#include "rules/particle_system_type.h"

#include "app/globals.h"
#include "foundation/debug.h"
#include "foundation/text_ops.h"
#include "io/text/game_ini.h"
#include "objects/core/save_stream.h"
#include "rules/particle_checks.h"
#include "rules/particle_type.h"
#include "rules/type_fields.h"
#include "rules/type_key.h"
#include "rules/type_registry.h"

template <>
struct RegistryTraits<ParticleSystemTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<ParticleSystemTypeClass*>* Registry = &ParticleSystemTypeRegistry;
    static constexpr NoneNames IndexRefuses = NoneNames::BRACKETED;
};

namespace {

using Registry = TypeRegistry<ParticleSystemTypeClass>;
using S = ParticleSystemTypeClass;

// A name's place is the number stored in BehavesLike, so the order must match
// ParticleSystemBehaviour. "Smoke" is 0 here but 1 for particle types, so the two numbers must not
// be compared or copied across.
constexpr const char* BehaviourNames[] = {"Smoke", "Gas", "Fire", "Spark", "Railgun"};
// Catches a missing or extra name, but not two names in the wrong order.
static_assert(std::size(BehaviourNames) == PARTICLE_SYSTEM_BEHAVIOUR_COUNT);

// Values of the two name keys are cut to this size.
constexpr int32_t NAME_TEXT_SIZE = 64;

// The particle type named; an absent or empty name is none.
void Read_Holds(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    char name[NAME_TEXT_SIZE];
    ini.Get_String(section, key, "", name, sizeof(name));
    // An absent key arrives as empty text and gives -1, so reading again without the key drops an
    // earlier link. A name not met before makes its particle type at once, so the index is usable
    // even when that type's own section is read later.
    static_cast<S&>(type).HoldsWhat = ParticleTypeClass::Find_Or_Make_Index(name);
}

// An absent or unknown name is none.
void Read_Behaviour(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    char name[NAME_TEXT_SIZE];
    ini.Get_String(section, key, "", name, sizeof(name));
    int32_t& field = static_cast<S&>(type).BehavesLike;
    // Set before the search, so that a name matching nothing ends as none instead of keeping the
    // value of an earlier read.
    field = PARTICLE_SYSTEM_BEHAVIOUR_NONE;
    for (int32_t i = 0; i < PARTICLE_SYSTEM_BEHAVIOUR_COUNT; ++i) {
        if (text_ops::Equal(name, BehaviourNames[i], true)) {
            field = i;
            return;
        }
    }
}

void Read_Direction(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    auto& field = static_cast<S&>(type).SpawnDirection;
    // The present direction is passed as the fallback, so without the key it stays as it was,
    // unlike the two name keys above.
    field = ini.Get_Float_Triple(section, key, field);
}

// Read_INI runs these rows and Keys() hands out the same table, so a row added here appears in
// both. The three rows with a reader of their own need more than a plain copy into a field: a type
// lookup, a choice among names, and a triple.
constexpr TypeKey SystemKeys[] = {
    {"HoldsWhat", TypeKeyForm::TYPE, RTTI_PARTICLETYPE, &Read_Holds},
    Plain_Key<&S::Spawns>("Spawns"),
    Plain_Key<&S::SpawnFrames>("SpawnFrames"),
    Plain_Key<&S::Slowdown>("Slowdown"),
    Plain_Key<&S::ParticleCap>("ParticleCap"),
    Plain_Key<&S::SpawnRadius>("SpawnRadius"),
    Plain_Key<&S::SpawnCutoff>("SpawnCutoff"),
    Plain_Key<&S::SpawnTranslucencyCutoff>("SpawnTranslucencyCutoff"),
    {"BehavesLike", TypeKeyForm::CHOICE, RTTI_NONE, &Read_Behaviour},
    Plain_Key<&S::Lifetime>("Lifetime"),
    {"SpawnDirection", TypeKeyForm::PERCENT_LIST, RTTI_NONE, &Read_Direction},
    Plain_Key<&S::ParticlesPerCoord>("ParticlesPerCoord"),
    Plain_Key<&S::SpiralDeltaPerCoord>("SpiralDeltaPerCoord"),
    Plain_Key<&S::SpiralRadius>("SpiralRadius"),
    Plain_Key<&S::PositionPerturbationCoefficient>("PositionPerturbationCoefficient"),
    Plain_Key<&S::MovementPerturbationCoefficient>("MovementPerturbationCoefficient"),
    Plain_Key<&S::VelocityPerturbationCoefficient>("VelocityPerturbationCoefficient"),
    Plain_Key<&S::SpawnSparkPercentage>("SpawnSparkPercentage"),
    Plain_Key<&S::SparkSpawnFrames>("SparkSpawnFrames"),
    Plain_Key<&S::LightSize>("LightSize"),
    Plain_Key<&S::LaserColor>("LaserColor"),
    Plain_Key<&S::Laser>("Laser"),
    Plain_Key<&S::OneFrameLight>("OneFrameLight"),
};

// One template serves both saving and loading, so the two can't drift apart in order. The sequence
// is the layout of the record, with no tags between the values: moving, adding or removing a field
// makes earlier records load into the wrong fields.
template <class Stream, class System>
void Transfer_Fields(Stream& stream, System& s)
{
    // A fold over the comma operator runs strictly left to right, which keeps the stream in the
    // order of the arguments.
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    all(s.HoldsWhat, s.Spawns, s.SpawnFrames, s.Slowdown, s.ParticleCap, s.SpawnRadius, s.SpawnCutoff,
        s.SpawnTranslucencyCutoff, s.BehavesLike, s.Lifetime, s.SpawnDirection[0], s.SpawnDirection[1],
        s.SpawnDirection[2], s.ParticlesPerCoord, s.SpiralDeltaPerCoord, s.SpiralRadius,
        s.PositionPerturbationCoefficient, s.MovementPerturbationCoefficient, s.VelocityPerturbationCoefficient,
        s.SpawnSparkPercentage, s.SparkSpawnFrames, s.LightSize, s.LaserColor.Red, s.LaserColor.Green,
        s.LaserColor.Blue, s.Laser, s.OneFrameLight);
}

// Null is tested first, so the first character is read only when there is one.
bool Is_Empty(const char* name)
{
    return name == nullptr || name[0] == '\0';
}

}  // namespace

// With these defaults a type passes its checks under every behaviour: SpawnFrames is 1,
// SpawnRadius + 1 is 1 and ParticleCap is 50. HoldsWhat starts at -1 because 0 would be a real
// particle type.
ParticleSystemTypeClass::ParticleSystemTypeClass(const char* name)
    : ObjectTypeClass(name)
    , HoldsWhat(-1)
    , Spawns(false)
    , SpawnFrames(1)
    , Slowdown(0.0f)
    , ParticleCap(50)
    , SpawnRadius(0)
    , SpawnCutoff(0.0f)
    , SpawnTranslucencyCutoff(0.0f)
    , BehavesLike(PARTICLE_SYSTEM_BEHAVIOUR_NONE)
    , Lifetime(-1)
    , SpawnDirection{0.0f, 0.0f, 0.0f}
    , ParticlesPerCoord(0.1)
    , SpiralDeltaPerCoord(0.025)
    , SpiralRadius(25.0)
    , PositionPerturbationCoefficient(0.0)
    , MovementPerturbationCoefficient(0.0)
    , VelocityPerturbationCoefficient(0.0)
    , SpawnSparkPercentage(0.0)
    , SparkSpawnFrames(0)
    , LightSize(0)
    , LaserColor()
    , Laser(false)
    , OneFrameLight(false)
{
    IsLogicObject = true;
    Create_ID();
    // Comes last, so the type has its ID and all its fields set when it becomes findable in the
    // registry.
    Registry::Enter(this);
}

ParticleSystemTypeClass::~ParticleSystemTypeClass()
{
    // Pairs with Enter in the constructor, so that the registry keeps no pointer to a destroyed
    // type.
    Registry::Leave(this);
}

ParticleSystemTypeClass* ParticleSystemTypeClass::Find_Or_Make(const char* name)
{
    return Is_Empty(name) ? nullptr : Registry::Find_Or_Make(name);
}

int32_t ParticleSystemTypeClass::Find_Or_Make_Index(const char* name)
{
    // Null and empty text never reach the registry, so they can't create a nameless entry.
    return Is_Empty(name) ? -1 : Registry::Find_Or_Make_Index(name);
}

const char* ParticleSystemTypeClass::Name_From_Index(int32_t index)
{
    return Registry::Name_From_Index(index);
}

std::span<const TypeKey> ParticleSystemTypeClass::Keys()
{
    return SystemKeys;
}

std::span<const char* const> ParticleSystemTypeClass::Behaviour_Names()
{
    return BehaviourNames;
}

bool ParticleSystemTypeClass::Read_INI(GameINIClass& ini)
{
    // Without the section the own fields keep their values and nothing is reported.
    if (!Read_Object_INI(ini, true)) {
        return false;
    }
    Read_Type_Keys(*this, ini, IniName, SystemKeys);
    // Runs after all the rows because the checks depend on BehavesLike. The values are only
    // reported and stay in the type as read, so code using them must cope with, say, a SpawnFrames
    // of 0.
    for (const std::string& problem : Particle_System_Type_Problems(*this)) {
        Mono_Printf("Particle system type %s: %s\n", IniName, problem.c_str());
    }
    return true;
}

// The order of folding is part of the result. HoldsWhat goes in as an index, so the same rules
// with particle types registered in another order give another checksum. SpawnDirection and the
// fields declared after it are not folded in.
void ParticleSystemTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    ObjectTypeClass::Compute_CRC(crc);
    type_fields::Fold_Fields(crc, HoldsWhat, Spawns, SpawnFrames);
    crc.Add_Float(Slowdown);
    type_fields::Fold_Fields(crc, ParticleCap, SpawnRadius);
    crc.Add_Float(SpawnCutoff);
    crc.Add_Float(SpawnTranslucencyCutoff);
    type_fields::Fold_Fields(crc, BehavesLike, Lifetime);
}

HRESULT ParticleSystemTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    // The own fields follow the object type's part of the record. HoldsWhat is written as an
    // index, so it names the right particle type only if that registry has the same order after
    // loading.
    return Save_Record(stream, clear_dirty,
                       [](SaveStream& out, ObjectTypeClass& type) { Transfer_Fields(out, static_cast<S&>(type)); });
}

HRESULT ParticleSystemTypeClass::Load(IStream* stream)
{
    return Load_Record(stream, [](LoadStream& in, ObjectTypeClass& type) { Transfer_Fields(in, static_cast<S&>(type)); });
}
