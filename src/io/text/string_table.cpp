/*
 * Keeps one process-wide table of display texts and answers lookups by label. A load picks the
 * compiled or the text form, gathers its labels in a temporary list and moves them into the table
 * only when reading succeeded. The labels are then sorted, which the binary search of a fetch
 * depends on. Shutdown drops the texts but keeps the file name, the modes and the load hooks, so
 * that a mode change can load the same file again. The functions at the end convert between narrow
 * and wide characters.
 */
#include "io/text/string_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <forward_list>
#include <string>
#include <vector>

#include "foundation/debug.h"
#include "foundation/wide_string.h"
#include "io/file/bare_name.h"
#include "io/file/game_file.h"
#include "io/file/raw_file.h"
#include "io/text/string_file.h"

namespace {

constexpr WideChar FATAL_TEXT[] = u"***FATAL*** String Manager failed to initilaized properly";
constexpr int32_t MISSING_TEXT_SIZE = 258;

// A label owns the Count entries that start at First in Strings and Extras. With Count 0, First
// may equal the size of those arrays, so it must not be used as an index.
struct StringLabel {
    char Name[STRING_LABEL_MAX + 1];
    int32_t Count;
    int32_t First;
};

struct StringTable {
    bool Loaded = false;
    // Separate from Loaded, which stays set after a failed load too: while this is false a fetch
    // gives the fatal text.
    bool HaveArrays = false;
    std::string File;
    int32_t Language = 0;
    int32_t MaxLabelLen = 0;
    std::vector<StringLabel> Labels;
    // Strings and Extras grow together, so one index serves both.
    std::vector<std::u16string> Strings;
    std::vector<std::string> Extras;  // empty: none
    // List nodes do not move, so a text handed out stays valid while later misses add more.
    std::forward_list<std::array<WideChar, MISSING_TEXT_SIZE>> MissingTexts;
    bool ReverseWords = false;
    bool TextFallback = true;
    std::vector<void (*)()> Hooks;
    StringTableLoadResult LastLoad;
};

StringTable& Table()
{
    static StringTable table;
    return table;
}

struct LanguageRow {
    int32_t ID;
    const char* Name;
    const char* Code;
    const char* Letter;
};

constexpr LanguageRow Languages[] = {
    {0, "US", "us", "e"},       {1, "UK", "uk", "e"},        {2, "German", "ge", "g"},
    {3, "French", "fr", "f"},   {4, "Spanish", "sp", "s"},   {5, "Italian", "it", "i"},
    {6, "Japanese", "ja", "j"}, {7, "Jabberwockie", "jb", "e"}, {8, "Korean", "ko", "k"},
    {9, "Chinese", "ch", "c"},  {10, "Unknown", nullptr, nullptr},
};

const LanguageRow* Find_Language(int32_t id)
{
    for (const LanguageRow& row : Languages) {
        // The last row ends the search, so identifier 10 gives null like one outside the table.
        if (row.ID == 10) {
            break;
        }
        if (row.ID == id) {
            return &row;
        }
    }
    return nullptr;
}

// Folds only A to Z and compares all other characters as unsigned bytes. The sort in Store and the
// search in StringTable_Fetch must share this order, or labels would be missed.
int Compare_No_Case(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int ca = (*a >= 'A' && *a <= 'Z') ? *a - 'A' + 'a' : static_cast<unsigned char>(*a);
        const int cb = (*b >= 'A' && *b <= 'Z') ? *b - 'A' + 'a' : static_cast<unsigned char>(*b);
        if (ca != cb || ca == 0) {
            return ca - cb;
        }
    }
}

std::string Compiled_Name(const char* name)
{
    std::string compiled = name;
    const size_t dot = compiled.find_last_of('.');
    const size_t folder = compiled.find_last_of("/\\:");
    // A dot starts an extension only when it follows the last folder separator: "texts.txt" gives
    // "texts.csf", but "v1.0/texts" gives "v1.0/texts.csf".
    if (dot != std::string::npos && (folder == std::string::npos || dot > folder)) {
        compiled.resize(dot);
    }
    return compiled + ".csf";
}

bool Read_Whole_File(const char* name, std::string& text)
{
    RawFileClass file(name);
    if (!file.Open(FILE_READ)) {
        return false;
    }
    const int32_t size = file.Size();
    text.resize(static_cast<size_t>(size > 0 ? size : 0));
    const bool whole = file.Read(text.data(), static_cast<int32_t>(text.size())) == static_cast<int32_t>(text.size());
    file.Close();
    return whole;
}

// Moves the texts out of labels, so the caller must not use them afterwards. A speech name that
// fails the bare file name check is stored as an empty one, which keeps Extras level with Strings.
void Store(StringTable& table, std::vector<StringFileLabel>& labels)
{
    for (StringFileLabel& label : labels) {
        // The zero-filled record supplies the terminator after at most STRING_LABEL_MAX copied
        // characters.
        StringLabel record{};
        const size_t length = std::min<size_t>(label.Name.size(), STRING_LABEL_MAX);
        std::memcpy(record.Name, label.Name.data(), length);
        record.Count = static_cast<int32_t>(label.Values.size());
        record.First = static_cast<int32_t>(table.Strings.size());
        table.MaxLabelLen = std::max(table.MaxLabelLen, static_cast<int32_t>(length));
        for (StringFileValue& value : label.Values) {
            table.Strings.push_back(std::move(value.Text));
            table.Extras.push_back(Is_Bare_File_Name(value.Extra, STRING_EXTRA_MAX) ? std::move(value.Extra) : std::string());
        }
        table.Labels.push_back(record);
    }
    std::sort(table.Labels.begin(), table.Labels.end(),
              [](const StringLabel& a, const StringLabel& b) { return Compare_No_Case(a.Name, b.Name) < 0; });
}

// Once a compiled header could be read, the text form is no longer tried, even when the counts or
// the records then fail.
bool Load_Labels(StringTable& table, const char* name, std::vector<StringFileLabel>& labels)
{
    StringTableLoadResult& result = table.LastLoad;
    const std::string compiled = Compiled_Name(name);
    GameFileClass file(compiled.c_str());
    CSFHeader header;
    bool have_compiled = false;
    if (file.Is_Available(0) && file.Open(FILE_READ)) {
        have_compiled = Read_CSF_Header(file, header);
        file.Close();
    }
    if (have_compiled) {
        // No more records than the file can hold.
        const int64_t size = file.Size();
        // A file of 1,200 bytes allows at most 100 labels and 150 values whatever its header says;
        // a negative count becomes 0.
        const int32_t label_count = static_cast<int32_t>(std::clamp<int64_t>(header.LabelCount, 0, size / CSF_LABEL_RECORD_MIN));
        const int32_t string_count = static_cast<int32_t>(std::clamp<int64_t>(header.StringCount, 0, size / CSF_VALUE_RECORD_MIN));
        if (label_count == 0 || string_count == 0) {
            return false;
        }
        // Set before the records are read: if that fails, a fetch gives the missing text instead
        // of the fatal one.
        table.HaveArrays = true;
        table.Language = header.Language;
        if (!file.Open(FILE_READ) || !Read_CSF_Header(file, header)) {
            file.Close();
            return false;
        }
        result.Read = true;
        result.Compiled = true;
        const bool whole = Read_CSF_Labels(file, label_count, string_count, labels, &result.End);
        file.Close();
        result.Labels = static_cast<int32_t>(labels.size());
        return whole;
    }
    if (!table.TextFallback) {
        return false;
    }
    std::string text;
    if (!Read_Whole_File(name, text)) {
        return false;
    }
    table.HaveArrays = true;
    result.Read = true;
    const bool whole = Read_Text_String_File(text.data(), text.size(), table.ReverseWords, labels);
    result.Labels = static_cast<int32_t>(labels.size());
    result.End = {whole ? CSFStop::End : CSFStop::Cut, static_cast<int64_t>(text.size())};
    return whole;
}

// Without a change nothing is freed, so texts handed out stay valid. The reload also happens when
// the earlier load failed, since Loaded stays set: turning the text fallback on thus tries the
// same file again.
void Set_Mode(bool StringTable::*mode, bool on)
{
    StringTable& table = Table();
    if (table.*mode == on) {
        return;
    }
    const bool reload = table.Loaded && !table.File.empty();
    StringTable_Shutdown();
    table.*mode = on;
    if (reload) {
        // A copy, because StringTable_Load assigns its argument to table.File.
        const std::string name = table.File;
        StringTable_Load(name.c_str());
    }
}

}  // namespace

int32_t StringTable_Load(const char* name)
{
    StringTable& table = Table();
    if (table.Loaded) {
        return 1;
    }
    table.Loaded = true;
    table.MaxLabelLen = 0;
    table.LastLoad = {};
    table.File = name != nullptr ? name : "";
    if (table.File.empty()) {
        return 0;
    }
    std::vector<StringFileLabel> labels;
    if (!Load_Labels(table, table.File.c_str(), labels)) {
        return 0;
    }
    Store(table, labels);
    Mono_Printf("MaxLabelLen = %d\n", table.MaxLabelLen);
    Mono_Printf("Language: %s\n", Language_Name(table.Language));
    // The table is complete at this point, so a hook can already fetch texts.
    for (void (*hook)() : table.Hooks) {
        hook();
    }
    return 1;
}

const WideChar* StringTable_Fetch(const char* label, const char* source_file, int32_t line, const char** extra)
{
    if (extra != nullptr) {
        *extra = nullptr;
    }
    StringTable& table = Table();
    if (!table.HaveArrays) {
        return FATAL_TEXT;
    }
    if (label == nullptr) {
        label = "";
    }
    // Finds the first label not below the wanted one. The name must be compared again, since a
    // miss lands on a neighbour or on the end.
    const auto hit = std::lower_bound(table.Labels.begin(), table.Labels.end(), label,
                                      [](const StringLabel& a, const char* b) { return Compare_No_Case(a.Name, b) < 0; });
    // A label without values has no text of its own: it must not show its
    // neighbour's.
    if (hit != table.Labels.end() && Compare_No_Case(hit->Name, label) == 0 && hit->Count > 0) {
        if (extra != nullptr && !table.Extras[hit->First].empty()) {
            *extra = table.Extras[hit->First].c_str();
        }
        return table.Strings[hit->First].c_str();
    }

    std::array<WideChar, MISSING_TEXT_SIZE>& text = table.MissingTexts.emplace_front();
    static constexpr char prefix[] = "MISSING:'";
    size_t at = 0;
    for (const char* p = prefix; *p != 0; ++p) {
        text[at++] = static_cast<WideChar>(*p);
    }
    // Leaves room for the quote and the terminator: after the 9 prefix characters a label can fill
    // places 9 to 255, which is 247 characters, with the quote at 256 and the 0 at 257.
    for (const char* p = label; *p != 0 && at < MISSING_TEXT_SIZE - 2; ++p) {
        text[at++] = static_cast<WideChar>(static_cast<unsigned char>(*p));
    }
    text[at++] = u'\'';
    text[at] = 0;
    Mono_Printf("***NO_STRING*** '%s' -> file:%s line:%d\n", label, source_file != nullptr ? source_file : "", line);
    return text.data();
}

const StringTableLoadResult& StringTable_Load_Result()
{
    return Table().LastLoad;
}

// Pointers from StringTable_Fetch, speech names included, end here. Loaded must be cleared as
// well, or the next StringTable_Load would return at once.
void StringTable_Shutdown()
{
    StringTable& table = Table();
    table.Labels = {};
    table.Strings = {};
    table.Extras = {};
    table.MissingTexts.clear();
    table.HaveArrays = false;
    table.Language = 0;
    table.Loaded = false;
}

void StringTable_Set_Reverse_Words(bool on)
{
    Set_Mode(&StringTable::ReverseWords, on);
}

void StringTable_Set_Text_Fallback(bool on)
{
    Set_Mode(&StringTable::TextFallback, on);
}

bool StringTable_Reverse_Words()
{
    return Table().ReverseWords;
}

bool StringTable_Text_Fallback()
{
    return Table().TextFallback;
}

bool StringTable_Is_Loaded()
{
    return Table().Loaded;
}

int32_t StringTable_Language()
{
    return Table().Language;
}

void StringTable_Add_Load_Hook(void (*hook)())
{
    std::vector<void (*)()>& hooks = Table().Hooks;
    if (hook != nullptr && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) {
        hooks.push_back(hook);
    }
}

const char* Language_Name(int32_t id)
{
    const LanguageRow* row = Find_Language(id);
    return row != nullptr ? row->Name : "unknown";
}

bool Language_Letter_Is_E()
{
    const LanguageRow* row = Find_Language(Table().Language);
    // Setting bit 0x20 turns an ASCII capital into its small letter. An identifier without a row
    // counts as "e".
    return row == nullptr || row->Letter == nullptr || (row->Letter[0] | 0x20) == 'e';
}

bool Is_Narrow_Text(const WideChar* text)
{
    for (; text != nullptr && *text != 0; ++text) {
        if (*text > 0xFF) {
            return false;
        }
    }
    return true;
}

void Narrow_To_Wide(WideChar* destination, const char* source, int32_t max)
{
    if (destination == nullptr) {
        return;
    }
    int32_t count = 0;
    // A negative max switches the limit off, so the destination must then hold the whole source. A
    // null source gives an empty text.
    for (; source != nullptr && source[count] != 0 && (max < 0 || count < max); ++count) {
        destination[count] = Narrow_To_Wide_Char(source[count]);
    }
    destination[count] = 0;
}

void Wide_To_Narrow(char* destination, const WideChar* source, int32_t max)
{
    if (destination == nullptr) {
        return;
    }
    int32_t count = 0;
    for (; source != nullptr && source[count] != 0 && (max < 0 || count < max); ++count) {
        destination[count] = Wide_To_Narrow_Char(source[count]);
    }
    destination[count] = 0;
}

WideChar* Convert_To_Wide_Temp(const char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    // 1,023 characters and the terminator fill one buffer exactly; the ninth call writes over the
    // first one's text.
    thread_local WideChar buffers[8][1024];
    thread_local int next = 0;
    WideChar* buffer = buffers[next];
    next = (next + 1) % 8;
    Narrow_To_Wide(buffer, text, 1023);
    return buffer;
}
