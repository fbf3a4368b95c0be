// mkcontent: writes a generated profile, one world, an archive or a manifest.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content_gen.h"
#include "foundation/crc.h"
#include "io/file/mix_writer.h"

namespace {

const char* const Usage =
    "usage:\n"
    "  mkcontent --profile tiny|battle|demo --out DIR [--mix NAME] [--manifest]\n"
    "      writes every file of the profile into DIR; --mix packs them into DIR/NAME\n"
    "      instead; --manifest prints name, size and CRC-32 of each file\n"
    "  mkcontent --world FILE [--rules tiny|demo] --out DIR\n"
    "      writes the world's scenario file <NAME>.MAP into DIR\n"
    "  mkcontent --help\n";

int Fail(const std::string& message)
{
    std::fprintf(stderr, "mkcontent: %s\n", message.c_str());
    return 1;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string profile, world, rules, out, mix;
    bool manifest = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        }
        bool ok = true;
        if (arg == "--profile") ok = value(profile);
        else if (arg == "--world") ok = value(world);
        else if (arg == "--rules") ok = value(rules);
        else if (arg == "--out") ok = value(out);
        else if (arg == "--mix") ok = value(mix);
        else if (arg == "--manifest") manifest = true;
        else return Fail("unknown argument '" + arg + "'\n" + Usage);
        if (!ok) return Fail(arg + " needs a value");
    }
    if (profile.empty() == world.empty()) return Fail(std::string("give one of --profile and --world\n") + Usage);
    if (out.empty() && !manifest) return Fail("--out DIR is needed");

    content::FileList files;
    std::string error;
    if (!profile.empty()) {
        if (!content::Generate_Profile(profile, files, &error)) return Fail(error);
    } else {
        std::ifstream file(world, std::ios::binary);
        if (!file) return Fail("cannot read " + world);
        std::ostringstream text;
        text << file.rdbuf();
        content::GeneratedFile map;
        if (!content::Generate_World(text.str(), map, &error, rules)) return Fail(world + ": " + error);
        files.push_back(std::move(map));
    }
    if (manifest) {
        for (const content::GeneratedFile& file : files) {
            CRCAccumulator crc;
            crc.Add_Buffer(file.Bytes.data(), int32_t(file.Bytes.size()));
            std::printf("%s %zu %08X\n", file.Name.c_str(), file.Bytes.size(), unsigned(crc.Value()));
        }
    }
    if (out.empty()) return 0;
    std::error_code code;
    std::filesystem::create_directories(out, code);
    if (!mix.empty()) {
        std::vector<MixMember> members;
        for (content::GeneratedFile& file : files) members.push_back({file.Name, file.Bytes});
        if (!Write_Mix_File((out + "/" + mix).c_str(), members, MixWriteOptions{})) return Fail("cannot write " + mix);
        return 0;
    }
    for (const content::GeneratedFile& file : files) {
        if (!Write(out + "/" + file.Name, file.Bytes)) return Fail("cannot write " + out + "/" + file.Name);
    }
    return 0;
}
