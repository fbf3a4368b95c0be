#pragma once
#include <cstdint>

#include "audio/audio_list.h"

struct AudioFormat;
struct AudioBufferBlock;

// A piece of sample data that a channel plays: one flat range, or a chain of
// blocks whose lengths make up the byte count.
struct AudioBuffer {
    uint8_t* Data;
    int32_t ByteCount;
    AudioList Blocks;
    AudioFormat* Format;
    uint32_t Position;
};

struct AudioBufferBlock {
    AudioNode Node;
    uint8_t* Data;
    int32_t Length;
    AudioBuffer* Owner;
};

// A buffer owning a flat range of that many bytes; null when memory runs
// out.
AudioBuffer* AudioBuffer_Create(int32_t bytes);
void AudioBuffer_Destroy(AudioBuffer* buffer);
// Empty: no data, no blocks, no format.
void AudioBuffer_Init(AudioBuffer* buffer);
void AudioBuffer_Add_Block(AudioBuffer* buffer, AudioBufferBlock* block);
// Null for a flat buffer.
AudioBufferBlock* AudioBuffer_First_Block(AudioBuffer* buffer);
AudioBufferBlock* AudioBuffer_Next_Block(AudioBufferBlock* block);
// A cached sample gives its buffer up; nothing to do.
void AudioBuffer_Drop(AudioBuffer* buffer);
void AudioBufferBlock_Init(AudioBufferBlock* block, uint8_t* data, int32_t length);
void AudioBufferBlock_Detach(AudioBufferBlock* block);
