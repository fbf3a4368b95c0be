/*
 * Checks how an OSVersionRecord is filled, both by default from the running system and from a
 * release text handed to it. The version numbers are read from the front of the text, while the
 * text itself is kept in ServicePack, up to 127 characters.
 */
#include <gtest/gtest.h>

#include <sys/utsname.h>

#include <cstring>
#include <string>

#include "app/globals.h"
#include "app/os_record.h"

namespace {

// The running system is of the NT family, never of the 95 family, and its
// release text comes whole when it fits.
TEST(OSVersionRecord, RunningSystemIsNTFamily)
{
    utsname name {};
    ASSERT_EQ(uname(&name), 0);
    OSVersionRecord fresh;
    for (const OSVersionRecord* r : {&OSVersion, &fresh}) {
        EXPECT_TRUE(r->IsWinNT);
        EXPECT_FALSE(r->IsWin9x);
        EXPECT_EQ(std::string(r->ServicePack), std::string(name.release).substr(0, 127));
    }
}

TEST(OSVersionRecord, VersionComesFromTheReleaseText)
{
    const struct {
        const char* release;
        uint32_t major, minor, build;
    } cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0},
        {"5.15.90.1-microsoft-standard-WSL2", 5, 15, 90},
        {"4.19", 4, 19, 0},
        {"6", 6, 0, 0},
        {"6.1-rc2", 6, 1, 0},
        {"", 0, 0, 0},
        {"linux", 0, 0, 0},
        {"-1.2.3", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const OSVersionRecord r(c.release);
        EXPECT_EQ(r.Major, c.major) << c.release;
        EXPECT_EQ(r.Minor, c.minor) << c.release;
        EXPECT_EQ(r.Build, c.build) << c.release;
        EXPECT_STREQ(r.ServicePack, c.release);
    }
}

TEST(OSVersionRecord, LongReleaseTextIsCutTo127)
{
    // 206 characters, so the last 79 are lost; the version at the front is still read.
    const std::string release = "7.2.3-" + std::string(200, 'x');
    const OSVersionRecord r(release.c_str());
    EXPECT_EQ(std::strlen(r.ServicePack), 127u);
    EXPECT_EQ(std::string(r.ServicePack), release.substr(0, 127));
    EXPECT_EQ(r.Major, 7u);
}

}  // namespace
