/*
 * Hands out equal elements from one malloc block, which holds the AudioPool header followed by the
 * elements. Creation threads every element onto a singly linked free list; allocating pops its
 * head and releasing pushes it back, so neither has to search. No function here takes a lock, so
 * callers on several threads must take turns themselves.
 */
#include "audio/audio_pool.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

struct PoolElement {
    PoolElement* NextFree;
    uintptr_t Spare;
};

// The user's bytes of every element keep the alignment of any type.
constexpr size_t ALIGN = alignof(std::max_align_t);

// Rounds up to a multiple of ALIGN: with an ALIGN of 16, 20 gives (20 + 15) / 16 * 16 = 32, and 0
// stays 0.
constexpr size_t Round_Up(size_t n)
{
    return (n + ALIGN - 1) / ALIGN * ALIGN;
}

}  // namespace

struct AudioPool {
    PoolElement* FreeList;
    // Header plus the user's bytes, rounded for alignment.
    size_t Stride;
};

namespace {

constexpr size_t HEADER = Round_Up(sizeof(AudioPool));
constexpr size_t ELEMENT_HEADER = Round_Up(sizeof(PoolElement));

PoolElement* Element(AudioPool* pool, size_t index)
{
    return reinterpret_cast<PoolElement*>(reinterpret_cast<char*>(pool) + HEADER + index * pool->Stride);
}

}  // namespace

AudioPool* AudioPool_Create(int32_t count, int32_t size)
{
    if (count < 1 || size < 0) {
        return nullptr;
    }
    const size_t stride = ELEMENT_HEADER + Round_Up(size_t(size));
    const size_t bytes = HEADER + size_t(count) * stride;
    void* memory = std::malloc(bytes);
    if (memory == nullptr) {
        return nullptr;
    }
    AudioPool* pool = new (memory) AudioPool{nullptr, stride};
    // Free in address order; the last links to none.
    for (size_t i = size_t(count); i-- > 0;) {
        PoolElement* element = new (Element(pool, i)) PoolElement{pool->FreeList, 0};
        pool->FreeList = element;
    }
    return pool;
}

void AudioPool_Destroy(AudioPool* pool)
{
    std::free(pool);
}

void* AudioPool_Alloc(AudioPool* pool)
{
    PoolElement* element = pool->FreeList;
    if (element == nullptr) {
        return nullptr;
    }
    pool->FreeList = element->NextFree;
    return reinterpret_cast<char*>(element) + ELEMENT_HEADER;
}

void AudioPool_Release(AudioPool* pool, void* pointer)
{
    if (pointer == nullptr) {
        return;
    }
    // Steps back over the header that AudioPool_Alloc skipped. The pointer must come from this
    // pool and be released once per allocation; two releases in a row would link the element to
    // itself.
    auto* element = reinterpret_cast<PoolElement*>(static_cast<char*>(pointer) - ELEMENT_HEADER);
    element->NextFree = pool->FreeList;
    pool->FreeList = element;
}

int32_t AudioPool_Free_Count(const AudioPool* pool)
{
    int32_t count = 0;
    for (const PoolElement* element = pool->FreeList; element != nullptr; element = element->NextFree) {
        ++count;
    }
    return count;
}
