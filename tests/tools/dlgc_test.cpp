#include "dlgc.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "io/temp_folder.h"
#include "tool_run.h"

namespace {

std::vector<uint8_t> Compile_One(const std::string& text)
{
    std::vector<dlgc::Template> templates;
    dlgc::Error error;
    EXPECT_TRUE(dlgc::Compile(text, templates, error)) << error.Line << ": " << error.Message;
    return templates.size() == 1 ? templates[0].Bytes : std::vector<uint8_t>{};
}

// Plain form: the 18-byte header, menu, class, title, the font block, then
// each item on a 4-byte boundary with its 16-bit id, its class by atom or by
// name, its title and an empty creation-data count.
TEST(Dlgc, PlainTemplateBytes)
{
    const std::vector<uint8_t> bytes = Compile_One(
        "7 DIALOG 1, 2, 30, 40\n"
        "STYLE WS_CHILD\n"
        "FONT 8, \"A\"\n"
        "BEGIN\n"
        "    PUSHBUTTON \"Go\", 5, 3, 4, 10, 12\n"
        "    CONTROL \"\", 6, \"msctls_x\", 0x1, 0, 0, 1, 1, WS_EX_TRANSPARENT\n"
        "END\n");
    const std::vector<uint8_t> expected = {
        0x40, 0x00, 0x00, 0x40,  // WS_CHILD | DS_SETFONT
        0x00, 0x00, 0x00, 0x00,  // extended style
        0x02, 0x00,              // two items
        0x01, 0x00, 0x02, 0x00, 0x1E, 0x00, 0x28, 0x00,
        0x00, 0x00,              // no menu
        0x00, 0x00,              // dialog class
        0x00, 0x00,              // empty title
        0x08, 0x00,              // 8 points
        0x41, 0x00, 0x00, 0x00,  // "A"
        0x00, 0x00,              // to the item's boundary
        // PUSHBUTTON: WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON
        0x00, 0x00, 0x01, 0x50, 0x00, 0x00, 0x00, 0x00,
        0x03, 0x00, 0x04, 0x00, 0x0A, 0x00, 0x0C, 0x00,
        0x05, 0x00,
        0xFF, 0xFF, 0x80, 0x00,  // Button
        0x47, 0x00, 0x6F, 0x00, 0x00, 0x00,
        0x00, 0x00,
        0x00, 0x00,
        // CONTROL: WS_CHILD | WS_VISIBLE | 1, WS_EX_TRANSPARENT
        0x01, 0x00, 0x00, 0x50, 0x20, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00,
        0x06, 0x00,
        0x6D, 0x00, 0x73, 0x00, 0x63, 0x00, 0x74, 0x00, 0x6C, 0x00, 0x73, 0x00, 0x5F, 0x00, 0x78, 0x00, 0x00, 0x00,
        0x00, 0x00,
        0x00, 0x00,
    };
    EXPECT_EQ(bytes, expected);
}

// Extended form: version and signature, help id, extended style before
// style, the font's weight, italic and charset, and items with help ids and
// 32-bit ids. NOT clears a bit of the control's default style.
TEST(Dlgc, ExtendedTemplateBytes)
{
    const std::vector<uint8_t> bytes = Compile_One(
        "9 DIALOGEX 0, 0, 100, 50, 77  // help id\n"
        "STYLE WS_POPUP | WS_CAPTION\n"
        "EXSTYLE WS_EX_TOPMOST\n"
        "CAPTION \"T\"\n"
        "FONT 9, \"B\", 700, 1, 0\n"
        "{\n"
        "    LTEXT \"x\", IDC_STATIC, 1, 2, 3, 4, NOT WS_GROUP, 0, 99\n"
        "}\n");
    const std::vector<uint8_t> expected = {
        0x01, 0x00, 0xFF, 0xFF,
        0x4D, 0x00, 0x00, 0x00,  // help id 77
        0x08, 0x00, 0x00, 0x00,  // WS_EX_TOPMOST
        0x40, 0x00, 0xC0, 0x80,  // WS_POPUP | WS_CAPTION | DS_SETFONT
        0x01, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x32, 0x00,
        0x00, 0x00, 0x00, 0x00,
        0x54, 0x00, 0x00, 0x00,  // "T"
        0x09, 0x00, 0xBC, 0x02, 0x01, 0x00,
        0x42, 0x00, 0x00, 0x00,  // "B"
        0x63, 0x00, 0x00, 0x00,  // help id 99
        0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x50,  // WS_CHILD | WS_VISIBLE | SS_LEFT
        0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00,
        0xFF, 0xFF, 0xFF, 0xFF,  // id -1
        0xFF, 0xFF, 0x82, 0x00,  // Static
        0x78, 0x00, 0x00, 0x00,
        0x00, 0x00,
    };
    EXPECT_EQ(bytes, expected);
}

// Strings widen byte for byte, take "" and \" as quotes, and several
// dialogs may share a text.
TEST(Dlgc, StringsAndSeveralDialogs)
{
    std::vector<dlgc::Template> templates;
    dlgc::Error error;
    ASSERT_TRUE(dlgc::Compile("1 DIALOG 0,0,1,1 CAPTION \"a\"\"b\\\"\xE9\" BEGIN END\n"
                              "2 DIALOGEX 0,0,1,1 BEGIN END",
                              templates, error));
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_FALSE(templates[0].Extended);
    EXPECT_TRUE(templates[1].Extended);
    EXPECT_EQ(templates[1].Line, 2);
    // The caption follows the 18-byte header, the menu and the class.
    const std::vector<uint8_t> caption(templates[0].Bytes.begin() + 22, templates[0].Bytes.end());
    EXPECT_EQ(caption, (std::vector<uint8_t>{'a', 0, '"', 0, 'b', 0, '"', 0, 0xE9, 0, 0, 0}));
}

// Bad text: the first fault's line and what it is; the templates already
// compiled are left as they were.
TEST(Dlgc, ErrorsGiveTheirLine)
{
    struct Case {
        std::string_view Text;
        int32_t Line;
        const char* Message;
    };
    const Case cases[] = {
        {"7 DIALOG 0,0,1,1\nBEGIN\n  PUSHBUTTON \"a\", 1, 0, 0, 1\nEND", 4, "expected ','"},
        {"7 DIALOG 0,0,1,1\nCAPTION \"open\nBEGIN END", 2, "string not closed"},
        {"7 DIALOG 0,0,1,1\nSTYLE WS_BOGUS\nBEGIN END", 2, "unknown name 'WS_BOGUS'"},
        {"7 DIALOG 0,0,1,1\nSTYLE DS_SETFONT\nBEGIN END", 3, "DS_SETFONT without a FONT"},
        {"0 DIALOG 0,0,1,1 BEGIN END", 1, "dialog id out of range"},
        {"70000 DIALOG 0,0,1,1 BEGIN END", 1, "dialog id out of range"},
        {"7 DIALOG 0,0,40000,1 BEGIN END", 1, "coordinate out of range"},
        {"7 DIALOG 0,0,1,1\nBEGIN\n LTEXT \"a\", 70000, 0,0,1,1\nEND", 3, "control id out of range"},
        {"7 DIALOG 0,0,1,1,5 BEGIN END", 1, "a help id needs DIALOGEX"},
        {"7 DIALOG 0,0,1,1\nFONT 8, \"A\", 400\nBEGIN END", 2, "need DIALOGEX"},
        {"7 DIALOG 0,0,1,1\nBEGIN\n", 3, "expected END"},
        {"7 DIALOG 0,0,1,1 { LTEXT \"a\", 1, 0,0,1,1 ", 1, "expected '}'"},
        {"7 DIALOG 0,0,1,1\n/* open\n\nBEGIN END", 2, "comment not closed"},
        {"7 DIALOG 0,0,1,1 BEGIN END\n7 DIALOGEX 0,0,1,1 BEGIN END", 2, "dialog 7 defined twice"},
        {"7 DIALOG 0,0,0x100000000,1 BEGIN END", 1, "number too large"},
        {"7 DIALOG 0,0,1,1\n@", 2, "unexpected '@'"},
        {"7 DIALOG 0,0,1,1\nCAPTION \"\\q\"", 2, "unknown escape"},
        {"7 MENU 0,0,1,1", 1, "expected DIALOG or DIALOGEX"},
        {"7 DIALOG 0,0,1,1\nBEGIN\n  BUTTON \"a\"\nEND", 3, "expected a control statement or END"},
        {"7 DIALOG 0,0,1,1 BEGIN CONTROL \"a\", 1, \"\", 0, 0,0,1,1 END", 1, "empty class name"},
        {"7 DIALOG 0,0,0xFFFFFFFF|0xFFFFFFFF+1,1 BEGIN END", 1, "value out of range"},
        {"7 DIALOG 0x", 1, "hexadecimal number without digits"},
        {"7 DIALOG 0,0,1,1\nSTYLE 12ab\n", 2, "bad number"},
        {std::string_view("7 DIALOG 0,0,1,1\nCAPTION \"a\0b\"", 30), 2, "NUL byte in a string"},
    };
    for (const Case& c : cases) {
        std::vector<dlgc::Template> templates(1);
        dlgc::Error error;
        EXPECT_FALSE(dlgc::Compile(c.Text, templates, error)) << c.Text;
        EXPECT_EQ(error.Line, c.Line) << c.Text;
        EXPECT_NE(error.Message.find(c.Message), std::string::npos) << c.Text << " -> " << error.Message;
        EXPECT_EQ(templates.size(), 1u);
    }
    // Nesting deep enough to exhaust the stack is refused first.
    std::vector<dlgc::Template> templates;
    dlgc::Error error;
    EXPECT_FALSE(dlgc::Compile("7 DIALOG " + std::string(100000, '(') + "1", templates, error));
    EXPECT_EQ(error.Message, "expression nested too deeply");
}

// The tool: one source of all inputs, or a message naming file and line and
// status 1.
TEST(Dlgc, ToolWritesTheSourceOrNamesTheFault)
{
    TempFolder folder;
    const auto write = [&](const std::string& name, const std::string& text) {
        Write_Bytes(folder / name, std::vector<uint8_t>(text.begin(), text.end()));
        return folder / name;
    };
    const std::string one = write("one.dlg", "12 DIALOG 0,0,1,1 BEGIN END\n");
    const std::string two = write("two.dlg", "// first\n3 DIALOGEX 0,0,1,1 BEGIN END\n");
    const std::string again = write("again.dlg", "\n\n12 DIALOGEX 0,0,2,2 BEGIN END\n");
    const std::string bad = write("bad.dlg", "5 DIALOG 0,0,1,1\nBEGIN\nLTEXT\nEND\n");
    const std::string out = folder / "out.cpp";

    ToolRun run = Run_Tool(dlgc::Dlgc_Main, "dlgc", {out, one, two});
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::vector<uint8_t> bytes = Read_Bytes(out);
    const std::string source(bytes.begin(), bytes.end());
    // Sorted by id, whatever the order of the inputs.
    EXPECT_LT(source.find("{RESOURCE_TYPE_DIALOG, 3, Dialog_3"), source.find("{RESOURCE_TYPE_DIALOG, 12, Dialog_12"));
    EXPECT_NE(source.find("Compiled_Resource_Count = 2;"), std::string::npos);

    run = Run_Tool(dlgc::Dlgc_Main, "dlgc", {out, one, again});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, again + ":3: dialog 12 already defined at " + one + ":1\n");

    run = Run_Tool(dlgc::Dlgc_Main, "dlgc", {out, bad});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, bad + ":4: expected the control's text (a string), found 'END'\n");

    run = Run_Tool(dlgc::Dlgc_Main, "dlgc", {out, folder / "missing.dlg"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("cannot read"), std::string::npos);
}

TEST(Dlgc, HelpWritesNothingAndFailuresLeaveNoFile)
{
    TempFolder folder;
    const std::string path = folder.Path.string();
    InFolder in(path);
    const ToolRun help = Run_Tool(dlgc::Dlgc_Main, "dlgc", {"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out, "usage: dlgc OUTPUT.cpp INPUT.dlg...\n");
    const ToolRun option = Run_Tool(dlgc::Dlgc_Main, "dlgc", {"--out", "x.dlg"});
    EXPECT_EQ(option.Status, 1);
    EXPECT_EQ(option.Err, help.Out);
    EXPECT_TRUE(Folder_Names(path).empty());

    std::string text;
    for (int id = 1; id <= 20; ++id) {
        text += std::to_string(id) + " DIALOG 0,0,1,1 CAPTION \"a caption\" BEGIN END\n";
    }
    Write_Bytes(folder / "big.dlg", std::vector<uint8_t>(text.begin(), text.end()));
    Expect_Failures(dlgc::Dlgc_Main, "dlgc", path,
                    {
                        {"a full disk", {"out.cpp", "big.dlg"}, 1, "cannot write out.cpp: ", 512},
                        {"an endless input", {"out.cpp", "/dev/zero"}, 1, "cannot read /dev/zero: "},
                        {"a folder as input", {"out.cpp", path}, 1, "cannot read " + path + ": "},
                        {"help to a full output", {"--help"}, 1, "cannot write standard output: ", 0, true},
                    });
}

}  // namespace
