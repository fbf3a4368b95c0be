/*
 * Keeps timed message lines and one edit line as text labels whose characters lie in buffers
 * inside the object. Add_Message wraps a text into lines, each claiming a free slot of
 * MessageBuffers, and Remove_Line gives the slot back, so BufferAvail and the label chain must
 * change together. Input edits EditBuf in place behind a fixed prefix and reports the outcome,
 * Manage drops expired lines and Draw paints both parts. When rows come or go, Compute_Y restacks
 * the labels. Init comes first: while Width is still zero, Add_Message shows nothing.
 */
#include "ui/message_list.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "display/drawing_surface.h"
#include "foundation/debug.h"
#include "foundation/tick_timer.h"
#include "game/keyboard.h"
#include "graphics/surface/surface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "rules/rules.h"
#include "ui/gadgets/text_label.h"
#include "ui/text_draw.h"

namespace {

// The last index of a line buffer is kept for the terminator, so text may fill units 0 to 160.
constexpr int32_t LAST_UNIT = MessageListClass::BUFFER_SIZE - 1;

// Sums the font's advances over at most count units, or over the whole text when count is
// negative. Without a font or a text the width is 0.
int32_t Width_Of(const WideChar* text, int32_t count = -1)
{
    int32_t width = 0;
    if (GameFont == nullptr || text == nullptr) {
        return 0;
    }
    for (int32_t i = 0; text[i] != 0 && (count < 0 || i < count); ++i) {
        width += GameFont->Advance(text[i]);
    }
    return width;
}

bool Is_Break(WideChar c)
{
    return c != 0 && c <= 32;
}

// "name:" with the name cut to its limit; the units written.
int32_t Make_Prefix(WideChar* out, const char* name)
{
    // out needs MAX_NAME + 2 units: 20 for the name, one for the colon, one for the terminator.
    // "Bob" gives "Bob:" and 4; a null name gives an empty prefix and 0, while an empty name still
    // gives the colon.
    int32_t length = 0;
    if (name == nullptr) {
        out[0] = 0;
        return 0;
    }
    for (; name[length] != 0 && length < MessageListClass::MAX_NAME; ++length) {
        // Going through uint8_t maps bytes above 127 to 128-255 instead of sign-extending them.
        out[length] = WideChar(uint8_t(name[length]));
    }
    out[length++] = u':';
    out[length] = 0;
    return length;
}

// Appends `text` to the buffer (terminated, BUFFER_SIZE units) at `at`, at
// most `count` units; the new end.
int32_t Append_At(WideChar* buffer, int32_t at, const WideChar* text, int32_t count)
{
    // at must not exceed LAST_UNIT on entry, because the terminator is written at the end position
    // even when nothing is copied.
    for (int32_t i = 0; i < count && text[i] != 0 && at < LAST_UNIT; ++i) {
        buffer[at++] = text[i];
    }
    buffer[at] = 0;
    return at;
}

// The text without its control characters.
std::u16string Printable(const WideChar* text)
{
    std::u16string clean;
    for (; *text != 0; ++text) {
        if (*text >= 32) {
            clean.push_back(*text);
        }
    }
    return clean;
}

}  // namespace

MessageListClass::MessageListClass()
{
    // 1 marks a free slot; the zeroes of the member initialiser would make every slot look taken.
    std::fill(std::begin(BufferAvail), std::end(BufferAvail), uint16_t(1));
}

MessageListClass::~MessageListClass()
{
    while (Remove_Oldest()) {
    }
    delete EditLabel;
}

void MessageListClass::Init(int32_t x, int32_t y, int32_t max_msg, int32_t maxchars, int32_t, int32_t edit_x,
                            int32_t edit_y, bool overflow_on, int32_t over_start, int32_t over_end, int32_t width)
{
    Mono_Printf("MessageListClass::Init(Width: %d)\n", width - 8);
    // The old lines go before all slots are marked free, so no live label shares a buffer with a
    // new one.
    while (Remove_Oldest()) {
    }
    std::fill(std::begin(BufferAvail), std::end(BufferAvail), uint16_t(1));
    delete EditLabel;
    EditLabel = nullptr;
    X = x;
    Y = y;
    MaxMessages = std::min<int32_t>(max_msg, MAX_LINES);
    MaxChars = std::min<int32_t>(maxchars, MAX_CHARS);
    Height = LINE_HEIGHT;
    EnableOverflow = overflow_on ? 1 : 0;
    IsEdit = false;
    if (edit_x != -1 && edit_y != -1) {
        AdjustEdit = 0;
        EditX = edit_x;
        EditY = edit_y;
    } else {
        // Here the edit line borrows the list's first row, and the messages move down a row while
        // it is open.
        AdjustEdit = 1;
        EditX = x;
        EditY = y;
    }
    EditBuf[0] = 0;
    OverflowBuf[0] = 0;
    EditCurPos = 0;
    EditInitPos = 0;
    EditCursor = 0;
    // The start is kept below the end: with MaxChars 112, over_end 120 becomes 111 and over_start
    // 120 becomes 110.
    OverflowEnd = std::min(over_end, MaxChars - 1);
    OverflowStart = std::min(over_start, OverflowEnd - 1);
    Width = width - 8;
}

void MessageListClass::Compute_Y()
{
    // Rows run downwards with the oldest line on top. With Y 10 and the edit line in the first
    // row, the messages stand at 29, 48 and so on.
    int32_t y = IsEdit && AdjustEdit != 0 ? Y + Height : Y;
    for (TextLabelClass* line = MessageList; line != nullptr; line = static_cast<TextLabelClass*>(line->Get_Next())) {
        line->Y = y;
        y += Height;
    }
}

void MessageListClass::Remove_Line(TextLabelClass* line)
{
    // The slot is found by address, since a label's text points into MessageBuffers.
    for (int32_t i = 0; i < MAX_LINES; ++i) {
        if (line->Text == MessageBuffers[i]) {
            BufferAvail[i] = 1;
        }
    }
    // Unlinking comes before the delete, so the chain keeps no pointer to the freed label. The
    // returned link is needed only when the head itself goes.
    TextLabelClass* head = static_cast<TextLabelClass*>(line->Remove());
    if (line == MessageList) {
        MessageList = head;
    }
    delete line;
}

// The head is the oldest line because Add_Message appends at the tail. The remaining lines keep
// their Y here; restacking is left to the caller.
bool MessageListClass::Remove_Oldest()
{
    if (MessageList == nullptr) {
        return false;
    }
    Remove_Line(MessageList);
    return true;
}

int32_t MessageListClass::Num_Messages() const
{
    int32_t count = IsEdit && AdjustEdit != 0 ? 1 : 0;
    for (const GadgetClass* line = MessageList; line != nullptr; line = line->Get_Next()) {
        ++count;
    }
    return count;
}

TextLabelClass* MessageListClass::Add_Message(const char* name, int32_t id, const WideChar* text, int32_t scheme,
                                              uint32_t style, int32_t timeout, bool quiet)
{
    if (text == nullptr || GameFont == nullptr) {
        return nullptr;
    }
    WideChar prefix[MAX_NAME + 2];
    const int32_t prefix_length = Make_Prefix(prefix, name);
    // Every line repeats the prefix, so its width is taken off each one: with Width 632 and a
    // prefix of 40 pixels, 584 remain.
    const int32_t room = Width - Width_Of(prefix) - 8;
    if (room <= 0) {
        return nullptr;
    }

    // Control characters come from other machines too: never shown.
    const std::u16string clean = Printable(text);
    TextLabelClass* first = nullptr;
    const WideChar* rest = clean.c_str();
    while (true) {
        // Lines break between any two characters, not at blanks. An empty text passes with fit 0
        // and gives one line that holds just the prefix.
        int32_t fit = 0;
        for (int32_t used = 0; fit < MAX_LINE_TEXT && rest[fit] != 0; ++fit) {
            used += GameFont->Advance(rest[fit]);
            if (used > room) {
                break;
            }
        }
        // A character wider than the room would never be shown.
        if (fit == 0 && rest[0] != 0) {
            break;
        }
        // A new line may push out the oldest. A MaxMessages of 0 or less sets no limit here, which
        // leaves the free slots as the bound.
        if (MaxMessages > 0 && Num_Messages() + 1 > MaxMessages && !Remove_Oldest()) {
            break;
        }
        int32_t slot = 0;
        while (slot < MAX_LINES && BufferAvail[slot] == 0) {
            ++slot;
        }
        if (slot == MAX_LINES) {
            break;
        }
        BufferAvail[slot] = 0;
        WideChar* buffer = MessageBuffers[slot];
        std::fill(buffer, buffer + BUFFER_SIZE, WideChar(0));
        // The inner call writes the prefix and returns its end, where the text goes on. That is at
        // most 21 + 111 = 132 units, within the 162 of the buffer.
        Append_At(buffer, Append_At(buffer, 0, prefix, prefix_length), rest, fit);

        auto* line = new TextLabelClass(buffer, X, Y, scheme, style | LINE_STYLE);
        line->IsTyping = quiet ? 0 : 1;
        // 0 marks a line that does not expire; otherwise this is the tick Manage compares with.
        line->UserData1 = timeout == -1 ? 0 : TickCount.Value() + timeout;
        line->UserData2 = id;
        line->PixWidth = Width;
        if (!quiet && Rules != nullptr) {
            Gadget_Play_Sound(Rules->IncomingMessage);
        }
        if (MessageList == nullptr) {
            MessageList = line;
        } else {
            line->Add_Tail(*MessageList);
        }
        Compute_Y();
        if (first == nullptr) {
            first = line;
        }

        rest += fit;
        if (*rest == 0) {
            break;
        }
        // The further lines of one text neither play the sound again nor set IsTyping.
        quiet = true;
    }
    // A long text in a short list may have pushed its own first line out.
    for (TextLabelClass* line = MessageList; line != nullptr; line = static_cast<TextLabelClass*>(line->Get_Next())) {
        if (line == first) {
            return first;
        }
    }
    return static_cast<TextLabelClass*>(MessageList != nullptr ? &MessageList->Tail_Of_List() : nullptr);
}

TextLabelClass* MessageListClass::Get_Label(int32_t id) const
{
    for (TextLabelClass* line = MessageList; line != nullptr; line = static_cast<TextLabelClass*>(line->Get_Next())) {
        // The lines of a wrapped text share one ID, so this finds the earliest of them still
        // shown.
        if (line->UserData2 == id) {
            return line;
        }
    }
    return nullptr;
}

const WideChar* MessageListClass::Get_Message(int32_t id) const
{
    const TextLabelClass* line = Get_Label(id);
    // This is the live buffer, prefix included; once the line is removed, a later message may
    // overwrite it.
    return line != nullptr ? line->Text : nullptr;
}

// The cut falls just behind the break, so the blank leaves with the front. For "hello world" with
// min 3 and max 11 both directions stop at i = 6: dest gets "hello ", text becomes "world" and 6
// is returned.
int32_t MessageListClass::Trim_Message(WideChar* dest, WideChar* text, int32_t min, int32_t max, bool backward)
{
    if (min <= 0 || text == nullptr) {
        return 0;
    }
    const int32_t length = int32_t(Wide_Length(text));
    // Holding max to the length keeps text[i - 1] inside the text. A min beyond the end skips
    // either loop, and the whole text is cut.
    max = std::min(max, length);
    int32_t cut = min;
    if (backward) {
        for (int32_t i = max; i >= min; --i) {
            if (Is_Break(text[i - 1])) {
                cut = i;
                break;
            }
        }
    } else {
        for (int32_t i = min; i <= max; ++i) {
            if (Is_Break(text[i - 1])) {
                cut = i;
                break;
            }
        }
    }
    cut = std::min(cut, length);
    if (dest != nullptr) {
        const int32_t kept = std::min(cut, int32_t(LAST_UNIT));
        std::copy(text, text + kept, dest);
        dest[kept] = 0;
    }
    // The + 1 moves the terminator along with the rest.
    std::copy(text + cut, text + length + 1, text);
    return cut;
}

bool MessageListClass::Concat_Message(const char* name, int32_t id, const WideChar* text, int32_t timeout)
{
    if (name == nullptr || text == nullptr || EnableOverflow == 0 || MessageList == nullptr) {
        return false;
    }
    WideChar prefix[MAX_NAME + 2];
    const int32_t prefix_length = Make_Prefix(prefix, name);
    TextLabelClass* found = nullptr;
    for (TextLabelClass* line = MessageList; line != nullptr; line = static_cast<TextLabelClass*>(line->Get_Next())) {
        // ID and full name must both match: for the name "Bob", a line starting "Bobby:" fails at
        // the colon test.
        if (line->UserData2 == id && std::equal(prefix, prefix + prefix_length - 1, line->Text) &&
            line->Text[prefix_length - 1] == u':') {
            found = line;
            break;
        }
    }
    if (found == nullptr) {
        return false;
    }
    // Every line's text is one of the list's buffers.
    WideChar* line = const_cast<WideChar*>(found->Text);
    WideChar* part = line + prefix_length;
    const std::u16string clean = Printable(text);
    text = clean.c_str();
    // With the addition held to MaxChars, the front cut below asks for no more than the old part
    // holds.
    const int32_t added = std::min(int32_t(clean.size()), std::max(MaxChars, 0));
    const int32_t part_length = int32_t(Wide_Length(part));
    if (part_length + added >= MaxChars) {
        // With MaxChars 112, a part of 100 and 20 to add, at least 100 - 112 + 20 = 8 units leave
        // the front, more when the next break lies further on.
        Trim_Message(nullptr, part, part_length - MaxChars + added, part_length, false);
    } else {
        const int32_t prefix_width = Width_Of(prefix);
        // Each pass drops ten units or more, or all that is left, so the loop ends. If the new
        // text alone is too wide, the old part is emptied.
        while (*part != 0 && prefix_width + Width_Of(part) + Width_Of(text, added) >= Width) {
            const int32_t length = int32_t(Wide_Length(part));
            if (Trim_Message(nullptr, part, 10, std::max(10, length), false) == 0) {
                break;
            }
        }
    }
    Append_At(line, int32_t(Wide_Length(line)), text, added);
    found->UserData1 = timeout == -1 ? 0 : TickCount.Value() + timeout;
    found->Flag_To_Redraw();
    return true;
}

int32_t MessageListClass::Typed_Limit() const
{
    return EditMaxChars;
}

TextLabelClass* MessageListClass::Add_Edit(int32_t scheme, uint32_t style, const WideChar* prefix, char cursor_char,
                                           int32_t width, int32_t max_chars)
{
    if (IsEdit) {
        if (EditLabel != nullptr) {
            EditLabel->Set_Focus();
        }
        return nullptr;
    }
    // An edit line in the list's first row needs that row, so a full list gives up its oldest
    // line.
    if (AdjustEdit != 0 && MaxMessages > 0 && Num_Messages() + 1 > MaxMessages) {
        Remove_Oldest();
    }
    EditCursor = WideChar(int16_t(int8_t(cursor_char)));
    EditInitPos = int32_t(Wide_Copy(EditBuf, prefix, BUFFER_SIZE));
    EditCurPos = EditInitPos;
    OverflowBuf[0] = 0;
    // The tightest limit wins: MaxChars 112 allows 111, a max_chars of 40 lowers that to 40, and a
    // prefix of 140 units leaves 161 - 140 = 21.
    EditMaxChars = MaxChars - 1;
    if (max_chars >= 0) {
        EditMaxChars = std::min(EditMaxChars, max_chars);
    }
    // The prefix and what is typed share the one buffer.
    EditMaxChars = std::max(0, std::min(EditMaxChars, LAST_UNIT - EditInitPos));

    EditLabel = new TextLabelClass(EditBuf, EditX, EditY, scheme, style | LINE_STYLE);
    EditLabel->PixWidth = width > 0 ? width : Width;
    IsEdit = true;
    EditLabel->Set_Focus();
    if (AdjustEdit != 0) {
        Compute_Y();
        // Close_Edit gives this back, so opening and closing must stay paired.
        --MaxMessages;
    }
    return EditLabel;
}

void MessageListClass::Close_Edit()
{
    if (!IsEdit) {
        return;
    }
    // IsEdit is cleared before Compute_Y so that the messages move up into the freed row. EditBuf
    // is left untouched: after INPUT_COMPLETE, Get_Edit_Buf still yields the typed text.
    IsEdit = false;
    delete EditLabel;
    EditLabel = nullptr;
    if (AdjustEdit != 0) {
        Compute_Y();
        ++MaxMessages;
    }
}

void MessageListClass::Remove_Edit()
{
    Close_Edit();
}

void MessageListClass::Set_Edit_Focus()
{
    if (IsEdit && EditLabel != nullptr) {
        EditLabel->Set_Focus();
    }
}

bool MessageListClass::Has_Edit_Focus() const
{
    return IsEdit && EditLabel != nullptr && EditLabel->Has_Focus();
}

void MessageListClass::Set_Edit_Color(int32_t scheme)
{
    if (IsEdit && EditLabel != nullptr) {
        EditLabel->ColorScheme = scheme;
    }
}

WideChar* MessageListClass::Get_Edit_Buf()
{
    return EditBuf + EditInitPos;
}

bool MessageListClass::Manage()
{
    const int32_t now = TickCount.Value();
    bool any = false;
    TextLabelClass* line = MessageList;
    while (line != nullptr) {
        // The next line is fetched first, because Remove_Line deletes the current one.
        auto* next = static_cast<TextLabelClass*>(line->Get_Next());
        // A line due at tick 500 is still kept at 500 and goes at 501.
        if (line->UserData1 != 0 && line->UserData1 < now) {
            Remove_Line(line);
            any = true;
        }
        line = next;
    }
    if (any) {
        Compute_Y();
    }
    return any;
}

int32_t MessageListClass::Input(int32_t& key, WideChar character)
{
    // A given character skips the key decoding altogether.
    if (character == 0) {
        if (key == 0) {
            return INPUT_NONE;
        }
        // With the release bit masked off, pressing and releasing a mouse button are treated
        // alike.
        const int32_t button = key & ~KeyboardClass::RELEASE_BIT;
        if (button == KeyboardClass::MOUSE_LEFT || button == KeyboardClass::MOUSE_RIGHT) {
            if (button == KeyboardClass::MOUSE_RIGHT && IsEdit) {
                Close_Edit();
                return INPUT_CHANGED;
            }
            return INPUT_NONE;
        }
    }
    if (!IsEdit) {
        return INPUT_NONE;
    }
    if (character == 0) {
        const WideChar c = Keyboard != nullptr ? WideChar(uint8_t(Keyboard->To_Edit_Char(uint16_t(key)))) : 0;
        const int32_t low = key & 0xFF;
        // A digit passes even with bit 0x1000 set, while other printable characters need both bits
        // of 0x9000 clear. Codes 13, 8 and 27 are read from the low byte.
        if ((key & 0x1000) != 0 && c >= u'0' && c <= u'9') {
            key &= ~0x1000;
            character = c;
        } else if ((key & 0x9000) == 0 && c >= 32) {
            character = c;
        } else if (low == 13 || low == 8 || low == 27) {
            character = WideChar(low);
        } else {
            // An open edit line also swallows keys it cannot use, so the caller finds key at 0.
            key = 0;
            return INPUT_NONE;
        }
    }
    key = 0;
    switch (character) {
    case 8:
        Set_Edit_Focus();
        // Stopping at EditInitPos protects the prefix.
        if (EditCurPos > EditInitPos) {
            EditBuf[--EditCurPos] = 0;
            return INPUT_CHANGED;
        }
        return INPUT_NONE;
    case 13:
        // Enter on an empty line ends like Escape, so INPUT_COMPLETE means that something was
        // typed.
        if (Typed() == 0) {
            Close_Edit();
            return INPUT_CHANGED;
        }
        if (Typed() < MaxChars - 1 && EditCurPos < LAST_UNIT) {
            EditBuf[EditCurPos++] = u' ';
            EditBuf[EditCurPos] = 0;
        }
        Close_Edit();
        return INPUT_COMPLETE;
    case 27:
        Close_Edit();
        return INPUT_CHANGED;
    default:
        break;
    }
    Set_Edit_Focus();
    if (character < 32) {
        return INPUT_NONE;
    }
    if (Typed() < Typed_Limit() && EditCurPos < LAST_UNIT) {
        // The character is stored first so that the whole line, prefix included, can be measured;
        // if it is too wide, it is taken back.
        EditBuf[EditCurPos++] = character;
        EditBuf[EditCurPos] = 0;
        if (Width_Of(EditBuf) < Width - 10) {
            return INPUT_CHAR;
        }
        EditBuf[--EditCurPos] = 0;
    }
    if (EnableOverflow == 0) {
        return INPUT_NONE;
    }
    // The front of the typed text moves to OverflowBuf and the new character follows what remains.
    // With 111 typed, a range of 80 to 100 and the last blank in it at the 95th unit, 95 units
    // move out, 16 stay and the character makes 17.
    EditCurPos -= Trim_Message(OverflowBuf, EditBuf + EditInitPos, OverflowStart, OverflowEnd, true);
    if (Typed() < Typed_Limit() && EditCurPos < LAST_UNIT) {
        EditBuf[EditCurPos++] = character;
        EditBuf[EditCurPos] = 0;
    }
    return INPUT_OVERFLOW;
}

void MessageListClass::Draw()
{
    Surface* surface = DrawingSurface;
    if (IsEdit && EditLabel != nullptr) {
        EditLabel->Draw_Me(true);
        // The cursor stands right behind the typed text and disappears once the limit is reached
        // or the focus is lost.
        if (EditCursor != 0 && Typed() < Typed_Limit() && EditLabel->Has_Focus() && surface != nullptr) {
            TRect<int32_t> window(0, 0, surface->Get_Width(), surface->Get_Height());
            Point2D at;
            Text_Print(at, u"%c", surface, window, Point2D(EditLabel->X + Width_Of(EditBuf), EditLabel->Y),
                       EditLabel->ColorScheme, 0, EditLabel->Style, int(EditCursor));
        }
    }
    if (MessageList != nullptr) {
        MessageList->Draw_All(true);
    }
}

void MessageListClass::Set_Width(int32_t width)
{
    Mono_Printf("MessageListClass::Set_Width(%d)\n", width - 8);
    Width = width - 8;
    // Lines already wrapped keep their breaks; the new width counts for texts measured later.
    for (TextLabelClass* line = MessageList; line != nullptr; line = static_cast<TextLabelClass*>(line->Get_Next())) {
        line->PixWidth = Width;
    }
    if (EditLabel != nullptr) {
        EditLabel->PixWidth = Width;
    }
}
