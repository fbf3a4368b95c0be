// Writes seed inputs for the effects' load target:
//   make_effects_corpus <corpus folder>
// fills <corpus folder>/effects_load_fuzz/ with saved records, each after
// the byte that picks its reader: a bomb list with bombs and sighters, an
// idle and a raging storm with clouds, a temporal effect, a pulse, a
// radiation site and a bomb; and <corpus folder>/detonate_fuzz/ with
// detonate orders.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"
#include "objects/core/swizzle.h"
#include "objects/effects/bomb.h"
#include "objects/effects/bomb_list.h"
#include "objects/effects/em_pulse.h"
#include "objects/effects/lightning_storm.h"
#include "objects/effects/rad_site.h"
#include "objects/effects/temporal.h"
#include "platform/com/memory_stream.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;
using CorpusWriter::With_Kind;

template <class Save>
Bytes Stream_Bytes(Save save)
{
    MemoryStream* stream = MemoryStream::Create();
    save(stream);
    Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    SwizzleManager.Start_Save();

    BombList.Planted.Add(Key_Only<BombClass>(0x100));
    BombList.Planted.Add(Key_Only<BombClass>(0x110));
    BombList.Sighters.Add(Key_Only<TechnoClass>(0x200));
    seeds.push_back(With_Kind(0, Stream_Bytes([](IStream* s) { BombList.BombList_Save(s); })));
    BombList.Planted.Clear();
    BombList.Sighters.Clear();

    seeds.push_back(With_Kind(1, Stream_Bytes([](IStream* s) { LightningStorm::Save(s); })));
    LightningStorm::IsActive = true;
    LightningStorm::StartFrame = 900;
    LightningStorm::Duration = -1;
    LightningStorm::FlashState = 1;
    LightningStorm::FlashStartFrame = 950;
    LightningStorm::FlashDuration = 30;
    LightningStorm::StormCell = Cell(40, 60);
    LightningStorm::Owner = Key_Only<HouseClass>(0x300);
    LightningStorm::Clouds.Add(Key_Only<AnimClass>(0x400));
    LightningStorm::PendingStrikes.Add(Key_Only<AnimClass>(0x400));
    LightningStorm::Bolts.Add(Key_Only<AnimClass>(0x410));
    seeds.push_back(With_Kind(1, Stream_Bytes([](IStream* s) { LightningStorm::Save(s); })));
    LightningStorm::Clouds.Clear();
    LightningStorm::PendingStrikes.Clear();
    LightningStorm::Bolts.Clear();
    LightningStorm::Owner = nullptr;
    LightningStorm::IsActive = false;

    TemporalClass temporal;
    seeds.push_back(With_Kind(2, Saved_Record(temporal, false)));

    EMPulseClass pulse;
    pulse.BaseCell = Cell(30, 31);
    pulse.Spread = 2;
    pulse.StartFrame = 100;
    pulse.Duration = 300;
    seeds.push_back(With_Kind(3, Saved_Record(pulse, false)));

    RadSiteClass site;
    site.Set_Base_Cell(Cell(20, 22));
    site.Set_Spread(3);
    site.RadLevel = 200;
    site.RadDuration = site.RadTimeLeft = 1000;
    seeds.push_back(With_Kind(4, Saved_Record(site, false)));

    BombClass bomb;
    bomb.Planter = Key_Only<TechnoClass>(0x500);
    bomb.House = Key_Only<HouseClass>(0x300);
    bomb.Target = Key_Only<ObjectClass>(0x510);
    bomb.StartFrame = 10;
    bomb.DetonationFrame = 460;
    seeds.push_back(With_Kind(5, Saved_Record(bomb, false)));
    bomb.Planter = nullptr;
    bomb.House = nullptr;
    bomb.Target = nullptr;
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_effects_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_effects_corpus");
    maker.Save_Seeds(argv[1], "effects_load_fuzz", Seeds());
    // Detonate orders: the kinds, the rules' flags, then sender and carrier
    // pairs.
    maker.Save_Seeds(argv[1], "detonate_fuzz",
                     {Bytes{0x00, 0x01, 0, 0, 1, 0, 0, 1, 2, 2}, Bytes{0x55, 0x03, 1, 1, 0, 2, 1, 3, 0, 4},
                      Bytes{0xFF, 0x02, 0, 0, 0, 1, 1, 2}});
    return maker.Status();
}
