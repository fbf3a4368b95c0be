// Writes seed inputs for the team fuzz target:
//   make_team_corpus <corpus folder>
// fills <corpus folder>/team_load_fuzz/ with saved team records: an empty
// team, one mid-script with members, timers and every flag, and one whose
// ten references all hold save keys.
#include <cstdio>
#include <filesystem>
#include <vector>

#include "ai/team.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;

std::vector<Bytes> Records()
{
    std::vector<Bytes> seeds;
    SwizzleManager.Start_Save();
    TeamClass team;
    seeds.push_back(Saved_Record(team, false));
    team.MemberCount = 2;
    team.TotalThreat = 450;
    team.CreationFrame = 90;
    team.WaitTimer.Start(30);
    team.SuspendTimer.Start(1800);
    for (bool* flag : {&team.IsTypeOwned, &team.StartAtOnce, &team.WasReady, &team.IsFull, &team.NeedsRegroup,
                       &team.IsUnderWay, &team.IsLeavingMap, &team.IsOnHold, &team.IsSuccess}) {
        *flag = true;
    }
    team.IsWeak = false;
    team.LineDone = false;
    team.EntryCounts[0] = 1;
    team.EntryCounts[5] = 1;
    seeds.push_back(Saved_Record(team, false));
    team.Type = Key_Only<TeamTypeClass>(0x100);
    team.Script = Key_Only<ScriptClass>(0x200);
    team.House = Key_Only<HouseClass>(0x300);
    team.ScoutHouse = Key_Only<HouseClass>(0x301);
    team.GatherPoint = Key_Only<AbstractClass>(0x400);
    team.FrontMember = Key_Only<FootClass>(0x500);
    team.LineTarget = Key_Only<AbstractClass>(0x600);
    team.EngageTarget = Key_Only<AbstractClass>(0x601);
    team.FirstMember = Key_Only<FootClass>(0x501);
    team.Tag = Key_Only<TagClass>(0x700);
    seeds.push_back(Saved_Record(team, false));
    // The keys are no objects: nothing of them is let go.
    team.Type = nullptr;
    team.Script = nullptr;
    team.House = nullptr;
    team.ScoutHouse = nullptr;
    team.GatherPoint = nullptr;
    team.FrontMember = nullptr;
    team.LineTarget = nullptr;
    team.EngageTarget = nullptr;
    team.FirstMember = nullptr;
    team.Tag = nullptr;
    team.IsTypeOwned = false;
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_team_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_team_corpus");
    maker.Save_Seeds(folder, "team_load_fuzz", Records());
    return maker.Status();
}
