/*
 * Defines the particle types: their defaults, how they are read from the rules, and how they are
 * saved, loaded and checksummed. A type enters the registry when constructed. Read_INI then runs
 * the key table, reports unusual values and mends some of them, in that order, so the report shows
 * what the rules said. The following particle is kept as a registry index, while the warhead is a
 * pointer that Detach must clear. Loading restores the fields and the colour list first and
 * fetches the picture last.
 */
#include "rules/particle_type.h"

#include "app/globals.h"
#include "foundation/debug.h"
#include "foundation/text_ops.h"
#include "io/text/game_ini.h"
#include "objects/core/save_stream.h"
#include "rules/particle_checks.h"
#include "rules/type_fields.h"
#include "rules/type_key.h"
#include "rules/type_registry.h"
#include "rules/warhead_type.h"

// Has to stand before the first use of TypeRegistry for this class. Unlike the particle system
// types, these also join the holders of type pointers, after being appended to the registry,
// because a particle type points at a warhead that may go away before it does.
template <>
struct RegistryTraits<ParticleTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<ParticleTypeClass*>* Registry = &ParticleTypeRegistry;
    static constexpr NoneNames IndexRefuses = NoneNames::BRACKETED;
    static constexpr HolderMoment Holders = HolderMoment::AFTER_APPEND;
};

namespace {

using Registry = TypeRegistry<ParticleTypeClass>;
using P = ParticleTypeClass;

// The place of a name is the number stored in BehavesLike, so the order must match
// ParticleBehaviour: "Gas" is 0 and "Smoke" is 1, the reverse of the particle systems. The
// assertion below checks only the count.
constexpr const char* BehaviourNames[] = {"Gas", "Smoke", "Fire", "Spark", "Railgun"};
static_assert(std::size(BehaviourNames) == PARTICLE_BEHAVIOUR_COUNT);

// Values of the two name keys are cut to this size.
constexpr int32_t NAME_TEXT_SIZE = 32;

// An absent key empties the list.
void Read_Colors(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    const TypeList<GameINIClass::ByteTriple> colors = ini.Get_Color_List(section, key, {});
    TypeList<RGBClass>& list = static_cast<P&>(type).ColorList;
    // Emptied first, so that a second read replaces the colours instead of adding to them.
    list.Clear();
    for (int32_t i = 0; i < colors.Count(); ++i) {
        list.Add(RGBClass(colors[i][0], colors[i][1], colors[i][2]));
    }
}

// Without the key the state copies the end state just read.
void Read_Final_State(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    P& particle = static_cast<P&>(type);
    // Relies on the EndStateAI row having run already. With EndStateAI=20 and no FinalDamageState
    // key, the state becomes 20; were the rows swapped, it would copy the value EndStateAI had
    // before this read.
    particle.FinalDamageState = static_cast<int8_t>(ini.Get_Int(section, key, particle.EndStateAI));
}

// "<none>" is none; any other non-empty name makes its type; empty keeps.
void Read_Next(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    char name[NAME_TEXT_SIZE];
    // A length of 0 means an absent or empty key, and the link from an earlier read stays. The
    // HoldsWhat key of the particle systems differs here, as it resets to -1. A type that names
    // itself finds its own entry, since the constructor has already registered it.
    if (ini.Get_String(section, key, "", name, sizeof(name)) != 0) {
        static_cast<P&>(type).NextParticle = P::Find_Or_Make_Index(name);
    }
}

// An absent or unknown name is none.
void Read_Behaviour(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    char name[NAME_TEXT_SIZE];
    ini.Get_String(section, key, "", name, sizeof(name));
    int32_t& field = static_cast<P&>(type).BehavesLike;
    // Set before the search, so that an unknown name doesn't leave the behaviour of an earlier
    // read in place.
    field = PARTICLE_BEHAVIOUR_NONE;
    for (int32_t i = 0; i < PARTICLE_BEHAVIOUR_COUNT; ++i) {
        if (text_ops::Equal(name, BehaviourNames[i], true)) {
            field = i;
            return;
        }
    }
}

// The order of the rows matters: EndStateAI must come before FinalDamageState, which uses it as
// its default. It is independent of the order in the saved record, where for instance
// Translucent25State comes before Translucent50State.
constexpr TypeKey ParticleKeys[] = {
    {"ColorList", TypeKeyForm::INTEGER_LIST, RTTI_NONE, &Read_Colors},
    Plain_Key<&P::MaxDC>("MaxDC"),
    Plain_Key<&P::MaxEC>("MaxEC"),
    Plain_Key<&P::Damage>("Damage"),
    Plain_Key<&P::Warhead>("Warhead", RTTI_WARHEADTYPE),
    Plain_Key<&P::StartFrame>("StartFrame"),
    Plain_Key<&P::NumLoopFrames>("NumLoopFrames"),
    Plain_Key<&P::Translucency>("Translucency"),
    Plain_Key<&P::WindEffect>("WindEffect"),
    Plain_Key<&P::Velocity>("Velocity"),
    Plain_Key<&P::Deacc>("Deacc"),
    Plain_Key<&P::Radius>("Radius"),
    Plain_Key<&P::DeleteOnStateLimit>("DeleteOnStateLimit"),
    Plain_Key<&P::EndStateAI>("EndStateAI"),
    Plain_Key<&P::StartStateAI>("StartStateAI"),
    Plain_Key<&P::StateAIAdvance>("StateAIAdvance"),
    Plain_Key<&P::Translucent50State>("Translucent50State"),
    Plain_Key<&P::Translucent25State>("Translucent25State"),
    Plain_Key<&P::Normalized>("Normalized"),
    Plain_Key<&P::ColorSpeed>("ColorSpeed"),
    Plain_Key<&P::XVelocity>("XVelocity"),
    Plain_Key<&P::YVelocity>("YVelocity"),
    Plain_Key<&P::MinZVelocity>("MinZVelocity"),
    Plain_Key<&P::ZVelocityRange>("ZVelocityRange"),
    Plain_Key<&P::NextParticleOffset>("NextParticleOffset"),
    Plain_Key<&P::StartColor1>("StartColor1"),
    Plain_Key<&P::StartColor2>("StartColor2"),
    {"FinalDamageState", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Final_State},
    {"NextParticle", TypeKeyForm::TYPE, RTTI_PARTICLETYPE, &Read_Next},
    {"BehavesLike", TypeKeyForm::CHOICE, RTTI_NONE, &Read_Behaviour},
};

// Color is a template parameter so that the same code takes a const colour when saving and a
// writable one when loading.
template <class Stream, class Color>
void Transfer_Color(Stream& stream, Color& color)
{
    Transfer(stream, color.Red);
    Transfer(stream, color.Green);
    Transfer(stream, color.Blue);
}

// The own fields but the colour list, in declaration order.
template <class Stream, class Particle>
void Transfer_Fields(Stream& stream, Particle& p)
{
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    all(p.NextParticleOffset.X, p.NextParticleOffset.Y, p.NextParticleOffset.Z, p.XVelocity, p.YVelocity,
        p.MinZVelocity, p.ZVelocityRange, p.ColorSpeed);
    Transfer_Color(stream, p.StartColor1);
    Transfer_Color(stream, p.StartColor2);
    all(p.MaxDC, p.MaxEC, p.Warhead,
        p.Damage, p.StartFrame, p.NumLoopFrames, p.Translucency, p.WindEffect, p.Velocity, p.Deacc, p.Radius,
        p.DeleteOnStateLimit, p.EndStateAI, p.StartStateAI, p.StateAIAdvance, p.FinalDamageState,
        p.Translucent25State, p.Translucent50State, p.Normalized, p.NextParticle, p.BehavesLike);
}

void Save_Fields(SaveStream& out, ObjectTypeClass& type)
{
    const P& p = static_cast<const P&>(type);
    Transfer_Fields(out, p);
    // The count goes ahead of the colours, as Load_Fields has to know how many to read.
    out.Write(p.ColorList.Count());
    // Stops at the first failed write instead of going through the rest of the list.
    for (int32_t i = 0; i < p.ColorList.Count() && SUCCEEDED(out.Result()); ++i) {
        Transfer_Color(out, p.ColorList[i]);
    }
}

void Load_Fields(LoadStream& in, ObjectTypeClass& type)
{
    P& p = static_cast<P&>(type);
    Transfer_Fields(in, p);
    // Cleared before the count is read, so a failure there leaves an empty list and not the
    // colours the type had before.
    p.ColorList.Clear();
    int32_t count = 0;
    // The limit is handed to the read of the count, so a damaged count is caught before the loop
    // can grow the list by it.
    if (FAILED(in.Read_Count(count, P::MAX_SAVED_COLORS))) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        RGBClass color;
        Transfer_Color(in, color);
        // Checked before the colour is added, so a partly read one never joins the list. If the
        // stream ends within the third colour, the list keeps the first two.
        if (FAILED(in.Result())) {
            return;
        }
        p.ColorList.Add(color);
    }
}

bool Is_Empty(const char* name)
{
    return name == nullptr || name[0] == '\0';
}

}  // namespace

// The values that serve as a divisor or modulus start at 1 or more, so a type made by mention
// alone, whose section never follows, gives no problem lines. NextParticle starts at -1 because 0
// would be a real type. A spark or railgun type still needs a ColorList of two colours to go
// unreported.
ParticleTypeClass::ParticleTypeClass(const char* name)
    : ObjectTypeClass(name)
    , NextParticleOffset()
    , XVelocity(1)
    , YVelocity(1)
    , MinZVelocity(0)
    , ZVelocityRange(1)
    , ColorSpeed(0.0)
    , ColorList()
    , StartColor1()
    , StartColor2()
    , MaxDC(0)
    , MaxEC(1)
    , Warhead(nullptr)
    , Damage(0)
    , StartFrame(0)
    , NumLoopFrames(1)
    , Translucency(0)
    , WindEffect(0)
    , Velocity(0.0f)
    , Deacc(0.0f)
    , Radius(0)
    , DeleteOnStateLimit(false)
    , EndStateAI(0)
    , StartStateAI(0)
    , StateAIAdvance(4)
    , FinalDamageState(0)
    , Translucent25State(255)
    , Translucent50State(255)
    , Normalized(false)
    , NextParticle(-1)
    , BehavesLike(PARTICLE_BEHAVIOUR_NONE)
{
    Create_ID();
    // Last step, once the fields and the ID are set, since from here on the type can be found by
    // name and by index.
    Registry::Enter(this);
}

ParticleTypeClass::~ParticleTypeClass()
{
    // Undoes Enter, so that the registry is not left with a pointer to a destroyed type.
    Registry::Leave(this);
}

ParticleTypeClass* ParticleTypeClass::Find_Or_Make(const char* name)
{
    return Is_Empty(name) ? nullptr : Registry::Find_Or_Make(name);
}

int32_t ParticleTypeClass::Find_Or_Make_Index(const char* name)
{
    // The -1 for null or empty text is the same value NextParticle uses for none, so the answer
    // can be stored directly.
    return Is_Empty(name) ? -1 : Registry::Find_Or_Make_Index(name);
}

const char* ParticleTypeClass::Name_From_Index(int32_t index)
{
    return Registry::Name_From_Index(index);
}

std::span<const TypeKey> ParticleTypeClass::Keys()
{
    return ParticleKeys;
}

std::span<const char* const> ParticleTypeClass::Behaviour_Names()
{
    return BehaviourNames;
}

bool ParticleTypeClass::Read_INI(GameINIClass& ini)
{
    // Without the section the type keeps its present values, and neither the report nor the
    // mending runs.
    if (!Read_Object_INI(ini, true)) {
        return false;
    }
    Read_Type_Keys(*this, ini, IniName, ParticleKeys);
    for (const std::string& problem : Particle_Type_Problems(*this)) {
        Mono_Printf("Particle type %s: %s\n", IniName, problem.c_str());
    }
    // Must follow the key rows, because BehavesLike, the last of them, decides whether MaxEC is
    // raised. A smoke type with MaxEC=0 is first reported as "MaxEC 0: taken as 1" and then holds
    // 1. Other reported values, such as a StateAIAdvance of 0, stay as read.
    Particle_Type_Mend(*this);
    return true;
}

void ParticleTypeClass::Detach(AbstractClass* target, bool all)
{
    ObjectTypeClass::Detach(target, all);
    // The warhead is the one pointer to another type among the own fields. NextParticle is an
    // index and is not touched here.
    type_fields::Drop(Warhead, target);
}

// Order and width are both part of the checksum. The signed state bytes are folded as unsigned, so
// -1 goes in as 255, and the two translucency states are widened to 32 bits. Among the fields not
// folded in are the warhead, FinalDamageState, the colours and the X, Y and Z velocities.
void ParticleTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    ObjectTypeClass::Compute_CRC(crc);
    type_fields::Fold_Fields(crc, MaxDC, MaxEC, Damage, StartFrame, NumLoopFrames, Translucency, WindEffect);
    crc.Add_Float(Velocity);
    crc.Add_Float(Deacc);
    type_fields::Fold_Fields(crc, Radius, DeleteOnStateLimit);
    crc.Add_Char(static_cast<uint8_t>(EndStateAI));
    crc.Add_Char(static_cast<uint8_t>(StartStateAI));
    crc.Add_Char(static_cast<uint8_t>(StateAIAdvance));
    type_fields::Fold_Fields(crc, int32_t{Translucent25State}, int32_t{Translucent50State}, Normalized, NextParticle,
                             BehavesLike, ColorSpeed);
}

HRESULT ParticleTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    return Save_Record(stream, clear_dirty, &Save_Fields);
}

HRESULT ParticleTypeClass::Load(IStream* stream)
{
    // Load_Fields runs within the record, after the object type's part, which matches the order
    // Save_Record writes.
    const HRESULT result = Load_Record(stream, &Load_Fields);
    if (FAILED(result)) {
        return result;
    }
    // The picture is not among the saved own fields, so it is fetched again, and only once the
    // record has loaded. Its outcome is not consulted: Load answers S_OK whether or not a picture
    // was found.
    Load_Image();
    return S_OK;
}
