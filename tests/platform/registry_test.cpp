/*
 * Checks the registry calls (RegOpenKeyExA, RegQueryValueExA and their kin) against a
 * RegistryStore that the tests can also fill and look into directly. The fixture makes its own
 * Store the current one through Set_Registry before a test body runs and passes null afterwards,
 * so values set on Store are seen by the calls, and keys made by the calls are seen by Store. The
 * file tests save a store, load it into a second one and compare, or load hand-written lines. The
 * last two tests use no fixture, so they put back the environment and the store themselves.
 */
#include "platform/win32/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* PRODUCT = "SOFTWARE\\Vantmoor\\Iron Gale 2";

// Each test reads its own store.
class RegistryTest : public ::testing::Test {
protected:
    // Members are built before the constructor's body runs, so the address given here is that of a
    // finished store.
    RegistryTest() { Set_Registry(&Store); }
    // This body runs before Store is destroyed, so the registry calls are not left with a dead
    // store.
    ~RegistryTest() override { Set_Registry(nullptr); }

    // The value's type and bytes through the Windows calls, or the error.
    static int32_t Query(HKEY root, const char* path, const char* name, uint32_t& type, Bytes& data,
                         uint32_t access = KEY_READ)
    {
        HKEY key = nullptr;
        int32_t result = RegOpenKeyExA(root, path, 0, access, &key);
        // A failed open gives no handle to close, and type and data stay as the caller had them.
        if (result != ERROR_SUCCESS) {
            return result;
        }
        uint32_t size = 0;
        // With a null buffer the first call reports just the type and the size; the second call
        // then fills a buffer of that size.
        result = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
        if (result == ERROR_SUCCESS) {
            // The 0xEE filling makes bytes that the second call fails to write show up when the
            // caller compares the data.
            data.assign(size, 0xEE);
            result = RegQueryValueExA(key, name, nullptr, &type, data.data(), &size);
        }
        // The key is closed after a failed query too. This has to be an EXPECT, as GoogleTest's
        // ASSERT macros need a function that returns void.
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
        return result;
    }

    RegistryStore Store;
};

TEST_F(RegistryTest, ValuesReadWithTheirTypes)
{
    // Numbers are kept low byte first, so 0x01020304 is expected back as 4, 3, 2, 1.
    Store.Set_DWORD(HKEY_LOCAL_MACHINE, PRODUCT, "EscapeMovies", 0x01020304);
    Store.Set_String(HKEY_LOCAL_MACHINE, PRODUCT, "Name", "abc");
    Store.Set_Value(HKEY_LOCAL_MACHINE, PRODUCT, "Blob", REG_BINARY, {9, 8, 7});
    // A null name sets the key's default value, which the table below reads back both as "" and as
    // null.
    Store.Set_String(HKEY_LOCAL_MACHINE, PRODUCT, nullptr, "default");

    // The second row repeats the first in lower case, because value names match without regard to
    // case. Strings count their closing zero: "abc" comes back as four bytes.
    const struct {
        const char* name;
        uint32_t type;
        Bytes data;
    } cases[] = {
        {"EscapeMovies", REG_DWORD, {4, 3, 2, 1}},
        {"escapemovies", REG_DWORD, {4, 3, 2, 1}},
        {"Name", REG_SZ, {'a', 'b', 'c', 0}},
        {"Blob", REG_BINARY, {9, 8, 7}},
        {"", REG_SZ, {'d', 'e', 'f', 'a', 'u', 'l', 't', 0}},
        {nullptr, REG_SZ, {'d', 'e', 'f', 'a', 'u', 'l', 't', 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "null");
        uint32_t type = 0;
        Bytes data;
        ASSERT_EQ(Query(HKEY_LOCAL_MACHINE, PRODUCT, c.name, type, data), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(data, c.data);
    }
}

TEST_F(RegistryTest, ErrorsAreTheWindowsCodes)
{
    Store.Set_DWORD(HKEY_LOCAL_MACHINE, PRODUCT, "Number", 7);
    uint32_t type = 0;
    Bytes data;
    // A missing key and a missing value give the same code, so a caller can't tell them apart by
    // the error.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nobody", "Number", type, data), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, PRODUCT, "Missing", type, data), ERROR_FILE_NOT_FOUND);
    // The handle keeps its access.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, PRODUCT, "Number", type, data, KEY_SET_VALUE), ERROR_ACCESS_DENIED);
    // The right to query is enough by itself; the full KEY_READ isn't needed.
    EXPECT_EQ(Query(HKEY_LOCAL_MACHINE, PRODUCT, "Number", type, data, KEY_QUERY_VALUE), ERROR_SUCCESS);

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, PRODUCT, 0, KEY_READ, &key), ERROR_SUCCESS);
    uint8_t small[2] = {0x55, 0x55};
    uint32_t size = sizeof(small);
    // The number takes four bytes and the buffer has two. The call must report the size needed, 4,
    // and leave the buffer alone: a partial copy would put 7 over the first 0x55.
    EXPECT_EQ(RegQueryValueExA(key, "Number", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(small[0], 0x55);
    uint32_t reserved = 0;
    // The reserved argument must be null, even where the pointer is a good one.
    EXPECT_EQ(RegQueryValueExA(key, "Number", &reserved, &type, nullptr, &size), ERROR_INVALID_PARAMETER);
    // A buffer without a size is refused, while the next call, with no outputs at all, succeeds
    // and so serves as a test that the value exists.
    EXPECT_EQ(RegQueryValueExA(key, "Number", nullptr, &type, small, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(key, "Number", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The variable still holds the old handle after closing, and the calls below must each notice
    // that it is no longer open.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(key, "Number", nullptr, &type, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExA(key, nullptr, 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, PRODUCT, 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    // A predefined root can be passed to RegCloseKey without an error, though no open call
    // returned it.
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(RegistryTest, MachineAndUserShareOneStoreAndClassesHaveTheirOwn)
{
    Store.Set_DWORD(HKEY_CURRENT_USER, "Software\\Kind", "Value", 1);
    Store.Set_DWORD(HKEY_CLASSES_ROOT, "CLSID\\Thing", "Value", 2);
    // Written under the user's root and found under the machine's, in other letter case. The next
    // line shows that the parent key was made along the way.
    EXPECT_TRUE(Store.Has_Key(HKEY_LOCAL_MACHINE, "SOFTWARE\\KIND"));
    EXPECT_TRUE(Store.Has_Key(HKEY_LOCAL_MACHINE, "software"));
    EXPECT_FALSE(Store.Has_Key(HKEY_LOCAL_MACHINE, "CLSID"));
    EXPECT_FALSE(Store.Has_Key(HKEY_CLASSES_ROOT, "Software"));
    // A root the store doesn't keep is refused with false.
    EXPECT_FALSE(Store.Set_DWORD(reinterpret_cast<HKEY>(uintptr_t{0x80000005}), "x", "y", 1));

    // Paths below an open key, with stray separators.
    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "\\software\\", 0, KEY_READ, &software), ERROR_SUCCESS);
    HKEY kind = nullptr;
    ASSERT_EQ(RegOpenKeyExA(software, "kind\\\\", 0, KEY_READ, &kind), ERROR_SUCCESS);
    HKEY again = nullptr;
    // An empty path opens the same key a second time, under a handle of its own that needs its own
    // close.
    ASSERT_EQ(RegOpenKeyExA(kind, "", 0, KEY_READ, &again), ERROR_SUCCESS);
    uint8_t data[4] = {};
    uint32_t size = sizeof(data);
    EXPECT_EQ(RegQueryValueExA(again, "VALUE", nullptr, nullptr, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(data[0], 1);
    for (HKEY key : {software, kind, again}) {
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    }
}

TEST_F(RegistryTest, RemovingAKeyRemovesWhatIsBelowIt)
{
    Store.Set_DWORD(HKEY_CURRENT_USER, "A\\B\\C", "v", 1);
    Store.Set_DWORD(HKEY_CURRENT_USER, "A\\Bee", "v", 1);
    // The value was set as "v", so removal ignores case as well; the second attempt finds nothing
    // and returns false.
    EXPECT_TRUE(Store.Remove_Value(HKEY_CURRENT_USER, "A\\Bee", "V"));
    EXPECT_FALSE(Store.Remove_Value(HKEY_CURRENT_USER, "A\\Bee", "V"));
    // "A\Bee" starts with the same letters as "A\B" but is its sibling. A match on the bare
    // prefix, without the separator, would wrongly take it too.
    EXPECT_TRUE(Store.Remove_Key(HKEY_CURRENT_USER, "a\\b"));
    EXPECT_FALSE(Store.Has_Key(HKEY_CURRENT_USER, "A\\B\\C"));
    EXPECT_TRUE(Store.Has_Key(HKEY_CURRENT_USER, "A\\Bee"));
    EXPECT_FALSE(Store.Remove_Key(HKEY_CURRENT_USER, "A\\B"));
}

// Keys made and written through the Windows calls, as the COM registration
// does.
TEST_F(RegistryTest, KeysAreCreatedWrittenAndDeleted)
{
    HKEY key = nullptr;
    uint32_t disposition = 0;
    // One call makes all three levels, and the disposition speaks of the last one.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{X}\\ProgID", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_TRUE(Store.Has_Key(HKEY_CLASSES_ROOT, "CLSID\\{X}"));
    const uint8_t text[] = "KX.1";
    // sizeof counts the closing zero, so five bytes are stored for "KX.1".
    ASSERT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, text, sizeof(text)), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    uint32_t type = 0;
    Bytes data;
    ASSERT_EQ(Query(HKEY_CLASSES_ROOT, "clsid\\{x}\\progid", "", type, data), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(data, (Bytes{'K', 'X', '.', '1', 0}));

    // Opening it again; below an open handle; the handle's access counts.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{X}", 0, nullptr, 0, KEY_READ, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(RegSetValueExA(key, nullptr, 0, REG_SZ, text, sizeof(text)), ERROR_ACCESS_DENIED);
    HKEY below = nullptr;
    // Making a key below an open one needs the right on that handle, whatever access is asked for
    // the new key. The refusal must leave the output null.
    EXPECT_EQ(RegCreateKeyExA(key, "Typelib", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(below, nullptr);
    ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "CLSID\\{X}", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyExA(key, "Typelib", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr),
              ERROR_SUCCESS);
    EXPECT_TRUE(Store.Has_Key(HKEY_CLASSES_ROOT, "CLSID\\{X}\\Typelib"));
    EXPECT_EQ(RegSetValueExA(below, "n", 1, REG_SZ, text, sizeof(text)), ERROR_INVALID_PARAMETER);
    // Null data is an error when the size says 4, but fine on the next line, where the size is 0.
    EXPECT_EQ(RegSetValueExA(below, "n", 0, REG_SZ, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExA(below, "empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);

    // A key with keys below it stays; the lowest go first. "{X}!" sorts
    // between "{X}" and its own keys, and is no key below it.
    Store.Create_Key(HKEY_CLASSES_ROOT, "CLSID\\{X}!");
    // In byte order '!' (0x21) comes before '\' (0x5C). A check that looked at just the entry
    // after "{X}" would meet "{X}!" and miss ProgID.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "CLSID\\{X}"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(key, "ProgID"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKeyA(key, "ProgID"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "CLSID\\{X}\\TYPELIB"), ERROR_SUCCESS);
    // The key was deleted through another path while this handle was open. The handle stays valid
    // but reports the deletion, and it still has to be closed below.
    EXPECT_EQ(RegSetValueExA(below, "n", 0, REG_SZ, text, sizeof(text)), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "CLSID\\{X}"), ERROR_SUCCESS);
    EXPECT_FALSE(Store.Has_Key(HKEY_CLASSES_ROOT, "CLSID\\{X}"));
    EXPECT_TRUE(Store.Has_Key(HKEY_CLASSES_ROOT, "CLSID\\{X}!"));
    // An empty or null path would name the root itself, which can't be deleted.
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, ""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, nullptr), ERROR_INVALID_PARAMETER);
    for (HKEY open : {key, below}) {
        EXPECT_EQ(RegCloseKey(open), ERROR_SUCCESS);
    }
    EXPECT_EQ(RegCreateKeyExA(key, "x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &below, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExA(key, "x", 0, REG_SZ, text, sizeof(text)), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteKeyA(key, "x"), ERROR_INVALID_HANDLE);
}

// Gives each test a temporary folder of its own, which goes away with everything in it.
class RegistryFileTest : public RegistryTest {
protected:
    RegistryFileTest()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "xe_registry_XXXXXX").string();
        // mkdtemp writes the chosen letters over the six X's, so it needs the string's own buffer,
        // and pattern holds the real name afterwards. On failure Folder stays empty.
        if (::mkdtemp(pattern.data()) != nullptr) {
            Folder = pattern;
        }
    }
    ~RegistryFileTest() override
    {
        std::error_code ignored;
        // The overload with an error code reports a failure there instead of throwing, which a
        // destructor must not do.
        std::filesystem::remove_all(Folder, ignored);
    }

    std::filesystem::path Folder;
};

TEST_F(RegistryFileTest, TheUsersStoreGoesToAFileAndBack)
{
    Store.Set_DWORD(HKEY_LOCAL_MACHINE, PRODUCT, "EscapeMovies", 0xDEADBEEF);
    // The name and the text hold the marks the file format itself uses ('=', ';', '[' and ']') and
    // outer blanks that a trimming reader would lose.
    Store.Set_String(HKEY_LOCAL_MACHINE, PRODUCT, " odd=name;[x]% ", "  a=b;c [d] 100%\t ");
    Store.Set_String(HKEY_LOCAL_MACHINE, PRODUCT, nullptr, "");
    // A value really named "@" must stay apart from the default value set just above.
    Store.Set_DWORD(HKEY_LOCAL_MACHINE, PRODUCT, "@", 5);
    Store.Set_Value(HKEY_LOCAL_MACHINE, PRODUCT, "Empty", REG_BINARY, {});
    Store.Set_Value(HKEY_LOCAL_MACHINE, PRODUCT, "Other", 7, {'a', 0, 'b', 0, 0});
    // Two bytes don't make a whole number, so this must come back as the same two bytes and not
    // widened to four.
    Store.Set_Value(HKEY_LOCAL_MACHINE, PRODUCT, "Short number", REG_DWORD, {1, 2});
    // A key without values has to survive the trip as well, here with brackets in its name.
    Store.Create_Key(HKEY_CURRENT_USER, "Software\\Empty [key]");
    Store.Set_DWORD(HKEY_CLASSES_ROOT, "CLSID", "NotSaved", 1);

    // The folder "deeper" doesn't exist yet, so Save has to make it.
    const std::string file = (Folder / "deeper" / "registry.ini").string();
    ASSERT_TRUE(Store.Save(file));

    RegistryStore back;
    // Loading replaces what the store held; this key must be gone afterwards.
    back.Set_DWORD(HKEY_CURRENT_USER, "Stale", "v", 1);
    ASSERT_TRUE(back.Load(file));
    EXPECT_FALSE(back.Has_Key(HKEY_CURRENT_USER, "Stale"));
    EXPECT_TRUE(back.Has_Key(HKEY_CURRENT_USER, "Software\\Empty [key]"));
    EXPECT_FALSE(back.Has_Key(HKEY_CLASSES_ROOT, "CLSID"));
    for (const char* name : {"EscapeMovies", " odd=name;[x]% ", "", "@", "Empty", "Other", "Short number"}) {
        SCOPED_TRACE(name);
        const RegistryStore::Value* ours = Store.Find_Value(HKEY_LOCAL_MACHINE, PRODUCT, name);
        const RegistryStore::Value* theirs = back.Find_Value(HKEY_LOCAL_MACHINE, PRODUCT, name);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(theirs->Type, ours->Type);
        EXPECT_EQ(theirs->Data, ours->Data);
    }
}

TEST_F(RegistryFileTest, LoadingSkipsWhatItCannotRead)
{
    const std::string file = (Folder / "registry.ini").string();
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before Load opens it.
    std::ofstream(file) << "Loose=dword:1\n"
                           "[Software\\Game]\n"
                           "; a comment\n"
                           "Good=dword:0000002a\r\n"
                           "NoType=12\n"
                           "BadHex=hex:1,zz\n"
                           "TooLong=dword:123456789\n"
                           "Kind=hex(9):01,02\n"
                           "no equals sign\n"
                           "[Unclosed\n"
                           "Orphan=sz:x\n";
    RegistryStore store;
    // Lines that can't be read don't make the load fail.
    ASSERT_TRUE(store.Load(file));
    const RegistryStore::Value* good = store.Find_Value(HKEY_CURRENT_USER, "Software\\Game", "Good");
    ASSERT_NE(good, nullptr);
    // 0x2a is 42, stored low byte first; the carriage return at the end of that line must not
    // spoil it.
    EXPECT_EQ(good->Data, (Bytes{42, 0, 0, 0}));
    const RegistryStore::Value* kind = store.Find_Value(HKEY_CURRENT_USER, "Software\\Game", "Kind");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->Type, 9u);
    // Loose comes before any key, TooLong has nine hex digits where 32 bits hold eight, and Orphan
    // follows a broken header, so it must not fall into the key before it.
    for (const char* name : {"Loose", "NoType", "BadHex", "TooLong", "Orphan"}) {
        EXPECT_EQ(store.Find_Value(HKEY_CURRENT_USER, "Software\\Game", name), nullptr) << name;
    }
    EXPECT_FALSE(store.Has_Key(HKEY_CURRENT_USER, "Unclosed"));

    EXPECT_FALSE(store.Load((Folder / "missing.ini").string()));
    // A failed load also leaves the store without its earlier keys.
    EXPECT_FALSE(store.Has_Key(HKEY_CURRENT_USER, "Software"));
}

TEST(RegistryFile, ThePathFollowsTheConfigFolder)
{
    // Copies the text, since the pointer from getenv may not outlast a later setenv. No value
    // means the variable was unset, which differs from empty.
    const auto keep = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    const std::optional<std::string> config = keep("XDG_CONFIG_HOME");
    const std::optional<std::string> home = keep("HOME");

    setenv("XDG_CONFIG_HOME", "/tmp/conf", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(Registry_File_Path(), "/tmp/conf/xengine/registry.ini");
    // An empty variable counts as unset, so the path falls back to .config below HOME.
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(Registry_File_Path(), "/home/player/.config/xengine/registry.ini");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    EXPECT_EQ(Registry_File_Path(), "");

    // The checks above are EXPECTs, which go on after a failure, so these lines are still reached.
    restore("XDG_CONFIG_HOME", config);
    restore("HOME", home);
}

TEST(RegistryStoreChoice, TheProgramsStoreComesBack)
{
    RegistryStore mine;
    mine.Set_DWORD(HKEY_CURRENT_USER, "Only\\Here", "v", 1);
    Set_Registry(&mine);
    EXPECT_EQ(&Registry(), &mine);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Only\\Here", 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
    // Must come before mine goes out of scope. The key is then missing, because it was made in
    // mine and not in the program's store.
    Set_Registry(nullptr);
    EXPECT_NE(&Registry(), &mine);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Only\\Here", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

}  // namespace
