/*
 * Rates the machine by its weakest part: processor, memory, video memory and blit speed each get a
 * score, and Get_Machine_Profile caches the lowest. On the way it logs the scores and fills the
 * text buffers that Version_Info_Lines lists, so those lines are blank until a profile has run.
 * The blit test copies between live surfaces and overwrites part of TileSurface, so it belongs
 * where that content is not needed.
 */
#include "app/machine_profile.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/build_record.h"
#include "app/version.h"
#include "foundation/clock.h"
#include "foundation/debug.h"
#include "foundation/rect.h"
#include "graphics/blit/cpu_detect.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "io/text/string_table.h"
#include "platform/os/machine_facts.h"

char ProfileText[PROFILE_TEXT_SIZE];
char CPUText[PROFILE_TEXT_SIZE];
char RAMText[PROFILE_TEXT_SIZE];
char VRAMText[PROFILE_TEXT_SIZE];
char BlitText[PROFILE_TEXT_SIZE];

namespace {

// Indexed by the number Get_CPU_Type returns, 0 for "486" to 8 for "Cyrix". Keep the order in step
// with it and with CPU_Score.
constexpr const char* CPU_NAMES[] = {"486",       "Pentium",     "Pentium Pro", "Pentium II", "Pentium III",
                                     "Celeron",   "Pentium 4",   "AMD",         "Cyrix"};
constexpr int32_t CPU_NAME_COUNT = int32_t(sizeof(CPU_NAMES) / sizeof(CPU_NAMES[0]));
constexpr int32_t BLIT_WARM_UP_PASSES = 4;
constexpr uint32_t BLIT_TIME_MS = 1000;
constexpr int32_t BLIT_PASS_LIMIT = 5000;
constexpr int32_t BLIT_MAX_WIDTH = 480;
constexpr int32_t BLIT_MAX_HEIGHT = 400;

// -1 means not measured yet.
int32_t CachedProfile = -1;

void Probe_CPU()
{
    Detect_CPU_Type();
}

// The probe's 12-character vendor identification.
bool Vendor_Is(const char* vendor)
{
    return strncasecmp(CPU_Vendor, vendor, 12) == 0;
}

}  // namespace

// The vendor is tested before the family, so AMD and Cyrix chips do not reach the family table. A
// family or model of 0 counts as a failed probe and gives -1. Families other than 4, 5 and 6 end
// as type 6: family 15 is named "Pentium 4".
int32_t Get_CPU_Type()
{
    Probe_CPU();
    if (CPU_Family == 0 || CPU_Model == 0) {
        return -1;
    }
    if (Vendor_Is("AuthenticAMD")) {
        return 7;
    }
    if (Vendor_Is("CyrixInstead")) {
        return 8;
    }
    switch (CPU_Family) {
    case 4:
        return 0;
    case 5:
        return 1;
    case 6:
        switch (CPU_Model) {
        case 3:
        case 5:
            return 3;
        case 4:
        case 9:
            return 2;
        case 6:
            return 5;
        case 7:
        case 8:
        case 10:
            return 4;
        default:
            return 2;
        }
    default:
        return 6;
    }
}

const char* CPU_Type_Name(int32_t type)
{
    return type >= 0 && type < CPU_NAME_COUNT ? CPU_NAMES[type] : "Unknown";
}

const char* Get_CPU_Type_Name()
{
    return CPU_Type_Name(Get_CPU_Type());
}

// Fills the buffer with the vendor text, not the chip's name; a null or zero-sized buffer is
// skipped.
void Get_CPU_Name(int32_t& family, bool& mmx, char* buffer, size_t size)
{
    Probe_CPU();
    Detect_CMOV_Support();
    family = CPU_Family;
    mmx = CPU_Has_MMX;
    if (buffer != nullptr && size > 0) {
        std::snprintf(buffer, size, "%s", CPU_Vendor);
    }
}

int32_t Processor_Class()
{
    int32_t family = 0;
    bool mmx = false;
    char vendor[16];
    Get_CPU_Name(family, mmx, vendor, sizeof(vendor));
    return family;
}

// Type 4 at 850 MHz scores 8 + 2 = 10, type 3 at 450 MHz 4 + 1 = 5. Types 0, 1, 2 and 8 get 1 at
// any clock, an unknown chip a middling 5. There is no upper limit here; the minimum taken with
// the memory score, at most 10, sets one.
int32_t CPU_Score(int32_t type, int32_t megahertz)
{
    switch (type) {
    case -1:
        return 5;
    case 3:
    case 5:
        return megahertz / 100 + 1;
    case 4:
    case 7:
        return megahertz / 100 + 2;
    case 6:
        return megahertz / 100 + 3;
    default:
        return 1;
    }
}

int32_t Memory_Megabytes(uint64_t bytes)
{
    // Adds 0.625 MB before cutting, so a size slightly under a whole megabyte count still reaches
    // it: 255.5 MB becomes 256. RAM_Score tests for exactly 256 and would otherwise give 7 instead
    // of 9.
    return int32_t(std::min<uint64_t>((bytes + 655360) / 1048576, INT32_MAX));
}

int32_t RAM_Score(int32_t megabytes)
{
    if (megabytes > 256) {
        return 10;
    }
    if (megabytes == 256) {
        return 9;
    }
    if (megabytes >= 128) {
        return 7;
    }
    return megabytes >= 64 ? 5 : 2;
}

int32_t Video_Memory_Megabytes(uint32_t total, uint32_t free)
{
    // Takes the larger figure and rounds up: 33000000 bytes, about 31.5 MB, count as 32. The
    // 64-bit sum cannot wrap near 4 GB.
    return int32_t((uint64_t(std::max(total, free)) + 1048575) / 1048576);
}

int32_t VRAM_Score(bool known, int32_t megabytes)
{
    if (!known) {
        return 5;
    }
    if (megabytes >= 32) {
        return 10;
    }
    if (megabytes >= 16) {
        return 9;
    }
    if (megabytes >= 8) {
        return 7;
    }
    return megabytes >= 3 ? 5 : 3;
}

// Measures copies between video and system memory, so TileSurface must be in video memory and
// AlternateSurface must not. Otherwise it returns 0, which Blit_Score reads as not measured.
int32_t Blit_Passes()
{
    if (TileSurface == nullptr || AlternateSurface == nullptr || !TileSurface->InVideoMemory ||
        AlternateSurface->InVideoMemory) {
        return 0;
    }
    const TRect<int> rect(0, 0, std::min({TileSurface->Get_Width(), AlternateSurface->Get_Width(), BLIT_MAX_WIDTH}),
                          std::min({TileSurface->Get_Height(), AlternateSurface->Get_Height(), BLIT_MAX_HEIGHT}));
    const auto pass = [&rect] {
        TileSurface->Copy_From_Rect(rect, *AlternateSurface, rect, false, true);
        AlternateSurface->Copy_From_Rect(rect, *TileSurface, rect, false, true);
    };
    // The warm-up passes are neither timed nor counted.
    for (int32_t warm = 0; warm < BLIT_WARM_UP_PASSES; ++warm) {
        pass();
        std::this_thread::yield();
    }
    const uint32_t start = Get_Msec_Count();
    pass();
    int32_t passes = 1;
    // The first timed pass is counted before the loop, so a measured result is at least 1. The
    // loop ends after about a second or at 5001 passes. The unsigned difference stays right when
    // the counter wraps.
    while (Get_Msec_Count() - start <= BLIT_TIME_MS && passes <= BLIT_PASS_LIMIT) {
        pass();
        ++passes;
    }
    return passes;
}

int32_t Blit_Score(int32_t passes)
{
    // 40 passes score 10; 3 passes would divide to 0 and are raised to 1. Not measured gives a
    // neutral 5.
    return passes == 0 ? 5 : std::max(passes / 4, 1);
}

int32_t Get_Machine_Profile()
{
    if (CachedProfile != -1) {
        return CachedProfile;
    }
    for (char* text : {ProfileText, CPUText, RAMText, VRAMText, BlitText}) {
        text[0] = '\0';
    }
    const MachineFacts facts = Machine_Facts();

    const int32_t type = Get_CPU_Type();
    const int32_t cpu = CPU_Score(type, facts.CPUMegahertz);
    Mono_Printf("Profile: CPU:%d (%dMhz %s)\n", cpu, int(facts.CPUMegahertz), CPU_Type_Name(type));
    std::snprintf(CPUText, sizeof(CPUText), "CPU: %d Mhz %s", int(facts.CPUMegahertz), CPU_Type_Name(type));

    const int32_t megabytes = Memory_Megabytes(facts.PhysicalMemory);
    const int32_t ram = RAM_Score(megabytes);
    Mono_Printf("Profile: RAM:%d (%dMb)\n", ram, megabytes);
    std::snprintf(RAMText, sizeof(RAMText), "RAM reported: %d Mb", megabytes);

    DDCAPS caps;
    const bool known = DirectDrawObject != nullptr && DirectDrawObject->GetCaps(&caps, nullptr) == DD_OK;
    const int32_t vram_megabytes = known ? Video_Memory_Megabytes(caps.dwVidMemTotal, caps.dwVidMemFree) : 0;
    const int32_t vram = VRAM_Score(known, vram_megabytes);
    Mono_Printf("Profile: VRAM:%d (%dMb)\n", vram, vram_megabytes);
    std::snprintf(VRAMText, sizeof(VRAMText), "VRAM reported: %d Mb", vram_megabytes);

    const int32_t passes = Blit_Passes();
    const int32_t blit = Blit_Score(passes);
    // Each pass is two blits and the test lasts about a second, hence the doubling.
    Mono_Printf("Profile: VRAM speed:%d (%d blits per second)\n", blit, passes * 2);
    std::snprintf(BlitText, sizeof(BlitText), "%d blits per second\n", passes * 2);

    // Scores of 10, 9, 7 and 5 give a profile of 5.
    CachedProfile = std::min({cpu, ram, vram, blit});
    Mono_Printf("Overall performance profile = %d\n", CachedProfile);
    std::snprintf(ProfileText, sizeof(ProfileText), "Profile: %d\n", CachedProfile);
    return CachedProfile;
}

int32_t Get_Machine_Rating()
{
    return Get_Machine_Profile();
}

// Leaves the text buffers as they are; the next Get_Machine_Profile call clears and refills them.
void Reset_Machine_Profile()
{
    CachedProfile = -1;
}

std::vector<std::string> Version_Info_Lines()
{
    char line[256];
    std::vector<std::string> lines;
    const char16_t* title = StringTable_Fetch("TXT_SHORT_TITLE", __FILE__, __LINE__);
    char narrow[256];
    Wide_To_Narrow(narrow, title, int32_t(sizeof(narrow)) - 1);
    lines.emplace_back(narrow);
    std::snprintf(line, sizeof(line), "Version %s", Product_Version_Text());
    lines.emplace_back(line);
    std::snprintf(line, sizeof(line), "Internal Version %s", ProgramVersion.Version_Name());
    lines.emplace_back(line);
    char number[16];
    char builder[40];
    char date[32];
    Get_Build_Date_Text(date, sizeof(date));
    // Each text has its own buffer because all three are read in this one call.
    std::snprintf(line, sizeof(line), "Release Build: %s by %s - %s", Get_Version_Number_Text(number, sizeof(number)),
                  Get_Builder_Text(builder, sizeof(builder)), date);
    lines.emplace_back(line);
    // Copies the texts as they stand and does not start a measurement.
    for (const char* text : {CPUText, RAMText, VRAMText, BlitText, ProfileText}) {
        lines.emplace_back(text);
    }
    int32_t family = 0;
    bool mmx = false;
    char vendor[16];
    Get_CPU_Name(family, mmx, vendor, sizeof(vendor));
    std::snprintf(line, sizeof(line), "MMX %s, Vendor: %s", mmx ? "Yes" : "No", vendor);
    lines.emplace_back(line);
    lines.emplace_back();
    return lines;
}
