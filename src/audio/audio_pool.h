#pragma once
#include <cstdint>

// A fixed number of equal elements in one allocation, handed out from a free
// list so that nothing is allocated while sounds play. Each element is a
// header of two words, the first linking it to the next free element,
// followed by the user's bytes.
struct AudioPool;

// Null when the allocation fails or count is below 1.
AudioPool* AudioPool_Create(int32_t count, int32_t size);
// Elements still in use become invalid.
void AudioPool_Destroy(AudioPool* pool);
// The first free element's user bytes; null when none is free.
void* AudioPool_Alloc(AudioPool* pool);
// Puts the element back at the front of the free list: the next
// AudioPool_Alloc returns it.
void AudioPool_Release(AudioPool* pool, void* pointer);
int32_t AudioPool_Free_Count(const AudioPool* pool);
