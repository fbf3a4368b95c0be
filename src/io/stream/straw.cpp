/*
 * Maintains a pull chain in which each link is stored at both ends, so Get_From and the destructor
 * update both. Relinking moves no data.
 */
#include "io/stream/straw.h"

Straw::~Straw()
{
    if (ChainTo != nullptr) {
        ChainTo->ChainFrom = ChainFrom;
    }
    if (ChainFrom != nullptr) {
        ChainFrom->Get_From(ChainTo);
    }
    ChainFrom = nullptr;
    ChainTo = nullptr;
}

void Straw::Get_From(Straw* straw)
{
    if (ChainTo == straw) {
        return;
    }
    if (straw != nullptr && straw->ChainFrom != nullptr) {
        // A source has one reader, so its former reader lets go first.
        straw->ChainFrom->Get_From(nullptr);
        straw->ChainFrom = nullptr;
    }
    if (ChainTo != nullptr) {
        ChainTo->ChainFrom = nullptr;
    }
    ChainTo = straw;
    if (straw != nullptr) {
        straw->ChainFrom = this;
    }
}

int32_t Straw::Get(void* destination, int32_t length)
{
    return ChainTo != nullptr ? ChainTo->Get(destination, length) : 0;
}
