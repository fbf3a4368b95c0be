// Writes seed inputs for the summary fuzz target:
//   make_summary_corpus <corpus folder>
// fills <corpus folder>/property_set_fuzz/ with summary property sets: a
// save game's, one of a few values, and one holding a value of another type.
#include <cstdio>
#include <filesystem>

#include "corpus_writer.h"
#include "objects/core/save_info.h"
#include "platform/com/storage/property_set.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_summary_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    CorpusWriter::Maker maker("make_summary_corpus");

    PropertySetClass summary;
    Put_Prop_WText(summary, PID_DESCRIPTION, u"Second mission");
    Put_Prop_WText(summary, PID_PLAYER_HOUSE, u"Red");
    Put_Prop_Long(summary, PID_VERSION, 1);
    Put_Prop_Long(summary, PID_INTERNAL_VERSION, SaveVersion);
    for (const uint32_t id : {PID_START_TIME, PID_LAST_SAVE_TIME, PID_PLAY_TIME}) {
        Put_Prop_Time(summary, id, FILETIME{0x89ABCDEF, 0x01D2A3B4});
    }
    Put_Prop_Text(summary, PID_EXECUTABLE_NAME, "ZOL.EXE");
    Put_Prop_Text(summary, PID_PLAYER_NAME, "");
    Put_Prop_Text(summary, PID_PLAYER_NAME2, "");
    Put_Prop_Long(summary, PID_SCENARIO_NUMBER, 3);
    Put_Prop_Long(summary, PID_CAMPAIGN, -1);
    Put_Prop_Long(summary, PID_GAME_TYPE, 5);
    maker.Save_Seed(folder, "property_set_fuzz", 0, summary.Encode());

    PropertySetClass small;
    small.Put_Text(2, u"Hi");
    small.Put_Integer(100, 5);
    maker.Save_Seed(folder, "property_set_fuzz", 1, small.Encode());

    // The text as a narrow one (VT_LPSTR, same length).
    CorpusWriter::Bytes other = small.Encode();
    other[48 + 40] = VT_LPSTR;
    maker.Save_Seed(folder, "property_set_fuzz", 2, other);
    return maker.Status();
}
