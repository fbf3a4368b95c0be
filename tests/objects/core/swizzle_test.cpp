#include "objects/core/swizzle.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "objects/core/core_objects.h"

namespace {

using SwizzleTest = CoreTest;

TEST_F(SwizzleTest, ResetPointsEveryRequestAtItsRegistration)
{
    int a = 0;
    int b = 0;
    int c = 0;
    int* early = &c;  // asked for before its target announced itself
    int* first = &c;
    int* second = &c;
    int* negative = &c;
    int* orphan = &c;
    int* none = &c;
    ASSERT_EQ(SwizzleManager.Swizzle(7, reinterpret_cast<void**>(&early)), S_OK);
    SwizzleManager.Here_I_Am(7, &a);
    SwizzleManager.Here_I_Am(-5, &b);  // top bit set: sorts first
    SwizzleManager.Here_I_Am(3, &c);
    SwizzleManager.Swizzle(7, reinterpret_cast<void**>(&first));
    SwizzleManager.Swizzle(7, reinterpret_cast<void**>(&second));
    SwizzleManager.Swizzle(-5, reinterpret_cast<void**>(&negative));
    SwizzleManager.Swizzle(99, reinterpret_cast<void**>(&orphan));
    ASSERT_EQ(SwizzleManager.Swizzle(0, reinterpret_cast<void**>(&none)), S_OK);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(orphan, nullptr);  // null until resolution
    EXPECT_EQ(SwizzleManager.Requests.Count(), 5);  // the null key queues nothing

    ASSERT_EQ(SwizzleManager.Reset(), S_OK);
    EXPECT_EQ(early, &a);
    EXPECT_EQ(first, &a);
    EXPECT_EQ(second, &a);
    EXPECT_EQ(negative, &b);
    EXPECT_EQ(orphan, nullptr);
    EXPECT_EQ(none, nullptr);
    for (const auto* list : {&SwizzleManager.Requests, &SwizzleManager.Registrations}) {
        EXPECT_EQ(list->Count(), 0);
        EXPECT_EQ(list->Length(), 0);
        EXPECT_EQ(list->Growth_Step(), 1000);
    }
    EXPECT_EQ(SwizzleManager.Reset(), S_OK);
    EXPECT_EQ(SwizzleManager.Swizzle(1, nullptr), E_POINTER);
}

TEST_F(SwizzleTest, ResetWithoutRequestsOnlyEmptiesTheLists)
{
    int a = 0;
    SwizzleManager.Here_I_Am(1, &a);
    EXPECT_EQ(SwizzleManager.Registrations.Length(), 1000);
    ASSERT_EQ(SwizzleManager.Reset(), S_OK);
    EXPECT_EQ(SwizzleManager.Registrations.Count(), 0);
    EXPECT_EQ(SwizzleManager.Registrations.Length(), 0);
}

TEST_F(SwizzleTest, SaveKeysCountFromOneInOrderAsked)
{
    int a = 0;
    int b = 0;
    EXPECT_EQ(SwizzleManager.Save_Key(nullptr), 0);
    EXPECT_EQ(SwizzleManager.Save_Key(&b), 1);
    EXPECT_EQ(SwizzleManager.Save_Key(&a), 2);
    EXPECT_EQ(SwizzleManager.Save_Key(&b), 1);
    SwizzleManager.Start_Save();
    EXPECT_EQ(SwizzleManager.Save_Key(&a), 1);
}

TEST_F(SwizzleTest, InterfaceOperations)
{
    ISwizzle* manager = &SwizzleManager;
    for (const IID& iid : {IID_ISwizzle, IID_IUnknown}) {
        void* object = nullptr;
        ASSERT_EQ(manager->QueryInterface(iid, &object), S_OK);
        EXPECT_EQ(object, manager);
    }
    void* object = nullptr;
    EXPECT_EQ(manager->QueryInterface(IID_IStream, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(manager->QueryInterface(IID_ISwizzle, nullptr), E_POINTER);
    EXPECT_EQ(manager->AddRef(), 1u);
    EXPECT_EQ(manager->Release(), 1u);

    ASSERT_EQ(manager->Fetch_Swizzle_Pair(-3, &object), S_OK);
    EXPECT_EQ(reinterpret_cast<intptr_t>(object), -3);
    EXPECT_EQ(manager->Fetch_Swizzle_Pair(1, nullptr), E_POINTER);
    int32_t version = 0;
    ASSERT_EQ(manager->Swizzle_Version(&version), S_OK);
    EXPECT_EQ(version, 4);
    EXPECT_EQ(manager->Swizzle_Version(nullptr), E_POINTER);
    EXPECT_EQ(manager->Reserved_A(1, 2), E_NOTIMPL);
    EXPECT_EQ(manager->Reserved_B(1, 2, 3), E_NOTIMPL);
}

}  // namespace
