/*
 * Plays an animation on the map: it starts a sound, steps through the frames at a timed rate,
 * deals damage and marks the ground on the way, and then loops, turns into a following type or
 * ends. The logic pass drives AI, which moves Stage and hands over to Stage_Moved and End_Of_Pass;
 * an animation that is over leaves through Un_Init. Coord is a place on the map while AttachedTo
 * is null and an offset from the object's centre otherwise, so code that changes AttachedTo has to
 * convert Coord with it. The free functions at the end create animations for particular events and
 * put the list in order after a load.
 */
#include "objects/effects/lightning_storm.h"
#include "objects/effects/anim.h"

#include <algorithm>
#include <array>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/countdown.h"
#include "foundation/crc.h"
#include "foundation/float_to_long.h"
#include "game/audio/voc.h"
#include "game/game_loop.h"
#include "game/logic.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/theater/isometric_tile_type.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"
#include "objects/effects/combat.h"
#include "rules/anim_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "ui/options.h"

// Hooks for effects that are carried out elsewhere. Each use below tests its pointer first, so a
// hook that is not set drops its effect and the animation plays on.
AnimStepRows AnimRows;

namespace {


// The crater of a ForceBigCraters type, in leptons.
constexpr int32_t BIG_CRATER = 300;

// The sound a type plays when it starts: "StartSound", else "Report".
int32_t Start_Sound_Of(const AnimTypeClass& type)
{
    // Only -1 means no sound; index 0 is a real one.
    return type.StartSound != -1 ? type.StartSound : type.Report;
}

// The saved fields after the object part, in record order. The type and
// the glued object are save keys; the converter goes as its index.
template <class Anim, class Visit>
void Anim_Fields(Anim& a, Visit&& visit)
{
    // Save and Load both walk this one list, so it is the record's layout: a field that is added,
    // dropped or moved shifts whatever follows it, and records written before no longer fit.
    visit(a.Stage);
    visit(a.StageTimer.Started);
    visit(a.StageTimer.Reserved);
    visit(a.StageTimer.Duration);
    visit(a.StageRate);
    visit(a.StageStep);
    visit(a.Type);
    visit(a.AttachedTo);
    visit(a.Reserved7);
    visit(a.ConverterIndex);
    visit(a.Reserved8);
    visit(a.Brightness);
    visit(a.ZAdjust);
    visit(a.YSortAdjust);
    visit(a.Destination.X);
    visit(a.Destination.Y);
    visit(a.Destination.Z);
    visit(a.Reserved9);
    visit(a.IsForeign);
    visit(a.IsTranslucentBoost);
    visit(a.IsCellAnim);
    visit(a.Reserved11);
    visit(a.Reserved12);
    Bounce_Fields(a.Bounce, visit);
    visit(a.Delay);
    visit(a.Accum);
    visit(a.DrawFlags);
    visit(a.IsBouncing);
    visit(a.Loops);
    visit(a.IsAirborne);
    visit(a.Reserved13);
    visit(a.IsSilent);
    visit(a.IsFogHidden);
    visit(a.IsFlamingStarted);
    visit(a.IsFinished);
    visit(a.IsFirstPass);
    visit(a.IsHidden);
    visit(a.IsPaused);
}

}  // namespace

std::vector<RowOwner> Anim_Missing_Rows()
{
    return {};
}

AnimClass::AnimClass()
    : Type(nullptr)
    , AttachedTo(nullptr)
    , Reserved7(-1)
    , Converter(nullptr)
    , ConverterIndex(-1)
    , Reserved8(false)
    , Brightness(1000)
    , ZAdjust(0)
    , YSortAdjust(0)
    , Destination(0, 0, 0)
    , Reserved9(0)
    , IsForeign(false)
    , IsTranslucentBoost(false)
    , IsCellAnim(false)
    , Reserved11(false)
    , Reserved12(0)
    , Delay(0)
    , Accum(1.0)
    , DrawFlags(DEFAULT_FLAGS)
    , IsBouncing(false)
    , Loops(1)
    , IsAirborne(false)
    , Reserved13(false)
    , IsSilent(false)
    , IsFogHidden(false)
    , IsFlamingStarted(false)
    , IsFinished(false)
    , IsFirstPass(true)
    , IsHidden(false)
    , IsPaused(false)
{
    AudioHandle_Init(KeptSound);
    AudioHandle_Init(SecondSound);
    // Joined here and not in the other constructor, so an animation without a type is listed too;
    // the destructor takes it out again.
    AnimList.Add(this);
}

// The loops argument multiplies the type's own LoopCount, and a z_adjust of 0 means the type's
// ZAdjust. A positive delay holds back the sound and the first frame until AI has counted it down.
AnimClass::AnimClass(AnimTypeClass* type, const Coordinate& coord, int32_t delay, int32_t loops, uint32_t flags,
                     int32_t z_adjust)
    : AnimClass()
{
    Type = type;
    Delay = std::max(delay, 0);
    DrawFlags = flags;
    Create_ID();
    IsActive = true;
    if (Type == nullptr) {
        // Nothing to play: it ends at its first pass.
        IsFinished = true;
        return;
    }
    YSortAdjust = Type->YSortAdjust;
    // Has to come before the Reverse case, which starts from LoopEnd: a LoopEnd that was not given
    // gets the frame count in this call.
    Compute_Stages();
    ZAdjust = z_adjust != 0 ? z_adjust : Type->ZAdjust;

    // Drawn once and used for both the timer and StageRate, since a second call could draw another
    // random rate.
    const int32_t rate = Type_Rate();
    StageTimer.Start(rate);
    StageRate = rate;
    Stage = 0;

    if (Type->Reverse) {
        Stage = Type->LoopEnd;
        StageStep = -1;
    }

    if (Type->IsMeteor || Type->Bouncer) {
        IsBouncing = true;
    }
    // The hook takes the coordinate and does the placing itself; without it even a bouncing type
    // is put straight on the map.
    if (IsBouncing && AnimRows.Bounce_Init != nullptr) {
        AnimRows.Bounce_Init(*this, coord);
    } else {
        Place_On_Map(coord, 0);
    }
    // Its frames run in the logic pass while it is on the map.
    if (!InLimbo) {
        Logic.Submit(this);
    }
    // Airborne layers fly at the flight level; the others keep the height
    // their creator gave.
    if ((Type->Layer == LAYER_AIR || Type->Layer == LAYER_TOP) && Rules != nullptr) {
        Set_Z(Rules->FlightLevel);
    }

    if (Rules != nullptr && Type == Rules->DropZoneAnim && PlayerPtr != nullptr) {
        // From leptons to whole cells, truncated: 1300 / 256 gives 5.
        const int32_t radius = Rules->DropZoneRadius / 256;
        GameMap.Reveal_Area(coord, radius, PlayerPtr, false, 0, false, false, false);
        GameMap.Reveal_Area(coord, radius, PlayerPtr, false, 0, false, false, true);
    }

    const int32_t times = loops < 2 ? 1 : loops;
    // Only the low byte of LoopCount counts, and the product is kept as a byte. A LoopCount of 3
    // with loops at 2 gives 6 passes; a LoopCount of -1 with loops at 1 gives 255, which
    // End_Of_Pass never counts down.
    const auto count = static_cast<uint8_t>((Type->LoopCount & 0xFF) * times);
    // A count of 0 still plays once.
    Loops = count <= 1 ? 1 : count;

    if (Delay == 0) {
        Start();
    }
}

AnimClass::~AnimClass()
{
    Detach_This_From_All(this, true);
    // The storm's lists hold clouds and bolts without owning them.
    LightningStorm::Forget(this);
    Release_Glued();
    if (GameActive) {
        if (AttachedTo != nullptr) {
            // Both calls need AttachedTo as it was, so it is cleared only after them.
            Let_Go_Of_Building();
            Release_Object(AttachedTo);
        }
        AttachedTo = nullptr;
        if (Type != nullptr && Type->IsVeins) {
            if (CellClass* const cell = GameMap.Cell_At_Coord(Center_Coord())) {
                cell->Flags2 &= ~CELL2_ANIMATED;
            }
        }
        Remove_From_Map();
    }
    if (Type != nullptr && Type->FreeAfterPlaying) {
        Type->Free_Image();
    }
    AudioHandle_Stop(KeptSound);
    AudioHandle_Stop(SecondSound);
    Type = nullptr;
    AttachedTo = nullptr;
    // ID -2 marks the secondary list's members; a loaded record may carry
    // it while in AnimList, so both are looked in.
    SecondaryAnims.Delete(this);
    AnimList.Delete(this);
}

// Learns the frame count and the largest frame from the image and stores them in the type, so all
// animations of that type share them. Stages of -1 means not known yet; once it is set, later
// calls return at once. Without an image it stays -1, and AI tries again on its later passes.
void AnimClass::Compute_Stages()
{
    if (Type == nullptr || Type->Stages != -1) {
        return;
    }
    const ShapeFile* const image = Type->Get_Image();
    if (image == nullptr) {
        return;
    }
    int32_t count = image->Get_Frame_Count();
    if (Type->Shadow) {
        // The second half of such a shape holds the shadows: 40 frames make 20 stages.
        count /= 2;
    }
    Type->Stages = count;
    int32_t largest = 0;
    // Starts below 0 so that the first frame is taken even when it is empty. Of several frames
    // with the same area the earliest stays.
    int32_t area = -1;
    for (int32_t frame = 0; frame < image->Get_Frame_Count(); ++frame) {
        const TRect<int> rect = Shape_Frame_Rect(image, frame);
        if (rect.Width * rect.Height > area) {
            area = rect.Width * rect.Height;
            largest = frame;
        }
    }
    Type->LargestFrame = largest;
    // The landed default of LoopEnd is 0, which no loop can mean.
    if (Type->LoopEnd <= 0) {
        Type->LoopEnd = count;
    }
}

// Gives the number of frames between two stages and needs a type. With a RandomRate range each
// call draws from the scenario's random numbers, so callers keep the result instead of asking
// twice. Scaling by the options comes last and applies to a drawn rate as well.
int32_t AnimClass::Type_Rate() const
{
    int32_t rate = Type->Rate;
    const Point2D range = Type->RandomRate;
    // (-1, -1) is no range, as is 0..0; a low end above the high one too.
    if (range.X >= 0 && range.Y >= 0 && (range.X != 0 || range.Y != 0) && range.X <= range.Y && Scen != nullptr) {
        rate = Scen->RandomNumber(range.X, range.Y);
    }
    if (Type->Normalized) {
        rate = Options.Scaled_Rate(rate);
    }
    return rate;
}

int32_t AnimClass::Stage_Count() const
{
    return Type != nullptr ? Type->Stages : -1;
}

int32_t AnimClass::Bounce_AI()
{
    // Without the hook the answer is 0, which AI reads as no contact with the ground.
    return AnimRows.Bounce_AI != nullptr ? AnimRows.Bounce_AI(*this) : 0;
}

// Runs when the delay is over: from the constructor if there was none, otherwise from AI. It runs
// again after each rest between loops, so the sound repeats then. Type must not be null.
void AnimClass::Start()
{
    const int32_t sound = Start_Sound_Of(*Type);
    if (!IsSilent && sound != -1) {
        VocClass::Play_At(sound, Center_Coord(), KeptSound);
    } else {
        AudioHandle_Stop(KeptSound);
    }
    AudioHandle_Stop(SecondSound);
    if (Type->XeloriteChainReaction && !IsSilent && AnimRows.Chain_Reaction != nullptr) {
        AnimRows.Chain_Reaction(*this);
    }
}

// One pass of the logic. Hiding, bouncing and trailing come before the delay test and so go on
// while the animation waits; only the stages wait for the delay and for IsPaused.
void AnimClass::AI()
{
    if (Type == nullptr) {
        Un_Init();
        return;
    }
    const int32_t sound = Start_Sound_Of(*Type);
    // The sound Start began follows the animation.
    if (!IsSilent && sound != -1 && Delay == 0) {
        VocClass::Play_Attached(Center_Coord(), KeptSound);
    }
    if (Type->IsFlamingGuy && AnimRows.Flaming_Guy != nullptr) {
        AnimRows.Flaming_Guy(*this);
    }
    if (Type->PsiWarning && AnimRows.Psi_Warning_Hidden != nullptr) {
        IsHidden = AnimRows.Psi_Warning_Hidden(*this);
    }
    // For a type with both keys this answer replaces the one from PsiWarning.
    if (Type->HideIfNoOre && AnimRows.Cell_Has_Resource != nullptr) {
        IsHidden = !AnimRows.Cell_Has_Resource(*this);
    }
    // Any contact with the ground, a bounce as well as the landing, seeds.
    if (IsBouncing && Bounce_AI() != 0 && Type->XeloriteSpawnType != nullptr) {
        Spawn_Xelorite();
    }
    if (IsActive && !IsFinished && Type->TrailerAnim != nullptr) {
        // A separation of 0 or less trails every frame, as 1 does.
        const int32_t separation = Type->TrailerSeperation;
        // Counted on the global frame, not from the animation's start: with a separation of 3,
        // trails appear on frames 3, 6, 9, so animations with the same separation trail together.
        if (separation <= 1 || GameFrame % separation == 0) {
            new AnimClass(Type->TrailerAnim, Center_Coord(), 0, 1, DEFAULT_FLAGS, 0);
        }
    }
    if (Type->IsAnimatedXelorite && AnimRows.Cell_Has_Resource != nullptr && !AnimRows.Cell_Has_Resource(*this)) {
        IsFinished = true;
    }
    // IsFinished is only a request. Detach and Anims_Post_Load set it while AnimList may be in the
    // middle of a walk, and the removal itself waits for this point.
    if (IsFinished) {
        Un_Init();
        return;
    }
    // A delay of 3 takes three passes: the third one calls Start, and the first stage step can
    // come on the fourth. The return keeps the stage still until then.
    if (Delay > 0) {
        if (--Delay == 0) {
            Start();
        }
        return;
    }
    Compute_Stages();
    if (IsPaused) {
        return;
    }
    // A StageRate of 0 holds the animation on its present stage, so it does not end by running out
    // of frames.
    if (StageTimer.Expired() && StageRate != 0) {
        Stage += StageStep;
        StageTimer.Start(StageRate);
        IsFirstPass = false;
        Stage_Moved();
    }
}

// Acts on the stage just reached. End_Of_Pass has to be last, since it may swap Type or end the
// animation, while the damage and the mark belong to the type that was playing.
void AnimClass::Stage_Moved()
{
    if (Type->Damage > 0.0) {
        const bool on_building = AttachedTo != nullptr && AttachedTo->Get_RTTI() == RTTI_BUILDING;
        // Collects fractions until a whole point is due. Accum starts at 1.0, so with a Damage of
        // 0.3 the first step makes 1.3, deals 1 and keeps 0.3; the next point falls on the fourth
        // step after the first is paid, once the sum passes 1 again. Glued to a building, each
        // step counts five times.
        Accum += on_building ? Type->Damage * 5.0 : Type->Damage;
        if (Accum >= 1.0 && !IsSilent) {
            const auto damage = static_cast<int32_t>(Float_To_Long(Accum));
            Accum -= damage;
            if (Rules != nullptr) {
                WarheadTypeClass* const warhead = Type->Is_Named("INVISO") ? Rules->C4Warhead : Rules->FlameDamage2;
                Combat_Damage_Area(Center_Coord(), damage, nullptr, warhead, true);
            }
        }
    }
    // Start + Stage is the shape frame on show, so the mark appears under the largest picture. A
    // LargestFrame of 0 leaves no mark.
    if (Type->LargestFrame != 0 && Type->Start + Stage == Type->LargestFrame && !IsBouncing) {
        Ground_Mark();
    }
    End_Of_Pass();
}

// Decides whether the stage just reached closes a pass, and then what follows: another loop, the
// Next type or the end.
void AnimClass::End_Of_Pass()
{
    const int32_t stages = Type->Stages;
    // LoopEnd counts from the shape's first frame, Stage from Start. With Start 10 and LoopEnd 30,
    // a pass that is not the last ends at Stage 20.
    const int32_t loop_end = Type->LoopEnd - Type->Start;
    // Loops of 0, as set by Stop_Loops_On, counts as the last pass too: the animation plays on to
    // its final stage instead of stopping short.
    const bool last = Loops <= 1;
    // A PingPong type only turns round at either end. It returns before Loops is counted, so it
    // plays until something else ends it.
    if (Type->PingPong) {
        const bool turn = last ? (Stage >= stages || Stage == 0) : (Stage >= loop_end || Stage == Type->Start);
        if (turn) {
            StageStep = -StageStep;
        }
        return;
    }
    bool ended = false;
    if (Type->Reverse) {
        // It counts down from LoopEnd: only the low end ends its pass.
        ended = Stage <= Type->LoopStart;
    } else if (!last) {
        ended = Stage >= loop_end;
    } else {
        ended = Stage >= stages || (Type->Shadow && Stage >= loop_end);
    }
    if (!ended) {
        return;
    }
    // 255 stands for endless and never runs down; 0 stays 0, so an animation told to stop does not
    // begin counting again.
    if (Loops != 0 && Loops != 255) {
        --Loops;
    }
    if (Loops > 0) {
        if (Type->Reverse) {
            Stage = Type->LoopEnd;
        } else {
            // Steps back by the length of the loop, which needs no correction for Start. With
            // Start 10, LoopStart 15 and LoopEnd 30, Stage 20 becomes 5, and 10 + 5 is frame 15.
            Stage += Type->LoopStart - Type->LoopEnd;
        }
        const Point2D rest = Type->RandomLoopDelay;
        if ((rest.X != 0 || rest.Y != 0) && rest.X <= rest.Y && Scen != nullptr) {
            // While the rest lasts Draw_It shows nothing. A draw of 0 means no rest, and then
            // Start is not called again.
            Delay = Scen->RandomNumber(rest.X, rest.Y);
        }
        return;
    }
    if (Type->Next != nullptr) {
        // The same object goes on as the following type. Loops is 0 here and stays so, which makes
        // the follower's first pass its last. Its stages are computed before use because it may
        // not have been shown yet.
        Type = Type->Next;
        Compute_Stages();
        Delay = 0;
        const int32_t rate = Type_Rate();
        StageRate = rate;
        StageTimer.Start(rate);
        Stage = Type->Start;
        return;
    }
    Un_Init();
}

void AnimClass::Ground_Mark()
{
    // Long animations (fires, smoke) leave no mark.
    if (Stage_Count() >= MARK_STAGE_LIMIT || (!Type->Scorch && !Type->Crater)) {
        return;
    }
    const ShapeFile* const image = Type->Get_Image();
    if (image == nullptr) {
        return;
    }
    const TRect<int> rect = Shape_Frame_Rect(image, Type->LargestFrame);
    const int32_t size = std::max(rect.Width, rect.Height);
    const Coordinate at = Center_Coord();
    bool crater = Type->Crater;
    if (Type->Scorch && Type->Crater && Scen != nullptr) {
        // Scales the draw to at least 0 and below 1, so scorch and crater are equally likely. The
        // number is drawn only when the type allows both; otherwise the random sequence is left
        // untouched.
        const double u = Scen->RandomNumber(0, 0x7FFFFFFE) * (1.0 / 2147483648.0);
        crater = u >= 0.5;
    }
    if (!crater) {
        if (AnimRows.Scorch != nullptr) {
            AnimRows.Scorch(at, size);
        }
        return;
    }
    if (AnimRows.Crater != nullptr) {
        AnimRows.Crater(at, Type->ForceBigCraters ? BIG_CRATER : size);
    }
}

// Tells the object that its animations are over, but only when no other one in AnimList is still
// glued to it: of two fires on a tank, the first to leave returns in the loop and the second one
// reports. Callers still have AttachedTo set, which is why this animation is skipped.
void AnimClass::Release_Object(ObjectClass* object)
{
    for (int32_t i = 0; i < AnimList.Count(); ++i) {
        if (AnimList[i] != this && AnimList[i]->AttachedTo == object) {
            return;
        }
    }
    object->Attached_Anim_Ended();
    object->HasAttachedAnim = false;
}

// A building holds its slot animations without tracking them: one that
// ends or moves away must leave its slot, or the slot points at nothing.
void AnimClass::Let_Go_Of_Building()
{
    if (AttachedTo != nullptr && AttachedTo->Get_RTTI() == RTTI_BUILDING) {
        AttachedTo->Detach(this, true);
    }
}

// The global detach of an animation tells only the animation trackers:
// animations glued to this one let go here.
void AnimClass::Release_Glued()
{
    // Members of either list can be glued to this one. Detach only marks them finished; they go in
    // a later pass of their own.
    for (DynamicVectorClass<AnimClass*>* list : {&AnimList, &SecondaryAnims}) {
        for (int32_t i = 0; i < list->Count(); ++i) {
            if ((*list)[i] != this && (*list)[i]->AttachedTo == this) {
                (*list)[i]->Detach(this, true);
            }
        }
    }
}

// Glues the animation to an object, or sets it free with null. With the object's centre at (1000,
// 1000, 0), an animation at (1100, 1000, 50) stores the offset (100, 0, 50) and from then on
// follows the object. Asking for the present object returns early, else its centre would be
// subtracted again.
void AnimClass::Attach_To(ObjectClass* object)
{
    if (object == AttachedTo) {
        return;
    }
    // Taken off the map's lists before its position and owner change, and entered again at the end
    // if it is not in limbo.
    GameMap.Remove(this);
    if (AttachedTo != nullptr) {
        // The stored coordinate is an offset: it becomes a place again.
        Coord = Coord + AttachedTo->Center_Coord();
        Let_Go_Of_Building();
        Release_Object(AttachedTo);
    }
    AttachedTo = nullptr;
    if (object != nullptr) {
        Coord = Coord - object->Center_Coord();
        object->HasAttachedAnim = true;
        AttachedTo = object;
    }
    if (!InLimbo) {
        GameMap.Submit(this);
    }
}

void AnimClass::Stop_Loops_On(ObjectClass* object)
{
    for (int32_t i = 0; i < AnimList.Count(); ++i) {
        if (AnimList[i]->AttachedTo == object) {
            // Makes the present pass the last one; the animation still plays it out.
            AnimList[i]->Loops = 0;
        }
    }
}

void AnimClass::Atom_Damage_At(const Cell& cell)
{
    if (Rules == nullptr) {
        return;
    }
    // The middle of the cell at height 0: cell (10, 20) gives (2688, 5248, 0).
    const Coordinate at(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    Combat_Damage_Area(at, Rules->AtomDamage, nullptr, Rules->NukeWarhead, true);
}

// The way out when the object itself goes: unlike Attach_To with null, it neither calls
// Attached_Anim_Ended nor clears HasAttachedAnim on the target.
void AnimClass::Detach(AbstractClass* target, bool all)
{
    ObjectClass::Detach(target, all);
    if (target != nullptr && target == static_cast<AbstractClass*>(AttachedTo)) {
        // The offset becomes a place, so it ends where it was.
        Coord = Center_Coord();
        AttachedTo = nullptr;
        GameMap.Remove(this);
        IsFinished = true;
    }
}

// Asks the glued object, which may be an animation that asks its own in turn. Such a chain must
// not close on itself, or the calls never end; Anims_Post_Load cuts rings that a save brings in.
Coordinate AnimClass::Center_Coord() const
{
    return AttachedTo != nullptr ? Coord + AttachedTo->Center_Coord() : Coord;
}

int32_t AnimClass::Get_Z() const
{
    return AttachedTo != nullptr ? Coord.Z + AttachedTo->Get_Z() : Coord.Z;
}

int32_t AnimClass::Get_Layer() const
{
    return Type != nullptr ? static_cast<int32_t>(Type->Layer) : static_cast<int32_t>(LAYER_GROUND);
}

ObjectTypeClass* AnimClass::Get_Type() const
{
    return Type;
}

int32_t AnimClass::Sort_Y() const
{
    return ObjectClass::Sort_Y() + YSortAdjust;
}

bool AnimClass::Remove_From_Map()
{
    // The cell's mark is cleared even when the base class then reports that nothing was removed.
    if (Type != nullptr && Type->IsVeins) {
        if (CellClass* const cell = GameMap.Cell_At_Coord(Center_Coord())) {
            cell->Flags2 &= ~CELL2_ANIMATED;
        }
    }
    if (!ObjectClass::Remove_From_Map()) {
        return false;
    }
    Logic.Remove(this);
    GameMap.Remove(this);
    return true;
}

void AnimClass::Un_Init()
{
    // A second call does nothing, so the stop sound is not played twice.
    if (!IsActive) {
        return;
    }
    // Comes first: it turns the offset into a place, which the stop sound below needs, and lets
    // the object know while it is still attached.
    Attach_To(nullptr);
    Release_Glued();
    AudioHandle_Stop(KeptSound);
    if (!IsSilent && Type != nullptr && Type->StopSound != -1) {
        // Played on a handle of its own, since the destructor stops KeptSound and SecondSound and
        // would cut the sound off.
        AudioHandle stop;
        AudioHandle_Init(stop);
        VocClass::Play_At(Type->StopSound, Center_Coord(), stop);
    }
    ObjectClass::Un_Init();
}

// The cells are static and shared by all animations, so the result holds only until the next call.
// The second entry marks the end of the list.
const Cell* AnimClass::Occupy_List(bool) const
{
    static std::array<Cell, 2> cells;
    const Coordinate at = Center_Coord();
    cells[0] = Cell(at.X / 256, at.Y / 256);
    cells[1] = Cell(0x7FFF, 0x7FFF);
    return cells.data();
}

uint32_t AnimClass::Drawing_Flags() const
{
    uint32_t flags = DrawFlags | (IsTranslucentBoost ? 4u : 0u);
    if (Type != nullptr && Type->TranslucencyDetailLevel <= Options.DetailLevel) {
        if (Type->Translucent) {
            // Fades out as it plays. With 20 stages, stages 5 to 8 add 2, stages 9 to 12 add 4 and
            // later ones add 6, the same bits as a fixed Translucency of 25, 50 and 75. The bits
            // are joined to those already set, so IsTranslucentBoost with an added 2 also gives 6.
            const double stages = Type->Stages;
            if (Stage > 0.6 * stages) {
                flags |= 6;
            } else if (Stage > 0.4 * stages) {
                flags |= 4;
            } else if (Stage > 0.2 * stages) {
                flags |= 2;
            }
        } else if (Type->Translucency == 25) {
            flags |= 2;
        } else if (Type->Translucency == 50) {
            flags |= 4;
        } else if (Type->Translucency == 75) {
            flags |= 6;
        }
    }
    if ((flags & 1) == 0) {
        flags |= 0x800;
    }
    return flags;
}

void AnimClass::Draw_It(const Point2D& point, const TRect<int32_t>& clip)
{
    if (Type == nullptr || Delay > 0 || IsHidden) {
        return;
    }
    // At a low frame rate types with a DetailLevel above 1 are left out; this affects drawing
    // only, and AI keeps them running.
    if ((LastFramesPerSecond < Detail_Rate_Threshold() && Type->DetailLevel > 1) ||
        Type->DetailLevel > Options.DetailLevel || (IsFogHidden && Type->ShouldFogRemove)) {
        return;
    }
    const ShapeFile* const image = Type->Get_Image();
    if (image == nullptr) {
        return;
    }
    ConvertClass* const converter = Converter != nullptr ? Converter : AnimDrawer;
    const Point2D at(point.X, point.Y - Tactical::Z_To_Pixels(Get_Height()));
    const TRect<int> window(clip.X, clip.Y, clip.Width, clip.Height);
    const int32_t frame = Type->Start + Stage;
    const auto flags = ShapeFlags(Drawing_Flags());
    Draw_Shape_Frame(DrawingSurface, converter, image, frame, &at, &window, flags, nullptr, ZAdjust, 0, Brightness,
                     nullptr, 0, 0, 0);
    // Each shadow lies Stages frames after its picture: with 20 stages, frame 5 has its shadow in
    // frame 25.
    if (Type->Shadow && Type->Stages > 0) {
        Draw_Shape_Frame(DrawingSurface, converter, image, frame + Type->Stages, &at, &window, flags, nullptr,
                         ZAdjust, 0, Brightness, nullptr, 0, 0, 0);
    }
}

void AnimClass::Compute_CRC(CRCAccumulator& crc) const
{
    ObjectClass::Compute_CRC(crc);
    for (const int32_t value : {Stage, StageRate, StageStep, Delay, ZAdjust, static_cast<int32_t>(DrawFlags),
                                static_cast<int32_t>(Loops), Destination.X, Destination.Y, Destination.Z}) {
        crc.Add_Long(value);
    }
    // IDs go in instead of pointers, because addresses differ from one run to the next; -1 stands
    // for none.
    crc.Add_Long(Type != nullptr ? Type->Fetch_ID() : -1);
    crc.Add_Long(AttachedTo != nullptr ? static_cast<IRTTITypeInfo*>(AttachedTo)->Fetch_ID() : -1);
    crc.Add_Double(Accum);
    for (const bool flag : {IsBouncing, IsSilent, IsFinished, IsPaused, IsHidden, IsAirborne, IsForeign}) {
        crc.Add_Bool(flag);
    }
}

HRESULT AnimClass::Save(IStream* stream, int32_t clear_dirty)
{
    ConverterIndex = -1;
    if (Converter != nullptr) {
        // Searches from the end, so the highest index wins where schemes share a converter. A
        // converter found in no scheme is saved as -1, and after loading the animation draws with
        // AnimDrawer.
        for (int32_t i = ColorSchemes.Count() - 1; i >= 0; --i) {
            if (ColorSchemes[i] != nullptr &&
                static_cast<ConvertClass*>(ColorSchemes[i]->Converter) == Converter) {
                ConverterIndex = i;
                break;
            }
        }
    }
    SaveStream out(stream);
    Save_Object(out, clear_dirty != 0);
    Anim_Fields(std::as_const(*this), [&out](const auto& field) { Transfer(out, field); });
    return out.Result();
}

HRESULT AnimClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const FixupMark mark;
    // Requests from this index on belong to this record, which lets the check below look at them
    // alone.
    const int32_t requests = SwizzleManager.Requests.Count();
    HRESULT result = Load_Object(in);
    if (SUCCEEDED(result)) {
        Anim_Fields(*this, [&in](auto& field) { Transfer(in, field); });
        result = in.Result();
    }
    // Every animation has a type: a record without one is damaged.
    bool typed = false;
    for (int32_t i = requests; SUCCEEDED(result) && i < SwizzleManager.Requests.Count(); ++i) {
        // Type cannot simply be tested for null here, since the pointer is resolved later; a
        // pending request for its address shows that the record named one.
        typed = typed || SwizzleManager.Requests[i].Pointer == static_cast<void*>(&Type);
    }
    if (SUCCEEDED(result) && !typed) {
        result = E_FAIL;
    }
    if (FAILED(result)) {
        // Withdraws the pointer requests of this record, so none of them is later written into an
        // object that failed to load. The two pointers may still hold saved keys and are cleared
        // as well.
        mark.Undo();
        Type = nullptr;
        AttachedTo = nullptr;
        IsActive = false;
        return result;
    }
    AudioHandle_Init(KeptSound);
    AudioHandle_Init(SecondSound);
    Converter = nullptr;
    // The index comes from the record and the scheme list may differ now, so it is checked before
    // use.
    if (ConverterIndex >= 0 && ConverterIndex < ColorSchemes.Count() && ColorSchemes[ConverterIndex] != nullptr) {
        Converter = ColorSchemes[ConverterIndex]->Converter;
    }
    return S_OK;
}

void Anims_Landed(ObjectClass& object)
{
    for (int32_t i = 0; i < AnimList.Count(); ++i) {
        if (AnimList[i]->AttachedTo == &object) {
            AnimList[i]->IsAirborne = false;
        }
    }
}

// Plays the animation again from its first stage after the landing, at the rate it already has,
// and adds a splash on water. Other kinds of object are ignored.
void Anim_Landed(ObjectClass& object)
{
    auto* const anim = dynamic_cast<AnimClass*>(&object);
    if (anim == nullptr || anim->Type == nullptr) {
        return;
    }
    anim->Stage = 0;
    anim->StageTimer.Start(anim->StageRate);
    const CellClass* const cell = GameMap.Cell_At_Coord(anim->Coord);
    if (cell != nullptr && cell->LandType == LAND_WATER && Rules != nullptr && Rules->SplashList.Count() > 0 &&
        Rules->SplashList[0] != nullptr) {
        const Coordinate at(anim->Coord.X, anim->Coord.Y, anim->Coord.Z + 3);
        new AnimClass(Rules->SplashList[0], at, 0, 1, AnimClass::DEFAULT_FLAGS, 0);
    }
}

void Attach_Parachute(ObjectClass& object, const Coordinate& coord)
{
    if (Rules == nullptr) {
        return;
    }
    const bool bullet = object.Get_RTTI() == RTTI_BULLET;
    AnimTypeClass* const type = bullet ? Rules->BombParachute : Rules->Parachute;
    if (type == nullptr) {
        return;
    }
    // Objects other than bullets get the parachute 75 leptons above the given point.
    const Coordinate at = bullet ? coord : Coordinate(coord.X, coord.Y, coord.Z + 75);
    auto* const chute = new AnimClass(type, at, 0, 1, AnimClass::DEFAULT_FLAGS, 0);
    chute->IsAirborne = true;
    // Comes after the constructor, which needs a place on the map; gluing then turns that place
    // into an offset.
    chute->Attach_To(&object);
}

void Shift_Animations(const Coordinate& shift)
{
    for (int32_t i = 0; i < AnimList.Count(); ++i) {
        AnimClass* const anim = AnimList[i];
        // Glued animations hold an offset and move with their object; shifting them too would move
        // them twice.
        if (anim->AttachedTo == nullptr) {
            anim->Set_Coord(anim->Coord + shift);
        }
    }
}

void Create_Tile_Animation(CellClass& cell, IsometricTileTypeClass& tile)
{
    if (tile.AnimIndex < 0 || tile.AnimIndex >= AnimTypeRegistry.Count()) {
        return;
    }
    // The middle of the cell, raised by 104 leptons a level: level 2 lies at 208.
    Coordinate at(cell.MapCoords.X * 256 + 128, cell.MapCoords.Y * 256 + 128, cell.Level * 104);
    if (TacticalMap != nullptr) {
        const Point2D shift = TacticalMap->Pixel_To_Coord2D(Point2D(tile.AnimXOffset, tile.AnimYOffset));
        at.X += shift.X;
        at.Y += shift.Y;
    }
    auto* const anim =
        new AnimClass(AnimTypeRegistry[tile.AnimIndex], at, 0, 1, AnimClass::DEFAULT_FLAGS, tile.AnimZAdjust);
    // A tile's animation plays for as long as the tile shows.
    anim->Loops = 255;
    anim->IsCellAnim = true;
}

void Event_Animation(AnimTypeClass* type, HouseClass* owner, int32_t x, int32_t y)
{
    if (type == nullptr) {
        return;
    }
    Coordinate at(x, y, 0);
    at.Z = GameMap.Get_Height_At(at);
    const CellClass* const cell = GameMap.Cell_At_Coord(at);
    // On a bridge cell the animation belongs on the deck, above the ground height just read.
    if (cell != nullptr && (cell->Flags2 & CELL2_BRIDGE_DECK) != 0) {
        at.Z += ObjectClass::BRIDGE_HEIGHT;
    }
    auto* const anim = new AnimClass(type, at, 0, 1, AnimClass::DEFAULT_FLAGS, 0);
    // Without an owner the animation does not count as foreign.
    if (owner != nullptr && !owner->Is_Player_Control()) {
        anim->IsForeign = true;
    }
}

// Needs the pointers already resolved, since it follows AttachedTo from one animation to the next.
void Anims_Post_Load()
{
    for (int32_t i = 0; i < AnimList.Count(); ++i) {
        AnimClass* const anim = AnimList[i];
        // A save may glue animations to each other in a ring (one to itself
        // at least), where every centre asks the next: the ring is cut and
        // the animation ends where it stands.
        const AbstractClass* at = anim->AttachedTo;
        // The step limit is for an animation that leads into a ring without being part of it; the
        // ring is cut when the outer loop reaches a member. For two glued to each other, the first
        // finds itself at step 1 and is cut loose, and the second stays glued to it.
        for (int32_t step = 0; at != nullptr && step <= AnimList.Count(); ++step) {
            if (at == anim) {
                anim->AttachedTo = nullptr;
                anim->IsFinished = true;
                break;
            }
            const auto* const next = dynamic_cast<const AnimClass*>(at);
            at = next != nullptr ? next->AttachedTo : nullptr;
        }
        // Stage counts are not saved: the types learn them again now.
        anim->Compute_Stages();
        if (anim->AttachedTo != nullptr) {
            // The flag is worked out again from the links, whatever the object's own record held.
            anim->AttachedTo->HasAttachedAnim = true;
        }
    }
}
