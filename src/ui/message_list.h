#pragma once
#include <cstdint>

#include "foundation/wide_char.h"

class TextLabelClass;

// The lines of text over the game view (system and trigger messages, chat
// from other players, each with an optional "name:" prefix and an expiry),
// and the one line the local player types a chat message on. Texts and
// names arrive from other machines: every copy is bounded by its buffer.
class MessageListClass {
public:
    enum : int32_t {
        MAX_LINES = 14,
        // UTF-16 units of a line's buffer, the terminator included.
        BUFFER_SIZE = 162,
        MAX_CHARS = 112,
        // Characters of one line's text, the prefix not counted.
        MAX_LINE_TEXT = 111,
        // A sender's name is cut to the house-name limit.
        MAX_NAME = 20,
        LINE_HEIGHT = 19,
        // Messages carry this style bit: a translucent box behind the text.
        LINE_STYLE = 0x8000,
    };
    // Results of Input.
    enum : int32_t { INPUT_NONE, INPUT_CHAR, INPUT_CHANGED, INPUT_COMPLETE, INPUT_OVERFLOW };

    MessageListClass();
    ~MessageListClass();
    MessageListClass(const MessageListClass&) = delete;
    MessageListClass& operator=(const MessageListClass&) = delete;

    // Empties the list and the edit line and sets it up. An edit position
    // of (-1, -1) puts the edit line on the list's first row.
    void Init(int32_t x, int32_t y, int32_t max_msg, int32_t maxchars, int32_t ignored, int32_t edit_x,
              int32_t edit_y, bool overflow_on, int32_t over_start, int32_t over_end, int32_t width = 640);
    // Timeout in 16-ms ticks, -1 never. A text too wide for one line goes
    // on as further lines with the same prefix. The first line, null when
    // nothing could be shown.
    TextLabelClass* Add_Message(const char* name, int32_t id, const WideChar* text, int32_t scheme,
                                uint32_t style, int32_t timeout, bool quiet);
    const WideChar* Get_Message(int32_t id) const;
    TextLabelClass* Get_Label(int32_t id) const;
    // Appends to the shown message of that sender and ID, cutting its front
    // to keep it within MaxChars and the width.
    bool Concat_Message(const char* name, int32_t id, const WideChar* text, int32_t timeout);

    // Opens the edit line after the prefix (null when already open: it then
    // takes the focus). A width of 0 or less: the list's. `max_chars` >= 0
    // limits the typed characters further.
    TextLabelClass* Add_Edit(int32_t scheme, uint32_t style, const WideChar* prefix, char cursor_char,
                             int32_t width, int32_t max_chars = -1);
    void Remove_Edit();
    void Set_Edit_Focus();
    bool Has_Edit_Focus() const;
    void Set_Edit_Color(int32_t scheme);
    // The typed text after the prefix.
    WideChar* Get_Edit_Buf();

    // Removes what expired; true when anything did.
    bool Manage();
    // A key code (cleared when the list takes it) or a character: one of
    // the INPUT_ results.
    int32_t Input(int32_t& key, WideChar character = 0);
    void Draw();
    // Message lines, and the edit line when it takes a row.
    int32_t Num_Messages() const;
    void Set_Width(int32_t width);

    // Cuts the front of `text` at a blank or control character found from
    // `min` on (forward) or from `max` down (backward), else at `min`; the
    // cut part goes to dest (BUFFER_SIZE units) when given. The count cut.
    static int32_t Trim_Message(WideChar* dest, WideChar* text, int32_t min, int32_t max, bool backward);

    TextLabelClass* MessageList = nullptr;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t MaxMessages = 0;
    int32_t MaxChars = 0;
    int32_t Height = LINE_HEIGHT;
    uint8_t EnableOverflow = 0;
    // An edit line (a chat or beacon text) is open: typed characters reach
    // the keyboard queue.
    bool IsEdit = false;
    uint8_t AdjustEdit = 0;
    int32_t EditX = 0;
    int32_t EditY = 0;
    TextLabelClass* EditLabel = nullptr;
    WideChar EditBuf[BUFFER_SIZE] = {};
    WideChar OverflowBuf[BUFFER_SIZE] = {};
    int32_t EditCurPos = 0;
    int32_t EditInitPos = 0;
    WideChar EditCursor = 0;
    int32_t OverflowStart = 0;
    int32_t OverflowEnd = 0;
    int32_t Width = 0;
    WideChar MessageBuffers[MAX_LINES][BUFFER_SIZE] = {};
    uint16_t BufferAvail[MAX_LINES] = {};
    // The most characters the open edit line takes.
    int32_t EditMaxChars = 0;
    // The open line edits a beacon's text (0) or a chat message (1).
    int32_t EditKind = 1;

private:
    void Compute_Y();
    void Remove_Line(TextLabelClass* line);
    bool Remove_Oldest();
    int32_t Typed() const { return EditCurPos - EditInitPos; }
    int32_t Typed_Limit() const;
    void Close_Edit();
};

// The message list of the game view.
inline MessageListClass MessageList;
