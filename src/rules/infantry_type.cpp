/*
 * Defines the infantry types: their defaults, the keys read from rules and art, their animation
 * sequences, and their saved record and checksum. Reading goes from the techno part to the type's
 * own keys, then to the art section and the sequence section that it names. Saving and loading
 * share one field list, so both keep the same order, and loading also checks the values used as
 * table indices. Creating a soldier goes through function pointers in TechnoRows, with the techno
 * type's own methods as the fallback.
 */
#include "rules/infantry_type.h"
#include "rules/techno_type_rows.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>

#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/map_constants.h"
#include "io/text/game_ini.h"
#include "objects/core/save_stream.h"
#include "rules/anim_type.h"
#include "rules/ini_getters.h"
#include "rules/rules.h"
#include "rules/speed_type.h"
#include "rules/techno_subtype.h"
#include "rules/type_fields.h"
#include "rules/type_key.h"
#include "rules/type_registry.h"

template <>
struct RegistryTraits<InfantryTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<InfantryTypeClass*>* Registry = &InfantryTypeRegistry;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t InfantryTypeClass::*HeapField = &InfantryTypeClass::HeapID;
    static constexpr NoneNames FromNameRefuses = NoneNames::BOTH;
};

namespace {

using Registry = TypeRegistry<InfantryTypeClass>;
using I = InfantryTypeClass;

// The position is the action's number: Read_Sequence puts the entry named by row i into
// Sequence[i], and the record is saved in that order. A name moved here would fill another
// action's frames.
constexpr const char* SequenceNames[I::SEQUENCE_COUNT] = {
    "Ready",    "Guard",     "Prone",    "Walk",     "FireUp",        "Down",            "Crawl",
    "Up",       "FireProne", "Idle1",    "Idle2",    "Die1",          "Die2",            "Die3",
    "Die4",     "Die5",      "Tread",    "Swim",     "WetIdle1",      "WetIdle2",        "WetDie1",
    "WetDie2",  "WetAttack", "Hover",    "Fly",      "Tumble",        "FireFly",         "Deploy",
    "Deployed", "DeployedFire", "DeployedIdle", "Undeploy", "Cheer", "Paradrop", "AirDeathStart",
    "AirDeathFalling", "AirDeathFinish", "Panic",
};

// Compared exactly: a facing word in lower case names none.
constexpr const char* FacingNames[I::FACING_COUNT] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

// Position plus one is the Pip value, so "green" at 0 is 1 and "blue" at 4 is 5. Load takes its
// upper limit from this table's size.
constexpr const char* PipNames[] = {"green", "yellow", "white", "red", "blue"};

constexpr int32_t PIP_GREEN = 1;
// Entry values and names of the sequence section are at most this long.
constexpr int32_t SEQUENCE_TEXT = 31;

// Offers the present colour's name as the default and turns the answer back into a number, so an
// absent key keeps the colour. Pip 3 gives index 2, "white", which comes back as 3. A Pip outside
// 1 to 5 offers "green".
void Read_Pip(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    // Valid only for an infantry type; the row must not be used in another type's key table.
    I& infantry = static_cast<I&>(type);
    const int32_t index = infantry.Pip - 1;
    const char* current = index >= 0 && index < int32_t(std::size(PipNames)) ? PipNames[index] : PipNames[0];
    char name[SEQUENCE_TEXT + 1];
    ini.Get_String(section, key, current, name, sizeof(name));
    infantry.Pip = I::Pip_From_Name(name);
}

// Pip has a reader of its own because its text is a colour name and its stored number starts at 1.
constexpr TypeKey InfantryKeys[] = {
    {"Pip", TypeKeyForm::CHOICE, RTTI_NONE, &Read_Pip},
    Sound_List_Key<&I::VoiceComment>("VoiceComment"),
    Plain_Key<&I::DeadBodies>("DeadBodies", RTTI_ANIMTYPE),
    Plain_Key<&I::DeathAnims>("DeathAnims", RTTI_ANIMTYPE),
    Plain_Key<&I::Cyborg>("Cyborg"),
    Plain_Key<&I::NotHuman>("NotHuman"),
    Sound_Key<&I::EnterWaterSound>("EnterWaterSound"),
    Sound_Key<&I::LeaveWaterSound>("LeaveWaterSound"),
    Plain_Key<&I::Fearless>("Fearless"),
    Plain_Key<&I::Fraidycat>("Fraidycat"),
    Plain_Key<&I::Infiltrate>("Infiltrate"),
    Plain_Key<&I::Tavo>("Tavo"),
    Plain_Key<&I::Occupier>("Occupier"),
    Plain_Key<&I::Assaulter>("Assaulter"),
    Plain_Key<&I::DetectionDistance>("DetectionDistance"),
    Plain_Key<&I::C4>("C4"),
    Plain_Key<&I::Civilian>("Civilian"),
    Plain_Key<&I::Engineer>("Engineer"),
    Plain_Key<&I::XeloriteProof>("XeloriteProof"),
    Plain_Key<&I::Agent>("Agent"),
    Plain_Key<&I::Thief>("Thief"),
    Plain_Key<&I::VehicleThief>("VehicleThief"),
    Plain_Key<&I::Doggie>("Doggie"),
    Plain_Key<&I::Deployer>("Deployer"),
};

// FireUp and FireProne here are single numbers from the art section, apart from the sequence
// records with the same names.
constexpr TypeKey InfantryArtKeys[] = {
    Plain_Key<&I::Crawls>("Crawls"),
    Plain_Key<&I::FireUp>("FireUp"),
    Plain_Key<&I::FireProne>("FireProne"),
};

// "start,count,step[,facing]": the three numbers set the record; a facing
// word sets Facing only when it is a facing name. False, changing nothing,
// when the three numbers are not there.
bool Parse_Sequence(const char* text, SequenceRecord& record)
{
    int start = 0;
    int count = 0;
    int step = 0;
    // 33 characters: the 32 that the %32s below may store and the terminator. The two sizes have
    // to change together.
    char word[SEQUENCE_TEXT + 2] = {};
    // The word takes one character more than any facing name may have, so
    // that a longer word is seen as one and matches nothing.
    const int fields = std::sscanf(text, "%d,%d,%d,%32s", &start, &count, &step, word);
    // Counts the parts that were converted; for empty text sscanf gives EOF, which is negative and
    // also lands here. "10,6,6" gives 3 and passes.
    if (fields < 3) {
        return false;
    }
    // Written only now, so a bad entry never leaves a record half changed.
    record.StartFrame = start;
    record.FrameCount = count;
    record.FacingStep = step;
    // "10,6,6,E" sets Facing to 2. With "10,6,6" or an unknown word, Facing keeps the value it
    // had, which need not be -1 after an earlier reading.
    if (fields == 4) {
        for (int32_t facing = 0; facing < I::FACING_COUNT; ++facing) {
            if (std::strcmp(word, FacingNames[facing]) == 0) {
                record.Facing = facing;
            }
        }
    }
    return true;
}

// The own fields in declaration order, the lists apart.
template <class Stream, class Infantry>
void Transfer_Fields(Stream& stream, Infantry& t)
{
    // A fold over the comma operator runs from left to right, so the order of the arguments is the
    // order in the record.
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    all(t.HeapID, t.Pip);
    for (auto& record : t.Sequence) {
        all(record.StartFrame, record.FrameCount, record.FacingStep, record.Facing);
    }
    // The saved values have no names, so adding, removing or moving one shifts everything after it
    // for records already written.
    all(t.FireUp, t.FireProne, t.EnterWaterSound, t.LeaveWaterSound, t.Cyborg, t.NotHuman, t.Tavo,
        t.DetectionDistance, t.Occupier, t.Assaulter, t.Fearless, t.Crawls, t.Infiltrate, t.Fraidycat,
        t.XeloriteProof, t.Civilian, t.C4, t.Engineer, t.Agent, t.Thief, t.VehicleThief, t.Doggie, t.Deployer);
}

// What a list read next may hold: no more words than are left.
int32_t List_Bound(IStream* stream)
{
    // Asks for one word more than the longest list because the list's count comes first. With 5
    // words left, one is the count and at most 4 entries can follow; with none left the bound is
    // 0.
    const int32_t words = Records_Left(stream, TechnoTypeClass::MAX_SAVED_LIST + 1, 4);
    return words > 0 ? words - 1 : 0;
}

void Drop_Anim(TypeList<AnimTypeClass*>& list, const AbstractClass* target)
{
    // Runs backwards because a deletion moves the later entries down; going forwards would skip
    // the one after each match. It goes on after a match, so repeated entries all go.
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
        if (static_cast<const AbstractClass*>(list[i]) == target) {
            list.Delete(i);
        }
    }
}

}  // namespace

InfantryTypeClass::InfantryTypeClass(const char* name)
    : TechnoTypeClass(name, SPEED_FOOT)
    , HeapID(-1)
    , Pip(PIP_GREEN)
    , Sequence{}
    , FireUp(0)
    , FireProne(0)
    , EnterWaterSound(-1)
    , LeaveWaterSound(-1)
    , Cyborg(false)
    , NotHuman(false)
    , Tavo(false)
    , DetectionDistance(0)
    , Occupier(false)
    , Assaulter(false)
    , Fearless(false)
    , Crawls(true)
    , Infiltrate(false)
    , Fraidycat(false)
    , XeloriteProof(false)
    , Civilian(false)
    , C4(false)
    , Engineer(false)
    , Agent(false)
    , Thief(false)
    , VehicleThief(false)
    , Doggie(false)
    , Deployer(false)
{
    // These fields belong to the base classes, so they cannot stand in the initializer list and
    // replace what the techno constructor set. Rules read later can still change a field that has
    // a key.
    RotCount = 8;
    RadarVisible = false;
    Crushable = true;
    Repairable = false;
    Crewed = false;
    ImmuneToPsionics = false;
    Parasiteable = true;
    ConsideredAircraft = false;
    Organic = true;
    Create_ID();
    // Enter sets HeapID, replacing the -1 from the initializer list.
    Registry::Enter(this);
}

InfantryTypeClass::~InfantryTypeClass()
{
    Registry::Leave(this);
}

InfantryTypeClass* InfantryTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t InfantryTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}

std::span<const char* const> InfantryTypeClass::Sequence_Names()
{
    return SequenceNames;
}

std::span<const TypeKey> InfantryTypeClass::Keys()
{
    return InfantryKeys;
}

std::span<const TypeKey> InfantryTypeClass::Art_Keys()
{
    return InfantryArtKeys;
}

int32_t InfantryTypeClass::Pip_From_Name(const char* name)
{
    const int32_t index = Name_Table_Index(name, PipNames, int32_t(std::size(PipNames)));
    // Turns the table position into a Pip value; an unknown or null name has index -1 and becomes
    // green.
    return index >= 0 ? index + 1 : PIP_GREEN;
}

bool InfantryTypeClass::Read_INI(GameINIClass& ini)
{
    if (!TechnoTypeClass::Read_INI(ini)) {
        return false;
    }
    Read_Type_Keys(*this, ini, IniName, InfantryKeys);
    // Has to follow the key reading. With C4=yes and Infiltrate=no the type still ends up
    // infiltrating, whatever order the keys stand in.
    if (C4 || Engineer || Agent) {
        Infiltrate = true;
    }
    // Looked up in the art file under ImageName and not under the type's ID, so types that share
    // an image share these values.
    Read_Type_Keys(*this, ArtINI, ImageName, InfantryArtKeys);
    Read_Sequence();
    return true;
}

void InfantryTypeClass::Read_Sequence()
{
    // Holds a section name of at most 31 characters.
    char section[SEQUENCE_TEXT + 1];
    // No section named: the records stay as they are, which for a new type means zero frames and
    // facing -1.
    if (ArtINI.Get_String(ImageName, "Sequence", "", section, sizeof(section)) == 0) {
        return;
    }
    for (int32_t i = 0; i < SEQUENCE_COUNT; ++i) {
        char entry[SEQUENCE_TEXT + 1];
        if (ArtINI.Get_String(section, SequenceNames[i], "", entry, sizeof(entry)) > 0) {
            // The result is not needed: an entry without its three numbers leaves the record
            // alone, just as a missing one does.
            Parse_Sequence(entry, Sequence[i]);
        }
    }
}

HRESULT InfantryTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    // The techno part is written first and this function adds the rest: the three lists, then the
    // plain fields. The cast holds because the type handed in is this object.
    return Save_After_Techno(*this, stream, clear_dirty, [](SaveStream& out, TechnoTypeClass& type) {
        I& infantry = static_cast<I&>(type);
        out.Write(infantry.VoiceComment);
        out.Write(infantry.DeadBodies);
        out.Write(infantry.DeathAnims);
        Transfer_Fields(out, infantry);
    });
}

HRESULT InfantryTypeClass::Load(IStream* stream)
{
    return Load_After_Techno(*this, stream, [](LoadStream& in, TechnoTypeClass& type, IStream* from) {
        I& infantry = static_cast<I&>(type);
        // The bound is worked out anew before each list, since the previous one has used up part
        // of the stream. A damaged count therefore cannot ask for more entries than the data could
        // hold.
        in.Read(infantry.VoiceComment, List_Bound(from));
        in.Read(infantry.DeadBodies, List_Bound(from));
        in.Read(infantry.DeathAnims, List_Bound(from));
        Transfer_Fields(in, infantry);
        // Pip colours and facings pick entries of drawing tables.
        bool valid = infantry.Pip >= 1 && infantry.Pip <= int32_t(std::size(PipNames));
        // -1 is accepted as "no facing"; 8 or -2 makes the record invalid. One bad record among
        // the 38 is enough.
        for (const SequenceRecord& record : infantry.Sequence) {
            valid = valid && record.Facing >= -1 && record.Facing < I::FACING_COUNT;
        }
        return valid;
    });
}

void InfantryTypeClass::Detach(AbstractClass* target, bool all)
{
    // The two animation lists are the only pointers this class adds. VoiceComment holds sound
    // numbers, so there is nothing to drop from it.
    TechnoTypeClass::Detach(target, all);
    Drop_Anim(DeadBodies, target);
    Drop_Anim(DeathAnims, target);
}

void InfantryTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    using type_fields::Fold_Fields;
    TechnoTypeClass::Compute_CRC(crc);
    Fold_Fields(crc, HeapID, Pip);
    for (const SequenceRecord& record : Sequence) {
        Fold_Fields(crc, record.StartFrame, record.FrameCount, record.FacingStep, record.Facing);
    }
    // Of the lists only the lengths are added. Two types whose DeathAnims differ but have the same
    // length contribute the same value here.
    Fold_Fields(crc, FireUp, FireProne, DeadBodies.Count(), DeathAnims.Count(), VoiceComment.Count(),
                EnterWaterSound, LeaveWaterSound, Cyborg, NotHuman, Tavo, DetectionDistance, Occupier, Assaulter,
                Fearless, Crawls, Infiltrate, Fraidycat, XeloriteProof, Civilian, C4, Engineer, Agent, Thief,
                VehicleThief, Doggie, Deployer);
}

Coordinate& InfantryTypeClass::Coord_Fixup(Coordinate& out, const Coordinate& coord) const
{
    return Raise_To_Ground(out, coord);
}

void InfantryTypeClass::Get_Box_Size(int32_t& x, int32_t& y, int32_t& z) const
{
    x = 85;
    y = 85;
    // Two levels high, following LevelHeight, while the width and depth are fixed.
    z = 2 * LevelHeight;
}

int32_t InfantryTypeClass::Repair_Step() const
{
    return Rules->IRepairStep;
}

HRESULT InfantryTypeClass::GetSizeMax(uint64_t* size)
{
    // The size has to match what Save writes, so it is worked out from this object, whose lists
    // vary in length.
    return Saved_Record_Size(*this, size);
}

ObjectClass* InfantryTypeClass::Create_One_Of(HouseClass* house)
{
    // The pointer is null until something fills it in. This lets the type work without the
    // soldier's class, and the techno type's answer is used meanwhile.
    return TechnoRows.Create_Infantry != nullptr ? TechnoRows.Create_Infantry(*this, house)
                                              : TechnoTypeClass::Create_One_Of(house);
}

bool InfantryTypeClass::Create_And_Place(Cell cell, HouseClass* house)
{
    return TechnoRows.Place_Infantry != nullptr ? TechnoRows.Place_Infantry(*this, cell, house)
                                             : TechnoTypeClass::Create_And_Place(cell, house);
}
