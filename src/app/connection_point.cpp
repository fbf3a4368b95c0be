/*
 * Implements COM connection points and the enumerators that walk their lists. A connection point
 * keeps the sinks advised to it, one count held on each, and hands out enumerators working on a
 * copy of that list, so later changes to the connections do not disturb a walk in progress.
 * Objects start with a count of 0, and Make_Counted adds the first one for the enumerators.
 * Count_Up and Count_Down move the object's count and the module's count together.
 */
#include "app/connection_point.h"

#include <algorithm>
#include <new>

#include "app/application.h"
#include "platform/com/com_object.h"
#include "scenario/scenario.h"

namespace {

// This overload and the next give the list templates one way to reach the interface of either kind
// of entry.
IUnknown* Face(const CONNECTDATA& entry)
{
    return entry.pUnk;
}

IUnknown* Face(IConnectionPoint* entry)
{
    return entry;
}

// Adds one count per entry that is not null, so a sink listed twice is counted twice. Release_All
// gives the same counts back.
template <class Entry>
void Hold_All(const DynamicVectorClass<Entry>& list)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (IUnknown* face = Face(list[i])) {
            face->AddRef();
        }
    }
}

template <class Entry>
void Release_All(DynamicVectorClass<Entry>& list)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (IUnknown* face = Face(list[i])) {
            face->Release();
        }
    }
    // The pointers are no longer backed by a count, so the list must not keep them.
    list.Clear();
}

// Returns the count after the change. The module's count is a plain tally that orders no other
// data, so relaxed order is enough for it.
uint32_t Count_Up(std::atomic<int32_t>& references)
{
    ModuleReferences.fetch_add(1, std::memory_order_relaxed);
    return static_cast<uint32_t>(references.fetch_add(1) + 1);
}

// Returns the count after the change, so exactly one caller sees 0 and does the deleting.
int32_t Count_Down(std::atomic<int32_t>& references)
{
    ModuleReferences.fetch_sub(1, std::memory_order_relaxed);
    return references.fetch_sub(1) - 1;
}

// A new counted object handed out with its first count.
template <class Made, class Interface, class Argument>
HRESULT Make_Counted(Interface** out, const Argument& argument)
{
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    // A failed allocation comes back as null and becomes E_OUTOFMEMORY instead of an exception
    // crossing the COM interface.
    auto* made = new (std::nothrow) Made(argument);
    if (made == nullptr) {
        return E_OUTOFMEMORY;
    }
    // The constructors leave the count at 0; without this the caller's first Release would take it
    // to -1 and the object would never be deleted.
    made->AddRef();
    *out = made;
    return S_OK;
}

}  // namespace

ConnectionPointClass::ConnectionPointClass(const IID& iid, IConnectionPointContainer* container)
    : Interface(iid)
    , Container(container)
{
    if (Container != nullptr) {
        Container->AddRef();
    }
}

ConnectionPointClass::~ConnectionPointClass()
{
    Release_All(Connections);
    if (Container != nullptr) {
        Container->Release();
    }
}

HRESULT ConnectionPointClass::QueryInterface(const IID& iid, void** object)
{
    return Query_Face(this, iid, object, {IID_IUnknown, IID_IConnectionPoint});
}

uint32_t ConnectionPointClass::AddRef()
{
    return Count_Up(References);
}

uint32_t ConnectionPointClass::Release()
{
    const int32_t left = Count_Down(References);
    if (left == 0) {
        delete this;
    }
    // The local copy is returned because the object may already be gone.
    return static_cast<uint32_t>(left);
}

HRESULT ConnectionPointClass::GetConnectionInterface(IID* iid)
{
    if (iid == nullptr) {
        return E_POINTER;
    }
    *iid = Interface;
    return S_OK;
}

HRESULT ConnectionPointClass::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (container == nullptr) {
        return E_POINTER;
    }
    *container = nullptr;
    if (Container == nullptr) {
        return E_FAIL;
    }
    return Container->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container));
}

HRESULT ConnectionPointClass::Advise(IUnknown* sink, uint32_t* cookie)
{
    if (sink == nullptr || cookie == nullptr) {
        return E_POINTER;
    }
    // Cookies come from the scenario, so nothing can be advised before one exists.
    if (Scen == nullptr) {
        return E_FAIL;
    }
    const uint32_t number = static_cast<uint32_t>(Scen->Get_Unique_ID());
    IUnknown* face = nullptr;
    // The count that a successful QueryInterface adds is the one the connection keeps until
    // Unadvise or the destructor.
    if (FAILED(sink->QueryInterface(Interface, reinterpret_cast<void**>(&face))) || face == nullptr) {
        return CONNECT_E_CANNOTCONNECT;
    }
    if (!Connections.Add(CONNECTDATA{face, number})) {
        // The entry was not stored, so its count has to be given back here.
        face->Release();
        return CONNECT_E_ADVISELIMIT;
    }
    *cookie = number;
    return S_OK;
}

HRESULT ConnectionPointClass::Unadvise(uint32_t cookie)
{
    for (int32_t i = 0; i < Connections.Count(); ++i) {
        if (Connections[i].dwCookie == cookie) {
            // Taken out of the list before it is released: Release may run the sink's own code,
            // which then finds the list already up to date.
            IUnknown* const face = Connections[i].pUnk;
            Connections.Delete(i);
            if (face != nullptr) {
                face->Release();
            }
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

HRESULT ConnectionPointClass::EnumConnections(IEnumConnections** connections)
{
    return EnumConnectionsClass::Create(Connections, connections);
}

template <class Self, class Interface, class Entry>
ListEnumerator<Self, Interface, Entry>::ListEnumerator(const DynamicVectorClass<Entry>& list)
    : List(list)
{
    Hold_All(List);
}

// The copy starts with a count of 0, not the count of the other, but continues from the same
// position.
template <class Self, class Interface, class Entry>
ListEnumerator<Self, Interface, Entry>::ListEnumerator(const ListEnumerator& other)
    : Interface()
    , List(other.List)
    , Position(other.Position)
{
    Hold_All(List);
}

template <class Self, class Interface, class Entry>
ListEnumerator<Self, Interface, Entry>::~ListEnumerator()
{
    Release_All(List);
}

template <class Self, class Interface, class Entry>
HRESULT ListEnumerator<Self, Interface, Entry>::Create(const DynamicVectorClass<Entry>& list, Interface** out)
{
    return Make_Counted<Self>(out, list);
}

template <class Self, class Interface, class Entry>
HRESULT ListEnumerator<Self, Interface, Entry>::QueryInterface(const IID& iid, void** object)
{
    return Query_Face(this, iid, object, {IID_IUnknown, Self::INTERFACE});
}

template <class Self, class Interface, class Entry>
uint32_t ListEnumerator<Self, Interface, Entry>::AddRef()
{
    return Count_Up(References);
}

template <class Self, class Interface, class Entry>
uint32_t ListEnumerator<Self, Interface, Entry>::Release()
{
    const int32_t left = Count_Down(References);
    if (left == 0) {
        // The base destructor is protected and not virtual, so the object is deleted as its final
        // class.
        delete static_cast<Self*>(this);
    }
    return static_cast<uint32_t>(left);
}

// With three entries and the position at 2, a request for two copies one, sets fetched to 1 and
// answers S_OK; the next request copies none and answers E_FAIL.
template <class Self, class Interface, class Entry>
HRESULT ListEnumerator<Self, Interface, Entry>::Next(uint32_t wanted, Entry* out, uint32_t* fetched)
{
    if (out == nullptr) {
        return E_POINTER;
    }
    // Without that place the caller could not tell how many of several entries were filled.
    if (wanted > 1 && fetched == nullptr) {
        return Self::NO_FETCHED_PLACE;
    }
    uint32_t count = 0;
    while (count < wanted && Position < List.Count()) {
        const Entry& entry = List[Position];
        if (IUnknown* face = Face(entry)) {
            // This count belongs to the caller, who must release each entry received.
            face->AddRef();
        }
        out[count++] = entry;
        ++Position;
    }
    if (fetched != nullptr) {
        *fetched = count;
    }
    return count > 0 ? S_OK : E_FAIL;
}

template <class Self, class Interface, class Entry>
HRESULT ListEnumerator<Self, Interface, Entry>::Skip(uint32_t count)
{
    // Past the end is the end: a larger count never wraps the position.
    Position = static_cast<int32_t>(std::min<int64_t>(int64_t(Position) + count, List.Count()));
    return S_OK;
}

template <class Self, class Interface, class Entry>
HRESULT ListEnumerator<Self, Interface, Entry>::Reset()
{
    Position = 0;
    return S_OK;
}

template <class Self, class Interface, class Entry>
HRESULT ListEnumerator<Self, Interface, Entry>::Clone(Interface** copy)
{
    // The cast makes Make_Counted call the copy constructor of the final class.
    return Make_Counted<Self>(copy, static_cast<const Self&>(*this));
}

// The member templates are defined in this file only, so an enumerator over another entry type
// needs its own line here.
template class ListEnumerator<EnumConnectionsClass, IEnumConnections, CONNECTDATA>;
template class ListEnumerator<EnumConnectionPointsClass, IEnumConnectionPoints, IConnectionPoint*>;
