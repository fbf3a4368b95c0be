/*
 * Checks a target reference, a kind with a 32-bit value, in both directions. An object target
 * carries only the object's ID and is looked up in the global TargetIndex when an As_ method is
 * called, so it can outlast its object's listing and then gives null. A cell target packs its
 * coordinates into the value instead. Objects must be listed in the index before their targets can
 * resolve.
 */
#include "objects/core/target.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/sorted_index.h"
#include "objects/core/core_objects.h"
#include "objects/core/object.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/effects/particle_system.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"

namespace {

class TargetTest : public CoreTest {
protected:
    TargetTest() { TargetIndex.Clear(); }
    // The index holds plain pointers to a test's local objects, which are already destroyed at
    // this point, so no entry may remain for the next test.
    ~TargetTest() override { TargetIndex.Clear(); }

    // Gives the object an ID and lists it, as the object classes do.
    template <class T>
    T& Listed(T& object, int32_t id)
    {
        // The ID on the object and the key in the index must agree: a target copies the first and
        // is looked up by the second.
        object.ID = id;
        TargetIndex.Add_Index(id, &object);
        return object;
    }
};

TEST_F(TargetTest, NoObjectIsNoTargetAndResolvesToNothing)
{
    const TargetClass targets[] = {TargetClass(), TargetClass(nullptr)};
    for (const TargetClass& target : targets) {
        EXPECT_EQ(target.Kind, TargetClass::KIND_NONE);
        EXPECT_EQ(target.Value, 0u);
        EXPECT_EQ(target.As_Abstract(), nullptr);
        EXPECT_EQ(target.As_Techno(), nullptr);
        EXPECT_EQ(target.As_Object(), nullptr);
        EXPECT_EQ(target.As_TechnoType(), nullptr);
        EXPECT_EQ(target.As_Building(), nullptr);
    }
}

TEST_F(TargetTest, ObjectsResolveOnlyToTheirOwnClasses)
{
    Concrete<UnitClass> unit;
    Concrete<BuildingClass> building;
    Concrete<ParticleSystemClass> particles;
    Concrete<UnitTypeClass> unit_type;
    TestAbstract bullet;
    // Listed in no particular order: the index sorts itself on first use.
    Listed(building, 9);
    Listed(unit, 1000001);
    Listed(unit_type, -4);
    Listed(particles, 17);
    Listed(bullet, 3);

    // The flags tell which As_ methods must answer; where one is false the result has to be null
    // even though the ID itself resolves.
    const struct {
        const char* name;
        AbstractClass* object;
        bool techno, map_object, techno_type, is_building;
    } cases[] = {
        {"unit", &unit, true, true, false, false},
        {"building", &building, true, true, false, true},
        {"particle system", &particles, false, true, false, false},
        {"unit type", &unit_type, false, false, true, false},
        {"bare object", &bullet, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TargetClass target(c.object);
        EXPECT_EQ(target.Kind, TargetClass::KIND_OBJECT);
        // Value is unsigned, so the unit type's ID of -4 is held as 4294967292 and must be cast
        // back before comparing.
        EXPECT_EQ(static_cast<int32_t>(target.Value), c.object->ID);
        EXPECT_EQ(target.As_Abstract(), c.object);
        EXPECT_EQ(target.As_Techno(), c.techno ? dynamic_cast<TechnoClass*>(c.object) : nullptr);
        EXPECT_EQ(target.As_Object(), c.map_object ? dynamic_cast<ObjectClass*>(c.object) : nullptr);
        EXPECT_EQ(target.As_TechnoType(), c.techno_type ? dynamic_cast<TechnoTypeClass*>(c.object) : nullptr);
        EXPECT_EQ(target.As_Building(), c.is_building ? &building : nullptr);
    }

    // Once the object has left the index its ID names nothing; so does an ID
    // never given, and a cell is no building whatever its value.
    const TargetClass unit_target(&unit);
    // The unit itself still exists here; leaving the index is enough to make a target built
    // earlier resolve to null.
    ASSERT_TRUE(TargetIndex.Remove_Index(unit.ID));
    EXPECT_EQ(unit_target.As_Abstract(), nullptr);
    EXPECT_EQ(unit_target.As_Techno(), nullptr);
    EXPECT_EQ(unit_target.As_Object(), nullptr);
    TargetClass stranger;
    stranger.Kind = TargetClass::KIND_OBJECT;
    stranger.Value = 12345;
    EXPECT_EQ(stranger.As_Abstract(), nullptr);
    TargetClass cell;
    cell.Kind = TargetClass::KIND_CELL;
    // The value 9 is the listed building's ID but also the cell (9, 0), so the kind has to be
    // checked before any lookup.
    cell.Value = static_cast<uint32_t>(building.ID);
    EXPECT_EQ(cell.As_Building(), nullptr);
    EXPECT_EQ(cell.As_Techno(), nullptr);
}

TEST_F(TargetTest, CellsPackAsXPlusThousandY)
{
    // The way back is y = value / 1000 and x = value % 1000, so x must stay in 0 to 999. The
    // largest pair gives 999 + 32767 * 1000 = 32767999.
    const struct {
        Cell cell;
        uint32_t value;
    } packed[] = {
        {Cell(0, 0), 0}, {Cell(1, 2), 2001}, {Cell(999, 0), 999}, {Cell(0, 1), 1000}, {Cell(999, 32767), 32767999},
    };
    for (const auto& p : packed) {
        EXPECT_EQ(TargetClass::Pack_Cell(p.cell), p.value);
        // No case packs (-7, -7), so an unpack that wrote nothing would be noticed.
        Cell cell(-7, -7);
        ASSERT_TRUE(TargetClass::Unpack_Cell(p.value, cell)) << p.value;
        EXPECT_EQ(cell, p.cell);
    }

    // A y beyond a cell coordinate (a value from the network can be anything,
    // and a negative cell packs into one) gives no cell.
    for (const uint32_t value : {32768000u, 0xFFFFFFFFu, TargetClass::Pack_Cell(Cell(-1, 0)),
                                 TargetClass::Pack_Cell(Cell(5, -3))}) {
        // 32768000 / 1000 is 32768, one more than a 16-bit coordinate holds. Cell(-1, 0) wraps to
        // 4294967295, whose y would be 4294967. On refusal the caller's cell keeps its old value.
        Cell cell(4, 4);
        EXPECT_FALSE(TargetClass::Unpack_Cell(value, cell)) << value;
        EXPECT_EQ(cell, Cell(4, 4));
    }
}

}  // namespace
