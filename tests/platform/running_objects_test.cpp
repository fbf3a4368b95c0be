/*
 * Registers two counted objects under one class id and follows them through lookup and revocation.
 * Each registration yields a cookie, which is what later removes that entry, and a lookup returns
 * the earliest entry still present with a reference the caller must release.
 */
#include "platform/com/running_objects.h"

#include <gtest/gtest.h>

namespace {

constexpr CLSID PROGRAM = Make_GUID("B45A4A81-86DA-11D1-B706-00A024DDAFD1");
constexpr CLSID OTHER = Make_GUID("6A7B8C9D-0000-4000-8000-00000000AB02");

struct Counted final : IUnknown {
    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    uint32_t AddRef() override { return ++Count; }
    uint32_t Release() override { return --Count; }
    // Starts at 1 for the test's own reference. Release doesn't delete at zero, as the objects
    // live on the stack.
    uint32_t Count = 1;
};

TEST(RunningObjects, EntriesByClassIdInRegistrationOrder)
{
    Counted application;
    Counted map;
    uint32_t first = 0;
    uint32_t second = 0;
    ASSERT_EQ(RegisterActiveObject(&application, PROGRAM, ACTIVEOBJECT_WEAK, &first), S_OK);
    // A second object under the same class id is a success of its own.
    ASSERT_EQ(RegisterActiveObject(&map, PROGRAM, ACTIVEOBJECT_STRONG, &second), MK_S_MONIKERALREADYREGISTERED);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    // Weak entries hold no reference, strong ones do.
    EXPECT_EQ(application.Count, 1u);
    EXPECT_EQ(map.Count, 2u);

    IUnknown* found = nullptr;
    ASSERT_EQ(GetActiveObject(PROGRAM, nullptr, &found), S_OK);
    EXPECT_EQ(found, &application);
    EXPECT_EQ(application.Count, 2u);
    found->Release();
    // Set to a real object first, so that the null below proves the failed lookup cleared it.
    found = &map;
    EXPECT_EQ(GetActiveObject(OTHER, nullptr, &found), MK_E_UNAVAILABLE);
    EXPECT_EQ(found, nullptr);

    ASSERT_EQ(RevokeActiveObject(first, nullptr), S_OK);
    // A cookie works once; with the first entry gone, the lookup below moves on to map.
    EXPECT_EQ(RevokeActiveObject(first, nullptr), E_INVALIDARG);
    ASSERT_EQ(GetActiveObject(PROGRAM, nullptr, &found), S_OK);
    EXPECT_EQ(found, &map);
    found->Release();
    ASSERT_EQ(RevokeActiveObject(second, nullptr), S_OK);
    EXPECT_EQ(map.Count, 1u);
    EXPECT_EQ(GetActiveObject(PROGRAM, nullptr, &found), MK_E_UNAVAILABLE);

    uint32_t cookie = 0;
    EXPECT_EQ(RegisterActiveObject(nullptr, PROGRAM, ACTIVEOBJECT_WEAK, &cookie), E_INVALIDARG);
    EXPECT_EQ(RegisterActiveObject(&map, PROGRAM, ACTIVEOBJECT_WEAK, nullptr), E_INVALIDARG);
    EXPECT_EQ(GetActiveObject(PROGRAM, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(CoDisconnectObject(&map, 0), S_OK);
    EXPECT_EQ(CoDisconnectObject(nullptr, 0), E_INVALIDARG);
}

}  // namespace
