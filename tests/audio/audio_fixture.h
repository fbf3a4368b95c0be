#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_system.h"

struct AudioChannel;

// The program's millisecond clock, moved by hand.
namespace TestClock {
void Install(uint32_t start_ms = 1000);
void Remove();
void Set(uint32_t ms);
void Advance(uint32_t ms);
uint32_t Now();
}  // namespace TestClock

// A driver that logs every call ("start #3", "stop #3", …, with the
// channel's place in its device) and answers the codes a test chooses. Its
// stop and the end of a sound run the channel's callbacks as a real driver
// does.
namespace TestDriver {
extern AudioDriverDesc Desc;
extern std::vector<std::string> Calls;
extern int32_t OpenCode;
extern int32_t OpenDeviceCode;
extern int32_t ChannelOpenCode;
extern int32_t StartCode;
// The device's channel limit and the figures it reports for the dump.
extern int32_t MaxChannels;
extern int32_t Frames;
extern int32_t Oversampling;
extern int32_t Lag;
// Back to a fresh driver: no calls, every code 0, a limit of 100.
void Reset();
// The driver reaches the end of the channel's data: the end-of-data
// callback, and the end callback when no buffer is left to play.
void Play_Out(AudioChannel* channel);
// The calls whose text starts with prefix.
int Count(const std::string& prefix);
}  // namespace TestDriver

// Rows and hooks of the engine cleared, the test driver reset and
// installed as the output driver, and the virtual clock in place and read by
// the audio clock; the engine is shut down again at the end.
class AudioWorld {
public:
    AudioWorld();
    ~AudioWorld();
    AudioWorld(const AudioWorld&) = delete;
    AudioWorld& operator=(const AudioWorld&) = delete;
};
