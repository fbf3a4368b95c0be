/*
 * Checks the lookups that decide how a dialog's controls look and behave: timed text, pictures,
 * variants, the frame of small dialogs and help texts. Many answers hang on the dialog's ID
 * together with the control's ID, so the tests build bare windows that carry just these. The
 * dialog's ID is kept in its owner-draw record, not in the window. The help tests instead use
 * window procedures that answer the messages themselves.
 */
#include "ui/dialogs/appearance.h"

#include <gtest/gtest.h>

#include "net/session/session.h"
#include "platform/win32/user/controls.h"
#include "rules/rules.h"
#include "ui/dialogs/dialog_test_support.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/owner_draw_hooks.h"
#include "ui/ownrdraw/subclass.h"

namespace {

// A parent window with a record of the given dialog ID and one child of
// each asked ID.
class AppearanceTest : public DialogTest {
protected:
    // Also runs after a failed check, so the scaled layout that one test switches on and the
    // owner-draw records do not reach the next test.
    void TearDown() override
    {
        Release_Owner_Draw();
        Session.DialogLayoutScaled = false;
        DialogTest::TearDown();
    }
    // Takes the ID straight into the record, with no dialog template behind it. An ID of 0 stands
    // for a dialog made without one.
    HWND Dialog(int32_t id)
    {
        HWND dialog = Make_Window(Main_Proc, 0, 0, 300, 200);
        OwnerDraw_Make_Record(dialog).DialogId = id;
        return dialog;
    }
    static HWND Control(HWND dialog, int32_t id, const char* class_name = "Static", uint32_t style = 0)
    {
        Register_Standard_Controls();
        // For a child window the menu argument carries the control's ID, hence the cast.
        return CreateWindowExA(0, class_name, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 20, 10, dialog,
                               reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    }
};

TEST_F(AppearanceTest, TimedTextTable)
{
    // Rules is a global pointer and is aimed at a local object until the last line. Use only
    // EXPECT checks in between: an ASSERT would return early and leave it dangling.
    RulesClass* const saved = Rules;
    RulesClass rules;
    // A value unlike the -1 for no sound, so the rows that expect 42 prove the sound is read from
    // the rules.
    rules.MessageCharTyped = 42;
    Rules = &rules;
    struct Case {
        int32_t Dialog, Control;
        bool Timed;
        int32_t Interval, Step, Extra, Sound;
    };
    // The same control can differ by dialog: 1746 is timed in 264 but not in 3014. Untimed rows
    // share the values 15, 1, 8 and -1, but 3015/1847 has them too and is timed, so the values
    // alone do not tell whether a text is timed.
    const Case cases[] = {
        {226, 1685, true, 15, 3, 16, -1},   // help line
        {182, 1685, true, 15, 3, 16, -1},   // help line, no title
        {182, 1684, false, 15, 1, 8, -1},
        {194, 1684, true, 30, 1, 8, -1},    // an online screen's title
        {258, 1448, true, 30, 1, 8, -1},
        {259, 1780, true, 15, 3, 16, 42},
        {3015, 1780, true, 15, 3, 16, 42},
        {259, 1782, true, 30, 1, 8, -1},
        {264, 1746, true, 30, 1, 32, -1},
        {3014, 1746, false, 15, 1, 8, -1},
        {3014, 1805, true, 60, 1, 64, -1},
        {264, 1805, false, 15, 1, 8, -1},
        {3015, 1847, true, 15, 1, 8, -1},
        {3015, 1853, true, 30, 1, 16, -1},
        {3015, 1700, true, 60, 1, 32, -1},
        {0, 1684, false, 15, 1, 8, -1},     // a dialog made without an ID
        {212, 1685, false, 15, 1, 8, -1},
    };
    for (const Case& c : cases) {
        // Names the row in a failure, such as 259/1780, since the checks below are the same for
        // each.
        SCOPED_TRACE(std::to_string(c.Dialog) + "/" + std::to_string(c.Control));
        HWND dialog = Dialog(c.Dialog);
        HWND control = Control(dialog, c.Control);
        EXPECT_EQ(Control_Has_Timed_Text(dialog, control), c.Timed);
        EXPECT_EQ(Timed_Text_Interval(dialog, control), c.Interval);
        EXPECT_EQ(Timed_Text_Step(dialog, control), c.Step);
        EXPECT_EQ(Timed_Text_Extra(dialog, control), c.Extra);
        EXPECT_EQ(Timed_Text_Sound(dialog, control), c.Sound);
        // Destroys the child control along with its parent.
        DestroyWindow(dialog);
    }
    // Scaled, the help line shows at once.
    Session.DialogLayoutScaled = true;
    // Dialog 226 with control 1685 is timed in the table's first row. With scaling on it no longer
    // is, while 1684 in the same dialog still is, so the flag does not switch off timed text as a
    // whole.
    HWND dialog = Dialog(226);
    EXPECT_FALSE(Control_Has_Timed_Text(dialog, Control(dialog, 1685)));
    EXPECT_TRUE(Control_Has_Timed_Text(dialog, Control(dialog, 1684)));
    Rules = saved;
}

TEST_F(AppearanceTest, PictureStaticsAndVariants)
{
    struct Case {
        int32_t Dialog, Control;
        bool Picture;
    };
    // Controls 1753 and 1754 of one dialog get different answers, so the dialog's ID alone does
    // not decide.
    for (const Case& c : {Case{188, 1746, true}, Case{201, 1761, true}, Case{188, 1762, false},
                          Case{258, 1753, false}, Case{258, 1754, true}, Case{0, 1750, false}}) {
        HWND dialog = Dialog(c.Dialog);
        EXPECT_EQ(Control_Is_Picture_Static(dialog, Control(dialog, c.Control)), c.Picture)
            << c.Dialog << "/" << c.Control;
        DestroyWindow(dialog);
    }
    HWND dialog = Dialog(115);
    HWND slot = Control(dialog, 1750);
    HWND bare = Control(dialog, 1751);
    // Only slot gets a record. The calls on bare must do nothing and must not make a record for
    // it.
    OwnerDraw_Make_Record(slot);
    // A made-up address that is only stored and compared. Nothing called with it here may read
    // through it.
    auto* picture = reinterpret_cast<BSurface*>(uintptr_t(0x40));
    Invalidate_Control(slot, picture);
    Invalidate_Control(bare, picture);
    EXPECT_EQ(OwnerDraw_Find_Record(slot)->AnimationMode, 2);
    EXPECT_EQ(OwnerDraw_Find_Record(slot)->Picture, picture);
    EXPECT_EQ(OwnerDraw_Find_Record(bare), nullptr);
    Control_Set_Variant(slot, 4);
    Control_Set_Variant(bare, 4);
    // Without a record the variant set above is lost, and reading it gives -1.
    EXPECT_EQ(Control_Variant(slot), 4);
    EXPECT_EQ(Control_Variant(bare), -1);
    DestroyWindow(dialog);
}

TEST_F(AppearanceTest, TextTakersAndSmallFrames)
{
    HWND small = Dialog(240);
    HWND edit = Control(small, 1, "Edit");
    HWND list_combo = Control(small, 2, "ComboBox", CBS_DROPDOWNLIST);
    HWND combo = Control(small, 3, "ComboBox", CBS_DROPDOWN);
    HWND list = Control(small, 4, "ListBox");
    HWND new_edit = Control(small, 5, "ListBox");
    // The window's class is ListBox, but its record says edit. The code 0xC0 expected for it shows
    // that the record's kind counts over the class.
    OwnerDraw_Make_Record(new_edit).Kind = ODK_EDIT;
    // A CBS_DROPDOWNLIST combo has no field to type in, so it gets 0 like the list, while the
    // CBS_DROPDOWN one counts as taking text.
    const std::pair<HWND, int32_t> codes[] = {{edit, 0xC0}, {list_combo, 0}, {combo, 0xC0}, {list, 0},
                                              {new_edit, 0xC0}};
    for (const auto& [control, code] : codes) {
        EXPECT_EQ(Small_Dialog_Text_Code(small, control), code) << GetDlgCtrlID(control);
    }
    // Asking for a code also marks the dialog's record, so this check must follow the loop. The
    // larger dialog is asked too and keeps 0.
    EXPECT_EQ(OwnerDraw_Find_Record(small)->FrameKind, 2);
    HWND large = Dialog(226);
    EXPECT_EQ(Small_Dialog_Text_Code(large, Control(large, 1, "Edit")), 0);
    EXPECT_EQ(OwnerDraw_Find_Record(large)->FrameKind, 0);
    DestroyWindow(small);
    DestroyWindow(large);
}

// A control that answers its part from the point, and a dialog that fills
// the help text of part 3.
LRESULT Part_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == ODM_PART_AT) {
        // The point is packed as x in the low word and y in the high word. Each goes through
        // int16_t to keep its sign: (-2, 5) arrives as 0x0005FFFE and gives -2 + 5 = 3.
        return int16_t(lparam & 0xFFFF) + int16_t(uint32_t(lparam) >> 16);
    }
    return DefWindowProcA(window, message, wparam, lparam);
}
LRESULT Help_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == ODM_FILL_HELP) {
        auto* request = reinterpret_cast<HelpTextRequest*>(lparam);
        // Answers only when the text arrives empty, so a request that still held old text would
        // not become "three".
        if (request->Part == 3 && request->Text.Is_Empty()) {
            request->Text = u"three";
        }
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(AppearanceTest, HelpTextByPart)
{
    // The control is no child of the dialog. Both are passed to the calls, and each answers only
    // its own message.
    HWND dialog = Make_Window(Help_Proc);
    HWND control = Make_Window(Part_Proc);
    EXPECT_EQ(Control_Part_At(control, -2, 5), 3);
    // The point (1, 2) gives part 1 + 2 = 3, which the dialog then fills. Part 4 below is asked
    // directly and stays empty.
    EXPECT_TRUE(Control_Help_Text_At(dialog, control, 1, 2) == u"three");
    EXPECT_TRUE(Control_Help_Text(dialog, control, 4).Is_Empty());
    EXPECT_TRUE(Dialog_Is_Online_Screen(700));
    EXPECT_FALSE(Dialog_Is_Online_Screen(226));
}

}  // namespace
