/*
 * Loads string tables from two forms, a compiled CSF file and a plain text file, into the same
 * list of labels with their values. For a CSF file, Read_CSF_Header comes first and leaves the
 * file at the first label, where Read_CSF_Labels goes on; the header's counts can serve as its
 * limits. For text, Read_Text_String_File takes lines from a TextSource and lets
 * Read_Quoted_String continue from the same position when a value spans lines. Both paths cut a
 * text at a character 0 and pass it through Clean_White_Space. Labels are appended as they are
 * completed, so those read before a failure stay in the list.
 */
#include "io/text/string_file.h"

#include <algorithm>

#include "foundation/byte_order.h"
#include "io/file/file.h"

namespace {

bool Is_Letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Besides the space this covers codes 9 to 13: tab, line feed, vertical tab, form feed and
// carriage return.
bool Is_Space(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Runs of blanks become one; blanks at the start, at the end and next to a
// line break or tab go. Line breaks and tabs stay.
void Clean_White_Space(std::u16string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c == u' ') {
            if (out.empty() || out.back() == u' ' || out.back() == u'\n' || out.back() == u'\t') {
                continue;
            }
        } else if (c == u'\n' || c == u'\t') {
            // Removing one space is enough, since the branch above never lets two stand together.
            // "a  b \n c" becomes "a b", the line break and "c".
            if (!out.empty() && out.back() == u' ') {
                out.pop_back();
            }
        }
        out.push_back(c);
    }
    if (!out.empty() && out.back() == u' ') {
        out.pop_back();
    }
    text.swap(out);
}

// Reverses every run of letters; an escape and a format field ("%" up to its
// letter) stay as they are. A word that began with a capital and ended in a
// small letter begins with a capital again.
void Reverse_Words(std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\') {
            // Steps over the backslash and the character after it, so the n of a "\n" escape is
            // not taken for part of a word. At the end of the text i may pass the size, which ends
            // the loop.
            i += 2;
        } else if (c == '%') {
            ++i;
            while (i < text.size() && !Is_Letter(text[i])) {
                ++i;
            }
            ++i;
        } else if (Is_Letter(c)) {
            size_t end = i;
            while (end < text.size() && Is_Letter(text[end])) {
                ++end;
            }
            const bool capital_first = c >= 'A' && c <= 'Z';
            const bool small_last = text[end - 1] >= 'a' && text[end - 1] <= 'z';
            std::reverse(text.begin() + static_cast<std::ptrdiff_t>(i), text.begin() + static_cast<std::ptrdiff_t>(end));
            // "Hello" is reversed to "olleH" and then becomes "Olleh". Both tests are needed
            // because the case shift below is only right for a small letter in front and a capital
            // at the end; "ABC" simply becomes "CBA".
            if (capital_first && small_last) {
                text[i] = static_cast<char>(text[i] - 'a' + 'A');
                text[end - 1] = static_cast<char>(text[end - 1] - 'A' + 'a');
            }
            i = end;
        } else {
            ++i;
        }
    }
}

// Widens byte by byte, resolving \n, \t and a backslash before any other
// character (which stands for itself).
std::u16string Resolve_Escapes(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the unsigned step a byte such as 0xE9 could be negative as a char and widen to
        // 0xFFE9 instead of 0x00E9.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            // A backslash with nothing after it is dropped.
            if (++i == text.size()) {
                break;
            }
            c = static_cast<unsigned char>(text[i]);
            c = c == 'n' ? '\n' : (c == 't' ? '\t' : c);
        }
        out.push_back(static_cast<char16_t>(c));
    }
    return out;
}

// Hands out one text either by line or by character. Both ways move the same Position, so a caller
// may switch between them at any point. The text is not copied and must outlive the object; a null
// text counts as empty.
class TextSource {
public:
    TextSource(const char* text, size_t length) : Text(text), Length(text != nullptr ? length : 0) {}

    bool Next_Line(std::string& line)
    {
        if (Position >= Length) {
            return false;
        }
        const char* start = Text + Position;
        const char* end = static_cast<const char*>(std::char_traits<char>::find(start, Length - Position, '\n'));
        const size_t count = end != nullptr ? static_cast<size_t>(end - start) : Length - Position;
        line.assign(start, count);
        // Steps over the line break, which is not part of the line returned. After a last line
        // without a break, Position ends at Length + 1, so the end tests compare by order and not
        // by equality.
        Position += count + 1;
        return true;
    }

    int Get() { return Position < Length ? static_cast<unsigned char>(Text[Position++]) : -1; }

private:
    const char* Text;
    size_t Length;
    size_t Position = 0;
};

// Everything up to 0x20 counts as blank, which also removes the carriage return that Next_Line
// leaves on a line ending in CR LF.
std::string Trimmed(const std::string& line)
{
    size_t begin = 0;
    size_t end = line.size();
    while (begin < end && static_cast<unsigned char>(line[begin]) <= 0x20) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(line[end - 1]) <= 0x20) {
        --end;
    }
    return line.substr(begin, end - begin);
}

// Setting bit 0x20 turns a capital into its small letter, so "END" and "End" match too. The line
// must already be trimmed.
bool Is_End(const std::string& line)
{
    return line.size() == 3 && (line[0] | 0x20) == 'e' && (line[1] | 0x20) == 'n' && (line[2] | 0x20) == 'd';
}

// Reads a value from after its opening quote: first the rest of its line
// (with its line break), then on through the text up to the closing quote,
// then the speech file name from the rest of that line.
void Read_Quoted_String(const std::string& first, TextSource& source, std::string& text, std::string& extra)
{
    size_t at = 0;
    // Joins the two inputs into one stream, so the code below need not know whether the closing
    // quote is on the first line or a later one.
    auto get = [&]() -> int {
        if (at < first.size()) {
            return static_cast<unsigned char>(first[at++]);
        }
        return source.Get();
    };
    bool escaped = false;
    for (int c = get(); c >= 0; c = get()) {
        // A line break inside the quotes becomes a space; a real break is written as the escape
        // "\n". Backslashes are kept here and resolved later by Resolve_Escapes.
        if (c == '\n') {
            c = ' ';
            escaped = false;
        } else if (c == '\\') {
            // Toggling tells an escaped quote from an escaped backslash: in \" the quote belongs
            // to the text, while in \\" the second backslash clears the flag and the quote closes
            // the value.
            escaped = !escaped;
        } else if (c == '"' && !escaped) {
            break;
        } else {
            if (Is_Space(c)) {
                c = ' ';
            }
            escaped = false;
        }
        // Characters past the limit are dropped, but reading goes on to the closing quote.
        // Otherwise the rest of the value would be taken for further lines of the label.
        if (text.size() < static_cast<size_t>(STRING_QUOTED_MAX)) {
            text.push_back(static_cast<char>(c));
        }
    }
    int c = get();
    while (c == ' ' || c == '\t' || c == '=') {
        c = get();
    }
    while ((c >= '0' && c <= '9') || Is_Letter(static_cast<char>(c)) || c == '_') {
        extra.push_back(static_cast<char>(c));
        c = get();
    }
    // Consumes the rest of the line with its break, so the next Next_Line starts on a fresh line.
    // For a value closed on its first line, the break added by the caller stops this loop before
    // it touches source.
    while (c >= 0 && c != '\n') {
        c = get();
    }
    // A name ending in a digit gets an "e": "abc01" becomes "abc01e", while "abc01b" stays as it
    // is.
    if (!extra.empty() && extra.back() >= '0' && extra.back() <= '9') {
        extra.push_back('e');
    }
}

}  // namespace

// The whole header is read and its magic checked before any field is set, so header is unchanged
// on failure. The numbers are little-endian, and a version below 2 gets language 0.
bool Read_CSF_Header(FileClass& file, CSFHeader& header)
{
    uint8_t bytes[CSF_HEADER_SIZE];
    if (file.Read(bytes, CSF_HEADER_SIZE) != CSF_HEADER_SIZE || Read_LE32(bytes) != CSF_MAGIC) {
        return false;
    }
    header.Version = static_cast<int32_t>(Read_LE32(bytes + 4));
    header.LabelCount = static_cast<int32_t>(Read_LE32(bytes + 8));
    header.StringCount = static_cast<int32_t>(Read_LE32(bytes + 12));
    header.Language = header.Version >= 2 ? static_cast<int32_t>(Read_LE32(bytes + 20)) : 0;
    return true;
}

// The file must stand at the first label. The result is true for a stop at the end, at the label
// limit or at an unknown tag, and false when a record is cut short or the text limit is reached.
// end may be null; otherwise it receives the reason and the offset of the record concerned.
bool Read_CSF_Labels(FileClass& file, int32_t max_labels, int32_t max_strings, std::vector<StringFileLabel>& labels,
                     CSFReadEnd* end)
{
    const int64_t start = file.Seek(0, FILE_SEEK_CURRENT);
    int64_t remaining = int64_t{file.Size()} - start;
    auto take = [&](void* out, int64_t count) {
        // Each count is compared with the bytes left before reading, so a length in the file that
        // is too large ends as a cut record. The 64-bit counts keep doubled 32-bit lengths from
        // overflowing.
        if (count > remaining || file.Read(out, static_cast<int32_t>(count)) != count) {
            return false;
        }
        remaining -= count;
        return true;
    };
    auto skip = [&](int64_t count) {
        if (count > remaining) {
            return false;
        }
        if (count > 0) {
            file.Seek(static_cast<int32_t>(count), FILE_SEEK_CURRENT);
            remaining -= count;
        }
        return true;
    };
    // Where the record being read starts.
    int64_t record = start;
    auto stop = [&](CSFStop why) {
        if (end != nullptr) {
            *end = {why, record};
        }
        return why == CSFStop::End || why == CSFStop::LabelCount || why == CSFStop::UnknownTag;
    };

    int32_t strings = 0;
    for (;;) {
        // remaining counts down to the end of the file, so this difference is the absolute offset
        // of the next unread byte.
        record = int64_t{file.Size()} - remaining;
        uint8_t head[12];
        // Fewer than 4 bytes left hold no record.
        if (remaining < 4) {
            return stop(CSFStop::End);
        }
        // What follows the last label the header counts is not read.
        if (static_cast<int32_t>(labels.size()) >= max_labels) {
            return stop(CSFStop::LabelCount);
        }
        if (!take(head, 4)) {
            return stop(CSFStop::Cut);
        }
        if (Read_LE32(head) != CSF_LABEL_TAG) {
            return stop(CSFStop::UnknownTag);
        }
        if (!take(head + 4, 8)) {
            return stop(CSFStop::Cut);
        }
        const uint32_t count = Read_LE32(head + 4);
        const uint32_t name_length = Read_LE32(head + 8);
        StringFileLabel label;
        // An overlong name is kept up to the limit and the rest skipped, so the next read still
        // starts on the values. A cut inside the name drops the label, as it has not been added
        // yet.
        label.Name.resize(std::min<uint32_t>(name_length, STRING_LABEL_MAX));
        if (!take(label.Name.data(), static_cast<int64_t>(label.Name.size())) ||
            !skip(int64_t{name_length} - static_cast<int64_t>(label.Name.size()))) {
            return stop(CSFStop::Cut);
        }
        label.Name.resize(label.Name.find('\0') != std::string::npos ? label.Name.find('\0') : label.Name.size());

        // The label keeps the values read before a stop inside it.
        CSFStop within = CSFStop::End;
        for (uint32_t v = 0; v < count && within == CSFStop::End; ++v) {
            record = int64_t{file.Size()} - remaining;
            uint8_t value_head[8];
            // strings runs on over all labels, so max_strings limits the whole file and not one
            // label.
            if (strings >= max_strings) {
                within = CSFStop::TextCount;
                break;
            }
            if (!take(value_head, 4)) {
                within = CSFStop::Cut;
                break;
            }
            const uint32_t tag = Read_LE32(value_head);
            if (tag != CSF_TEXT_TAG && tag != CSF_TEXT_EXTRA_TAG) {
                within = CSFStop::UnknownTag;
                break;
            }
            if (!take(value_head + 4, 4)) {
                within = CSFStop::Cut;
                break;
            }
            const uint32_t length = Read_LE32(value_head + 4);
            // Limiting the count before the buffer is made keeps the allocation small whatever
            // length the file states. The full length is still checked and skipped below.
            const uint32_t kept = std::min<uint32_t>(length, STRING_TEXT_MAX);
            std::vector<uint8_t> bytes(static_cast<size_t>(kept) * 2);
            if (int64_t{length} * 2 > remaining || !take(bytes.data(), static_cast<int64_t>(bytes.size())) ||
                !skip((int64_t{length} - kept) * 2)) {
                within = CSFStop::Cut;
                break;
            }
            StringFileValue value;
            for (uint32_t i = 0; i < kept; ++i) {
                const uint16_t stored = Read_LE16(bytes.data() + 2 * i);
                // No character is stored as 0; a character 0 would end the text anyway.
                if (stored == 0 || stored == 0xFFFF) {
                    break;
                }
                // Characters are stored with their bits inverted: 0xFFBE gives 0x0041, the letter
                // A. The mask is needed because ~ works on an int and sets the upper bits.
                value.Text.push_back(static_cast<char16_t>(~stored & 0xFFFF));
            }
            Clean_White_Space(value.Text);
            if (tag == CSF_TEXT_EXTRA_TAG) {
                uint8_t extra_head[4];
                if (!take(extra_head, 4)) {
                    within = CSFStop::Cut;
                    break;
                }
                const uint32_t extra_length = Read_LE32(extra_head);
                bool whole = true;
                // Unlike a name or a text, an extra string over the limit is not shortened but
                // left out. Its bytes are skipped so the next value is read from the right place.
                if (extra_length <= static_cast<uint32_t>(STRING_EXTRA_MAX)) {
                    value.Extra.resize(extra_length);
                    whole = take(value.Extra.data(), extra_length);
                    value.Extra.resize(value.Extra.find('\0') != std::string::npos ? value.Extra.find('\0')
                                                                                    : value.Extra.size());
                } else {
                    whole = skip(extra_length);
                }
                if (!whole) {
                    within = CSFStop::Cut;
                    break;
                }
            }
            label.Values.push_back(std::move(value));
            ++strings;
        }
        // Runs after a stop inside the label as well, before the reason is returned. A label cut
        // in its third value is therefore kept with two.
        labels.push_back(std::move(label));
        if (within != CSFStop::End) {
            return stop(within);
        }
    }
}

// A label is a name line, then quoted values, then a line "end". The result is true only if the
// text runs out between labels. If it runs out inside one, that label is dropped and the result is
// false; an unclosed quote ends this way too, since it uses up the rest of the text.
bool Read_Text_String_File(const char* text, std::size_t length, bool reverse_words,
                           std::vector<StringFileLabel>& labels)
{
    TextSource source(text, length);
    std::string line;
    for (;;) {
        if (!source.Next_Line(line)) {
            return true;
        }
        std::string name = Trimmed(line);
        if (name.empty() || name.compare(0, 2, "//") == 0) {
            continue;
        }
        StringFileLabel label;
        label.Name = name.substr(0, STRING_LABEL_MAX);
        for (;;) {
            if (!source.Next_Line(line)) {
                return false;
            }
            const std::string trimmed = Trimmed(line);
            if (!trimmed.empty() && trimmed[0] == '"') {
                std::string raw;
                StringFileValue value;
                // The opening quote is cut off, and the line break Next_Line removed is put back
                // so that Read_Quoted_String sees where the line ends.
                Read_Quoted_String(trimmed.substr(1) + '\n', source, raw, value.Extra);
                // Must come before the escapes are resolved, because Reverse_Words recognises an
                // escape by its backslash.
                if (reverse_words) {
                    Reverse_Words(raw);
                }
                value.Text = Resolve_Escapes(raw);
                // A character 0 ends the text as it ends a compiled one, so
                // both forms are cleaned and shown alike.
                value.Text.resize(std::min(value.Text.find(u'\0'), value.Text.size()));
                Clean_White_Space(value.Text);
                label.Values.push_back(std::move(value));
            } else if (Is_End(trimmed)) {
                break;
            }
        }
        labels.push_back(std::move(label));
    }
}
