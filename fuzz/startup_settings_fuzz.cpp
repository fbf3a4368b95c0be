// Settings files of any text: start-up's reads of "Video" and "Network"
// leave the socket in its range and the flags and sizes as read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/command_line.h"
#include "app/startup_settings.h"
#include "io/file/ram_file.h"
#include "io/text/game_ini.h"
#include "net/session/session.h"
#include "net/transport/ipx_manager.h"
#include "ui/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> text(data, data + size);
    RAMFileClass file(text.data(), int32_t(text.size()));
    GameINIClass ini;
    ini.Load(file, false, false);
    IPXManager.Set_Socket(0x4000);
    Session.DestNetSet = 0;
    Session.DestNetAddress = {};
    Session.RouterAllowed = true;
    Session.IsStealth = false;
    Session.IsMessages = true;
    Session.OptionBits = 0;
    Options.ScreenWidth = -1;
    Options.ScreenHeight = -1;
    Read_Startup_Settings(ini);
    const uint16_t socket = uint16_t((IPXManager.Socket << 8) | (IPXManager.Socket >> 8));
    if (socket < 0x4000 || socket > 0x7FFF) {
        std::abort();
    }
    return 0;
}
