/*
 * Checks the application's COM object through its interface, the factory that hands it out, and
 * its entry among the active objects. The fixture replaces the clock with ClockMsec and owns a
 * scenario, but a test installs that scenario in the global Scen itself, so it can begin without
 * one. The object under test is static and shared between tests, so a test that registers it must
 * also revoke it.
 */
#include "app/application.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "display/game_map_interface.h"
#include "display/mouse.h"
#include "foundation/clock.h"
#include "objects/core/swizzle.h"
#include "platform/com/running_objects.h"
#include "scenario/scenario.h"

namespace {

uint32_t ClockMsec = 0;

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest()
    {
        Set_Clock_Source([] { return ClockMsec; });
        ClockMsec = 1000;
    }
    ~ApplicationTest() override
    {
        // Scenario is destroyed after this body runs, so the global has to let go of it first or
        // it would dangle.
        Scen = nullptr;
        Set_Clock_Source(nullptr);
    }

    // A BSTR slot's text; the BSTR is freed.
    static std::u16string Text_Of(HRESULT (IApplication::*slot)(BSTR*))
    {
        BSTR text = nullptr;
        EXPECT_EQ((Face->*slot)(&text), S_OK);
        // A null BSTR becomes six units of text against a SysStringLen of 0, so it fails the
        // length check instead of passing for an empty string.
        const std::u16string copy = text != nullptr ? text : u"(null)";
        EXPECT_EQ(SysStringLen(text), copy.size());
        SysFreeString(text);
        return copy;
    }

    static inline IApplication* Face = &Application;
    std::unique_ptr<ScenarioClass> Scenario = std::make_unique<ScenarioClass>();
};

TEST_F(ApplicationTest, NamesAndTheScenario)
{
    EXPECT_EQ(Text_Of(&IApplication::Get_Product_Name), u"Marovian Zol");
    EXPECT_EQ(Text_Of(&IApplication::Get_Short_Name), u"Zol");
    EXPECT_EQ(Face->No_Op(), S_OK);

    // No scenario: nothing to tell.
    BSTR text = reinterpret_cast<BSTR>(&text);
    // The slot starts with a non-null value, so the null found afterwards shows that the failing
    // call cleared it. The time below starts at -1 for the same reason.
    EXPECT_EQ(Face->Get_Scenario_Text(&text), E_FAIL);
    EXPECT_EQ(text, nullptr);
    int32_t time = -1;
    EXPECT_EQ(Face->Get_Scenario_Time(&time), E_FAIL);
    EXPECT_EQ(time, 0);

    // Its file name, cut to 32 units, Latin-1 widened; its playing time in
    // milliseconds, stopped runs and the running one together.
    Scen = Scenario.get();
    // The literal is split because a hex escape takes in the hex digits that follow it, here 0 and
    // 1.
    std::strcpy(Scen->ScenarioName, "ALL\xC9" "01UMD_AN_EXTREMELY_LONG_NAME.MAP");
    // The text up to NAME is exactly 32 units long, so the cut drops just the extension.
    EXPECT_EQ(Text_Of(&IApplication::Get_Scenario_Text), u"ALL\u00C9" u"01UMD_AN_EXTREMELY_LONG_NAME");
    std::strcpy(Scen->ScenarioName, "SHORT.MAP");
    EXPECT_EQ(Text_Of(&IApplication::Get_Scenario_Text), u"SHORT.MAP");
    Scen->ScenarioName[0] = '\0';
    EXPECT_EQ(Text_Of(&IApplication::Get_Scenario_Text), u"");

    // 320 ms run, 5000 ms stopped and 160 ms still running give 480; the stopped stretch must not
    // count.
    Scen->ElapsedTimer.Start();
    ClockMsec += 320;
    Scen->ElapsedTimer.Stop();
    ClockMsec += 5000;
    Scen->ElapsedTimer.Start();
    ClockMsec += 160;
    ASSERT_EQ(Face->Get_Scenario_Time(&time), S_OK);
    EXPECT_EQ(time, 480);

    for (auto slot : {&IApplication::Get_Product_Name, &IApplication::Get_Short_Name,
                      &IApplication::Get_Scenario_Text}) {
        EXPECT_EQ((Face->*slot)(nullptr), E_POINTER);
    }
    EXPECT_EQ(Face->Get_Scenario_Time(nullptr), E_POINTER);
}

TEST_F(ApplicationTest, InterfacesItHandsOut)
{
    void* out = nullptr;
    ASSERT_EQ(Face->Get_Swizzle_Manager(&out), S_OK);
    // The cast matters because a base subobject can lie at another address than the whole object.
    EXPECT_EQ(out, static_cast<ISwizzle*>(&SwizzleManager));
    EXPECT_EQ(Face->Get_Swizzle_Manager(nullptr), E_POINTER);
    for (auto slot : {&IApplication::Get_Application, &IApplication::Get_Application_Alt}) {
        out = nullptr;
        ASSERT_EQ((Face->*slot)(&out), S_OK);
        EXPECT_EQ(out, Face);
        EXPECT_EQ((Face->*slot)(nullptr), E_POINTER);
    }
    // Never counted, never destroyed.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Face->Release(), 1u);
    }
}

// The factory makes nothing: it hands out one of the two static objects.
TEST(ApplicationFactory, HandsOutTheStaticObjects)
{
    IClassFactory* factory = &ApplicationFactory;
    const struct {
        IID iid;
        bool outer;
        HRESULT result;
        void* face;
    } cases[] = {
        {IID_IApplication, false, S_OK, static_cast<IApplication*>(&Application)},
        {IID_IUnknown, false, S_OK, static_cast<IApplication*>(&Application)},
        {IID_IGameMap, false, S_OK, static_cast<IGameMap*>(&GameMap)},
        {IID_ISwizzle, false, E_NOINTERFACE, nullptr},
        {IID_IApplication, true, CLASS_E_NOAGGREGATION, nullptr},
    };
    for (const auto& c : cases) {
        // Starts non-null, so the refused rows show that the factory clears the result.
        void* out = &out;
        EXPECT_EQ(factory->CreateInstance(c.outer ? &Application : nullptr, c.iid, &out), c.result);
        EXPECT_EQ(out, c.face);
    }
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IApplication, nullptr), E_INVALIDARG);
    EXPECT_EQ(factory->LockServer(1), S_OK);
    EXPECT_EQ(factory->Release(), 1u);
}

TEST_F(ApplicationTest, RunningObjectEntry)
{
    IUnknown* found = nullptr;
    ASSERT_EQ(GetActiveObject(ApplicationClass::ClassID, nullptr, &found), MK_E_UNAVAILABLE);
    Register_Application_Object();
    const uint32_t cookie = ApplicationCookie;
    EXPECT_NE(cookie, 0u);
    // Registering twice keeps the first entry and its cookie, so one revocation is enough.
    Register_Application_Object();
    EXPECT_EQ(ApplicationCookie, cookie);
    ASSERT_EQ(GetActiveObject(ApplicationClass::ClassID, nullptr, &found), S_OK);
    EXPECT_EQ(found, static_cast<IUnknown*>(Face));
    void* face = nullptr;
    EXPECT_EQ(found->QueryInterface(IID_IApplication, &face), S_OK);
    EXPECT_EQ(face, Face);

    Revoke_Application_Object();
    EXPECT_EQ(ApplicationCookie, 0u);
    EXPECT_EQ(GetActiveObject(ApplicationClass::ClassID, nullptr, &found), MK_E_UNAVAILABLE);
    // A second shut-down finds nothing to revoke.
    Revoke_Application_Object();
    // Uses the copy taken earlier, since revoking has set ApplicationCookie to 0.
    EXPECT_EQ(RevokeActiveObject(cookie, nullptr), E_INVALIDARG);
}

}  // namespace
