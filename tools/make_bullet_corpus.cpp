// Writes seed inputs for the bullet targets:
//   make_bullet_corpus <corpus folder>
// fills <corpus folder>/bullet_load_fuzz/ with saved bullets (one in flight
// with every pointer set, one waiting for its fireball, a fresh one) and
// <corpus folder>/bullet_flight_fuzz/ with launches of a plain shell, a
// homing missile, a falling cluster with shrapnel and an invisible airburst.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "objects/effects/bullet.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;

std::vector<Bytes> Records()
{
    std::vector<Bytes> seeds;
    const auto save = [&seeds](BulletClass& bullet) {
        SwizzleManager.Start_Save();
        seeds.push_back(Saved_Record(bullet, false));
        // Key-only fields are never followed: let go before the bullet does.
        bullet.Type = nullptr;
        bullet.Owner = nullptr;
        bullet.Target = nullptr;
        bullet.Warhead = nullptr;
        bullet.Weapon = nullptr;
        bullet.WaitAnim = nullptr;
        bullet.IsWaiting = false;
    };

    BulletClass flying;
    flying.Type = Key_Only<BulletTypeClass>(0x100);
    flying.Owner = Key_Only<TechnoClass>(0x200);
    flying.Target = Key_Only<AbstractClass>(0x300);
    flying.Warhead = Key_Only<WarheadTypeClass>(0x400);
    flying.Weapon = Key_Only<WeaponTypeClass>(0x500);
    flying.Strength = 60;
    flying.Speed = 40;
    flying.Velocity = {30.0, -12.5, 4.0};
    flying.Coord = Coordinate(10 * 256, 12 * 256, 300);
    flying.SourceCoord = Coordinate(8 * 256, 12 * 256, 128);
    flying.TargetCoord = Coordinate(20 * 256, 12 * 256, 0);
    flying.Arm_Fuse(flying.SourceCoord, flying.TargetCoord, 5, 0x7FFFFFFF);
    save(flying);

    BulletClass waiting;
    waiting.Type = Key_Only<BulletTypeClass>(0x100);
    waiting.Warhead = Key_Only<WarheadTypeClass>(0x400);
    waiting.WaitAnim = Key_Only<AnimClass>(0x600);
    waiting.IsWaiting = true;
    save(waiting);

    BulletClass fresh;
    save(fresh);
    return seeds;
}

// The flight target's inputs, in its reading order: ROT (2 bytes), Arm,
// CourseLockDuration, Acceleration, Cluster, SpawnDelay, ShrapnelCount,
// DetonationAltitude (2), Elasticity, AnimLow, AnimHigh, AnimRate, 16 flags,
// the spawned weapon's Speed, Range (2) and Damage, the gun's Range (2), the
// warhead's CellSpread, MissileROTVar, BallisticScatter (2), the speed, the
// velocity (3), the target flag, the damage and the muzzle height.
std::vector<Bytes> Launches()
{
    const auto launch = [](int16_t rot, int8_t cluster, int8_t shrapnel, std::vector<uint8_t> flags, int8_t speed,
                           int8_t vx, int8_t vz) {
        Bytes b;
        b.push_back(uint8_t(rot));
        b.push_back(uint8_t(uint16_t(rot) >> 8));
        for (const int8_t v : {int8_t(0), int8_t(0), int8_t(3), cluster, int8_t(3), shrapnel}) {
            b.push_back(uint8_t(v));
        }
        for (const uint8_t v : {0x58, 0x02, 12, 0, 0, 0}) {  // DetonationAltitude 600, Elasticity .75, no frames
            b.push_back(v);
        }
        flags.resize(16, 0);
        b.insert(b.end(), flags.begin(), flags.end());
        for (const uint8_t v : {20, 0x00, 0x05, 5, 0x00, 0x05, 4, 8, 0x80, 0x00}) {
            b.push_back(v);
        }
        for (const int8_t v : {speed, vx, int8_t(0), vz, int8_t(1), int8_t(60), int8_t(100)}) {
            b.push_back(uint8_t(v));
        }
        return b;
    };
    return {
        launch(0, 1, 0, {}, 40, 40, 10),
        launch(20, 1, 0, {}, 30, 1, 1),
        launch(0, 3, -4, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 1}, 20, 20, 40),
        launch(0, 1, 0, {0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0}, 100, 0, 0),
    };
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bullet_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_bullet_corpus");
    maker.Save_Seeds(argv[1], "bullet_load_fuzz", Records());
    maker.Save_Seeds(argv[1], "bullet_flight_fuzz", Launches());
    return maker.Status();
}
