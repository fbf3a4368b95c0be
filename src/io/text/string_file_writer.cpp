/*
 * Turns labels held in memory into the bytes of a compiled string table, the header first and then
 * each label followed by its values, in one append-only pass.
 */
#include "io/text/string_file_writer.h"

#include "foundation/byte_order.h"

std::vector<uint8_t> Write_CSF_Image(const std::vector<StringFileLabel>& labels, int32_t version, int32_t language)
{
    std::vector<uint8_t> out;
    // The header precedes the records and needs the total over all labels, so the values are
    // counted first: labels with 2, 0 and 3 values give 5.
    size_t strings = 0;
    for (const StringFileLabel& label : labels) {
        strings += label.Values.size();
    }
    Append_LE32(out, CSF_MAGIC);
    Append_LE32(out, static_cast<uint32_t>(version));
    Append_LE32(out, static_cast<uint32_t>(labels.size()));
    Append_LE32(out, static_cast<uint32_t>(strings));
    Append_LE32(out, 0);
    Append_LE32(out, static_cast<uint32_t>(language));
    for (const StringFileLabel& label : labels) {
        Append_LE32(out, CSF_LABEL_TAG);
        Append_LE32(out, static_cast<uint32_t>(label.Values.size()));
        Append_LE32(out, static_cast<uint32_t>(label.Name.size()));
        out.insert(out.end(), label.Name.begin(), label.Name.end());
        for (const StringFileValue& value : label.Values) {
            // This choice and the extra block below must use the same test, since the tag alone
            // tells a reader whether a speech name follows.
            Append_LE32(out, value.Extra.empty() ? CSF_TEXT_TAG : CSF_TEXT_EXTRA_TAG);
            Append_LE32(out, static_cast<uint32_t>(value.Text.size()));
            for (const char16_t c : value.Text) {
                // The cast keeps the low 16 bits of the inverted int: 0x0041 is stored as 0xFFBE.
                Append_LE16(out, static_cast<uint16_t>(~c));
            }
            if (!value.Extra.empty()) {
                Append_LE32(out, static_cast<uint32_t>(value.Extra.size()));
                out.insert(out.end(), value.Extra.begin(), value.Extra.end());
            }
        }
    }
    return out;
}
