/*
 * Checks that rc_ptr keeps a count inside the object it points to and deletes the object when the
 * last holder lets go. Record reports its destruction through a counter owned by the test, so the
 * result can still be read after the object is gone.
 */
#include "foundation/ref_counted.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

class Record : public ReferenceCounted {
public:
    explicit Record(int* deaths) : Deaths(deaths) {}
    ~Record() override { ++*Deaths; }
    int* Deaths;
};

TEST(rc_ptr, CountsThroughCopyAssignAndRelease)
{
    int deaths = 0;
    Record* raw = new Record(&deaths);
    EXPECT_EQ(raw->Reference_Count(), 0);
    EXPECT_FALSE(raw->Query(1));
    {
        rc_ptr<Record> a(raw);
        EXPECT_EQ(raw->Reference_Count(), 1);
        rc_ptr<Record> b(a);
        EXPECT_EQ(raw->Reference_Count(), 2);
        EXPECT_TRUE(a == b);

        rc_ptr<Record> c;
        c = b;
        EXPECT_EQ(raw->Reference_Count(), 3);
        c = c;
        EXPECT_EQ(raw->Reference_Count(), 3);

        // The move hands over c's reference instead of adding one, so the count stays at 3 (a, b
        // and d) and c ends up null.
        rc_ptr<Record> d(std::move(c));
        EXPECT_EQ(raw->Reference_Count(), 3);
        EXPECT_TRUE(c == nullptr);

        b = nullptr;
        d = nullptr;
        EXPECT_EQ(raw->Reference_Count(), 1);
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(rc_ptr, ReassigningTheOnlyHolderKeepsTheObject)
{
    int deaths = 0;
    rc_ptr<Record> only(new Record(&deaths));
    // Raising before releasing: taking the same object again must not delete it.
    only.Assign(only.Get());
    only = only;
    ASSERT_EQ(deaths, 0);
    EXPECT_EQ(only->Reference_Count(), 1);

    int other_deaths = 0;
    // The first object loses its only reference here, so its counter moves while the new object's
    // counter stays at 0.
    only = new Record(&other_deaths);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(other_deaths, 0);
    rc_ptr<Record> empty;
    only = std::move(empty);
    EXPECT_EQ(other_deaths, 1);
    EXPECT_FALSE(only);
}

}  // namespace
