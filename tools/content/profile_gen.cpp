// Profiles: rules, art, theater and the profile's maps.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "content_internal.h"
#include "io/file/mix_writer.h"
#include "io/file/tool_file_writer.h"

#ifndef CONTENT_WORLDS_DIR
#error "CONTENT_WORLDS_DIR names the folder of the standard worlds"
#endif

namespace content {
namespace {

namespace fs = std::filesystem;

// Each name here needs a row in Plan_Of's table: a name without one would be offered by
// Profile_Names and then refused by Generate_Profile as unknown.
constexpr const char* ProfileNames[] = {"tiny", "battle", "demo"};

// Rules names a rules profile, which need not share the profile's name: "battle" runs on the
// "tiny" rules. Each entry of Worlds must also be in Standard_World's list, or generation stops
// with "is missing".
struct ProfilePlan {
    const char* Name;
    const char* Rules;
    std::vector<const char*> Worlds;
};

const ProfilePlan* Plan_Of(const std::string& profile)
{
    static const ProfilePlan Plans[] = {
        {"tiny", "tiny", {"tiny"}},
        {"battle", "tiny", {"battle"}},
        {"demo", "demo", {"demo2", "demo4"}},
    };
    for (const ProfilePlan& plan : Plans) {
        if (profile == plan.Name) return &plan;
    }
    return nullptr;
}

// A folder path without the slashes that end it ("out/" names "out").
std::string Without_Trailing_Slashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // "out//" becomes "out", while "/" stays whole because the last character is never removed.
    return path;
}

// A name the generator gives a file: upper-case letters, digits, '_' and '.'.
bool Generated_Name(const std::string& name)
{
    // The empty test must come first: it guards name[0], and all_of is true for an empty range.
    // '-' passes too; lower case does not, so "notes.txt" is refused while "RULES.INI" passes.
    return !name.empty() && name[0] != '.' && std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '.' || ch == '-';
    });
}

// The folders made for an output; removed again (when still empty) unless
// the output was kept.
class MadeFolders {
public:
    MadeFolders() = default;
    // A copy would hold the same paths, and its destructor would remove folders that the other
    // object still answers for.
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;
    ~MadeFolders()
    {
        // Children go before their parents, since fs::remove deletes a folder only when it is
        // empty. A folder that has since gained other content stays, and the error is dropped.
        std::error_code ignored;
        for (auto folder = Made.rbegin(); folder != Made.rend(); ++folder) fs::remove(*folder, ignored);
    }

    // The folder and those above it that are missing.
    bool Make(const fs::path& folder, std::error_code& code)
    {
        std::vector<fs::path> missing;
        // Walks upwards until something exists. symlink_status does not follow links, so even a
        // dangling link counts as existing. With only "a" present, "a/b/c" collects "a/b/c", then
        // "a/b".
        for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, code)); at = at.parent_path()) {
            missing.push_back(at);
            // A root is its own parent, so without this the walk would not end.
            if (at == at.parent_path()) break;
        }
        // The list runs deepest first; reading it backwards creates each parent before its child.
        for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
            if (!fs::create_directory(*at, code)) {
                // create_directory returns false without an error when the folder is already
                // there, for example made by another process since the walk. That counts as
                // failure, so Made lists only folders created here.
                if (!code) code = std::make_error_code(std::errc::file_exists);
                return false;
            }
            Made.push_back(*at);
        }
        // Looking up a missing path may leave a "not found" code behind, which must not reach the
        // caller along with success.
        code.clear();
        return true;
    }
    void Keep() { Made.clear(); }

private:
    // Parents stand before their children; the destructor relies on this order.
    std::vector<fs::path> Made;
};

// The side's interface settings: the command bar of the game's own
// buttons, for single and multiplayer games.
constexpr const char* UI_INI =
    "[AdvancedCommandBar]\n"
    "ButtonList=Team01,Team02,Team03,TypeSelect,Deploy,AttackMove,Guard,Beacon,Stop,PlanningMode,Cheer\n"
    "\n"
    "[MultiplayerAdvancedCommandBar]\n"
    "ButtonList=Team01,Team02,Team03,TypeSelect,Deploy,AttackMove,Guard,Beacon,Stop,PlanningMode,Cheer\n";

// The archive a theater file goes into, as the theater set-up opens them:
// each theater's INI into its theater archive, its tiles and their palette
// into its isometric archive, the cliff shadows into the generic isometric
// one, each unit palette into its suffix archive.
const char* Theater_Archive_Of(const std::string& name, bool from_theater)
{
    const auto ends = [&name](const char* tail) {
        const size_t n = std::strlen(tail);
        return name.size() >= n && name.compare(name.size() - n, n, tail) == 0;
    };
    if (from_theater) {
        if (name == "TEMPERAT.INI") return "TEMPERAT.MIX";
        if (name == "SNOW.INI") return "SNOW.MIX";
        if (name == "C_SHADOW.SHP") return "ISOGEN.MIX";
        // The condition groups as (ends(...) || name == ...) ? ... : ..., and every name not
        // matched so far lands in ISOTEMP.MIX. With from_theater set the result is therefore never
        // null, which Pack_Archives needs when it uses it as a map key.
        return ends(".SNO") || name == "ISOSNO.PAL" ? "ISOSNOW.MIX" : "ISOTEMP.MIX";
    }
    // Null means that the file stays loose, outside the archives.
    return name == "UNITTEM.PAL" ? "TEM.MIX" : name == "UNITSNO.PAL" ? "SNO.MIX" : nullptr;
}

// Members are copied and packed in the order given, so callers sort them beforehand. The archive
// joins `out` only once it has been built.
bool Add_Archive(FileList& out, const char* name, const FileList& members, std::string* error)
{
    std::vector<MixMember> list;
    for (const GeneratedFile& file : members) list.push_back({file.Name, file.Bytes});
    GeneratedFile archive{name, {}};
    if (!Build_Mix_Image(list, {}, archive.Bytes)) {
        if (error != nullptr) *error = std::string(name) + " could not be packed";
        return false;
    }
    out.push_back(std::move(archive));
    return true;
}

// The theater files and the unit palette in the archives the theater set-up
// opens; the interface art pack, its shell set in the neutral archive and
// its sidebar set in each side's archive beside that side's interface
// settings.
bool Pack_Archives(FileList& out, FileList& theater, std::string* error)
{
    std::map<std::string, FileList> archives;
    for (const char* name :
         {"TEMPERAT.MIX", "TEM.MIX", "ISOTEMP.MIX", "SNOW.MIX", "SNO.MIX", "ISOSNOW.MIX", "ISOGEN.MIX", "GENERIC.MIX"}) {
        // Indexing creates the entry, so all eight archives are written even when nothing is
        // sorted into them, as with GENERIC.MIX.
        archives[name];
    }
    for (GeneratedFile& file : theater) archives[Theater_Archive_Of(file.Name, true)].push_back(std::move(file));
    FileList loose;
    for (GeneratedFile& file : out) {
        if (const char* archive = Theater_Archive_Of(file.Name, false)) {
            archives[archive].push_back(std::move(file));
        } else {
            loose.push_back(std::move(file));
        }
    }
    // The entries moved into archives are left hollow in the old list; replacing it with `loose`
    // drops them before the finished archives are appended.
    out = std::move(loose);
    for (auto& [name, members] : archives) {
        Sort_Files(members);
        if (!Add_Archive(out, name.c_str(), members, error)) return false;
    }
    FileList neutral, first_side, second_side;
    if (!Generate_UI_Art(out, neutral, first_side, second_side, error)) return false;
    for (FileList* side : {&first_side, &second_side}) {
        // The length comes from strlen, so the terminating zero is not part of the file.
        side->push_back({"UI.INI", std::vector<uint8_t>(UI_INI, UI_INI + std::strlen(UI_INI))});
        Sort_Files(*side);
    }
    return Add_Archive(out, "NEUTRAL.MIX", neutral, error) && Add_Archive(out, "SIDEC01.MIX", first_side, error) &&
           Add_Archive(out, "SIDEC02.MIX", second_side, error);
}

}  // namespace

std::span<const char* const> Profile_Names()
{
    return ProfileNames;
}

// Only the listed names are ever made into a path. An unlisted name and an unreadable file both
// give an empty text, which Generate_Profile reports as a missing world.
std::string Standard_World(const std::string& name)
{
    for (const char* world : {"tiny", "battle", "demo2", "demo4"}) {
        if (name == world) {
            std::ifstream file(std::string(CONTENT_WORLDS_DIR) + "/" + name + ".world", std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            return text.str();
        }
    }
    return {};
}

bool Generate_Profile(const std::string& profile, FileList& out, std::string* error)
{
    // The list is rebuilt from nothing; after a failure it may hold part of the profile and must
    // not be used.
    out.clear();
    const ProfilePlan* plan = Plan_Of(profile);
    if (plan == nullptr) {
        if (error != nullptr) *error = "unknown profile '" + profile + "'";
        return false;
    }
    const bool demo = profile == "demo";
    FileList theater;
    // The order matters: packing comes last because it takes the unit palettes out of `out` and
    // consumes `theater`. The first step that fails skips the rest.
    if (!Generate_Rules(plan->Rules, out, error) || !Generate_Art(plan->Rules, out, error) ||
        !(demo ? Add_Demo_Audio(Rules_Sound_Names(), out, error) : Add_Sample_Bank(Rules_Sound_Names(), out, error)) ||
        !Generate_Theater(theater, error) || !Pack_Archives(out, theater, error)) {
        return false;
    }
    if (demo) {
        Generate_Start_Up_Strings(out);
        Generate_Session_Files(out);
    }
    for (const char* world : plan->Worlds) {
        const std::string text = Standard_World(world);
        if (text.empty()) {
            if (error != nullptr) *error = std::string("standard world '") + world + "' is missing";
            return false;
        }
        GeneratedFile map;
        // Collected apart from `error`, which may be null, so that the world's name can be put
        // before the reason.
        std::string why;
        if (!Generate_World(text, map, &why, plan->Rules)) {
            if (error != nullptr) *error = std::string(world) + ".world: " + why;
            return false;
        }
        // The demo's maps are the map list's: each carries its digest.
        if (demo && !Sign_Map(map)) {
            if (error != nullptr) *error = std::string(world) + ".world: its map could not be signed";
            return false;
        }
        out.push_back(std::move(map));
    }
    Sort_Files(out);
    return true;
}

bool Generate_Profile_To_Folder(const std::string& profile, const std::string& folder, std::string* error)
{
    FileList files;
    std::string why;
    // Everything is generated in memory first, so a failure here leaves the disk untouched.
    if (!Generate_Profile(profile, files, error)) return false;
    if (Write_Folder(files, folder, why)) return true;
    if (error != nullptr) *error = why;
    return false;
}

// Replaces the folder as a whole: the files go into a temporary sibling, which then takes the
// target's name by rename. Files of an earlier run that are not in `files` disappear with the old
// folder.
bool Write_Folder(const FileList& files, const std::string& folder, std::string& error)
{
    const std::string target = Without_Trailing_Slashes(folder);
    const auto cannot = [&](const std::string& why) { return "cannot write " + target + ": " + why; };
    const auto fail = [&](const std::string& why) {
        error = cannot(why);
        return false;
    };
    std::error_code code;
    // The link itself is examined, so a symbolic link to a folder is refused as no folder.
    const fs::file_status status = fs::symlink_status(target, code);
    const bool replace = fs::exists(status);
    if (replace && !fs::is_directory(status)) return fail("it is no folder");
    if (replace) {
        // One subfolder or foreign name is enough to refuse. A reading error ends the loop as well
        // and is reported after it.
        for (fs::directory_iterator entry(target, code), end; !code && entry != end; entry.increment(code)) {
            const std::string name = entry->path().filename().string();
            if (!entry->is_regular_file(code) || !Generated_Name(name)) {
                return fail("it holds " + name + ", which no generator writes: it is not replaced");
            }
        }
        if (code) return fail(code.message());
    }
    const fs::path parent = fs::path(target).parent_path();
    MadeFolders made;
    if (!made.Make(parent.empty() ? fs::path(".") : parent, code)) return fail(code.message());
    // The new folder is filled beside the old one, under a name no other
    // writer picks: the process and a counter.
    static unsigned serial = 0;
    // For "build/out" and process 4242 the first name is "build/.out.4242.0.tmp". Sharing the
    // parent keeps both names on one file system, which rename requires.
    const std::string stem = (parent.empty() ? std::string() : parent.string() + "/") + "." +
                             fs::path(target).filename().string() + "." + std::to_string(::getpid()) + ".";
    std::string temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = stem + std::to_string(serial++) + ".tmp";
        if (::mkdir(temporary.c_str(), 0777) == 0) break;
        // Only a name already taken is tried again, with the next serial number, for 101 attempts
        // at most.
        if (errno != EEXIST || attempt == 100) return fail(std::strerror(errno));
    }
    // For use once the temporary folder exists. It is removed here, before the destructor of
    // `made` runs, so parents created for it are empty again and can go too. The message is taken
    // as it stands, unlike in `fail`.
    const auto abandon = [&](const std::string& message) {
        std::error_code ignored;
        fs::remove_all(temporary, ignored);
        error = message;
        return false;
    };
    for (const GeneratedFile& file : files) {
        std::string why;
        if (!ToolFile::Write(temporary + "/" + file.Name, file.Bytes, why)) {
            // Said of the file's place in the folder, not of the temporary one.
            const std::string prefix = "cannot write " + temporary + "/";
            // A message starting "cannot write build/.out.4242.0.tmp/ART.INI" becomes "cannot
            // write build/out/ART.INI"; one in another form is passed on unchanged.
            const bool said_so = why.rfind(prefix, 0) == 0;
            return abandon(said_so ? "cannot write " + target + "/" + why.substr(prefix.size()) : why);
        }
    }
    if (!replace) {
        if (::rename(temporary.c_str(), target.c_str()) != 0) return abandon(cannot(std::strerror(errno)));
        made.Keep();
        return true;
    }
    // The old folder steps aside until the new one holds its name.
    const std::string old = temporary + ".old";
    // rename cannot put a folder over one that still has files, hence two steps; between them the
    // target name is briefly absent.
    if (::rename(target.c_str(), old.c_str()) != 0) return abandon(cannot(std::strerror(errno)));
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        // The text is taken before the old folder is renamed back, because that call may overwrite
        // errno.
        const std::string message = cannot(std::strerror(errno));
        ::rename(old.c_str(), target.c_str());
        return abandon(message);
    }
    // The new folder is already in place, so failing to delete the old one does not fail the
    // write.
    fs::remove_all(old, code);
    return true;
}

// Adds or rewrites one file and leaves the folder's other content alone, without Write_Folder's
// check of names. Folders created for it are removed again if the write fails.
bool Write_Into_Folder(const GeneratedFile& file, const std::string& folder, std::string& error)
{
    const std::string target = Without_Trailing_Slashes(folder);
    std::error_code code;
    MadeFolders made;
    if (!made.Make(target, code)) {
        error = "cannot write " + target + ": " + code.message();
        return false;
    }
    if (!ToolFile::Write(target + "/" + file.Name, file.Bytes, error)) return false;
    made.Keep();
    return true;
}

}  // namespace content
