// Writes seed inputs for the whole-scenario fuzz target:
//   make_scenario_file_corpus <corpus folder>
// fills <corpus folder>/scenario_ini_fuzz/ with the scenario files the
// content generator makes of its standard worlds.
#include <cstdio>
#include <filesystem>
#include <string>

#include "content_gen.h"
#include "corpus_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_scenario_file_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_scenario_file_corpus");
    int index = 0;
    for (const char* name : {"tiny", "battle", "demo2", "demo4"}) {
        content::GeneratedFile file;
        std::string error;
        if (!content::Generate_World(content::Standard_World(name), file, &error)) {
            maker.Fail(std::string(name) + ": " + error);
            continue;
        }
        maker.Save_Seed(folder, "scenario_ini_fuzz", index++, file.Bytes);
    }
    return maker.Status();
}
