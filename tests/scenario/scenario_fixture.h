#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "foundation/clock.h"
#include "foundation/countdown.h"
#include "net/session/session.h"
#include "objects/core/swizzle.h"
#include "platform/win32/registry/registry.h"
#include "scenario/scenario.h"
#include "scenario/scenario_rows.h"

// Every scenario test runs on a hand-driven clock (milliseconds) and frame
// counter, in a single-player session, with an empty registry of its own,
// no interface rows, no pending fix-up and a fresh scenario in Scen.
class ScenarioTest : public ::testing::Test {
protected:
    ScenarioTest()
    {
        Now = 16000;
        Set_Clock_Source([] { return Now; });
        GameFrame = 1000;
        Session.Type = GAME_NORMAL;
        Set_Registry(&Store);
        ScenarioRows = ScenarioRowTable();
        InputLocked = false;
        InputUnlockFrame = 0;
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        SwizzleManager.Start_Save();
        Scenario = std::make_unique<ScenarioClass>();
        Scen = Scenario.get();
    }
    ~ScenarioTest() override
    {
        Scen = nullptr;
        Scenario.reset();
        Session.Type = GAME_NORMAL;
        ScenarioRows = ScenarioRowTable();
        Set_Registry(nullptr);
        Set_Clock_Source(nullptr);
        GameFrame = 0;
    }

    // Moves the clock on by whole 16-ms ticks.
    static void Advance_Ticks(uint32_t ticks) { Now += ticks * 16; }

    static inline uint32_t Now = 0;
    RegistryStore Store;
    std::unique_ptr<ScenarioClass> Scenario;
};
