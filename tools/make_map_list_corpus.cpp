// Writes seed inputs for the map list's fuzz target:
//   make_map_list_corpus <corpus folder>
// fills <corpus folder>/map_list_fuzz/ with a description file, a single
// map and map tails, each after the byte that picks its reader.
#include <cstdio>
#include <string>
#include <vector>

#include "corpus_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_map_list_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_map_list_corpus");
    const std::vector<std::string> texts = {
        std::string(1, '\0') +
            "[MultiMaps]\r\n1=ISLE\r\n2=\r\n3=PASS\r\n\r\n[ISLE]\r\nDescription=MAP:Isle\r\nMinPlayers=2\r\n"
            "MaxPlayers=6\r\nCD=0, 1,-1\r\nGameMode= standard , siege\r\n\r\n[PASS]\r\nCD=\r\nGameMode=,,\r\n",
        std::string(1, '\1') +
            "[Basic]\r\nName=Lone Hill\r\nOfficial=yes\r\n\r\n[Digest]\r\n1=kNAaJkU25WyRkCZDtTWXzzEJd9A=\r\n",
        std::string(1, '\2') + "ts]\r\n0=60060\r\n\r\n[Digest]\r\n1=kNAaJkU25WyRkCZDtTWXzzEJd9A=\r\n\r\n",
        std::string(1, '\2') + "[Digest]\n2=x\n[Digest\n1=" + std::string(40, 'Z') + "\n",
    };
    maker.Save_Texts(argv[1], "map_list_fuzz", texts);
    return maker.Status();
}
