#include <string>

#include "app/entry.h"
#include "app/program/sound_device.h"
#include "platform/cipher/blowfish_component.h"
#include "platform/win32/window.h"

// Set by the game set-up while it is off: the run ends in failure.
extern bool GameSetUpOff;

int main(int argc, char** argv)
{
    // The command line as one text, as the entry cuts it into words again.
    std::string words;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            words += ' ';
        }
        words += argv[i];
    }
    Register_Blowfish_Class();
    Install_Sound_Device(Sound_Device_From_Environment());
    const int result = WinMain(nullptr, nullptr, words.c_str(), SW_SHOWNORMAL);
    return result == 0 && GameSetUpOff ? 1 : result;
}
