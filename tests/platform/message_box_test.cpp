/*
 * Checks which button a message box answers with when nobody can press one, and that a handler can
 * take the box's place. The default is worked out from the style bits alone. The handler is state
 * shared by the whole program, so the test that sets it also removes it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/win32/message_box.h"

namespace {

TEST(MessageBox, DefaultAnswerIsTheDefaultButton)
{
    const struct {
        uint32_t Style;
        int32_t Answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_ICONEXCLAMATION, IDOK},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        // A default past the last button falls back to the first.
        {MB_OKCANCEL | MB_DEFBUTTON3, IDOK},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Message_Box_Default_Answer(c.Style), c.Answer) << std::hex << c.Style;
    }
}

TEST(MessageBox, HeadlessBoxIsLoggedAndAnswersItsDefault)
{
    // With SDL's dummy video driver there is no screen to ask on, so the text goes to stderr,
    // which is captured before the call.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    const int32_t answer = MessageBoxA(nullptr, "Disk almost full", "Title", MB_YESNO | MB_DEFBUTTON2);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDNO);
    EXPECT_NE(log.find("Disk almost full"), std::string::npos);
    EXPECT_NE(log.find("Title"), std::string::npos);
}

// Written by the handler, to show that the style reaches it unchanged.
int32_t Seen = 0;
int32_t Pretend_No(HWND, const char*, const char*, uint32_t style)
{
    Seen = int32_t(style);
    return IDNO;
}

TEST(MessageBox, HandlerReplacesTheBoxUntilRemoved)
{
    EXPECT_EQ(Set_Message_Box_Handler(Pretend_No), nullptr);
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), IDNO);
    EXPECT_EQ(Seen, int32_t(MB_YESNO));
    // The setter returns the handler it replaces. With none left, the same style gives IDYES, its
    // first button, instead of IDNO.
    EXPECT_EQ(Set_Message_Box_Handler(nullptr), Pretend_No);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_YESNO), IDYES);
    testing::internal::GetCapturedStderr();
}

}  // namespace
