#include "../../tools/make_pkey_main.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "io/temp_folder.h"
#include "tool_run.h"

namespace {

// A new key file readable by its owner only, holding the public half printed
// and the private half; never one that replaces a file.
TEST(MakePkey, WritesANewPrivateFileAndPrintsThePublicKey)
{
    TempFolder folder;
    const std::string path = folder.Path.string();
    InFolder in(path);
    const ToolRun run = Run_Tool(Make_Pkey_Main, "make_pkey", {"key.ini"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("[PublicKey]\n1=", 0), 0u) << run.Out;
    const std::vector<uint8_t> bytes = Read_Bytes(folder / "key.ini");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.rfind(run.Out, 0), 0u) << text;
    EXPECT_NE(text.find("[PrivateKey]\n1="), std::string::npos) << text;
    struct stat facts {};
    ASSERT_EQ(::stat("key.ini", &facts), 0);
    EXPECT_EQ(facts.st_mode & 0777, 0600u);

    Expect_Failures(Make_Pkey_Main, "make_pkey", path,
                    {
                        {"an existing file", {"key.ini"}, 1, "cannot write key.ini: File exists"},
                        // Both halves come to about 140 bytes.
                        {"a full disk", {"new.ini"}, 1, "cannot write new.ini: ", 100},
                        {"a full output", {"new.ini"}, 1, "cannot write standard output: ", 0, true},
                    });
    EXPECT_EQ(Read_Bytes(folder / "key.ini"), bytes);
}

}  // namespace
