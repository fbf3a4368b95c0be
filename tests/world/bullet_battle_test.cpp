// The bullet flight's battle after a launch and Reset equals a battle made
// afresh: what hits, a kill, clusters, shrapnel and the frames change is put
// back.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "objects/core/techno.h"
#include "scenario/scenario.h"
#include "world/bullet_battle.h"
#include "world/test_world.h"
#include "corpus_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The values that vary between launches; Bytes_Of fixes the others. Shrapnel serves twice, as the
// count and, when not 0, as the switch that gives the type its shrapnel weapon.
struct Launch {
    const char* Name;
    int8_t ROT;
    int8_t Cluster;
    int8_t Shrapnel;
    uint8_t Spread;  // the warhead's cell spread in quarter cells
    bool Airburst;
    int8_t Speed;
    int8_t VX;
    int8_t VZ;
    int8_t Damage;
    bool Aimed;
    int32_t Left;  // the victim's strength after the launch; -1 for full
};

// In the flight's reading order (BulletBattle::Fly).
Bytes Bytes_Of(const Launch& launch)
{
    // Two-byte values go low byte first, so ROT is followed by a 0. The 12 becomes an elasticity
    // of 12 / 16 = 0.75.
    Bytes b = {uint8_t(launch.ROT), 0, 0, 0, 3, uint8_t(launch.Cluster), 3, uint8_t(launch.Shrapnel), 0x58, 0x02, 12,
               0, 0, 0};
    // One byte for each flag Fly reads, in its order. The first fourteen, Arcing to Scalable, stay
    // off; airburst and shrapnel come last.
    Bytes flags(16, 0);
    flags[14] = launch.Airburst;
    flags[15] = launch.Shrapnel != 0;
    b.insert(b.end(), flags.begin(), flags.end());
    // Fly takes the spread modulo 48 and divides by 4, so 8 gives 2 cells and 47, the largest that
    // does not wrap, 11.75.
    for (const int v : {20, 0x00, 0x05, 50, 0x00, 0x05, int(launch.Spread), 8, 0x80, 0x00}) {
        b.push_back(uint8_t(v));
    }
    // Speed, the velocity's three parts with Y held at 0, the target flag, the damage, and a
    // muzzle raised by 100. A new field in Fly needs its byte at the same place here, or every
    // later value shifts.
    for (const int8_t v : {launch.Speed, launch.VX, int8_t(0), launch.VZ, int8_t(launch.Aimed), launch.Damage,
                           int8_t(100)}) {
        b.push_back(uint8_t(v));
    }
    return b;
}

// Each house's saved record: what its save would keep of it.
std::vector<Bytes> House_Records()
{
    std::vector<Bytes> records;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        records.push_back(CorpusWriter::Saved_Record(*Houses[i], false));
    }
    return records;
}

TEST(BulletBattle, ResetAfterALaunchLeavesTheBattleAsMadeAfresh)
{
    // Holds copies, so the fresh battle's values outlast the battle itself.
    struct Made {
        std::string Dump;
        uint32_t Digest;
        uint32_t Generator;
        int32_t Frame;
        int32_t NextID;
        int32_t Shooter;
        int32_t Victim;
    };
    const auto made = [](const BulletBattle& battle) {
        return Made{battle.World.Dump(),  battle.World.State_Digest(false), battle.World.State_Digest(true),
                    GameFrame,            Scen->UniqueID,                   battle.Shooter->ID,
                    battle.Victim->ID};
    };
    Made fresh;
    {
        // Scoped so that this battle is gone before the next is made: both work on the same
        // globals, such as Houses, GameFrame and Scen.
        BulletBattle first;
        ASSERT_TRUE(first.World.Loaded()) << first.World.Error();
        fresh = made(first);
    }
    // The muzzle blast has no velocity and no target, yet its 11.75 cells reach the victim ten
    // cells away.
    const Launch launches[] = {
        {"a homing shell", 20, 1, 0, 8, false, 40, 1, 1, 60, true, 240},
        {"a homing cluster that destroys the victim", 20, 4, 0, 40, false, 40, 1, 1, 127, true, 0},
        {"a fast shell", 0, 1, 0, 8, false, 100, 100, 40, 60, true, 240},
        {"a blast at the muzzle", 0, 1, 0, 47, false, 10, 0, 0, 127, false, 173},
        {"an airburst with shrapnel", 20, 3, 4, 20, true, 20, 20, 40, 90, true, -1},
        {"a shell into the ground", 0, 1, 0, 4, false, 100, 0, 0, 30, false, -1},
    };
    // One battle takes all the launches in turn, so a change that Reset misses also shows in the
    // launches after it.
    BulletBattle battle;
    const std::vector<Bytes> houses = House_Records();
    for (const Launch& launch : launches) {
        SCOPED_TRACE(launch.Name);
        const Bytes bytes = Bytes_Of(launch);
        ASSERT_TRUE(battle.Fly(bytes.data(), bytes.size()));
        // Read before Reset, which deletes this victim and makes another. A destroyed one is still
        // held here, with strength 0.
        const int32_t full = battle.Victim->Techno_Type_Class()->Strength;
        EXPECT_EQ(battle.Victim->Strength, launch.Left < 0 ? full : launch.Left);
        battle.Reset();
        const Made now = made(battle);
        EXPECT_EQ(now.Dump, fresh.Dump);
        EXPECT_EQ(now.Digest, fresh.Digest);
        EXPECT_EQ(now.Generator, fresh.Generator);
        EXPECT_EQ(now.Frame, fresh.Frame);
        // The tanks' IDs below match only if Reset puts the counter back before it makes them
        // again.
        EXPECT_EQ(now.NextID, fresh.NextID);
        EXPECT_EQ(now.Shooter, fresh.Shooter);
        EXPECT_EQ(now.Victim, fresh.Victim);
        EXPECT_EQ(House_Records(), houses);
        EXPECT_EQ(battle.Victim->Strength, full);
    }
}

}  // namespace
