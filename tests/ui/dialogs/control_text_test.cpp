#include "ui/dialogs/control_text.h"

#include <gtest/gtest.h>

#include <string>

#include "game/input_recorder.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/message_trace.h"
#include "ui/dialogs/dialog_test_support.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/owner_draw_hooks.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

// The length an edit claims, which may be shorter than its text.
LRESULT Claimed_Length = 0;

// Lets a test set the claimed length apart from the stored text. Other messages, except the two
// text reads, go on to the procedure the window had before.
LRESULT Edit_Stand_In(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_GETTEXTLENGTH) {
        return Claimed_Length;
    }
    if (message == ODM_GET_TEXT_A || message == ODM_GET_TEXT_W) {
        // Always 5, even for the six letters of "Agreed", so a test can tell that a result came
        // from here and not from counting.
        return 5;  // the window procedure has copied; the class answers
    }
    return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
}

// Items "zero", "one", … answered through the item-text messages, each
// copy cut to the request's room.
const char* const ITEMS[] = {"zero", "one", "two"};

// Serves list boxes and combo boxes alike, which is why both families of messages share their
// cases.
LRESULT List_Stand_In(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // wparam is unsigned, so an index of -1 becomes a huge number and counts as unknown too.
    const bool known = wparam < 3;
    switch (message) {
    case LB_GETTEXTLEN:
    case CB_GETLBTEXTLEN:
        return known ? LRESULT(std::char_traits<char>::length(ITEMS[wparam])) : LB_ERR;
    case ODM_LIST_GET_TEXT_W:
    case ODM_COMBO_GET_TEXT_W:
    case ODM_LIST_GET_TEXT_A:
    case ODM_COMBO_GET_TEXT_A: {
        auto* request = reinterpret_cast<OwnerDraw::TextRequest*>(lparam);
        const std::string item = known ? ITEMS[wparam] : "";
        // Capacity includes the terminating null: with room for 4, "zero" is cut to "zer".
        const size_t count = std::min(item.size(), size_t(request->Capacity - 1));
        // The buffer is untyped, so the message alone tells whether it holds wide or narrow
        // characters.
        const bool wide = message == ODM_LIST_GET_TEXT_W || message == ODM_COMBO_GET_TEXT_W;
        // Runs one step past the text to write the null. An unknown item thus gives an empty text,
        // and the count returned leaves the null out.
        for (size_t i = 0; i <= count; ++i) {
            const char ch = i < count ? item[i] : 0;
            if (wide) {
                static_cast<WideChar*>(request->Buffer)[i] = WideChar(ch);
            } else {
                static_cast<char*>(request->Buffer)[i] = ch;
            }
        }
        return LRESULT(count);
    }
    default:
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
}

class ControlText : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // Stops before the table is changed if the recorder cannot start.
        ASSERT_TRUE(InputRecorder_Init(8, 0));
        // Must be in place before Make subclasses a window.
        OwnerDrawRows.Edit_Proc = Edit_Stand_In;
        OwnerDrawRows.List_Box_Proc = List_Stand_In;
        OwnerDrawRows.Combo_Box_Proc = List_Stand_In;
    }
    void TearDown() override
    {
        Release_Owner_Draw();
        OwnerDrawRows = OwnerDrawRowTable{};
        InputRecorder_Shutdown();
        DialogTest::TearDown();
    }

    HWND Make(const char* class_name, uint32_t style = 0)
    {
        HWND window = CreateWindowExA(0, class_name, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 80, 20, Main,
                                      HMENU(uintptr_t(1)), nullptr, nullptr);
        OwnerDraw_Subclass_Window(window, 0);
        return window;
    }
};

TEST_F(ControlText, WindowTextsThroughTheOwnerDrawMessages)
{
    HWND edit = Make("Edit");
    // Both strings start filled, so a read that finds no text has to clear them and not just
    // return 0.
    Kstring narrow = "left over";
    WideString wide(u"left over");
    // No text: 0 and an empty text.
    Claimed_Length = 0;
    EXPECT_EQ(Window_Get_Text(edit, narrow), 0);
    EXPECT_EQ(std::string(narrow.Peek()), "");
    EXPECT_EQ(Window_Get_Wide_Text(edit, wide), 0);
    EXPECT_TRUE(wide.Is_Empty());

    // Set once as wide text and read back both ways, which covers the conversion to narrow
    // characters too.
    SendMessageA(edit, ODM_SET_TEXT_W, 0, LPARAM(u"Agreed"));
    Claimed_Length = 6;
    EXPECT_EQ(Window_Get_Text(edit, narrow), 5);
    EXPECT_EQ(std::string(narrow.Peek()), "Agreed");
    EXPECT_EQ(Window_Get_Wide_Text(edit, wide), 5);
    EXPECT_EQ(std::u16string(wide.Peek()), u"Agreed");
    // A text longer than the length asked is cut to it.
    Claimed_Length = 3;
    // The stored text is still "Agreed", and the claimed length of 3 leaves "Agr".
    Window_Get_Wide_Text(edit, wide);
    EXPECT_EQ(std::u16string(wide.Peek()), u"Agr");

    // A password edit reads the same.
    HWND secret = Make("Edit", ES_PASSWORD);
    SendMessageA(secret, ODM_SET_TEXT_W, 0, LPARAM(u"hidden"));
    Claimed_Length = 6;
    Window_Get_Text(secret, narrow);
    EXPECT_EQ(std::string(narrow.Peek()), "hidden");
}

TEST_F(ControlText, ItemTextsAndResets)
{
    HWND list = Make("ListBox");
    HWND combo = Make("ComboBox");
    Kstring narrow;
    WideString wide;
    // The results are the item lengths without the null: 3 for "one" and "two", 4 for "zero".
    EXPECT_EQ(List_Get_Item_Text(list, 1, narrow), 3);
    EXPECT_EQ(std::string(narrow.Peek()), "one");
    EXPECT_EQ(List_Get_Wide_Item_Text(list, 2, wide), 3);
    EXPECT_EQ(std::u16string(wide.Peek()), u"two");
    EXPECT_EQ(Combo_Get_Item_Text(combo, 0, narrow), 4);
    EXPECT_EQ(std::string(narrow.Peek()), "zero");
    Combo_Get_Wide_Item_Text(combo, 1, wide);
    EXPECT_EQ(std::u16string(wide.Peek()), u"one");
    // An index without an item gives an empty text.
    EXPECT_EQ(List_Get_Item_Text(list, 7, narrow), 0);
    EXPECT_EQ(std::string(narrow.Peek()), "");
    Combo_Get_Wide_Item_Text(combo, 7, wide);
    EXPECT_TRUE(wide.Is_Empty());

    // Resets delete from the last item down; an empty box hears none.
    HWND box = CreateWindowExA(0, "ComboBox", "", WS_CHILD, 0, 0, 80, 80, Main, nullptr, nullptr, nullptr);
    MessageTrace trace;
    // Resetting an empty box must neither fail nor send a delete. The trace is still empty
    // afterwards, so the count of 3 below belongs to the second reset alone.
    EXPECT_EQ(Combo_Reset(box), 0);
    EXPECT_TRUE(trace.Only({CB_DELETESTRING}).empty());
    for (const char* item : ITEMS) {
        SendMessageA(box, CB_ADDSTRING, 0, LPARAM(item));
    }
    Combo_Reset(box);
    EXPECT_EQ(trace.Only({CB_DELETESTRING}).size(), 3u);
    EXPECT_EQ(SendMessageA(box, CB_GETCOUNT, 0, 0), 0);
    HWND plain = CreateWindowExA(0, "ListBox", "", WS_CHILD, 0, 0, 80, 80, Main, nullptr, nullptr, nullptr);
    SendMessageA(plain, LB_ADDSTRING, 0, LPARAM("x"));
    SendMessageA(plain, LB_ADDSTRING, 0, LPARAM("y"));
    EXPECT_EQ(List_Reset(plain), 0);
    EXPECT_EQ(SendMessageA(plain, LB_GETCOUNT, 0, 0), 0);
}

TEST(ControlTextWipe, ZeroesEveryByte)
{
    char secret[] = "hunter2";
    // secret is an array, so sizeof gives 8: seven letters and the null. A char pointer would give
    // the size of the pointer instead.
    Wipe_Text(secret, sizeof(secret));
    for (char ch : secret) {
        EXPECT_EQ(ch, 0);
    }
}

}  // namespace
