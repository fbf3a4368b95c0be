#pragma once
#include <gtest/gtest.h>

#include "app/message_pump.h"
#include "app/shell_test_support.h"
#include "graphics/surface/ddraw_setup.h"
#include "net/session/session.h"
#include "platform/win32/user/dialog.h"
#include "platform/win32/window.h"
#include "ui/dialogs/dialog_rows.h"
#include "ui/dialogs/dialog_stack.h"

// A headless window layer with a main window, an empty dialog stack, no
// dialog rows and a single-player session; all put back afterwards.
class DialogTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        Main = Make_Window(Main_Proc, 0, 0, 640, 480);
        MainWindow = Main;
        Clean();
    }
    void TearDown() override
    {
        Clean();
        MainWindow = nullptr;
        HeadlessWindowTest::TearDown();
    }

    static void Clean()
    {
        Dialog_Stack.Reset();
        Dialogs_Open = 0;
        DialogRows = DialogRowTable{};
        Session.Type = GAME_NORMAL;
        ModelessDialogs.Clear();
    }

    static LRESULT Main_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
    {
        return DefWindowProcA(window, message, wparam, lparam);
    }

    // The dialog ids on the stack, bottom first.
    static std::vector<uint32_t> Stack_IDs()
    {
        std::vector<uint32_t> ids;
        for (int32_t i = 0; i < Dialog_Stack.Count; ++i) {
            ids.push_back(Dialog_Stack.Entries[i].ID);
        }
        return ids;
    }

    HWND Main = nullptr;
};

// A shown control of a test template: 40 × 12 dialog units at (x, y).
inline DialogItem Test_Dialog_Item(const char* class_name, uint32_t style, uint32_t id, const char16_t* title = u"",
                                   int16_t x = 0, int16_t y = 0)
{
    DialogItem item;
    item.Class.Text.assign(class_name, class_name + std::char_traits<char>::length(class_name));
    item.Style = WS_CHILD | WS_VISIBLE | style;
    item.Id = id;
    item.Title.Text = title;
    item.X = x;
    item.Y = y;
    item.Width = 40;
    item.Height = 12;
    return item;
}
