// Objects read by class id from any bytes: a run of OleLoadFromStream calls
// with an allow-list picked by the first byte. An id outside the list makes
// nothing; every object made is of an allowed class; a failure leaves a null
// out pointer; and the objects' pointers resolve to loaded objects or null.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "app/class_factories.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"
#include "objects/core/cstream.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/com/memory_stream.h"

namespace {

// A saved object with one pointer to another and a value; the list of live
// ones stands in for a registry, which owns what a load makes.
class FuzzNode : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("F0220001-0000-4000-8000-00000000F022");

    FuzzNode() { Live.push_back(this); }
    ~FuzzNode() override { Live.erase(std::find(Live.begin(), Live.end(), this)); }

    HRESULT GetClassID(CLSID* class_id) override { return Report_Class_ID(ClassID, class_id); }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    HRESULT Load(IStream* stream) override
    {
        LoadStream in(stream);
        if (FAILED(Load_Common(in))) {
            return in.Result();
        }
        in.Read_Pointer(Partner);
        in.Read(Value);
        return in.Result();
    }
    RTTIType Get_RTTI() const override { return RTTI_NONE; }
    int32_t Size_Of() const override { return sizeof(*this); }

    FuzzNode* Partner = nullptr;
    int32_t Value = 0;

    static inline std::vector<FuzzNode*> Live;
};

bool Registered()
{
    static const bool done = [] {
        Register_Class_Factories();
        uint32_t cookie = 0;
        return SUCCEEDED(CoRegisterClassObject(FuzzNode::ClassID, new TClassFactory<FuzzNode>, CLSCTX_INPROC_SERVER,
                                               REGCLS_MULTIPLEUSE, &cookie));
    }();
    return done;
}

const CLSID Nodes_Only[] = {FuzzNode::ClassID};
const CLSID Nodes_And_Stream[] = {FuzzNode::ClassID, CStreamClass::ClassID};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || !Registered()) {
        return 0;
    }
    const std::span<const CLSID> lists[] = {Nodes_Only, Nodes_And_Stream, {}};
    const std::span<const CLSID> allowed = lists[data[0] % 3];
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data + 1, data + size));
    for (;;) {
        const size_t live_before = FuzzNode::Live.size();
        void* object = stream;
        const HRESULT result = OleLoadFromStream(stream, IID_IPersistStream, &object, allowed);
        if (FAILED(result)) {
            if (object != nullptr || (result == E_ACCESSDENIED && FuzzNode::Live.size() != live_before)) {
                std::abort();
            }
            break;
        }
        IPersistStream* persist = static_cast<IPersistStream*>(object);
        CLSID id;
        if (persist->GetClassID(&id) != S_OK || std::find(allowed.begin(), allowed.end(), id) == allowed.end() ||
            id != FuzzNode::ClassID) {
            std::abort();
        }
    }
    stream->Release();
    SwizzleManager.Reset();
    for (FuzzNode* node : FuzzNode::Live) {
        if (node->Partner != nullptr && std::find(FuzzNode::Live.begin(), FuzzNode::Live.end(), node->Partner) ==
                                            FuzzNode::Live.end()) {
            std::abort();
        }
    }
    while (!FuzzNode::Live.empty()) {
        delete FuzzNode::Live.back();
    }
    return 0;
}
