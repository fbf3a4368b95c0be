#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FileClass;

// The two forms of a string table file.
//
// Compiled (little-endian): a 24-byte header {magic, version, label count,
// string count, unused, language}, then label records {tag " LBL", value
// count, name length, name} each followed by its value records {tag " RTS"
// or "WRTS", length in units, the UTF-16 units each bit-inverted, and with
// "WRTS" an extra length and the 8-bit speech file name}.
//
// Text: labels on lines of their own, their values on lines starting with a
// double quote (a value may run over several lines and be followed by its
// speech file name), each label closed by a line "END"; empty lines and
// lines starting with "//" between labels are skipped. In both forms a
// character 0 ends a text.
constexpr uint32_t CSF_MAGIC = 0x43534620;           // " FSC"
constexpr uint32_t CSF_LABEL_TAG = 0x4C424C20;       // " LBL"
constexpr uint32_t CSF_TEXT_TAG = 0x53545220;        // " RTS"
constexpr uint32_t CSF_TEXT_EXTRA_TAG = 0x53545257;  // "WRTS"
constexpr int32_t CSF_HEADER_SIZE = 24;
constexpr int32_t CSF_LABEL_RECORD_MIN = 12;  // a label record without name or values
constexpr int32_t CSF_VALUE_RECORD_MIN = 8;   // a value record without text

constexpr int32_t STRING_LABEL_MAX = 31;       // characters kept of a label name
constexpr int32_t STRING_TEXT_MAX = 32767;     // units kept of a compiled text
constexpr int32_t STRING_QUOTED_MAX = 4096;    // characters kept of a text-form value
constexpr int32_t STRING_EXTRA_MAX = 63;       // longest speech file name

struct StringFileValue {
    std::u16string Text;  // as shown: escapes resolved, white space cleaned
    std::string Extra;    // the speech file name, empty when none
};

struct StringFileLabel {
    std::string Name;
    std::vector<StringFileValue> Values;
};

struct CSFHeader {
    int32_t Version = 0;
    int32_t LabelCount = 0;
    int32_t StringCount = 0;
    int32_t Language = 0;  // 0 below version 2
};

// Reads the header at the file's position; false when it is short or the
// magic is wrong.
bool Read_CSF_Header(FileClass& file, CSFHeader& header);

// How reading the label records ended.
enum class CSFStop : uint8_t {
    End,         // the file ends between two records (or with fewer than 4 bytes)
    LabelCount,  // max_labels labels are read; what follows is not looked at
    UnknownTag,  // a label or value record starts with no tag of its kind
    Cut,         // a record is cut short, or its name or text runs past the file
    TextCount,   // the labels hold more than max_strings values
};

struct CSFReadEnd {
    CSFStop Stop = CSFStop::End;
    int64_t Offset = 0;  // where the record reading stopped at starts
};

// Reads the label records that follow the header until one of the stops
// above: true for the first three, false for a cut record or too many values.
// Names are cut to STRING_LABEL_MAX characters and texts to STRING_TEXT_MAX
// units, a longer speech name is dropped. What was read stays in labels, a
// label stopped inside with the values it got. end, when given, says how and
// where reading ended.
bool Read_CSF_Labels(FileClass& file, int32_t max_labels, int32_t max_strings, std::vector<StringFileLabel>& labels,
                     CSFReadEnd* end = nullptr);

// Reads the text form; true when the text ends between labels, false when it
// ends inside one (labels keeps the complete ones). With reverse_words the
// words of every value are reversed (a test mode that shows untranslated
// texts).
bool Read_Text_String_File(const char* text, std::size_t length, bool reverse_words,
                           std::vector<StringFileLabel>& labels);
