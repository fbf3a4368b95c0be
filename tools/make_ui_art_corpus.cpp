// Writes the seeds of the interface art targets:
//   make_ui_art_corpus <corpus folder>
// fills <corpus folder>/mapsel_ini_fuzz/ with the generated MAPSEL.INI and
// a file of every key form (targets with gaps and huge counts, texts,
// animation and sound lists), and <corpus folder>/ui_art_fuzz/ with a
// generated palette, a short one, the map-selection font and two frame
// shapes of the pack.
#include <cstdio>
#include <filesystem>
#include <string>

#include "content_gen.h"
#include "corpus_writer.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ui_art_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    CorpusWriter::Maker maker("make_ui_art_corpus");
    content::FileList loose, neutral, first, second;
    std::string error;
    if (!content::Generate_UI_Art(loose, neutral, first, second, &error)) {
        std::fprintf(stderr, "make_ui_art_corpus: %s\n", error.c_str());
        return 1;
    }
    const auto bytes_of = [&](const char* name) {
        for (const content::FileList* list : {&loose, &neutral, &first}) {
            for (const content::GeneratedFile& file : *list) {
                if (file.Name == name) return file.Bytes;
            }
        }
        return CorpusWriter::Bytes{};
    };
    const std::string forms =
        "[Blue]\n1=A\n2=B\nAnims=ANIMS\nTextRect=1,,2\nPalette=P.PAL\nSounds=SOUNDS\n"
        "[ANIMS]\n1=GLOBE.SHP,1,2,3\n2=,4\n"
        "[SOUNDS]\nBoom=x,150\nHush=x,0\nSoft=,50\n"
        "[A]\nScenario=A.MAP\nOverlays=X,Y,Z\nText1=1,2,3,Hi\nTargets=3,1,,2\n0=B\n255=A\n"
        "[B]\nTargets=2000000000,5\n";
    maker.Save_Seeds(root, "mapsel_ini_fuzz",
                     {bytes_of("MAPSEL.INI"), CorpusWriter::Bytes(forms.begin(), forms.end())});
    CorpusWriter::Bytes short_palette = bytes_of("SIDEFNT3.PAL");
    short_palette.resize(500);
    maker.Save_Seeds(root, "ui_art_fuzz",
                     {bytes_of("SIDEFNT3.PAL"), short_palette, bytes_of("FULLFNT3.SHP"), bytes_of("SDTP.SHP"),
                      bytes_of("LENDCAP.SHP")});
    return maker.Status();
}
