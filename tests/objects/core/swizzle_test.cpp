/*
 * Exercises the step that turns saved keys back into pointers. Fields ask for the object behind a
 * key, objects announce their address under a key, in either order, and one resolution pass writes
 * the addresses into the waiting fields and empties both lists. Save_Key covers the saving side by
 * numbering addresses, and Start_Save begins the numbering again. All of it runs on the one global
 * SwizzleManager, so rounds within a test depend on the pass leaving nothing queued.
 */
#include "objects/core/swizzle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "objects/core/core_objects.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"

namespace {

using SwizzleTest = CoreTest;

TEST_F(SwizzleTest, ResetPointsEveryRequestAtItsRegistration)
{
    int a = 0;
    int b = 0;
    int c = 0;
    // Every pointer starts at &c, which is registered under 3, a key no request names. A field
    // that was never written therefore shows up as neither null nor resolved.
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
    // Three requests for 7, one for -5 and one for 99 make the five.
    EXPECT_EQ(SwizzleManager.Requests.Count(), 5);  // the null key queues nothing

    // One unanswered request does not stop the others from being filled in. S_FALSE still counts
    // as success for SUCCEEDED(), so a caller has to compare with S_OK to notice the fault.
    ASSERT_EQ(SwizzleManager.Reset(), S_FALSE);  // the orphan
    EXPECT_EQ(early, &a);
    EXPECT_EQ(first, &a);
    EXPECT_EQ(second, &a);
    EXPECT_EQ(negative, &b);
    EXPECT_EQ(orphan, nullptr);
    EXPECT_EQ(none, nullptr);
    // Length drops to 0 along with Count, so the capacity is given up too, while the growth step
    // is 1000 for whatever is queued next.
    for (const auto* list : {&SwizzleManager.Requests, &SwizzleManager.Registrations}) {
        EXPECT_EQ(list->Count(), 0);
        EXPECT_EQ(list->Length(), 0);
        EXPECT_EQ(list->Growth_Step(), 1000);
    }
    // The orphan was dropped with its round and is not reported a second time.
    EXPECT_EQ(SwizzleManager.Reset(), S_OK);
    EXPECT_EQ(SwizzleManager.Swizzle(1, nullptr), E_POINTER);
}

TEST_F(SwizzleTest, ResetWithoutRequestsOnlyEmptiesTheLists)
{
    int a = 0;
    SwizzleManager.Here_I_Am(1, &a);
    // A single registration makes the list grow by a whole step of 1000.
    EXPECT_EQ(SwizzleManager.Registrations.Length(), 1000);
    // An announcement nobody asked for is no fault.
    ASSERT_EQ(SwizzleManager.Reset(), S_OK);
    EXPECT_EQ(SwizzleManager.Registrations.Count(), 0);
    EXPECT_EQ(SwizzleManager.Registrations.Length(), 0);
}

// The objects that announce themselves, and a field of each class a request
// can name.
struct Announced {
    Concrete<UnitClass> Unit;
    Concrete<BuildingClass> Building;
    int Raw = 0;  // an address that is no game object (a locomotor)
};
// NONE appears only as an expected result, meaning a null field; no case announces it.
enum Who { UNIT, BUILDING, RAW, NONE };
enum class Field { ANY, ABSTRACT, TECHNO, BUILDING };

struct Fields {
    void* Any = nullptr;
    AbstractClass* Abstract = nullptr;
    TechnoClass* Techno = nullptr;
    BuildingClass* Building = nullptr;

    // The address of the chosen member stays queued until resolution writes through it, so this
    // Fields must neither move nor die before then.
    void Request(int32_t key, Field field)
    {
        switch (field) {
        case Field::ANY:
            // With no conversion given, the field receives the announced address as it is, even
            // one that is no game object.
            SwizzleManager.Swizzle(key, &Any);
            break;
        case Field::ABSTRACT:
            SwizzleManager.Swizzle(key, reinterpret_cast<void**>(&Abstract), [](AbstractClass* o) -> void* { return o; });
            break;
        case Field::TECHNO:
            // The result is written through a void**, where the compiler can adjust nothing, so
            // the conversion itself must yield the exact TechnoClass address. For an object of
            // another class the dynamic_cast gives null, which is counted as a fault.
            SwizzleManager.Swizzle(key, reinterpret_cast<void**>(&Techno),
                                   [](AbstractClass* o) -> void* { return dynamic_cast<TechnoClass*>(o); });
            break;
        case Field::BUILDING:
            SwizzleManager.Swizzle(key, reinterpret_cast<void**>(&Building),
                                   [](AbstractClass* o) -> void* { return dynamic_cast<BuildingClass*>(o); });
            break;
        }
    }

    // The field as an address, and what it should hold for `who`.
    void* Held(Field field) const
    {
        switch (field) {
        case Field::ANY:
            return Any;
        case Field::ABSTRACT:
            return Abstract;
        case Field::TECHNO:
            return Techno;
        case Field::BUILDING:
            return Building;
        }
        return nullptr;
    }
    static void* Expected(Announced& a, Who who, Field field)
    {
        // One arm is cast because pointers to two sibling classes have no common type. For RAW and
        // NONE the value is not used.
        AbstractClass* object = who == UNIT ? static_cast<AbstractClass*>(&a.Unit) : &a.Building;
        if (who == NONE) {
            return nullptr;
        }
        if (who == RAW) {
            return &a.Raw;
        }
        if (field == Field::TECHNO) {
            return dynamic_cast<TechnoClass*>(object);
        }
        // A building field is also compared with this AbstractClass address, so the check relies
        // on both views of a building starting at the same place.
        return object;
    }
};

TEST_F(SwizzleTest, TypedFieldsTakeOnlyTheirClassAndEveryFaultIsCounted)
{
    Announced a;
    struct Announce {
        int32_t key;
        Who who;
    };
    struct Request {
        int32_t key;
        Field field;
        Who holds;  // after resolution; NONE for null
    };
    const struct {
        const char* name;
        std::vector<Announce> announced;
        std::vector<Request> requests;
        // In order: requests with nothing announced, requests refused for their class, and
        // requests whose key names two objects. Counting is per request, so two fields asking for
        // the shared key 5 give 2. In the last case key 9 is missing, keys 1 and 3 are refused and
        // key 2 is shared, hence {1, 2, 1}.
        SwizzleFaults faults;
    } cases[] = {
        {"a techno field takes a unit", {{5, UNIT}}, {{5, Field::TECHNO, UNIT}}, {}},
        {"an untyped field takes the announced address",
         {{5, UNIT}, {6, RAW}},
         {{5, Field::ANY, UNIT}, {6, Field::ANY, RAW}},
         {}},
        {"a building field refuses a unit", {{5, UNIT}}, {{5, Field::BUILDING, NONE}}, {0, 1, 0}},
        {"a typed field refuses a raw address", {{5, RAW}}, {{5, Field::ABSTRACT, NONE}}, {0, 1, 0}},
        {"nothing announced under the key", {{4, UNIT}}, {{5, Field::TECHNO, NONE}, {-5, Field::ANY, NONE}}, {2, 0, 0}},
        {"two objects under one key",
         {{5, UNIT}, {5, BUILDING}, {6, BUILDING}},
         {{5, Field::ABSTRACT, NONE}, {5, Field::ANY, NONE}, {6, Field::BUILDING, BUILDING}},
         {0, 0, 2}},
        {"one object announced twice", {{5, UNIT}, {5, UNIT}}, {{5, Field::TECHNO, UNIT}}, {}},
        {"every fault at once",
         {{1, UNIT}, {2, BUILDING}, {2, UNIT}, {3, RAW}},
         {{1, Field::BUILDING, NONE},
          {2, Field::ABSTRACT, NONE},
          {3, Field::TECHNO, NONE},
          {9, Field::ANY, NONE},
          {1, Field::TECHNO, UNIT}},
         {1, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Announce& announce : c.announced) {
            // The static type of the pointer separates the two kinds: a void* is a bare address
            // that only an untyped field accepts, while an AbstractClass* can go through a field's
            // conversion.
            if (announce.who == RAW) {
                SwizzleManager.Here_I_Am(announce.key, static_cast<void*>(&a.Raw));
            } else {
                // Expected made this void* from an AbstractClass*, so casting back to exactly that
                // type is valid.
                SwizzleManager.Here_I_Am(announce.key, static_cast<AbstractClass*>(Fields::Expected(a, announce.who, Field::ABSTRACT)));
            }
        }
        // Sized once before any request, since the queued requests point into its elements and a
        // reallocation would leave them dangling.
        std::vector<Fields> fields(c.requests.size());
        for (size_t i = 0; i < c.requests.size(); ++i) {
            fields[i] = {&a.Raw, &a.Unit, &a.Unit, &a.Building};  // cleared by the request
            fields[i].Request(c.requests[i].key, c.requests[i].field);
            EXPECT_EQ(fields[i].Held(c.requests[i].field), nullptr);
        }

        EXPECT_EQ(SwizzleManager.Resolve(), c.faults);
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
        EXPECT_EQ(SwizzleManager.Registrations.Count(), 0);
        for (size_t i = 0; i < c.requests.size(); ++i) {
            const Request& r = c.requests[i];
            EXPECT_EQ(fields[i].Held(r.field), Fields::Expected(a, r.holds, r.field)) << i;
        }
    }

    // Through the interface the faults only show as S_FALSE.
    Fields field;
    field.Request(7, Field::ANY);
    EXPECT_EQ(SwizzleManager.Reset(), S_FALSE);
    // The same key now resolves and gives S_OK, so the earlier fault does not carry over.
    SwizzleManager.Here_I_Am(7, static_cast<AbstractClass*>(&a.Unit));
    field.Request(7, Field::TECHNO);
    EXPECT_EQ(SwizzleManager.Reset(), S_OK);
    EXPECT_EQ(field.Techno, &a.Unit);
}

TEST_F(SwizzleTest, SaveKeysCountFromOneInOrderAsked)
{
    int a = 0;
    int b = 0;
    // Null takes key 0, the key that Swizzle answers with null without queuing, which is why real
    // objects count from 1.
    EXPECT_EQ(SwizzleManager.Save_Key(nullptr), 0);
    EXPECT_EQ(SwizzleManager.Save_Key(&b), 1);
    EXPECT_EQ(SwizzleManager.Save_Key(&a), 2);
    EXPECT_EQ(SwizzleManager.Save_Key(&b), 1);
    // A new save forgets the old keys: a had 2 and now gets 1.
    SwizzleManager.Start_Save();
    EXPECT_EQ(SwizzleManager.Save_Key(&a), 1);
}

// The keys of a hash map counting from 1 in order asked, over addresses
// that share their low bits (page-aligned), that differ only there, and
// scattered ones, asked again and again, across saves and the table's
// growth.
TEST_F(SwizzleTest, SaveKeysAnswerAsAPlainMap)
{
    // The fixed seed repeats the same sequence on each run, so a failing index can be reproduced.
    std::mt19937_64 random(77);
    // These addresses point at nothing; they may be compared and hashed but not dereferenced.
    const auto address = [](uint64_t value) { return reinterpret_cast<const void*>(uintptr_t(value)); };
    const std::vector<std::vector<const void*>> pools = [&] {
        std::vector<const void*> aligned;
        std::vector<const void*> close;
        std::vector<const void*> scattered;
        for (uint64_t i = 1; i <= 6000; ++i) {
            aligned.push_back(address(0x7f0000000000ull + i * 4096));
            close.push_back(address(0x5555000000ull + i * 8));
            // Setting the lowest bit keeps a random value from becoming null, which would expect
            // key 0.
            scattered.push_back(address((random() | 1) & 0xFFFFFFFFFFFFull));
        }
        // The last pool holds one address, so only keys 0 and 1 can come out of it.
        return std::vector<std::vector<const void*>>{aligned, close, scattered, {address(16)}};
    }();
    for (int32_t save = 0; save < 6; ++save) {
        SCOPED_TRACE(save);
        SwizzleManager.Start_Save();
        std::unordered_map<const void*, int32_t> reference;
        // Saves 0 to 5 use pools 0, 1, 2, 3, 0, 1. The last two go back to addresses that had keys
        // in a large earlier save, so a stale entry would show as a wrong key.
        const auto& pool = pools[size_t(save) % pools.size()];
        const int32_t asks = save < 3 ? 20000 : 300;
        for (int32_t i = 0; i < asks; ++i) {
            const void* object = random() % 50 == 0 ? nullptr : pool[random() % pool.size()];
            // The size is read before the insertion, so the first object gets 0 + 1 = 1; a
            // repeated one keeps the key it already has.
            const int32_t expected =
                object == nullptr
                    ? 0
                    : reference.try_emplace(object, int32_t(reference.size() + 1)).first->second;
            ASSERT_EQ(SwizzleManager.Save_Key(object), expected) << i;
        }
    }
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
    // Both calls answer 1, where a counting object would go up and then down, so the returned
    // value says nothing about how many references are held.
    EXPECT_EQ(manager->AddRef(), 1u);
    EXPECT_EQ(manager->Release(), 1u);

    // The key itself comes back as the pointer's value, with its sign kept when widened; it is not
    // the address of an object.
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
