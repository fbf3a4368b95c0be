#pragma once
#include <cstdint>

// Turns one run of source pixels into destination pixels in one particular
// way. Every caller passes every argument; each copier reads what it needs.
//   dest       first destination pixel (unsigned char or unsigned short)
//   source     first source index (or pixel, for surface-to-surface copies)
//   count      pixels to produce
//   z_level    the picture's depth at this run; an additive bias for alpha writers
//   depth      ZBuffer position of the first destination pixel
//   alpha      ABuffer position of the first destination pixel
//   intensity  brightness in thousandths (1000 unchanged)
//   warp       offset from each destination pixel to the one blended under it
class Blitter {
public:
    virtual ~Blitter() = default;
    virtual int Blit(void* /*dest*/, const uint8_t* /*source*/, int32_t /*count*/, int32_t /*z_level*/,
                     uint16_t* /*depth*/, uint16_t* /*alpha*/, int32_t /*intensity*/, int32_t /*warp*/)
    {
        return 0;
    }
    // The same run where destination and source may overlap in one surface.
    virtual int Blit_Overlapped(void* /*dest*/, const uint8_t* /*source*/, int32_t /*count*/, int32_t /*z_level*/,
                                uint16_t* /*depth*/, uint16_t* /*alpha*/, int32_t /*intensity*/)
    {
        return 0;
    }
};

// The run copier of zero-run packed rows: `source` is the row's packed data,
// `skip` the pixels of it to pass over before the run (left clipping), and
// `z_adjust` one depth correction per pixel, read in step with the destination.
class RLEBlitter {
public:
    virtual ~RLEBlitter() = default;
    virtual int Blit(void* /*dest*/, const uint8_t* /*source*/, int32_t /*count*/, int32_t /*skip*/,
                     int32_t /*z_level*/, uint16_t* /*depth*/, uint16_t* /*alpha*/, int32_t /*intensity*/,
                     int32_t /*warp*/, const int8_t* /*z_adjust*/)
    {
        return 0;
    }
};
