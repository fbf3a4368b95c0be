// Writes seed inputs for the AI trigger type fuzz target:
//   make_ai_trigger_corpus <corpus folder>
// fills <corpus folder>/ai_trigger_types_fuzz/ with "AITriggerTypes" and
// "AITriggerTypesEnable" texts after an even byte (full and seven-field
// lines, short and empty fields, negative, fractional and huge weights,
// odd condition digits, unknown names, switches of unknown types) and with
// saved records of AI trigger types after an odd byte.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/ai_trigger_type.h"
#include "corpus_writer.h"
#include "objects/core/swizzle.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::Key_Only;
using CorpusWriter::Saved_Record;
using CorpusWriter::With_Kind;

std::vector<Bytes> Texts()
{
    const std::string zeros(48, '0');
    const std::vector<std::string> texts = {
        "[AITriggerTypes]\nA=Rush,TEAM1,<all>,0,0,TANK,0300000001000000" + zeros +
            ",50.9,10,60,1,0,2,1,TEAM2,1,0,1\nB=Seven,TEAM2,<none>,3,-1,<none>,00\n"
            "C=Short,TEAM1,Azure,0,4\nnone=Skipped,TEAM1,<all>,0,0,RIFLE,00\n"
            "[AITriggerTypesEnable]\nA=no\nB=yes\nC=maybe\nNOSUCH=yes\n",
        "[AITriggerTypes]\nW=Weights,TEAM1,<all>,0,1,YARD,ff,-3,-4294967295,1e400,7,0,9,0,<NONE>\n"
        "X=Gaps,,TEAM1,<all>,,0,RIFLE,,0 3 0 0 0 0 0 0 1,nan,,\n"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ=Long ID,TEAM1 ,<all>,0,7, tank ,1b2,1,2,3\n"
        "[AITriggerTypesEnable]\nw=1\nABCDEFGHIJKLMNOPQRSTUVWXYZ=no\n",
        "[AITriggerTypes]\nD=Digits,TEAM2,<all>,0,2,TANK," + std::string(70, 'f') + "zz,5000,5000,5000\n"
        "E=,,,,,,,\nF=One\n",
    };
    std::vector<Bytes> seeds;
    for (const std::string& text : texts) {
        seeds.push_back(With_Kind(0, Bytes(text.begin(), text.end())));
    }
    return seeds;
}

std::vector<Bytes> Records()
{
    std::vector<Bytes> seeds;
    SwizzleManager.Start_Save();
    AITriggerTypeClass type("SAVED");
    std::strcpy(type.Name, "Saved");
    type.ConditionType = 1;
    type.OwnerKind = 2;
    type.IsEnabled = true;
    type.Weight = 37.5;
    type.MaxWeight = 90;
    type.Set_Condition_Number(4);
    type.Set_Condition_Operator(2);
    type.SuccessCount = 3;
    type.OutcomeCount = 8;
    seeds.push_back(With_Kind(1, Saved_Record(type, false)));

    type.ConditionObject = Key_Only<TechnoTypeClass>(0x100);
    type.TeamType1 = Key_Only<TeamTypeClass>(0x200);
    type.TeamType2 = Key_Only<TeamTypeClass>(0x300);
    type.Weight = 1e300;
    type.MinWeight = -8;
    seeds.push_back(With_Kind(3, Saved_Record(type, false)));
    type.ConditionObject = nullptr;
    type.TeamType1 = nullptr;
    type.TeamType2 = nullptr;
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ai_trigger_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_ai_trigger_corpus");
    std::vector<Bytes> seeds = Texts();
    for (Bytes& record : Records()) {
        seeds.push_back(std::move(record));
    }
    maker.Save_Seeds(folder, "ai_trigger_types_fuzz", seeds);
    return maker.Status();
}
