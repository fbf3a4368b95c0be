/*
 * Registers the program's COM class in a registry store owned by the fixture and compares the
 * result with one table of expected keys. The fixture puts its store in place of the registry for
 * the length of a test, and both starts and the unregistering are checked against the same table.
 * Separate tests cover the helper that writes a single key and the version lookup for a DLL name.
 */
#include "app/com_register.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/registry/registry.h"

namespace {

constexpr const char* CLASS_KEY = "CLSID\\{B45A4A81-86DA-11D1-B706-00A024DDAFD1}";

struct ExpectedKey {
    std::string Path;
    // The default value's text; none for a key without a value.
    std::optional<std::string> Value;
};

// The versioned and the plain program name both lead to the class ID, and the class key names both
// of them in turn, so a change to one name touches several rows.
std::vector<ExpectedKey> Expected_Keys()
{
    const std::string class_key = CLASS_KEY;
    // On Linux this link gives the path of the running executable, so the expected server path is
    // that of the test program itself, wherever it was built.
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    return {
        {"KX.MarovianZol.1", "Marovian Zol"},
        {"KX.MarovianZol.1\\CLSID", "{B45A4A81-86DA-11D1-B706-00A024DDAFD1}"},
        {"KX.MarovianZol", "Marovian Zol"},
        {"KX.MarovianZol\\CurVer", "KX.MarovianZol.1"},
        {"KX.MarovianZol\\CLSID", "{B45A4A81-86DA-11D1-B706-00A024DDAFD1}"},
        {class_key, "Marovian Zol"},
        {class_key + "\\ProgID", "KX.MarovianZol.1"},
        {class_key + "\\VersionIndependentProgID", "KX.MarovianZol"},
        {class_key + "\\NotInsertable", std::nullopt},
        {class_key + "\\InprocServer32", program},
        {class_key + "\\Typelib", "{B45A4A80-86DA-11D1-B706-00A024DDAFD1}"},
    };
}

class ComRegisterTest : public ::testing::Test {
protected:
    // The store is a member and thus already built when this body runs. The destructor takes it
    // out again before the member is destroyed, so the registry never points to a dead store.
    ComRegisterTest() { Set_Registry(&Store); }
    ~ComRegisterTest() override { Set_Registry(nullptr); }

    // Each key of the registration under the classes root, with its value.
    void Expect_Registration(const char* when)
    {
        SCOPED_TRACE(when);
        for (const ExpectedKey& key : Expected_Keys()) {
            SCOPED_TRACE(key.Path);
            // A failed ASSERT leaves only this helper, not the test that called it, so the rest of
            // the test still runs.
            ASSERT_TRUE(Store.Has_Key(HKEY_CLASSES_ROOT, key.Path.c_str()));
            const RegistryStore::Value* value = Store.Find_Value(HKEY_CLASSES_ROOT, key.Path.c_str(), nullptr);
            // A key without a default value differs from a missing key: the key was found above,
            // but looking up its unnamed value must give null.
            if (!key.Value) {
                EXPECT_EQ(value, nullptr);
                continue;
            }
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->Type, REG_SZ);
            // The stored length counts the zero.
            std::vector<uint8_t> bytes(key.Value->begin(), key.Value->end());
            // "KX.MarovianZol.1" has 16 characters, for example, and must be stored as 17 bytes.
            bytes.push_back(0);
            EXPECT_EQ(value->Data, bytes);
        }
        // The registration goes to the classes root alone, with no copy under the current user.
        EXPECT_FALSE(Store.Has_Key(HKEY_CURRENT_USER, "KX.MarovianZol"));
    }

    RegistryStore Store;
};

TEST_F(ComRegisterTest, WritesTheElevenKeysAndASecondStartRewritesThem)
{
    EXPECT_EQ(Register_Server(), S_OK);
    Expect_Registration("first start");

    // Values changed since are written back; nothing is added.
    Store.Set_String(HKEY_CLASSES_ROOT, (std::string(CLASS_KEY) + "\\InprocServer32").c_str(), nullptr,
                     "/old/folder/xengine");
    Store.Set_String(HKEY_CLASSES_ROOT, "KX.MarovianZol\\CurVer", nullptr, "KX.MarovianZol.0");
    EXPECT_EQ(Register_Server(), S_OK);
    Expect_Registration("second start");

    EXPECT_EQ(Unregister_Server(), S_OK);
    for (const ExpectedKey& key : Expected_Keys()) {
        EXPECT_FALSE(Store.Has_Key(HKEY_CLASSES_ROOT, key.Path.c_str())) << key.Path;
    }
    // The parent key stays, since on Windows it holds the keys of other classes as well.
    EXPECT_TRUE(Store.Has_Key(HKEY_CLASSES_ROOT, "CLSID"));
}

TEST_F(ComRegisterTest, SetKeyAndValue)
{
    // The rows share one store and run in order. A null or empty subkey means the key itself, and
    // a null value creates the key without a default value. The last row writes to "A" again: the
    // 4 bytes left there by "one" must become 1 byte, the terminating zero of an empty text.
    const struct {
        const char* key;
        const char* subkey;
        const char* value;
        const char* path;
    } cases[] = {
        {"A", nullptr, "one", "A"},
        {"A", "B", "two", "A\\B"},
        {"A\\B", "C", nullptr, "A\\B\\C"},
        {"A", "", "", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(Set_Key_And_Value(c.key, c.subkey, c.value));
        EXPECT_TRUE(Store.Has_Key(HKEY_CLASSES_ROOT, c.path));
        const RegistryStore::Value* value = Store.Find_Value(HKEY_CLASSES_ROOT, c.path, nullptr);
        if (c.value == nullptr) {
            EXPECT_EQ(value, nullptr);
        } else {
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->Data.size(), std::string(c.value).size() + 1);
        }
    }
}

TEST(DllVersion, OnlyTheCommonControlsAnswer)
{
    // The file name has to match as a whole, extension included, while letter case does not
    // matter. Any other name tested here, and null, gives 0 instead of an error.
    EXPECT_EQ(Get_DLL_Version("comctl32.dll"), 0x60000u);
    EXPECT_EQ(Get_DLL_Version("COMCTL32.DLL"), 0x60000u);
    EXPECT_EQ(Get_DLL_Version("blowfish.dll"), 0u);
    EXPECT_EQ(Get_DLL_Version("comctl32"), 0u);
    EXPECT_EQ(Get_DLL_Version(nullptr), 0u);
}

}  // namespace
