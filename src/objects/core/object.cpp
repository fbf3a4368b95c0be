/*
 * Keeps the state shared by everything placed in the game world: it lists objects globally, saves
 * and loads their fields, lets them fall and land, and measures between them. The normal
 * constructor joins the lists, Un_Init takes an object off the map and queues it in DeadObjects,
 * and the destructor clears its listings. A load first copies the fields it will write, so that a
 * failure can put them back. Work that belongs to other classes goes through function pointers in
 * ObjectRows, each of which may be null and is tested before its call.
 */
#include "objects/core/object.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/display.h"
#include "display/mouse.h"
#include "foundation/crc.h"
#include "foundation/fast_math.h"
#include "foundation/saturate.h"
#include "foundation/vector.h"
#include "game/audio/voc.h"
#include "game/logic.h"
#include "net/session/session.h"
#include "objects/core/detach.h"
#include "objects/core/field_bytes.h"
#include "objects/core/object_rows.h"
#include "objects/core/object_type.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/effects/bomb.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "scenario/tag.h"

namespace {

// The object part of the record, in record order: one list for saving,
// loading and keeping a copy while a load may still fail.
template <class Object, class Visit>
void Object_Fields(Object& o, Visit&& visit)
{
    // The visiting order is the record's format. The sound handles and Trail are left out because
    // they hold run-time state; Load_Object resets them. A field added here also needs a start
    // value in Start_Empty.
    visit(o.Reserved3);
    visit(o.Reserved4);
    visit(o.FallRate);
    visit(o.Next);
    visit(o.AttachedTag);
    visit(o.AttachedBomb);
    visit(o.CustomSound);
    visit(o.IsBombed);
    visit(o.Strength);
    visit(o.EstimatedStrength);
    visit(o.IsDown);
    visit(o.IsToDisplay);
    visit(o.InLimbo);
    visit(o.IsSelected);
    visit(o.HasParachute);
    visit(o.OnBridge);
    visit(o.IsFalling);
    visit(o.HasAttachedAnim);
    visit(o.IsFatalFall);
    visit(o.IsActive);
    visit(o.IsInLogic);
    visit(o.IsVisible);
    visit(o.Layer);
    visit(o.Coord.X);
    visit(o.Coord.Y);
    visit(o.Coord.Z);
}

// The fields a load writes, as bytes (a load-form object may hold anything
// before it is read), so that a failed load can put them back.
class FieldCopy {
public:
    explicit FieldCopy(ObjectClass& object)
        : Object(object)
    {
        Keep(Object.ID);
        Keep(Object.Reserved1);
        Keep(Object.Dirty);
        // One bit per flag: a techno that is no foot object gives 1 + 2 = 3. Restore unpacks the
        // same bits.
        Flags = static_cast<uint8_t>(Object.IsTechno | (Object.IsObject << 1) | (Object.IsFoot << 2));
        Object_Fields(Object, [this](auto& field) { Keep(field); });
    }

    void Restore()
    {
        // The kept bytes carry no names, so the calls to Put must follow the order of the calls to
        // Keep exactly.
        Kept.Rewind();
        Put(Object.ID);
        Put(Object.Reserved1);
        Put(Object.Dirty);
        Object.IsTechno = Flags & 1;
        Object.IsObject = (Flags >> 1) & 1;
        Object.IsFoot = (Flags >> 2) & 1;
        Object_Fields(Object, [this](auto& field) { Put(field); });
    }

private:
    template <class T>
    void Keep(const T& field) { Kept.Keep(field); }
    template <class T>
    void Put(T& field) { Kept.Put(field); }

    ObjectClass& Object;
    FieldBytes Kept;
    uint8_t Flags = 0;
};

// dx² + dy² + dz²: each square fits 64 bits unsigned, the sum stops at the
// largest value.
uint64_t Sum_Of_Squares(const Coordinate& a, const Coordinate& b, bool with_height)
{
    // Widened before subtracting: 2,000,000,000 minus -2,000,000,000 does not fit 32 bits.
    const int64_t deltas[3] = {int64_t{a.X} - b.X, int64_t{a.Y} - b.Y, with_height ? int64_t{a.Z} - b.Z : 0};
    uint64_t sum = 0;
    for (const int64_t delta : deltas) {
        const uint64_t size = static_cast<uint64_t>(delta < 0 ? -delta : delta);
        const uint64_t square = size * size;
        // Compares with the room left instead of adding first, since an unsigned sum that wrapped
        // round would make a far object look near.
        sum = square > std::numeric_limits<uint64_t>::max() - sum ? std::numeric_limits<uint64_t>::max()
                                                                   : sum + square;
    }
    return sum;
}

int64_t Root_Of(uint64_t sum)
{
    // At the sum's cap the root is about 4,294,967,296, which needs the 64-bit result; callers
    // that answer 32 bits saturate it.
    return static_cast<int64_t>(Fast_Sqrt(static_cast<double>(sum)));
}

// A building is reached at its foundation's edge rather than its centre.
int32_t Distance_Past_Foundation(int64_t distance, const ObjectClass& other)
{
    if (other.Get_RTTI() == RTTI_BUILDING) {
        if (const auto* type = dynamic_cast<const BuildingTypeClass*>(other.Get_Type())) {
            // A 3 by 2 foundation takes off (3 + 2) x 64 = 320, so a centre distance of 1000
            // becomes 680 and one of 200 becomes 0.
            distance -= int64_t{Foundation_Width(type->Foundation) + Foundation_Height(type->Foundation)} * 64;
            distance = std::max<int64_t>(distance, 0);
        }
    }
    return Saturate_32(distance);
}

void Remove_Every(DynamicVectorClass<AbstractClass*>& list, AbstractClass* object)
{
    // Each Delete takes out one entry, so the loop also clears an object listed more than once.
    while (list.Delete(object) >= 0) {
    }
}

// A new object: in limbo, active, strength 255, sounds empty, no links.
void Start_Empty(ObjectClass& o)
{
    o.Reserved3 = 0;
    o.Reserved4 = 0;
    o.FallRate = 0;
    o.Next = nullptr;
    o.AttachedTag = nullptr;
    o.AttachedBomb = nullptr;
    // Both constructors come through here, so the destructor can stop the handles even on an
    // object that was never loaded.
    AudioHandle_Init(o.AmbientSoundHandle);
    AudioHandle_Init(o.CustomSoundHandle);
    o.CustomSound = -1;
    o.IsBombed = false;
    o.Strength = 255;
    o.EstimatedStrength = 255;
    o.IsDown = false;
    o.IsToDisplay = false;
    o.InLimbo = true;
    o.IsSelected = false;
    o.HasParachute = false;
    o.OnBridge = false;
    o.IsFalling = false;
    o.HasAttachedAnim = false;
    o.IsFatalFall = false;
    o.IsActive = true;
    // AI tells a change of layer by Get_Layer, not by this start value.
    o.Layer = -1;
    o.IsInLogic = false;
    o.IsVisible = true;
    o.Coord = Coordinate(0, 0, 0);
    o.Trail = nullptr;
}

}  // namespace

ObjectClass::ObjectClass()
{
    Start_Empty(*this);
    // The destructor takes back each of these listings; a list added here must be added there too.
    Objects.Add(this);
    ObjectTrackers.Add(this);
    TypeTrackers.Add(this);
    TagTrackers.Add(this);
    IsObject = true;
}

// Joins no list. The fields start as a new object's, so that an object whose
// load fails can still be destroyed.
ObjectClass::ObjectClass(const NoInitClass& marker)
    : AbstractClass(marker)
{
    Start_Empty(*this);
    IsObject = true;
}

// Every listing goes, so that no list is left holding a freed object: the
// logic list and the display layers too, whatever the flags say, for an
// object deleted outside a game (or read from a damaged save) never left
// the map.
ObjectClass::~ObjectClass()
{
    Remove_Every(DeadObjects, this);
    while (Objects.Delete(this) >= 0) {
    }
    while (Logic.Delete(this) >= 0) {
    }
    IsInLogic = false;
    for (LayerClass& layer : DisplayClass::Layer) {
        while (layer.Delete(this) >= 0) {
        }
    }
    Layer = LAYER_NONE;
    Remove_Every(ObjectTrackers, this);
    Remove_Every(TypeTrackers, this);
    Remove_Every(TagTrackers, this);
    Next = nullptr;
    IsActive = false;
    // The handles are members and end with the object, so the sounds must stop before the memory
    // goes.
    AudioHandle_Stop_Now(AmbientSoundHandle);
    AudioHandle_Stop_Now(CustomSoundHandle);
    if (Trail != nullptr) {
        if (ObjectRows.Release_Trail != nullptr) {
            ObjectRows.Release_Trail(*Trail);
        }
        Trail = nullptr;
    }
}

HRESULT ObjectClass::Load(IStream* stream)
{
    LoadStream in(stream);
    return Load_Object(in);
}

void ObjectClass::Save_Object(SaveStream& stream, bool clear_dirty)
{
    // The common part comes first, as Load_Object reads it first.
    Save_Common(stream, clear_dirty);
    Object_Fields(*this, [&stream](const auto& field) { Transfer(stream, field); });
}

// A failure puts every field back as it was and takes back what the load
// asked of the fix-up manager, so no request points into a half-read object.
FixupMark::FixupMark()
    : Requests(SwizzleManager.Requests.Count())
    , Registrations(SwizzleManager.Registrations.Count())
{
}

void FixupMark::Undo() const
{
    // Entries go from the end, so those queued before the mark keep their places: with a mark of
    // 10 and a count of 13, entries 12, 11 and 10 are dropped. This relies on new entries being
    // appended and on no older one being removed in between.
    while (SwizzleManager.Requests.Count() > Requests) {
        SwizzleManager.Requests.Delete(SwizzleManager.Requests.Count() - 1);
    }
    while (SwizzleManager.Registrations.Count() > Registrations) {
        SwizzleManager.Registrations.Delete(SwizzleManager.Registrations.Count() - 1);
    }
}

HRESULT ObjectClass::Load_Object(LoadStream& stream)
{
    // Mark and copy must both be taken before Load_Common, which already writes the ID and the
    // flags.
    const FixupMark mark;
    FieldCopy before(*this);

    HRESULT result = Load_Common(stream);
    if (SUCCEEDED(result)) {
        Object_Fields(*this, [&stream](auto& field) { Transfer(stream, field); });
        result = stream.Result();
    }
    if (FAILED(result)) {
        before.Restore();
        mark.Undo();
        return result;
    }
    // Reset only after success, as none of these is in the record; after a failure the object
    // still has its earlier handles and trail.
    AudioHandle_Init(AmbientSoundHandle);
    AudioHandle_Init(CustomSoundHandle);
    Trail = nullptr;
    return S_OK;
}

void ObjectClass::Detach(AbstractClass* target, bool all)
{
    if (target == nullptr) {
        return;
    }
    // The tag is let go whatever `all` says, and its count of attached objects goes down by one.
    if (AttachedTag != nullptr && static_cast<AbstractClass*>(AttachedTag) == target) {
        if (ObjectRows.Tag_Attach_Count != nullptr) {
            ObjectRows.Tag_Attach_Count(*AttachedTag, -1);
        }
        AttachedTag = nullptr;
    }
    // Unlinks the target from the chain: with A, B, C linked, detaching B from A makes A point to
    // C. The target's own Next must still be intact, so this has to happen before its destructor
    // clears it.
    if (all && Next != nullptr && static_cast<AbstractClass*>(Next) == target) {
        Next = Next->Next;
    }
}

void ObjectClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    // IDs are added rather than addresses, which differ from machine to machine. A null link adds
    // nothing.
    if (Next != nullptr) {
        crc.Add_Long(static_cast<IRTTITypeInfo*>(Next)->Fetch_ID());
    }
    if (AttachedTag != nullptr) {
        crc.Add_Long(static_cast<IRTTITypeInfo*>(AttachedTag)->Fetch_ID());
    }
    crc.Add_Long(Strength);
    crc.Add_Bool(IsDown);
    // Selection and redraw are the local player's: other machines differ.
    if (Session.Type == GAME_NORMAL || Session.Type == GAME_SKIRMISH) {
        crc.Add_Bool(IsToDisplay);
        crc.Add_Bool(IsSelected);
    }
    for (const bool flag : {InLimbo, HasParachute, OnBridge, IsFalling, IsFatalFall, IsActive}) {
        crc.Add_Bool(flag);
    }
    crc.Add_Long(Coord.X);
    crc.Add_Long(Coord.Y);
    crc.Add_Long(Coord.Z);
}

void ObjectClass::AI()
{
    if (!InLimbo) {
        const ObjectTypeClass* const type = Get_Type();
        if (type != nullptr && type->AmbientSound != -1) {
            VocClass::Play_At(type->AmbientSound, Coord, AmbientSoundHandle);
        }
        if (CustomSound != -1) {
            VocClass::Play_At(CustomSound, Coord, CustomSoundHandle);
        }
    }
    if (!IsFalling) {
        return;
    }

    // The move uses the rate of the frame before.
    const int32_t layer = Get_Layer();
    // Height and rate may come from a damaged save.
    Set_Z(Saturate_32(int64_t(Get_Z()) + FallRate));

    // At or below the ground the object is set exactly on it, so a fast fall does not leave it
    // beneath the surface.
    if (Get_Height() <= 0) {
        Set_Height(0);
        IsFalling = false;
        Per_Cell_Process(2);
        if (ObjectRows.Attached_Anims_Landed != nullptr) {
            ObjectRows.Attached_Anims_Landed(*this);
        }
    }
    // Asked only now because Per_Cell_Process or the landing hook may have put the object in
    // limbo; it must not be submitted to a layer again below.
    if (InLimbo) {
        GameMap.Remove(this);
        return;
    }

    // The rate may come from a damaged save: it stops at the 32-bit floor.
    if (HasParachute) {
        // Falling rates are negative, so std::max sets the fastest fall: with a limit of -3, a
        // rate of -3 becomes -4 and is brought back to -3.
        FallRate = FallRate > std::numeric_limits<int32_t>::min() ? FallRate - 1 : FallRate;
        if (Rules != nullptr) {
            FallRate = std::max(FallRate, Rules->ParachuteMaxFallRate);
        }
    } else {
        // The cast cuts toward zero, so the step depends on the sign: 10 goes to 8.6 and then 8,
        // while -1 goes to -2.4 and then -2.
        FallRate = static_cast<int32_t>(std::max(FallRate - 1.4, double(std::numeric_limits<int32_t>::min())));
        if (Rules != nullptr) {
            FallRate = std::max(FallRate, Rules->NoParachuteMaxFallRate);
        }
    }
    // The layer lists are separate, so an object whose height took it into another layer must
    // leave the old list and join the new one. `layer` was read before the move for this
    // comparison.
    if (Get_Layer() != layer) {
        GameMap.Remove(this);
        GameMap.Submit(this);
    }
    if (IsFalling) {
        return;
    }

    // Landed this frame.
    if (IsFatalFall && Strength > 0) {
        // The damage equals all the strength left, so 200 remaining means a hit of 200. An object
        // already at zero is not hit again.
        int32_t damage = Strength;
        Take_Damage(damage, 0, Rules != nullptr ? Rules->C4Warhead : nullptr, nullptr, true, true);
    }
    if (Get_RTTI() == RTTI_ANIM && ObjectRows.Anim_Landed != nullptr) {
        ObjectRows.Anim_Landed(*this);
    }
}

void ObjectClass::Fall()
{
    IsFalling = true;
    IsFatalFall = true;
    // The marks and the layer listing are taken off while OnBridge still has the value they were
    // made with, and put back after it is cleared. Clearing it first could make the removal look
    // in the wrong place.
    Mark(MARK_UP);
    GameMap.Remove(this);
    OnBridge = false;
    GameMap.Submit(this);
    Mark(MARK_DOWN);
    if (IsFoot && ObjectRows.Foot_Fall != nullptr) {
        ObjectRows.Foot_Fall(*this);
    }
}

void ObjectClass::Un_Init()
{
    // The bomb is released while AttachedBomb and the object's other links still stand; the
    // detaching comes after.
    if (AttachedBomb != nullptr && ObjectRows.Release_Bomb != nullptr) {
        ObjectRows.Release_Bomb(*this);
    }
    Detach_This_From_All(this, true);
    Remove_From_Map();
    // The object is not freed here. While it waits in DeadObjects, the cleared flag keeps
    // MissionClass::AI from running its handlers.
    IsActive = false;
    DeadObjects.Add(this);
}

void ObjectClass::Detach_All(bool all)
{
    if (Trail != nullptr) {
        if (ObjectRows.Release_Trail != nullptr) {
            ObjectRows.Release_Trail(*Trail);
        }
        Trail = nullptr;
    }

    if (all) {
        Unselect();
    } else {
        const HouseClass* const owner = Owner_House();
        // In a partial detach the selection survives for an object under the player's control and
        // for a techno the player senses; anything else is unselected.
        const bool kept = (owner != nullptr && owner->Is_Player_Control()) ||
                          (IsTechno && ObjectRows.Player_Senses != nullptr && ObjectRows.Player_Senses(*this));
        if (!kept) {
            Unselect();
        }
    }

    // The view must not go on following an object that others are letting go of.
    if (GameMap.Follow_Object() == this) {
        GameMap.Set_Follow_Object(nullptr);
    }
    Detach_This_From_All(this, all);
}

// North (0) when there is no other object.
DirStruct ObjectClass::Direction_To(const ObjectClass* other) const
{
    if (other == nullptr) {
        return DirStruct();
    }
    const Coordinate a = Center_Coord();
    const Coordinate b = other->Center_Coord();
    // Y is taken as own minus other and X as other minus own, because Y grows downward on the map
    // while the angle grows upward. A target 100 lower in Y with equal X gives atan2(100, 0), a
    // quarter turn.
    const double angle =
        Fast_Atan2(static_cast<double>(int64_t{a.Y} - b.Y), static_cast<double>(int64_t{b.X} - a.X));
    return DirStruct::From_Radians(angle);
}

bool ObjectClass::Is_Type_Named(const char* name) const
{
    const ObjectTypeClass* const type = Get_Type();
    return type != nullptr && type->Is_Named(name);
}

int32_t ObjectClass::Distance_To(const ObjectClass* other) const
{
    if (other == nullptr) {
        return 0;
    }
    // Measured between centres with height included; Horizontal_Distance_To differs only in
    // leaving height out.
    return Distance_Past_Foundation(Root_Of(Sum_Of_Squares(Center_Coord(), other->Center_Coord(), true)), *other);
}

int32_t ObjectClass::Horizontal_Distance_To(const ObjectClass* other) const
{
    if (other == nullptr) {
        return 0;
    }
    return Distance_Past_Foundation(Root_Of(Sum_Of_Squares(Center_Coord(), other->Center_Coord(), false)), *other);
}

int32_t ObjectClass::Distance_Squared_To(const ObjectClass* other) const
{
    if (other == nullptr) {
        return 0;
    }
    // Neither height nor the foundation counts here. The answer stops at 2,147,483,647, which is
    // passed from a distance of 46,341 on, so all farther objects compare as equal.
    return Saturate_32(Sum_Of_Squares(Center_Coord(), other->Center_Coord(), false));
}

int32_t ObjectClass::Distance_Squared_To_Coord(const Coordinate& coord) const
{
    return Saturate_32(Sum_Of_Squares(Center_Coord(), coord, false));
}

void ObjectClass::Set_Z(int32_t z)
{
    // The marks depend on where the object stands, so they come off at the old height and go back
    // at the new one.
    if (IsDown) {
        Mark(MARK_UP);
        Coord.Z = z;
        Mark(MARK_DOWN);
    } else {
        Coord.Z = z;
    }
}

void ObjectClass::Set_Custom_Sound(int32_t sound)
{
    // A new sound starts at the next AI outside limbo; only -1 acts at once, by stopping the
    // handle.
    CustomSound = sound;
    if (sound == -1) {
        AudioHandle_Stop(CustomSoundHandle);
    }
}

// Grown over the list from its last entry to its first, in leptons.
TRect<int32_t> ObjectClass::Bounding_Rect_Of(const DynamicVectorClass<ObjectClass*>& list)
{
    if (list.Count() == 0) {
        return TRect<int32_t>(0, 0, 0, 0);
    }
    // Starts as an empty rectangle at the first entry. 64-bit values keep the spans exact until
    // the end.
    int64_t x = list[0]->Coord.X;
    int64_t y = list[0]->Coord.Y;
    int64_t width = 0;
    int64_t height = 0;
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
        const int64_t ox = list[i]->Coord.X;
        const int64_t oy = list[i]->Coord.Y;
        if (ox < x) {
            // Moving the near edge widens the rectangle by the same amount, so the far edge stays:
            // x 100 and width 50 with an entry at 70 become x 70 and width 80, still ending at
            // 150.
            width += x - ox;
            x = ox;
        }
        if (oy < y) {
            height += y - oy;
            y = oy;
        }
        if (ox > x + width) {
            width = ox - x;
        }
        if (oy > y + height) {
            height = oy - y;
        }
    }
    // x and y are copies of 32-bit coordinates and fit; a span between extreme coordinates may
    // not, hence the saturation.
    return TRect<int32_t>(static_cast<int32_t>(x), static_cast<int32_t>(y), Saturate_32(width), Saturate_32(height));
}

// (0, 0, 0) for an empty list.
Coordinate ObjectClass::Centroid_Of(const DynamicVectorClass<ObjectClass*>& list)
{
    const int32_t count = list.Count();
    if (count == 0) {
        return Coordinate(0, 0, 0);
    }
    // 64-bit sums, since a few large coordinates would overflow 32 bits. The averages fit again,
    // and the division cuts toward zero: a sum of -3 over 2 entries gives -1.
    int64_t x = 0;
    int64_t y = 0;
    int64_t z = 0;
    for (int32_t i = 0; i < count; ++i) {
        x += list[i]->Coord.X;
        y += list[i]->Coord.Y;
        z += list[i]->Coord.Z;
    }
    return Coordinate(static_cast<int32_t>(x / count), static_cast<int32_t>(y / count),
                      static_cast<int32_t>(z / count));
}

// Walked from the last entry, replacing only on a strictly smaller distance:
// of equal ones the later entry wins.
ObjectClass* ObjectClass::Nearest_To(const DynamicVectorClass<ObjectClass*>& list, const Coordinate& coord)
{
    ObjectClass* nearest = nullptr;
    int64_t best = 0;
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
        // Uses Coord rather than the centre and takes nothing off for foundations, so the result
        // can differ from a ranking by Distance_To. Roots are cut to whole numbers: 10.2 and 10.9
        // both count as 10 and tie.
        const int64_t distance = Root_Of(Sum_Of_Squares(list[i]->Coord, coord, true));
        // The null test accepts the first entry looked at, so the start value of `best` is never
        // compared. An empty list gives null.
        if (nearest == nullptr || distance < best) {
            nearest = list[i];
            best = distance;
        }
    }
    return nearest;
}
