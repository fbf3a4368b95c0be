/*
 * Serialises a DialogTemplate into bytes in the same field order that Parse_Dialog_Template reads,
 * so the two must change together. The helpers only append to one vector, whose size doubles as
 * the offset from the template's start.
 */
#include "platform/win32/user/dialog_template_writer.h"

#include "foundation/byte_order.h"

namespace {

void Text(std::vector<uint8_t>& out, const std::u16string& text)
{
    for (char16_t unit : text) {
        Append_LE16(out, uint16_t(unit));
    }
    Append_LE16(out, 0);
}

void Name(std::vector<uint8_t>& out, const DialogName& name)
{
    // The ordinal wins when both are set. With neither, Text writes only its terminating 0, which
    // is the form for no name.
    if (name.Ordinal != 0) {
        Append_LE16(out, DLG_NAME_ORDINAL);
        Append_LE16(out, name.Ordinal);
    } else {
        Text(out, name.Text);
    }
}

void Align(std::vector<uint8_t>& out)
{
    // An offset of 30 grows to 32, one of 32 stays.
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
}

void Place(std::vector<uint8_t>& out, int16_t x, int16_t y, int16_t width, int16_t height)
{
    // The cast keeps the bit pattern: -1 is written as 0xFFFF and read back as -1.
    for (int16_t v : {x, y, width, height}) {
        Append_LE16(out, uint16_t(v));
    }
}

}  // namespace

std::vector<uint8_t> Write_Dialog_Template(const DialogTemplate& dialog)
{
    std::vector<uint8_t> out;
    const bool ex = dialog.Extended;
    if (ex) {
        Append_LE16(out, DLGTEMPLATEEX_VERSION);
        Append_LE16(out, DLGTEMPLATEEX_SIGNATURE);
        Append_LE32(out, dialog.HelpId);
        Append_LE32(out, dialog.ExStyle);
        Append_LE32(out, dialog.Style);
    } else {
        Append_LE32(out, dialog.Style);
        Append_LE32(out, dialog.ExStyle);
    }
    Append_LE16(out, uint16_t(dialog.Items.size()));
    Place(out, dialog.X, dialog.Y, dialog.Width, dialog.Height);
    Name(out, dialog.Menu);
    Name(out, dialog.Class);
    Text(out, dialog.Title);
    // The style bit decides, not HasFont, because the parser tests the same bit to know whether a
    // font block follows.
    if ((dialog.Style & DS_SETFONT) != 0) {
        Append_LE16(out, dialog.PointSize);
        if (ex) {
            Append_LE16(out, dialog.Weight);
            out.push_back(dialog.Italic);
            out.push_back(dialog.Charset);
        }
        Text(out, dialog.Typeface);
    }
    for (const DialogItem& item : dialog.Items) {
        // Padding goes before each item, so none follows the creation data of the last one.
        Align(out);
        if (ex) {
            Append_LE32(out, item.HelpId);
            Append_LE32(out, item.ExStyle);
            Append_LE32(out, item.Style);
        } else {
            Append_LE32(out, item.Style);
            Append_LE32(out, item.ExStyle);
        }
        Place(out, item.X, item.Y, item.Width, item.Height);
        if (ex) {
            Append_LE32(out, item.Id);
        } else {
            Append_LE16(out, uint16_t(item.Id));
        }
        Name(out, item.Class);
        Name(out, item.Title);
        Append_LE16(out, uint16_t(item.CreationData.size()));
        out.insert(out.end(), item.CreationData.begin(), item.CreationData.end());
    }
    return out;
}
