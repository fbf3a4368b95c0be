#include "world/bullet_battle.h"

#include <tuple>
#include <utility>
#include <vector>

#include "../../fuzz/fuzz_reader.h"
#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/effects/particle_system.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"

namespace {

// What the houses' logic and the tanks' hits change in a house: its AI's
// state, timers and anger, its tallies of kills and losses, and its
// records of attackers.
auto House_Fields(HouseClass& h)
{
    return std::tie(h.AIState, h.CurrentIQ, h.IsStarted, h.IsAlerted, h.IsAIActive, h.IsBaseNeeded, h.IsDefeated,
                    h.IsToDie, h.IsToWin, h.IsToLose, h.RecalcNeeded, h.IsRefreshObjects, h.PowerRecalcNeeded,
                    h.RadarRecalcNeeded, h.IsSeenByPlayer, h.Enemy, h.Angers, h.AlertTimer, h.AutoDeployTimer,
                    h.BorrowedTime, h.ChooserTimer, h.EnemyTimer, h.ChooseTimer, h.AttackDelayTimer,
                    h.DestroyedValue, h.UnitScore, h.BuildingScore, h.LastAttackFrame, h.LastAttackerHouse,
                    h.LastAttacker, h.UnitsKilled, h.InfantryKilled, h.AircraftKilled, h.BuildingsKilled,
                    h.KindStatistics, h.Credits, h.Power, h.Drain);
}
using HouseState = decltype(std::apply([](auto&... field) { return std::make_tuple(field...); },
                                       House_Fields(std::declval<HouseClass&>())));

// What explosions and the tanks' sight change in a cell: its overlay, its
// smudge and the edges its shroud and fog draw with.
struct CellState {
    CellClass* Cell;
    int32_t Overlay;
    int32_t OverlayOwner;
    int32_t Smudge;
    uint8_t OverlayData;
    uint8_t SmudgeData;
    int8_t ShroudFrame;
    int8_t FogFrame;
    bool operator==(const CellState&) const = default;
};

CellState State_Of(CellClass& cell)
{
    return {&cell,           cell.OverlayTypeIndex, cell.OverlayOwnerIndex, cell.SmudgeTypeIndex,
            cell.OverlayData, cell.SmudgeData,       cell.ShroudFrame,       cell.FogFrame};
}

// The tanks' picture cells: on the ford's row, ten cells apart.
constexpr int32_t SHOOTER_COL = 10, VICTIM_COL = 20, ROW = 24;

}  // namespace

struct BulletBattle::Saved {
    int32_t Frame;
    R250RandomClass Random;
    std::vector<HouseState> Houses;
    std::vector<CellState> Cells;
    // The next object ID: a hurt tank's smoke takes one.
    int32_t NextID = 0;
};

BulletBattle::BulletBattle()
    : World("battle")
{
    Register_Class_Factories();
    // The map's own forces would fight on while the launches run, and its
    // fields would grow and spread; the flights are what is under test. The
    // resource queues stay as they are: nothing grows, and the launches'
    // warhead harms no field.
    World.Clear_Vehicles();
    World.Clear_Infantry();
    World.Clear_Buildings();
    Scen->XeloriteGrowthEnabled = false;
    Type = BulletTypeClass::Find_Or_Make("FuzzShell");
    Piece = BulletTypeClass::Find_Or_Make("FuzzPiece");
    Weapon = WeaponTypeClass::Find_Or_Make("FuzzGun");
    Spawned = WeaponTypeClass::Find_Or_Make("FuzzSpawned");
    Warhead = WarheadTypeClass::Find_Or_Make("FuzzWarhead");
    // The frame and the generator as the tanks are made; the rest once they
    // stand.
    Start = std::make_unique<Saved>(Saved{GameFrame, Scen->RandomNumber, {}, {}, Scen->UniqueID});
    Make_Tanks();
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        Start->Houses.push_back(House_Fields(*Houses[i]));
    }
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        Start->Cells.push_back(State_Of(*cell));
    }
}

BulletBattle::~BulletBattle()
{
    Delete_Tanks();
}

void BulletBattle::Make_Tanks()
{
    UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
    Shooter = World.Make(tank, World.House("Azure"), SHOOTER_COL, ROW);
    Victim = World.Make(tank, World.House("Crimson"), VICTIM_COL, ROW);
    // In their cells' ground chains, as the concrete kinds put themselves
    // there when placed: the explosions find them there.
    for (TechnoClass* const tank : {Shooter.get(), Victim.get()}) {
        tank->Get_Cell_Ptr()->Add_Object(tank, false);
    }
}

void BulletBattle::Delete_Tanks()
{
    for (std::unique_ptr<TechnoClass>* const tank : {&Shooter, &Victim}) {
        if (*tank != nullptr) {
            (*tank)->Get_Cell_Ptr()->Remove_Object(tank->get(), false);
            (*tank)->Remove_From_Map();
            tank->reset();
        }
    }
}

bool BulletBattle::Fly(const uint8_t* data, std::size_t size)
{
    FuzzReader in{data, size};
    BulletTypeClass& type = *Type;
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
    type.AirburstWeapon = airburst ? Spawned : nullptr;
    type.ShrapnelWeapon = shrapnel ? Spawned : nullptr;
    Spawned->Projectile = Piece;
    Spawned->Speed = in.Take<int8_t>();
    Spawned->Range = in.Take<int16_t>();
    Spawned->Damage = in.Take<int8_t>();
    Spawned->Warhead = Warhead;
    Weapon->Range = in.Take<int16_t>();
    // The warhead stays sane: the projectile is what is under test.
    Warhead->CellSpread = in.Take<uint8_t>() % 48 / 4.0f;
    Rules->MissileROTVar = in.Take<int8_t>() / 32.0;
    Rules->BallisticScatter = in.Take<int16_t>();

    const int32_t speed = in.Take<int8_t>();
    const TPoint3D<double> velocity{double(in.Take<int8_t>()), double(in.Take<int8_t>()), double(in.Take<int8_t>())};
    AbstractClass* const target = in.Flag() ? static_cast<AbstractClass*>(Victim.get()) : nullptr;
    BulletClass* const bullet = type.Create_Bullet(target, Shooter.get(), in.Take<int8_t>(), Warhead, speed, false);
    if (bullet == nullptr) {
        return false;
    }
    bullet->Set_Weapon(Weapon);
    if (type.Scalable) {
        bullet->Register_Scalable();
    }
    Coordinate muzzle = Shooter->Center_Coord();
    muzzle.Z += in.Take<uint8_t>();
    bullet->Launch_At_Coord(muzzle, velocity);
    for (int32_t frame = 0; frame < MAX_FRAMES && Bullets.Count() > 0; ++frame) {
        for (int32_t i = 0; i < Bullets.Count(); ++i) {
            Bullets[i]->Get_Shape_Frame();
        }
        World.Logic_Step();
    }
    while (Bullets.Count() > 0) {
        delete Bullets[Bullets.Count() - 1];
    }
    while (AnimList.Count() > 0) {
        delete AnimList[AnimList.Count() - 1];
    }
    return ScalableBullets.Count() == 0;
}

void BulletBattle::Reset()
{
    while (Bullets.Count() > 0) {
        delete Bullets[Bullets.Count() - 1];
    }
    while (AnimList.Count() > 0) {
        delete AnimList[AnimList.Count() - 1];
    }
    // The hurt victim's smoke and sparks; the scenario's gas cloud stays.
    for (int32_t i = ParticleSystemList.Count() - 1; i >= 0; --i) {
        if (ParticleSystemList[i] != GasCloudSystem) {
            delete ParticleSystemList[i];
        }
    }
    // Made again rather than mended: a tank the launch destroyed has left
    // every list, and its destructor is where a tank leaves them all.
    Delete_Tanks();
    Delete_Dead_Objects();
    GameFrame = Start->Frame;
    Scen->RandomNumber = Start->Random;
    Scen->UniqueID = Start->NextID;
    Make_Tanks();
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        House_Fields(*Houses[i]) = Start->Houses[size_t(i)];
    }
    // An overlay's type weighs in the cell's passability and zones; its
    // stage, the smudge and the edges are drawing.
    DynamicVectorClass<::Cell> changed;
    for (const CellState& was : Start->Cells) {
        CellClass& cell = *was.Cell;
        if (!(State_Of(cell) == was)) {
            if (cell.OverlayTypeIndex != was.Overlay) {
                changed.Add(cell.MapCoords);
            }
            cell.OverlayTypeIndex = was.Overlay;
            cell.OverlayOwnerIndex = was.OverlayOwner;
            cell.OverlayData = was.OverlayData;
            cell.SmudgeTypeIndex = was.Smudge;
            cell.SmudgeData = was.SmudgeData;
            cell.ShroudFrame = was.ShroudFrame;
            cell.FogFrame = was.FogFrame;
        }
    }
    TheMap.Recalc_Cells(changed);
}
