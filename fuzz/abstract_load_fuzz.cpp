// Saved records of any bytes: the common object body and the type record,
// read through a memory stream, then resolved. A record loads exactly when
// all its bytes are there; a loaded type's texts are terminated and its
// user-interface text is never null.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

#include "foundation/no_init.h"
#include "objects/core/abstract.h"
#include "objects/core/abstract_type.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

namespace {

constexpr std::size_t COMMON_SIZE = 18;
constexpr std::size_t TYPE_SIZE = COMMON_SIZE + 25 + 32 + 49;

// An object of the root class or of the type root, built for loading.
template <class Root>
class Loaded : public Root {
public:
    Loaded()
        : Root(NoInitClass())
    {
    }
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    HRESULT Load(IStream* stream) override
    {
        LoadStream in(stream);
        if constexpr (std::is_same_v<Root, AbstractTypeClass>) {
            return this->Load_Type(in);
        } else {
            return this->Load_Common(in);
        }
    }
    RTTIType Get_RTTI() const override { return RTTI_NONE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

// Loads the record; a result that is neither S_OK nor a failure, or one that
// does not match the bytes at hand, stops the run.
void Load_Checked(AbstractClass& object, const std::vector<uint8_t>& bytes, std::size_t record_size)
{
    MemoryStream* stream = MemoryStream::Create(bytes);
    const HRESULT result = object.Load(stream);
    stream->Release();
    if (result != S_OK && !FAILED(result)) {
        std::abort();
    }
    if ((result == S_OK) != (bytes.size() >= record_size)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    Loaded<AbstractClass> object;
    Load_Checked(object, bytes, COMMON_SIZE);

    Loaded<AbstractTypeClass> type;
    Load_Checked(type, bytes, TYPE_SIZE);
    if (size >= TYPE_SIZE) {
        if (std::strlen(type.IniName) > 24 || std::strlen(type.UIName) > 31 || std::strlen(type.Name) > 48 ||
            type.UIText == nullptr) {
            std::abort();
        }
        volatile bool named = type.Is_Named(type.IniName);
        (void)named;
    }

    // Both objects are alive: their requested fields may be patched.
    SwizzleManager.Reset();
    return 0;
}
