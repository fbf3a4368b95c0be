#pragma once
#include <atomic>
#include <cstdint>

#include "platform/com/automation.h"
#include "platform/com/class_factory.h"
#include "platform/com/com.h"

// What the running program answers about itself, in this slot order. Every
// text is a new BSTR that the caller frees; a null out pointer is E_POINTER.
struct IApplication : IUnknown {
    virtual HRESULT Get_Product_Name(BSTR* name) = 0;
    virtual HRESULT Get_Short_Name(BSTR* name) = 0;
    virtual HRESULT No_Op() = 0;
    virtual HRESULT Get_Scenario_Text(BSTR* text) = 0;
    // Milliseconds.
    virtual HRESULT Get_Scenario_Time(int32_t* time) = 0;
    // The pointer fix-up manager's ISwizzle.
    virtual HRESULT Get_Swizzle_Manager(void** swizzle) = 0;
    // This object's IApplication (both slots alike).
    virtual HRESULT Get_Application(void** application) = 0;
    virtual HRESULT Get_Application_Alt(void** application) = 0;

protected:
    ~IApplication() = default;
};
inline constexpr IID IID_IApplication = Make_GUID("96F02EC3-6FE8-11D1-B6FD-00A024DDAFD1");

// The automation object: one static object, never counted or deleted; its
// state is the program's. It hands out the map's interface too.
class ApplicationClass : public IApplication {
public:
    static constexpr CLSID ClassID = Make_GUID("B45A4A81-86DA-11D1-B706-00A024DDAFD1");

    static constexpr int32_t SCENARIO_TEXT_LENGTH = 32;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

    // "Marovian Zol" and "Zol".
    HRESULT Get_Product_Name(BSTR* name) override;
    HRESULT Get_Short_Name(BSTR* name) override;
    HRESULT No_Op() override { return S_OK; }
    // The scenario's file name, at most SCENARIO_TEXT_LENGTH units; E_FAIL
    // (and null) while there is no scenario.
    HRESULT Get_Scenario_Text(BSTR* text) override;
    // The scenario's playing time (its elapsed timer); E_FAIL (and 0) while
    // there is no scenario.
    HRESULT Get_Scenario_Time(int32_t* time) override;
    HRESULT Get_Swizzle_Manager(void** swizzle) override;
    HRESULT Get_Application(void** application) override;
    HRESULT Get_Application_Alt(void** application) override;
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

// The automation object's entry in the running-object table (weak, under
// its class id); 0 while it has none.
extern uint32_t ApplicationCookie;
// Enters it (nothing when it is entered already) and takes it out again
// (nothing when it is not).
void Register_Application_Object();
void Revoke_Application_Object();

// The live references to the program's heap COM objects (the compressed
// stream and the connection-point objects), moved by their AddRef and
// Release beside their own counts.
extern std::atomic<int32_t> ModuleReferences;
