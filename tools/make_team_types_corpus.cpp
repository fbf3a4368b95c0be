// Writes seed inputs for the team type fuzz targets:
//   make_team_types_corpus <corpus folder>
// fills <corpus folder>/team_types_fuzz/ with "TeamTypes" texts (every key,
// "none" entries, repeated and long IDs, waypoint letters, unknown houses,
// tags, scripts and task forces, types named like the lists, an ID cut to
// a blank end), and
// <corpus folder>/team_type_load_fuzz/ with saved team type records.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/team_type.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;

std::vector<std::string> Texts()
{
    return {
        "[TeamTypes]\n0=03000000\n1=none\n2=<none>\n3=\n4=03000001\n5=03000000\n"
        "[03000000]\nName=Defence\nVeteranLevel=2\nLoadable=yes\nFull=yes\nAnnoyance=yes\nGuardSlower=yes\n"
        "House=<none>\nRecruiter=yes\nAutocreate=yes\nPrebuild=yes\nReinforce=yes\nDroppod=yes\n"
        "UseTransportOrigin=yes\nWhiner=yes\nLooseRecruit=yes\nAggressive=yes\nSuicide=yes\nPriority=12\n"
        "Max=3\nTechLevel=4\nGroup=-2\nOnTransOnly=yes\nAvoidThreats=yes\nIonImmune=yes\n"
        "TransportsReturnOnUnload=yes\nAreTeamMembersRecruitable=no\nIsBaseDefense=yes\n"
        "OnlyTargetHouseEnemy=yes\nTag=05000000\nWaypoint=AB\nTransportWaypoint=Z\nScript=01000000\n"
        "TaskForce=02000000\n"
        "[03000001]\nName=Odd\nHouse=Nowhere\nWaypoint=7\nTransportWaypoint=zz\nPriority=x\nMax=$FFFF\n"
        "Script=\nTaskForce=none\nTag=<none>\n",
        "[TeamTypes]\n0=TeamTypes\n1=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n"
        "[TeamTypes]\nName=Self\n[ABCDEFGHIJKLMNOPQRSTUVWXYZ]\nScript=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n"
        "TaskForce=ABCDEFGHIJKLMNOPQRSTUVWXYZ\nWaypoint=a!\n",
        "[TeamTypes]\nX=A\nY=a\n[A]\nName=\nUIName=Shown\nWaypoint=\nGroup=99999999999\n",
        // An ID whose cut ends in a blank, and types named like the other
        // lists.
        "[TeamTypes]\n0=ABCDEFGHIJKLMNOPQRSTUVW TAIL\n1=ABCDEFGHIJKLMNOPQRSTUVW\n2=ScriptTypes\n3=aitriggertypes\n"
        "[ABCDEFGHIJKLMNOPQRSTUVW]\nPriority=3\nScript=TaskForces\nTaskForce=TeamTypes\n"
        "[ScriptTypes]\n0=ScriptTypes\n[AITriggerTypes]\nX=1\n",
    };
}

std::vector<Bytes> Records()
{
    std::vector<Bytes> seeds;
    SwizzleManager.Start_Save();
    TeamTypeClass type("T");
    type.Priority = 3;
    type.Waypoint = 2;
    type.MovementZone = 10;
    type.HasNavalTransport = true;
    seeds.push_back(Saved_Record(type, false));
    type.Owner = Key_Only<HouseClass>(0x100);
    type.Tag = Key_Only<TagTypeClass>(0x200);
    type.Script = Key_Only<ScriptTypeClass>(0x300);
    type.TaskForce = Key_Only<TaskForceClass>(0x400);
    seeds.push_back(Saved_Record(type, false));
    type.Owner = nullptr;
    type.Tag = nullptr;
    type.Script = nullptr;
    type.TaskForce = nullptr;
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_team_types_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_team_types_corpus");
    maker.Save_Texts(folder, "team_types_fuzz", Texts());
    maker.Save_Seeds(folder, "team_type_load_fuzz", Records());
    return maker.Status();
}
