// A projectile type, weapon and launch made of any bytes, fired on the
// battle map from one tank at another and flown until it goes off (at most
// 100 frames): zero rates, counts, spreads, turn rates and speeds, and
// negative ones, must neither crash nor leave a bullet behind once the
// frames are over and the list is cleared.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "fuzz_check.h"
#include "fuzz_reader.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "world/test_world.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#include <sanitizer/lsan_interface.h>
#define BULLET_FUZZ_LSAN 1
#endif
#endif

namespace {

// A flight longer than this is cut: the bullet is cleared with the rest.
constexpr int32_t MAX_FRAMES = 100;

struct Battle {
    Battle()
        : World("battle")
    {
        Register_Class_Factories();
        UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
        Shooter = World.Make(tank, World.House("Azure"), 10, 24);
        Victim = World.Make(tank, World.House("Crimson"), 20, 24);
        Type = BulletTypeClass::Find_Or_Make("FuzzShell");
        Piece = BulletTypeClass::Find_Or_Make("FuzzPiece");
        Weapon = WeaponTypeClass::Find_Or_Make("FuzzGun");
        Spawned = WeaponTypeClass::Find_Or_Make("FuzzSpawned");
        Warhead = WarheadTypeClass::Find_Or_Make("FuzzWarhead");
    }
    TestWorld World;
    std::unique_ptr<TechnoClass> Shooter;
    std::unique_ptr<TechnoClass> Victim;
    BulletTypeClass* Type;
    BulletTypeClass* Piece;
    WeaponTypeClass* Weapon;
    WeaponTypeClass* Spawned;
    WarheadTypeClass* Warhead;
};

// Kept to the end: its teardown needs globals that exit destroys first, so
// what it holds is no leak.
Battle& Make_Battle()
{
#ifdef BULLET_FUZZ_LSAN
    __lsan_disable();
#endif
    Battle* const battle = new Battle;
#ifdef BULLET_FUZZ_LSAN
    __lsan_enable();
#endif
    return *battle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static Battle& battle = Make_Battle();
    FuzzReader in{data, size};
    BulletTypeClass& type = *battle.Type;
    type.ROT = in.Take<int16_t>();
    type.Arm = in.Take<int8_t>();
    type.CourseLockDuration = in.Take<int8_t>();
    type.Acceleration = in.Take<int8_t>();
    type.Cluster = in.Take<int8_t>() % 8;
    type.SpawnDelay = in.Take<int8_t>();
    type.ShrapnelCount = in.Take<int8_t>() % 8;
    type.DetonationAltitude = in.Take<int16_t>();
    type.Elasticity = in.Take<int8_t>() / 16.0;
    type.AnimLow = in.Take<uint8_t>();
    type.AnimHigh = in.Take<uint8_t>();
    type.AnimRate = in.Take<uint8_t>();
    type.Arcing = in.Flag();
    type.Floater = in.Flag();
    type.Vertical = in.Flag();
    type.Inviso = in.Flag();
    type.Ranged = in.Flag();
    type.Inaccurate = in.Flag();
    type.FlakScatter = in.Flag();
    type.AA = in.Flag();
    type.Degenerates = in.Flag();
    type.Bouncy = in.Flag();
    type.Level = in.Flag();
    type.VeryHigh = in.Flag();
    type.NoRotation = in.Flag();
    type.Scalable = in.Flag();
    const bool airburst = in.Flag();
    const bool shrapnel = in.Flag();
    type.Airburst = airburst;
    type.AirburstWeapon = airburst ? battle.Spawned : nullptr;
    type.ShrapnelWeapon = shrapnel ? battle.Spawned : nullptr;
    battle.Spawned->Projectile = battle.Piece;
    battle.Spawned->Speed = in.Take<int8_t>();
    battle.Spawned->Range = in.Take<int16_t>();
    battle.Spawned->Damage = in.Take<int8_t>();
    battle.Spawned->Warhead = battle.Warhead;
    battle.Weapon->Range = in.Take<int16_t>();
    // The warhead stays sane: the projectile is what is under test.
    battle.Warhead->CellSpread = in.Take<uint8_t>() % 48 / 4.0f;
    Rules->MissileROTVar = in.Take<int8_t>() / 32.0;
    Rules->BallisticScatter = in.Take<int16_t>();

    const int32_t speed = in.Take<int8_t>();
    const TPoint3D<double> velocity{double(in.Take<int8_t>()), double(in.Take<int8_t>()), double(in.Take<int8_t>())};
    AbstractClass* const target = in.Flag() ? static_cast<AbstractClass*>(battle.Victim.get()) : nullptr;
    BulletClass* const bullet =
        type.Create_Bullet(target, battle.Shooter.get(), in.Take<int8_t>(), battle.Warhead, speed, false);
    Check(bullet != nullptr);
    bullet->Set_Weapon(battle.Weapon);
    if (type.Scalable) {
        bullet->Register_Scalable();
    }
    Coordinate muzzle = battle.Shooter->Center_Coord();
    muzzle.Z += in.Take<uint8_t>();
    bullet->Launch_At_Coord(muzzle, velocity);
    for (int32_t frame = 0; frame < MAX_FRAMES && Bullets.Count() > 0; ++frame) {
        for (int32_t i = 0; i < Bullets.Count(); ++i) {
            Bullets[i]->Get_Shape_Frame();
        }
        battle.World.Logic_Step();
    }
    while (Bullets.Count() > 0) {
        delete Bullets[Bullets.Count() - 1];
    }
    while (AnimList.Count() > 0) {
        delete AnimList[AnimList.Count() - 1];
    }
    Check(ScalableBullets.Count() == 0);
    return 0;
}
