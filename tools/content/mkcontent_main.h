/*
 * Turns command-line arguments into generated content in memory, then lists it, writes it, or does
 * both. Mkcontent_Main parses the arguments, fills one FileList from either a profile or a world
 * file, prints the listing if asked, and hands the list to Write_Output last. Errors travel up as
 * a text in a shared string and end in Fail, whose result becomes the exit code.
 */
#pragma once
// mkcontent: writes a generated profile, one world, an archive or a manifest.
// Kept apart from its main so that tests run it.
#include <cstdio>
#include <string>
#include <vector>

#include "content_gen.h"
#include "foundation/crc.h"
#include "io/file/mix_writer.h"
#include "io/file/tool_file_writer.h"

namespace mkcontent {

inline const char* const Usage =
    "usage:\n"
    "  mkcontent --profile tiny|battle|demo --out DIR [--mix NAME] [--manifest]\n"
    "      writes every file of the profile as the whole of DIR (a folder of\n"
    "      generated files is replaced once the new one is complete); --mix packs\n"
    "      them into DIR/NAME instead; --manifest prints name, size and CRC-32 of\n"
    "      each file\n"
    "  mkcontent --world FILE [--rules tiny|demo] --out DIR\n"
    "      writes the world's scenario file <NAME>.MAP into DIR\n"
    "  mkcontent --help\n";

// Returns 1 so that a caller can report and leave in one statement, as in "return Fail(error)".
inline int Fail(const std::string& message)
{
    std::fprintf(stderr, "mkcontent: %s\n", message.c_str());
    return 1;
}

// The files into out: with mix, their archive into the folder; else a
// profile as the whole folder, a world as one file in it.
inline bool Write_Output(content::FileList& files, const std::string& out, const std::string& mix, bool profile,
                         std::string& error)
{
    if (!mix.empty()) {
        std::vector<MixMember> members;
        for (content::GeneratedFile& file : files) {
            // Moves the bytes out, so the entries in files keep their names but must not be read
            // for content after this.
            members.push_back({file.Name, std::move(file.Bytes)});
        }
        content::GeneratedFile archive{mix, {}};
        if (!Build_Mix_Image(members, MixWriteOptions{}, archive.Bytes)) {
            error = "cannot build the archive " + mix;
            return false;
        }
        return content::Write_Into_Folder(archive, out, error);
    }
    if (profile) {
        return content::Write_Folder(files, out, error);
    }
    // Relies on the world branch having pushed exactly one file; at() would throw on an empty
    // list.
    return content::Write_Into_Folder(files.at(0), out, error);
}

}  // namespace mkcontent

inline int Mkcontent_Main(int argc, char** argv)
{
    using mkcontent::Fail;
    std::string profile, world, rules, out, mix;
    bool manifest = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            // Advances the loop's own i, so the value is not parsed again as an option. It is
            // taken as it stands, even if it begins with dashes.
            into = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(mkcontent::Usage, stdout);
            return 0;
        }
        bool ok = true;
        if (arg == "--profile") ok = value(profile);
        else if (arg == "--world") ok = value(world);
        else if (arg == "--rules") ok = value(rules);
        else if (arg == "--out") ok = value(out);
        else if (arg == "--mix") ok = value(mix);
        else if (arg == "--manifest") manifest = true;
        else return Fail("unknown argument '" + arg + "'\n" + mkcontent::Usage);
        if (!ok) return Fail(arg + " needs a value");
    }
    // Equal means both or neither were given: with both, false == false; with neither, true ==
    // true. An empty value counts as not given.
    if (profile.empty() == world.empty()) {
        return Fail(std::string("give one of --profile and --world\n") + mkcontent::Usage);
    }
    // With --manifest alone the run only prints the listing and writes no files.
    if (out.empty() && !manifest) return Fail("--out DIR is needed");

    content::FileList files;
    std::string error;
    if (!profile.empty()) {
        if (!content::Generate_Profile(profile, files, &error)) return Fail(error);
    } else {
        std::string text;
        if (!ToolFile::Read(world, text, error)) return Fail(error);
        content::GeneratedFile map;
        if (!content::Generate_World(text, map, &error, rules)) return Fail(world + ": " + error);
        files.push_back(std::move(map));
    }
    // The listing first: a listing that cannot be printed leaves no output.
    if (manifest) {
        for (const content::GeneratedFile& file : files) {
            // A fresh accumulator for each file keeps its CRC independent of the files before it.
            CRCAccumulator crc;
            crc.Add_Buffer(file.Bytes.data(), int32_t(file.Bytes.size()));
            // The CRC is padded to eight uppercase hex digits, so 0x1A2B prints as 00001A2B.
            std::printf("%s %zu %08X\n", file.Name.c_str(), file.Bytes.size(), unsigned(crc.Value()));
        }
        if (!ToolFile::Flush_Standard_Output(error)) return Fail(error);
    }
    // Has to follow the listing also because packing an archive empties the byte buffers that the
    // sizes and CRCs are taken from.
    if (!out.empty() && !mkcontent::Write_Output(files, out, mix, !profile.empty(), error)) return Fail(error);
    return 0;
}
