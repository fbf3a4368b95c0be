/*
 * Turns named HSV colors into palettes with a sixteen-entry color ramp and into converters that
 * draw with them. Schemes added to the global list are looked up by name and shade count, while
 * the registry holds the color list and a scheme set for each extra palette. Colors and the
 * theater have to be registered before an extra palette is first requested, because its set is
 * built from them at that moment and then kept in a hash table. TargetSurface has to be set before
 * schemes are made, or they get a palette but no converter. The registry owns these sets and
 * replaces them when the theater changes.
 */
#include "graphics/shape/color_scheme.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>

#include "foundation/fast_math.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"
#include "io/file/mix_file.h"

DynamicVectorClass<ColorScheme*> ColorSchemes;
Surface* ColorScheme::TargetSurface = nullptr;
ColorSchemeRegistry* ColorSchemeRegistry::Instance = nullptr;

namespace {

using SchemeSet = DynamicVectorClass<ColorScheme*>;

// Colors 240 to 254 keep their own brightness under lighting.
struct SchemeLitColors {
    // One byte per palette index, passed to each lit converter: 0 for the colors that keep their
    // brightness, 1 for the others.
    uint8_t Bytes[256];
    SchemeLitColors()
    {
        std::fill(std::begin(Bytes), std::end(Bytes), uint8_t(1));
        // The end of the range is exclusive, so 254 is the last index set to 0 and 255 keeps its
        // 1.
        std::fill(Bytes + 240, Bytes + 255, uint8_t(0));
    }
};
const SchemeLitColors LitColors;

// Sixteen shades from bright and slightly desaturated down to black.
void Write_Ramp(const HSVClass& color, PaletteClass& palette)
{
    // Brightness follows a cosine and saturation a sine, both angles reaching a right angle at i =
    // 15, where brightness falls to about 0 and saturation is full. For a color with saturation
    // and value 255, shade 0 gets about 195 and 250. Shade 0 has an angle of its own, off the even
    // steps of the other fifteen.
    for (int i = 0; i < ColorScheme::RAMP_SIZE; ++i) {
        const double a = i == 0 ? 0.19634954084936207 : 0.3490658503988659 + i * 0.08144869842640204;
        const double b = 0.8726646259971648 + i * 0.046542113386515455;
        const int saturation = int(Fast_Sin(b) * color.Saturation);
        const int value = int(Fast_Cos(a) * color.Value);
        // The clamp comes before the narrowing to a byte, so a result just outside 0 to 255 cannot
        // wrap round to the opposite extreme.
        const HSVClass shade(color.Hue, uint8_t(std::clamp(saturation, 0, 255)), uint8_t(std::clamp(value, 0, 255)));
        palette[ColorScheme::RAMP_FIRST + i] = RGBClass(shade);
    }
}

// Copies at most size − 1 characters and terminates.
void Copy_Name(char* to, const char* from, size_t size)
{
    // A null name becomes an empty string. strnlen stops at size − 1, which leaves room for the
    // terminator: a 300-character name in a 256-byte buffer keeps 255. The size must be at least
    // 1.
    const size_t length = from != nullptr ? strnlen(from, size - 1) : 0;
    std::memcpy(to, from, length);
    to[length] = '\0';
}

void Delete_Set(SchemeSet* set)
{
    if (set == nullptr) {
        return;
    }
    // The vector holds plain pointers, so the schemes are deleted one by one before it. Their
    // destructor edits ColorSchemes and not this set, so the count stays steady during the loop.
    for (int32_t i = 0; i < set->Count(); ++i) {
        delete (*set)[i];
    }
    delete set;
}

// Looks a palette up without creating the registry. A node that is found may still have a null
// Schemes, so callers check both.
SchemeNode* Find_Node(const char* palette_name)
{
    ColorSchemeRegistry* registry = ColorSchemeRegistry::Instance;
    if (registry == nullptr || palette_name == nullptr) {
        return nullptr;
    }
    SchemeNode** found = registry->Palettes.Find(HashString(palette_name));
    return found != nullptr ? *found : nullptr;
}

const char* const TheaterSuffixes[ColorSchemeRegistry::THEATER_COUNT] = {"TEM", "SNO", "URB"};

}  // namespace

// ---- ColorScheme -------------------------------------------------------------

ColorScheme::ColorScheme(const char* name, const HSVClass& color, const PaletteClass& source,
                         const PaletteClass& theater, int32_t shades, bool add)
    : Color(color), ShadeCount(shades)
{
    const char* text = name != nullptr ? name : "";
    // The scheme owns a copy of the name, so it outlives the caller's string and the registry's
    // color list.
    Name = new char[std::strlen(text) + 1];
    std::strcpy(Name, text);
    Converter = Make_Scheme_Converter(color, source, Palette, theater, TargetSurface, 1000, 1000, 1000, shades);
    if (add) {
        ColorSchemes.Add(this);
        // The ID is taken after the addition and so counts from 1: the first scheme gets ID 1 but
        // has index 0 in the list.
        ID = ColorSchemes.Count();
    }
}

ColorScheme::~ColorScheme()
{
    ColorSchemes.Delete(this);
    delete Converter;
    delete[] Name;
}

// Color, name and shade count stay as they were. Palette is overwritten from the new source and
// gets the ramp again. The old converter is deleted first, so pointers to it must not be used
// after this call.
void ColorScheme::Init(const PaletteClass& source, const PaletteClass& theater, int32_t red, int32_t green,
                       int32_t blue)
{
    delete Converter;
    Converter = Make_Scheme_Converter(Color, source, Palette, theater, TargetSurface, red, green, blue, ShadeCount);
}

// Shade counts are not compared, so the 1-shade and 53-shade schemes of one color are equal here,
// though Find_Index tells them apart.
bool ColorScheme::operator==(const ColorScheme& other) const
{
    return strcasecmp(Name, other.Name) == 0;
}

int32_t ColorScheme::Find_Index(const char* name, int32_t shades)
{
    if (name == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < ColorSchemes.Count(); ++i) {
        const ColorScheme* scheme = ColorSchemes[i];
        if (scheme->ShadeCount == shades && strcasecmp(scheme->Name, name) == 0) {
            return i;
        }
    }
    return -1;
}

ColorScheme* ColorScheme::Find(const char* name, int32_t shades)
{
    const int32_t index = Find_Index(name, shades);
    return index >= 0 ? ColorSchemes[index] : nullptr;
}

int32_t ColorScheme::Find_Index_Or_Add(const char* name, const HSVClass& color, const PaletteClass& source,
                                       const PaletteClass& theater, int32_t shades)
{
    int32_t index = Find_Index(name, shades);
    // An existing scheme is returned as it is, without looking at the color or palettes passed in.
    // A null name gives −1 and adds nothing.
    if (index >= 0 || name == nullptr) {
        return index;
    }
    auto* scheme = new ColorScheme(name, color, source, theater, shades, true);
    // The list is searched again because the constructor does not report whether the addition
    // worked.
    index = Find_Index(name, shades);
    if (index < 0) {
        // The list could not take it.
        delete scheme;
    }
    return index;
}

DynamicVectorClass<ColorScheme*>* ColorScheme::Find_Or_Make(const char* palette_name)
{
    // Get comes first because Find_Node does not create the registry, and the new node needs a
    // table to go into.
    ColorSchemeRegistry& registry = ColorSchemeRegistry::Get();
    if (palette_name == nullptr) {
        return nullptr;
    }
    SchemeNode* node = Find_Node(palette_name);
    if (node != nullptr && node->Schemes != nullptr) {
        return node->Schemes;
    }
    SchemeSet* set = ColorSchemeRegistry::Build_Schemes(palette_name);
    // No node is stored after a failure, so a later request tries the file again.
    if (set == nullptr) {
        return nullptr;
    }
    if (node != nullptr) {
        // A node left without a set by a theater change takes the new one.
        node->Schemes = set;
        return set;
    }
    node = new SchemeNode;
    Copy_Name(node->Name, palette_name, sizeof(node->Name));
    node->Schemes = set;
    // The table takes over the node and its set only when Add succeeds; otherwise both are freed
    // here.
    if (!registry.Palettes.Add(HashString(palette_name), node)) {
        delete node;
        Delete_Set(set);
        return nullptr;
    }
    return set;
}

// ---- Converters --------------------------------------------------------------

LightConvertClass* Make_Scheme_Converter(const HSVClass& color, const PaletteClass& source, PaletteClass& target,
                                         const PaletteClass& theater, Surface* surface, int32_t red, int32_t green,
                                         int32_t blue, int32_t shades)
{
    // The palette is completed before the surface is checked, so the caller gets a usable ramp
    // even when the converter is null.
    target = source;
    Write_Ramp(color, target);
    if (surface == nullptr) {
        return nullptr;
    }
    return new (std::nothrow)
        LightConvertClass(target, theater, *surface, red, green, blue, false, LitColors.Bytes, shades);
}

ConvertClass* Make_Scheme_Plain_Converter(const HSVClass& color, const PaletteClass& source,
                                          const PaletteClass& second, Surface* surface, PaletteClass* result)
{
    // Works on a copy, so the source palette stays unchanged and result is filled even without a
    // surface.
    PaletteClass palette = source;
    Write_Ramp(color, palette);
    if (result != nullptr) {
        *result = palette;
    }
    if (surface == nullptr) {
        return nullptr;
    }
    return new (std::nothrow) ConvertClass(palette, second, *surface, 1, false);
}

int32_t Scheme_Name_Hash(const HashString& key)
{
    int32_t h = 0;
    for (const char* p = key.Peek(); *p != '\0'; ++p) {
        // The remainder is taken at every step, which keeps h between 0 and 30 and the sum at most
        // 255 + 30 × 26 = 1035, so it cannot overflow. For "AB": 65 mod 31 = 3, then (66 + 3 × 26)
        // mod 31 = 20. The unsigned cast keeps bytes above 127 from giving a negative bucket.
        h = (int32_t(static_cast<unsigned char>(*p)) + h * 26) % ColorSchemeRegistry::BUCKETS;
    }
    return h % ColorSchemeRegistry::BUCKETS;
}

// ---- ColorSchemeRegistry -----------------------------------------------------

ColorSchemeRegistry::ColorSchemeRegistry() : Palettes(10, BUCKETS, Scheme_Name_Hash)
{
}

ColorSchemeRegistry::~ColorSchemeRegistry()
{
    for (int32_t i = 0; i < Names.Count(); ++i) {
        delete[] Names[i];
    }
    for (HashTableIterator<HashString, SchemeNode*> it(Palettes); !it.Is_Done(); it.Next()) {
        SchemeNode* node = it.Current().Value;
        Delete_Set(node->Schemes);
        delete node;
    }
}

ColorSchemeRegistry& ColorSchemeRegistry::Get()
{
    if (Instance == nullptr) {
        Instance = new ColorSchemeRegistry;
    }
    return *Instance;
}

void ColorSchemeRegistry::Destroy()
{
    // Frees every extra palette's schemes, so pointers from Find_Or_Make, Find_Palette or
    // Next_Palette end here. A later Get starts with an empty registry and no theater.
    delete Instance;
    Instance = nullptr;
}

void ColorSchemeRegistry::Add_Color(const char* name, const HSVClass& color)
{
    // Sets already built are not extended; the new color appears in sets built afterwards.
    // Repeated names are not filtered out.
    ColorSchemeRegistry& registry = Get();
    auto* copy = new char[NAME_SIZE];
    Copy_Name(copy, name, NAME_SIZE);
    if (!registry.Names.Add(copy)) {
        delete[] copy;
        return;
    }
    if (!registry.Colors.Add(color)) {
        // Keep the two lists parallel.
        registry.Names.Delete(registry.Names.Count() - 1);
        delete[] copy;
    }
}

void ColorSchemeRegistry::Clear_Colors()
{
    // Sets already built survive this, since their schemes hold their own copies of name and
    // color.
    ColorSchemeRegistry& registry = Get();
    for (int32_t i = 0; i < registry.Names.Count(); ++i) {
        delete[] registry.Names[i];
    }
    registry.Names.Clear();
    registry.Colors.Clear();
}

int32_t ColorSchemeRegistry::Color_Count()
{
    return Get().Names.Count();
}

int32_t ColorSchemeRegistry::Palette_Count()
{
    int32_t count = 0;
    for (HashTableIterator<HashString, SchemeNode*> it(Get().Palettes); !it.Is_Done(); it.Next()) {
        if (it.Current().Value->Schemes != nullptr) {
            ++count;
        }
    }
    return count;
}

DynamicVectorClass<ColorScheme*>* ColorSchemeRegistry::Find_Palette(const char* palette_name)
{
    SchemeNode* node = Find_Node(palette_name);
    return node != nullptr ? node->Schemes : nullptr;
}

void ColorSchemeRegistry::Set_Theater(int32_t theater, const PaletteClass& theater_palette)
{
    ColorSchemeRegistry& registry = Get();
    // The address is stored, not a copy, so the palette must outlive its use here and in the
    // converters. With an unchanged theater the pointer is updated but existing sets are not
    // rebuilt.
    registry.TheaterPalette = &theater_palette;
    if (theater == registry.Theater) {
        return;
    }
    registry.Theater = theater;
    for (HashTableIterator<HashString, SchemeNode*> it(registry.Palettes); !it.Is_Done(); it.Next()) {
        SchemeNode* node = it.Current().Value;
        // Pointers to the old set become invalid here. If the new file cannot be loaded, the node
        // stays with a null set, which Palette_Count and Next_Palette skip and Find_Or_Make later
        // tries to fill.
        Delete_Set(node->Schemes);
        node->Schemes = Build_Schemes(node->Name);
    }
}

DynamicVectorClass<ColorScheme*>* ColorSchemeRegistry::Next_Palette(SchemePaletteIterator& iterator)
{
    if (Instance == nullptr) {
        iterator.Done = true;
    }
    while (!iterator.Done) {
        if (iterator.Bucket >= Instance->Palettes.BucketCount) {
            iterator.Done = true;
            break;
        }
        const auto& bucket = Instance->Palettes.Bucket(iterator.Bucket);
        if (iterator.Entry >= bucket.Count()) {
            ++iterator.Bucket;
            iterator.Entry = 0;
            continue;
        }
        // Entry moves on before the set is tested, so the next call resumes after this node and a
        // node without a set cannot stall the walk. When Entry reaches the bucket's count, the
        // walk goes to entry 0 of the next bucket.
        SchemeSet* set = bucket[iterator.Entry++].Value->Schemes;
        if (set != nullptr) {
            return set;
        }
    }
    return nullptr;
}

DynamicVectorClass<ColorScheme*>* ColorSchemeRegistry::Build_Schemes(const char* palette_name)
{
    ColorSchemeRegistry& registry = Get();
    if (registry.Theater < 0 || registry.Theater >= THEATER_COUNT || registry.TheaterPalette == nullptr ||
        palette_name == nullptr) {
        return nullptr;
    }
    // The name "unit" in theater 1 gives "UNITSNO.PAL". Only the letters a to z are raised,
    // independent of the locale.
    std::string file = std::string(palette_name) + TheaterSuffixes[registry.Theater] + ".PAL";
    std::transform(file.begin(), file.end(), file.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    const void* data = nullptr;
    int32_t size = 0;
    PaletteClass palette;
    if (!MixFileClass::Offset(file.c_str(), &data, nullptr, nullptr, &size) || data == nullptr ||
        !Load_Palette_Data(palette, data, size)) {
        return nullptr;
    }

    auto* set = new SchemeSet(20);
    set->Set_Growth_Step(10);
    for (int32_t i = 0; i < registry.Names.Count(); ++i) {
        // Each color gives two neighboring schemes, so color 3 gets ID 6 with 1 shade and ID 7
        // with 53. They are made without joining ColorSchemes, as the set owns them.
        for (int32_t shades : {1, 53}) {
            auto* scheme = new ColorScheme(registry.Names[i], registry.Colors[i], palette, *registry.TheaterPalette,
                                           shades, false);
            scheme->ID = 2 * i + (shades == 1 ? 0 : 1);
            if (!set->Add(scheme)) {
                delete scheme;
            }
        }
    }
    return set;
}
