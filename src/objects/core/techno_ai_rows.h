#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/bomb_answers.h"
#include "objects/effects/em_pulse_answers.h"

// A mobile techno's locomotor powers on (objects/core/foot.cpp).
void Foot_Power_On(TechnoClass& foot);
// A building back from paralysis comes online: its light, its house's
// power recount. A radar building's house looks at its radar again.
void Building_Go_Online(TechnoClass& building);
// A building struck by a pulse goes offline: its light off, its house's
// power recount (which leaves paralysed buildings out).
void Building_Go_Offline(TechnoClass& building);
void House_Recheck_Radar(HouseClass& owner);
// The techno's tilt and self-repair (objects/core/techno_misc.cpp).
void Techno_Update_Tilt(TechnoClass& techno);
bool Techno_Should_Self_Heal(const TechnoClass& techno);
// The held attack-move order's test and scan (objects/core/foot_orders.cpp).
bool Techno_Is_Queued_Attack_Move(const TechnoClass& techno);
void Techno_Queued_Attack_Move_Scan(TechnoClass& techno);

// Steps of a techno's per-frame update that other parts of the game carry
// out. While an entry is null its step is skipped: nothing tilts, nothing
// heals itself, no bomb goes off, no spawn manager works, no damage sparks fly, and the end of paralysis powers
// nothing back up (no building or radar) and leaves any sparkles emitting.
// The sparks of a hurt techno (objects/effects/particle_rows.cpp).
void Techno_Damage_Sparks(TechnoClass& techno);

struct TechnoAIStepRows {
    // A voxel techno leans with the ground and its own motion.
    void (*Update_Tilt)(TechnoClass& techno) = ::Techno_Update_Tilt;
    // A mobile techno on a queued attack-move order scans on its own terms.
    bool (*Is_Queued_Attack_Move)(const TechnoClass& techno) = ::Techno_Is_Queued_Attack_Move;
    void (*Queued_Attack_Move_Scan)(TechnoClass& techno) = ::Techno_Queued_Attack_Move_Scan;
    // Self-repair is due this frame.
    bool (*Should_Self_Heal)(const TechnoClass& techno) = ::Techno_Should_Self_Heal;
    // The attached bomb goes off when its time has come.
    void (*Bomb_Update)(BombClass& bomb) = ::Bomb_Update_Due;
    // The spawn manager's own frame.
    void (*Spawn_Update)(SpawnManagerClass& manager) = nullptr;
    // A damaged type's sparks: the chance, the draw and the spark system
    // into the second effect pointer.
    void (*Damage_Sparks)(TechnoClass& techno) = ::Techno_Damage_Sparks;
    // End of paralysis: a building is powered back up, and the owner's radar
    // is looked at again for a radar building.
    void (*Power_Up_Building)(TechnoClass& building) = ::Building_Go_Online;
    void (*Recheck_Radar)(HouseClass& owner) = ::House_Recheck_Radar;
    // End of paralysis: the mobile techno's locomotor powers on.
    void (*Power_On)(TechnoClass& foot) = ::Foot_Power_On;
    // End of paralysis: the pulse's sparkle animations on the techno end
    // after their current pass.
    void (*Stop_EMP_Sparkles)(TechnoClass& techno) = ::EMPulse_Stop_Sparkles;
};
extern TechnoAIStepRows TechnoAIRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Techno_AI_Missing_Rows();
