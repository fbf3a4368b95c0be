/*
 * Turns the bytes of a dialog template, plain or extended, into a DialogTemplate record.
 * Parse_Dialog_Template walks them strictly front to back through one TemplateReader, so the order
 * of the reads is the format itself. A read past the end makes the reader fail for good and yields
 * zeros or nothing, which lets the parser read whole runs of fields and test Good() only at a few
 * points. The caller's record is assigned only after the last item has been read.
 */
#include <algorithm>

#include "foundation/byte_order.h"
#include "platform/win32/user/dialog.h"

namespace {

// Reads the template's fields in order; every read is checked against the
// end, and a failed one leaves the reader failed.
class TemplateReader {
public:
    TemplateReader(const uint8_t* data, size_t size) : Data(data), Size(size) {}

    bool Good() const { return Ok; }
    size_t Left() const { return Size - Position; }

    uint16_t U16()
    {
        if (!Take(2)) {
            return 0;
        }
        return Read_LE16(Data + Position - 2);
    }

    uint32_t U32()
    {
        if (!Take(4)) {
            return 0;
        }
        return Read_LE32(Data + Position - 4);
    }

    uint8_t U8()
    {
        if (!Take(1)) {
            return 0;
        }
        return Data[Position - 1];
    }

    int16_t S16() { return int16_t(U16()); }

    // A zero-ended UTF-16 string.
    std::u16string Text()
    {
        std::u16string text;
        // A failed U16 also gives 0, so the loop ends at the terminator or at the end of the data;
        // Good() tells the two apart afterwards.
        for (char16_t unit = char16_t(U16()); Ok && unit != 0; unit = char16_t(U16())) {
            text.push_back(unit);
        }
        return text;
    }

    DialogName Name()
    {
        DialogName name;
        const uint16_t first = U16();
        if (first == DLG_NAME_ORDINAL) {
            // An ordinal of 0 after the marker gives the same record as no name at all.
            name.Ordinal = U16();
        } else if (first != 0) {
            // This unit was consumed by the test above, so it has to be put in front of the rest.
            name.Text.push_back(char16_t(first));
            name.Text += Text();
        }
        return name;
    }

    std::vector<uint8_t> Bytes(size_t count)
    {
        if (!Take(count)) {
            return {};
        }
        return std::vector<uint8_t>(Data + Position - count, Data + Position);
    }

    // To the next 4-byte boundary from the template's start.
    void Align()
    {
        // At position 18 this is (4 - 2) % 4 = 2; the outer modulo turns 4 into 0 at position 20.
        // Padding cut short by the end is no failure in itself, the next read is.
        const size_t padding = (4 - Position % 4) % 4;
        Take(std::min(padding, Left()));
    }

private:
    bool Take(size_t count)
    {
        // Compared with what is left, since Position + count could wrap. Position never passes
        // Size, so Left() cannot underflow.
        if (!Ok || count > Left()) {
            Ok = false;
            return false;
        }
        Position += count;
        return true;
    }

    const uint8_t* Data;
    size_t Size;
    size_t Position = 0;
    bool Ok = true;
};

// The least bytes an item can take (a plain header, two empty names and a
// zero count), which bounds the item count a template can hold.
constexpr size_t Smallest_Item = sizeof(DLGITEMTEMPLATE) + 6;

void Read_Item(TemplateReader& in, bool extended, DialogItem& item)
{
    in.Align();
    if (extended) {
        // The extended form stores the extended style before the style, the plain form the other
        // way round.
        item.HelpId = in.U32();
        item.ExStyle = in.U32();
        item.Style = in.U32();
    } else {
        item.Style = in.U32();
        item.ExStyle = in.U32();
    }
    item.X = in.S16();
    item.Y = in.S16();
    item.Width = in.S16();
    item.Height = in.S16();
    item.Id = extended ? in.U32() : in.U16();
    item.Class = in.Name();
    item.Title = in.Name();
    const uint16_t data_size = in.U16();
    item.CreationData = in.Bytes(data_size);
}

}  // namespace

bool Parse_Dialog_Template(const void* data, size_t size, DialogTemplate& out)
{
    if (data == nullptr) {
        return false;
    }
    TemplateReader in(static_cast<const uint8_t*>(data), size);
    DialogTemplate dialog;
    // These four bytes are either version and signature or the plain form's style, so they are
    // read as halves and joined again below: 0x00C0 and 0x80C8 give the style 0x80C800C0.
    const uint16_t version = in.U16();
    const uint16_t signature = in.U16();
    dialog.Extended = in.Good() && version == DLGTEMPLATEEX_VERSION && signature == DLGTEMPLATEEX_SIGNATURE;
    if (dialog.Extended) {
        dialog.HelpId = in.U32();
        dialog.ExStyle = in.U32();
        dialog.Style = in.U32();
    } else {
        dialog.Style = uint32_t(version) | (uint32_t(signature) << 16);
        dialog.ExStyle = in.U32();
    }
    const uint16_t count = in.U16();
    dialog.X = in.S16();
    dialog.Y = in.S16();
    dialog.Width = in.S16();
    dialog.Height = in.S16();
    dialog.Menu = in.Name();
    dialog.Class = in.Name();
    dialog.Title = in.Text();
    if ((dialog.Style & DS_SETFONT) != 0) {
        dialog.HasFont = true;
        dialog.PointSize = in.U16();
        if (dialog.Extended) {
            dialog.Weight = in.U16();
            dialog.Italic = in.U8();
            dialog.Charset = in.U8();
        }
        dialog.Typeface = in.Text();
    }
    // Checked before the resize, so a large count in a short template allocates no items: at 24
    // bytes each, 3 items need at least 72 bytes left.
    if (!in.Good() || size_t(count) * Smallest_Item > in.Left()) {
        return false;
    }
    dialog.Items.resize(count);
    for (DialogItem& item : dialog.Items) {
        Read_Item(in, dialog.Extended, item);
        if (!in.Good()) {
            return false;
        }
    }
    out = std::move(dialog);
    return true;
}
