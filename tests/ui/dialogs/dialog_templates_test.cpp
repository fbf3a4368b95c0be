/*
 * Checks the dialog templates compiled into the program's resources against tables of ids, styles,
 * sizes, captions and controls written out here. Apart from the id bookkeeping in StillMissing,
 * the tests fetch a template through Parsed, which loads the raw bytes by id and runs the template
 * parser over them. Some tests walk fixed tables, others walk Resource_Entries and so pick up a
 * new template as soon as it is built. EveryTemplateBuilds goes one step further and creates real
 * windows, which is why it runs on the DialogTest fixture and needs its main window. Adding a
 * template therefore means updating StillMissing and meeting the rules that hold for the whole
 * set.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "io/resources.h"
#include "platform/win32/user/dialog.h"
#include "ui/dialogs/dialog_test_support.h"

namespace {

// Every dialog template the screens use, by id.
constexpr uint32_t ALL_TEMPLATES[] = {
    107, 115, 148, 163, 181, 182, 183, 184, 186, 187, 188, 189, 190, 191,  192,  193,  194,  195,  196,  197,
    198, 201, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216,  217,  222,  225,  226,  230,  231,
    232, 234, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 247, 248,  251,  252,  253,  254,  255,  256,
    257, 258, 259, 261, 264, 265, 266, 268, 269, 270, 271, 274, 275, 276,  277,  278,  279,  283,  284,  285,
    286, 287, 288, 289, 290, 293, 294, 297, 692, 693, 700, 3002, 3003, 3012, 3014, 3015,
};

// Keeps the low byte of each UTF-16 unit, so it is exact for plain ASCII such as "GUI:OK". A
// character above 0xFF would lose its high byte and could compare equal to something else, so
// expected texts have to stay within the narrow range.
std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// Uses EXPECT rather than ASSERT because the function returns a value, and gtest's fatal
// assertions need a void function. After a failure the caller still gets a template, possibly a
// default one, so its own checks fail as well; the streamed id tells which template was at fault.
DialogTemplate Parsed(uint32_t id)
{
    size_t size = 0;
    const uint8_t* data = Load_Resource_Data(id, RESOURCE_TYPE_DIALOG, &size);
    DialogTemplate parsed;
    EXPECT_NE(data, nullptr) << id;
    // The null test comes first so that the parser is not handed a null pointer when the resource
    // was not found.
    EXPECT_TRUE(data != nullptr && Parse_Dialog_Template(data, size, parsed)) << id;
    return parsed;
}

// The templates still to come with the screens that drive them.
TEST(DialogTemplates, StillMissing)
{
    std::set<uint32_t> built;
    for (const ResourceEntry& entry : Resource_Entries()) {
        if (entry.Type == RESOURCE_TYPE_DIALOG) {
            built.insert(entry.ID);
        }
    }
    // Filled in the order of ALL_TEMPLATES, and later compared as a vector, so the expected list
    // has to keep that order too.
    std::vector<uint32_t> missing;
    for (uint32_t id : ALL_TEMPLATES) {
        if (!built.contains(id)) {
            missing.push_back(id);
        }
        // Erasing goes on for built and unbuilt ids alike. Id 186 is built, so it is not added to
        // missing and leaves the set; id 107 is not, so it is added and the erase does nothing.
        // What remains at the end is built but absent from ALL_TEMPLATES.
        built.erase(id);
    }
    // The streamed operands are evaluated only when the expectation fails, that is when the set
    // has an element, so begin() is not dereferenced on an empty set.
    EXPECT_TRUE(built.empty()) << "a template the screens do not use: " << *built.begin();
    // Building one of these templates makes this comparison fail until its id is taken out of the
    // list, which keeps the list in step with the resources in both directions.
    EXPECT_EQ(missing, (std::vector<uint32_t>{
                           107, 115, 148, 163, 181, 182, 183, 184, 187, 188, 189, 194, 195, 196, 201, 206, 207,
                           208, 211, 213, 214, 215, 217, 225, 230, 231, 236, 237, 238, 239, 241, 242, 243,
                           244, 245, 251, 252, 254, 255, 258, 259, 261, 264, 268, 270, 271, 274, 275, 276, 277,
                           278, 279, 284, 285, 286, 287, 288, 289, 290, 293, 294, 297, 692, 693, 700, 3002,
                           3003, 3014, 3015}));
}

// The built templates: form, style, size, caption and each control's id,
// class, text key and visibility.
TEST(DialogTemplates, FixedIdsClassesAndKeys)
{
    // One expected control. The position in the Controls vector matters as well as the fields,
    // since the test compares item i of the template with entry i.
    struct Control {
        uint32_t ID;
        const char* Class;
        const char* Text;
        bool Visible;
    };
    // The expected header of a template. Extended tells which of the two template layouts the
    // parser must report, and of the six below 198 alone uses the plain one.
    struct Expected {
        uint32_t ID;
        bool Extended;
        uint32_t Style;
        uint32_t ExStyle;
        int16_t Width;
        int16_t Height;
        const char* Caption;
        std::vector<Control> Controls;
    };
    constexpr uint32_t CHILD = 0x40000040;
    const Expected templates[] = {
        {198, false, 0x80000040, 0x20, 200, 100, "",
         {{0xFFFF, "Static", "GUI:Blank", true}, {1, "Button", "GUI:OK", true}}},
        {212, true, CHILD, 0, 300, 200, "", {{1461, "ListBox", "", true}, {1, "Button", "GUI:OK", true}}},
        {240, true, CHILD, 0, 300, 200, "", {{1456, "Static", "Msg", true}, {1472, "Button", "GUI:Cancel", false}}},
        {247, true, 0x80C800C0, 0, 252, 82, "Iron Gale 2",
         {{0xFFFF, "Static", "Iron Gale 2 has encountered an internal error", true},
          {1151, "Static", "and is unable to continue normally.", true},
          {1152, "Static", "Please visit https://support.xengine.example", true},
          {0xFFFF, "Static", "for the latest updates and technical support.", true},
          {1153, "Button", "OK", true}}},
        {248, true, 0x80C800C0, 0, 305, 196, "Debug Output", {}},
        {269, true, CHILD, 0, 300, 200, "",
         {{1456, "Static", "Msg", true}, {1473, "Button", "GUI:OK", true}, {1472, "Button", "GUI:Cancel", true}}},
    };
    // A template names a control's class either by text or by one of these ordinals. The table
    // turns the ordinal into the text, so that the expectations can use class names for both
    // forms.
    const std::pair<uint16_t, const char*> atoms[] = {{0x80, "Button"}, {0x81, "Edit"},      {0x82, "Static"},
                                                      {0x83, "ListBox"}, {0x84, "ScrollBar"}, {0x85, "ComboBox"}};
    for (const Expected& e : templates) {
        SCOPED_TRACE(e.ID);
        const DialogTemplate t = Parsed(e.ID);
        EXPECT_EQ(t.Extended, e.Extended);
        EXPECT_EQ(t.Style, e.Style);
        EXPECT_EQ(t.ExStyle, e.ExStyle);
        EXPECT_EQ(t.X, 0);
        EXPECT_EQ(t.Y, 0);
        EXPECT_EQ(t.Width, e.Width);
        EXPECT_EQ(t.Height, e.Height);
        EXPECT_EQ(Narrow(t.Title), e.Caption);
        EXPECT_TRUE(t.HasFont);
        EXPECT_EQ(t.PointSize, 8);
        EXPECT_EQ(Narrow(t.Typeface), "MS Sans Serif");
        // Fatal on purpose of the loop below: it indexes e.Controls with the template's item
        // count, and a template with more items than expected would read past the end.
        ASSERT_EQ(t.Items.size(), e.Controls.size());
        for (size_t i = 0; i < t.Items.size(); ++i) {
            const DialogItem& item = t.Items[i];
            const Control& want = e.Controls[i];
            // Starts from the textual class name, and the loop replaces it when the ordinal
            // matches. An unlisted ordinal leaves the text as it was, so the comparison with the
            // expected class then fails.
            std::string name = Narrow(item.Class.Text);
            for (const auto& [atom, atom_name] : atoms) {
                if (item.Class.Ordinal == atom) {
                    name = atom_name;
                }
            }
            // The mask brings ids to 16 bits, so an id of -1 compares equal to the 0xFFFF in the
            // table whether it was stored in 16 or 32 bits.
            EXPECT_EQ(item.Id & 0xFFFF, want.ID);
            EXPECT_EQ(name, want.Class);
            EXPECT_EQ(Narrow(item.Title.Text), want.Text);
            // Compares the bit with the table instead of requiring it: in template 240 the Cancel
            // button 1472 is expected hidden, while in 269 the same id is expected visible.
            EXPECT_EQ((item.Style & 0x10000000) != 0, want.Visible) << want.ID;
            // Only the few boxes that have one carry the help line.
            EXPECT_NE(item.Id, 1685u);
        }
    }
}

// The templates no screen of its own opens: size, style, caption, and the
// controls the code addresses, by ID, class and key.
TEST(DialogTemplates, TemplatesWithoutAScreenOfTheirOwn)
{
    // Names a control that must be present. Unlike the exact comparison in FixedIdsClassesAndKeys,
    // unlisted controls in the template are tolerated, and for 209 and 210, which list none, just
    // the header fields are checked.
    struct Control {
        uint32_t ID;
        const char* Class;
        const char* Text;
    };
    struct Expected {
        uint32_t ID;
        uint32_t Style;
        int16_t Width;
        int16_t Height;
        const char* Caption;
        std::vector<Control> Controls;
    };
    constexpr uint32_t CHILD = 0x40000040;
    constexpr uint32_t POPUP = 0x80C000C0;
    constexpr uint32_t POPUP_MENU = 0x80C800C0;
    const Expected templates[] = {
        {186, 0x50000842, 300, 200, "",
         {{1431, "Button", "GUI:IPXLan"}, {1432, "Button", "GUI:UDPInternet"}, {2, "Button", "GUI:Cancel"}}},
        {190, CHILD, 426, 240, "", {{1684, "Static", "GUI:Users"}}},
        {191, CHILD, 300, 200, "", {{1684, "Static", "GUI:Nickname"}, {1398, "Edit", ""}}},
        {192, CHILD, 426, 240, "", {{1684, "Static", "GUI:MaxPlayers"}}},
        {193, CHILD, 426, 240, "", {{1684, "Static", "GUI:Search"}, {1407, "ListBox", ""}}},
        {197, CHILD, 300, 200, "", {{1684, "Static", "GUI:CreateNewChan"}}},
        {205, CHILD, 426, 295, "", {{1684, "Static", "GUI:SelectMultiplayerMap"}}},
        {209, POPUP, 200, 90, "Dropship Loadout Limits", {}},
        {210, POPUP, 200, 90, "Dropship Unit Limit", {}},
        {216, CHILD, 426, 295, "",
         {{1818, "Static", ""}, {1820, "Static", ""}, {1684, "Static", "GUI:DisplayOptions"},
          {1739, "Button", "GUI:Apply"}, {1670, "Button", "GUI:Back"}, {1685, "Static", "GUI:Blank"}}},
        {222, 0x90C800C0, 294, 231, "Iron Gale 2 Has Encountered Difficulty",
         {{1160, "Edit", ""}, {1161, "Button", "Debug"}, {1162, "Button", "Main Menu"}, {1163, "Button", "Quit"}}},
        {232, CHILD, 300, 200, "", {{1684, "Static", "GUI:WorkingPleaseWait"}, {1456, "Static", "Msg"}}},
        {253, CHILD, 426, 240, "", {{1684, "Static", "GUI:AvailableServers"}}},
        {265, CHILD, 426, 295, "",
         {{1684, "Static", "GUI:Login"}, {1, "Button", "GUI:OK"}, {1339, "Button", "GUI:NewAccount"},
          {1573, "Button", "GUI:EditAccount"}, {1670, "Button", "GUI:Back"}, {1685, "Static", "GUI:Blank"}}},
        {266, CHILD, 300, 200, "", {{1425, "Button", "GUI:TwoPlayer"}, {1426, "Button", "GUI:FourPlayer"}}},
        {283, CHILD, 300, 200, "",
         {{1684, "Static", "GUI:PageBuddy"}, {1474, "Button", "GUI:Send"}, {1670, "Button", "GUI:Cancel"},
          {1685, "Static", "GUI:Blank"}}},
        {3012, POPUP_MENU, 252, 150, "Iron Gale 2", {{1153, "Button", "OK"}}},
    };
    const std::pair<uint16_t, const char*> atoms[] = {{0x80, "Button"}, {0x81, "Edit"}, {0x82, "Static"},
                                                      {0x83, "ListBox"}, {0x85, "ComboBox"}};
    for (const Expected& e : templates) {
        SCOPED_TRACE(e.ID);
        const DialogTemplate t = Parsed(e.ID);
        EXPECT_EQ(t.Style, e.Style);
        EXPECT_EQ(t.Width, e.Width);
        EXPECT_EQ(t.Height, e.Height);
        EXPECT_EQ(Narrow(t.Title), e.Caption);
        EXPECT_EQ(Narrow(t.Typeface), "MS Sans Serif");
        for (const Control& want : e.Controls) {
            const DialogItem* found = nullptr;
            for (const DialogItem& item : t.Items) {
                // Searches by id and ignores the item's position. The scan does not stop at a
                // match, so if an id occurred twice the last item would be the one checked.
                found = (item.Id & 0xFFFF) == want.ID ? &item : found;
            }
            // Has to be fatal, because the lines after it read through the pointer.
            ASSERT_NE(found, nullptr) << want.ID;
            std::string name = Narrow(found->Class.Text);
            for (const auto& [atom, atom_name] : atoms) {
                name = found->Class.Ordinal == atom ? atom_name : name;
            }
            EXPECT_EQ(name, want.Class) << want.ID;
            EXPECT_EQ(Narrow(found->Title.Text), want.Text) << want.ID;
        }
    }
}

// Of the child templates only 186 is made visible; of the 300 × 200 boxes
// only those few with help carry the help line.
TEST(DialogTemplates, VisibleChildAndHelpLines)
{
    for (const ResourceEntry& entry : Resource_Entries()) {
        if (entry.Type != RESOURCE_TYPE_DIALOG) {
            continue;
        }
        SCOPED_TRACE(entry.ID);
        const DialogTemplate t = Parsed(entry.ID);
        if ((t.Style & 0x40000000) != 0) {
            // Compares two booleans, so it fails in both directions: a visible child other than
            // 186, or 186 when hidden. For 186 the style 0x50000842 contains both 0x40000000 and
            // 0x10000000; the usual child style 0x40000040 has the first bit alone. Popups do not
            // get here, so 222 may be visible.
            EXPECT_EQ((t.Style & 0x10000000) != 0, entry.ID == 186);
        }
        if (t.Width == 300 && t.Height == 200) {
            bool help = false;
            for (const DialogItem& item : t.Items) {
                help = help || (item.Id & 0xFFFF) == 1685;
            }
            // Equality with membership means that adding a help line to another 300 × 200 template
            // fails just as dropping one does. Ids 195, 277 and 287 also stand in StillMissing's
            // list, so while they are unbuilt 283 is the one template expected to have the line.
            const std::set<uint32_t> with_help{195, 277, 283, 287};
            EXPECT_EQ(help, with_help.contains(entry.ID));
        }
    }
}

// A game screen's push buttons are owner-drawn: a plain one gets no class
// procedure and nothing draws it. The reference box, the crash box and the
// debug output window are not game screens.
TEST(DialogTemplates, ScreenPushButtonsAreOwnerDrawn)
{
    for (const ResourceEntry& entry : Resource_Entries()) {
        if (entry.Type != RESOURCE_TYPE_DIALOG || entry.ID == 198 || entry.ID == 247 || entry.ID == 248) {
            continue;
        }
        SCOPED_TRACE(entry.ID);
        for (const DialogItem& item : Parsed(entry.ID).Items) {
            const bool button = item.Class.Ordinal == 0x80 || Narrow(item.Class.Text) == "Button";
            // The low four bits of the style select the kind of button. Kinds 0, 1 and 0xB are
            // held to the rule and must be 0xB; other kinds, and controls that are not buttons,
            // pass through unchecked.
            const uint32_t type = item.Style & 0xF;
            if (button && (type == 0 || type == 1 || type == 0xB)) {
                EXPECT_EQ(type, 0xBu) << item.Id;
            }
        }
    }
}

// Every compiled template builds a dialog with all its controls.
TEST_F(DialogTest, EveryTemplateBuilds)
{
    for (const ResourceEntry& entry : Resource_Entries()) {
        SCOPED_TRACE(entry.ID);
        const DialogTemplate parsed = Parsed(entry.ID);
        // Main serves as parent because many of the templates are child dialogs, which cannot be
        // created without one. The raw resource bytes go in, not the parsed form, so the dialog
        // code does its own parsing and the result is compared with Parsed.
        HWND dialog = CreateDialogIndirectParamA(nullptr, entry.Data, entry.Size, Main, Dialog_Null_Proc, 0);
        ASSERT_NE(dialog, nullptr);
        for (const DialogItem& item : parsed.Items) {
            // Several controls may share the id -1, so looking it up could not tell which of them
            // was created. The cast to 16 bits makes 0xFFFF come out as -1 as well.
            if (int16_t(item.Id) == -1) {
                continue;
            }
            EXPECT_NE(GetDlgItem(dialog, int32_t(int16_t(item.Id))), nullptr) << item.Id;
        }
        // The template's size is in dialog units; MapDialogRect converts it to pixels with the
        // dialog's own font. It must equal the client width, since the template size leaves out
        // the frame and caption.
        RECT rect{0, 0, parsed.Width, parsed.Height};
        MapDialogRect(dialog, &rect);
        RECT client;
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, rect.right);
        DestroyWindow(dialog);
    }
}

}  // namespace

namespace {

// The main, single-player and movies menus: full-screen child dialogs with
// the strip's title, buttons and help line.
TEST(DialogTemplates, MainMenus)
{
    // A menu with its controls in template order. The text is checked along with the id because
    // ids are reused: 1670 leads to the movies from menu 226, but back to the main menu from 256
    // and 257.
    struct Menu {
        uint32_t ID;
        std::vector<std::pair<uint32_t, std::string>> Controls;  // id, text key
    };
    const Menu menus[] = {
        {226,
         {{1684, "GUI:MainMenu"}, {1667, "GUI:SinglePlayer"}, {1668, "GUI:KXOnline"}, {1400, "GUI:Network"},
          {1670, "GUI:MoviesAndCredits"}, {1372, "GUI:Options"}, {1006, "GUI:ExitGame"}, {1685, "GUI:Blank"},
          {1818, ""}, {1820, ""}, {1821, "GUI:Blank"}}},
        {256,
         {{1684, "GUI:SinglePlayerMenu"}, {1672, "GUI:NewCampaign"}, {1673, "GUI:LoadSavedGame"},
          {1401, "GUI:Skirmish"}, {1670, "GUI:MainMenu"}, {1685, "GUI:Blank"}, {1818, ""}, {1820, ""}}},
        {257,
         {{1684, "GUI:MoviesAndCredits"}, {1677, "GUI:SneakPeeks"}, {1678, "GUI:PlayMovies"},
          {1679, "GUI:ViewCredits"}, {1670, "GUI:MainMenu"}, {1685, "GUI:Blank"}, {1818, ""}, {1820, ""}}},
    };
    for (const Menu& menu : menus) {
        SCOPED_TRACE(menu.ID);
        const DialogTemplate t = Parsed(menu.ID);
        EXPECT_EQ(t.Style, 0x40000040u);
        EXPECT_EQ(t.Width, 426);
        EXPECT_EQ(t.Height, 295);
        ASSERT_EQ(t.Items.size(), menu.Controls.size());
        for (size_t i = 0; i < t.Items.size(); ++i) {
            const DialogItem& item = t.Items[i];
            // Compared without a mask, so here the full id must match, including any high bits.
            EXPECT_EQ(item.Id, menu.Controls[i].first);
            EXPECT_EQ(Narrow(item.Title.Text), menu.Controls[i].second);
            const bool button = item.Class.Ordinal == 0x80;
            // A control that is not a button supplies the expected value 0xB itself and passes, so
            // the rule bears on buttons alone.
            EXPECT_EQ(button ? item.Style & 0xF : 0xBu, 0xBu) << item.Id;
            // Restricts these menus to buttons and statics given by ordinal; a control whose class
            // is given by text fails here even if that text is "Button".
            EXPECT_EQ(button || item.Class.Ordinal == 0x82, true) << item.Id;
        }
    }
}

}  // namespace
