#pragma once
#include <memory>

#include "ai/house.h"
#include "app/globals.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

// Rules, a scenario and a country for the houses of one benchmark; the
// houses made meanwhile go with it.
struct BenchWorld {
    BenchWorld()
    {
        Rules = &RulesObject;
        Scen = Scenario.get();
    }
    ~BenchWorld()
    {
        while (Houses.Count() > 0) {
            delete Houses[Houses.Count() - 1];
        }
        delete Country;
        Scen = nullptr;
        Rules = nullptr;
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    RulesClass RulesObject;
    std::unique_ptr<ScenarioClass> Scenario = std::make_unique<ScenarioClass>();
    HouseTypeClass* Country = new HouseTypeClass("Bench");
};
