// Writes seed inputs for the fuzz targets of missions, radios, capture
// managers and the techno tracker:
//   make_mission_corpus <corpus folder>
// fills <corpus folder>/radio_capture_tracker_load_fuzz/ with saved records,
// each behind the byte that picks its reader: radios with one empty slot and
// with three slots, two of them held; capture managers idle and controlling;
// the tracker empty and with entries at both ends of the region grid. It
// adds missions-0 to <corpus folder>/rules_initialize_fuzz/: rules with
// mission control sections, then a map's own sections over them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../bench/record_techno.h"
#include "corpus_writer.h"
#include "objects/core/capture_manager.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno_tracker.h"
#include "platform/com/memory_stream.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;

Bytes Picked(uint8_t reader, const Bytes& record)
{
    Bytes bytes(record.size() + 1);
    bytes[0] = reader;
    std::copy(record.begin(), record.end(), bytes.begin() + 1);
    return bytes;
}

std::vector<Bytes> Records()
{
    SwizzleManager.Start_Save();
    std::vector<Bytes> seeds;
    RecordTechno lone;
    seeds.push_back(Picked(0, Saved_Record(lone, false)));

    RecordTechno dock;
    dock.Set_Contact_Capacity(3);
    dock.RadioContacts[0] = Key_Only<TechnoClass>(0x1000);
    dock.RadioContacts[2] = Key_Only<TechnoClass>(0x2000);
    dock.MessageHistory[0] = RADIO_HELLO;
    dock.MessageHistory[1] = RADIO_REDRAW;
    dock.Mission = MISSION_GUARD;
    dock.MissionQueue = MISSION_HUNT;
    dock.Timer.Start(450);
    seeds.push_back(Picked(0, Saved_Record(dock, false)));

    CaptureManagerClass idle(Key_Only<TechnoClass>(0x3000));
    seeds.push_back(Picked(1, Saved_Record(idle, false)));
    CaptureManagerClass busy(Key_Only<TechnoClass>(0x3000));
    busy.Controlled = Key_Only<TechnoClass>(0x4000);
    busy.FormerOwner = Key_Only<HouseClass>(0x5000);
    seeds.push_back(Picked(1, Saved_Record(busy, false)));

    MemoryStream* stream = MemoryStream::Create();
    TechnoTracker.Save(stream);
    seeds.push_back(Picked(2, stream->Bytes()));
    stream->Release();
    TechnoTracker.Regions[0].Add(Key_Only<TechnoClass>(0x1000));
    TechnoTracker.Regions[22].Add(Key_Only<TechnoClass>(0x2000));
    TechnoTracker.Regions[399].Add(Key_Only<TechnoClass>(0x3000));
    TechnoTracker.Regions[399].Add(Key_Only<TechnoClass>(0x1000));
    stream = MemoryStream::Create();
    TechnoTracker.Save(stream);
    seeds.push_back(Picked(2, stream->Bytes()));
    stream->Release();
    TechnoTracker.Clear();
    return seeds;
}

// Rules, NUL, a map's rules: rates at and past their bounds, every flag.
const char MissionRules[] =
    "[Guard]\nRate=0.05\n[Harvest]\nRate=0.02\nAARate=0.04\n"
    "[Area Guard]\nNoThreat=yes\nZombie=yes\nRecruitable=no\nParalyzed=yes\nRetaliate=no\nScatter=no\n"
    "[Attack Move]\nRate=1e30\n"
    "\0"
    "[Guard]\nRate=-3\n[Sleep]\nAARate=nan\n";

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_mission_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_mission_corpus");
    const std::filesystem::path folder = argv[1];
    maker.Save_Seeds(folder, "radio_capture_tracker_load_fuzz", Records());
    maker.Save(folder / "rules_initialize_fuzz" / "missions-0",
               Bytes(MissionRules, MissionRules + sizeof(MissionRules) - 1));
    return maker.Status();
}
