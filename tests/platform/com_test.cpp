/*
 * Checks that GUID text is parsed into the right fields, both at compile time and at run time, and
 * that equality and hashing notice a change in each of the fields.
 */
#include "platform/com/com.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace {

TEST(GUID, ParsesTheRegistryFormWithOrWithoutBraces)
{
    constexpr GUID id = Make_GUID("{170DAC82-12E4-11d2-8175-006008055BB5}");
    static_assert(id.Data1 == 0x170DAC82u && id.Data2 == 0x12E4 && id.Data3 == 0x11D2);
    // The last two groups of the text, "8175" and "006008055BB5", fill these eight bytes in
    // reading order.
    const uint8_t tail[8] = {0x81, 0x75, 0x00, 0x60, 0x08, 0x05, 0x5B, 0xB5};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(id.Data4[i], tail[i]) << i;
    }
    EXPECT_EQ(Make_GUID("170DAC82-12E4-11D2-8175-006008055BB5"), id);
    EXPECT_EQ(IID_IUnknown.Data4[0], 0xC0);
    EXPECT_EQ(IID_IUnknown.Data4[7], 0x46);
}

TEST(GUID, EqualityAndHashSeeEveryByte)
{
    const GUID base = Make_GUID("00000109-0000-0000-C000-000000000046");
    std::unordered_set<GUID> seen{base};
    // Each text differs from the base in one field, and the last two differ in different bytes of
    // Data4.
    const char* others[] = {
        "00000108-0000-0000-C000-000000000046",
        "00000109-0001-0000-C000-000000000046",
        "00000109-0000-0001-C000-000000000046",
        "00000109-0000-0000-C100-000000000046",
        "00000109-0000-0000-C000-000000000047",
    };
    for (const char* text : others) {
        const GUID other = Make_GUID(text);
        EXPECT_NE(other, base) << text;
        EXPECT_TRUE(seen.insert(other).second) << text;
    }
    // This id equals the base, so the set already holds it.
    EXPECT_FALSE(seen.insert(IID_IPersistStream).second);
}

TEST(GUID, MalformedTextThrowsAtRunTime)
{
    // One text has an underscore in place of a hyphen, the other an X among the hex digits.
    for (const std::string text : {"170DAC82-12E4-11D2-8175_006008055BB5", "170DAC82-12E4-11D2-8175-00600805XBB5"}) {
        EXPECT_ANY_THROW(Make_GUID(text.c_str())) << text;
    }
}

}  // namespace
