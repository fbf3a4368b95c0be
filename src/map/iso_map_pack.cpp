/*
 * Reads a map's tiles from five packed section formats and writes them in the fifth. On reading,
 * Read_IsoMapPack_Section decodes the section's text to bytes and Read_IsoMapPack_Version picks
 * the layout: three whole planes for version 1, and for the others a run of records ended by
 * position (0, 0), with LCW, LZO or no compression around them. On writing, cells become records,
 * LZOPipe packs them and Store_IsoMapPack5 replaces the sections. Cells change as the data arrive,
 * so a failed read can leave the map partly filled.
 */
#include "map/iso_map_pack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/globals.h"
#include "foundation/byte_order.h"
#include "foundation/debug.h"
#include "io/stream/buffer_pipe.h"
#include "io/stream/buffer_straw.h"
#include "io/stream/lcw_straw.h"
#include "io/stream/lzo.h"
#include "io/stream/lzo_pipe.h"
#include "io/stream/lzo_straw.h"
#include "io/text/ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"

const char* const IsoMapPackSections[ISO_PACK_VERSIONS] = {"IsoMapPack", "IsoMapPack2", "IsoMapPack3",
                                                           "IsoMapPack4", "IsoMapPack5"};

namespace {

// Version 2 writes this many end marks after the first.
constexpr int32_t PACK2_EXTRA_END_MARKS = 100;

// Pulls the straw a block at a time, so that records of a few bytes do not
// each run the whole chain. Read answers fewer bytes than asked only when
// the straw ran dry.
class PackReader {
public:
    explicit PackReader(Straw& straw) : Source(straw) {}

    int32_t Read(void* destination, int32_t length)
    {
        auto* out = static_cast<uint8_t*>(destination);
        int32_t total = 0;
        while (total < length) {
            // The chunk may hold bytes past the last record asked for, so one reader has to serve
            // a whole section; a second one on the same straw would miss them.
            if (At == Held) {
                if (Dry) {
                    break;
                }
                Held = Source.Get(Chunk, sizeof(Chunk));
                At = 0;
                if (Held <= 0) {
                    // Held goes back to 0 to equal At, so the next call comes here again and Dry
                    // ends it without asking the straw.
                    Held = 0;
                    Dry = true;
                    break;
                }
            }
            const int32_t n = std::min(length - total, Held - At);
            std::memcpy(out + total, Chunk + At, static_cast<size_t>(n));
            At += n;
            total += n;
        }
        return total;
    }

private:
    Straw& Source;
    uint8_t Chunk[ISO_PACK_BLOCK];
    int32_t Held = 0;
    int32_t At = 0;
    bool Dry = false;
};

// The current number of a stored tile (converted when the section holds
// old numbers); a number the catalogue does not hold becomes clear ground,
// with one log line per section.
class TileFilter {
public:
    explicit TileFilter(bool current) : Current(current) {}

    int32_t operator()(int32_t stored)
    {
        // Numbers far past any catalogue are not converted: the conversion
        // only adds the few inserted tiles, and must not overflow.
        constexpr int32_t LARGEST_STORED = 0xFFFFFF;
        const int32_t tile = !Current && stored >= 0 && stored <= LARGEST_STORED
                                 ? IsometricTileTypeClass::Remap_Old_Index(stored)
                                 : stored;
        // The test runs on the converted number, so an old number is judged by the tile it now
        // stands for.
        if (tile == CellClass::CLEAR_TILE || (tile >= 0 && tile < IsoTileTypes.Count())) {
            return tile;
        }
        if (!Logged) {
            Logged = true;
            Mono_Printf("IsoMapPack: tile %d is not among the %d tiles; cleared\n", static_cast<int>(tile),
                        static_cast<int>(IsoTileTypes.Count()));
        }
        return CellClass::CLEAR_TILE;
    }

private:
    bool Current;
    bool Logged = false;
};

// The records of versions 2 to 5. False when the data end before the end
// mark; a record cut short leaves its cell clear from the tile on.
bool Read_Records(MapClass& map, Straw& source, bool extra, bool current_tiles)
{
    PackReader reader(source);
    TileFilter filter(current_tiles);
    const int32_t tail = extra ? 7 : 6;
    for (;;) {
        // Zeroed so that missing bytes read as 0: data that stop before a head give (0, 0) like an
        // end mark, and only the byte count tells them apart. A head cut after X = 5 becomes (5,
        // 0) and fails at its body instead.
        uint8_t head[4] = {};
        const bool whole = reader.Read(head, 4) == 4;
        const Cell position(static_cast<int16_t>(Read_LE16(head)), static_cast<int16_t>(Read_LE16(head + 2)));
        if (position == Cell()) {
            map.NullCell.Reinitialise();
            return whole;
        }
        CellClass* cell = map[position];
        uint8_t body[7] = {};
        if (cell == &MapClass::NullCell) {
            // The body is still consumed, or the next head would be read from the middle of this
            // record.
            if (reader.Read(body, tail) != tail) {
                break;
            }
            continue;
        }
        cell->IsoTileTypeIndex = CellClass::CLEAR_TILE;
        const int32_t got = reader.Read(body, tail);
        // Fields are taken only as far as the bytes go: with got at 5 the tile and sub-tile are
        // set and Level keeps its old value.
        if (got >= 4) {
            cell->IsoTileTypeIndex = filter(static_cast<int32_t>(Read_LE32(body)));
        }
        if (got >= 5) {
            cell->IsoTileSubIndex = body[4];
        }
        if (got >= 6) {
            cell->Level = static_cast<int8_t>(body[5]);
        }
        if (extra && got >= 7) {
            cell->PackExtra = body[6];
        }
        if (got != tail) {
            break;
        }
    }
    map.NullCell.Reinitialise();
    return false;
}

}  // namespace

bool MapClass::Read_IsoMapPack(Straw& straw, bool current_tiles)
{
    constexpr int32_t count = ISO_PACK1_SIDE * ISO_PACK1_SIDE;
    LCWStraw lcw(BLOCK_DECOMPRESS, ISO_PACK_BLOCK);
    lcw.Get_From(&straw);
    PackReader reader(lcw);
    TileFilter filter(current_tiles);

    // Positions without a cell take their values nowhere.
    std::vector<CellClass*> cells(count);
    // The slots are looked up once for all three planes. Places run row by row: i = ISO_PACK1_SIDE
    // + 2 is cell (2, 1).
    for (int32_t i = 0; i < count; ++i) {
        CellClass** slot = Cell_Slot(Cell(i % ISO_PACK1_SIDE, i / ISO_PACK1_SIDE));
        cells[i] = slot != nullptr ? *slot : nullptr;
    }

    std::vector<uint8_t> plane(2 * count);
    // Halved because a tile takes two bytes; an odd last byte is dropped. Places past the data
    // become clear ground here, whereas the two planes below leave them as they were.
    const int32_t tiles = reader.Read(plane.data(), 2 * count) / 2;
    for (int32_t i = 0; i < count; ++i) {
        if (cells[i] != nullptr) {
            cells[i]->IsoTileTypeIndex =
                i < tiles ? filter(Read_LE16(plane.data() + 2 * i)) : CellClass::CLEAR_TILE;
        }
    }
    // The buffer is reused, so each plane has to reach the cells before the next is read over it.
    const int32_t subtiles = reader.Read(plane.data(), count);
    for (int32_t i = 0; i < subtiles; ++i) {
        if (cells[i] != nullptr) {
            cells[i]->IsoTileSubIndex = plane[i];
        }
    }
    const int32_t levels = reader.Read(plane.data(), count);
    for (int32_t i = 0; i < levels; ++i) {
        if (cells[i] != nullptr) {
            cells[i]->Level = static_cast<int8_t>(plane[i]);
        }
    }
    lcw.Get_From(nullptr);
    NullCell.Reinitialise();
    return tiles == count && subtiles == count && levels == count;
}

namespace {

// The records under a decompressing block straw.
template <class Codec>
bool Read_Blocked_Records(MapClass& map, Straw& straw, bool extra, bool current_tiles)
{
    Codec codec(BLOCK_DECOMPRESS, ISO_PACK_BLOCK);
    codec.Get_From(&straw);
    const bool read = Read_Records(map, codec, extra, current_tiles);
    // The codec lives only for this call, so it is detached from the caller's straw before it is
    // destroyed.
    codec.Get_From(nullptr);
    return read;
}

}  // namespace

bool MapClass::Read_IsoMapPack2(Straw& straw, bool current_tiles)
{
    return Read_Blocked_Records<LCWStraw>(*this, straw, false, current_tiles);
}

bool MapClass::Read_IsoMapPack3(Straw& straw, bool current_tiles)
{
    return Read_Records(*this, straw, false, current_tiles);
}

bool MapClass::Read_IsoMapPack4(Straw& straw, bool current_tiles)
{
    return Read_Blocked_Records<LZOStraw>(*this, straw, false, current_tiles);
}

bool MapClass::Read_IsoMapPack5(Straw& straw, bool current_tiles)
{
    return Read_Blocked_Records<LZOStraw>(*this, straw, true, current_tiles);
}

bool Read_IsoMapPack_Version(MapClass& map, int32_t version, Straw& straw, bool current_tiles)
{
    switch (version) {
    case 1:
        return map.Read_IsoMapPack(straw, current_tiles);
    case 2:
        return map.Read_IsoMapPack2(straw, current_tiles);
    case 3:
        return map.Read_IsoMapPack3(straw, current_tiles);
    case 4:
        return map.Read_IsoMapPack4(straw, current_tiles);
    case 5:
        return map.Read_IsoMapPack5(straw, current_tiles);
    default:
        return false;
    }
}

int32_t MapClass::Write_IsoMapPack5(Pipe& pipe)
{
    const std::vector<IsoMapPackRecord> records = IsoMapPack_Records(*this);
    return Write_IsoMapPack5_Records(records.data(), static_cast<int32_t>(records.size()), pipe);
}

std::vector<IsoMapPackRecord> IsoMapPack_Records(const MapClass& map)
{
    std::vector<IsoMapPackRecord> records;
    const int32_t slots = std::min(map.Cells.Capacity, MapClass::GRID_SLOTS);
    for (int32_t slot = 1; slot < slots; ++slot) {
        const CellClass* cell = map.Cells.Items[slot];
        // A record at (0, 0) would be read as the end mark and hide those after it, so that
        // position is not written.
        if (cell == nullptr || cell == &MapClass::NullCell || cell->MapCoords == Cell() ||
            !map.In_Map(cell->MapCoords)) {
            continue;
        }
        // Read_Records does not touch a cell without a record, so the ones left out here come back
        // clear only on a map that was clear before the read.
        if (cell->IsoTileTypeIndex == CellClass::CLEAR_TILE && cell->Level <= 0) {
            continue;
        }
        records.push_back(
            {cell->MapCoords, cell->IsoTileTypeIndex, cell->IsoTileSubIndex, cell->Level, cell->PackExtra});
    }
    return records;
}

namespace {

// Between the coder and the destination: notes any put the destination
// does not take in full.
class RefusalPipe : public Pipe {
public:
    int32_t Put(const void* source, int32_t length) override
    {
        const int32_t taken = Pipe::Put(source, length);
        if (taken != length) {
            // Stays set even if a later put is taken in full, so one test after the flush covers
            // the whole write.
            Refused = true;
        }
        return taken;
    }

    bool Refused = false;
};

}  // namespace

int32_t IsoMapPack5_Worst_Case(int32_t count)
{
    // A negative count is taken as 0, which leaves just the end mark.
    const int64_t raw = int64_t(std::max(count, 0)) * ISO_PACK5_RECORD + ISO_PACK_END_MARK;
    const int64_t full = raw / ISO_PACK_BLOCK;
    const int32_t last = static_cast<int32_t>(raw % ISO_PACK_BLOCK);
    // The worst growth and a header are added per block, and a part block is sized for the bytes
    // it has. A remainder of 0 adds no block.
    int64_t worst = full * (LCWBlockHeader::SIZE + LZO_Worst_Case(ISO_PACK_BLOCK));
    if (last > 0) {
        worst += LCWBlockHeader::SIZE + LZO_Worst_Case(last);
    }
    return static_cast<int32_t>(std::min<int64_t>(worst, INT32_MAX));
}

int32_t Write_IsoMapPack5_Records(const IsoMapPackRecord* records, int32_t count, Pipe& pipe)
{
    // Refused before the pipes are linked, so the destination gets nothing. A null pointer is
    // accepted with a count of 0, which writes the end mark alone.
    if (count < 0 || (count > 0 && records == nullptr)) {
        return -1;
    }
    RefusalPipe check;
    LZOPipe lzo(BLOCK_COMPRESS, ISO_PACK_BLOCK);
    lzo.Put_To(&check);
    check.Put_To(&pipe);

    // Records go to the coder a block's worth at a time.
    constexpr int32_t per_put = ISO_PACK_BLOCK / ISO_PACK5_RECORD;
    uint8_t bytes[per_put * ISO_PACK5_RECORD];
    int32_t total = 0;
    for (int32_t first = 0; first < count; first += per_put) {
        const int32_t n = std::min(per_put, count - first);
        for (int32_t i = 0; i < n; ++i) {
            const IsoMapPackRecord& record = records[first + i];
            uint8_t* out = bytes + i * ISO_PACK5_RECORD;
            // Low byte first: X = 300 goes out as 2C 01. A negative value keeps its bits, and
            // Read_Records restores it by casting back to int16_t.
            Write_LE16(out, static_cast<uint16_t>(record.Position.X));
            Write_LE16(out + 2, static_cast<uint16_t>(record.Position.Y));
            Write_LE32(out + 4, static_cast<uint32_t>(record.Tile));
            out[8] = record.SubTile;
            out[9] = static_cast<uint8_t>(record.Level);
            out[10] = record.Extra;
        }
        total += lzo.Put(bytes, n * ISO_PACK5_RECORD);
    }
    const uint8_t end_mark[ISO_PACK_END_MARK] = {};
    total += lzo.Put(end_mark, ISO_PACK_END_MARK);
    // The flush pushes out the last part block, so it has to come before the failure test and
    // before the pipes are unhooked.
    total += lzo.Flush();
    const bool failed = lzo.Failed || check.Refused;
    lzo.Put_To(nullptr);
    check.Put_To(nullptr);
    return failed ? -1 : total;
}

bool Encode_IsoMapPack5(const IsoMapPackRecord* records, int32_t count, std::vector<uint8_t>& out)
{
    // BufferPipe writes into this storage, so it gets its worst-case size beforehand and must not
    // be resized until the write is over.
    out.assign(static_cast<size_t>(IsoMapPack5_Worst_Case(count)), 0);
    BufferPipe buffer(out.data(), static_cast<int32_t>(out.size()));
    const int32_t written = Write_IsoMapPack5_Records(records, count, buffer);
    if (written < 0) {
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(written));
    return true;
}

bool Store_IsoMapPack5(INIClass& ini, const IsoMapPackRecord* records, int32_t count)
{
    std::vector<uint8_t> bytes;
    const bool encoded = Encode_IsoMapPack5(records, count, bytes);
    // The sections go whatever the encoding gave: no pack of another version stays beside the new
    // one, and after a failed encoding none is left at all.
    for (const char* section : IsoMapPackSections) {
        ini.Clear(section);
    }
    // Without the flag entry, Read_IsoMapPack_Section takes the numbers for old ones and has them
    // converted.
    return encoded && ini.Put_UUBlock(IsoMapPackSections[4], bytes.data(), static_cast<int32_t>(bytes.size())) &&
           ini.Put_Bool(IsoMapPackSections[4], ISO_PACK_CURRENT_TILES, true);
}

namespace {

// The length of an entry's value; 0 when it is absent.
int32_t Value_Length(const INIClass& ini, const char* section, const char* entry)
{
    std::string buffer(128, '\0');
    for (;;) {
        const int32_t size = static_cast<int32_t>(buffer.size());
        // A value of 200 characters comes back as 127 from the first 128-byte buffer, which counts
        // as cut, and as 200 from the 256-byte one.
        const int32_t length = ini.Get_String(section, entry, "", buffer.data(), size);
        // Only a value that may have been cut fills the buffer.
        if (length < size - 1 || size >= (1 << 30)) {
            return length;
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

int32_t Read_IsoMapPack_Section(MapClass& map, const INIClass& ini, int32_t version)
{
    if (version < 1 || version > ISO_PACK_VERSIONS) {
        return 0;
    }
    const char* section = IsoMapPackSections[version - 1];
    int64_t text = 0;
    char entry[16];
    // Counting ends at the first gap in the numbers, so an entry 4 without a 3 adds nothing.
    for (int32_t line = 1;; ++line) {
        std::snprintf(entry, sizeof(entry), "%d", static_cast<int>(line));
        if (!ini.Is_Present(section, entry)) {
            break;
        }
        text += Value_Length(ini, section, entry);
    }
    if (text == 0) {
        return 0;
    }
    // Four characters give at most three bytes; one byte more shows a cut.
    const int64_t room = text / 4 * 3 + 3 + 1;
    // For 70 characters room is 17 * 3 + 4 = 55, more than the 52 bytes they can give, so a
    // decoded length that reaches room is refused below.
    if (room > INT32_MAX) {
        return -1;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(room));
    const int32_t length = ini.Get_UUBlock(section, bytes.data(), static_cast<int32_t>(room));
    if (length <= 0) {
        return 0;
    }
    if (length >= room) {
        return -1;
    }
    BufferStraw straw(bytes.data(), length);
    const bool current_tiles = ini.Get_Bool(section, ISO_PACK_CURRENT_TILES, false);
    // A result of 0 means there was no pack to read, -1 that one was there but could not be read
    // in full; after -1 the cells already read keep their new values.
    return Read_IsoMapPack_Version(map, version, straw, current_tiles) ? 1 : -1;
}
