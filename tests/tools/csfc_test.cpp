#include "../../tools/csfc_main.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/temp_folder.h"
#include "tool_run.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

ToolRun Csfc(std::initializer_list<std::string> arguments)
{
    return Run_Tool(Csfc_Main, "csfc", arguments);
}

class CsfcTest : public ::testing::Test {
protected:
    ~CsfcTest() override
    {
        StringTable_Shutdown();
        StringTable_Set_Reverse_Words(false);
        StringTable_Set_Text_Fallback(true);
    }

    TempFolder Folder;
};

TEST_F(CsfcTest, PrintingATableCutShortFails)
{
    const std::vector<uint8_t> image = Write_CSF_Image({{"ONE", {{u"one", ""}}}, {"TWO", {{u"two", ""}}}});
    Write_Bytes(Folder / "whole.csf", image);
    const ToolRun whole = Csfc({"print", Folder / "whole.str", "TWO"});
    EXPECT_EQ(whole.Status, 0) << whole.Err;
    EXPECT_EQ(whole.Out, "TWO: two\n");

    // Cut inside the text of "TWO".
    Write_Bytes(Folder / "cut.csf", {image.begin(), image.end() - 3});
    const ToolRun cut = Csfc({"print", Folder / "cut.str", "ONE"});
    EXPECT_EQ(cut.Status, 1);
    EXPECT_EQ(cut.Out, "");
    EXPECT_NE(cut.Err.find("cannot load a string table from " + (Folder / "cut.str")), std::string::npos)
        << cut.Err;
}

TEST_F(CsfcTest, CompilingATableThatCannotLoadFails)
{
    const struct {
        const char* What;
        const char* Text;
        const char* Message;
    } cases[] = {
        {"nothing", "", "has no labels"},
        {"comments only", "// a comment\n\n", "has no labels"},
        {"labels without texts", "EMPTY\nEND\nALSO\nEND\n", "has no texts"},
    };
    const std::string text = Folder / "table.str";
    const std::string compiled = Folder / "table.csf";
    for (const auto& c : cases) {
        Write_Bytes(text, Bytes(c.Text));
        const ToolRun run = Csfc({"compile", text, compiled});
        EXPECT_EQ(run.Status, 1) << c.What;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.What << ": " << run.Err;
        EXPECT_FALSE(std::filesystem::exists(compiled)) << c.What;
    }

    // One text is enough; the compiled table loads.
    Write_Bytes(text, Bytes("EMPTY\nEND\nONE\n\"one\"\nEND\n"));
    ASSERT_EQ(Csfc({"compile", text, compiled}).Status, 0);
    const ToolRun printed = Csfc({"print", text, "ONE"});
    EXPECT_EQ(printed.Status, 0) << printed.Err;
    EXPECT_EQ(printed.Out, "ONE: one\n");
}

}  // namespace
