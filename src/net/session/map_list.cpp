/*
 * Builds Session.Scenarios, the multiplayer map list, and answers questions about its entries.
 * Read_Scenario_Descriptions empties the list, then takes description files, archives and single
 * maps in that order, finishing one kind in all folders before it starts the next. The reading
 * functions return entries made with new, and Append hands them to the list or deletes them.
 * Nothing here looks for duplicates, so a map described by two files is offered to the list twice.
 * A digest comes from the file's tail for described maps and from the parsed INI text for single
 * ones.
 */
#include "net/session/map_list.h"

#include <limits.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "app/globals.h"
#include "io/file/cd.h"
#include "io/file/cd_file.h"
#include "io/file/game_file.h"
#include "io/file/mix_file.h"
#include "io/file/raw_file.h"
#include "io/text/ini.h"
#include "io/text/string_table.h"
#include "net/session/session.h"
#include "platform/os/user_folder.h"

namespace {

// A [MultiMaps] value (a section name) is read up to 63 characters, a map
// section's texts up to 511.
constexpr int32_t VALUE_LENGTH = 64;
constexpr int32_t LIST_LENGTH = 512;

// While this is not empty it replaces both default folders.
std::vector<std::string> FolderOverride;

// Needs a capacity of at least 1, since 0 would wrap in capacity - 1. A source of 40 characters
// copied into Digest (32) keeps 31.
void Copy_Narrow(char* destination, const char* source, size_t capacity)
{
    const size_t length = std::min(std::strlen(source), capacity - 1);
    std::memcpy(destination, source, length);
    destination[length] = '\0';
}

// The trimmed, non-empty pieces of a comma-separated value.
template <class Visit>
void For_Each_Piece(const char* text, Visit&& visit)
{
    std::string_view rest(text);
    for (;;) {
        const size_t comma = rest.find(',');
        // " 1, ,2," visits "1" and "2": the blank piece and the empty one after the last comma are
        // skipped. Without a comma substr takes the whole rest.
        const std::string_view piece = INI_Trim(rest.substr(0, comma));
        if (!piece.empty()) {
            // A string_view has no terminator, and the visitors pass the piece on as a C string,
            // so it is copied.
            visit(std::string(piece));
        }
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
}

// Folds ASCII letters only, byte for byte, so the length stays the same; Map_List_Files relies on
// that when it compares the ends of names.
std::string Folded(std::string text)
{
    for (char& ch : text) {
        if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return text;
}

// Appends unless the list cannot grow; the entry is then dropped.
void Append(MultiMission* map)
{
    if (!Session.Scenarios.Add(map)) {
        delete map;
    }
}

void Append_Description_File(const INIClass& ini)
{
    for (MultiMission* map : Read_Description_File(ini)) {
        Append(map);
    }
}

void Read_Description_Path(const std::string& path)
{
    RawFileClass file(path.c_str());
    INIClass ini;
    if (ini.Load(file) != 0) {
        Append_Description_File(ini);
    }
}

// A map archive joins the archives for the rest of the run; its own
// description file is then found inside it. One that does not open as an
// archive is skipped, as is one opened before under the same name.
void Read_Map_Archive(const std::string& path)
{
    const std::string name = std::filesystem::path(path).filename().string();
    // The lookup is by file name without folder. A name already known skips only the opening: its
    // description file is still read below, which is how the archive's maps return when the list
    // is emptied and built again in the same run.
    if (MixFileClass::Finder(name.c_str()) == nullptr) {
        auto* archive = new MixFileClass(path.c_str(), &FastKey);
        if (!archive->Is_Loaded()) {
            delete archive;
            return;
        }
    }
    // Cuts three characters and keeps the dot: "EXTRA.MMX" gives "EXTRA.PKT". Map_List_Files
    // passes only names longer than their four-character extension, so the subtraction cannot
    // wrap.
    const std::string description = name.substr(0, name.size() - 3) + "PKT";
    GameFileClass file(description.c_str());
    if (!file.Is_Available()) {
        return;
    }
    INIClass ini;
    if (ini.Load(file) != 0) {
        Append_Description_File(ini);
    }
}

void Read_Single_Map_Path(const std::string& path)
{
    RawFileClass file(path.c_str());
    INIClass ini;
    if (ini.Load(file) == 0) {
        return;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    Append(Read_Single_Map(ini, name.c_str()));
}

}  // namespace

MultiMission::MultiMission(const INIClass& ini, const char* section)
{
    // Set before the early return, so a null section still leaves a readable digest.
    Copy_Narrow(Digest, NO_DIGEST, sizeof(Digest));
    if (section == nullptr) {
        return;
    }
    char text[LIST_LENGTH];
    // Without the key Description stays empty; the "MSG:NoDescription" text is used only when
    // Set_Description gets a null.
    if (ini.Get_String(section, "Description", "", text, sizeof(text)) > 0) {
        Set_Description(StringTable_Fetch(text, __FILE__, __LINE__));
    }
    const std::string map_file = std::string(section) + ".MAP";
    Copy_Narrow(Filename, map_file.c_str(), sizeof(Filename));
    // Filename must be filled by now, because the digest is read from the file it names.
    Read_Map_Digest(Filename, Digest);
    MinPlayers = ini.Get_Int(section, "MinPlayers", MinPlayers);
    MaxPlayers = ini.Get_Int(section, "MaxPlayers", MaxPlayers);
    // The same buffer serves three keys. The empty default replaces the label left from
    // "Description", so a missing "CD" adds no disc.
    ini.Get_String(section, "CD", "", text, sizeof(text));
    // atoi takes "-1" as ANY_DISC and "-2" as HARD_DISK; a piece that is no number becomes disc 0.
    For_Each_Piece(text, [this](const std::string& piece) { Discs.Add(std::atoi(piece.c_str())); });
    ini.Get_String(section, "GameMode", "", text, sizeof(text));
    For_Each_Piece(text, [this](const std::string& piece) { GameModes.Add(Kstring(piece.c_str())); });
}

MultiMission::MultiMission(const char* filename, const WideChar* description, const char* digest, bool official)
{
    Set_Filename(filename);
    Set_Description(description);
    Set_Digest(digest);
    Set_Official(official);
    // As the only entry this makes Is_On_Disc false for every CD number, and First_Disc returns
    // HARD_DISK.
    Discs.Add(HARD_DISK);
}

void MultiMission::Set_Description(const WideChar* description)
{
    if (description == nullptr) {
        description = StringTable_Fetch("MSG:NoDescription", __FILE__, __LINE__);
    }
    Wide_Copy(Description, description, DESCRIPTION_LENGTH);
}

void MultiMission::Set_Filename(const char* filename)
{
    Copy_Narrow(Filename, filename != nullptr ? filename : "No File Name", sizeof(Filename));
}

void MultiMission::Set_Digest(const char* digest)
{
    Copy_Narrow(Digest, digest != nullptr ? digest : NO_DIGEST, sizeof(Digest));
}

bool MultiMission::Is_On_Disc(int32_t disc) const
{
    if (disc == HARD_DISK) {
        return CDFileClass::Exists(Filename);
    }
    if (Discs.Count() == 0) {
        return true;
    }
    for (int32_t i = 0; i < Discs.Count(); ++i) {
        if (Discs[i] == ANY_DISC || Discs[i] == disc) {
            return true;
        }
    }
    return false;
}

int32_t MultiMission::First_Disc() const
{
    return Discs.Count() > 0 ? Discs[0] : ANY_DISC;
}

bool MultiMission::Is_Random_Map() const
{
    return strcasecmp(Filename, RANDOM_MAP_FILE) == 0;
}

bool MultiMission::Supports_Game_Mode(const char* mode) const
{
    if (mode == nullptr) {
        return false;
    }
    if (GameModes.Count() == 0) {
        return std::strcmp(mode, "standard") == 0;
    }
    for (int32_t i = 0; i < GameModes.Count(); ++i) {
        if (GameModes[i] == mode) {
            return true;
        }
    }
    return false;
}

bool Map_Tail_Digest(const uint8_t* tail, size_t length, char (&digest)[MultiMission::DIGEST_LENGTH])
{
    static constexpr std::string_view MARK = "[Digest]";
    const char* begin = reinterpret_cast<const char*>(tail);
    // The search runs over a counted range because the tail has no terminator. The mark must match
    // in case too, and the null test comes first so that a null tail is never searched.
    if (tail == nullptr || std::search(begin, begin + length, MARK.begin(), MARK.end()) == begin + length) {
        return false;
    }
    // The tail is read as it stands, not through a straw's 64 KB chunks.
    struct TailINI : INIClass {
        using INIClass::Parse;
    } ini;
    ini.Parse(std::string_view(begin, length));
    ini.Get_String("Digest", "1", "", digest, MultiMission::DIGEST_LENGTH);
    return true;
}

void Read_Map_Digest(const char* filename, char (&digest)[MultiMission::DIGEST_LENGTH])
{
    // Written first, so that every way out below, a tail without a digest block included, leaves
    // "No Digest".
    Copy_Narrow(digest, MultiMission::NO_DIGEST, sizeof(digest));
    GameFileClass file(filename);
    if (file.Open(FILE_READ) == 0) {
        return;
    }
    const int32_t size = file.Size();
    // A file of 5000 bytes is read from 4900 on, one of 40 bytes from 0. The test for a length
    // above 0 keeps an empty file from being read, and a short seek or read discards the tail.
    const int32_t length = std::min(size, MAP_DIGEST_TAIL);
    uint8_t tail[MAP_DIGEST_TAIL];
    if (length > 0 && file.Seek(size - length, FILE_SEEK_START) == size - length &&
        file.Read(tail, length) == length) {
        Map_Tail_Digest(tail, static_cast<size_t>(length), digest);
    }
    file.Close();
}

std::vector<MultiMission*> Read_Description_File(const INIClass& ini)
{
    std::vector<MultiMission*> maps;
    const int32_t count = ini.Entry_Count("MultiMaps");
    for (int32_t i = 0; i < count; ++i) {
        char section[VALUE_LENGTH];
        // Only the value matters, not the entry's key: "1=ARENA" reads section ARENA. A section
        // that does not exist still adds a map, with the default player counts.
        if (ini.Get_String("MultiMaps", ini.Get_Entry("MultiMaps", i), "", section, sizeof(section)) > 0) {
            maps.push_back(new MultiMission(ini, section));
        }
    }
    return maps;
}

MultiMission* Read_Single_Map(const INIClass& ini, const char* filename)
{
    char name[MultiMission::DESCRIPTION_LENGTH];
    ini.Get_String("Basic", "Name", "No Name", name, sizeof(name));
    WideChar description[MultiMission::DESCRIPTION_LENGTH];
    Narrow_To_Wide(description, name, MultiMission::DESCRIPTION_LENGTH - 1);
    char digest[MultiMission::DIGEST_LENGTH];
    // Looked up in the whole parsed text, so the digest block of a single map may stand anywhere,
    // not just in the last 100 bytes.
    ini.Get_String("Digest", "1", MultiMission::NO_DIGEST, digest, sizeof(digest));
    return new MultiMission(filename, description, digest, ini.Get_Bool("Basic", "Official", false));
}

std::vector<std::string> Map_List_Folders()
{
    if (!FolderOverride.empty()) {
        return FolderOverride;
    }
    std::vector<std::string> folders;
    // Start-up enters this folder too, so that the game's files are found
    // there; the map list names it rather than trusting the current one.
    char program[PATH_MAX + 1] = {};
    // readlink writes no terminator, so the string is built from the returned length. A result of
    // PATH_MAX may be cut short and is not used; on failure only the user's folder is listed.
    const ssize_t length = readlink("/proc/self/exe", program, PATH_MAX);
    if (length > 0 && length < PATH_MAX) {
        const std::string path(program, static_cast<size_t>(length));
        folders.push_back(path.substr(0, path.rfind('/')));
    }
    folders.push_back(User_Data_Folder() + "/maps");
    return folders;
}

void Set_Map_List_Folders(std::vector<std::string> folders)
{
    FolderOverride = std::move(folders);
}

std::vector<std::string> Map_List_Files(const std::string& folder, const char* extension)
{
    namespace fs = std::filesystem;
    // Read_Scenario_Descriptions reads MISSIONS.PKT by itself; listing it here as well would add
    // its maps a second time.
    const std::string excluded = std::string("missions") + Folded(extension);
    const size_t extension_length = std::strlen(extension);
    std::vector<std::pair<std::string, std::string>> found;  // folded name, path
    std::error_code code;
    // A folder that is missing or cannot be opened sets the code and gives an empty list; an error
    // on the way ends the walk with what was found so far.
    for (fs::directory_iterator entry(folder, code), end; !code && entry != end; entry.increment(code)) {
        const std::string name = entry->path().filename().string();
        const std::string folded = Folded(name);
        // The size test must come first: it keeps the subtraction below from wrapping and name[0]
        // from reading an empty name. A file called just ".PKT" fails it.
        if (name.size() <= extension_length || name[0] == '.' || folded == excluded ||
            folded.compare(folded.size() - extension_length, extension_length, Folded(extension)) != 0) {
            continue;
        }
        std::error_code status_code;
        // symlink_status reports on the link itself, so a link to a regular file is refused too.
        if (!fs::is_regular_file(entry->symlink_status(status_code)) || status_code) {
            continue;
        }
        found.emplace_back(folded, entry->path().string());
    }
    // Directory order varies between machines. Sorting the pairs compares the folded name first
    // and the path second, so names that differ only in case also get a fixed order.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [folded, path] : found) {
        paths.push_back(std::move(path));
    }
    return paths;
}

void SessionClass::Read_Scenario_Descriptions()
{
    Clear_Pointer_List(Scenarios);
    // Every map file is looked up by name: the current folder is asked for
    // once.
    FileSearchScope scope;

    if (GameFileClass missions("MISSIONS.PKT"); missions.Is_Available()) {
        INIClass ini;
        if (ini.Load(missions) != 0) {
            Append_Description_File(ini);
        }
    }
    const std::vector<std::string> folders = Map_List_Folders();
    for (const std::string& folder : folders) {
        for (const std::string& path : Map_List_Files(folder, ".PKT")) {
            Read_Description_Path(path);
        }
    }
    // Opening an archive asks for the disc it is on; these are on the hard
    // disk.
    const int32_t required = RequiredDisc;
    Request_Disc(MultiMission::HARD_DISK);
    for (const std::string& folder : folders) {
        for (const std::string& path : Map_List_Files(folder, ".MMX")) {
            Read_Map_Archive(path);
        }
    }
    // The earlier requirement returns after the last archive, so HARD_DISK holds for the archive
    // loops alone.
    Request_Disc(required);
    for (const std::string& folder : folders) {
        for (const std::string& path : Map_List_Files(folder, ".MPR")) {
            Read_Single_Map_Path(path);
        }
    }
}
