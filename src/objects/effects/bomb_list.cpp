/*
 * Keeps the planted bombs and the technos that can spot them, and answers the game's calls about
 * bombs through the free functions at the end. BombList_Plant ties bomb and carrier together, and
 * BombList_AI then deletes spent bombs, updates which icons the local player sees and keeps the
 * ticking going. Detonating or disarming only marks a bomb spent; its memory goes in a later pass
 * of BombList_AI. The lists hold plain pointers, so an object leaving the game must go through
 * BombList_Detach.
 */
#include "objects/effects/bomb_list.h"

#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "foundation/countdown.h"
#include "game/audio/voc.h"
#include "objects/core/object.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/effects/bomb.h"
#include "rules/rules.h"

void BombListClass::BombList_Plant(TechnoClass* planter, ObjectClass* target)
{
    // Only infantry can plant, and a carrier holds one bomb at a time; otherwise the call does
    // nothing.
    if (planter == nullptr || planter->Get_RTTI() != RTTI_INFANTRY || target == nullptr ||
        target->AttachedBomb != nullptr) {
        return;
    }
    auto* const bomb = new BombClass;
    bomb->Planter = planter;
    bomb->House = planter->Owner_House();
    bomb->Target = target;
    bomb->StartFrame = GameFrame;
    bomb->DetonationFrame = GameFrame + (Rules != nullptr ? Rules->TavoTimedDelay : 0);
    bomb->Kind = BombClass::TIMED;
    // Carrier and bomb point at each other from here on; Release_Target undoes this side when the
    // bomb is spent.
    target->AttachedBomb = bomb;
    target->IsBombed = true;
    BombList_Add_Bomb(bomb);
    // Makes the next pass refresh visibility, so the new bomb's icon need not wait out the rest of
    // the period.
    SightCountdown = 0;
    // Only the planter's own player hears the bomb go on.
    if (Rules != nullptr && Rules->BombAttachSound != -1 && bomb->House != nullptr &&
        bomb->House->Is_Player_Control()) {
        AudioHandle none;
        AudioHandle_Init(none);
        VocClass::Play_At(Rules->BombAttachSound, target->Center_Coord(), none);
    }
}

void BombListClass::BombList_Add_Sighter(TechnoClass* techno)
{
    Sighters.Add(techno);
}

void BombListClass::BombList_Add_Bomb(BombClass* bomb)
{
    Planted.Add(bomb);
}

bool BombListClass::Is_Seen(const BombClass& bomb)
{
    if (bomb.House != nullptr && bomb.House->Is_Player_Control()) {
        return true;
    }
    // Target must not be null here; BombList_AI removes bombs without one before asking.
    const Coordinate at = bomb.Target->Center_Coord();
    for (int32_t i = 0; i < BombList.Sighters.Count(); ++i) {
        const TechnoClass* const sighter = BombList.Sighters[i];
        if (sighter == nullptr || sighter->Owner == nullptr || !sighter->Owner->Is_Player_Control()) {
            continue;
        }
        const TechnoTypeClass* const type = sighter->Techno_Type_Class();
        // BombSight counts cells of 256 leptons: a sight of 4 reaches 1024, and a bomb at exactly
        // 1024 is not seen.
        if (type != nullptr && Coord_Distance_3D(sighter->Center_Coord(), at) < type->BombSight * 256) {
            return true;
        }
    }
    return false;
}

// Every bomb is refreshed in the pass that finds the countdown run out; the
// icon is drawing only, so the refresh rate touches no shared state.
void BombListClass::BombList_AI()
{
    // The countdown stops at 0, and the pass that reaches 0 refreshes. Set back to 45, it brings
    // the next refresh 45 passes later.
    if (SightCountdown > 0) {
        --SightCountdown;
    }
    const bool refresh = SightCountdown == 0;
    // Runs from the end so that deleting an entry does not make the loop skip one that moves down.
    for (int32_t i = Planted.Count() - 1; i >= 0; --i) {
        BombClass* const bomb = Planted[i];
        if (bomb == nullptr) {
            Planted.Delete(i);
            continue;
        }
        // Detonate and Disarm leave Target null. The entry is taken out before the delete because
        // the destructor leaves Bombs but not Planted.
        if (bomb->Target == nullptr) {
            Planted.Delete(i);
            delete bomb;
            continue;
        }
        if (refresh) {
            if (auto* const techno = dynamic_cast<TechnoClass*>(bomb->Target)) {
                const bool seen = Is_Seen(*bomb);
                // The carrier is redrawn only when its visibility changes, not at each refresh.
                if (seen != techno->FlagK) {
                    techno->FlagK = seen;
                    techno->Mark_For_Redraw();
                }
            }
        }
        bomb->Update_Ticking();
    }
    if (refresh) {
        SightCountdown = SIGHT_PERIOD;
    }
}

void BombListClass::BombList_Detach(AbstractClass* object, bool)
{
    if (object == nullptr) {
        return;
    }
    for (int32_t i = Planted.Count() - 1; i >= 0; --i) {
        if (static_cast<AbstractClass*>(Planted[i]) == object) {
            // Only the entry is dropped; the bomb itself is not deleted here.
            Planted.Delete(i);
        } else if (Planted[i] != nullptr && static_cast<AbstractClass*>(Planted[i]->Planter) == object) {
            // The bomb outlives its planter: it keeps its House, so it can still go off by time or
            // by that house's order, with no planter credited for the damage.
            Planted[i]->Planter = nullptr;
        }
    }
    for (int32_t i = Sighters.Count() - 1; i >= 0; --i) {
        if (static_cast<AbstractClass*>(Sighters[i]) == object) {
            Sighters.Delete(i);
        }
    }
}

void BombListClass::BombList_Clear()
{
    // Empties the lists without deleting the bombs or technos they point at.
    Planted.Clear();
    Sighters.Clear();
}

HRESULT BombListClass::BombList_Save(IStream* stream) const
{
    SaveStream out(stream);
    out.Write(Planted.Count());
    for (int32_t i = 0; i < Planted.Count(); ++i) {
        out.Write_Pointer(Planted[i]);
    }
    out.Write(Sighters.Count());
    for (int32_t i = 0; i < Sighters.Count(); ++i) {
        out.Write_Pointer(Sighters[i]);
    }
    return out.Result();
}

HRESULT BombListClass::BombList_Load(IStream* stream)
{
    LoadStream in(stream);
    // Cleared first and filled only after both key lists are read, so a failed load leaves both
    // lists empty.
    BombList_Clear();
    std::vector<int32_t> bombs;
    if (FAILED(in.Read_Words(bombs, Records_Left(stream, INT32_MAX / 4, 4)))) {
        return in.Result();
    }
    std::vector<int32_t> sighters;
    if (FAILED(in.Read_Words(sighters, Records_Left(stream, INT32_MAX / 4, 4)))) {
        return in.Result();
    }
    // Every entry is in place before a fix-up is queued: none moves after.
    for (size_t i = 0; i < bombs.size(); ++i) {
        Planted.Add(nullptr);
    }
    for (size_t i = 0; i < sighters.size(); ++i) {
        Sighters.Add(nullptr);
    }
    for (size_t i = 0; i < bombs.size(); ++i) {
        // A key that resolves to something other than a bomb leaves a null entry, which
        // BombList_AI removes on its next pass.
        SwizzleManager.Swizzle(bombs[i], reinterpret_cast<void**>(&Planted[int32_t(i)]),
                               [](AbstractClass* object) -> void* { return dynamic_cast<BombClass*>(object); });
    }
    for (size_t i = 0; i < sighters.size(); ++i) {
        Queue_Techno_Fixup(sighters[i], Sighters[int32_t(i)]);
    }
    return S_OK;
}

// ---- row answers ----

void Bomb_Plant(TechnoClass& firer, ObjectClass& target)
{
    BombList.BombList_Plant(&firer, &target);
}

void Bomb_Disarm_On(ObjectClass& target)
{
    if (target.AttachedBomb != nullptr) {
        // Disarm clears AttachedBomb on the carrier but leaves the bomb object alive for the list
        // to delete.
        target.AttachedBomb->Disarm();
    }
}

void Bomb_Update_Due(BombClass& bomb)
{
    if (bomb.Is_Ready()) {
        bomb.Detonate();
    }
}

void Bomb_Detonate(BombClass& bomb)
{
    bomb.Detonate();
}

namespace {

// The rules let a bomb of this kind be set off by order.
bool Detonation_Allowed(const BombClass& bomb)
{
    if (Rules == nullptr) {
        return false;
    }
    // Each kind has its own rule, so death bombs may be barred from the order while timed ones are
    // allowed, or the reverse. Without rules neither is.
    return bomb.Get_Kind() == BombClass::DEATH ? Rules->CanDetonateDeathBomb : Rules->CanDetonateTimeBomb;
}

}  // namespace

// Every machine decides the same from the event's house: a bomb of another
// house, or of a kind the rules keep, is left alone.
void Bomb_Detonate_Order(HouseClass& house, TechnoClass& object)
{
    BombClass* const bomb = object.AttachedBomb;
    // The house compared is the bomb's, not the carrier's, so a bomb on an enemy object obeys the
    // house that planted it.
    if (bomb == nullptr || bomb->House != &house || !Detonation_Allowed(*bomb)) {
        return;
    }
    bomb->Detonate();
}

bool Bomb_Is_Detonatable(const TechnoClass& carrier)
{
    const BombClass* const bomb = carrier.AttachedBomb;
    // Asks about the local player, so the answer can differ between machines; Bomb_Detonate_Order
    // checks the ordering house instead.
    return bomb != nullptr && bomb->House != nullptr && bomb->House->Is_Player_Control() && Detonation_Allowed(*bomb);
}

bool Bomb_Is_Armed_On(const ObjectClass& object)
{
    return object.AttachedBomb != nullptr && !object.AttachedBomb->IsDone;
}

void Bomb_Add_Spotter(TechnoClass& techno)
{
    BombList.BombList_Add_Sighter(&techno);
}

void Bomb_List_Run()
{
    BombList.BombList_AI();
}

void Bomb_List_Forget(AbstractClass* object, bool all)
{
    BombList.BombList_Detach(object, all);
}

void Bomb_List_Clear()
{
    BombList.BombList_Clear();
}
