/*
 * Takes the block without throwing; Cursor copies Base, so Base is declared first.
 */
#include "app/image_arena.h"

#include <new>

ImageArenaClass::ImageArenaClass(int32_t size)
    : Size(size)
    , Base(size > 0 ? new (std::nothrow) uint8_t[size] : nullptr)
    , Cursor(Base)
{
}

ImageArenaClass::~ImageArenaClass()
{
    delete[] Base;
}
