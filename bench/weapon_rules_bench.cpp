// Reading weapon data: a generated rules text of 500 warheads, 500 weapons,
// 300 projectiles and 300 animations that name one another, made into types
// (the list sections, the weapons as the unit keys would name them) and read
// section by section with the launch speeds derived, against the bare INI
// load of the same text; "time_ratio" is the reading's time over the load's.
// (The load is part of every run, so the two are timed apart inside it
// rather than by Time_Ratio.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/globals.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "rules/anim_type.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/type_registry.h"
#include "type_read_loop.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

namespace {

constexpr int WARHEADS = 500;
constexpr int WEAPONS = 500;
constexpr int PROJECTILES = 300;
constexpr int ANIMATIONS = 300;

std::string Make_Text()
{
    std::string text = "[Warheads]\n";
    for (int i = 0; i < WARHEADS; ++i) {
        text += std::to_string(i) + "=" + Type_Name("Warhead", i) + "\n";
    }
    text += "[Animations]\n";
    for (int i = 0; i < ANIMATIONS; ++i) {
        text += std::to_string(i) + "=" + Type_Name("Anim", i) + "\n";
    }
    for (int i = 0; i < WARHEADS; ++i) {
        text += "[" + Type_Name("Warhead", i) + "]\nCellSpread=1.5\nPercentAtMax=50%\nWall=yes\nWood=no\nInfDeath=2\n"
                "AnimList=" + Type_Name("Anim", i % ANIMATIONS) + "," + Type_Name("Anim", (i + 7) % ANIMATIONS) + "," +
                Type_Name("Anim", (i + 13) % ANIMATIONS) + "\nVerses=100%,90%,80%,70%,60%,50%,40%,30%,20%,10%,5%\n"
                "ProneDamage=150%\nShakeXlo=1\nShakeXhi=3\n";
    }
    for (int i = 0; i < WEAPONS; ++i) {
        text += "[" + Type_Name("Weapon", i) + "]\nDamage=40\nROF=30\nRange=5.5\nMinimumRange=1\nSpeed=40\nBurst=2\n"
                "Warhead=" + Type_Name("Warhead", i % WARHEADS) + "\nProjectile=" + Type_Name("Bullet", i % PROJECTILES) +
                "\nAnim=" + Type_Name("Anim", i % ANIMATIONS) + "," + Type_Name("Anim", (i + 1) % ANIMATIONS) +
                "\nReport=Fire,Bang\nLaserInnerColor=255,0,0\nLaserDuration=15\nIsLaser=" +
                ((i & 1) ? "yes" : "no") + "\n";
    }
    for (int i = 0; i < PROJECTILES; ++i) {
        text += "[" + Type_Name("Bullet", i) + "]\nROT=" + std::to_string(i % 3) + "\nArcing=yes\nAA=" +
                ((i & 1) ? "yes" : "no") + "\nAG=yes\nFloater=" + ((i % 5 == 0) ? "yes" : "no") +
                "\nInviso=yes\nAcceleration=4\n";
    }
    for (int i = 0; i < ANIMATIONS; ++i) {
        text += "[" + Type_Name("Anim", i) + "]\nRate=15\nLoopCount=2\nNext=" + Type_Name("Anim", (i + 1) % ANIMATIONS) +
                "\nDamage=0.5\nWarhead=" + Type_Name("Warhead", i % WARHEADS) + "\nLayer=air\n";
    }
    return text;
}


template <class T>
void Read_Registry(DynamicVectorClass<T*>& registry, GameINIClass& ini)
{
    for (int32_t i = 0; i < registry.Count(); ++i) {
        registry[i]->Read_INI(ini);
    }
}

// Reads every type the text names into emptied registries.
bool Read_Types(RulesClass& rules, GameINIClass& ini)
{
    rules.Process(ini);
    for (int i = 0; i < WEAPONS; ++i) {
        WeaponTypeClass::Find_Or_Make(Type_Name("Weapon", i).c_str());
    }
    Read_Registry(WeaponTypeHeap, ini);
    Read_Registry(WarheadTypeHeap, ini);
    Read_Registry(BulletTypeRegistry, ini);
    Read_Registry(AnimTypeRegistry, ini);
    for (int32_t i = 0; i < WeaponTypeHeap.Count(); ++i) {
        WeaponTypeHeap[i]->Set_Speed();
    }
    return WarheadTypeHeap.Count() == WARHEADS && WeaponTypeHeap.Count() == WEAPONS &&
           BulletTypeRegistry.Count() == PROJECTILES && AnimTypeRegistry.Count() == ANIMATIONS;
}

void BM_Read_Weapon_Types_vs_INI_Load(benchmark::State& state)
{
    Time_Type_Reading(state, Make_Text(), Read_Types);
}

BENCHMARK(BM_Read_Weapon_Types_vs_INI_Load)->Unit(benchmark::kMillisecond);

}  // namespace
