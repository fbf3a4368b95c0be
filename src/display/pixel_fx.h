#pragma once
#include <cstdint>

// A timed colour pulse of one pixel: after a random wait it fades from a
// start colour to a peak colour and back. The map view keeps one per cell
// that glints and writes its colour into a pixel near the cell's centre.
// Its draws come from RuntimeRandom, so glints may differ between players.
class PixelFXClass {
public:
    // Water cells glint with type 0, resource cells with type 1.
    enum PulseType : int32_t { WATER = 0, RESOURCE = 1 };
    static constexpr int32_t TYPE_COUNT = 2;
    // A phase of PHASE_END is a finished pulse.
    static constexpr int32_t PHASE_END = 8192;

    explicit PixelFXClass(int32_t type) { Init(type); }
    virtual ~PixelFXClass() = default;

    // A fresh pulse of the type (out of range counts as 0): offsets, peak
    // colour, rate and delay drawn anew, phase 0.
    void Init(int32_t type);
    // Advances the phase by rate × elapsed (up to PHASE_END) and recomputes
    // the colour.
    void Update(int32_t elapsed);
    // Lowers the delay: true, with the delay 0, once it has run out.
    bool Count_Down(int32_t elapsed);
    bool Is_Finished() const { return Phase >= PHASE_END; }

    int32_t Red = 0;
    int32_t Green = 0;
    int32_t Blue = 0;
    int32_t Phase = 0;
    int32_t Rate = 0;
    int32_t PeakRed = 0;
    int32_t PeakGreen = 0;
    int32_t PeakBlue = 0;
    int32_t StartRed = 0;
    int32_t StartGreen = 0;
    int32_t StartBlue = 0;
    // The pixel relative to the cell's centre on screen: -31 to 32, -15 to 16.
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    int32_t Delay = 0;
};

// The cell's destructor deletes its pulse through this.
void Delete_Pixel_FX(PixelFXClass* effect);
