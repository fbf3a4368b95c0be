// Writes seed inputs for the game-mode list fuzz target:
//   make_modes_corpus <corpus folder>
// fills <corpus folder>/mode_list_fuzz/ with texts of "MPModes.ini".
#include <cstdio>
#include <string>
#include <vector>

#include "corpus_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_modes_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_modes_corpus");
    const std::vector<std::string> texts = {
        // Every section, one mode each.
        "[Battle]\n1=GUI:Battle,STT:Battle,MPBattle.ini,standard\n"
        "[ManBattle]\n2=GUI:ManBattle,STT:ManBattle,MPManBattle.ini,standard\n"
        "[FreeForAll]\n3=GUI:FreeForAll,STT:FreeForAll,MPFFA.ini,standard\n"
        "[Siege]\n4=GUI:Siege,STT:Siege,MPSiege.ini,siege,false\n"
        "[Unholy]\n5=GUI:Unholy,STT:Unholy,MPUnholy.ini,unholy\n"
        "[Cooperative]\n6=GUI:Coop,STT:Coop,MPCoop.ini,coop\n",
        // Equal and falling IDs, keys without digits, blanks and case.
        "[Siege]\n7=a,b,c.ini,siege\n5=a,b,c.ini,siege, FaLsE \n05=a,b,c.ini,siege,no\nx=a,b,c.ini,s\n"
        "99999999999=a,b,c.ini,s\n",
        // Missing and empty fields, extra fields, empty values.
        "[Unholy]\n1=a,b,c.ini\n2=a,,c.ini,d\n3=\n4=,,,,\n5=a,b,c.ini,d,false,more,fields\n6= , , , \n",
    };
    maker.Save_Texts(argv[1], "mode_list_fuzz", texts);
    return maker.Status();
}
