#include "io/file/cd_file.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "io/file/folder_listing.h"

namespace {

struct SearchFolder {
    std::string Path;
    FolderListing Listing;
};

// Guards everything below. It is never held while the disk is asked, since
// a file's Error may call back into the file classes.
std::mutex SearchLock;
std::string DriveFolders[CDFileClass::DRIVE_COUNT];
std::vector<SearchFolder> SearchPaths;
bool SearchPathsBuilt = false;
// The current folder's listing and the folder it lists.
std::string ListedCurrent;
FolderListing CurrentListing;
// Disk_Changes() when the listings were last checked.
uint64_t ListedChanges = 0;
// Moves whenever a listing is taken or dropped, so that an answer learnt
// from the disk is kept only by the listing that asked for it.
uint64_t ListingStamp = 0;
// Live FileSearchScopes, and whether the current folder was asked for in
// the outermost one.
int32_t ScopeDepth = 0;
bool CurrentKnown = false;

void Drop_Listings()
{
    CurrentListing.Drop();
    for (SearchFolder& folder : SearchPaths) {
        folder.Listing.Drop();
    }
    ++ListingStamp;
}

std::vector<SearchFolder>& Search_Paths(int32_t drive)
{
    if (!SearchPathsBuilt) {
        SearchPaths.clear();
        if (drive >= 0 && drive < CDFileClass::DRIVE_COUNT && !DriveFolders[drive].empty()) {
            SearchPaths.push_back({DriveFolders[drive], {}});
        }
        SearchPathsBuilt = true;
    }
    return SearchPaths;
}

bool Has_Folder(const char* name)
{
    return std::strpbrk(name, "/\\:") != nullptr;
}

// The listing that answers for `path`: the current folder's for a name
// without a folder, a search path's for a name the search put there, null
// for any other. `base` is the name within the folder. With take, a listing
// not taken yet is taken.
FolderListing* Listing_For(const char* path, const char*& base, bool take)
{
    if (Disk_Changes() != ListedChanges) {
        ListedChanges = Disk_Changes();
        Drop_Listings();
    }
    base = path;
    if (!Has_Folder(path)) {
        if (CurrentKnown && CurrentListing.Taken()) {
            return &CurrentListing;
        }
        char current[PATH_MAX];
        if (::getcwd(current, sizeof(current)) == nullptr) {
            return nullptr;
        }
        if (!CurrentListing.Taken() || ListedCurrent != current) {
            if (!take) {
                return nullptr;
            }
            ListedCurrent = current;
            CurrentListing.Take(ListedCurrent);
            ++ListingStamp;
        }
        CurrentKnown = ScopeDepth > 0;
        return &CurrentListing;
    }
    for (SearchFolder& folder : Search_Paths(CDFileClass::Get_CD_Drive())) {
        const size_t n = folder.Path.size();
        if (std::strncmp(path, folder.Path.c_str(), n) != 0 || path[n] != '/' || path[n + 1] == '\0' ||
            Has_Folder(path + n + 1)) {
            continue;
        }
        if (!folder.Listing.Taken()) {
            if (!take) {
                return nullptr;
            }
            folder.Listing.Take(folder.Path);
            ++ListingStamp;
        }
        base = path + n + 1;
        return &folder.Listing;
    }
    return nullptr;
}

// The listing's answer for the path, when it has one; `stamp` is for
// Remember_Answer.
std::optional<bool> Listed_Answer(const char* path, uint64_t& stamp)
{
    std::lock_guard<std::mutex> lock(SearchLock);
    const char* base = nullptr;
    const FolderListing* const listing = Listing_For(path, base, true);
    stamp = ListingStamp;
    return listing != nullptr ? listing->Answer(base) : std::nullopt;
}

void Remember_Answer(const char* path, uint64_t stamp, bool available)
{
    std::lock_guard<std::mutex> lock(SearchLock);
    const char* base = nullptr;
    FolderListing* const listing = Listing_For(path, base, false);
    if (listing != nullptr && stamp == ListingStamp) {
        listing->Remember(base, available);
    }
}

// Whether the file at path opens for reading: from its folder's listing when
// it lies in a searched folder, else from the disk.
bool Available(const char* path)
{
    uint64_t stamp = 0;
    if (const std::optional<bool> known = Listed_Answer(path, stamp)) {
        return *known;
    }
    RawFileClass probe(path);
    const bool available = probe.Is_Available(0);
    Remember_Answer(path, stamp, available);
    return available;
}

// The name as the search resolves it: as given when it has a folder or
// opens as given, else in the first search path that holds it, else as
// given.
std::string Resolve(const char* name)
{
    if (*name == '\0' || Has_Folder(name) || Available(name)) {
        return name;
    }
    std::vector<std::string> folders;
    {
        std::lock_guard<std::mutex> lock(SearchLock);
        for (const SearchFolder& folder : Search_Paths(CDFileClass::Get_CD_Drive())) {
            folders.push_back(folder.Path);
        }
    }
    for (const std::string& folder : folders) {
        std::string path = folder + "/" + name;
        if (Available(path.c_str())) {
            return path;
        }
    }
    return name;
}

}  // namespace

FileSearchScope::FileSearchScope()
{
    std::lock_guard<std::mutex> lock(SearchLock);
    ++ScopeDepth;
}

FileSearchScope::~FileSearchScope()
{
    std::lock_guard<std::mutex> lock(SearchLock);
    if (--ScopeDepth == 0) {
        CurrentKnown = false;
    }
}

int32_t CDFileClass::CurrentCDDrive = -1;
int32_t CDFileClass::LastCDDrive = -1;

CDFileClass::CDFileClass(const char* name)
{
    if (name != nullptr) {
        CDFileClass::Set_Name(name);
    }
}

const char* CDFileClass::Set_Name(const char* name)
{
    if (name == nullptr) {
        return BufferIOFileClass::Set_Name(nullptr);
    }
    // An open file keeps the name as given. The name may be our own, which
    // Set_Name frees.
    const std::string path = Is_Open() ? std::string(name) : Resolve(name);
    return BufferIOFileClass::Set_Name(path.c_str());
}

bool CDFileClass::Exists(const char* name)
{
    return name != nullptr && Available(Resolve(name).c_str());
}

bool CDFileClass::Is_Available(int32_t forced)
{
    if (forced != 0 || File_Name() == nullptr || Is_Open()) {
        return BufferIOFileClass::Is_Available(forced);
    }
    return Available(File_Name());
}

int32_t CDFileClass::Open(int32_t rights)
{
    uint64_t stamp = 0;
    if (rights == FILE_READ && File_Name() != nullptr && Listed_Answer(File_Name(), stamp) == false) {
        Close();
        Rights = rights;
        return 0;
    }
    return BufferIOFileClass::Open(rights);
}

int32_t CDFileClass::Open_Name(const char* name, int32_t rights)
{
    Close();
    if ((rights & FILE_WRITE) != 0 && name != nullptr) {
        const std::string given = name;
        BufferIOFileClass::Set_Name(given.c_str());
    } else {
        Set_Name(name);
    }
    return Open(rights);
}

void CDFileClass::Set_CD_Drive(int32_t drive)
{
    LastCDDrive = CurrentCDDrive;
    CurrentCDDrive = drive;
    Clear_Search_Paths();
}

void CDFileClass::Clear_Search_Paths()
{
    std::lock_guard<std::mutex> lock(SearchLock);
    Drop_Listings();
    SearchPaths.clear();
    SearchPaths.shrink_to_fit();
    SearchPathsBuilt = false;
}

void CDFileClass::Set_Drive_Folder(int32_t drive, const char* folder)
{
    if (drive < 0 || drive >= DRIVE_COUNT) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(SearchLock);
        DriveFolders[drive] = folder != nullptr ? folder : "";
    }
    Clear_Search_Paths();
}
