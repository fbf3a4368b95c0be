/*
 * Describes animations and finds the shape pictures they are drawn from. Types register, read
 * their keys and save themselves through the shared helpers, with small readers here for keys
 * whose stored value differs from the text. Pictures arrive by two paths: Init walks the registry
 * for a theater, while Get_Image reads a DemandLoad type's file when it is first asked for. Both
 * paths here take their file names from Picture_Names, a preferred one and a fallback.
 * LoadedTheater, shared by all types, tells Init whether the theater really changed, and
 * Free_Image gives up a picture that was read on demand.
 */
#include "rules/anim_type.h"

#include <cstdio>
#include <cstring>

#include "app/globals.h"
#include "foundation/debug.h"
#include "game/audio/voc.h"
#include "graphics/shape/shape.h"
#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "map/theater/theater.h"
#include "objects/core/save_stream.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/type_fields.h"
#include "rules/type_key.h"
#include "rules/type_registry.h"
#include "rules/warhead_type.h"

// Must precede the first use of TypeRegistry<AnimTypeClass>; otherwise the default traits would
// apply.
template <>
struct RegistryTraits<AnimTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<AnimTypeClass*>* Registry = &AnimTypeRegistry;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t AnimTypeClass::*HeapField = &AnimTypeClass::HeapID;
    static constexpr bool EmptyTextOutOfRange = true;
    static constexpr HolderMoment Holders = HolderMoment::AFTER_APPEND;
};

namespace {

using Registry = TypeRegistry<AnimTypeClass>;
using A = AnimTypeClass;

constexpr int32_t SOUND_NAME_SIZE = 128;
// The scale behind every rate key: 900 game frames to the minute, or 15 a second.
constexpr int32_t FRAMES_PER_MINUTE = 900;

// A rate in pictures per minute as frames between pictures: -1 keeps the
// delay, 0 and below is none.
int32_t Rate_Delay(int32_t rate, int32_t delay)
{
    // The readers below pass -1 as the default, so a missing key and a written -1 both end here
    // and leave the old delay alone.
    if (rate == -1) {
        return delay;
    }
    // Whole-number division rounds down: a rate of 300 gives 3 frames, 400 gives 2, 900 gives 1,
    // and anything above 900 gives 0, the same as no delay. The test also keeps a zero rate from
    // being divided by.
    return rate > 0 ? FRAMES_PER_MINUTE / rate : 0;
}

// Rate holds frames between pictures once read, not the number in the file, so a larger number in
// the file makes a smaller Rate.
void Read_Rate(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    int32_t& rate = static_cast<A&>(type).Rate;
    rate = Rate_Delay(ini.Get_Int(section, key, -1), rate);
}

// Converts each half on its own, so one can change while the other stays: "300,-1" sets X to 3 and
// keeps Y. The halves are not sorted; "300,900" becomes (3, 1), with the larger delay first.
void Read_Random_Rate(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    Point2D& bounds = static_cast<A&>(type).RandomRate;
    const Point2D rates = ini.Get_Point(section, key, Point2D(-1, -1));
    // The constructor's (-1, -1) survives only where no rate was given, because Rate_Delay turns
    // every other number into 0 or more. A negative half therefore still means unset after
    // reading.
    bounds = Point2D(Rate_Delay(rates.X, bounds.X), Rate_Delay(rates.Y, bounds.Y));
}

void Read_Layer(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    LayerType& layer = static_cast<A&>(type).Layer;
    // The current layer goes in as the default, so a missing key changes nothing.
    layer = static_cast<LayerType>(ini.Get_Layer(section, key, layer));
}

// Stores the pair as written. Unlike RandomRate, these numbers are not rates and do not pass
// through Rate_Delay.
void Read_Loop_Delay(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    Point2D& delay = static_cast<A&>(type).RandomLoopDelay;
    delay = ini.Get_Point(section, key, delay);
}

// A sound by name; an unknown name is no sound, an empty one keeps it.
template <int32_t A::*Field>
void Read_Sound(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    char name[SOUND_NAME_SIZE];
    // The default is empty text, so a missing key has length 0 and skips the lookup, just like an
    // empty value.
    if (ini.Get_String(section, key, "", name, sizeof(name)) > 0) {
        static_cast<A&>(type).*Field = VocClass::From_Name(name);
    }
}

// A table row holds a plain function pointer with no room for a member, so the member is a
// template argument and each sound gets its own instance of Read_Sound.
template <int32_t A::*Field>
constexpr TypeKey Sound_Key(const char* key)
{
    return {key, TypeKeyForm::SOUND, RTTI_NONE, &Read_Sound<Field>};
}

// Rows are read from the type's own section, in this order. Those written out in braces, and the
// sound keys, bring their own reader; the rest go straight to the named member.
constexpr TypeKey AnimKeys[] = {
    Plain_Key<&A::Shadow>("Shadow"),
    {"Layer", TypeKeyForm::LAYER, RTTI_NONE, &Read_Layer},
    Plain_Key<&A::AltPalette>("AltPalette"),
    Plain_Key<&A::Flat>("Flat"),
    Plain_Key<&A::Flamer>("Flamer"),
    Plain_Key<&A::Normalized>("Normalized"),
    Plain_Key<&A::Translucent>("Translucent"),
    Plain_Key<&A::Scorch>("Scorch"),
    Plain_Key<&A::Crater>("Crater"),
    Plain_Key<&A::ForceBigCraters>("ForceBigCraters"),
    Plain_Key<&A::PingPong>("PingPong"),
    Plain_Key<&A::Reverse>("Reverse"),
    Plain_Key<&A::PsiWarning>("PsiWarning"),
    Plain_Key<&A::XeloriteChainReaction>("XeloriteChainReaction"),
    {"Rate", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Rate},
    Plain_Key<&A::Damage>("Damage"),
    Plain_Key<&A::Start>("Start"),
    Plain_Key<&A::LoopStart>("LoopStart"),
    Plain_Key<&A::LoopEnd>("LoopEnd"),
    Plain_Key<&A::LoopCount>("LoopCount"),
    Plain_Key<&A::Next>("Next", RTTI_ANIMTYPE),
    Plain_Key<&A::DetailLevel>("DetailLevel"),
    Plain_Key<&A::TranslucencyDetailLevel>("TranslucencyDetailLevel"),
    {"RandomLoopDelay", TypeKeyForm::INTEGER_PAIR, RTTI_NONE, &Read_Loop_Delay},
    Plain_Key<&A::Translucency>("Translucency"),
    Plain_Key<&A::IsXelorite>("IsXelorite"),
    Plain_Key<&A::HideIfNoOre>("HideIfNoOre"),
    Plain_Key<&A::YSortAdjust>("YSortAdjust"),
    Plain_Key<&A::DemandLoad>("DemandLoad"),
    Plain_Key<&A::FreeAfterPlaying>("FreeAfterPlaying"),
    Plain_Key<&A::Elasticity>("Elasticity"),
    Plain_Key<&A::MaxXYVel>("MaxXYVel"),
    Plain_Key<&A::MinZVel>("MinZVel"),
    Plain_Key<&A::Spawns>("Spawns", RTTI_ANIMTYPE),
    Plain_Key<&A::SpawnCount>("SpawnCount"),
    Plain_Key<&A::IsMeteor>("IsMeteor"),
    Plain_Key<&A::IsVeins>("IsVeins"),
    Plain_Key<&A::XeloriteSpreadRadius>("XeloriteSpreadRadius"),
    Plain_Key<&A::XeloriteSpawnType>("XeloriteSpawnType", RTTI_OVERLAYTYPE),
    Plain_Key<&A::IsAnimatedXelorite>("IsAnimatedXelorite"),
    Plain_Key<&A::ShouldFogRemove>("ShouldFogRemove"),
    Plain_Key<&A::IsFlamingGuy>("IsFlamingGuy"),
    Plain_Key<&A::RunningFrames>("RunningFrames"),
    Plain_Key<&A::YDrawOffset>("YDrawOffset"),
    Plain_Key<&A::ZAdjust>("ZAdjust"),
    Sound_Key<&A::StartSound>("StartSound"),
    Sound_Key<&A::Report>("Report"),
    Sound_Key<&A::StopSound>("StopSound"),
    Plain_Key<&A::BounceAnim>("BounceAnim", RTTI_ANIMTYPE),
    Plain_Key<&A::ExpireAnim>("ExpireAnim", RTTI_ANIMTYPE),
    Plain_Key<&A::TrailerAnim>("TrailerAnim", RTTI_ANIMTYPE),
    Plain_Key<&A::TrailerSeperation>("TrailerSeperation"),
    Plain_Key<&A::DamageRadius>("DamageRadius"),
    Plain_Key<&A::Warhead>("Warhead", RTTI_WARHEADTYPE),
    Plain_Key<&A::Bouncer>("Bouncer"),
    Plain_Key<&A::Tiled>("Tiled"),
    Plain_Key<&A::ShouldUseCellDrawer>("ShouldUseCellDrawer"),
    Plain_Key<&A::UseNormalLight>("UseNormalLight"),
    {"RandomRate", TypeKeyForm::INTEGER_PAIR, RTTI_NONE, &Read_Random_Rate},
};

// Read from the art section instead. These two switches decide how Picture_Names builds file names
// and what Init_For_Theater does.
constexpr TypeKey AnimArtKeys[] = {
    Plain_Key<&A::Theater>("Theater"),
    Plain_Key<&A::NewTheater>("NewTheater"),
};

// The own fields in declaration order, for saving and loading alike.
template <class Stream, class Anim>
void Transfer_Fields(Stream& stream, Anim& a)
{
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    // The order is the record layout, so any change here breaks saves written before it. The two
    // pairs travel as separate X and Y values. HeapID comes first, and loading overwrites the one
    // given at construction.
    all(a.HeapID, a.Shadow, a.Layer, a.AltPalette, a.Flat, a.Flamer, a.Normalized, a.Translucent, a.Scorch,
        a.Crater, a.ForceBigCraters, a.PingPong, a.Reverse, a.PsiWarning, a.XeloriteChainReaction, a.Rate, a.Damage,
        a.Start, a.LoopStart, a.LoopEnd, a.LoopCount, a.Next, a.DetailLevel, a.TranslucencyDetailLevel,
        a.RandomLoopDelay.X, a.RandomLoopDelay.Y, a.Translucency, a.IsXelorite, a.HideIfNoOre, a.YSortAdjust,
        a.DemandLoad, a.FreeAfterPlaying, a.Elasticity, a.MaxXYVel, a.MinZVel, a.Spawns, a.SpawnCount, a.IsMeteor,
        a.IsVeins, a.XeloriteSpreadRadius, a.XeloriteSpawnType, a.IsAnimatedXelorite, a.ShouldFogRemove,
        a.IsFlamingGuy, a.RunningFrames, a.YDrawOffset, a.ZAdjust, a.StartSound, a.Report, a.StopSound,
        a.BounceAnim, a.ExpireAnim, a.TrailerAnim, a.TrailerSeperation, a.DamageRadius, a.Warhead, a.Bouncer,
        a.Tiled, a.ShouldUseCellDrawer, a.UseNormalLight, a.RandomRate.X, a.RandomRate.Y);
}

// A picture file read whole; null when it is missing.
bool Read_Picture(const char* name, const void*& data, int32_t& size, bool& allocated)
{
    // Picture_Names leaves an empty name where there is no candidate; refusing it here lets the
    // caller move on to the next one.
    if (name[0] == '\0') {
        return false;
    }
    GameFileClass file(name);
    if (!file.Is_Available()) {
        return false;
    }
    size = file.Size();
    data = Load_File_Data(name, allocated);
    // An empty file can still come with a heap buffer. It is deleted here because the caller takes
    // ownership only when the result is true.
    if (data != nullptr && size <= 0 && allocated) {
        delete[] static_cast<const uint8_t*>(data);
        data = nullptr;
    }
    return data != nullptr && size > 0;
}

}  // namespace

// The theater of the last Init, for all types together. It starts as THEATER_NONE, so the first
// Init always takes the full path.
int32_t AnimTypeClass::LoadedTheater = THEATER_NONE;

// The readers written out above keep the current value when a key is missing, so what is set here
// is what such a type ends up with. Most switches start off, but ShouldFogRemove and
// ShouldUseCellDrawer start on, and the sounds start at -1, which is no sound.
AnimTypeClass::AnimTypeClass(const char* name)
    : ObjectTypeClass(name)
    , HeapID(-1)
    , Shadow(false)
    , Layer(LAYER_GROUND)
    , AltPalette(false)
    , Flat(false)
    , Flamer(false)
    , Normalized(false)
    , Translucent(false)
    , Scorch(false)
    , Crater(false)
    , ForceBigCraters(false)
    , PingPong(false)
    , Reverse(false)
    , PsiWarning(false)
    , XeloriteChainReaction(false)
    , Rate(0)
    , Damage(0.0)
    , Start(0)
    , LoopStart(0)
    , LoopEnd(0)
    , LoopCount(0)
    , Next(nullptr)
    , DetailLevel(0)
    , TranslucencyDetailLevel(0)
    , RandomLoopDelay(0, 0)
    , Translucency(0)
    , IsXelorite(false)
    , HideIfNoOre(false)
    , YSortAdjust(0)
    , DemandLoad(false)
    , FreeAfterPlaying(false)
    , Elasticity(0.0)
    , MaxXYVel(0.0)
    , MinZVel(0.0)
    , Spawns(nullptr)
    , SpawnCount(0)
    , IsMeteor(false)
    , IsVeins(false)
    , XeloriteSpreadRadius(0)
    , XeloriteSpawnType(nullptr)
    , IsAnimatedXelorite(false)
    , ShouldFogRemove(true)
    , IsFlamingGuy(false)
    , RunningFrames(0)
    , YDrawOffset(0)
    , ZAdjust(0)
    , StartSound(-1)
    , Report(-1)
    , StopSound(-1)
    , BounceAnim(nullptr)
    , ExpireAnim(nullptr)
    , TrailerAnim(nullptr)
    , TrailerSeperation(0)
    , DamageRadius(0)
    , Warhead(nullptr)
    , Bouncer(false)
    , Tiled(false)
    , ShouldUseCellDrawer(true)
    , UseNormalLight(false)
    , RandomRate(-1, -1)
{
    Effect_Defaults();
    Create_ID();
    // Entered last, when the fields, the effect defaults and the ID are all in place.
    Registry::Enter(this);
}

AnimTypeClass::~AnimTypeClass()
{
    // The type may own a heap buffer handed over by Get_Image, so its picture has to go with it.
    Free_Image_Data();
    Registry::Leave(this);
}

AnimTypeClass* AnimTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t AnimTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}

const char* AnimTypeClass::Name_From_Index(int32_t index)
{
    return Registry::Name_From_Index(index);
}

std::span<const TypeKey> AnimTypeClass::Keys()
{
    return AnimKeys;
}

std::span<const TypeKey> AnimTypeClass::Art_Keys()
{
    return AnimArtKeys;
}

bool AnimTypeClass::Read_INI(GameINIClass& ini)
{
    // A refusal by the base leaves all the animation fields untouched.
    if (!ObjectTypeClass::Read_INI(ini)) {
        return false;
    }
    Read_Type_Keys(*this, ini, IniName, AnimKeys);
    // Uses ImageName as it stands after the base has read its keys, so this must follow the base
    // call.
    Read_Type_Keys(*this, ArtINI, ImageName, AnimArtKeys);
    return true;
}

// Lets go of a type that is going away. A new pointer member needs its own line here, or it would
// be left pointing at a deleted object; the sounds are indexes and need none.
void AnimTypeClass::Detach(AbstractClass* target, bool all)
{
    ObjectTypeClass::Detach(target, all);
    type_fields::Drop(Next, target);
    type_fields::Drop(Spawns, target);
    type_fields::Drop(XeloriteSpawnType, target);
    type_fields::Drop(BounceAnim, target);
    type_fields::Drop(ExpireAnim, target);
    type_fields::Drop(TrailerAnim, target);
    type_fields::Drop(Warhead, target);
}

void AnimTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    ObjectTypeClass::Compute_CRC(crc);
    // HeapID is left out, unlike in AircraftTypeClass, so a type's place in the registry does not
    // affect this part of the sum.
    type_fields::Fold_Fields(crc, Shadow, Layer, AltPalette, Flat, Flamer, Normalized, Translucent, Scorch, Crater,
                          ForceBigCraters, PingPong, Reverse, PsiWarning, XeloriteChainReaction, Rate, Damage, Start,
                          LoopStart, LoopEnd, LoopCount, Next, DetailLevel, TranslucencyDetailLevel,
                          RandomLoopDelay, Translucency, IsXelorite, HideIfNoOre, YSortAdjust, DemandLoad,
                          FreeAfterPlaying, Elasticity, MaxXYVel, MinZVel, Spawns, SpawnCount, IsMeteor, IsVeins,
                          XeloriteSpreadRadius, XeloriteSpawnType, IsAnimatedXelorite, ShouldFogRemove, IsFlamingGuy,
                          RunningFrames, YDrawOffset, ZAdjust, StartSound, Report, StopSound, BounceAnim, ExpireAnim,
                          TrailerAnim, TrailerSeperation, DamageRadius, Warhead, Bouncer, Tiled, ShouldUseCellDrawer,
                          UseNormalLight, RandomRate);
}

HRESULT AnimTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    return Save_Record(stream, clear_dirty,
                       [](SaveStream& out, ObjectTypeClass& type) { Transfer_Fields(out, static_cast<A&>(type)); });
}

HRESULT AnimTypeClass::Load(IStream* stream)
{
    const HRESULT result =
        Load_Record(stream, [](LoadStream& in, ObjectTypeClass& type) { Transfer_Fields(in, static_cast<A&>(type)); });
    // The layer picks one of the display's layer lists.
    if (SUCCEEDED(result) && (Layer < LAYER_NONE || Layer >= LAYER_COUNT)) {
        // The fields already hold the stream's values at this point, so a failed load leaves the
        // type changed.
        return E_FAIL;
    }
    return result;
}

// Gives up to two file names in order of preference; an empty one means no candidate. A Theater
// type gets the theater's suffix as extension and then plain SHP: base FIRE with suffix TEM gives
// FIRE.TEM, then FIRE.SHP. Other types get the SHP name alone, unless NewTheater adapts it to the
// theater and adds a generic form as fallback.
void AnimTypeClass::Picture_Names(int32_t theater, char (&name)[32], char (&fallback)[32]) const
{
    const char* const base = ImageName[0] != '\0' ? ImageName : IniName;
    fallback[0] = '\0';
    if (Theater) {
        const TheaterRecord* record = Theater_Record(theater);
        // An unknown theater or a name that cannot be built empties only the first candidate; the
        // SHP fallback is still offered.
        if (record == nullptr || !Art_File_Name(name, sizeof(name), base, "", record->Suffix)) {
            name[0] = '\0';
        }
        Art_File_Name(fallback, sizeof(fallback), base, "", "SHP");
        // Theater wins when both switches are set: the NewTheater fixups below are never reached.
        return;
    }
    Art_File_Name(name, sizeof(name), base, "", "SHP");
    if (NewTheater && name[0] != '\0') {
        // Keeps the name as it was before the fixup, both for the comparison below and as the
        // source of the generic form. Both arrays are 32 bytes, so the whole buffer fits.
        std::memcpy(fallback, name, sizeof(name));
        Theater_Fixup(name, theater);
        if (std::strcmp(name, fallback) == 0) {
            // The fixup changed nothing, so a fallback would only repeat the first name.
            fallback[0] = '\0';
        } else {
            Generic_Fixup(fallback);
        }
    }
}

void AnimTypeClass::Init_For_Theater(int32_t theater)
{
    // DemandLoad types are passed over because Get_Image fetches their picture when it is needed.
    if (Theater && !DemandLoad) {
        // Dropped before the search, so that a type with no picture for this theater ends up with
        // none instead of the last theater's.
        Free_Image_Data();
        char name[32];
        char fallback[32];
        Picture_Names(theater, name, fallback);
        const void* data = nullptr;
        int32_t size = 0;
        // The fallback is looked up only when the first name is not in the cache.
        if (Fetch_Cached_Shape(name, data, size) || Fetch_Cached_Shape(fallback, data, size)) {
            // The bytes belong to the cache; false keeps the type from deleting them.
            Set_Image(data, size, false);
        }
    }
    if (NewTheater) {
        Load_Image_For(theater);
    }
}

// Brings all registered types in line with a theater. Running it again for the same theater
// reloads only the NewTheater types and leaves the others' pictures as they are.
void AnimTypeClass::Init(int32_t theater)
{
    // THEATER_NONE never counts as the same, so a repeated Init without a theater still goes
    // through every type in full.
    const bool same = theater != THEATER_NONE && theater == LoadedTheater;
    LoadedTheater = theater;
    for (int32_t i = 0; i < AnimTypeRegistry.Count(); ++i) {
        AnimTypeClass* const type = AnimTypeRegistry[i];
        if (!same) {
            type->Init_For_Theater(theater);
        } else if (type->NewTheater) {
            type->Load_Image_For(theater);
        }
    }
}

const ShapeFile* AnimTypeClass::Get_Image()
{
    // Without DemandLoad this never reads a file: the answer is whatever Init or the base has set,
    // which can be null.
    if (Image != nullptr || !DemandLoad) {
        return Image;
    }
    Mono_Printf("Demand loading image for %s\n", IniName);
    char name[32];
    char fallback[32];
    // Names are built for the theater current at the time of the call, not for LoadedTheater.
    Picture_Names(Current_Theater(), name, fallback);
    const void* data = nullptr;
    int32_t size = 0;
    bool allocated = false;
    if (Read_Picture(name, data, size, allocated) || Read_Picture(fallback, data, size, allocated)) {
        // Passes on whether the bytes are a heap buffer, which decides later if the type has to
        // delete them. When neither file can be read, Image stays null and the next call tries
        // both again.
        Set_Image(data, size, allocated);
    }
    return Image;
}

void AnimTypeClass::Free_Image()
{
    // Frees only a heap buffer of a type that asked for both switches; cached bytes stay. Since
    // DemandLoad is set, a later Get_Image can read the file again, but pointers it returned
    // earlier are no longer valid after this.
    if (DemandLoad && FreeAfterPlaying && Image != nullptr && ImageAllocated) {
        Mono_Printf("Freeing loaded image for %s\n", IniName);
        Free_Image_Data();
    }
}
