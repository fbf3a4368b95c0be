// The theater's tile catalogue: reading the theater INI into tile types and
// set numbers, and keeping in memory the tile files the map uses.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "app/globals.h"
#include "foundation/clock.h"
#include "foundation/debug.h"
#include "game/game_loop.h"
#include "graphics/shape/shape.h"
#include "io/file/bare_name.h"
#include "io/file/cd_file.h"
#include "io/file/game_file.h"
#include "io/file/mix_file.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater.h"
#include "map/theater/theater_rows.h"
#include "map/theater/tile_sets.h"
#include "objects/core/detach.h"
#include "rules/anim_type.h"

namespace {

constexpr const char* GENERAL = "General";
// The last variant letter.
constexpr int32_t LAST_VARIANT = 'z' - 'a' + 1;
// The tile index that means the clear tile; no tile may take it.
constexpr int32_t TILE_LIMIT = IsometricTileTypeClass::NO_TILE;
// Cells whose second variant is shown where the sub-tile allows it.
constexpr uint32_t SECOND_VARIANT = 0x2000;

// A theater shape read whole into a block of its own, so that it outlives
// the archive it came from; freed with the next theater and at exit.
struct HeldShape {
    // A reference to a global pointer, so loading and releasing here changes what other code sees.
    // The holder owns the shape and its bytes; readers of the pointer must not delete it.
    ShapeFile*& Shape;
    const void* Data = nullptr;
    bool Allocated = false;

    // The shape was made from these bytes, so it is deleted before they go. All fields return to
    // empty, so Load can call this on a holder that was never filled.
    void Release()
    {
        delete Shape;
        Shape = nullptr;
        Free_Theater_File(Data, Allocated);
        Data = nullptr;
        Allocated = false;
    }
    // Nothing when the file is missing.
    void Load(const char* name)
    {
        // The old shape goes first, so a missing file or a failed copy leaves the global null
        // instead of pointing at the last theater's art.
        Release();
        const void* data = nullptr;
        int32_t size = 0;
        bool allocated = false;
        if (!Fetch_Theater_File(name, data, size, allocated)) {
            return;
        }
        // When allocated is false the bytes are not the caller's to keep. The copy is made with
        // new[] of uint8_t to match the delete[] in Free_Theater_File, and from here on the holder
        // owns a block either way, hence Allocated = true below.
        if (!allocated) {
            auto* copy = new (std::nothrow) uint8_t[size_t(size)];
            if (copy == nullptr) {
                return;
            }
            std::memcpy(copy, data, size_t(size));
            data = copy;
        }
        // If this allocation fails Shape is null, but the block is still recorded, so the next
        // Release frees it.
        Shape = new (std::nothrow) ShapeFile(data, size);
        Data = data;
        Allocated = true;
    }
    ~HeldShape() { Release(); }
};
HeldShape CliffShadow{CliffShadowShape};
HeldShape RampDepths[RAMP_DEPTH_SHAPES] = {{RampDepthShapes[0]}, {RampDepthShapes[1]}, {RampDepthShapes[2]},
                                           {RampDepthShapes[3]}};

// Calls Call_Back whenever `period` milliseconds have passed since the
// last call (or since the start).
class Pacer {
public:
    // The argument is the first period only; after the first call Step goes over to 4
    // milliseconds.
    explicit Pacer(uint32_t first) : Start(Get_Msec_Count()), Period(first) {}
    void Step()
    {
        if (Get_Msec_Count() - Start >= Period) {
            Call_Back();
            // The clock is read again after the call, so time spent inside Call_Back does not
            // count toward the next period.
            Start = Get_Msec_Count();
            Period = 4;
        }
    }

private:
    uint32_t Start;
    uint32_t Period;
};

void Load_Ramp_Depths(const TheaterRecord* theater)
{
    // Ramp 0 asks for SLOP01Z, ramp 1 for SLOP02Z and so on. Without a theater each holder is
    // emptied, so no depth shape of the previous one stays.
    for (int32_t ramp = 0; ramp < RAMP_DEPTH_SHAPES; ++ramp) {
        if (theater == nullptr) {
            RampDepths[ramp].Release();
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof(name), "SLOP%02dZ.%s", int(ramp + 1), theater->Suffix);
        RampDepths[ramp].Load(name);
    }
}

// Hands a theater file's bytes to use(data, size) when the file is there.
template <class Use>
void With_Theater_File(const char* name, Use&& use)
{
    const void* data = nullptr;
    int32_t size = 0;
    bool allocated = false;
    if (Fetch_Theater_File(name, data, size, allocated)) {
        // The bytes are good only until use returns, since an allocated block is freed on the next
        // line. A callback that needs them later has to copy them.
        use(data, size);
        Free_Theater_File(data, allocated);
    }
}

// A palette shorter than a whole one leaves IsoPalette as it was.
void Load_Iso_Palette(const TheaterRecord& theater)
{
    char name[32];
    std::snprintf(name, sizeof(name), "ISO%s.PAL", theater.Suffix);
    With_Theater_File(name, [](const void* data, int32_t size) { Load_Palette_Data(IsoPalette, data, size); });
}

// The theater INI, when there is one.
void Load_Theater_INI(const TheaterRecord& theater, GameINIClass& ini)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%s.INI", theater.Root);
    With_Theater_File(name, [&ini](const void* data, int32_t size) {
        BufferStraw straw(data, size);
        ini.Load_Straw(straw, false, false);
    });
}

void Read_Set_Section(const GameINIClass& ini, const char* section, TileSetSection& set)
{
    for (const TileSetSectionKey& key : Tile_Set_Section_Keys()) {
        // Relies on ShadowCaster standing before ShadowTiles in the key table: the other way
        // round, the flag would still hold its default when it is tested here.
        if (key.Integer == &TileSetSection::ShadowTiles && !set.ShadowCaster) {
            continue;
        }
        if (key.Integer != nullptr) {
            // The value the field already holds is the default, so a missing key leaves it alone.
            set.*key.Integer = ini.Get_Int(section, key.Name, set.*key.Integer);
        } else if (key.Flag != nullptr) {
            set.*key.Flag = ini.Get_Bool(section, key.Name, set.*key.Flag);
        } else {
            char(&text)[TileSetSection::TEXT_SIZE] = set.*key.Text;
            char value[TileSetSection::TEXT_SIZE];
            // The field serves as the default, so the answer goes into a separate buffer and is
            // copied back, instead of reading and writing the same array.
            ini.Get_String(section, key.Name, text, value, sizeof(value));
            std::snprintf(text, sizeof(text), "%s", value);
        }
    }
}

// The animation keys of tile `number` (1-based) from the set's own section.
void Read_Tile_Anim(const GameINIClass& ini, const char* section, int32_t number, IsometricTileTypeClass& type)
{
    TileAnimSection keys;
    // The first row of the table is the animation's name. Without a name, or when no animation
    // type comes back for it, the type's animation fields are left untouched. For tile 3 the keys
    // are Tile03Anim, then Tile03XOffset and so on.
    const std::span<const TileAnimKey> formats = Tile_Anim_Keys();
    char key[32];
    std::snprintf(key, sizeof(key), formats[0].Format, number);
    if (ini.Get_String(section, key, "", keys.Anim, sizeof(keys.Anim)) <= 0) {
        return;
    }
    const AnimTypeClass* const anim = AnimTypeClass::Find_Or_Make(keys.Anim);
    if (anim == nullptr) {
        return;
    }
    // The name row has a null Integer, so the loop has to start at the second row.
    for (const TileAnimKey& row : formats.subspan(1)) {
        std::snprintf(key, sizeof(key), row.Format, number);
        keys.*row.Integer = ini.Get_Int(section, key, keys.*row.Integer);
    }
    type.AnimIndex = anim->Get_Heap_ID();
    type.AnimXOffset = keys.XOffset;
    type.AnimYOffset = keys.YOffset;
    type.AnimAttachesTo = keys.AttachesTo;
    type.AnimZAdjust = keys.ZAdjust;
}

// What a set gives every type of it.
void Store_Set_Fields(IsometricTileTypeClass& type, const TileSetSection& set, const char* type_name,
                      int32_t set_start, bool lazy)
{
    std::snprintf(type.Name, sizeof(type.Name), "%s", type_name);
    // These two are still set numbers here. Init_Theater turns them into tile indexes once all
    // sets have been read.
    type.MarbleMadness = set.MarbleMadness;
    type.NonMarbleMadness = set.NonMarbleMadness;
    type.Morphable = set.Morphable;
    type.AllowToPlace = set.AllowToPlace;
    type.RequiredForRMG = set.RequiredForRMG;
    type.AllowBurrowing = set.AllowBurrowing;
    type.AllowXelorite = set.AllowXelorite;
    // A caster set with ShadowTiles of 0 does not mark its types, though Read_Set still records
    // its first tile in ShadowCasterSets.
    type.IsShadowCaster = set.ShadowCaster && set.ShadowTiles != 0;
    type.IsLazy = lazy;
    type.SetStart = set_start;
}

// A tile file named by the stem and an extension; false when that is no
// bare name of at most FILE_NAME_LENGTH characters. Every tile and variant
// is tried under one or two names: they are put together by hand.
bool Tile_File_Name(char (&out)[IsometricTileTypeClass::FILE_NAME_LENGTH + 3], const char* stem,
                    const char* extension)
{
    const size_t stem_length = std::strlen(stem);
    const size_t extension_length = std::strlen(extension);
    // The 1 is for the dot: a stem of 7 and an extension of 3 need 11 characters. Testing before
    // the copy keeps the name and its terminator inside out, which is three bytes longer than the
    // limit.
    if (stem_length + 1 + extension_length > size_t(IsometricTileTypeClass::FILE_NAME_LENGTH)) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, stem, stem_length);
    out[stem_length] = '.';
    std::memcpy(out + stem_length + 1, extension, extension_length + 1);
    if (!Is_Bare_File_Name(out, IsometricTileTypeClass::FILE_NAME_LENGTH)) {
        out[0] = '\0';
        return false;
    }
    return true;
}

// Whether the tile file is there: with lazy, available; else its bytes in a
// cached archive (data and size).
bool Find_Tile_File(const char* name, bool lazy, const void*& data, int32_t& size)
{
    data = nullptr;
    size = 0;
    if (name[0] == '\0') {
        return false;
    }
    // In this case data stays null and size 0, so the caller must not build an image from them;
    // Load_Tile_File reads the file later.
    if (lazy) {
        return GameFileClass::Exists(name);
    }
    return MixFileClass::Offset(name, &data, nullptr, nullptr, &size) && data != nullptr && size > 0;
}

// The reading of one theater INI into the catalogue.
class TheaterReader {
public:
    // The INI and the pacer are held by reference and must outlive the reader. The theater may be
    // null.
    TheaterReader(const GameINIClass& ini, const TheaterRecord* theater, bool lazy, Pacer& pacing)
        : Ini(ini)
        , Theater(theater)
        , Lazy(lazy)
        , Pacing(pacing)
    {
    }

    void Read_Sets();

private:
    void Read_Set(int32_t set_number, const TileSetSection& set);
    void Read_Tile(const TileSetSection& set, int32_t tile, int32_t set_start, bool anim_section);

    const GameINIClass& Ini;
    const TheaterRecord* Theater;
    bool Lazy;
    // The index the next tile gets. It advances once per tile, with or without a file; variants
    // share their main tile's index.
    int32_t TileCounter = 0;
    // The same position counted with the older set sizes, LastTilesInSet where one is given.
    // Read_Set places the inserts by it.
    int32_t OldCounter = 0;
    int32_t ShadowCasters = 0;
    Pacer& Pacing;
};

void TheaterReader::Read_Sets()
{
    // The set numbers of the keys, before their globals are set.
    const std::span<const TheaterSetKey> keys = Theater_Set_Keys();
    std::vector<int32_t> key_sets;
    for (const TheaterSetKey& key : keys) {
        key_sets.push_back(Ini.Get_Int(GENERAL, key.Name, key.Default));
    }
    // Each global goes back to its default first, so a key that names no set of this theater does
    // not keep a tile index from the last one.
    for (const TheaterSetKey& key : keys) {
        *key.Global = key.Default;
    }
    // Bridge keys keep the number just as the INI gives it; they are not matched against the sets
    // below.
    for (const TheaterSetKey& key : Theater_Bridge_Keys()) {
        *key.Global = Ini.Get_Int(GENERAL, key.Name, key.Default);
    }

    TileSetCount = 0;
    for (int32_t s = 0;; ++s) {
        Pacing.Step();
        // The start is written before the section is known to exist, so the pass that ends the
        // loop leaves one more entry holding the total. Sets of 1 and 20 tiles give starts 0, 1,
        // 21 and a TileSetCount of 3.
        TileSetStart[TileSetCount++] = TileCounter;
        // Turns a key's set number into the index of that set's first tile: a key naming set 2,
        // whose start is 21, ends up as 21. Several keys may name the same set.
        for (size_t k = 0; k < keys.size(); ++k) {
            if (key_sets[k] == s) {
                *keys[k].Global = TileCounter;
            }
        }
        char section[32];
        std::snprintf(section, sizeof(section), "TileSet%04d", s);
        TileSetSection set;
        // A missing TilesInSet ends the list, so a gap in the section numbers hides the sets after
        // it. Zero is allowed: an empty set takes up a set number but no tile indexes.
        set.TilesInSet = Ini.Get_Int(section, "TilesInSet", -1);
        if (set.TilesInSet < 0) {
            break;
        }
        // TileSetStart has MAX_TILE_SETS + 1 entries and this pass has just filled the last, so
        // another pass would write beyond the array.
        if (s == MAX_TILE_SETS) {
            Mono_Printf("Theater: more than %d tile sets; %s and later are left out\n", MAX_TILE_SETS, section);
            break;
        }
        // Written as a subtraction so that a huge TilesInSet cannot overflow a sum. A set whose
        // last tile is TILE_LIMIT - 1 still fits.
        if (set.TilesInSet > TILE_LIMIT - TileCounter) {
            Mono_Printf("Theater: %s would number tiles past %d; it and later sets are left out\n", section,
                        TILE_LIMIT - 1);
            break;
        }
        Read_Set_Section(Ini, section, set);
        Read_Set(s, set);
    }
}

void TheaterReader::Read_Set(int32_t set_number, const TileSetSection& set)
{
    // A set whose size changed leaves an insert at its end in the old numbering. With OldCounter
    // 100, LastTilesInSet 10 and TilesInSet 12 the insert starts at 110 with a count of 2, and
    // OldCounter moves on to 110. A set that shrank gives a negative count. When LastTilesInSet is
    // -1 the old numbering advances by the current size.
    if (set.LastTilesInSet != -1 && set.LastTilesInSet != set.TilesInSet) {
        auto* insert = new (std::nothrow) IsometricTileTypeClass::TileInsertType{
            OldCounter + set.LastTilesInSet, set.TilesInSet - set.LastTilesInSet};
        if (insert != nullptr && !TileInserts.Add(insert)) {
            delete insert;
        }
        OldCounter += set.LastTilesInSet;
    } else {
        OldCounter += set.TilesInSet;
    }
    if (set.ShadowCaster) {
        if (ShadowCasters < SHADOW_CASTER_SETS) {
            // The value kept is the set's first tile index, not its set number.
            ShadowCasterSets[ShadowCasters++] = TileCounter;
        } else {
            Mono_Printf("Theater: tile set %d is shadow caster number %d; only %d are kept\n", set_number,
                        ShadowCasters + 1, SHADOW_CASTER_SETS);
        }
    }
    // The animation keys sit in a section named after SetName, not in the TileSet section. It is
    // looked up once per set, so the tiles of a set without one skip Read_Tile_Anim.
    const bool anim_section = Ini.Find_Section(set.SetName) != nullptr;
    const int32_t set_start = TileCounter;
    for (int32_t tile = 0; tile < set.TilesInSet; ++tile) {
        Read_Tile(set, tile, set_start, anim_section);
    }
}

void TheaterReader::Read_Tile(const TileSetSection& set, int32_t tile, int32_t set_start, bool anim_section)
{
    char type_name[AbstractTypeClass::NAME_LENGTH + 1];
    std::snprintf(type_name, sizeof(type_name), "%.28s %02d", set.SetName, tile + 1);
    const char* const mm_extension = Theater != nullptr ? Theater->MarbleMadness : "MMT";
    IsometricTileTypeClass* main_type = nullptr;
    IsometricTileTypeClass* last = nullptr;
    int32_t made = 0;
    // The main tile's stem; a variant's adds its letter.
    char stem[TileSetSection::TEXT_SIZE + 16];
    const int printed = std::snprintf(stem, sizeof(stem) - 1, "%s%02d", set.FileName, tile + 1);
    // snprintf returns the length it wanted, which may exceed the buffer, or a negative number on
    // error. The clamp keeps stem_length where a variant letter and the terminator still fit, at
    // worst in the last two bytes.
    const size_t stem_length = size_t(std::clamp(printed, 0, int(sizeof(stem)) - 2));
    for (int32_t variant = 0; variant <= LAST_VARIANT; ++variant) {
        if (variant > 0) {
            // For a FileName of abc and tile 0 the stems run abc01, abc01a, abc01b, up to abc01z.
            stem[stem_length] = char('a' + variant - 1);
            stem[stem_length + 1] = '\0';
        }
        if (variant == 0) {
            // The main type is made before its file is looked for, so a tile without a file still
            // takes its number and the later tiles keep theirs.
            main_type = new (std::nothrow) IsometricTileTypeClass(TileCounter, -9, 0, stem, false);
            ++TileCounter;
            if (main_type == nullptr) {
                return;
            }
            Store_Set_Fields(*main_type, set, type_name, set_start, Lazy);
            main_type->ToSnowTheater = set.ToSnowTheater;
            main_type->ToTemperateTheater = set.ToTemperateTheater;
            if (anim_section) {
                Read_Tile_Anim(Ini, set.SetName, tile + 1, *main_type);
            }
        }

        char name[IsometricTileTypeClass::FILE_NAME_LENGTH + 3];
        const void* data = nullptr;
        int32_t size = 0;
        bool found = Theater != nullptr && Tile_File_Name(name, stem, Theater->Suffix) &&
                     Find_Tile_File(name, Lazy, data, size);
        // The theater's own suffix wins; the marble-madness extension is tried only when that file
        // was not found.
        if (!found && set.NonMarbleMadness != 0) {
            found = Tile_File_Name(name, stem, mm_extension) && Find_Tile_File(name, Lazy, data, size);
        }
        // The first missing file ends the chain: without abc01a, abc01b is not looked for. At
        // variant 0 the main type stays, with no file name stored here.
        if (!found) {
            break;
        }

        IsometricTileTypeClass* type = main_type;
        if (variant > 0) {
            type = new (std::nothrow) IsometricTileTypeClass(main_type->TileIndex, -9, 0, stem, true);
            if (type == nullptr) {
                break;
            }
            Store_Set_Fields(*type, set, type_name, set_start, Lazy);
            // last cannot be null here: the loop gets past variant 0 only when that file was
            // found, and then last is the main type.
            last->NextVariant = type;
        }
        // Kept whether lazy or not, so that a loaded game can read it again.
        std::snprintf(type->FileName, sizeof(type->FileName), "%s", name);
        if (!Lazy) {
            type->Take_Image(data, size, false);
        }
        last = type;
        ++made;
    }
    // Each type counts the variants from itself to the end of the chain.
    int32_t count = std::max(made, 1);
    // Three files give counts of 3, 2 and 1 along the chain. A tile without a file gets 1.
    for (IsometricTileTypeClass* type = main_type; type != nullptr; type = type->NextVariant) {
        type->VariantCount = count--;
    }
}

}  // namespace

void IsometricTileTypeClass::Init_Theater(int32_t theater, bool lazy)
{
    // Thousands of names are looked for, most of them missing.
    FileSearchScope search;
    Pacer pacing(4);
    // Read_Set fills only as many slots as it finds caster sets, so the others must not keep tiles
    // of the last theater.
    std::fill(std::begin(ShadowCasterSets), std::end(ShadowCasterSets), 0);
    CliffShadow.Load("C_SHADOW.SHP");
    for (int32_t i = 0; i < TileInserts.Count(); ++i) {
        delete TileInserts[i];
    }
    TileInserts.Clear();
    // Tens of thousands of tiles, variants among them, go together: one by
    // one each would search the shared type lists from the front.
    std::vector<AbstractTypeClass*> going;
    going.reserve(size_t(IsoTileTypes.Count()));
    for (int32_t i = 0; i < IsoTileTypes.Count(); ++i) {
        for (IsometricTileTypeClass* type = IsoTileTypes[i]; type != nullptr;) {
            // The link is saved before it is cleared, or the rest of the chain would be lost.
            IsometricTileTypeClass* const next = type->NextVariant;
            type->NextVariant = nullptr;
            going.push_back(type);
            type = next;
        }
    }
    // The list is emptied before the types are deleted, so nothing can reach a dying type through
    // it meanwhile.
    IsoTileTypes.Clear();
    Delete_Types(going);

    const TheaterRecord* const record = Theater_Record(theater);
    Load_Ramp_Depths(record);
    if (record != nullptr) {
        Load_Iso_Palette(*record);
    }
    if (TheaterRows.Recalc_Lighting != nullptr) {
        TheaterRows.Recalc_Lighting();
    }
    GameINIClass ini;
    if (record != nullptr) {
        Load_Theater_INI(*record, ini);
    }
    // Without a record the INI is empty: the keys get their defaults, no tile is made and
    // TileSetCount ends at 1.
    TheaterReader reader(ini, record, lazy, pacing);
    reader.Read_Sets();

    // Marble-madness numbers become the same tile's index in the other set.
    for (int32_t i = 0; i < IsoTileTypes.Count(); ++i) {
        IsometricTileTypeClass& type = *IsoTileTypes[i];
        // The tile's position in its own set is carried over to the linked set. Tile 103 of a set
        // starting at 100 has offset 3; a link to a set starting at 140 becomes 143. This waits
        // until all sets are read because a set may link to a later one. Numbers outside the table
        // become NO_TILE_SET.
        const int32_t offset = type.TileIndex - type.SetStart;
        for (int32_t* link : {&type.MarbleMadness, &type.NonMarbleMadness}) {
            if (*link == NO_TILE_SET) {
                continue;
            }
            *link = *link >= 0 && *link < TileSetCount ? TileSetStart[*link] + offset : NO_TILE_SET;
        }
    }
}

// Report_Loaded adds to UseCount and does not reset it, so counts left from an earlier map would
// keep unused tiles in memory. No image is released here.
void IsometricTileTypeClass::Clear_Loaded_Flags()
{
    for (int32_t i = 0; i < IsoTileTypes.Count(); ++i) {
        for (IsometricTileTypeClass* type = IsoTileTypes[i]; type != nullptr; type = type->NextVariant) {
            type->UseCount = 0;
        }
    }
}

namespace {

// Reads a lazy type's file when it has none yet, counting what was read.
void Load_Counted(IsometricTileTypeClass& type, int32_t& loaded, int64_t& bytes)
{
    // A type that already has its image is not counted again, so a tile read during the cell walk
    // of Report_Loaded adds to the totals once.
    if (type.Image == nullptr) {
        const int32_t size = type.Load_Tile_File();
        if (size > 0) {
            bytes += size;
            ++loaded;
        }
    }
}

}  // namespace

// Works in two passes: the cells first count the uses of the exact variant they show, then each
// lazy type with a file is loaded or released by that count. With load_all the cell walk is
// skipped and nothing is released.
void IsometricTileTypeClass::Report_Loaded(bool load_all, bool keep_generator_tiles)
{
    FileSearchScope search;
    int32_t loaded = 0;
    int64_t bytes = 0;
    if (!load_all) {
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            const int32_t index = cell->IsoTileTypeIndex;
            IsometricTileTypeClass* type = nullptr;
            int32_t variant = 0;
            // NO_TILE lands here too, since no tile may take that index.
            if (index < 0 || index >= IsoTileTypes.Count()) {
                // The clear tile, when the theater has one.
                if (ClearTile < 0 || ClearTile >= IsoTileTypes.Count()) {
                    continue;
                }
                type = IsoTileTypes[ClearTile];
                variant = cell->Tile_Variant(ClearTile, type->VariantCount);
            } else {
                type = IsoTileTypes[index];
                if (type->VariantCount > 1) {
                    // The damaged form is the sub-tile's to say.
                    if (type->IsLazy && type->FileName[0] != '\0') {
                        Load_Counted(*type, loaded, bytes);
                    }
                    // A damageable sub-tile shows variant 0 or 1 by the cell's flag; for the
                    // others the cell picks among all variants.
                    variant = type->SubTile_Is_Damageable(cell->IsoTileSubIndex)
                                  ? ((cell->Flags2 & SECOND_VARIANT) != 0 ? 1 : 0)
                                  : cell->Tile_Variant(index, type->VariantCount);
                }
            }
            type->Select_Variant(variant)->UseCount++;
        }
    }

    Pacer pacing(1);
    for (int32_t i = 0; i < IsoTileTypes.Count(); ++i) {
        pacing.Step();
        for (IsometricTileTypeClass* type = IsoTileTypes[i]; type != nullptr; type = type->NextVariant) {
            if (!type->IsLazy || type->FileName[0] == '\0') {
                continue;
            }
            // Tiles marked RequiredForRMG stay loaded without any use when the caller asks for
            // that.
            if (!load_all && type->UseCount == 0 && !(keep_generator_tiles && type->RequiredForRMG)) {
                type->Release_Image();
            } else {
                Load_Counted(*type, loaded, bytes);
            }
        }
    }
    // The sum is 64-bit and is divided before it is narrowed for printing.
    Mono_Printf("Loaded %d isometric tiles consuming %d Kb\n", loaded, int32_t(bytes / 1024));
}

// Searches the main types from the front and not their variants. Names are made of SetName and a
// tile number, so two sets with the same SetName give equal names, and the first one wins.
int32_t IsometricTileTypeClass::Find_By_Name(const char* name)
{
    if (name == nullptr) {
        return NO_TILE;
    }
    for (int32_t i = 0; i < IsoTileTypes.Count(); ++i) {
        if (IsoTileTypes[i]->Is_Named(name)) {
            return IsoTileTypes[i]->TileIndex;
        }
    }
    return NO_TILE;
}

int32_t IsometricTileTypeClass::Remap_Old_Index(int32_t index)
{
    if (index == NO_TILE) {
        return index;
    }
    // The starts are in the old numbering, so they are compared with index and not with the
    // shifted result. Inserts of 2 at 110 and -1 at 150 leave 109 alone, turn 110 into 112 and 160
    // into 161.
    int32_t result = index;
    for (int32_t i = 0; i < TileInserts.Count(); ++i) {
        // Read_Set adds the inserts in the order of the old numbering, so the later ones start no
        // earlier and the search can stop.
        if (index < TileInserts[i]->Start) {
            break;
        }
        result += TileInserts[i]->Count;
    }
    return result;
}
