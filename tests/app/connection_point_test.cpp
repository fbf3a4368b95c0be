/*
 * Exercises a COM connection point and its two enumerators, mostly by counting references. A sink
 * and a container made for the test report how many references are held on them, so a missing or
 * surplus AddRef or Release shows as a wrong number. The point numbers its connections from the
 * current scenario, which the fixture therefore installs first. The tests about connections end by
 * releasing the point themselves and checking that the sink and the module count are back where
 * they began.
 */
#include "app/connection_point.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "app/application.h"
#include "platform/com/com_object.h"
#include "scenario/scenario.h"

namespace {

constexpr IID EVENTS = Make_GUID("0E0E0E0E-0000-4000-8000-0000000000E0");

// A sink that answers for the events when asked to.
class Sink : public ComObject<IUnknown> {
public:
    // With false the sink still answers for IUnknown but refuses the events, which is how a failed
    // Advise is brought about.
    explicit Sink(bool answers = true)
        : Answers(answers)
    {
    }
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid == IID_IUnknown || (Answers && iid == EVENTS)) {
            *object = this;
            // COM hands out an interface with a reference of its own, which the caller has to
            // release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The pair leaves the count as it was, and Release returns that count, so it can be read
    // without access to the base class.
    uint32_t Count()
    {
        AddRef();
        return Release();
    }

private:
    bool Answers;
};

// A container that counts the references held on it.
class Container : public IConnectionPointContainer {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return Query_Face(this, iid, object, {IID_IUnknown, IID_IConnectionPointContainer});
    }
    uint32_t AddRef() override { return ++Count; }
    // Never deletes: the container is a member of the fixture, and its count is still read after
    // the last reference has gone.
    uint32_t Release() override { return --Count; }
    HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    HRESULT FindConnectionPoint(const IID&, IConnectionPoint**) override { return E_NOTIMPL; }

    uint32_t Count = 0;
};

class ConnectionPointTest : public ::testing::Test {
protected:
    ConnectionPointTest()
    {
        Scen = Scenario.get();
        // Taken before the point is created, so a test can demand exactly this number once
        // everything is released.
        Modules = ModuleReferences.load();
        Point = new ConnectionPointClass(EVENTS, &Holder);
        // A new point starts without references, so this one is the fixture's own and keeps it
        // alive during the test.
        Point->AddRef();
    }
    ~ConnectionPointTest() override
    {
        // A test that releases the point itself sets the pointer to null, which prevents a second
        // release here.
        if (Point != nullptr) {
            Point->Release();
        }
        Scen = nullptr;
    }

    std::unique_ptr<ScenarioClass> Scenario = std::make_unique<ScenarioClass>();
    Container Holder;
    int32_t Modules = 0;
    ConnectionPointClass* Point = nullptr;
};

TEST_F(ConnectionPointTest, AdviseAndUnadvise)
{
    // The point holds one reference on its container from its creation until its last release.
    EXPECT_EQ(Holder.Count, 1u);
    IID iid;
    EXPECT_EQ(Point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, EVENTS);
    void* face = nullptr;
    EXPECT_EQ(Point->QueryInterface(IID_IConnectionPoint, &face), S_OK);
    // Gives back the reference that the successful query added. The failed query after it adds
    // none.
    Point->Release();
    EXPECT_EQ(Point->QueryInterface(IID_IConnectionPointContainer, &face), E_NOINTERFACE);

    Sink* const sink = new Sink;
    uint32_t first = 0;
    uint32_t second = 0;
    ASSERT_EQ(Point->Advise(sink, &first), S_OK);
    // The same sink may be connected twice; each connection has its own cookie and its own
    // reference.
    ASSERT_EQ(Point->Advise(sink, &second), S_OK);
    EXPECT_EQ(second, first + 1) << "cookies come from the scenario's unique IDs";
    // Asking for an ID also uses one up, so this takes the number right after the second cookie.
    EXPECT_EQ(static_cast<int32_t>(second) + 1, Scen->Get_Unique_ID());
    EXPECT_EQ(sink->Count(), 3u);

    // An unknown cookie is refused and both connections stay.
    EXPECT_EQ(Point->Unadvise(second + 100), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(Point->Connections.Count(), 2);
    EXPECT_EQ(Point->Unadvise(first), S_OK);
    ASSERT_EQ(Point->Connections.Count(), 1);
    EXPECT_EQ(Point->Connections[0].dwCookie, second);
    EXPECT_EQ(sink->Count(), 2u);

    Sink* const deaf = new Sink(false);
    uint32_t cookie = 0;
    EXPECT_EQ(Point->Advise(deaf, &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(Point->Advise(nullptr, &cookie), E_POINTER);
    EXPECT_EQ(Point->Advise(sink, nullptr), E_POINTER);
    // Comes after the other refusals, because without a scenario a valid Advise fails as well. The
    // sink's count of 1 at the end shows that the failed calls kept no reference.
    Scen = nullptr;
    EXPECT_EQ(Point->Advise(sink, &cookie), E_FAIL) << "no scenario to number the cookie";
    deaf->Release();

    // The last release lets go of the container and the sinks.
    Point->Release();
    Point = nullptr;
    EXPECT_EQ(Holder.Count, 0u);
    EXPECT_EQ(sink->Count(), 1u);
    sink->Release();
    EXPECT_EQ(ModuleReferences.load(), Modules);
}

TEST_F(ConnectionPointTest, TheConnectionEnumerator)
{
    Sink* const sink = new Sink;
    uint32_t cookies[2] = {};
    Point->Advise(sink, &cookies[0]);
    Point->Advise(sink, &cookies[1]);
    IEnumConnections* connections = nullptr;
    ASSERT_EQ(Point->EnumConnections(&connections), S_OK);
    EXPECT_EQ(Point->EnumConnections(nullptr), E_POINTER);

    CONNECTDATA data[3] = {};
    // A value no call here returns, so the 2 below must have been written by Next.
    uint32_t fetched = 99;
    // Asking for 3 with 2 connections left still succeeds and reports 2; only a call that finds
    // none left fails. Each entry handed out carries a reference on the sink.
    EXPECT_EQ(connections->Next(3, data, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(data[1].dwCookie, cookies[1]);
    EXPECT_EQ(connections->Next(3, data, &fetched), E_FAIL);
    EXPECT_EQ(fetched, 0u);
    // The fetched count may be left out only when a single entry is asked for, as the caller could
    // not otherwise tell how many came.
    EXPECT_EQ(connections->Next(2, data, nullptr), E_INVALIDARG);
    EXPECT_EQ(connections->Next(1, nullptr, nullptr), E_POINTER);

    EXPECT_EQ(connections->Reset(), S_OK);
    EXPECT_EQ(connections->Skip(1), S_OK);
    IEnumConnections* copy = nullptr;
    ASSERT_EQ(connections->Clone(&copy), S_OK);
    // Far past the end stays at the end: the position never wraps.
    EXPECT_EQ(connections->Skip(0xFFFFFFFFu), S_OK);
    EXPECT_EQ(connections->Next(1, data + 2, nullptr), E_FAIL);
    EXPECT_EQ(copy->Next(1, data + 2, nullptr), S_OK) << "the copy kept its place";
    EXPECT_EQ(data[2].dwCookie, cookies[1]);
    // The copy has reached 2, where adding 0x7FFFFFFF would overflow a signed 32-bit position.
    EXPECT_EQ(copy->Skip(0x7FFFFFFFu), S_OK);
    EXPECT_EQ(copy->Next(1, data + 2, nullptr), E_FAIL);
    EXPECT_EQ(connections->Reset(), S_OK);
    EXPECT_EQ(connections->Next(1, data + 2, nullptr), S_OK);

    // Four handed out; two lists of two held by the enumerators.
    EXPECT_EQ(sink->Count(), 1u + 2u + 4u + 4u);
    // Two entries came from the first Next, one from the copy and one after the last Reset. Those
    // references belong to the caller.
    for (int32_t i = 0; i < 4; ++i) {
        sink->Release();
    }
    copy->Release();
    connections->Release();
    Point->Release();
    Point = nullptr;
    EXPECT_EQ(sink->Count(), 1u);
    sink->Release();
    EXPECT_EQ(ModuleReferences.load(), Modules);
}

TEST_F(ConnectionPointTest, ThePointEnumerator)
{
    DynamicVectorClass<IConnectionPoint*> points;
    points.Add(Point);
    auto* enumerator = new EnumConnectionPointsClass(points);
    // Like the point, a new enumerator starts without references.
    enumerator->AddRef();
    // One reference is the fixture's and one the enumerator's; the list it was made from adds
    // none.
    EXPECT_EQ(Point->References.load(), 2);
    IConnectionPoint* out[2] = {};
    EXPECT_EQ(enumerator->Next(2, out, nullptr), E_POINTER);
    // Read as a signed 32-bit number this would be negative, but it must move the position to the
    // end and not backwards.
    EXPECT_EQ(enumerator->Skip(0x80000000u), S_OK);
    EXPECT_EQ(enumerator->Next(1, out, nullptr), E_FAIL);
    enumerator->Reset();
    EXPECT_EQ(enumerator->Next(1, out, nullptr), S_OK);
    EXPECT_EQ(out[0], Point);
    // The point returned by Next came with a reference for the caller.
    out[0]->Release();
    void* face = nullptr;
    EXPECT_EQ(enumerator->QueryInterface(IID_IEnumConnectionPoints, &face), S_OK);
    // Two releases, one for the AddRef after creation and one for the query. The second lets go of
    // the point, whose count falls back to the fixture's 1.
    enumerator->Release();
    enumerator->Release();
    EXPECT_EQ(Point->References.load(), 1);
}

}  // namespace
