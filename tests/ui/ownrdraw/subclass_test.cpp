/*
 * Checks how windows are taken over for owner drawing. OwnerDraw_Choose_Class maps a class name
 * and style to a kind and a class procedure; subclassing a dialog gives it and its children a
 * record, table entries, looked-up texts and a recorder slot, and puts OwnerDraw_Window_Proc in
 * front. That procedure hands messages to the class procedure or, without one, to the old
 * procedure. Fake_Proc shows which class procedure was chosen and called. Tables and rows are
 * global, so the fixture fills and empties them around each test.
 */
#include "ui/ownrdraw/subclass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/surface/bsurface.h"
#include "game/input_recorder.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog_template_writer.h"
#include "platform/win32/user/window_tree.h"
#include "ui/dialogs/dialog_test_support.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/owner_draw_hooks.h"
#include "ui/ownrdraw/window_proc.h"
#include "ui/screens/ui_art.h"

namespace {

namespace fs = std::filesystem;

// Class procedures that only say who they are and count ODM_SUBCLASSED.
std::vector<std::pair<HWND, uint32_t>> Heard;
// Each N makes a separate function, so the tests can compare addresses, and WM_USER + 1 lets them
// ask a live window for its N. Other messages, ODM_SUBCLASSED included, go on to the old
// procedure, so the standard controls keep working.
template <int N>
LRESULT Fake_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == ODM_SUBCLASSED) {
        Heard.emplace_back(window, N);
    }
    if (message == WM_USER + 1) {
        return N;
    }
    return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
}

// The rows are global; a test that calls this has to set them back to an empty OwnerDrawRowTable
// afterwards.
void Fill_Fake_Rows()
{
    OwnerDrawRows.Owner_Drawn_Button_Proc = Fake_Proc<1>;
    OwnerDrawRows.Check_Box_Proc = Fake_Proc<2>;
    OwnerDrawRows.Radio_Button_Proc = Fake_Proc<3>;
    OwnerDrawRows.Group_Box_Proc = Fake_Proc<4>;
    OwnerDrawRows.Static_Proc = Fake_Proc<5>;
    OwnerDrawRows.Scroll_Bar_Proc = Fake_Proc<6>;
    OwnerDrawRows.Progress_Bar_Proc = Fake_Proc<7>;
    OwnerDrawRows.Trackbar_Proc = Fake_Proc<8>;
    OwnerDrawRows.Hot_Key_Proc = Fake_Proc<9>;
    OwnerDrawRows.Edit_Proc = Fake_Proc<10>;
    OwnerDrawRows.NewEdit_Proc = Fake_Proc<11>;
    OwnerDrawRows.Combo_Box_Proc = Fake_Proc<12>;
    OwnerDrawRows.List_Box_Proc = Fake_Proc<13>;
    OwnerDrawRows.Tab_Proc = Fake_Proc<14>;
}

TEST(OwnerDrawSubclass, ClassNameChoosesKindAndProcedure)
{
    Fill_Fake_Rows();
    struct Case {
        const char* Name;
        uint32_t Style;
        int32_t Kind;
        WNDPROC Procedure;
    };
    const Case cases[] = {
        {"ScrollBar", 0, 8, Fake_Proc<6>},
        {"ListBox", 0, 4, Fake_Proc<13>},
        {"ComboBox", 0, 3, Fake_Proc<12>},
        {"msctls_trackbar32", 0, 7, Fake_Proc<8>},
        {"msctls_progress32", 0, 6, Fake_Proc<7>},
        {"NewEdit", 0, 1, Fake_Proc<11>},
        {"Edit", 0, 1, Fake_Proc<10>},
        {"Static", 0, 2, Fake_Proc<5>},
        {"SysTabControl32", 0, 10, Fake_Proc<14>},
        {"msctls_hotkey32", 0, 9, Fake_Proc<9>},
        // The group box's bits pass the check-box test too.
        {"Button", BS_GROUPBOX, 0, Fake_Proc<4>},
        {"Button", BS_OWNERDRAW | WS_TABSTOP, 0, Fake_Proc<1>},
        {"Button", BS_AUTOCHECKBOX, 0, Fake_Proc<2>},
        {"Button", BS_AUTORADIOBUTTON, 0, Fake_Proc<3>},
        {"Button", BS_PUSHBUTTON, 0, nullptr},
        {"Button", BS_DEFPUSHBUTTON, 0, nullptr},
        {"button", BS_OWNERDRAW, 11, OwnerDraw_Other_Proc},
        {"#32770", 0, 11, OwnerDraw_Other_Proc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Style));
        // Names are compared with their case: "Button" is kind 0, "button" falls through to kind
        // 11. The button types are numbers, not separate flags: BS_GROUPBOX is 7 and contains the
        // bits of BS_AUTOCHECKBOX, 3, so the group box must be recognised first. A push button
        // gets a kind but no procedure.
        const OwnerDrawClassChoice choice = OwnerDraw_Choose_Class(c.Name, c.Style);
        EXPECT_EQ(choice.Kind, c.Kind);
        EXPECT_EQ(choice.Procedure, c.Procedure);
    }
    OwnerDrawRows = OwnerDrawRowTable{};
    // An empty cell chooses no procedure: the window keeps its old one.
    EXPECT_EQ(OwnerDraw_Choose_Class("Edit", 0).Procedure, nullptr);
}

TEST(OwnerDrawSubclass, MissingRowsNameTheirOwners)
{
    OwnerDrawRows = OwnerDrawRowTable{};
    const std::string drop_downs =
        "Drop-downs, tabs, edits, combo and list boxes, strip frames, full-screen layout, common dialog procedure";
    std::vector<std::string> rows;
    for (const RowOwner& row : Owner_Draw_Missing_Rows()) {
        rows.push_back(std::string(row.Row) + " | " + row.Owner);
    }
    // For an empty table just these two rows are expected, in this order, even though the class
    // procedure cells are empty too.
    std::vector<std::string> expected;
    for (const char* row : {"Fade", "Mark_Fade_Child"}) {
        expected.push_back(std::string(row) + " | " + drop_downs);
    }
    EXPECT_EQ(rows, expected);
}

DialogItem Item(const char* class_name, uint32_t style, uint32_t id, const char16_t* title)
{
    return Test_Dialog_Item(class_name, style, id, title);
}

// A 300 × 200 dialog with one control of several classes, a string table
// with one key, and a recorder with room for 16 windows.
class SubclassTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The process ID keeps test processes that run side by side out of each other's folder.
        Root = fs::temp_directory_path() / ("od_subclass_" + std::to_string(::getpid()));
        fs::create_directories(Root);
        const std::vector<uint8_t> image = Write_CSF_Image({{"GUI:Ok", {{u"Agreed", ""}}}});
        // The stream is a temporary: it closes at the end of this statement, so the file is
        // complete before the table is loaded.
        std::ofstream(Root / "game.csf", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        // The load is asked for game.str although the folder holds only game.csf.
        ASSERT_EQ(StringTable_Load((Root / "game.str").c_str()), 1);
        ASSERT_TRUE(InputRecorder_Init(16, 0));
        // Heard is global, so what an earlier test left has to go before windows are compared with
        // it.
        Heard.clear();
        Fill_Fake_Rows();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, with the window layer last.
        Release_Owner_Draw();
        OwnerDrawRows = OwnerDrawRowTable{};
        InputRecorder_Shutdown();
        StringTable_Shutdown();
        fs::remove_all(Root);
        DialogTest::TearDown();
    }

    // Makes the dialog without subclassing it, so a test can prepare tables first. The key of
    // control 1 is in the string table and that of control 2 is not, which covers both outcomes of
    // the text lookup. Image keeps the template bytes and is overwritten by the next call.
    HWND Make_Dialog()
    {
        DialogTemplate dialog;
        dialog.Style = WS_CHILD | WS_VISIBLE;
        dialog.Width = 300;
        dialog.Height = 200;
        dialog.Items = {Item("Button", BS_OWNERDRAW, 1, u"GUI:Ok"),
                        Item("Button", BS_PUSHBUTTON, 2, u"GUI:Nowhere"),
                        Item("Static", 0, 3, u""),
                        Item("Button", BS_GROUPBOX, 4, u""),
                        Item("ListBox", 0, 5, u"")};
        Image = Write_Dialog_Template(dialog);
        return CreateDialogIndirectParamA(nullptr, Image.data(), Image.size(), Main, Dialog_Null_Proc, 0);
    }

    static bool Recorded(HWND window)
    {
        // 16 is the room given to InputRecorder_Init in SetUp; the two have to change together.
        for (int32_t i = 0; i < 16; ++i) {
            if (InputRecorder_Window(i) == window) {
                return true;
            }
        }
        return false;
    }

    fs::path Root;
    std::vector<uint8_t> Image;
};

TEST_F(SubclassTest, DialogAndChildrenGetRecordsProceduresAndTexts)
{
    HWND dialog = Make_Dialog();
    ASSERT_NE(dialog, nullptr);
    HWND ok = GetDlgItem(dialog, 1);
    HWND plain = GetDlgItem(dialog, 2);
    HWND picture = GetDlgItem(dialog, 3);
    HWND group = GetDlgItem(dialog, 4);
    // A NewEdit list box is known by the side table, not its user value.
    SetWindowLongPtrA(GetDlgItem(dialog, 5), GWLP_USERDATA, LONG_PTR(0x1234));
    // Has to be entered before subclassing, which looks here: with the entry the ListBox becomes
    // kind 1 with the NewEdit procedure, without it kind 4 with the list box one. The value ends
    // up in the record's EditStyle.
    OwnerDraw_NewEdit_Styles.Insert(GetDlgItem(dialog, 5), ES_PASSWORD | ES_AUTOHSCROLL);

    EXPECT_TRUE(OwnerDraw_Subclass_Dialog(dialog, 0));

    struct Expect {
        HWND Window;
        int32_t Kind;
        WNDPROC Procedure;
        std::u16string Text;
    };
    // Two of these are missing from Heard later on: plain has no class procedure to be told, and
    // the dialog has OwnerDraw_Other_Proc, which does not write to Heard.
    const Expect expected[] = {
        {ok, 0, Fake_Proc<1>, u"Agreed"},
        {plain, 0, nullptr, u"MISSING:'GUI:Nowhere'"},
        {picture, 2, Fake_Proc<5>, u""},
        {group, 0, Fake_Proc<4>, u""},
        {GetDlgItem(dialog, 5), 1, Fake_Proc<11>, u""},
        {dialog, 11, OwnerDraw_Other_Proc, u""},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(GetDlgCtrlID(e.Window));
        const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(e.Window);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->Kind, e.Kind);
        EXPECT_EQ(record->Suspended, 0);
        EXPECT_EQ(record->TextIsNarrow, 0);
        // A record without a text gives null from Peek, which counts as empty here.
        EXPECT_EQ(std::u16string(record->Text.Peek() ? record->Text.Peek() : u""), e.Text);
        WNDPROC* procedure = nullptr;
        ASSERT_TRUE(OwnerDraw_Class_Procs.Find(e.Window, procedure));
        EXPECT_EQ(*procedure, e.Procedure);
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(e.Window, GWLP_WNDPROC)), OwnerDraw_Window_Proc);
        EXPECT_TRUE(Recorded(e.Window));
    }
    EXPECT_EQ(OwnerDraw_Find_Record(GetDlgItem(dialog, 5))->EditStyle, uint32_t(ES_PASSWORD | ES_AUTOHSCROLL));
    EXPECT_EQ(GetWindowLongPtrA(GetDlgItem(dialog, 5), GWLP_USERDATA), LONG_PTR(0x1234));
    // Every class procedure heard ODM_SUBCLASSED once.
    EXPECT_EQ(Heard, (std::vector<std::pair<HWND, uint32_t>>{
                         {ok, 1}, {picture, 5}, {group, 4}, {GetDlgItem(dialog, 5), 11}}));
    EXPECT_EQ(OwnerDraw_Laid_Out_Dialog, dialog);

    // The class procedure answers; without one the old procedure does (the
    // standard button keeps its pushed state).
    EXPECT_EQ(SendMessageA(ok, WM_USER + 1, 0, 0), 1);
    SendMessageA(plain, BM_SETSTATE, 1, 0);
    EXPECT_EQ(SendMessageA(plain, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);

    // Twice: the first old procedure stays.
    WNDPROC* old = nullptr;
    ASSERT_TRUE(OwnerDraw_Old_Procs.Find(ok, old));
    // Copied by value, because old points into the table and is looked up again below. If a second
    // subclassing stored OwnerDraw_Window_Proc as the old procedure, passing a message on would
    // lead back to the same function without end.
    const WNDPROC first = *old;
    EXPECT_NE(first, OwnerDraw_Window_Proc);
    OwnerDraw_Subclass_Window(ok, 0);
    ASSERT_TRUE(OwnerDraw_Old_Procs.Find(ok, old));
    EXPECT_EQ(*old, first);

    // Destroyed: no record, no table entry, no recorder slot.
    std::vector<HWND> windows;
    for (const Expect& e : expected) {
        windows.push_back(e.Window);
    }
    // Destroying the dialog destroys its children as well, so one call has to clear the entries of
    // all six windows.
    DestroyWindow(dialog);
    for (HWND window : windows) {
        EXPECT_EQ(OwnerDraw_Find_Record(window), nullptr);
        WNDPROC* any = nullptr;
        EXPECT_FALSE(OwnerDraw_Class_Procs.Find(window, any));
        EXPECT_FALSE(OwnerDraw_Old_Procs.Find(window, any));
        uint32_t* style = nullptr;
        EXPECT_FALSE(OwnerDraw_NewEdit_Styles.Find(window, style));
        EXPECT_FALSE(Recorded(window));
    }
    EXPECT_EQ(OwnerDraw_Laid_Out_Dialog, nullptr);
}

TEST_F(SubclassTest, UnsubclassResetsRecordsAndAnswersZero)
{
    HWND dialog = Make_Dialog();
    HWND ok = GetDlgItem(dialog, 1);
    OwnerDraw_Subclass_Dialog(dialog, 0);
    OwnerDraw::WindowData& record = OwnerDraw_Make_Record(ok);
    record.DialogId = 212;
    record.Set_Background(new BSurface(4, 4, 2));
    record.Set_Excluded_Chars(u"<>");
    // Read after the surface was set, so it includes this one. The drop by one below shows that
    // the record gives up its background when it is reset.
    const int32_t backgrounds = OwnerDraw_Saved_Backgrounds;

    OwnerDraw_Unsubclass_Dialog(dialog);
    // Unsubclassing keeps the record and sets it back to its starting values, kind 11 and ID 0; it
    // does not remove it as destruction does.
    ASSERT_NE(OwnerDraw_Find_Record(ok), nullptr);
    EXPECT_EQ(OwnerDraw_Find_Record(ok)->DialogId, 0);
    EXPECT_EQ(OwnerDraw_Find_Record(ok)->Kind, 11);
    EXPECT_EQ(OwnerDraw_Find_Record(ok)->Background, nullptr);
    EXPECT_EQ(OwnerDraw_Find_Record(ok)->ExcludedChars, nullptr);
    EXPECT_EQ(OwnerDraw_Saved_Backgrounds, backgrounds - 1);
    EXPECT_FALSE(Recorded(ok));
    EXPECT_FALSE(Recorded(dialog));
    // The common procedure stays and, with neither procedure, answers 0.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(ok, GWLP_WNDPROC)), OwnerDraw_Window_Proc);
    EXPECT_EQ(SendMessageA(ok, WM_USER + 1, 0, 0), 0);
    DestroyWindow(dialog);
}

TEST_F(SubclassTest, AccessorsAndFlagsByDialogId)
{
    HWND dialog = Make_Dialog();
    OwnerDraw_Subclass_Dialog(dialog, 0);
    // No record: reads 0, sets nothing, makes none.
    HWND lone = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 5, 5, Main, nullptr, nullptr, nullptr);
    OwnerDraw_Set_Dialog_Id(lone, 148);
    OwnerDraw_Set_Chat_Flag(lone);
    OwnerDraw_Select_Convert(lone);
    EXPECT_EQ(OwnerDraw_Window_Field(lone), 0);
    EXPECT_FALSE(OwnerDraw_Chat_Flag(lone));
    EXPECT_EQ(OwnerDraw_Find_Record(lone), nullptr);

    UIShapeSlot saved[UI_SHAPE_SLOTS];
    std::copy(std::begin(UIShapes), std::end(UIShapes), saved);
    // Made-up addresses, 0x100 for 1 up to 0x500 for 5, that serve only to be compared. UIShapes
    // is global, so the saved slots are copied back after the cases.
    auto shape = [](int32_t n) { return reinterpret_cast<ShapeFile*>(uintptr_t(0x100 * n)); };
    UIShapes[UI_CAMPAIGN_BACKGROUND].Shape = shape(1);
    UIShapes[UI_SCORE_BACKGROUND].Shape = shape(2);
    UIShapes[UI_MP_SCORE].Shape = shape(3);
    UIShapes[UI_MNSCRNS].Shape = shape(4);
    UIShapes[UI_MNSCRNL].Shape = shape(5);
    struct Case {
        int32_t Id;
        ConvertClass* Convert;
        ShapeFile* Small;
        ShapeFile* Large;
        bool Chat, Lobby, Score, MPScore;
    };
    const Case cases[] = {
        {148, Campaign_Menu_Convert(), shape(1), shape(1), false, false, false, false},
        {259, Score_Convert(), shape(2), shape(2), false, false, true, false},
        {3014, Score_Convert(), shape(2), shape(2), false, false, false, true},
        {3015, Score_Convert(), shape(2), shape(2), false, false, true, false},
        {264, MP_Score_Convert(), shape(3), shape(3), false, false, false, true},
        {188, Shell_Convert(), shape(4), shape(5), true, true, false, false},
        {261, Shell_Convert(), shape(4), shape(5), true, false, false, false},
        {212, Shell_Convert(), shape(4), shape(5), false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        // The ID comes first, since the calls after it work out convert, pictures and flags from
        // it. The same dialog is used for all cases, so each call must also clear what an earlier
        // ID set: 188 turns chat and lobby on, 261 has to drop lobby, and 212 has to drop chat.
        OwnerDraw_Set_Dialog_Id(dialog, c.Id);
        EXPECT_EQ(OwnerDraw_Window_Field(dialog), c.Id);
        OwnerDraw_Select_Convert(dialog);
        OwnerDraw_Chat_Flag_From_Id(dialog);
        OwnerDraw_Lobby_Flag_From_Id(dialog);
        OwnerDraw_Score_Flag_From_Id(dialog);
        OwnerDraw_MPScore_Flag_From_Id(dialog);
        EXPECT_EQ(OwnerDraw_Window_Convert(dialog), c.Convert);
        EXPECT_EQ(OwnerDraw_Picture(dialog), c.Small);
        EXPECT_EQ(OwnerDraw_Picture_Large(dialog), c.Large);
        EXPECT_EQ(OwnerDraw_Chat_Flag(dialog), c.Chat);
        EXPECT_EQ(OwnerDraw_Lobby_Flag(dialog), c.Lobby);
        EXPECT_EQ(OwnerDraw_Score_Flag(dialog), c.Score);
        EXPECT_EQ(OwnerDraw_MPScore_Flag(dialog), c.MPScore);
    }
    std::copy(std::begin(saved), std::end(saved), UIShapes);
    DestroyWindow(lone);
    DestroyWindow(dialog);
}

// A procedure that ends its dialog through the result word at the first
// message it posts itself, as the score screens do.
INT_PTR Ending_Proc(HWND dialog, uint32_t message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        // A posted message is handled only once WM_INITDIALOG has returned and messages are being
        // pumped, so the result arrives while the dialog is running.
        PostMessageA(dialog, WM_APP, 0, 0);
    } else if (message == WM_APP) {
        // The user value holds the address of the result word; while it is still 0 there is
        // nothing to write to.
        if (auto* result = reinterpret_cast<int32_t*>(GetWindowLongPtrA(dialog, GWLP_USERDATA))) {
            *result = 7;
        }
        return 1;
    }
    return 0;
}

TEST_F(SubclassTest, RunDialogWaitsForTheResultWord)
{
    // 212 is one of the program's templates; 1 is none.
    EXPECT_EQ(OwnerDraw_Run_Dialog(1, Ending_Proc, true), 0);
    EXPECT_EQ(OwnerDraw_Run_Dialog(212, Ending_Proc, true), 7);
    // Neither the failed run nor the finished one may leave an entry on the dialog stack.
    EXPECT_EQ(Dialog_Stack.Count, 0);
}

TEST_F(SubclassTest, ReleaseEmptiesTheTables)
{
    HWND dialog = Make_Dialog();
    OwnerDraw_Subclass_Dialog(dialog, 0);
    // Together with the subclassing this puts at least one entry into each of the four tables, so
    // none of the zero counts below holds from the start.
    OwnerDraw_NewEdit_Styles.Insert(dialog, 1);
    OwnerDraw_Make_Record(dialog).Set_Background(new BSurface(2, 2, 2));
    const int32_t backgrounds = OwnerDraw_Saved_Backgrounds;
    Release_Owner_Draw();
    EXPECT_EQ(OwnerDraw_Windows.Get_Count(), 0);
    EXPECT_EQ(OwnerDraw_Class_Procs.Get_Count(), 0);
    EXPECT_EQ(OwnerDraw_Old_Procs.Get_Count(), 0);
    EXPECT_EQ(OwnerDraw_NewEdit_Styles.Get_Count(), 0);
    EXPECT_EQ(OwnerDraw_Saved_Backgrounds, backgrounds - 1);
    // The window outlives its table entries and is destroyed without them. TearDown releases once
    // more after the call below, so a release must also work when there is nothing left.
    DestroyWindow(dialog);
    Release_Owner_Draw();
}

}  // namespace
