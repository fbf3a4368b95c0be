/*
 * Answers automation clients' questions about the running program and its scenario, and enters the
 * application object in COM's table of active objects. The class factory creates nothing: it
 * passes requests on to the static application object or to the map. The scenario answers clear
 * their out value before looking for a scenario, so a failing call leaves a defined result.
 */
#include "app/application.h"

#include <algorithm>

#include "display/mouse.h"
#include "objects/core/com_identity.h"
#include "objects/core/swizzle.h"
#include "platform/com/running_objects.h"
#include "platform/win32/user/code_page.h"
#include "scenario/scenario.h"

// Constant-initialised: they are ready before any constructor runs.
std::atomic<int32_t> ModuleReferences{0};
uint32_t ApplicationCookie = 0;

namespace {

// An empty text still gives a BSTR, so a null result here means that the allocation failed.
HRESULT Answer_Text(const char16_t* text, BSTR* out)
{
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = SysAllocString(text);
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The scenario timer's ticks are 16 ms each.
constexpr int64_t MSEC_PER_TICK = 16;

}  // namespace

HRESULT ApplicationClass::QueryInterface(const IID& iid, void** object)
{
    // A null out pointer skips the map and goes on to the shared helper with the other interface
    // ids.
    if (object != nullptr && iid == IID_IGameMap) {
        return GameMap.QueryInterface(iid, object);
    }
    return Query_Own_Interface(iid, object, IID_IApplication, static_cast<IApplication*>(this));
}

HRESULT ApplicationClass::Get_Product_Name(BSTR* name)
{
    return Answer_Text(u"Marovian Zol", name);
}

HRESULT ApplicationClass::Get_Short_Name(BSTR* name)
{
    return Answer_Text(u"Zol", name);
}

HRESULT ApplicationClass::Get_Scenario_Text(BSTR* text)
{
    if (text == nullptr) {
        return E_POINTER;
    }
    *text = nullptr;
    if (Scen == nullptr) {
        return E_FAIL;
    }
    const char* name = Scen->ScenarioName;
    // The search stops at the array's end or at 32 characters, whichever comes first, so a name
    // that fills the array without a zero is not overrun.
    const auto length = static_cast<int32_t>(
        std::find(name, name + std::min<size_t>(sizeof(Scen->ScenarioName), SCENARIO_TEXT_LENGTH), '\0') - name);
    // The extra unit stays zero and ends the text: given an explicit length, MultiByteToWideChar
    // adds no terminator.
    char16_t wide[SCENARIO_TEXT_LENGTH + 1] = {};
    if (length > 0) {
        MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, name, length, wide, SCENARIO_TEXT_LENGTH);
    }
    return Answer_Text(wide, text);
}

HRESULT ApplicationClass::Get_Scenario_Time(int32_t* time)
{
    if (time == nullptr) {
        return E_POINTER;
    }
    *time = 0;
    if (Scen == nullptr) {
        return E_FAIL;
    }
    // Widened before multiplying: 100 ticks give 1600 ms, while 134217728 ticks give 2147483648,
    // one more than an int32_t holds, and are clamped to 2147483647.
    const int64_t msec = int64_t(Scen->ElapsedTimer.Value()) * MSEC_PER_TICK;
    *time = static_cast<int32_t>(std::clamp<int64_t>(msec, INT32_MIN, INT32_MAX));
    return S_OK;
}

HRESULT ApplicationClass::Get_Swizzle_Manager(void** swizzle)
{
    return SwizzleManager.QueryInterface(IID_ISwizzle, swizzle);
}

HRESULT ApplicationClass::Get_Application(void** application)
{
    return QueryInterface(IID_IApplication, application);
}

HRESULT ApplicationClass::Get_Application_Alt(void** application)
{
    return QueryInterface(IID_IApplication, application);
}

void Register_Application_Object()
{
    if (ApplicationCookie == 0) {
        RegisterActiveObject(static_cast<IApplication*>(&Application), ApplicationClass::ClassID, ACTIVEOBJECT_WEAK,
                             &ApplicationCookie);
    }
}

void Revoke_Application_Object()
{
    if (ApplicationCookie != 0) {
        RevokeActiveObject(ApplicationCookie, nullptr);
        // Back to 0, so that a later Register_Application_Object enters the object again.
        ApplicationCookie = 0;
    }
}

HRESULT MarovianZolClassFactory::QueryInterface(const IID& iid, void** object)
{
    return Query_Own_Interface(iid, object, IID_IClassFactory, static_cast<IClassFactory*>(this));
}

HRESULT MarovianZolClassFactory::CreateInstance(IUnknown* outer, const IID& iid, void** object)
{
    if (object == nullptr) {
        return E_INVALIDARG;
    }
    *object = nullptr;
    if (outer != nullptr) {
        return CLASS_E_NOAGGREGATION;
    }
    // IUnknown goes to the application object, so a client that asks for no particular interface
    // gets that one and not the map.
    if (iid == IID_IApplication || iid == IID_IUnknown) {
        return Application.QueryInterface(iid, object);
    }
    if (iid == IID_IGameMap) {
        return GameMap.QueryInterface(iid, object);
    }
    return E_NOINTERFACE;
}
