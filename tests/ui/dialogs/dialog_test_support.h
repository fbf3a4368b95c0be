#pragma once
#include <gtest/gtest.h>

#include "app/message_pump.h"
#include "app/shell_test_support.h"
#include "graphics/surface/ddraw_setup.h"
#include "net/session/session.h"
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
