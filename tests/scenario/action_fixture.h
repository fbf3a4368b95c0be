#pragma once
#include "ai/team_type.h"
#include "audio/vox.h"
#include "scenario/scenario.h"
#include "scenario/t_action.h"
#include "trigger_fixture.h"

// Trigger tests whose triggers run their real actions. Team types, speech
// names and the action services are put back afterwards.
class ActionTest : public TriggerTest {
protected:
    void SetUp() override
    {
        TriggerTest::SetUp();
        TriggerRows.Fire_Actions = TriggerStepRows().Fire_Actions;
    }
    void TearDown() override
    {
        TriggerTest::TearDown();
        while (TeamTypes.Count() > 0) {
            delete TeamTypes[TeamTypes.Count() - 1];
        }
        VoxClass::Clear();
        TActionRows = TActionStepRows();
    }
};
