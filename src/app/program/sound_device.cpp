#include "app/program/sound_device.h"

#include <cstdlib>
#include <cstring>

#include "platform/dsound/dsound.h"
#include "platform/dsound/null_sound.h"
#include "platform/dsound/sdl_sound.h"

void Install_Sound_Device(SoundDeviceKind kind)
{
    // Made once and kept for the program's life: the stand-in does not own
    // its backend.
    static SdlSoundBackend sdl;
    static NullSoundBackend clocked;
    if (kind == SoundDeviceKind::NULL_CLOCKED) {
        clocked.Set_Clocked(true);
        Set_Sound_Backend(&clocked);
    } else {
        Set_Sound_Backend(&sdl);
    }
}

SoundDeviceKind Sound_Device_From_Environment()
{
    const char* choice = std::getenv("XE_SOUND");
    // The match is exact: "null" gives the clocked device, while "NULL" or an unset variable gives
    // SDL.
    return choice != nullptr && std::strcmp(choice, "null") == 0 ? SoundDeviceKind::NULL_CLOCKED
                                                                 : SoundDeviceKind::SDL;
}
