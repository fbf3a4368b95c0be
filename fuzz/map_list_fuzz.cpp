// The map list's readers over any bytes. The first byte picks one: 0 a
// description file's [MultiMaps], 1 a single map's INI text, else a map
// file's tail for its digest. Every text a map keeps stays within its field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "io/stream/buffer_straw.h"
#include "io/text/ini.h"
#include "net/session/map_list.h"

namespace {

void Check(const MultiMission& map)
{
    if (std::memchr(map.Filename, 0, sizeof(map.Filename)) == nullptr ||
        std::memchr(map.Digest, 0, sizeof(map.Digest)) == nullptr ||
        Wide_Length(map.Description) >= size_t(MultiMission::DESCRIPTION_LENGTH)) {
        std::abort();
    }
    volatile int32_t sink = map.First_Disc() + map.Is_On_Disc(0) + map.Supports_Game_Mode("standard") +
                            map.Is_Random_Map() + map.GameModes.Count();
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const uint8_t kind = data[0];
    ++data;
    --size;
    if (kind > 1) {
        char digest[MultiMission::DIGEST_LENGTH] = "kept";
        const bool found = Map_Tail_Digest(data, size, digest);
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        if (found != (bytes.find("[Digest]") != std::string_view::npos) ||
            std::memchr(digest, 0, sizeof(digest)) == nullptr || (!found && std::strcmp(digest, "kept") != 0)) {
            std::abort();
        }
        return 0;
    }
    INIClass ini;
    BufferStraw straw(data, static_cast<int32_t>(size));
    ini.Load(straw);
    if (kind == 1) {
        MultiMission* map = Read_Single_Map(ini, "FUZZ.MPR");
        Check(*map);
        if (map->First_Disc() != MultiMission::HARD_DISK) {
            std::abort();
        }
        delete map;
        return 0;
    }
    for (MultiMission* map : Read_Description_File(ini)) {
        Check(*map);
        delete map;
    }
    return 0;
}
