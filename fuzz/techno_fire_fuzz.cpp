// Weapon, projectile and firer values made of any bytes, fired on the battle
// map from one tank at another a few times and flown a few frames: zero and
// negative rates, bursts, ranges, speeds, spreads, turn rates and fan
// segments must neither crash nor leave a bullet behind once the list is
// cleared.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/class_factories.h"
#include "app/globals.h"
#include "fuzz_reader.h"
#include "kept_object.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

struct Battle {
    Battle()
        : World("battle")
    {
        Register_Class_Factories();
        Tank = World.Type<UnitTypeClass>("TANK");
        Weapon = WeaponTypeClass::Find_Or_Make("FuzzCannon");
        Weapon->Projectile = BulletTypeClass::Find_Or_Make("FuzzShot");
        Weapon->Warhead = WarheadTypeClass::Find_Or_Make("FuzzBlast");
        Tank->Weapon_Record(0)->Weapon = Weapon;
        Shooter = World.Make(Tank, World.House("Azure"), 10, 24);
        Victim = World.Make(Tank, World.House("Crimson"), 14, 24);
    }
    TestWorld World;
    UnitTypeClass* Tank;
    WeaponTypeClass* Weapon;
    std::unique_ptr<TechnoClass> Shooter;
    std::unique_ptr<TechnoClass> Victim;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static Battle& battle = Make_Kept<Battle>();
    FuzzReader in{data, size};
    WeaponTypeClass& weapon = *battle.Weapon;
    BulletTypeClass& shot = *weapon.Projectile;
    weapon.Burst = in.Take<int8_t>();
    weapon.ROF = in.Take<int8_t>();
    weapon.Range = in.Take<int16_t>();
    weapon.Speed = in.Take<int8_t>();
    weapon.Damage = in.Take<int8_t>();
    weapon.Lobber = in.Flag();
    shot.ROT = in.Take<int8_t>();
    shot.Arcing = in.Flag();
    shot.Floater = in.Flag();
    shot.Inaccurate = in.Flag();
    shot.FlakScatter = in.Flag();
    shot.Inviso = in.Flag();
    shot.Vertical = in.Flag();
    shot.Dropping = in.Flag();
    shot.Voxel = in.Flag();
    battle.Tank->RadialFireSegments = in.Take<int8_t>();
    battle.Tank->FireAngle = in.Take<int8_t>();
    // Spreads are the area pass's to fuzz; a shot only carries them.
    weapon.Warhead->CellSpread = in.Take<uint8_t>() / 4.0f;
    Rules->BallisticScatter = in.Take<int16_t>();
    Rules->Gravity = in.Take<int8_t>();
    battle.Victim->Set_Height(in.Take<int16_t>());
    battle.Shooter->BodyFacing.Set_Immediate(DirStruct(in.Take<uint16_t>()));
    battle.Shooter->CurrentBurstIndex = 0;
    battle.Shooter->RadialFireIndex = 0;
    battle.Shooter->Assign_Target(in.Flag() ? battle.Victim.get() : nullptr);
    Scen->RandomNumber = R250RandomClass(in.Take<uint32_t>());

    DirStruct elevation;
    battle.Shooter->Fire_Elevation(elevation, battle.Victim.get());
    const int32_t shots = in.Take<uint8_t>() % 4 + 1;
    for (int32_t i = 0; i < shots; ++i) {
        battle.Shooter->Fire_At(battle.Victim.get(), 0);
        battle.World.Logic_Step(1);
    }
    battle.Victim->Strength = battle.Tank->Strength;
    while (Bullets.Count() > 0) {
        delete Bullets[Bullets.Count() - 1];
    }
    while (AnimList.Count() > 0) {
        delete AnimList[AnimList.Count() - 1];
    }
    return 0;
}
