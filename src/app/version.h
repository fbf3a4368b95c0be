#pragma once
#include <cstdint>

// The program's version and the range of versions it plays with. The
// version file "VERSION.TXT" of the program folder is read once, when a
// version value is first asked for.
class VersionClass {
public:
    static constexpr int32_t NAME_SIZE = 30;
    static constexpr int32_t FILE_TEXT_SIZE = 16;
    // What both ends of the accepted range start at, and what Min_Version
    // and Max_Version answer.
    static constexpr uint32_t DEFAULT_RANGE = 0x20000;

    // Flag bits.
    enum : uint32_t {
        FLAG_NUMBER = 1,
        FLAG_MAJOR = 2,
        FLAG_MINOR = 4,
        FLAG_FILE = 8,
    };

    VersionClass();
    virtual ~VersionClass() = default;

    // (major << 16) | minor, computed once.
    uint32_t Version_Number();
    // 1 unless set otherwise.
    uint16_t Major_Version();
    // 0 unless set otherwise.
    uint16_t Minor_Version();
    // "major.minor", the minor without its trailing zero hexadecimal
    // digits (0x100 reads 1); kept in VersionName.
    const char* Version_Name();
    // At most 15 characters of "VERSION.TXT" without trailing line ends;
    // empty when the file is missing.
    void Read_Text_File();
    void Init_Version_Range();
    // Narrows the accepted range to [lowest, highest]: -1 when lowest lies
    // above it, 0 when highest lies below it, else the new maximum.
    int32_t Clip_Version_Range(uint32_t lowest, uint32_t highest);
    uint32_t Min_Version() const { return DEFAULT_RANGE; }
    uint32_t Max_Version() const { return DEFAULT_RANGE; }

    uint32_t VersionNumber = 0;
    uint16_t MajorVersion = 0;
    uint16_t MinorVersion = 0;
    char VersionName[NAME_SIZE] = {};
    char VersionFileText[FILE_TEXT_SIZE] = {};
    uint32_t MinimumVersion = 0;
    uint32_t MaximumVersion = 0;
    uint32_t Flags = 0;

private:
    void Read_File_Once();
};

extern VersionClass ProgramVersion;

// The network protocol of a version: the last row of (0x1000 → 0,
// 0x2000 → 1, 0x10000 → 2) whose version is at most the given one, and 2
// when none is.
int32_t Version_Protocol(uint32_t version);

// The product version the build stamped into the program; "zzz" when it
// stamped none.
const char* Product_Version_Text();

// The version information box (dialog 212): the lines of Version_Info_Lines
// in its list; returns once OK (1) or Cancel (2) closed it, or the game
// ended meanwhile. Returns at once when the box cannot be made.
void Version_Info_Dialog();
