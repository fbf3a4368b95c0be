#pragma once
#include <cstdint>

#include "foundation/hash_table.h"
#include "foundation/vector.h"
#include "graphics/color/hsv.h"
#include "graphics/color/palette.h"

class ConvertClass;
class LightConvertClass;
class Surface;

// A named house or interface color made drawable: a copy of a palette with
// a sixteen-shade ramp of the color in entries 16 to 31, and a lit
// converter over it, so that those indices draw in the scheme's color.
class ColorScheme {
public:
    enum : int32_t { INDEX_COUNT = 10, RAMP_FIRST = 16, RAMP_SIZE = 16 };

    // Builds the converter for TargetSurface from source with the ramp and
    // the theater palette (which the converter keeps referring to). With add
    // the scheme joins ColorSchemes and its ID is the list's count after
    // that.
    ColorScheme(const char* name, const HSVClass& color, const PaletteClass& source, const PaletteClass& theater,
                int32_t shades, bool add);
    ColorScheme(const ColorScheme&) = delete;
    ColorScheme& operator=(const ColorScheme&) = delete;
    // Leaves ColorSchemes as well.
    ~ColorScheme();

    // Rebuilds the converter from new palettes with a tint in thousandths.
    void Init(const PaletteClass& source, const PaletteClass& theater, int32_t red, int32_t green, int32_t blue);

    // The first scheme of ColorSchemes of that name (case ignored) and shade
    // count; null, or −1, when there is none.
    static ColorScheme* Find(const char* name, int32_t shades);
    static int32_t Find_Index(const char* name, int32_t shades);
    // The index of the matching scheme, made and added when there is none.
    static int32_t Find_Index_Or_Add(const char* name, const HSVClass& color, const PaletteClass& source,
                                     const PaletteClass& theater, int32_t shades);
    // The scheme set of an extra palette (two schemes per registry color),
    // built and kept on the first request; null before a theater is set or
    // when the palette file is missing.
    static DynamicVectorClass<ColorScheme*>* Find_Or_Make(const char* palette_name);

    // Names equal, case ignored.
    bool operator==(const ColorScheme& other) const;
    bool operator!=(const ColorScheme& other) const { return !(*this == other); }

    // The screen, whose pixel format every scheme converter is built for;
    // the display set-up points it at the primary surface. While it is null
    // schemes get no converter.
    static Surface* TargetSurface;

    int32_t ID = 0;
    PaletteClass Palette;
    char* Name = nullptr;
    HSVClass Color;
    LightConvertClass* Converter = nullptr;
    int32_t ShadeCount = 0;
    // Palette indices used by the interface, the radar, houses and units.
    int32_t Color_Indices[INDEX_COUNT] = {16, 15, 25, 24, 22, 16, 19, 16, 16, 21};
};

// The global schemes in order of addition.
extern DynamicVectorClass<ColorScheme*> ColorSchemes;

// Copies source into target with the color's ramp in entries 16 to 31 and
// returns a new lit converter over target; null without a surface or memory.
LightConvertClass* Make_Scheme_Converter(const HSVClass& color, const PaletteClass& source, PaletteClass& target,
                                         const PaletteClass& theater, Surface* surface, int32_t red, int32_t green,
                                         int32_t blue, int32_t shades);
// The same ramp in a plain converter (copied to result when one is given).
ConvertClass* Make_Scheme_Plain_Converter(const HSVClass& color, const PaletteClass& source,
                                          const PaletteClass& second, Surface* surface, PaletteClass* result);

// Bucket hash of extra-palette names: h = (byte + 26 h) mod 31 over the
// key's unsigned bytes.
int32_t Scheme_Name_Hash(const HashString& key);

// One extra palette and its schemes.
struct SchemeNode {
    enum : int32_t { NAME_SIZE = 256 };
    char Name[NAME_SIZE] = {};
    DynamicVectorClass<ColorScheme*>* Schemes = nullptr;
};

// Position of a walk over the extra palettes.
struct SchemePaletteIterator {
    int32_t Bucket = 0;
    int32_t Entry = 0;
    bool Done = false;
};

// The rules' colors in order, and a full scheme set for every extra palette
// that art names, built against the current theater. One instance, made on
// first use (Find_Palette and Next_Palette do not make it).
class ColorSchemeRegistry {
public:
    enum : int32_t { NAME_SIZE = 256, BUCKETS = 31, THEATER_COUNT = 3 };

    ColorSchemeRegistry();
    ColorSchemeRegistry(const ColorSchemeRegistry&) = delete;
    ColorSchemeRegistry& operator=(const ColorSchemeRegistry&) = delete;
    ~ColorSchemeRegistry();

    // Names longer than 255 characters are cut.
    static void Add_Color(const char* name, const HSVClass& color);
    static void Clear_Colors();
    static int32_t Color_Count();
    // Extra palettes that hold a scheme set.
    static int32_t Palette_Count();
    static DynamicVectorClass<ColorScheme*>* Find_Palette(const char* palette_name);
    // Theater 0 to 2 and its palette, which the scheme converters keep
    // referring to. A different theater rebuilds every extra palette's set.
    static void Set_Theater(int32_t theater, const PaletteClass& theater_palette);
    // The next extra palette's scheme set, null at the end.
    static DynamicVectorClass<ColorScheme*>* Next_Palette(SchemePaletteIterator& iterator);
    // A new set read from palette_name + theater suffix + ".PAL" in the
    // cached archives; null without a theater or a whole palette file.
    static DynamicVectorClass<ColorScheme*>* Build_Schemes(const char* palette_name);
    static void Destroy();

    static ColorSchemeRegistry* Instance;
    static ColorSchemeRegistry& Get();

    int32_t Theater = -1;
    const PaletteClass* TheaterPalette = nullptr;
    DynamicVectorClass<char*> Names;
    DynamicVectorClass<HSVClass> Colors;
    HashTableClass<HashString, SchemeNode*> Palettes;
};
