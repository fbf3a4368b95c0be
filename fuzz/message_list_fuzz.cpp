// The message list under sequences of messages, appends, edit lines, keys,
// expiry, draws and set-ups with arbitrary names, texts and key codes
// (tools/message_list_ops.h): no overrun, and every line and the edit text
// stay within their buffers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "display/drawing_surface.h"
#include "foundation/clock.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_writer.h"
#include "io/file/ram_file.h"
#include "ui/gadgets/text_label.h"
#include "ui/message_list.h"

#include "../tests/graphics/convert_helpers.h"
#include "../tools/message_list_ops.h"
#include "fuzz_check.h"

namespace {

// Time moves only when OP_MANAGE adds to this. It isn't set back between inputs, so a later input
// starts at whatever time the earlier ones reached.
uint32_t Now = 0;
uint32_t Clock()
{
    return Now;
}

// Reads past the end give zeros instead of failing, so an operation cut short by the end of the
// input still runs with zero arguments. Done is asked only between operations.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : Data(data), Size(size) {}
    bool Done() const { return At >= Size; }
    uint8_t Byte() { return At < Size ? Data[At++] : 0; }
    uint16_t Word() { return uint16_t(Byte() | Byte() << 8); }
    std::string Name()
    {
        // Length 0 to 399, whatever is left of the input: a word of 1000 gives 200 characters.
        // Zero bytes may fall inside, and a callee given c_str() sees the name end at the first
        // one.
        std::string name(Word() % 400, '\0');
        for (char& c : name) c = char(Byte());
        return name;
    }
    std::u16string Text()
    {
        std::u16string text(Word() % 400, u'\0');
        for (char16_t& c : text) c = Word();
        return text;
    }

private:
    const uint8_t* Data;
    size_t Size;
    size_t At = 0;
};

// The printer owns GameFont: both live as long as the process.
struct Screen {
    Screen()
    {
        Use_565();
        GameText = new BitText;
        FontDescription description;
        description.BytesPerRow = 1;
        description.Rows = 2;
        description.LineHeight = 6;
        // Only codes 32 to 126 get a glyph, so texts also hold characters the font lacks. Widths
        // run from 1 to 5 (space: 1 + 32 % 5 = 3), which makes line widths depend on the text.
        for (WideChar c = 32; c < 127; ++c) {
            FontGlyph glyph;
            glyph.Code = c;
            glyph.Width = uint8_t(1 + c % 5);
            glyph.Bitmap = {0xF0, 0x90};
            description.Glyphs.push_back(glyph);
        }
        std::vector<uint8_t> bytes = Build_Range_Font(description);
        RAMFileClass file(bytes.data(), int32_t(bytes.size()));
        delete GameFont;
        GameFont = new BitFont;
        Check(GameFont->Load(file));
        DrawingSurface = new BSurface(640, 120, 2);
        // With the list's time taken from Now, expiry follows the input's bytes and not the speed
        // of the machine.
        Set_Clock_Source(&Clock);
    }
};

// Also reached through OP_INIT in mid-sequence, so a set-up can meet a list that already holds
// lines and an edit text.
void Init(uint8_t config)
{
    switch (config % 3) {
    case 0:
        MessageList.Init(0, 0, 6, 98, 18, -1, -1, true, 20, 98, 640);
        break;
    case 1:
        MessageList.Init(3, 10, 14, 111, 18, 3, 100, true, 5, 30, 60);
        break;
    default:
        MessageList.Init(0, 0, 2, 20, 18, -1, -1, false, 0, 0, 200);
        break;
    }
}

// Bit 7 of the ID picks the null name, so 0x85 goes in without a name and 0x05 with one. The
// pointer borrows from name, which must outlive the call.
const char* Name_Or_Null(const std::string& name, uint8_t id)
{
    return (id & 0x80) != 0 ? nullptr : name.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static Screen screen;
    Reader in(data, size);
    Init(in.Byte());
    while (!in.Done()) {
        switch (in.Byte() % OP_COUNT) {
        case OP_ADD_MESSAGE: {
            // Fields go into locals first, and at most one read stays in the call itself: C++
            // leaves the order of argument evaluation open, and two reads there could swap fields.
            const std::string name = in.Name();
            const uint8_t id = in.Byte();
            const std::u16string text = in.Text();
            const int32_t scheme = in.Byte() % 4;
            const uint32_t style = in.Word();
            // The signed cast lets negative timeouts through: 0xFFFF becomes -1.
            const int32_t timeout = int16_t(in.Word());
            MessageList.Add_Message(Name_Or_Null(name, id), id, text.c_str(), scheme, style, timeout,
                                    (in.Byte() & 1) != 0);
            break;
        }
        case OP_CONCAT_MESSAGE: {
            const std::string name = in.Name();
            const uint8_t id = in.Byte();
            const std::u16string text = in.Text();
            MessageList.Concat_Message(Name_Or_Null(name, id), id, text.c_str(), int16_t(in.Word()));
            break;
        }
        case OP_ADD_EDIT: {
            const int32_t scheme = in.Byte() % 4;
            const uint32_t style = in.Word();
            const std::u16string prefix = in.Text();
            const char cursor = char(in.Byte());
            const int32_t width = int16_t(in.Word());
            MessageList.Add_Edit(scheme, style, prefix.c_str(), cursor, width, int16_t(in.Word()));
            break;
        }
        case OP_INPUT: {
            int32_t key = in.Word();
            MessageList.Input(key, in.Word());
            break;
        }
        case OP_MANAGE:
            // The clock moves before Manage runs, by 0 to 65535, so one step may expire nothing or
            // many lines at once.
            Now += in.Word();
            MessageList.Manage();
            break;
        case OP_REMOVE_EDIT:
            MessageList.Remove_Edit();
            break;
        case OP_DRAW:
            MessageList.Draw();
            break;
        case OP_INIT:
            Init(in.Byte());
            break;
        default:
            // Widths of 0 to 999 include none at all and more than the 640 pixels of the surface.
            MessageList.Set_Width(in.Word() % 1000);
            break;
        }
        // Checked after every operation, so a failure points at the one that caused it. The strict
        // comparison leaves room for the terminating zero.
        for (const GadgetClass* line = MessageList.MessageList; line != nullptr; line = line->Get_Next()) {
            Check(Wide_Length(static_cast<const TextLabelClass*>(line)->Text) < MessageListClass::BUFFER_SIZE);
        }
        Check(Wide_Length(MessageList.EditBuf) < MessageListClass::BUFFER_SIZE);
        Check(Wide_Length(MessageList.OverflowBuf) < MessageListClass::BUFFER_SIZE);
        Check(MessageList.Num_Messages() <= MessageListClass::MAX_LINES + 1);
    }
    // The list is global and outlives this call, so it ends on the set-up of case 0 in Init,
    // whatever the input chose last.
    MessageList.Init(0, 0, 6, 98, 18, -1, -1, true, 20, 98, 640);
    return 0;
}
