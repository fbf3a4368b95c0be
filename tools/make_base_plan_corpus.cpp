// Writes seed inputs for the base plan fuzz targets:
//   make_base_plan_corpus <corpus folder>
// fills <corpus folder>/base_plan_ini_fuzz/ with house sections holding plan
// keys (placeholders, unknown and empty IDs, numbers below the placeholders,
// missing and huge counts, far cells), and <corpus folder>/base_load_fuzz/
// with saved plan records.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/base.h"
#include "corpus_writer.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

namespace {

using CorpusWriter::Bytes;

std::vector<std::string> Texts()
{
    return {
        "[House]\nPercentBuilt=40\nNodeCount=4\n000=YARD,10,12\n001=-1,0,0\n002=POWER,11,15\n003=GAPLUG,0,0\n",
        "[House]\nNodeCount=2147483647\n000=-4,-32768,32767\n001=-5,1,1\n002=-2147483648,0,0\n003=-,1,2\n",
        "[House]\nNodeCount=3\n000=nosuch,1,1\n002=,,\n003=YARD\n001=YARD,99999999,-99999999\n",
        "[House]\nNodeCount=-7\nPercentBuilt=x\n000=YARD,1,1\n[Other]\nNodeCount=1\n000=POWER,2,2\n",
    };
}

Bytes Saved(const BaseClass& base)
{
    MemoryStream* const stream = MemoryStream::Create();
    {
        SaveStream out(stream);
        base.Save(out);
    }
    Bytes bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

std::vector<Bytes> Records()
{
    SwizzleManager.Start_Save();
    BaseClass base;
    std::vector<Bytes> seeds{Saved(base)};
    base.PercentBuilt = 30;
    base.CandidateCells.Add(Cell(3, 4));
    base.DefenceCells.Add(Cell(-1, 9));
    base.CenterCell = Cell(5, 6);
    BaseNodeClass node;
    node.Type = 2;
    node.Where = Cell(10, -3);
    node.Flag = 1;
    node.Counter = 9;
    base.Nodes.Add(node);
    base.Nodes.Add(BaseNodeClass());
    seeds.push_back(Saved(base));
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_base_plan_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_base_plan_corpus");
    maker.Save_Texts(folder, "base_plan_ini_fuzz", Texts());
    maker.Save_Seeds(folder, "base_load_fuzz", Records());
    return maker.Status();
}
