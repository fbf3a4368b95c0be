#pragma once
#include <cstdint>
#include <span>

#include "objects/core/com_identity.h"
#include "objects/core/object_type.h"

// A kind of projectile: how it flies (arcing, homing, acceleration, the
// ground it follows), what it can hit, what it bursts into and how it is
// drawn. Weapons name it; the first mention makes it.
class BulletTypeClass : public ObjectTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("5AF2CE77-0634-11D2-ACA4-006008055BB5");

    // Joins BulletTypeRegistry and the holders of type pointers. A null name
    // is a nameless type, as the class factory makes it.
    explicit BulletTypeClass(const char* name = nullptr);
    // Every holder lets go; it leaves the registry and the holders.
    ~BulletTypeClass() override;

    // The type with that ID, made when there is none; null for "none" and
    // "<none>" (any case).
    static BulletTypeClass* Find_Or_Make(const char* name);
    // As Find_Or_Make, answering the registry index; -1 for "<none>" only.
    static int32_t Find_Or_Make_Index(const char* name);
    // The ID at that index; null out of range.
    static const char* Name_From_Index(int32_t index);
    // The rows of the rules section, then those of the art section (read
    // only when the rules name an "Image"), each in reading order.
    static std::span<const TypeKey> Keys();
    static std::span<const TypeKey> Art_Keys();

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The object type's record, then the own fields; the picture and the
    // voxel model are read again.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Every own type field that is the target becomes null.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_BULLETTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The object type's part, then the own fields in key order (a type as
    // its ID when set).
    void Compute_CRC(CRCAccumulator& crc) const override;
    // The object type's keys, then its own; then the picture unless it is
    // invisible, and the voxel model of a Voxel type. False, reading
    // nothing, without the type's section.
    bool Read_INI(GameINIClass& ini) override;
    // A point at or below the ground there is lifted one lepton above it.
    Coordinate& Coord_Fixup(Coordinate& out, const Coordinate& coord) const override;

    void Set_Trailer(AnimTypeClass* trailer) { Trailer = trailer; }

    // A bullet of this type made through the class factory and initialised
    // with these; null when none could be made.
    BulletClass* Create_Bullet(AbstractClass* target, TechnoClass* owner, int32_t damage, WarheadTypeClass* warhead,
                               int32_t speed, bool bright);

    int32_t Arm;
    int32_t ROT;
    int32_t CourseLockDuration;
    double Elasticity;
    int32_t Acceleration;
    // An index of ColorSchemes.
    int32_t Color;
    bool Arcing;
    bool Floater;
    bool SubjectToCliffs;
    bool SubjectToElevation;
    bool SubjectToWalls;
    bool VeryHigh;
    bool Shadow;
    bool Dropping;
    bool Level;
    bool Inviso;
    bool Proximity;
    bool Ranged;
    bool Inaccurate;
    bool FlakScatter;
    bool AA;
    bool AG;
    bool Degenerates;
    bool Bouncy;
    bool Airburst;
    int32_t Cluster;
    bool Scalable;
    AnimTypeClass* Trailer;
    int32_t SpawnDelay;
    // "Rotates" inverted.
    bool NoRotation;
    bool Flat;
    WeaponTypeClass* AirburstWeapon;
    WeaponTypeClass* ShrapnelWeapon;
    int32_t ShrapnelCount;
    int32_t DetonationAltitude;
    bool Vertical;
    bool FirersPalette;
    uint8_t AnimLow;
    uint8_t AnimHigh;
    uint8_t AnimRate;
    bool AnimPalette;
    // The trailer's delay once firers register scalable bullets (0: use
    // SpawnDelay); kept for the session, not saved.
    int32_t ScaledSpawnDelay = 0;

private:
    // The picture unless the projectile is invisible; the voxel model of a
    // Voxel type.
    void Load_Pictures();
};
