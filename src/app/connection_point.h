#pragma once
#include <atomic>
#include <cstdint>

#include "foundation/vector.h"
#include "platform/com/com.h"

// The standard connection-point interfaces of COM.
constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200u);
constexpr HRESULT CONNECT_E_ADVISELIMIT = static_cast<HRESULT>(0x80040201u);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = static_cast<HRESULT>(0x80040202u);

// One advised sink: its interface (counted by the holder) and its cookie.
struct CONNECTDATA {
    IUnknown* pUnk = nullptr;
    uint32_t dwCookie = 0;

    bool operator==(const CONNECTDATA&) const = default;
};

struct IEnumConnections;
struct IEnumConnectionPoints;
struct IConnectionPointContainer;

struct IConnectionPoint : IUnknown {
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(uint32_t cookie) = 0;
    virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

protected:
    ~IConnectionPoint() = default;
};
inline constexpr IID IID_IConnectionPoint = Make_GUID("B196B286-BAB4-101A-B69C-00AA00341D07");

struct IConnectionPointContainer : IUnknown {
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
    virtual HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};
inline constexpr IID IID_IConnectionPointContainer = Make_GUID("B196B284-BAB4-101A-B69C-00AA00341D07");

struct IEnumConnections : IUnknown {
    virtual HRESULT Next(uint32_t wanted, CONNECTDATA* out, uint32_t* fetched) = 0;
    virtual HRESULT Skip(uint32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnections** copy) = 0;

protected:
    ~IEnumConnections() = default;
};
inline constexpr IID IID_IEnumConnections = Make_GUID("B196B287-BAB4-101A-B69C-00AA00341D07");

struct IEnumConnectionPoints : IUnknown {
    virtual HRESULT Next(uint32_t wanted, IConnectionPoint** out, uint32_t* fetched) = 0;
    virtual HRESULT Skip(uint32_t count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;

protected:
    ~IEnumConnectionPoints() = default;
};
inline constexpr IID IID_IEnumConnectionPoints = Make_GUID("B196B285-BAB4-101A-B69C-00AA00341D07");

// One outgoing interface of a connectable object and the sinks advised to
// it. Counted: it starts at 0, its creator adds the first count, and the last
// Release deletes it, letting go of the container and every sink. Each count
// also moves ModuleReferences.
class ConnectionPointClass final : public IConnectionPoint {
public:
    // Holds a count on the container for its whole life.
    ConnectionPointClass(const IID& iid, IConnectionPointContainer* container);
    ConnectionPointClass(const ConnectionPointClass&) = delete;
    ConnectionPointClass& operator=(const ConnectionPointClass&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HRESULT GetConnectionInterface(IID* iid) override;
    // The container's own answer for IConnectionPointContainer.
    HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
    // The cookie is the scenario's next unique ID (E_FAIL while there is no
    // scenario); a sink that does not answer for the interface cannot
    // connect.
    HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
    // The first connection with that cookie goes, its sink released.
    HRESULT Unadvise(uint32_t cookie) override;
    // An enumerator over a copy of the connections.
    HRESULT EnumConnections(IEnumConnections** connections) override;

    IID Interface;
    std::atomic<int32_t> References{0};
    IConnectionPointContainer* Container;
    DynamicVectorClass<CONNECTDATA> Connections;

private:
    ~ConnectionPointClass();
};

// Enumerators over a copy of a list, each entry's interface counted while
// the copy holds it. Counted like the connection point. Next answers S_OK
// when one entry or more came, E_FAIL when none did; Skip stops at the end
// of the list, and Next past it fetches nothing until Reset.
template <class Self, class Interface, class Entry>
class ListEnumerator : public Interface {
public:
    ListEnumerator& operator=(const ListEnumerator&) = delete;

    // A new enumerator over a copy of the list, counted once, in `out`.
    static HRESULT Create(const DynamicVectorClass<Entry>& list, Interface** out);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT Next(uint32_t wanted, Entry* out, uint32_t* fetched) override;
    HRESULT Skip(uint32_t count) override;
    HRESULT Reset() override;
    HRESULT Clone(Interface** copy) override;

    DynamicVectorClass<Entry> List;
    int32_t Position = 0;
    std::atomic<int32_t> References{0};

protected:
    explicit ListEnumerator(const DynamicVectorClass<Entry>& list);
    ListEnumerator(const ListEnumerator& other);
    ~ListEnumerator();
};

// More than one entry wanted without a place for the number fetched:
// E_INVALIDARG.
class EnumConnectionsClass final : public ListEnumerator<EnumConnectionsClass, IEnumConnections, CONNECTDATA> {
public:
    static constexpr const IID& INTERFACE = IID_IEnumConnections;
    static constexpr HRESULT NO_FETCHED_PLACE = E_INVALIDARG;
    explicit EnumConnectionsClass(const DynamicVectorClass<CONNECTDATA>& list)
        : ListEnumerator(list)
    {
    }
};

// The same, E_POINTER.
class EnumConnectionPointsClass final
    : public ListEnumerator<EnumConnectionPointsClass, IEnumConnectionPoints, IConnectionPoint*> {
public:
    static constexpr const IID& INTERFACE = IID_IEnumConnectionPoints;
    static constexpr HRESULT NO_FETCHED_PLACE = E_POINTER;
    explicit EnumConnectionPointsClass(const DynamicVectorClass<IConnectionPoint*>& list)
        : ListEnumerator(list)
    {
    }
};
