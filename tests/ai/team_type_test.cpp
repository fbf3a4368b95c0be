// The team type record: defaults, its lists, look-ups by ID and name.
#include <gtest/gtest.h>

#include <cstring>

#include "ai/team_type.h"
#include "app/globals.h"
#include "objects/core/detach.h"
#include "rules/type_registry.h"

namespace {

TEST(TeamTypeRecord, StartsWithItsDefaultsInBothListsAndLeavesThem)
{
    TeamTypeClass* const first = TeamTypeClass::Find_Or_Make("ESCORT");
    ASSERT_NE(first, nullptr);
    TeamTypeClass* const second = TeamTypeClass::Find_Or_Make("Raid");
    EXPECT_EQ(first->HeapID, 0);
    EXPECT_EQ(second->HeapID, 1);
    EXPECT_EQ(first->Get_Heap_ID(), 0);
    EXPECT_GE(TypeTrackers.Index_Of(first), 0);
    EXPECT_EQ(first->Group, -1);
    EXPECT_EQ(first->VeteranLevel, 1);
    EXPECT_EQ(first->Priority, 7);
    EXPECT_EQ(first->Max, -1);
    EXPECT_EQ(first->Waypoint, -1);
    EXPECT_EQ(first->TransportWaypoint, -1);
    EXPECT_EQ(first->MovementZone, 9);
    EXPECT_TRUE(first->CheckZones);
    EXPECT_TRUE(first->AreTeamMembersRecruitable);
    EXPECT_FALSE(first->Autocreate);
    EXPECT_EQ(first->Owner, nullptr);
    EXPECT_EQ(first->Script, nullptr);
    EXPECT_EQ(first->TaskForce, nullptr);

    std::strcpy(second->Name, "Big raid");
    const struct {
        const char* Text;
        TeamTypeClass* Found;
    } names[] = {{"escort", first}, {"RAID", second}, {"big RAID", second}, {"none", nullptr}, {nullptr, nullptr}};
    for (const auto& n : names) {
        EXPECT_EQ(TeamTypeClass::From_Name(n.Text), n.Found) << (n.Text != nullptr ? n.Text : "null");
    }
    EXPECT_EQ(TeamTypeClass::Find_Or_Make("escort"), first);
    EXPECT_EQ(TeamTypeClass::Find_Or_Make("<None>"), nullptr);
    EXPECT_EQ(TeamTypeClass::Find_Or_Make("none"), nullptr);
    EXPECT_EQ(TeamTypes.Count(), 2);

    delete first;
    EXPECT_EQ(TeamTypes.Count(), 1);
    EXPECT_EQ(TeamTypes[0], second);
    EXPECT_EQ(second->HeapID, 1) << "kept when an earlier one goes";
    EXPECT_EQ(TypeTrackers.Index_Of(second) >= 0, true);
    delete second;
    EXPECT_EQ(TypeTrackers.Count(), 0);
}

}  // namespace
