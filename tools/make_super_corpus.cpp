// Writes seed inputs for the super weapon fuzz target:
//   make_super_corpus <corpus folder>
// fills <corpus folder>/super_load_fuzz/ with saved super records: a new
// super, one charging with its name taken, one held and ready, and one
// draining whose type, house and animation hold save keys.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "ai/super.h"
#include "corpus_writer.h"
#include "foundation/countdown.h"
#include "objects/core/swizzle.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;

std::vector<Bytes> Records()
{
    std::vector<Bytes> seeds;
    SwizzleManager.Start_Save();
    SuperClass super;
    seeds.push_back(Saved_Record(super, false));
    super.IsPresent = true;
    super.UIName = u"Strike";
    super.RechargeTimer.Start(4500);
    super.LastStage = 20;
    seeds.push_back(Saved_Record(super, false));
    super.RechargeTimer.Stop();
    super.IsSuspended = true;
    super.IsReady = true;
    super.IsFlashing = true;
    super.LastStage = 54;
    super.ChronoMapCell = Cell(40, 61);
    seeds.push_back(Saved_Record(super, false));
    super.Type = Key_Only<SuperWeaponTypeClass>(0x100);
    super.House = Key_Only<HouseClass>(0x200);
    super.Anim = Key_Only<AnimClass>(0x300);
    super.IsSuspended = false;
    super.IsAnimTracked = true;
    super.DrainState = SuperClass::DRAIN_ACTIVE;
    seeds.push_back(Saved_Record(super, false));
    // The keys are no objects: nothing of them is let go.
    super.Type = nullptr;
    super.House = nullptr;
    super.Anim = nullptr;
    super.IsAnimTracked = false;
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_super_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_super_corpus");
    maker.Save_Seeds(folder, "super_load_fuzz", Records());
    return maker.Status();
}
