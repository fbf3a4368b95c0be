/*
 * Checks a 256-word input ring from both ends: the Put calls and Message_Handler write at Tail,
 * and Get reads from Head. A key takes one word, while a mouse event takes three: code, x and y.
 * Tests that need exact words compare the ring's contents without draining it. Two globals,
 * InputLocked and MessageList.IsEdit, change what gets queued, so the fixture clears them around
 * every test. The last test covers turning queued codes into characters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/shell_test_support.h"
#include "game/keyboard.h"
#include "scenario/scenario.h"
#include "ui/message_list.h"

namespace {

// Leaves every message to the system default, so the window itself puts nothing in a queue; the
// tests call the queue's methods directly.
LRESULT Plain_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

// The two flags are globals that would leak from one test into the next, so they are cleared on
// both sides. Queue needs no reset, since gtest builds a new fixture object for each test.
class KeyboardTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        InputLocked = false;
        MessageList.IsEdit = false;
    }
    void TearDown() override
    {
        InputLocked = false;
        MessageList.IsEdit = false;
        HeadlessWindowTest::TearDown();
    }

    // The words queued, head first, without taking them.
    std::vector<uint16_t> Queued() const
    {
        std::vector<uint16_t> words;
        // Stepping modulo the ring size follows words that wrap past the last slot. Head stays
        // put, so a test can still call Get afterwards.
        for (int32_t i = Queue.Head; i != Queue.Tail; i = (i + 1) % KeyboardClass::BUFFER_SIZE) {
            words.push_back(Queue.Buffer[i]);
        }
        return words;
    }

    KeyboardClass Queue;
};

// The free space counts one slot less than the ring, and holds across the
// wrap; a button code goes in with both coordinates or not at all.
TEST_F(KeyboardTest, MouseRecordsComeWholeOrNotAtAll)
{
    // Free space is (head - tail - 1) modulo 256. Head 3 and tail 250 give -248, which wraps to 8;
    // head 10 and tail 6 give 3, just enough for one mouse record.
    const struct {
        int32_t head, tail, free;
        bool queued;
    } cases[] = {
        {0, 0, 255, true},
        {254, 254, 255, true},   // the triple wraps past the end
        {10, 7, 2, false},       // three words would fill the ring beyond full
        {10, 6, 3, true},
        {10, 8, 1, false},       // |tail - head| read 254 free here
        {3, 250, 8, true},       // tail past the head's wrap
    };
    for (const auto& c : cases) {
        KeyboardClass ring;
        ring.Head = c.head;
        ring.Tail = c.tail;
        EXPECT_EQ(ring.Free_Words(), c.free) << c.head << "," << c.tail;
        EXPECT_EQ(ring.Put_Mouse_Message(KeyboardClass::MOUSE_LEFT, 640, 0, false), c.queued);
        // A refused record must leave the count untouched, which shows that no part of it was
        // written.
        EXPECT_EQ(ring.Free_Words(), c.queued ? c.free - 3 : c.free);
        if (c.queued) {
            // Skips whatever the case pretended was already queued, so the record just written is
            // the next one read.
            ring.Head = (c.tail) % KeyboardClass::BUFFER_SIZE;
            EXPECT_EQ(ring.Get(), KeyboardClass::MOUSE_LEFT);
            EXPECT_EQ(ring.ButtonX, 640);
            EXPECT_EQ(ring.ButtonY, 0);
            EXPECT_EQ(ring.ButtonXCopy, 640);
            EXPECT_TRUE(ring.Is_Buffer_Empty());
        }
    }
}

TEST_F(KeyboardTest, RingRefusesTheWordAfter255)
{
    // One slot always stays empty, because Head equal to Tail already means an empty ring; 255
    // words are therefore the limit.
    for (int32_t i = 0; i < 255; ++i) {
        ASSERT_TRUE(Queue.Put(uint16_t(0x41)));
    }
    EXPECT_TRUE(Queue.Is_Buffer_Full());
    EXPECT_FALSE(Queue.Put(0x42));
    EXPECT_FALSE(Queue.Put_Mouse_Message(KeyboardClass::MOUSE_RIGHT, 1, 2, false));
}

// A 0 at the head is dropped instead of waited on; a 0 coordinate is kept.
TEST_F(KeyboardTest, GetDropsZeroAtTheHeadButKeepsZeroCoordinates)
{
    Queue.Put(0);
    Queue.Put(0);
    Queue.Put(0x41);
    Queue.Put_Mouse_Message(KeyboardClass::MOUSE_RIGHT, 0, 0, true);
    EXPECT_EQ(Queue.Get(), 0x41);
    // This Get also takes the two zero coordinates. Left behind, they would keep the ring from
    // being empty below.
    EXPECT_EQ(Queue.Get(), KeyboardClass::MOUSE_RIGHT | KeyboardClass::RELEASE_BIT);
    EXPECT_EQ(Queue.ButtonX, 0);
    EXPECT_EQ(Queue.ButtonY, 0);
    EXPECT_TRUE(Queue.Is_Buffer_Empty());
}

TEST_F(KeyboardTest, HeldModifiersMarkKeysAndAltTabIsNeverQueued)
{
    Make_Window(Plain_Proc);
    Key(usage::LEFT_SHIFT, true);
    Queue.Put_Key_Message('A', false);
    Key(usage::LEFT_CTRL, true);
    Queue.Put_Key_Message('A', true);
    Key(usage::LEFT_SHIFT, false);
    Key(usage::LEFT_CTRL, false);
    Key(usage::LEFT_ALT, true);
    // True here means the key was dealt with, not that it was queued: no tab word shows up in the
    // list below.
    EXPECT_TRUE(Queue.Put_Key_Message(VK_TAB, false));
    Queue.Put_Key_Message('A', false);
    // Button and character codes never carry the modifiers.
    Queue.Put_Mouse_Message(KeyboardClass::MOUSE_LEFT, 5, 6, false);
    Key(usage::LEFT_ALT, false);
    // Shift adds 0x100, Ctrl 0x200, Alt 0x400 and a release 0x800, so 'A' (0x41) released under
    // Shift and Ctrl is 0xB41. The mouse code stays 0x001 although Alt is still down.
    EXPECT_EQ(Queued(), (std::vector<uint16_t>{0x141, 0xB41, 0x441, 0x001, 5, 6}));
}

TEST_F(KeyboardTest, LockedInputPassesOnlyEscape)
{
    Make_Window(Plain_Proc);
    // With editing on, WM_CHAR would normally queue two words, so only the lock can account for
    // the missing 'x'.
    MessageList.IsEdit = true;
    InputLocked = true;
    EXPECT_TRUE(Queue.Put_Key_Message('A', false));
    EXPECT_TRUE(Queue.Put_Mouse_Message(KeyboardClass::MOUSE_LEFT, 1, 1, false));
    EXPECT_TRUE(Queue.Message_Handler(GetFocus(), WM_CHAR, 'x', 0));
    EXPECT_TRUE(Queue.Put_Key_Message(VK_ESCAPE, true));
    EXPECT_EQ(Queued(), (std::vector<uint16_t>{VK_ESCAPE | KeyboardClass::RELEASE_BIT}));
}

// The window procedure's hand-off: what each message queues, positions in
// screen coordinates (no software cursor here).
TEST_F(KeyboardTest, MessageHandlerTable)
{
    HWND window = Make_Window(Plain_Proc, 100, 50);
    const LPARAM at = MAKELPARAM(7, 9);
    // Bit 30 of lparam says the key was already down. It marks a WM_KEYDOWN as auto-repeat, which
    // is dropped, but WM_KEYUP carries it too and must still queue its release.
    constexpr LPARAM REPEAT = LPARAM(1) << 30;
    // Client point (7, 9) in a window at (100, 50) becomes (107, 59). A double click queues a
    // press and a release, six words in all. Handled and queued are separate answers: a repeat or
    // VK_SCROLL is handled yet queues nothing.
    const struct {
        uint32_t message;
        WPARAM wparam;
        LPARAM lparam;
        bool editing;
        bool handled;
        std::vector<uint16_t> queued;
    } cases[] = {
        {WM_KEYDOWN, 'A', 0, false, true, {0x41}},
        {WM_KEYDOWN, 'A', REPEAT, false, true, {}},
        {WM_KEYDOWN, VK_SCROLL, 0, false, true, {}},
        {WM_SYSKEYDOWN, VK_F10, 0, false, true, {VK_F10}},
        {WM_KEYUP, 'A', REPEAT, false, true, {0x841}},
        {WM_SYSKEYUP, VK_F10, 0, false, true, {0x800 | VK_F10}},
        {WM_CHAR, 'x', 0, false, true, {}},
        {WM_CHAR, 'x', 0, true, true, {KeyboardClass::CHARACTER, 'x'}},
        {WM_LBUTTONDOWN, 0, at, false, true, {1, 107, 59}},
        {WM_MBUTTONUP, 0, at, false, true, {0x804, 107, 59}},
        {WM_RBUTTONDBLCLK, 0, at, false, true, {2, 107, 59, 0x802, 107, 59}},
        {WM_LBUTTONDBLCLK, 0, at, false, true, {1, 107, 59, 0x801, 107, 59}},
        {WM_MOUSEMOVE, 0, at, false, false, {}},
        {WM_PAINT, 0, 0, false, false, {}},
    };
    for (const auto& c : cases) {
        KeyboardClass queue;
        MessageList.IsEdit = c.editing;
        EXPECT_EQ(queue.Message_Handler(window, c.message, c.wparam, c.lparam), c.handled) << c.message;
        std::vector<uint16_t> words;
        // No wrap is needed, as each row has a new queue and adds at most six words.
        for (int32_t i = queue.Head; i != queue.Tail; ++i) {
            words.push_back(queue.Buffer[i]);
        }
        EXPECT_EQ(words, c.queued) << c.message;
    }
}

TEST_F(KeyboardTest, SwappedButtonsAreReadAsThePhysicalOnes)
{
    HWND window = Make_Window(Plain_Proc);
    Inject_Input(Button_Record(InputButton::Right, true, 3, 3, 1, window));
    Drain();
    EXPECT_TRUE(Queue.Down(VK_RBUTTON));
    EXPECT_FALSE(Queue.Down(VK_LBUTTON));
    // No new input arrives here: the same held right button now answers as VK_LBUTTON, so the swap
    // is applied when Down is asked.
    SwapMouseButton(true);
    EXPECT_TRUE(Queue.Down(VK_LBUTTON));
    EXPECT_FALSE(Queue.Down(VK_RBUTTON));
    // The swap setting is not part of Queue, so it is undone here; the EXPECT checks above let a
    // failing test still reach this line.
    SwapMouseButton(false);
}

TEST_F(KeyboardTest, CharactersOfKeysAndEditLines)
{
    using K = KeyboardClass;
    // Letters and digits give 0 as edit characters, because typed text reaches an edit line
    // through the CHARACTER code instead. Only editing and control keys map directly, and releases
    // give 0 both ways.
    const struct {
        uint16_t key;
        char ascii;
        char edit;
    } cases[] = {
        {'A', 'a', 0},
        {'A' | K::SHIFT_BIT, 'A', 0},
        {'1' | K::SHIFT_BIT, '!', 0},
        {'A' | K::RELEASE_BIT, 0, 0},
        {VK_HOME, 8, 8},
        {VK_END, '\\', '\\'},
        {VK_BACK, 8, 8},
        {VK_RETURN, '\r', '\r'},
        {VK_ESCAPE, 0x1B, 0x1B},
        {VK_F1, 0, 0},
        {VK_ESCAPE | K::RELEASE_BIT, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Queue.To_ASCII(c.key), c.ascii) << c.key;
        EXPECT_EQ(Queue.To_Edit_Char(c.key), c.edit) << c.key;
    }
    // The scratch state never keeps a modifier.
    EXPECT_EQ(Queue.KeyState[VK_SHIFT], 0);

    // The character code hands its character over once; a carriage return
    // reads as nothing.
    Queue.Character = 'q';
    EXPECT_EQ(Queue.To_Edit_Char(K::CHARACTER), 'q');
    EXPECT_EQ(Queue.To_Edit_Char(K::CHARACTER), 0);
    Queue.Character = '\r';
    // Enter already yields '\r' through VK_RETURN, so passing on this one as well would count it
    // twice.
    EXPECT_EQ(Queue.To_Edit_Char(K::CHARACTER), 0);
}

}  // namespace
