#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>

#include "platform/com/com.h"

// A heap object behind one interface, reference counted: it starts with the
// creator's count of 1 and deletes itself when the last count goes.
template <class Interface>
class ComObject : public Interface {
public:
    uint32_t AddRef() override { return Count.fetch_add(1, std::memory_order_relaxed) + 1; }
    uint32_t Release() override
    {
        const uint32_t left = Count.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;

private:
    std::atomic<uint32_t> Count{1};
};

// QueryInterface of an object with one interface: each of `ids` gives
// `face` with a count added; anything else is E_NOINTERFACE with a null out
// pointer.
inline HRESULT Query_Face(IUnknown* face, const IID& iid, void** object, std::initializer_list<IID> ids)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (std::find(ids.begin(), ids.end(), iid) == ids.end()) {
        return E_NOINTERFACE;
    }
    *object = face;
    face->AddRef();
    return S_OK;
}

// A stream's: IUnknown, ISequentialStream and IStream.
inline HRESULT Query_Stream(IStream* stream, const IID& iid, void** object)
{
    return Query_Face(stream, iid, object, {IID_IUnknown, IID_ISequentialStream, IID_IStream});
}
