/*
 * Turns the start-up settings into option values, the network socket and the bridge address, and
 * settles the first screen size to try. Values that are absent or unusable leave the present
 * setting alone.
 */
#include "app/startup_settings.h"

#include "app/command_line.h"
#include "io/text/game_ini.h"
#include "net/session/session.h"
#include "net/transport/ipx_manager.h"
#include "ui/options.h"

namespace {

constexpr uint32_t TWO_MEGABYTES = 0x200000;
constexpr int32_t SOCKET_BASE = 0x4000;
constexpr int32_t SOCKET_LAST = 0x7FFF;

}  // namespace

GameINIClass SettingsINI;

ScreenModeRequest Choose_Screen_Size(int32_t width, int32_t height, bool nt_below_5, uint32_t free_video_memory)
{
    // Both sizes must be given: 800 by -1 counts as no request. Without NT below 5, exactly
    // 0x200000 bytes free then gives 640 by 400, and one byte more gives 480 lines.
    if (width != -1 && height != -1) {
        return {width, height};
    }
    return {640, nt_below_5 || free_video_memory > TWO_MEGABYTES ? 480 : 400};
}

void Read_Startup_Settings(const GameINIClass& ini)
{
    // The present value is passed as the default, so a key absent from the file changes nothing.
    VideoBackBuffer = ini.Get_Bool("Video", "VideoBackBuffer", VideoBackBuffer);
    AllowModeToggle = ini.Get_Bool("Video", "AllowModeToggle", AllowModeToggle);
    Options.ScreenWidth = ini.Get_Int("Video", "ScreenWidth", Options.ScreenWidth);
    Options.ScreenHeight = ini.Get_Int("Video", "ScreenHeight", Options.ScreenHeight);
    const int32_t socket = ini.Get_Int("Network", "Socket", 0);
    // The setting is an offset from SOCKET_BASE: 5 gives 0x4005 and 0x3FFF gives 0x7FFF. Zero, the
    // default, leaves the socket as it is.
    if (socket > 0 && socket <= SOCKET_LAST - SOCKET_BASE) {
        IPXManager.Set_Socket(uint16_t(socket + SOCKET_BASE));
    }
    char bridge[513] = {};
    ini.Get_String("Network", "DestNet", "", bridge, sizeof(bridge));
    if (bridge[0] != 0) {
        IPXAddressClass address;
        // Parsed into a local first, so text that does not parse leaves the session's bridge
        // untouched.
        if (Parse_Bridge_Address(bridge, address)) {
            Session.DestNetSet = 1;
            Session.DestNetAddress = address;
        }
    }
}
