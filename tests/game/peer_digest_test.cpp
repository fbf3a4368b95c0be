/*
 * Checks what changes Peer_Digest and what leaves it alone, by taking a base value on a world with
 * one added tank and then altering one kind of state at a time.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/peer_digest.h"
#include "net/session/session.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

class PeerDigest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Made = World.Make(World.Type<UnitTypeClass>("TANK"), World.House("Azure"), 4, 6);
        Tank = Made.get();
        ASSERT_NE(Tank, nullptr);
        Session.Type = GAME_IPX;
        Scen->Special.Set_Word(0);
    }
    void TearDown() override
    {
        Session.Type = GAME_NORMAL;
        Scen->Special.Set_Word(0);
    }

    TestWorld World{"tiny"};
    // Declared after World, so the tank is destroyed while its world still exists.
    std::unique_ptr<TechnoClass> Made;
    TechnoClass* Tank = nullptr;
};

TEST_F(PeerDigest, WhatOnlyTheLocalMachineSeesStaysOutAndTheGameOptionsGoIn)
{
    const uint32_t base = Peer_Digest();
    EXPECT_EQ(base, Peer_Digest());
    Tank->IsSelected = true;
    Tank->IsToDisplay = !Tank->IsToDisplay;
    EXPECT_EQ(Peer_Digest(), base);

    const struct {
        uint32_t Word;
        bool Counts;
    } cases[] = {
        {1u << 4, true}, {1u << 6, true}, {1u << 12, true}, {1u << 18, true},
        // Bits that carry no game option.
        {1u << 0, false}, {1u << 1, false}, {1u << 19, false}, {1u << 31, false},
    };
    for (const auto& c : cases) {
        // Replaces the whole word, and the base was taken at 0, so a difference comes from this
        // one bit.
        Scen->Special.Set_Word(c.Word);
        EXPECT_EQ(Peer_Digest() != base, c.Counts) << std::hex << c.Word;
    }
    // Back to the base value, so that the difference below can come only from the moved tank.
    Scen->Special.Set_Word(0);
    // The state digest itself still tells a moved unit.
    Tank->Coord.X += 256;
    EXPECT_NE(Peer_Digest(), base);
}

}  // namespace
