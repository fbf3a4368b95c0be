#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/point.h"
#include "foundation/row_owner.h"
#include "foundation/vector.h"
#include "objects/core/com_identity.h"
#include "objects/core/object.h"
#include "objects/effects/lightning_storm.h"
#include "objects/effects/fuse.h"
#include "objects/effects/rad_site.h"
#include "objects/effects/bomb_answers.h"
#include "objects/effects/temporal_answers.h"

// A projectile in flight: carries a weapon's damage and warhead from the
// firer to a target, frame by frame, then detonates through the area-damage
// pass. Made only through its class factory (BulletTypeClass::Create_Bullet);
// the game owns it and deletes it through DeadObjects once it has gone off.
//
//   BulletClass* shell = type->Create_Bullet(target, firer, 50, warhead, 40, false);
//   shell->Set_Weapon(weapon);
//   shell->Launch_At_Coord(muzzle, velocity);   // then Logic runs its AI
//
// Saved record after the object part, in declaration order: the fuse's 40
// bytes, Type, Owner (save keys), IsBright, Velocity (three doubles),
// IsCourseLocked, CourseLockCounter, Target (save key), Speed, ColorScheme,
// HomingPhase, HomingDrift, Warhead, AnimFrame, AnimCountdown, Weapon,
// SourceCoord, TargetCoord, LastCell, DamageScale, WaitAnim, IsWaiting. The
// bullet's damage is the object part's Strength.
class BulletClass : public ObjectClass, public FuseClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DC9-9C0F-11D1-B709-00A024DDAFD1");

    // Cleared, course locked, no colour scheme, last cell (-1, -1); joins
    // Bullets.
    BulletClass();
    // Every holder lets go; leaves AnimTrackers when waiting, the map while
    // the game runs, and Bullets.
    ~BulletClass() override;

    void Init(BulletTypeClass* type, AbstractClass* target, TechnoClass* owner, int32_t damage,
              WarheadTypeClass* warhead, int32_t speed, bool bright);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The object part, then the own fields; Type, Owner, Warhead, Target,
    // Weapon and WaitAnim are asked of the fix-up manager by kind. A waiting
    // bullet joins AnimTrackers again.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Owner, Type, Weapon and WaitAnim let go of the target; a target object
    // is replaced by its cell (Retarget_To_Cell). With `all`, a scalable
    // bullet leaves ScalableBullets.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_BULLET; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;
    // One frame of flight.
    void AI() override;
    // 1 (surface) for a flat projectile, else 3 (air).
    int32_t Get_Layer() const override;
    ObjectTypeClass* Get_Type() const override;
    // A bullet covers no cells: the end marker alone.
    const Cell* Occupy_List(bool placement) const override;
    // Nothing under the scenario's fog, for an invisible type or while
    // waiting for the fireball; a voxel model turned to the flight, or the
    // shape frame in the firer's colours (BulletPaint).
    void Draw_It(const Point2D& point, const TRect<int32_t>& clip) override;

    // The drawing frame: the heading's 32-step facing for a rotating shape,
    // the frame animation's frame for an animated one, else 0.
    virtual int32_t Get_Shape_Frame() const;
    virtual void Set_Target(AbstractClass* target);
    // Puts the bullet into flight from `coord`; false when it cannot be
    // placed on the map.
    virtual bool Launch_At_Coord(const Coordinate& coord, const TPoint3D<double>& velocity);

    // The weapon that fired it; the firer sets it right after creation.
    void Set_Weapon(WeaponTypeClass* weapon) { Weapon = weapon; }
    WeaponTypeClass* Get_Weapon() const { return Weapon; }
    // Joins ScalableBullets and slows the type's trailer as the list grows.
    void Register_Scalable();
    // A grounded target object becomes its cell; anything else none.
    void Retarget_To_Cell();
    // Ends the flight: `hit` when it reached its target.
    void Explode(bool hit);
    // One explosion at `coord`.
    void Detonate(const Coordinate& coord);
    // Bullets of the type's shrapnel weapon at enemies around the bullet.
    void Shrapnel();
    // The "NukePayload" weapon's bullet dropped on the target's cell.
    void Launch_Nuke_Payload();

    BulletTypeClass* Type = nullptr;
    TechnoClass* Owner = nullptr;
    bool IsBright = false;
    TPoint3D<double> Velocity{};
    bool IsCourseLocked = true;
    int32_t CourseLockCounter = 0;
    AbstractClass* Target = nullptr;
    int32_t Speed = 0;
    int32_t ColorScheme = -1;
    double HomingPhase = 0.0;
    double HomingDrift = 0.0;
    WarheadTypeClass* Warhead = nullptr;
    uint8_t AnimFrame = 0;
    uint8_t AnimCountdown = 0;
    WeaponTypeClass* Weapon = nullptr;
    Coordinate SourceCoord{};
    Coordinate TargetCoord{};
    Cell LastCell{-1, -1};
    int32_t DamageScale = 256;
    AnimClass* WaitAnim = nullptr;
    bool IsWaiting = false;

private:
    // The end of a flight: true when the new position ends it; `impact`
    // and `at` may change.
    bool Position_Ends_Flight(Coordinate& at, int32_t& impact);
    bool Occupant_Stops(const Coordinate& at) const;
    bool Is_Obstructed(const Coordinate& at) const;
    void Special_Warhead(bool& done);
    void Airburst(const Coordinate& coord, AnimTypeClass* anim);
};

// Bullets registered by their firers whose type has Scalable.
extern DynamicVectorClass<BulletClass*> ScalableBullets;

// How a bullet puts its picture on the screen, one call per picture.
// Tests record the calls here.
struct BulletPainter {
    // The type's voxel model turned by `yaw` about the vertical axis, then
    // by `pitch` about the horizontal one (radians), with its ground shadow
    // when `shadow`.
    void (*Voxel)(const BulletTypeClass& type, float yaw, float pitch, bool shadow, uint32_t flags,
                  const Point2D& at, const TRect<int>& window);
    // One frame of the type's shape through `converter`.
    void (*Shape)(ConvertClass* converter, const ShapeFile* image, int32_t frame, uint32_t flags, const Point2D& at,
                  const TRect<int>& window);
};
extern BulletPainter BulletPaint;

// Steps of a detonation that other parts of the game carry out. While an
// entry is null its step does nothing: the hit neither captures nor plants,
// no radiation is left, no flash is shown and no house hears of it.
// The firer's capture manager takes the target; false without a manager.
bool Capture_By(TechnoClass& firer, TechnoClass& target);
// BuildingClass::Electric_Assault of a building target.
void Building_Electric_Assault(ObjectClass& building, TechnoClass& firer);
// HouseClass::Nuke_Detonated (ai/super_fire.cpp).
void House_Nuke_Detonated(HouseClass& house, const Cell& cell);

struct BulletStepRows {
    // "MindControl": the firer's capture manager takes the target; true on
    // success (the capture sound then plays).
    bool (*Mind_Control)(TechnoClass& firer, TechnoClass& target) = ::Capture_By;
    // "TavoBomb": the firer plants a bomb on the target.
    void (*Plant_Bomb)(TechnoClass& firer, ObjectClass& target) = ::Bomb_Plant;
    // "ElectricAssault": an infantry firer charges a building.
    void (*Electric_Assault)(ObjectClass& building, TechnoClass& firer) = ::Building_Electric_Assault;
    // "Parasite": the firer's parasite latches onto the target.
    void (*Parasite)(TechnoClass& firer, ObjectClass& target) = nullptr;
    // "Temporal": the firer starts erasing the target.
    void (*Temporal)(TechnoClass& firer, ObjectClass& target) = ::Temporal_Fire;
    // "BombDisarm": the bomb on the target is disarmed.
    void (*Disarm_Bomb)(ObjectClass& target) = ::Bomb_Disarm_On;
    // "MakesDisguise": the firer takes the target's disguise.
    void (*Take_Disguise)(TechnoClass& firer, ObjectClass& target) = nullptr;
    // The weapon's RadLevel: radiation at the cell with that spread.
    void (*Irradiate)(const Cell& cell, int32_t level, int32_t spread) = ::RadSite_Irradiate;
    // A "NUKE" warhead arrives: the screen flash.
    void (*Nuke_Flash)() = &LightningStorm::Flash;
    // The rules' NukeWarhead went off: the owner's house hears of it.
    void (*Nuke_Detonated)(HouseClass& house, const Cell& cell) = ::House_Nuke_Detonated;
    // A building that absorbs projectiles receives the bullet; true when it
    // did (the bullet then goes without exploding).
    bool (*Absorb_Bullet)(BulletClass& bullet, CellClass& cell) = nullptr;
};
extern BulletStepRows BulletRows;

// The rows still null, each with the title of the work that fills it.
std::vector<RowOwner> Bullet_Missing_Rows();
