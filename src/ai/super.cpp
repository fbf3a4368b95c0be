#include "ai/super.h"

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "objects/core/fix_up_mark.h"
#include "objects/core/record_fields.h"
#include "objects/effects/anim.h"
#include "rules/super_weapon_type.h"

namespace {

// The record after the common part and the type's key, in field order.
// The display name is the type's, so the record holds only whether the
// super has taken it; the flash time belongs to the running clock and is not
// kept.
template <class Stream, class Super>
void Super_Fields(Stream& s, Super& super, uint8_t& named)
{
    Transfer(s, super.House);
    auto countdown = [&s](auto& word) { Transfer(s, word); };
    record_fields::Countdown_Fields(super.RechargeTimer, countdown);
    Transfer(s, named);
    Transfer(s, super.IsFlashing);
    Transfer(s, super.IsBuildingBound);
    Transfer(s, super.ChronoMapCell.X);
    Transfer(s, super.ChronoMapCell.Y);
    Transfer(s, super.Anim);
    Transfer(s, super.IsAnimTracked);
    Transfer(s, super.IsPresent);
    Transfer(s, super.IsOneTime);
    Transfer(s, super.IsReady);
    Transfer(s, super.IsSuspended);
    Transfer(s, super.LastStage);
    Transfer(s, super.DrainState);
}

// The highest clock stage the sidebar shows.
constexpr int32_t LAST_STAGE = 54;

// The type's display name, as a fix-up of the name field takes it.
void* Type_Name(AbstractClass* object)
{
    auto* const type = dynamic_cast<SuperWeaponTypeClass*>(object);
    return type != nullptr ? const_cast<WideChar*>(type->UIText) : nullptr;
}

void Join(DynamicVectorClass<AbstractClass*>& list, AbstractClass* object)
{
    if (list.ID(object) < 0) {
        list.Add(object);
    }
}

}  // namespace

SuperClass::SuperClass(SuperWeaponTypeClass* type, HouseClass* house)
    : Type(type)
    , House(house)
    , RechargeTimer(0)
{
    Create_ID();
    SuperHeap.Add(this);
    HouseTrackers.Add(this);
    TypeTrackers.Add(this);
}

SuperClass::SuperClass()
    : RechargeTimer(0)
{
    SuperHeap.Add(this);
}

SuperClass::~SuperClass()
{
    AnimTrackers.Delete(this);
    EnabledSupers.Delete(this);
    SuperHeap.Delete(this);
    HouseTrackers.Delete(this);
    TypeTrackers.Delete(this);
}

HRESULT SuperClass::Load(IStream* stream)
{
    const FixUpMark mark;
    const int32_t first_request = SwizzleManager.Requests.Count();
    LoadStream in(stream);
    Load_Common(in);
    int32_t type_key = 0;
    in.Read(type_key);
    uint8_t named = 0;
    Super_Fields(in, *this, named);
    if (SUCCEEDED(in.Result()) && (named > 1 || LastStage < -1 || LastStage > LAST_STAGE || DrainState < -1 ||
                                   DrainState > DRAIN_ACTIVE)) {
        in.Fail(E_FAIL);
    }
    const auto clear = [this]() {
        Type = nullptr;
        House = nullptr;
        Anim = nullptr;
        UIName = u"";
    };
    if (FAILED(in.Result())) {
        return mark.Finish(in, clear);
    }
    SwizzleManager.Swizzle(type_key, reinterpret_cast<void**>(&Type),
                           [](AbstractClass* object) -> void* { return dynamic_cast<SuperWeaponTypeClass*>(object); });
    UIName = u"";
    if (named != 0 && type_key != 0) {
        SwizzleManager.Swizzle(type_key, reinterpret_cast<void**>(const_cast<WideChar**>(&UIName)), Type_Name);
    }
    FlashTime = 0;
    // A loaded super hears of its house, its type and its animation going,
    // as one made for a house does.
    Join(HouseTrackers, this);
    Join(TypeTrackers, this);
    for (int32_t i = first_request; i < SwizzleManager.Requests.Count(); ++i) {
        if (SwizzleManager.Requests[i].Pointer == &Anim) {
            Join(AnimTrackers, this);
        }
    }
    return S_OK;
}

HRESULT SuperClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    out.Write_Pointer(Type);
    uint8_t named = UIName != nullptr && UIName[0] != 0 ? 1 : 0;
    Super_Fields(out, *this, named);
    return out.Result();
}

void SuperClass::Detach(AbstractClass* target, bool all)
{
    AbstractClass::Detach(target, all);
    if (target == nullptr) {
        return;
    }
    if (target == House) {
        House = nullptr;
    }
    if (target == Type) {
        Type = nullptr;
    }
    if (target == Anim) {
        Anim = nullptr;
        IsAnimTracked = true;
    }
}

void SuperClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    crc.Add_Bool(IsPresent);
    crc.Add_Bool(IsOneTime);
    crc.Add_Bool(IsReady);
    crc.Add_Long(LastStage);
    crc.Add_Long(DrainState);
    crc.Add_Bool(IsBuildingBound);
    crc.Add_Bool(IsAnimTracked);
    if (Anim != nullptr) {
        crc.Add_Char(Anim->Loops);
        crc.Add_Long(Anim->ID);
    }
}

const Cell SuperClass::ChronoOffsets[9] = {Cell(0, 0),   Cell(1, 0),  Cell(1, -1), Cell(0, -1), Cell(-1, -1),
                                           Cell(-1, 0), Cell(-1, 1), Cell(0, 1),  Cell(1, 1)};
