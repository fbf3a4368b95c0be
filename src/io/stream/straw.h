#pragma once
#include <cstdint>

// Pull end of a byte stream filter chain. Data are asked for at the last
// straw; each straw pulls what it needs from ChainTo, its source.
class Straw {
public:
    Straw() = default;
    Straw(const Straw&) = delete;
    Straw& operator=(const Straw&) = delete;

    // Splices the chain around this straw without pulling anything.
    virtual ~Straw();

    // Makes this straw pull from straw (null unlinks the source).
    virtual void Get_From(Straw* straw);
    // Delivers up to length bytes; fewer only when the source ran dry, 0 at
    // the end of the data.
    virtual int32_t Get(void* destination, int32_t length);

    Straw* ChainTo = nullptr;    // the source this straw pulls from
    Straw* ChainFrom = nullptr;  // the straw that pulls from this one
};
