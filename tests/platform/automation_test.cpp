#include "platform/com/automation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringFromGUID2, TheBracedUpperCaseForm)
{
    const GUID id = Make_GUID("b45a4a81-86da-11d1-b706-00a024ddafd1");
    char16_t text[GUID_TEXT_UNITS + 1];
    // A marker just past the text, to show that nothing is written there although the size given
    // would allow it.
    text[GUID_TEXT_UNITS] = u'#';
    // The count returned includes the terminating zero.
    ASSERT_EQ(StringFromGUID2(id, text, GUID_TEXT_UNITS + 1), GUID_TEXT_UNITS);
    EXPECT_EQ(std::u16string(text), u"{B45A4A81-86DA-11D1-B706-00A024DDAFD1}");
    EXPECT_EQ(text[GUID_TEXT_UNITS], u'#');
    EXPECT_EQ(Make_GUID("{00000000-0000-0000-C000-000000000046}"), IID_IUnknown);

    // Too small a buffer is left alone.
    char16_t small[GUID_TEXT_UNITS - 1] = {u'#'};
    EXPECT_EQ(StringFromGUID2(id, small, GUID_TEXT_UNITS - 1), 0);
    EXPECT_EQ(small[0], u'#');
    EXPECT_EQ(StringFromGUID2(id, nullptr, GUID_TEXT_UNITS), 0);
}

TEST(BSTR, CountedCopies)
{
    const char16_t source[] = u"Marovian Zol";
    BSTR text = SysAllocString(source);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text, source);
    EXPECT_EQ(std::u16string(text), source);
    EXPECT_EQ(SysStringLen(text), 12u);
    // The length word before the text counts bytes.
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(text)[-1], 24u);
    SysFreeString(text);

    BSTR empty = SysAllocString(u"");
    // An empty string is a real allocation to be freed, unlike the null that a null source gives.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], 0);
    EXPECT_EQ(SysStringLen(empty), 0u);
    SysFreeString(empty);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(LoadTypeLib, NoLibraryIsEverFound)
{
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    // Starts as a non-null pointer that is never followed, so that the null below proves the
    // failed call cleared it.
    ITypeLib* library = reinterpret_cast<ITypeLib*>(&library);
    EXPECT_EQ(LoadTypeLib(u"KVO.TLB", &library), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(library, nullptr);
    EXPECT_EQ(LoadTypeLib(u"KVO.TLB", nullptr), E_INVALIDARG);
    OleUninitialize();
}

}  // namespace
