#pragma once
// A headless screen for owner drawing: the dialog test's window layer and
// main window over a memory display of the size asked, with the primary
// surface and AlternateSurface; owner drawing released and everything put
// back afterwards.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "game/input_recorder.h"
#include "graphics/surface/dsurface.h"
#include "graphics/video_helpers.h"
#include "ui/dialogs/dialog_test_support.h"
#include "ui/ownrdraw/owner_draw_hooks.h"
#include "ui/ownrdraw/owner_draw_rows.h"

class OwnerDrawScreenTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Set_Video_Backend(&Display);
        WindowedMode = true;
        GameInFocus = true;
        ASSERT_TRUE(InputRecorder_Init(32, 0));
        Start_Screen(640, 480);
    }
    void TearDown() override
    {
        Release_Owner_Draw();
        OwnerDrawRows = OwnerDrawRowTable{};
        InputRecorder_Shutdown();
        Stop_Screen();
        Set_Video_Backend(nullptr);
        ScreenRect = {0, 0, 640, 480};
        DialogTest::TearDown();
    }

    void Start_Screen(int32_t width, int32_t height)
    {
        Stop_Screen();
        ASSERT_TRUE(Set_Video_Mode(nullptr, width, height, 16));
        PrimarySurface = DSurface::Create_Primary(nullptr);
        AlternateSurface = new DSurface(width, height, true);
        ScreenRect = {0, 0, width, height};
        MoveWindow(Main, 0, 0, width, height, false);
    }
    static void Stop_Screen()
    {
        delete AlternateSurface;
        delete PrimarySurface;
        AlternateSurface = PrimarySurface = nullptr;
        Restore_Screen_Mode();
    }

    MemoryVideoBackend Display;
};
