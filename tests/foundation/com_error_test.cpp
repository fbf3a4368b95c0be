/*
 * Checks that codes 0 and 1 return quietly while a negative code is thrown, carrying the number
 * and its hexadecimal text.
 */
#include "foundation/com_error.h"

#include <gtest/gtest.h>

namespace {

TEST(ComIssueError, ReturnsForSuccessAndThrowsTheFailureCode)
{
    EXPECT_NO_THROW(Com_Issue_Error(0));
    EXPECT_NO_THROW(Com_Issue_Error(1));
    try {
        Com_Issue_Error(static_cast<int32_t>(0x80004002u));
        FAIL() << "a failure code must not return";
    } catch (const ComErrorException& error) {
        EXPECT_EQ(static_cast<uint32_t>(error.Code()), 0x80004002u);
        EXPECT_STREQ(error.what(), "COM error 0x80004002");
    }
}

}  // namespace
