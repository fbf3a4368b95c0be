// The demo's string table: the texts the program's start-up and shut-down
// show, so that the program reaches its game set-up on the demo data, and
// the names of the multiplayer modes and maps.
#include "content_internal.h"
#include "io/text/string_file_writer.h"

namespace content {

bool Generate_Start_Up_Strings(FileList& out)
{
    static const struct {
        const char* Label;
        const char16_t* Text;
    } TEXTS[] = {
        {"TXT_SHORT_TITLE", u"Iron Gale 2"},
        {"TXT_INITGAME_FAILED", u"The game could not be set up."},
        {"TXT_MOUSE_REQUIRED", u"A mouse with at least one button is required."},
        {"TXT_DLL_INVALID", u"%s is too old: version %d.%d or later of %s is required."},
        {"TXT_VIDEO_ERROR", u"No display mode could be set."},
        {"TXT_INVALIDMODE", u"The screen must run at 16 bits a pixel."},
        // The random map generator's description and setting values.
        {"TXT_RANDOM_MAP_DESCRIPTION", u"Random map"},
        {"TXT_MAP_ARCHIPELAGO", u"Archipelago"},
        {"TXT_MAP_CONTINENT", u"Continent"},
        {"TXT_MAP_TEAM_CONTINENTS", u"Team continents"},
        {"TXT_MAP_INLAND", u"Inland"},
        {"TXT_MAP_MOUNTAINOUS", u"Mountainous"},
        {"TXT_RESOURCE_LOW", u"Low"},
        {"TXT_RESOURCE_MODERATE", u"Moderate"},
        {"TXT_RESOURCE_HIGH", u"High"},
        {"TXT_RESOURCE_EXTREME", u"Extreme"},
        {"Name:Temperate", u"Temperate"},
        {"Name:Snow", u"Snow"},
        {"Name:Urban", u"Urban"},
        {"TXT_TIME_MORNING", u"Morning"},
        {"TXT_TIME_AFTERNOON", u"Afternoon"},
        {"TXT_TIME_DUSK", u"Dusk"},
        {"TXT_TIME_NIGHT", u"Night"},
        {"TXT_MAPSIZE_SMALL", u"Small"},
        {"TXT_MAPSIZE_MEDIUM", u"Medium"},
        {"TXT_MAPSIZE_LARGE", u"Large"},
        {"TXT_MAPSIZE_VERY_LARGE", u"Very large"},
    };
    std::vector<StringFileLabel> labels;
    for (const auto& entry : TEXTS) {
        labels.push_back({entry.Label, {{entry.Text, {}}}});
    }
    for (const auto& texts : {Session_Texts(), Theme_Texts()}) {
        for (const StringText& entry : texts) labels.push_back({entry.Label, {{entry.Text, {}}}});
    }
    out.push_back({"KVO.CSF", Write_CSF_Image(labels)});
    return true;
}

}  // namespace content
