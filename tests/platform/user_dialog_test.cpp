/*
 * Checks dialogs from template bytes to finished windows: parsing and writing templates, creating
 * controls, keyboard navigation, the modal loop, and the Latin-1 conversion of texts. Templates
 * come from two byte arrays or are built with Item and Dialog, and Create turns them into windows
 * below the host. Logging_Dialog_Proc and Key_Proc record what reaches a dialog or control in
 * global logs, which Dialogs clears before each test. Press only queues keys; they take effect in
 * a later Pump or modal loop, and go to whichever window has the focus then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/user/code_page.h"
#include "platform/win32/user/dialog_template_writer.h"
#include "user_support.h"

namespace {

using namespace user_test;

// One dialog by hand in both forms: a child dialog (WS_CHILD | DS_SETFONT),
// 200 x 100 units, title "Hi", font "A" 8 points; a static 1456 "Msg", a
// default push button 1 "OK" with two bytes of creation data, and an "Edit"
// 1001 named by string whose title is the ordinal 7.
const std::vector<uint8_t> Plain_Bytes = {
    0x40, 0x00, 0x00, 0x40,  // style
    0x00, 0x00, 0x00, 0x00,  // extended style
    0x03, 0x00,              // three items
    0x00, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x64, 0x00,  // 0, 0, 200, 100
    0x00, 0x00,                                      // no menu
    0x00, 0x00,                                      // default class
    0x48, 0x00, 0x69, 0x00, 0x00, 0x00,              // "Hi"
    0x08, 0x00, 0x41, 0x00, 0x00, 0x00,              // 8 points, "A"
    0x00, 0x00,                                      // to offset 36
    // item at 36
    0x00, 0x00, 0x00, 0x50, 0x00, 0x00, 0x00, 0x00,  // WS_CHILD | WS_VISIBLE
    0x07, 0x00, 0x07, 0x00, 0x64, 0x00, 0x08, 0x00,  // 7, 7, 100, 8
    0xB0, 0x05,                                      // 1456
    0xFF, 0xFF, 0x82, 0x00,                          // Static
    0x4D, 0x00, 0x73, 0x00, 0x67, 0x00, 0x00, 0x00,  // "Msg"
    0x00, 0x00,                                      // no creation data
    // item at 68
    0x01, 0x00, 0x01, 0x50, 0x00, 0x00, 0x00, 0x00,  // + WS_TABSTOP | BS_DEFPUSHBUTTON
    0x14, 0x00, 0x46, 0x00, 0x32, 0x00, 0x0E, 0x00,  // 20, 70, 50, 14
    0x01, 0x00,                                      // IDOK
    0xFF, 0xFF, 0x80, 0x00,                          // Button
    0x4F, 0x00, 0x4B, 0x00, 0x00, 0x00,              // "OK"
    0x02, 0x00, 0xAB, 0xCD,                          // two bytes of creation data
    // item at 100
    0x00, 0x00, 0x81, 0x50, 0x00, 0x00, 0x00, 0x00,  // + WS_TABSTOP | WS_BORDER
    0x64, 0x00, 0x28, 0x00, 0x3C, 0x00, 0x0C, 0x00,  // 100, 40, 60, 12
    0xE9, 0x03,                                      // 1001
    0x45, 0x00, 0x64, 0x00, 0x69, 0x00, 0x74, 0x00, 0x00, 0x00,  // "Edit"
    0xFF, 0xFF, 0x07, 0x00,                                      // title ordinal 7
    0x00, 0x00,
};

// The same dialog in the extended form, where the extended style stands before the style, ids take
// four bytes, and help ids and font details are added. Items begin on multiples of four: the first
// runs from 48 to 86, so two bytes of padding lead to 88. Both arrays must change together, since
// a test compares their items.
const std::vector<uint8_t> Extended_Bytes = {
    0x01, 0x00, 0xFF, 0xFF,  // version 1, signature
    0x00, 0x00, 0x00, 0x00,  // help id
    0x00, 0x00, 0x00, 0x00,  // extended style
    0x40, 0x00, 0x00, 0x40,  // style
    0x03, 0x00,              // three items
    0x00, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x64, 0x00,  // 0, 0, 200, 100
    0x00, 0x00, 0x00, 0x00,                          // no menu, default class
    0x48, 0x00, 0x69, 0x00, 0x00, 0x00,              // "Hi"
    0x08, 0x00, 0x90, 0x01, 0x00, 0x00,              // 8 points, weight 400, not italic, charset 0
    0x41, 0x00, 0x00, 0x00,                          // "A"
    0x00, 0x00,                                      // to offset 48
    // item at 48
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // help id, extended style
    0x00, 0x00, 0x00, 0x50,                          // style
    0x07, 0x00, 0x07, 0x00, 0x64, 0x00, 0x08, 0x00,  // 7, 7, 100, 8
    0xB0, 0x05, 0x00, 0x00,                          // 1456
    0xFF, 0xFF, 0x82, 0x00,                          // Static
    0x4D, 0x00, 0x73, 0x00, 0x67, 0x00, 0x00, 0x00,  // "Msg"
    0x00, 0x00,                                      // no creation data
    0x00, 0x00,                                      // to offset 88
    // item at 88
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
    0x01, 0x00, 0x01, 0x50,                          //
    0x14, 0x00, 0x46, 0x00, 0x32, 0x00, 0x0E, 0x00,  // 20, 70, 50, 14
    0x01, 0x00, 0x00, 0x00,                          // IDOK
    0xFF, 0xFF, 0x80, 0x00,                          // Button
    0x4F, 0x00, 0x4B, 0x00, 0x00, 0x00,              // "OK"
    0x02, 0x00, 0xAB, 0xCD,                          //
    0x00, 0x00,                                      // to offset 128
    // item at 128
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //
    0x00, 0x00, 0x81, 0x50,                          //
    0x64, 0x00, 0x28, 0x00, 0x3C, 0x00, 0x0C, 0x00,  // 100, 40, 60, 12
    0xE9, 0x03, 0x00, 0x00,                          // 1001
    0x45, 0x00, 0x64, 0x00, 0x69, 0x00, 0x74, 0x00, 0x00, 0x00,  // "Edit"
    0xFF, 0xFF, 0x07, 0x00,                                      //
    0x00, 0x00,
};

// Takes the place as a rectangle in dialog units and stores its width and height, so {0, 0, 20,
// 10} becomes an item 20 wide and 10 high. The class is given by name, not by ordinal.
DialogItem Item(const char16_t* class_name, uint32_t id, uint32_t style, RECT units = {0, 0, 20, 10})
{
    DialogItem item;
    item.Class.Text = class_name;
    item.Id = id;
    item.Style = style;
    item.X = int16_t(units.left);
    item.Y = int16_t(units.top);
    item.Width = int16_t(units.right - units.left);
    item.Height = int16_t(units.bottom - units.top);
    return item;
}

// Makes a template of 200 by 100 units at position 0, 0. The extended form is the default.
DialogTemplate Dialog(uint32_t style, std::vector<DialogItem> items, bool extended = true)
{
    DialogTemplate dialog;
    dialog.Extended = extended;
    dialog.Style = style;
    dialog.Width = 200;
    dialog.Height = 100;
    dialog.Items = std::move(items);
    return dialog;
}

// Passes the vector's exact size along, which lets the parser notice a template that runs past its
// end. The result is null when the template is refused or a window cannot be made.
HWND Create(const std::vector<uint8_t>& bytes, HWND parent, DLGPROC procedure, LPARAM param = 0)
{
    return CreateDialogIndirectParamA(nullptr, bytes.data(), bytes.size(), parent, procedure, param);
}

// What a dialog procedure saw.
struct Seen {
    uint32_t Message;
    WPARAM W;
    LPARAM L;
};
// Shared by all dialogs that use Logging_Dialog_Proc, so a test that counts messages clears it
// first if earlier steps have filled it.
std::vector<Seen> Procedure_Log;
// The answer to WM_INITDIALOG. Nonzero lets the dialog manager set the focus, zero leaves the
// focus alone.
INT_PTR Init_Answer = 1;

// Returns whether a message was handled, which is not the same as the message's result. For
// WM_USER + 5 the result goes through DWLP_MSGRESULT and has more than 32 bits, so a cut shows.
// WM_CTLCOLORSTATIC is one of the messages whose result is the returned value itself.
INT_PTR Logging_Dialog_Proc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    Procedure_Log.push_back(Seen{message, wparam, lparam});
    switch (message) {
    case WM_INITDIALOG:
        return Init_Answer;
    case WM_USER + 5:
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, LONG_PTR(0x123456789AB));
        return 1;
    case WM_CTLCOLORSTATIC:
        return 77;
    case WM_COMMAND:
        return 1;
    default:
        return 0;
    }
}

// Picks the records of one message in the order they came, so a test can check both how often it
// was seen and with which parameters.
std::vector<Seen> Seen_Of(uint32_t message)
{
    std::vector<Seen> out;
    for (const Seen& s : Procedure_Log) {
        if (s.Message == message) {
            out.push_back(s);
        }
    }
    return out;
}

// A control that answers WM_GETDLGCODE with a code kept by its id, and
// counts the keys that reach it.
std::vector<std::pair<HWND, WPARAM>> Keys_Reached;
LRESULT Code_For(int32_t id);
// Stands in for real controls, so that a test decides by id alone what a control tells the dialog
// manager. A key used up by the navigation never arrives here as WM_KEYDOWN, which makes the log a
// check on who got it.
LRESULT Key_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_GETDLGCODE) {
        return Code_For(GetDlgCtrlID(window));
    }
    if (message == WM_KEYDOWN) {
        Keys_Reached.emplace_back(window, wparam);
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// The host is a popup with its corner at (50, 40) and a size of 640 by 480. The expected screen
// positions in the tests are computed from these numbers.
class Dialogs : public UserLayer {
protected:
    void SetUp() override
    {
        UserLayer::SetUp();
        Register("Host");
        Register("Key", Key_Proc);
        host = Make("Host", WS_POPUP | WS_VISIBLE, {50, 40, 690, 520});
        Procedure_Log.clear();
        Keys_Reached.clear();
        // Set back here because a test may leave it at 0, and the following tests rely on the
        // dialog setting the focus.
        Init_Answer = 1;
    }

    HWND host = nullptr;
};

// The child windows of a dialog as the layer knows them.
struct Control {
    std::string Class;
    int32_t Id;
    uint32_t Style;
    RECT Rect;
    std::string Text;

    // Compares all fields, so two dialogs can be compared control by control with a single
    // EXPECT_EQ on the lists.
    bool operator==(const Control&) const = default;
};

// Walks the siblings from the first child on, which for a fresh dialog is the order of the
// template. Rectangles are in screen coordinates, so two dialogs compare equal only when they also
// lie in the same place.
std::vector<Control> Controls_Of(HWND dialog)
{
    std::vector<Control> out;
    for (HWND w = GetWindow(dialog, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        Control c;
        char text[64];
        GetClassNameA(w, text, sizeof(text));
        c.Class = text;
        c.Id = GetDlgCtrlID(w);
        c.Style = uint32_t(GetWindowLongPtrA(w, GWL_STYLE));
        GetWindowRect(w, &c.Rect);
        GetWindowTextA(w, text, sizeof(text));
        c.Text = text;
        out.push_back(c);
    }
    return out;
}

TEST_F(Dialogs, HandBuiltTemplatesOfBothFormsMakeEqualWindows)
{
    DialogTemplate plain;
    DialogTemplate extended;
    ASSERT_TRUE(Parse_Dialog_Template(Plain_Bytes.data(), Plain_Bytes.size(), plain));
    ASSERT_TRUE(Parse_Dialog_Template(Extended_Bytes.data(), Extended_Bytes.size(), extended));
    EXPECT_FALSE(plain.Extended);
    EXPECT_TRUE(extended.Extended);
    EXPECT_EQ(plain.Style, WS_CHILD | DS_SETFONT);
    EXPECT_EQ(plain.Title, u"Hi");
    EXPECT_EQ(plain.Typeface, u"A");
    EXPECT_EQ(plain.PointSize, 8);
    EXPECT_EQ(extended.Weight, 400);
    ASSERT_EQ(plain.Items.size(), 3u);
    // A class or title is either a number or a text. Here the ordinal 0x82 is kept with an empty
    // text, while the third item's class is kept as the text "Edit".
    EXPECT_EQ(plain.Items[0].Class, (DialogName{DLG_CLASS_ORDINAL_STATIC, u""}));
    EXPECT_EQ(plain.Items[0].Id, 1456u);
    EXPECT_EQ(plain.Items[0].Title.Text, u"Msg");
    EXPECT_EQ(plain.Items[1].CreationData, (std::vector<uint8_t>{0xAB, 0xCD}));
    EXPECT_EQ(plain.Items[2].Class.Text, u"Edit");
    EXPECT_EQ(plain.Items[2].Title, (DialogName{7, u""}));
    // Only the items are compared as a whole, because the templates themselves differ in Extended
    // and in the font weight.
    EXPECT_EQ(plain.Items, extended.Items);

    const HWND a = Create(Plain_Bytes, host, Logging_Dialog_Proc);
    const HWND b = Create(Extended_Bytes, host, Logging_Dialog_Proc);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const std::vector<Control> controls = Controls_Of(a);
    EXPECT_EQ(controls, Controls_Of(b));
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(controls[0].Class, "Static");
    EXPECT_EQ(controls[0].Text, "Msg");
    // Units become pixels by x * 6 / 4 and y * 13 / 8, rounded. So 20 and 50 give 30 and 75, while
    // 70 and 14 give 113.75 and 22.75, thus 114 and 23.
    EXPECT_EQ(controls[1].Class, "Button");
    // 20, 70, 50, 14 units in the host's client area at (50, 40).
    EXPECT_EQ(controls[1].Rect, (RECT{50 + 30, 40 + 114, 50 + 30 + 75, 40 + 114 + 23}));
    EXPECT_EQ(controls[2].Class, "Edit");
    RECT client;
    GetClientRect(a, &client);
    // The size in the template is that of the client area: 200 * 6 / 4 = 300, and 100 * 13 / 8 =
    // 162.5, rounded up to 163.
    EXPECT_EQ(client, (RECT{0, 0, 300, 163}));
    EXPECT_EQ(GetWindowTextLengthA(a), 2);
}

TEST_F(Dialogs, WrittenTemplatesReadBack)
{
    // The id 70000 does not fit in 16 bits, so only the extended form can carry it. Help ids,
    // weight, italics and charset need that form too.
    DialogTemplate dialog = Dialog(WS_POPUP | WS_CAPTION | DS_SETFONT, {Item(u"Button", 70000, WS_TABSTOP)});
    dialog.HelpId = 9;
    dialog.ExStyle = WS_EX_TRANSPARENT;
    dialog.Menu = DialogName{5, u""};
    dialog.Class = DialogName{0, u"Frame"};
    dialog.Title = u"Caption \u00E9";
    // DS_SETFONT in the style and HasFont say the same thing, so both are set; the comparison at
    // the end covers the font fields as well.
    dialog.HasFont = true;
    dialog.PointSize = 9;
    dialog.Weight = 700;
    dialog.Italic = 1;
    dialog.Charset = 2;
    dialog.Typeface = u"Face";
    dialog.Items[0].HelpId = 3;
    dialog.Items[0].Title = DialogName{0, u"Go"};
    dialog.Items[0].CreationData = {1, 2, 3};
    // An item behind three bytes of creation data shows that writer and parser agree on the
    // padding up to the next item.
    dialog.Items.push_back(Item(u"Static", 5, 0));
    DialogTemplate read;
    const std::vector<uint8_t> bytes = Write_Dialog_Template(dialog);
    ASSERT_TRUE(Parse_Dialog_Template(bytes.data(), bytes.size(), read));
    EXPECT_EQ(read, dialog);
}

TEST_F(Dialogs, TemplatesRunningPastTheirEndAreRefused)
{
    // Begins recording before the first attempt, so that the check at the end covers all refused
    // templates together.
    MessageTrace trace;
    for (const std::vector<uint8_t>* bytes : {&Plain_Bytes, &Extended_Bytes}) {
        // Tries each length from 0 up to one byte short of the whole. The title set beforehand
        // shows that a failed parse leaves the caller's template untouched.
        for (size_t size = 0; size < bytes->size(); ++size) {
            DialogTemplate read;
            read.Title = u"kept";
            EXPECT_FALSE(Parse_Dialog_Template(bytes->data(), size, read)) << size;
            EXPECT_EQ(read.Title, u"kept");
            EXPECT_EQ(CreateDialogIndirectParamA(nullptr, bytes->data(), size, host, Logging_Dialog_Proc, 0),
                      nullptr);
        }
    }
    // Counts that claim more than the template holds.
    struct Fault {
        size_t Offset;
        uint8_t Low;
        uint8_t High;
    };
    // Offset 8 holds the item count and offset 96 the size of the button's creation data, low byte
    // first. {8, 0x04, 0x00} claims four items where there are three, and {96, 0x00, 0x01} claims
    // 256 bytes where 36 are left.
    for (const Fault& f : {Fault{8, 0xFF, 0xFF}, Fault{8, 0x04, 0x00}, Fault{96, 0x00, 0x01}, Fault{96, 0xFF, 0xFF}}) {
        std::vector<uint8_t> bytes = Plain_Bytes;
        bytes[f.Offset] = f.Low;
        bytes[f.Offset + 1] = f.High;
        DialogTemplate read;
        EXPECT_FALSE(Parse_Dialog_Template(bytes.data(), bytes.size(), read)) << f.Offset;
        EXPECT_EQ(Create(bytes, host, Logging_Dialog_Proc), nullptr);
    }
    // Nothing was made on the way.
    EXPECT_TRUE(trace.Messages().empty());
    // The host has no child left either, so a refused template is found out before any window is
    // created.
    EXPECT_EQ(GetWindow(host, GW_CHILD), nullptr);
}

TEST_F(Dialogs, DialogUnitsAreFixedAtSixByThirteen)
{
    const HWND dialog = Create(Plain_Bytes, host, Logging_Dialog_Proc);
    struct Case {
        RECT Units;
        RECT Pixels;
    };
    // Halves round away from zero: 1 unit across is 1.5 and becomes 2, -1 becomes -2, and -4 down
    // is -6.5 and becomes -7. Other values go to the nearest, so 295 down is 479.375 and becomes
    // 479.
    for (const Case& c : {Case{{0, 0, 200, 100}, {0, 0, 300, 163}}, Case{{1, 1, 3, 4}, {2, 2, 5, 7}},
                          Case{{-1, -4, 0, 0}, {-2, -7, 0, 0}}, Case{{426, 295, 0, 0}, {639, 479, 0, 0}}}) {
        RECT rect = c.Units;
        EXPECT_TRUE(MapDialogRect(dialog, &rect));
        EXPECT_EQ(rect, c.Pixels);
    }
    RECT rect{};
    // The host is a plain window, and without a dialog there are no units to convert by.
    EXPECT_FALSE(MapDialogRect(host, &rect));
    EXPECT_EQ(GetDialogBaseUnits(), MAKELPARAM(6, 13));
}

TEST_F(Dialogs, CreationSendsFontThenInitDialogAndFocusesTheFirstTabStop)
{
    MessageTrace trace;
    // The value fills all 64 bits, so losing the upper half on the way to WM_INITDIALOG would
    // show.
    const LPARAM param = LPARAM(0x1122334455667788);
    const HWND dialog = Create(Plain_Bytes, host, Logging_Dialog_Proc, param);
    ASSERT_NE(dialog, nullptr);
    const HWND label = GetDlgItem(dialog, 1456);
    const HWND ok = GetDlgItem(dialog, IDOK);
    const HWND edit = GetDlgItem(dialog, 1001);
    // Only keeps the listed messages, in their order. The dialog gets the font first, then the
    // controls in template order, and WM_INITDIALOG comes last, when all controls exist and have
    // their font.
    EXPECT_EQ(trace.Only({WM_SETFONT, WM_INITDIALOG}),
              (std::vector<TracedMessage>{{dialog, WM_SETFONT},
                                          {label, WM_SETFONT},
                                          {ok, WM_SETFONT},
                                          {edit, WM_SETFONT},
                                          {dialog, WM_INITDIALOG}}));
    // The dialog procedure never sees the creation messages.
    EXPECT_TRUE(Seen_Of(WM_CREATE).empty());
    const std::vector<Seen> init = Seen_Of(WM_INITDIALOG);
    ASSERT_EQ(init.size(), 1u);
    // The static has no WS_TABSTOP, so the button is the first control that can take the focus. It
    // is named in wParam, and it gets the focus since the procedure answered 1.
    EXPECT_EQ(init[0].W, WPARAM(ok));
    EXPECT_EQ(init[0].L, param);
    EXPECT_EQ(GetFocus(), ok);
    EXPECT_FALSE(IsWindowVisible(dialog));  // the template has no WS_VISIBLE

    // The font: the template's face at 8 points.
    const auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    LOGFONTA description;
    ASSERT_EQ(GetObjectA(font, sizeof(description), &description), int32_t(sizeof(description)));
    EXPECT_EQ(std::string(description.lfFaceName), "A");
    // At 96 dots per inch 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11. The minus sign
    // marks the height of the characters, not of the cell.
    EXPECT_EQ(description.lfHeight, -11);

    // FALSE from WM_INITDIALOG leaves the focus where it was.
    SetFocus(host);
    Init_Answer = 0;
    Create(Plain_Bytes, host, Logging_Dialog_Proc);
    EXPECT_EQ(GetFocus(), host);
}

TEST_F(Dialogs, DialogLongsAndProcedureAnswers)
{
    const HWND dialog = Create(Plain_Bytes, host, Logging_Dialog_Proc);
    // Pointer-sized slots: nothing is cut to 32 bits.
    SetWindowLongPtrA(dialog, DWL_USER, LONG_PTR(0x1122334455667788));
    // Written as DWL_USER and read as DWLP_USER: both names must reach the same slot.
    EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_USER), LONG_PTR(0x1122334455667788));
    // The procedure itself returned 1 here; the sender must get the value stored in DWLP_MSGRESULT
    // instead, and with all its bits.
    EXPECT_EQ(SendMessageA(dialog, WM_USER + 5, 0, 0), LRESULT(0x123456789AB));
    EXPECT_EQ(SendMessageA(dialog, WM_CTLCOLORSTATIC, 0, 0), 77);
    EXPECT_EQ(GetWindowLongPtrA(dialog, DWLP_DLGPROC), LONG_PTR(&Logging_Dialog_Proc));

    // WM_CLOSE becomes IDCANCEL with the Cancel button (none here).
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    // The messages are pumped first, so the command is found even when it was posted and not sent.
    Pump();
    const std::vector<Seen> commands = Seen_Of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].W, WPARAM(IDCANCEL));

    // Default push button: DM_SETDEFID, else a child that says it is one.
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    // The id given here belongs to the edit, which is no push button. It is taken as it is and
    // goes before the button found by its own answer.
    SendMessageA(dialog, DM_SETDEFID, 1001, 0);
    EXPECT_EQ(SendMessageA(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(1001, DC_HASDEFID));
}

TEST_F(Dialogs, PlacementAndRefusals)
{
    // A popup lies from its owner's client origin; DS_CENTER centres it.
    const std::vector<uint8_t> popup = Write_Dialog_Template(Dialog(WS_POPUP, {}));
    DialogTemplate centred_template = Dialog(WS_POPUP | DS_CENTER, {});
    // This offset must have no effect once DS_CENTER is set. The expected left edge is 50 + (640 -
    // 300) / 2 = 220, and the top is 40 + 158 = 198, the half of 480 - 163 being cut from 158.5.
    centred_template.X = 10;
    const std::vector<uint8_t> centred = Write_Dialog_Template(centred_template);
    RECT rect;
    GetWindowRect(Create(popup, host, Logging_Dialog_Proc), &rect);
    EXPECT_EQ(rect, (RECT{50, 40, 350, 203}));
    GetWindowRect(Create(centred, host, Logging_Dialog_Proc), &rect);
    EXPECT_EQ(rect, (RECT{220, 198, 520, 361}));

    // A dialog class without room for the dialog's longs, a missing control
    // class: nothing is left (DS_NOFAILCREATE keeps the dialog).
    Register("Narrow", DefDlgProcA, DLGWINDOWEXTRA - 8);
    // Exactly DLGWINDOWEXTRA bytes are enough, while eight fewer, as in the class before, are not.
    // The pair marks the limit from both sides.
    Register("Roomy", DefDlgProcA, DLGWINDOWEXTRA);
    DialogTemplate narrow = Dialog(WS_POPUP, {});
    narrow.Class.Text = u"Narrow";
    EXPECT_EQ(Create(Write_Dialog_Template(narrow), host, Logging_Dialog_Proc), nullptr);
    narrow.Class.Text = u"Roomy";
    EXPECT_NE(Create(Write_Dialog_Template(narrow), host, Logging_Dialog_Proc), nullptr);

    // The class that exists comes first, so creation fails at a point where the dialog and one
    // control have already been made and must be taken down again.
    const DialogTemplate missing = Dialog(WS_CHILD, {Item(u"Key", 1, 0), Item(u"NoSuchClass", 2, 0)});
    {
        MessageTrace trace;
        EXPECT_EQ(Create(Write_Dialog_Template(missing), host, Logging_Dialog_Proc), nullptr);
        // Two windows go, the dialog and its first control. No third was made for the unknown
        // class.
        EXPECT_EQ(trace.Only({WM_NCDESTROY}).size(), 2u);
        EXPECT_EQ(GetWindow(host, GW_CHILD), nullptr);
    }
    DialogTemplate forgiving = missing;
    forgiving.Style |= DS_NOFAILCREATE;
    // With DS_NOFAILCREATE the item that cannot be made is simply left out, and the rest of the
    // dialog stays usable.
    const HWND kept = Create(Write_Dialog_Template(forgiving), host, Logging_Dialog_Proc);
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(GetDlgItem(kept, 1), nullptr);
    EXPECT_EQ(GetDlgItem(kept, 2), nullptr);
}

// USB usages of the keys.
constexpr uint16_t KEY_ENTER = 40;
constexpr uint16_t KEY_ESCAPE = 41;
constexpr uint16_t KEY_TAB = 43;
constexpr uint16_t KEY_RIGHT = 79;
constexpr uint16_t KEY_LEFT = 80;
constexpr uint16_t KEY_DOWN = 81;
constexpr uint16_t KEY_UP = 82;
constexpr uint16_t KEY_LSHIFT = 225;

// Shift is put down before the key and released after it, so it is held for the whole stroke.
// Nothing is delivered here: the caller has to pump, and may queue several strokes first.
void Press(uint16_t usage, bool shift = false)
{
    if (shift) {
        Inject_Input(Key_Record(KEY_LSHIFT, true));
    }
    Inject_Input(Key_Record(usage, true));
    Inject_Input(Key_Record(usage, false));
    if (shift) {
        Inject_Input(Key_Record(KEY_LSHIFT, false));
    }
}

// Ids of the navigation controls. They steer Code_For as well, so a new id without a case there
// gets the default answer DLGC_WANTCHARS.
enum : int32_t {
    Text_Id = 10,
    Radio_A = 20,
    Radio_B = 21,
    Radio_Off = 22,
    Radio_D = 23,
    Greedy_Id = 30,
    Hidden_Id = 40,
};

LRESULT Code_For(int32_t id)
{
    switch (id) {
    case IDOK:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case IDCANCEL:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case Radio_A:
    case Radio_B:
    case Radio_Off:
    case Radio_D:
        return DLGC_RADIOBUTTON;
    // Claims Tab, Enter and the arrows for the control itself, so the dialog must pass them on and
    // not navigate.
    case Greedy_Id:
        return DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTARROWS;
    default:
        return DLGC_WANTCHARS;
    }
}

// The order of the items is the tab order, and each WS_GROUP starts a group: the text; OK and
// Cancel; the four radio controls; the greedy one and the hidden one. Radio_Off is disabled and
// Hidden_Id lacks WS_VISIBLE, so navigation has to pass over both.
std::vector<uint8_t> Navigation_Template()
{
    constexpr uint32_t Shown = WS_VISIBLE;
    return Write_Dialog_Template(Dialog(WS_POPUP | WS_VISIBLE,
                                        {Item(u"Key", Text_Id, Shown | WS_TABSTOP | WS_GROUP),
                                         Item(u"Key", IDOK, Shown | WS_TABSTOP | WS_GROUP),
                                         Item(u"Key", IDCANCEL, Shown | WS_TABSTOP),
                                         Item(u"Key", Radio_A, Shown | WS_TABSTOP | WS_GROUP),
                                         Item(u"Key", Radio_B, Shown),
                                         Item(u"Key", Radio_Off, Shown | WS_DISABLED),
                                         Item(u"Key", Radio_D, Shown),
                                         Item(u"Key", Greedy_Id, Shown | WS_TABSTOP | WS_GROUP),
                                         Item(u"Key", Hidden_Id, WS_TABSTOP)}));
}

TEST_F(Dialogs, KeyboardNavigation)
{
    const std::vector<uint8_t> bytes = Navigation_Template();
    const HWND dialog = Create(bytes, host, Logging_Dialog_Proc);
    ASSERT_NE(dialog, nullptr);
    const auto item = [&](int32_t id) { return GetDlgItem(dialog, id); };
    ASSERT_EQ(GetFocus(), item(Text_Id));
    // Clears what creation left in the queue, so that the first step starts from a quiet dialog.
    Pump(dialog);

    // From gets the focus before the key and To must have it afterwards, so the steps do not
    // depend on each other.
    struct Step {
        int32_t From;
        uint16_t Key;
        bool Shift;
        int32_t To;
    };
    // Tab moves between tab stops and wraps: back from the text it reaches the greedy control, not
    // the hidden one. Arrows stay within the group and skip Radio_Off, so right from Radio_B gives
    // Radio_D, and down from there wraps to Radio_A. The text is alone in its group and stays.
    const Step steps[] = {
        {Text_Id, KEY_TAB, false, IDOK},         {IDOK, KEY_TAB, false, IDCANCEL},
        {IDCANCEL, KEY_TAB, false, Radio_A},     {Radio_A, KEY_TAB, false, Greedy_Id},
        {Text_Id, KEY_TAB, true, Greedy_Id},     {IDOK, KEY_TAB, true, Text_Id},
        {Greedy_Id, KEY_TAB, false, Greedy_Id},  {Radio_A, KEY_DOWN, false, Radio_B},
        {Radio_B, KEY_RIGHT, false, Radio_D},    {Radio_D, KEY_DOWN, false, Radio_A},
        {Radio_A, KEY_UP, false, Radio_D},       {Radio_D, KEY_LEFT, false, Radio_B},
        {IDOK, KEY_RIGHT, false, IDCANCEL},      {Text_Id, KEY_DOWN, false, Text_Id},
    };
    for (const Step& s : steps) {
        SetFocus(item(s.From));
        Press(s.Key, s.Shift);
        Pump(dialog);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.To) << s.From << " key " << s.Key << (s.Shift ? " shifted" : "");
    }
    // Only the control that wants Tab saw it.
    std::vector<HWND> saw_tab;
    for (const auto& [window, key] : Keys_Reached) {
        if (key == WPARAM(VK_TAB)) {
            saw_tab.push_back(window);
        }
    }
    // A list with exactly one entry: the greedy control got Tab once, and in the other Tab steps
    // the dialog used the key up.
    EXPECT_EQ(saw_tab, std::vector<HWND>{item(Greedy_Id)});

    // Enter: the focused push button, else the default one; Escape: Cancel.
    struct Command {
        int32_t Focus;
        uint16_t Key;
        WPARAM Id;
        int32_t Control;
    };
    const Command commands[] = {
        {Text_Id, KEY_ENTER, IDOK, IDOK},
        {IDCANCEL, KEY_ENTER, IDCANCEL, IDCANCEL},
        {Radio_B, KEY_ESCAPE, IDCANCEL, IDCANCEL},
    };
    for (const Command& c : commands) {
        Procedure_Log.clear();
        SetFocus(item(c.Focus));
        Press(c.Key);
        Pump(dialog);
        const std::vector<Seen> got = Seen_Of(WM_COMMAND);
        // One command for the whole stroke: the release of the key must not send another.
        ASSERT_EQ(got.size(), 1u) << c.Focus;
        EXPECT_EQ(got[0].W, c.Id);
        EXPECT_EQ(got[0].L, LPARAM(item(c.Control)));
    }
    // A default id set by DM_SETDEFID; the greedy control keeps Enter.
    SendMessageA(dialog, DM_SETDEFID, Radio_D, 0);
    Procedure_Log.clear();
    SetFocus(item(Text_Id));
    Press(KEY_ENTER);
    SetFocus(item(Greedy_Id));
    Press(KEY_ENTER);
    Pump(dialog);
    EXPECT_EQ(Seen_Of(WM_COMMAND).size(), 0u);  // focus moved before the pump: both went to the greedy one
    // Focus, key and pump now come in the right order, so Enter yields the id set by DM_SETDEFID,
    // although IDOK still answers that it is the default button.
    SetFocus(item(Text_Id));
    Press(KEY_ENTER);
    Pump(dialog);
    ASSERT_EQ(Seen_Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(Seen_Of(WM_COMMAND)[0].W, WPARAM(Radio_D));

    // With no default push button at all, Enter is IDOK.
    const HWND bare = Create(Write_Dialog_Template(Dialog(WS_POPUP | WS_VISIBLE,
                                                          {Item(u"Key", Text_Id, WS_VISIBLE | WS_TABSTOP)})),
                             host, Logging_Dialog_Proc);
    Procedure_Log.clear();
    // Creating the second dialog gave the focus to its only control, so the key goes there without
    // a SetFocus.
    Press(KEY_ENTER);
    Pump(bare);
    ASSERT_EQ(Seen_Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(Seen_Of(WM_COMMAND)[0].W, WPARAM(IDOK));
    // The dialog has no control with the id IDOK, so the command comes with a null handle.
    EXPECT_EQ(Seen_Of(WM_COMMAND)[0].L, 0);
    // Messages of other windows are not the dialog's.
    MSG other{host, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    // The host is neither the dialog nor a child of it, so its Tab must be left for normal
    // dispatch.
    EXPECT_FALSE(IsDialogMessageA(bare, &other));
}

TEST_F(Dialogs, TabAndGroupOrderSkipWhatCannotTakeTheFocus)
{
    const std::vector<uint8_t> bytes = Navigation_Template();
    const HWND dialog = Create(bytes, host, Logging_Dialog_Proc);
    const auto item = [&](int32_t id) { return GetDlgItem(dialog, id); };
    // Without a starting control the search begins at the ends: forward gives the first tab stop,
    // backward the last one that is visible.
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, false), item(Text_Id));
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, true), item(Greedy_Id));
    // Radio_B is no tab stop itself, but the search still starts from its place and goes on to the
    // next one.
    EXPECT_EQ(GetNextDlgTabItem(dialog, item(Radio_B), false), item(Greedy_Id));
    EXPECT_EQ(GetNextDlgGroupItem(dialog, item(IDCANCEL), true), item(IDOK));
    EXPECT_EQ(GetNextDlgGroupItem(dialog, item(Greedy_Id), false), item(Greedy_Id));  // alone in its group
    // A group seen from a control inside it (the controls' own group
    // walk): every usable member once, then back to the start.
    std::vector<int32_t> walked;
    HWND at = item(Radio_B);
    // The body runs before the test because the walk starts on the control it must return to. The
    // limit of ten ends the loop should it never come back. From Radio_B it goes over the disabled
    // one to Radio_D, wraps to Radio_A and returns.
    do {
        at = GetNextDlgGroupItem(dialog, at, false);
        walked.push_back(GetDlgCtrlID(at));
    } while (at != item(Radio_B) && walked.size() < 10);
    EXPECT_EQ(walked, (std::vector<int32_t>{Radio_D, Radio_A, Radio_B}));
}

TEST_F(Dialogs, ModalLoopRunsUntilEndDialog)
{
    const std::vector<uint8_t> bytes = Navigation_Template();
    // Escape ends it with 42 (the procedure's choice for IDCANCEL); the
    // owner is disabled while it runs and enabled after.
    Press(KEY_ESCAPE);
    // Starts as true, so the later check for false proves that the procedure ran and found the
    // owner disabled.
    bool owner_enabled_inside = true;
    // A lambda turns into a plain DLGPROC only when it captures nothing, so it reaches the test's
    // values through statics. The pointer is set again in each run because it refers to a local
    // variable.
    static bool* probe;
    probe = &owner_enabled_inside;
    static HWND owner;
    owner = host;
    const DLGPROC procedure = [](HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) -> INT_PTR {
        if (message == WM_COMMAND) {
            *probe = IsWindowEnabled(owner);
            // The value given here becomes the result of DialogBoxIndirectParamA. A command other
            // than IDCANCEL would give 7 and fail the test.
            EndDialog(dialog, LOWORD(wparam) == IDCANCEL ? 42 : 7);
        }
        return Logging_Dialog_Proc(dialog, message, wparam, lparam);
    };
    // A quit behind the key ends the loop should the key not.
    PostQuitMessage(9);
    MessageTrace trace;
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bytes.data(), bytes.size(), host, procedure, 0), 42);
    MSG msg;
    // The quit posted with 9 must still be there, which shows that Escape ended the loop and not
    // the quit. It is removed here so that it cannot end the next one.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    Pump();
    EXPECT_FALSE(owner_enabled_inside);
    EXPECT_TRUE(IsWindowEnabled(host));
    const std::vector<TracedMessage> created = trace.Only({WM_INITDIALOG});
    ASSERT_EQ(created.size(), 1u);
    // The window is known from the trace, since a modal call does not return its handle. It must
    // be destroyed by the time the call is over.
    EXPECT_FALSE(IsWindow(created[0].Window));

    // WM_QUIT ends the loop and stays for the caller.
    PostQuitMessage(3);
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bytes.data(), bytes.size(), host, Logging_Dialog_Proc, 0), 0);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_TRUE(IsWindowEnabled(host));

    // Ten bytes are too few for the template, and -1 tells this failure apart from the 0 of a loop
    // ended by WM_QUIT.
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, bytes.data(), 10, host, Logging_Dialog_Proc, 0), -1);
}

// Knows one template, the dialog 212. It hands out a pointer into Plain_Bytes, so the caller must
// not free it, and leaves size unset when it returns null.
const uint8_t* Test_Loader(uint32_t id, uint32_t type, size_t* size)
{
    if (id != 212 || type != RT_DIALOG) {
        return nullptr;
    }
    *size = Plain_Bytes.size();
    return Plain_Bytes.data();
}

TEST_F(Dialogs, CreateDialogParamTakesTemplatesFromTheLoader)
{
    // Before a loader is set the lookup has nowhere to go and the result is null, the same as for
    // the unknown id 213 further down.
    EXPECT_EQ(CreateDialogParamA(nullptr, 212, host, Logging_Dialog_Proc, 0), nullptr);
    Set_Dialog_Template_Loader(Test_Loader);
    const HWND dialog = CreateDialogParamA(nullptr, 212, host, Logging_Dialog_Proc, 0);
    EXPECT_NE(dialog, nullptr);
    EXPECT_NE(GetDlgItem(dialog, 1456), nullptr);
    EXPECT_EQ(CreateDialogParamA(nullptr, 213, host, Logging_Dialog_Proc, 0), nullptr);
    // The loader is kept outside the fixture, so it is taken away again to leave the next test
    // without one.
    Set_Dialog_Template_Loader(nullptr);
}

TEST(CodePage, NarrowTextsAreLatin1OnBothPaths)
{
    // Holds the 255 characters from 1 to 255. Zero is left out because the conversion below finds
    // the end of the text by its terminator.
    std::string all;
    for (int b = 1; b < 256; ++b) {
        all.push_back(char(b));
    }
    std::u16string wide(all.size() + 1, u'x');
    // A length of -1 includes the terminator, so 256 units are written and counted. The last is
    // removed before comparing with Widen_Latin1.
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, all.c_str(), -1, wide.data(), int32_t(wide.size())),
              int32_t(all.size() + 1));
    wide.pop_back();
    EXPECT_EQ(wide, Widen_Latin1(all));
    for (size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(uint32_t(wide[i]), i + 1);  // 0x80-0x9F included
    }
    std::string back(all.size(), '\0');
    // Starts as true, so the check for false shows that the conversion really wrote it.
    bool defaulted = true;
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide.data(), int32_t(wide.size()), back.data(), int32_t(back.size()),
                                  nullptr, &defaulted),
              int32_t(all.size()));
    EXPECT_EQ(back, all);
    EXPECT_FALSE(defaulted);
    EXPECT_EQ(Narrow_Latin1(wide), all);

    // Units beyond Latin-1, sizes asked and buffers too small.
    const std::u16string euro = u"a\u20ACb";
    // Three bytes are enough because the length is passed explicitly and no terminator is added.
    // The euro sign has no place in Latin-1 and becomes a question mark, which also sets the flag.
    char out[3];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, euro.data(), 3, out, 3, nullptr, &defaulted), 3);
    EXPECT_EQ(std::string(out, 3), "a?b");
    EXPECT_TRUE(defaulted);
    EXPECT_EQ(Narrow_Latin1(euro), "a?b");
    // A buffer size of 0 asks for the length needed and writes nothing. With a buffer that is
    // there but too small, the answer is 0 instead of a shortened text.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, nullptr, 0), 3);
    char16_t small[2];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, small, 2), 0);
    // Even as a mere question for the size, this code page is answered with 0, where CP_ACP gave
    // 3.
    EXPECT_EQ(MultiByteToWideChar(65001, 0, "abc", 3, nullptr, 0), 0);
}

}  // namespace
