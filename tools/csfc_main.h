/*
 * Reads a command line and either compiles a text string file into the binary table form or loads
 * a table and prints chosen labels in UTF-8. Csfc_Main sorts options from plain arguments and
 * hands them to Compile or Print, whose result becomes the exit status: 0 for success, 1 for work
 * that failed, 2 for a command line it can't use. Errors and notes go to stderr, so stdout carries
 * just the printed texts or the requested help. Print works on the process-wide string table,
 * which must be configured before loading and shut down after the last fetch.
 */
#pragma once
// The csfc tool's commands, kept apart from its main so that tests run them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "io/file/tool_file_writer.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"

namespace csfc {

inline const char* const Usage =
    "usage:\n"
    "  csfc compile TEXTFILE OUTPUT [--version N] [--language N]\n"
    "      compiles a text string file into the compiled form (version 3, language 0 by default)\n"
    "  csfc print NAME LABEL... [--jabber] [--no-text]\n"
    "      loads the table as the game does (NAME with the extension .csf, else the text file\n"
    "      NAME) and prints each label's text in UTF-8, with its speech file name in brackets;\n"
    "      --jabber reverses the words of text-file texts, --no-text never reads the text file;\n"
    "      when reading stops before the file's end, says how many labels were read and why\n";

// Walks the text up to its zero terminator; a null pointer gives an empty string. Looking ahead at
// text[1] stays in bounds, since at worst it reads the terminator, which is no low surrogate.
inline std::string To_UTF8(const WideChar* text)
{
    std::string out;
    for (; text != nullptr && *text != 0; ++text) {
        uint32_t c = *text;
        if (c >= 0xD800 && c < 0xDC00 && text[1] >= 0xDC00 && text[1] < 0xE000) {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. The extra step past the low half keeps it from being encoded again
            // on the next turn.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[1] - 0xDC00);
            ++text;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // Shifts bind tighter than & and |, so the top bits are moved down before they are
            // masked and tagged: 0xE9 becomes C3 A9.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Returns the failure status so that callers can report and leave in one statement.
inline int Fail(const std::string& error)
{
    std::fprintf(stderr, "csfc: %s\n", error.c_str());
    return 1;
}

// Nothing is written until the input has parsed and holds at least one text, so a rejected input
// leaves the output path alone.
inline int Compile(const std::string& input, const std::string& output, int32_t version, int32_t language)
{
    std::string text;
    std::string error;
    if (!ToolFile::Read(input, text, error)) {
        return Fail(error);
    }
    std::vector<StringFileLabel> labels;
    if (!Read_Text_String_File(text.data(), text.size(), false, labels)) {
        std::fprintf(stderr, "csfc: %s ends inside a label (a missing END)\n", input.c_str());
        return 1;
    }
    // The loader refuses a table without labels or without texts.
    const bool texts = std::any_of(labels.begin(), labels.end(),
                                   [](const StringFileLabel& label) { return !label.Values.empty(); });
    // any_of is false for an empty list too, so this one test catches both a file without labels
    // and one whose labels all lack texts; the message then tells them apart.
    if (!texts) {
        std::fprintf(stderr, "csfc: %s has no %s: such a table does not load\n", input.c_str(),
                     labels.empty() ? "labels" : "texts");
        return 1;
    }
    const std::vector<uint8_t> image = Write_CSF_Image(labels, version, language);
    return ToolFile::Write(output, image, error) ? 0 : Fail(error);
}

// "N labels read, then ..." for a load that stopped before the file's end;
// empty for one that read to it.
inline std::string Stop_Note(const StringTableLoadResult& result)
{
    const std::string at = " at byte " + std::to_string(result.End.Offset);
    std::string why;
    switch (result.End.Stop) {
    case CSFStop::End:
        return "";
    case CSFStop::LabelCount:
        why = "as many as the header counts; the rest is not read";
        break;
    case CSFStop::UnknownTag:
        why = "then an unknown tag" + at + "; the rest is not read";
        break;
    case CSFStop::Cut:
        // Compiled tells which kind of file was being read: a byte offset is given for a compiled
        // table, while a text file can only have run out inside a label.
        why = result.Compiled ? "then a record cut short" + at : "then the end of the file inside a label";
        break;
    case CSFStop::TextCount:
        why = "then more texts than the header counts" + at;
        break;
    }
    return std::to_string(result.Labels) + (result.Labels == 1 ? " label" : " labels") + " read, " + why;
}

inline int Print(const std::string& name, const std::vector<std::string>& labels, bool jabber, bool text_file)
{
    // Both settings go in before the load, because they govern how the table is read.
    StringTable_Set_Reverse_Words(jabber);
    StringTable_Set_Text_Fallback(text_file);
    const bool loaded = StringTable_Load(name.c_str()) != 0;
    const StringTableLoadResult result = StringTable_Load_Result();
    // The note is built as a string of its own before the shutdown, as it is still printed
    // afterwards. If nothing was read it stays empty, and a failed load falls back on the general
    // message.
    const std::string note = result.Read ? Stop_Note(result) : "";
    if (!loaded) {
        std::fprintf(stderr, "csfc: cannot load a string table from %s: %s\n", name.c_str(),
                     note.empty() ? "missing, or without labels or texts" : note.c_str());
        StringTable_Shutdown();
        return 1;
    }
    for (const std::string& label : labels) {
        const char* extra = nullptr;
        const WideChar* text = StringTable_Fetch(label.c_str(), __FILE__, __LINE__, &extra);
        std::printf("%s: %s", label.c_str(), To_UTF8(text).c_str());
        if (extra != nullptr) {
            std::printf(" [%s]", extra);
        }
        std::printf("\n");
    }
    StringTable_Shutdown();
    // A table that loaded but stopped early still counts as success: its texts are printed, and
    // the note only warns on stderr.
    if (!note.empty()) {
        std::fprintf(stderr, "csfc: %s: %s\n", name.c_str(), note.c_str());
    }
    std::string error;
    // Buffered output may fail to arrive only when flushed, so the exit status waits for that.
    return ToolFile::Flush_Standard_Output(error) ? 0 : Fail(error);
}

}  // namespace csfc

inline int Csfc_Main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(csfc::Usage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const std::string command = argv[1];
    std::vector<std::string> args;
    // Kept in 64 bits, both of the same type, so that the conditional below can pass either one by
    // reference to the parser. The INT32_MAX limit there makes the later narrowing lossless.
    int64_t version = 3;
    int64_t language = 0;
    bool jabber = false;
    bool text_file = true;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, without its value, fails this test and drops to the unknown-option
        // branch, which prints the usage and returns 2.
        if ((arg == "--version" || arg == "--language") && i + 1 < argc) {
            if (!ToolFile::Parse_Number(argv[++i], 0, INT32_MAX, arg == "--version" ? version : language)) {
                std::fprintf(stderr, "csfc: %s takes a whole number from 0 to %d, not '%s'\n", arg.c_str(),
                             int(INT32_MAX), argv[i]);
                return 2;
            }
        } else if (arg == "--jabber") {
            jabber = true;
        } else if (arg == "--no-text") {
            text_file = false;
        } else if (arg.rfind("--", 0) == 0) {
            std::fputs(csfc::Usage, stderr);
            return 2;
        } else {
            args.push_back(arg);
        }
    }
    // Options are accepted with either command; those the chosen one doesn't use have no effect.
    if (command == "compile" && args.size() == 2) {
        return csfc::Compile(args[0], args[1], int32_t(version), int32_t(language));
    }
    if (command == "print" && args.size() >= 2) {
        return csfc::Print(args[0], {args.begin() + 1, args.end()}, jabber, text_file);
    }
    std::fputs(csfc::Usage, stderr);
    return 2;
}
