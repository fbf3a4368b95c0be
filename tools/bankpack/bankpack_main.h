/*
 * Turns WAV files into a sample bank and prints the contents of an existing one. Bankpack_Main
 * picks the command by its first argument; Create passes each file through Read_Sample, collects
 * the results in memory and writes the two bank files last, while List opens a bank through the
 * audio library's own reader. Helpers hand back the reason for a failure in a string, and the
 * commands turn it into an exit code: 0 for success, 1 for a failed run, 2 for a wrong command
 * line. No state outlives a call.
 */
#pragma once
// The bankpack tool's commands, kept apart from its main so that tests run
// them.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "audio/audio_format.h"
#include "audio/ima_adpcm_encoder.h"
#include "audio/sample_bank.h"
#include "audio/sample_bank_writer.h"
#include "audio/wave_header.h"
#include "io/file/bare_name.h"
#include "io/file/ram_file.h"
#include "io/file/tool_file_writer.h"

namespace bankpack {

inline const char* const Usage =
    "usage:\n"
    "  bankpack create BANK [--short] [--adpcm [BLOCK]] FILE.wav...\n"
    "      writes BANK.idx and BANK.bag: one sample per WAV file (8- or 16-bit PCM or\n"
    "      IMA ADPCM, mono or stereo), named after the file without its folder and\n"
    "      extension (at most 15 characters); --adpcm encodes the 16-bit PCM files as\n"
    "      IMA ADPCM in blocks of BLOCK bytes (default 512 a channel); --short writes\n"
    "      32-byte entries, which hold no IMA ADPCM\n"
    "  bankpack list BANK\n"
    "      prints the entries as the game reads them: name, offset, size, rate,\n"
    "      channels, bits or \"ima\", block size; a damaged bank or an entry that\n"
    "      cannot play fails the listing\n";

// Returns the exit code, so that a command can report and leave in one statement.
inline int Fail(const std::string& message)
{
    std::fprintf(stderr, "bankpack: %s\n", message.c_str());
    return 1;
}

// Prints the usage after the message and returns 2, which lets a script tell a mistyped command
// from a bank that failed.
inline int Bad_Arguments(const std::string& message)
{
    std::fprintf(stderr, "bankpack: %s\n%s", message.c_str(), Usage);
    return 2;
}

// Standard output is buffered, so a failed write, to a full disk for instance, may show only at
// the flush; without this step a truncated listing could still exit with 0.
inline int Finish()
{
    std::string error;
    if (!ToolFile::Flush_Standard_Output(error)) {
        return Fail(error);
    }
    return 0;
}

// The sample name of a file: its last part without the extension.
inline std::string Sample_Name(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // Only the last extension goes: "fx/boom.old.wav" gives "boom.old". A dot in first place is
    // kept, since removing from it would leave an empty name.
    if (dot != std::string::npos && dot != 0) {
        name.erase(dot);
    }
    return name;
}

// Changes ASCII letters only, whatever the locale; Create uses the result as its key for finding
// duplicate names.
inline std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return text;
}

// One WAV file as a bank sample; false with the reason.
inline bool Read_Sample(const std::string& path, int32_t adpcm_block, SampleBankSample& sample, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!ToolFile::Read(path, bytes, error)) {
        return false;
    }
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    file.Open(FILE_READ);
    AudioFormat format{};
    int32_t size = 0;
    if (bytes.size() > size_t(INT32_MAX) || !AudioFormat_Read_Wave(&file, &format, &size)) {
        error = path + " is not a WAV file of a playable format";
        return false;
    }
    sample.Name = Sample_Name(path);
    if (!Is_Bare_File_Name(sample.Name, SAMPLE_NAME_LENGTH - 1)) {
        error = path + ": the sample name \"" + sample.Name + "\" is not a bare name of 1 to 15 characters";
        return false;
    }
    sample.Rate = format.Rate;
    // Reading the header has left the file at the start of the sound data, so Offset and size cut
    // out just the samples, without header or trailing chunks.
    sample.Data.assign(bytes.begin() + file.Offset, bytes.begin() + file.Offset + size);
    // 8-bit PCM is the case with neither the 16-bit nor the ADPCM flag set; it is stored as it is,
    // even under --adpcm.
    sample.Flags = format.Channels == 2 ? SAMPLE_STEREO : 0;
    // Data that is already ADPCM keeps its own block size and is not encoded again, so adpcm_block
    // has no effect on it.
    if (format.Compression == AUDIO_IMA_ADPCM) {
        sample.Flags |= SAMPLE_IMA_ADPCM;
        sample.BlockSize = format.BlockSize;
    } else if (format.BytesPerSample == 2) {
        sample.Flags |= SAMPLE_16BIT;
        if (adpcm_block > 0) {
            std::vector<int16_t> samples(sample.Data.size() / 2);
            for (size_t i = 0; i < samples.size(); ++i) {
                // WAV stores the low byte first: the bytes 0x34 0x12 become 0x1234 on any host.
                samples[i] = int16_t(uint16_t(sample.Data[2 * i] | sample.Data[2 * i + 1] << 8));
            }
            // The option counts bytes a channel, the bank whole blocks: 512 gives 512 for mono and
            // 1024 for stereo.
            const int32_t block = adpcm_block * format.Channels;
            std::vector<uint8_t> encoded;
            if (!Encode_IMA_ADPCM(samples.data(), int32_t(samples.size()) / format.Channels, format.Channels, block,
                                  encoded)) {
                error = "the block size " + std::to_string(adpcm_block) +
                        " is not 4 bytes a channel of header and whole groups of 4";
                return false;
            }
            sample.Data = encoded;
            // Keeps the stereo bit but drops SAMPLE_16BIT, which described the data before
            // encoding.
            sample.Flags = (sample.Flags & SAMPLE_STEREO) | SAMPLE_IMA_ADPCM;
            sample.BlockSize = block;
        }
    }
    return true;
}

// All inputs are read and checked before the first write, so a bad file leaves an existing bank
// untouched. Options may stand among the file names and apply to all of them.
inline int Create(int argc, char** argv)
{
    if (argc < 3) {
        return Bad_Arguments("create needs a bank name");
    }
    const std::string bank = argv[2];
    bool short_layout = false;
    int32_t adpcm_block = 0;
    std::vector<std::string> files;
    for (int i = 3; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--short") {
            short_layout = true;
        } else if (word == "--adpcm") {
            adpcm_block = 512;
            int64_t value = 0;
            // The block size is optional: "--adpcm 1024 a.wav" consumes the number, while "--adpcm
            // a.wav" keeps 512 and leaves the word to be read as a file.
            if (i + 1 < argc && ToolFile::Parse_Number(argv[i + 1], 1, 32768, value)) {
                adpcm_block = int32_t(value);
                ++i;
            }
        } else if (word.rfind("--", 0) == 0) {
            return Bad_Arguments("unknown option '" + word + "'");
        } else {
            files.push_back(word);
        }
    }
    if (files.empty()) {
        return Bad_Arguments("create needs at least one WAV file");
    }
    std::vector<SampleBankSample> samples;
    std::set<std::string> names;
    for (const std::string& path : files) {
        SampleBankSample sample;
        std::string error;
        if (!Read_Sample(path, adpcm_block, sample, error)) {
            return Fail(error);
        }
        // Names are compared without case, so "Boom.wav" and "old/boom.wav" collide; the bank
        // itself keeps the spelling of the file.
        if (!names.insert(Lower(sample.Name)).second) {
            return Fail("two files give the sample name \"" + sample.Name + "\"");
        }
        // Tested on the finished sample, which catches both files encoded here and those that were
        // ADPCM from the start.
        if (short_layout && (sample.Flags & SAMPLE_IMA_ADPCM) != 0) {
            return Fail(path + ": --short entries cannot hold IMA ADPCM");
        }
        samples.push_back(sample);
    }
    std::vector<uint8_t> index;
    std::vector<uint8_t> data;
    if (!Write_Sample_Bank(samples, short_layout ? SAMPLE_BANK_SHORT_LAYOUT : 0, index, data)) {
        return Fail("the samples do not fit in one bank");
    }
    std::string error;
    if (!ToolFile::Write(bank + ".bag", data, error) || !ToolFile::Write(bank + ".idx", index, error)) {
        return Fail(error);
    }
    return 0;
}

inline int List(int argc, char** argv)
{
    if (argc != 3) {
        return Bad_Arguments("list takes one bank name");
    }
    const std::string bank = argv[2];
    std::vector<uint8_t> index;
    std::vector<uint8_t> data;
    std::string error;
    if (!ToolFile::Read(bank + ".idx", index, error) || !ToolFile::Read(bank + ".bag", data, error)) {
        return Fail(error);
    }
    // Must come before the casts below, which narrow both sizes to 32 bits.
    if (index.size() > size_t(INT32_MAX) || data.size() > size_t(INT32_MAX)) {
        return Fail(bank + " is too large for a sample bank");
    }
    SampleBank* opened = SampleBank_Open_Files(new RAMFileClass(index.data(), int32_t(index.size())),
                                               new RAMFileClass(data.data(), int32_t(data.size())), nullptr);
    if (opened == nullptr) {
        return Fail(bank + ".idx is not a sample bank index, or is cut short");
    }
    int bad = 0;
    for (int32_t i = 0; i < SampleBank_Count(opened); ++i) {
        const SampleBankEntry* entry = SampleBank_Entry(opened, i);
        AudioFormat format{};
        SampleBank_Get_Format(opened, i, &format);
        char bits[8];
        std::snprintf(bits, sizeof(bits), "%d", format.BytesPerSample * 8);
        std::printf("%-15s %10d %10d %6d %d %-3s %5d\n", SampleBank_Name(opened, i), entry->Offset, entry->Size,
                    entry->Rate, format.Channels, format.Compression == AUDIO_IMA_ADPCM ? "ima" : bits,
                    entry->BlockSize);
        // An empty entry is still printed and the loop goes on, so one run reports every such
        // entry.
        if (entry->Size == 0) {
            std::fprintf(stderr, "bankpack: entry %d (%s) cannot play\n", i, SampleBank_Name(opened, i));
            ++bad;
        }
    }
    SampleBank_Close(opened);
    // Flushed even after bad entries, so that the rows reach the reader; either problem makes the
    // exit code 1.
    const int flushed = Finish();
    return bad != 0 ? 1 : flushed;
}

inline int Bankpack_Main(int argc, char** argv)
{
    if (argc < 2) {
        return Bad_Arguments("no command");
    }
    const std::string command = argv[1];
    if (command == "--help") {
        std::fputs(Usage, stdout);
        return Finish();
    }
    if (command == "create") {
        return Create(argc, argv);
    }
    if (command == "list") {
        return List(argc, argv);
    }
    return Bad_Arguments("unknown command '" + command + "'");
}

}  // namespace bankpack
