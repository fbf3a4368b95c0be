#pragma once
#include <atomic>
#include <cstdint>

#include "platform/com/class_factory.h"
#include "platform/com/com.h"

// What other processes may ask the running program.
struct IApplication : IUnknown {
protected:
    ~IApplication() = default;
};
inline constexpr IID IID_IApplication = Make_GUID("96F02EC3-6FE8-11D1-B6FD-00A024DDAFD1");

// The automation object: one static object, never counted or deleted; its
// state is the program's. It hands out the map's interface too.
class ApplicationClass : public IApplication {
public:
    static constexpr CLSID ClassID = Make_GUID("B45A4A81-86DA-11D1-B706-00A024DDAFD1");

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
};

// The class factory registered under the application's class id: it makes
// nothing, it hands out the application object or the map.
class MarovianZolClassFactory : public IClassFactory {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    // IApplication and IUnknown: the application object; IGameMap: the map.
    // An outer object is CLASS_E_NOAGGREGATION, a null out pointer
    // E_INVALIDARG, another id E_NOINTERFACE.
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override;
    HRESULT LockServer(int32_t) override { return S_OK; }
};

extern ApplicationClass Application;
extern MarovianZolClassFactory ApplicationFactory;

// The live references to the program's heap COM objects (the compressed
// stream and the connection-point objects), moved by their AddRef and
// Release beside their own counts.
extern std::atomic<int32_t> ModuleReferences;
