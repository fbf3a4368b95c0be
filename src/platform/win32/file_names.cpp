#include "platform/win32/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <ctime>
#include <mutex>
#include <unordered_map>

namespace {

std::string Fold(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// A folder's entries by folded name. The folder's change time at the scan
// tells whether a miss can be trusted: a folder changed since, or within the
// clock's granularity of the scan, is scanned again.
struct Listing {
    std::unordered_map<std::string, std::string> Entries;
    dev_t Device = 0;
    ino_t Inode = 0;
    timespec Changed{};
    timespec Scanned{};
};

std::mutex CacheLock;
std::unordered_map<std::string, Listing> Cache;

bool Same_Time(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool Scan(const std::string& folder, Listing& listing)
{
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return false;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    listing.Entries.clear();
    listing.Device = st.st_dev;
    listing.Inode = st.st_ino;
    listing.Changed = st.st_mtim;
    ::clock_gettime(CLOCK_REALTIME, &listing.Scanned);
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // Two entries that differ only in case: the first one listed wins.
        listing.Entries.emplace(Fold(name), name);
    }
    ::closedir(dir);
    return true;
}

bool Fresh(const std::string& folder, const Listing& listing)
{
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || st.st_dev != listing.Device ||
        st.st_ino != listing.Inode || !Same_Time(st.st_mtim, listing.Changed)) {
        return false;
    }
    // Changes within a second of the scan may share its time stamp.
    return listing.Scanned.tv_sec > listing.Changed.tv_sec + 1;
}

// The folder's entry that matches part with case folded, or empty.
std::string Find_Folded(const std::string& folder, const std::string& part)
{
    const std::string key = Fold(part);
    std::lock_guard<std::mutex> lock(CacheLock);
    auto it = Cache.find(folder);
    if (it != Cache.end()) {
        auto hit = it->second.Entries.find(key);
        if (hit != it->second.Entries.end() && Exists(folder + "/" + hit->second)) {
            return hit->second;
        }
        if (hit == it->second.Entries.end() && Fresh(folder, it->second)) {
            return {};
        }
    }
    Listing listing;
    if (!Scan(folder, listing)) {
        Cache.erase(folder);
        return {};
    }
    auto hit = listing.Entries.find(key);
    std::string found = hit != listing.Entries.end() ? hit->second : std::string();
    Cache[folder] = std::move(listing);
    return found;
}

}  // namespace

std::string Resolve_File_Name(const char* name)
{
    if (name == nullptr || *name == 0) {
        return {};
    }
    std::string path(name);
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (Exists(path)) {
        return path;
    }

    const bool absolute = path[0] == '/';
    std::string resolved = absolute ? "/" : "";
    bool missing = false;  // once a part is missing, the rest is kept as written
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            continue;
        }
        std::string candidate = resolved + part;
        if (!missing && part != "." && part != ".." && !Exists(candidate)) {
            std::string folder = resolved.empty() ? "." : resolved;
            if (folder.size() > 1 && folder.back() == '/') {
                folder.pop_back();
            }
            std::string found = Find_Folded(folder, part);
            if (found.empty()) {
                missing = true;
            } else {
                candidate = resolved + found;
            }
        }
        resolved = candidate;
        if (end < path.size()) {
            resolved += '/';
        }
    }
    return resolved;
}
