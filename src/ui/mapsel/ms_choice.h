#pragma once
#include <cstdint>

#include "foundation/kstring.h"
#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/vector.h"
#include "foundation/wide_string.h"

class INIClass;

// A stage that may follow: the stage section's name and the key (0 to 255)
// it was read from.
struct MapSelection {
    Kstring Name;
    uint8_t Number = 0;
};

// An animation entry: name, then three numbers (0 when absent).
struct MSAnimEntry {
    Kstring Name;
    int32_t Values[3] = {};
};

// A sound entry: kept only with a volume above 0 (0 to 255).
struct MSSfxEntry {
    Kstring Name;
    uint8_t Flag = 0;
    int32_t Value = 0;
    int32_t Volume = 255;
};

// A text entry: three numbers (0 when absent), then the text.
struct MSTextEntry {
    int32_t Values[3] = {};
    WideString Text;
};

// One campaign stage of a side: what it plays, its texts and pictures, and
// the stages that may follow. Owns its texts and selections.
struct MapStage {
    MapStage() = default;
    MapStage(const MapStage&) = delete;
    MapStage& operator=(const MapStage&) = delete;
    ~MapStage();

    // The first selection with a non-empty name equal to name (letter case
    // ignored).
    MapSelection* Find_Selection(const char* name) const;
    // The name of the first selection of that number; empty when none.
    Kstring Selection_Name(int32_t number) const;

    Kstring Name;
    Kstring Scenario;
    Kstring MapVQ;
    Kstring VoiceOver;
    WideString Description;
    int32_t OverlayCount = 0;
    Kstring Overlays[2];
    Kstring ClickMap;
    DynamicVectorClass<Point2D> Targets;
    DynamicVectorClass<MSTextEntry*> Texts;
    DynamicVectorClass<MapSelection*> Selections;
};

// One side's part of "MAPSEL.INI": a graph of campaign stages, with the
// screen's animation and sound entries. File vocabulary:
//
//   [Blue]                  the side's ID name
//   1=BLUE1                 stages in order, up to 100, to the first gap
//   Anims=BLUEANIMS         the animation list (then TextRect and Palette)
//   TextRect=0,0,640,400
//   Palette=MAPSEL.PAL
//   Sounds=BLUESOUNDS       key=anything,volume% (audio engine open only)
//   [BLUEANIMS]
//   1=GLOBE.SHP,1,2,3
//   [BLUE1]
//   Scenario=BLUE1.MAP  Description=LABEL  VoiceOver=  MapVQ=  ClickMap=
//   Overlays=A,B        the first two names
//   Text1=1,2,3,text    up to Text7
//   Targets=2,5,6,7,8   a count (at most 256), then x,y pairs (-1 missing)
//   0=BLUE2             follow-ups, keys 0 to 255
//
// Comma-separated fields skip empty ones ("1,,5" is two fields). Owns every
// record; a failed load keeps what was read until the next Clear.
class MSChoice {
public:
    MSChoice() { Stages.Set_Growth_Step(10); }
    MSChoice(const MSChoice&) = delete;
    MSChoice& operator=(const MSChoice&) = delete;
    ~MSChoice() { Clear(); }

    // Clear, then the side's part of "MAPSEL.INI". False (with a debug line)
    // without the file or without a stage.
    bool Load(const char* side);
    // The same from INI text already read.
    bool Load(const INIClass& ini, const char* side);
    void Clear();
    // Look-ups ignoring letter case.
    MapStage* Find_Stage(const char* name) const;
    MapStage* Find_Stage_By_Scenario(const char* scenario) const;
    MapStage* Get_Stage(uint16_t index) const;
    int32_t Stage_Index(const MapStage* stage) const;
    // Only while the audio engine is open.
    MSSfxEntry* Find_Sound(const char* name) const;

    DynamicVectorClass<MapStage*> Stages;
    TRect<int> TextRect{0, 0, 640, 400};
    Kstring Palette;
    DynamicVectorClass<MSAnimEntry*> AnimEntries;
    DynamicVectorClass<MSSfxEntry*> SoundEntries;
};

// The play operation of a sound entry: it does nothing.
void MSEngine_Empty(MSSfxEntry& entry);
