/*
 * Builds and links the sample buffers that channels play. A buffer either owns one flat range,
 * made and freed here, or chains blocks that callers initialise and add; walking the chain turns
 * list nodes back into their blocks.
 */
#include "audio/audio_buffer.h"

#include <new>

AudioBuffer* AudioBuffer_Create(int32_t bytes)
{
    if (bytes < 0) {
        return nullptr;
    }
    auto* buffer = new (std::nothrow) AudioBuffer;
    if (buffer == nullptr) {
        return nullptr;
    }
    AudioBuffer_Init(buffer);
    buffer->Data = new (std::nothrow) uint8_t[size_t(bytes)];
    if (buffer->Data == nullptr) {
        delete buffer;
        return nullptr;
    }
    buffer->ByteCount = bytes;
    return buffer;
}

// Frees the flat range and the buffer itself; chained blocks are not freed here. Null is accepted.
void AudioBuffer_Destroy(AudioBuffer* buffer)
{
    if (buffer != nullptr) {
        delete[] buffer->Data;
        delete buffer;
    }
}

// Overwrites the pointers without freeing anything, so use it on a buffer that holds no data yet.
void AudioBuffer_Init(AudioBuffer* buffer)
{
    buffer->Data = nullptr;
    buffer->ByteCount = 0;
    AudioList_Init(&buffer->Blocks);
    buffer->Format = nullptr;
    buffer->Position = 0;
}

void AudioBuffer_Add_Block(AudioBuffer* buffer, AudioBufferBlock* block)
{
    AudioList_Add_Tail(&buffer->Blocks, &block->Node);
    // Blocks of 400 and 600 bytes added to an empty buffer make 1,000.
    buffer->ByteCount += block->Length;
    block->Owner = buffer;
}

AudioBufferBlock* AudioBuffer_First_Block(AudioBuffer* buffer)
{
    AudioNode* node = AudioList_First(&buffer->Blocks);
    return node != nullptr ? Audio_Record<AudioBufferBlock>(node) : nullptr;
}

AudioBufferBlock* AudioBuffer_Next_Block(AudioBufferBlock* block)
{
    AudioNode* node = AudioList_Next(&block->Node);
    return node != nullptr ? Audio_Record<AudioBufferBlock>(node) : nullptr;
}

void AudioBuffer_Drop(AudioBuffer* /*buffer*/) {}

void AudioBufferBlock_Init(AudioBufferBlock* block, uint8_t* data, int32_t length)
{
    AudioNode_Init(&block->Node);
    block->Data = data;
    block->Length = length;
    block->Owner = nullptr;
}

// Clears the back pointer alone: the node stays linked and the buffer's byte count stays the same.
void AudioBufferBlock_Detach(AudioBufferBlock* block)
{
    block->Owner = nullptr;
}
