#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "world/test_world.h"

class BulletTypeClass;
class TechnoClass;
class WarheadTypeClass;
class WeaponTypeClass;

// The bullet flight fuzz target's world: the battle map without its own
// objects and with resource growth off, one tank of each side on the ford's
// row, and the projectile, weapons and warhead the launches set. Made once
// for many launches; Reset puts back what a launch changed, so every launch
// starts from the world as made.
//
//   BulletBattle battle;
//   battle.Fly(data, size);
//   battle.Reset();            // battle.World.Dump() as before the launch
class BulletBattle {
public:
    // A flight longer than this is cut: the bullet is cleared with the rest.
    static constexpr int32_t MAX_FRAMES = 100;

    BulletBattle();
    ~BulletBattle();
    BulletBattle(const BulletBattle&) = delete;
    BulletBattle& operator=(const BulletBattle&) = delete;

    // The projectile, the weapons, the warhead and the launch from the
    // bytes, flown from the shooter until no bullet is left or MAX_FRAMES
    // frames are over; then the bullets and animations left are deleted.
    // False when the type made no bullet or a scalable bullet stayed
    // listed.
    bool Fly(const uint8_t* data, std::size_t size);
    // Puts the launch's changes back: what is left of the flight deleted,
    // the two tanks made again as at first (the frame and the generator put
    // back before, so they start the same timers and draws), the houses' AI
    // state, timers, anger and tallies, and the
    // cells' overlays, smudges and shroud and fog edges. The launch types'
    // fields stay: the next launch sets every one it reads.
    void Reset();

    TestWorld World;
    std::unique_ptr<TechnoClass> Shooter;
    std::unique_ptr<TechnoClass> Victim;

private:
    struct Saved;
    void Make_Tanks();
    void Delete_Tanks();

    BulletTypeClass* Type;
    BulletTypeClass* Piece;
    WeaponTypeClass* Weapon;
    WeaponTypeClass* Spawned;
    WarheadTypeClass* Warhead;
    std::unique_ptr<Saved> Start;
};
