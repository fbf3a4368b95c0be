// The demo's string table: the texts the program's start-up and shut-down
// show, so that the program reaches its game set-up on the demo data, and
// the names of the multiplayer modes and maps.
#include "content_internal.h"
#include <algorithm>
#include <cctype>
#include <sstream>

#include "io/text/string_file_writer.h"

// Builds the string file KVO.CSF in memory and appends it to the caller's file list. Labels are
// gathered in a fixed order: the built-in table, the session and theme texts, the tooltips, then
// the dialog texts. Order matters at the end, since a dialog text goes in only if its label is not
// there yet. Tooltip keys come from the text table declared here and from a short list in the
// code, and apart from one fixed entry their wording is made from the key itself.
extern const char Content_Tooltip_Keys[];

namespace content {

namespace {

// "STT:MainButtonMovies" → "Main button movies".
std::u16string Words_Of(const std::string& key)
{
    // Only the first colon splits off the prefix; a key without one is used whole.
    const size_t colon = key.find(':');
    const std::string name = colon == std::string::npos ? key : key.substr(colon + 1);
    std::u16string text;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // A capital opens a new word only after a character that is not a capital, so a run of
        // capitals sticks to the word behind it: "STT:KXNMatchCancel" gives "Kxnmatch cancel.".
        // The casts to uint8_t are needed because std::isupper and std::tolower are undefined for
        // negative char values.
        if (i > 0 && std::isupper(uint8_t(c)) && !std::isupper(uint8_t(name[i - 1]))) {
            text += u' ';
            text += char16_t(std::tolower(uint8_t(c)));
        } else {
            text += char16_t(i == 0 ? c : (std::isupper(uint8_t(c)) ? std::tolower(uint8_t(c)) : c));
        }
    }
    // The full stop is added even when nothing follows the colon, so the text is never empty.
    return text + u".";
}

}  // namespace

// Returns key and text pairs in order of first appearance, each key once.
std::vector<std::pair<std::string, std::u16string>> Tooltip_Texts()
{
    // This entry goes in first so that add finds it taken: if the table names "GUI:ToolTip" too,
    // the prefix "Tip: " stays and is not replaced by "Tool tip.".
    std::vector<std::pair<std::string, std::u16string>> texts{{"GUI:ToolTip", u"Tip: "}};
    const auto add = [&](const std::string& key) {
        for (const auto& entry : texts) {
            if (entry.first == key) return;
        }
        texts.push_back({key, Words_Of(key)});
    };
    // The array is read as a C string, so it must end in a null character; reading stops at the
    // first one.
    std::istringstream table(Content_Tooltip_Keys);
    std::string line;
    while (std::getline(table, line)) {
        // A '#' marks a comment only in the first column.
        if (line.empty() || line[0] == '#') continue;
        // The key is whatever follows the last space, and a line without a space adds nothing.
        // Lines must not end in a space, or the key comes out empty with "." as its text.
        const size_t last = line.rfind(' ');
        if (last != std::string::npos) add(line.substr(last + 1));
    }
    // These go through the same add, so a key that the table also names does no harm.
    for (const char* key : {"STT:ConfirmExitButtonLeaveEx", "STT:ConfirmExitButtonLeave", "STT:Empty",
                            "STT:ConfirmExitButtonObserve", "STT:ConfirmExitButtonRestart", "KXN:FLTMatchBack",
                            "STT:KXNMatchCancel", "FLT:FactionSelectToolTip"}) {
        add(key);
    }
    return texts;
}

// These are the fallback texts: the caller adds them last and drops those whose label already has
// a text. To change such a label, edit the list that gives it first.
std::vector<StringText> Dialog_Texts()
{
    return {
        // A static whose text the code sets: blank until then.
        {"GUI:Blank", u" "},
        // The main, single-player and movies menus.
        {"GUI:MainMenu", u"Main Menu"},
        {"GUI:SinglePlayer", u"Single Player"},
        {"GUI:KXOnline", u"Online"},
        {"GUI:Network", u"Network"},
        {"GUI:MoviesAndCredits", u"Movies & Credits"},
        {"GUI:Options", u"Options"},
        {"GUI:ExitGame", u"Exit Game"},
        {"GUI:Version", u"Version"},
        {"GUI:SinglePlayerMenu", u"Single Player"},
        {"GUI:NewCampaign", u"New Campaign"},
        {"GUI:LoadSavedGame", u"Load Saved Game"},
        {"GUI:Skirmish", u"Skirmish"},
        {"GUI:SneakPeeks", u"Sneak Peeks"},
        {"GUI:PlayMovies", u"Play Movies"},
        {"GUI:ViewCredits", u"View Credits"},
        {"GUI:OK", u"OK"},
        {"GUI:Cancel", u"Cancel"},
        {"GUI:Back", u"Back"},
        {"GUI:Close", u"Close"},
        {"GUI:Apply", u"Apply"},
        {"GUI:Send", u"Send"},
        {"GUI:Find", u"Find"},
        {"GUI:IPXLan", u"Local network"},
        {"GUI:UDPInternet", u"Internet"},
        {"GUI:Users", u"Users"},
        {"GUI:Nickname", u"Nickname"},
        {"GUI:Password", u"Password"},
        {"GUI:MaxPlayers", u"Most players"},
        {"GUI:Search", u"Ladder search"},
        {"GUI:CreateNewChan", u"New channel"},
        {"GUI:ChannelName", u"Channel name"},
        {"GUI:SelectMultiplayerMap", u"Choose a map"},
        {"GUI:DisplayOptions", u"Display"},
        {"GUI:Resolution", u"Screen size"},
        {"GUI:WorkingPleaseWait", u"Working, please wait"},
        {"GUI:AvailableServers", u"Servers"},
        {"GUI:Login", u"Log in"},
        {"GUI:NewAccount", u"New account"},
        {"GUI:EditAccount", u"Account"},
        {"GUI:TwoPlayer", u"Two players"},
        {"GUI:FourPlayer", u"Four players"},
        {"GUI:PageBuddy", u"Page a buddy"},
        {"GUI:LeaveGame", u"Leave Game"},
    };
}

// Appends one file to out, leaves the entries already there alone, and returns true on every path.
bool Generate_Start_Up_Strings(FileList& out)
{
    // Texts with %s or %d hold printf-style places. A rewording must keep their number, kinds and
    // order, as in TXT_DLL_INVALID: string, number, number, string.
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
        // A player gone from a network game, and the reconnect dialog.
        {"TXT_CONNECTION_LOST", u"Connection to %s lost."},
        {"TXT_LEFT_GAME", u"%s has left the game."},
        {"TXT_JUST_YOU_AND_ME", u"You are the only player left."},
        {"TXT_WAITING_FOR_CONNECTIONS", u"Waiting for the other players."},
        {"TXT_RECONNECTING_TO", u"Waiting for %s."},
        {"TXT_RECONNECT_HELP1", u"Press a player's button to vote that player out of the game."},
        {"TXT_RECONNECT_HELP2", u"A player whom every other player votes out leaves the game."},
        {"TXT_RECONNECT_HELP2B", u"Votes reach the others through the internet."},
        {"TXT_RECONNECT_HELP3", u"The bars show how long each player has been silent."},
        {"TXT_RECONNECT_HELP3B", u"A blue bar: the player is still there."},
        {"TXT_RECONNECT_HELP3C", u"A red bar: nothing heard for a while."},
        {"TXT_RECONNECT_HELP4", u"Votes reach the others on the local network."},
        {"TXT_RECONNECT_HELP5", u"When the time runs out, the player furthest behind leaves the game."},
        {"TXT_RECONNECT_KICK_SELF", u"You cannot vote yourself out."},
        {"TXT_RECONNECT_KICK_RECEIVED", u"%s votes to remove %s."},
        {"TXT_CANT_KICK", u"Nobody can be voted out of this game."},
        {"TXT_TIME_ALLOWED", u"Time left: %d seconds"},
    };
    std::vector<StringFileLabel> labels;
    for (const auto& entry : TEXTS) {
        // The inner braces make a list of one string for the label, with its second member left
        // empty.
        labels.push_back({entry.Label, {{entry.Text, {}}}});
    }
    // The braces copy both results into one list that lives until the loop ends. Labels are not
    // compared here, nor for the tooltips below.
    for (const auto& texts : {Session_Texts(), Theme_Texts()}) {
        for (const StringText& entry : texts) labels.push_back({entry.Label, {{entry.Text, {}}}});
    }
    const auto tips = Tooltip_Texts();
    for (const auto& [label, text] : tips) {
        labels.push_back({label, {{text, {}}}});
    }
    // A key the lists above already give keeps its first text.
    for (const StringText& entry : Dialog_Texts()) {
        // The search also covers dialog texts added earlier in this loop, so a label repeated
        // within Dialog_Texts keeps its first text too.
        const bool known = std::any_of(labels.begin(), labels.end(),
                                       [&](const StringFileLabel& label) { return label.Name == entry.Label; });
        if (!known) {
            labels.push_back({entry.Label, {{entry.Text, {}}}});
        }
    }
    out.push_back({"KVO.CSF", Write_CSF_Image(labels)});
    return true;
}

}  // namespace content
