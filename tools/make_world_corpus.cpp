// Writes seed inputs for the world-text fuzz target:
//   make_world_corpus <corpus folder>
// fills <corpus folder>/world_text_fuzz/ with the standard worlds and a
// world that uses every keyword and block.
#include <cstdio>
#include <filesystem>
#include <string>

#include "content_gen.h"
#include "corpus_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_world_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_world_corpus");
    int index = 0;
    for (const char* name : {"tiny", "battle", "demo2", "demo4"}) {
        const std::string text = content::Standard_World(name);
        if (text.empty()) {
            maker.Fail(std::string("no standard world ") + name);
        }
        maker.Save_Seed(folder, "world_text_fuzz", index++, CorpusWriter::Bytes(text.begin(), text.end()));
    }
    const std::string every =
        "world every // comment\nrules tiny\nsize 20,24\nplayer Azure\n"
        "house Azure country=Azure credits=10 control=player edge=North\n"
        "house Crimson country=Crimson iq=3 allies=Azure\nini Basic TimerInherit=yes\n"
        "picture\n.,:\"_~\n^|/|^0\n..||..\nlevels\n000000\n111111\n000000\n";
    maker.Save_Seed(folder, "world_text_fuzz", index, CorpusWriter::Bytes(every.begin(), every.end()));
    return maker.Status();
}
