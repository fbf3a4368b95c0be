// The message list in a running skirmish: set up by the scenario's start,
// fed through the houses' row, emptied by the game loop as time passes.
#include <gtest/gtest.h>

#include "ai/house_rows.h"
#include "display/tactical.h"
#include "graphics/text/bit_text.h"
#include "ui/gadgets/gadget_hooks.h"
#include "ui/gadgets/text_label.h"
#include "ui/message_list.h"
#include "world/test_world.h"

#include "graphics/text/font_helpers.h"

namespace {

TEST(MessageListWorld, ChatLineShowsAndExpiresInASkirmish)
{
    Install_Gadget_Hooks();
    MessageList.Init(0, 0, 1, 10, 18, -1, -1, false, 0, 0, 100);
    // The interface font and the view the display's set-up gives before a scenario starts.
    const TRect<int32_t> saved = TacticalRect;
    TacticalRect = TRect<int32_t>(0, 16, 472, 384);
    BitFont font;
    ASSERT_TRUE(Load_Font_Bytes(font, Build_Range_Font(Small_Font({Glyph(u'?', 3, {0xE0, 0xE0})}))));
    BitFont* const saved_font = GameFont;
    GameFont = &font;
    TestWorld world = TestWorld::Start_Skirmish("demo2", 2);
    ASSERT_TRUE(world.Loaded());
    EXPECT_EQ(MessageList.X, 3) << "set up by the scenario's start";
    EXPECT_EQ(MessageList.MaxMessages, 6);
    EXPECT_EQ(MessageList.Y, 16);

    world.Frame(1);
    constexpr int32_t TICKS = 120;
    const uint32_t start = TestWorld::Frame_Clock();
    ASSERT_TRUE(HouseRows.Add_Message);
    HouseRows.Add_Message("Azure", 1, u"hello there", 0, MessageListClass::LINE_STYLE, TICKS, false);
    ASSERT_NE(MessageList.MessageList, nullptr);
    EXPECT_EQ(std::u16string(MessageList.MessageList->Text), u"Azure:hello there");
    world.Frame(1);
    EXPECT_NE(MessageList.MessageList, nullptr) << "still shown one frame on";
    int32_t frames = 0;
    while (MessageList.MessageList != nullptr && frames < 1000) {
        world.Frame(1);
        ++frames;
    }
    EXPECT_EQ(MessageList.MessageList, nullptr);
    EXPECT_GE(TestWorld::Frame_Clock() - start, uint32_t(TICKS * 16)) << "gone only after its ticks";
    MessageList.Init(0, 0, 6, 98, 18, -1, -1, true, 20, 98, 640);
    TacticalRect = saved;
    GameFont = saved_font;
}

}  // namespace
