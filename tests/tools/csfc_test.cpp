/*
 * Runs the string table compiler's main function on tables written to a temporary folder, and
 * checks status, output and the files left behind. One group of tests prints compiled tables that
 * are cut short or carry an unknown record; the others compile text tables that must fail without
 * leaving a new or damaged file. The tool loads tables into global string table state, so the
 * fixture resets that after each test.
 */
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
    // The loaded table and both settings are global and would carry over into later tests.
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
    // Only the .csf file exists here; the tool is given the .str name and finds the compiled table
    // beside it.
    const ToolRun whole = Csfc({"print", Folder / "whole.str", "TWO"});
    EXPECT_EQ(whole.Status, 0) << whole.Err;
    EXPECT_EQ(whole.Out, "TWO: two\n");

    // Cut inside the text of "TWO", whose value record starts at 24 + 29 + 15.
    Write_Bytes(Folder / "cut.csf", {image.begin(), image.end() - 3});
    // The header takes 24 bytes. ONE takes 29: a 12-byte label header, 3 name bytes, an 8-byte
    // value header and 6 bytes of UTF-16 text. TWO's label takes 15, so its value starts at 68.
    // Both labels count as read, yet even the intact ONE is not printed, because a cut table fails
    // as a whole.
    const ToolRun cut = Csfc({"print", Folder / "cut.str", "ONE"});
    EXPECT_EQ(cut.Status, 1);
    EXPECT_EQ(cut.Out, "");
    EXPECT_EQ(cut.Err, "csfc: cannot load a string table from " + (Folder / "cut.str") +
                           ": 2 labels read, then a record cut short at byte 68\n");

    // A record of an unknown tag ends the table; the labels before it print.
    std::vector<uint8_t> junk = image;
    // Without the raised count the reader could stop after two labels and never reach the unknown
    // tag.
    junk[8] = 3;  // the header counts a third label
    junk.insert(junk.end(), {'J', 'U', 'N', 'K', 0, 0, 0, 0, 0, 0, 0, 0});
    Write_Bytes(Folder / "junk.csf", junk);
    const ToolRun stopped = Csfc({"print", Folder / "junk.str", "TWO"});
    EXPECT_EQ(stopped.Status, 0);
    EXPECT_EQ(stopped.Out, "TWO: two\n");
    EXPECT_EQ(stopped.Err, "csfc: " + (Folder / "junk.str") + ": 2 labels read, then an unknown tag at byte " +
                               std::to_string(image.size()) + "; the rest is not read\n");
}

TEST_F(CsfcTest, FailuresWriteNothingAndSayWhy)
{
    std::string table;
    // The table must compile to more than the 512-byte limit used below. A label's text alone
    // takes 18 characters of 2 bytes, so 40 labels need at least 1440 bytes.
    for (int i = 0; i < 40; ++i) {
        table += "LABEL" + std::to_string(i) + "\n\"a text long enough\"\nEND\n";
    }
    Write_Bytes(Folder / "table.str", Bytes(table));
    // This good table has to exist first, since the replacing case below must fail without harming
    // it.
    ASSERT_EQ(Csfc({"compile", Folder / "table.str", Folder / "table.csf"}).Status, 0);
    const std::string folder = Folder.Path.string();
    // The paths are relative to the given folder. Failures while reading or writing give status 1,
    // bad option values status 2. The number after a message limits the size of written files, and
    // the final true stands for a full standard output.
    Expect_Failures(Csfc_Main, "csfc", folder,
                    {
                        {"a full disk", {"compile", "table.str", "out.csf"}, 1, "cannot write out.csf: ", 512},
                        {"a full disk, replacing", {"compile", "table.str", "table.csf"}, 1,
                         "cannot write table.csf: ", 512},
                        {"an endless input", {"compile", "/dev/zero", "out.csf"}, 1, "cannot read /dev/zero: "},
                        {"a folder as input", {"compile", folder, "out.csf"}, 1, "cannot read " + folder + ": "},
                        {"a full output", {"print", "table.str", "LABEL1"}, 1, "cannot write standard output: ", 0,
                         true},
                        {"a version of letters", {"compile", "table.str", "out.csf", "--version", "abc"}, 2,
                         "--version takes a whole number from 0 to 2147483647, not 'abc'"},
                        {"a language past 32 bits", {"compile", "table.str", "out.csf", "--language", "99999999999"},
                         2, "--language takes a whole number"},
                        {"a negative version", {"compile", "table.str", "out.csf", "--version", "-1"}, 2,
                         "--version takes a whole number"},
                        {"a number with a tail", {"compile", "table.str", "out.csf", "--language", "2x"}, 2,
                         "--language takes a whole number"},
                    });
    // The table that stayed is the whole one.
    const ToolRun printed = Csfc({"print", Folder / "table.str", "LABEL39"});
    EXPECT_EQ(printed.Out, "LABEL39: a text long enough\n") << printed.Err;
}

TEST_F(CsfcTest, CompilingATableThatCannotLoadFails)
{
    // Labels alone are not enough: the last case has two labels but no text between label and END,
    // and gets a different message from a table without labels.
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
        // The cases share one output path, so a file left by one of them would also fail those
        // after it.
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
