#pragma once
#include <cstdint>

// Results of the movie reader and player: -1 is success, -2 the end of the
// movie, every other negative value a failure.
enum : int32_t {
    VQAERR_NONE = -1,
    VQAERR_EOF = -2,
    VQAERR_OPEN = -3,
    VQAERR_READ = -4,
    VQAERR_SEEK = -6,
    VQAERR_NOTVQA = -7,
    VQAERR_NOMEM = -8,
    VQAERR_NOBUFFER = -9,
    VQAERR_NOTTIME = -10,
    VQAERR_SLEEPING = -11,
    VQAERR_AUDIO_STREAM = -13,
    VQAERR_PAUSED = -14,
    VQAERR_NOCLOCK = -15,
    VQAERR_CLOCKRATE = -16,
    VQAERR_NOSETTINGS = -17,
    VQAERR_BLOCK_MISMATCH = -19,
    VQAERR_NO_BLOCK_OUT = -20,
    VQAERR_NOSOUND_HANDLER = -21,
    VQAERR_LOOP = -23,
    VQAERR_POSITION = -24,
};
