/*
 * Lets display code run in a test without a real screen or a user: video calls go to a backend
 * held in memory, and message boxes are written to a list and answered at once. The fixture
 * installs both before a test and takes them out afterwards; a test calls Start when it needs a
 * mode and a primary surface.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/ddraw/memory_video.h"
#include "platform/win32/message_box.h"

struct ShownBox {
    std::string Text;
    std::string Caption;
    uint32_t Style = 0;
};

inline std::vector<ShownBox>& Shown_Boxes()
{
    // One list serves the whole process, so SetUp empties it to keep boxes of earlier tests out.
    static std::vector<ShownBox> boxes;
    return boxes;
}

inline int32_t Record_Box(HWND, const char* text, const char* caption, uint32_t style)
{
    Shown_Boxes().push_back(ShownBox{text, caption, style});
    return Message_Box_Default_Answer(style);
}

// A headless display, with message boxes recorded; everything is put back
// afterwards.
class VideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Shown_Boxes().clear();
        Set_Message_Box_Handler(Record_Box);
        Set_Video_Backend(&Display);
        WindowedMode = true;
        GameInFocus = true;
        DSurface::AllowHWFill = true;
    }

    void TearDown() override
    {
        // The order matters: the surface goes first, then the mode is restored while the backend
        // is still installed. The backend must be unhooked before the fixture, which owns it, is
        // destroyed.
        delete Primary;
        Primary = nullptr;
        Restore_Screen_Mode();
        Set_Video_Backend(nullptr);
        Set_Message_Box_Handler(nullptr);
    }

    // Sets the mode and creates the primary surface.
    void Start(int width = 640, int height = 480, int bits = 16)
    {
        // A failed assertion in here leaves only this function; the calling test runs on and may
        // find Primary null.
        ASSERT_TRUE(Set_Video_Mode(nullptr, width, height, bits));
        Primary = DSurface::Create_Primary(nullptr);
        ASSERT_NE(Primary, nullptr);
    }

    MemoryVideoBackend Display;
    DSurface* Primary = nullptr;
};
