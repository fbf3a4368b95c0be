/*
 * Take records a folder's names in folded form, Answer looks a name up among them, and Remember
 * adds what opening a given spelling showed. Outside the LISTED state Answer gives nullopt and
 * Remember does nothing.
 */
#include "io/file/folder_listing.h"

#include <dirent.h>

#include <cerrno>

#include "platform/win32/file_names.h"

namespace {

// Only A to Z change, whatever the locale; all other bytes keep their value.
std::string Fold(const char* name)
{
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

}  // namespace

void FolderListing::Take(const std::string& folder)
{
    Drop();
    DIR* dir = ::opendir(Resolve_File_Name(folder.c_str()).c_str());
    if (dir == nullptr) {
        State = errno == ENOENT || errno == ENOTDIR ? LISTED : UNREADABLE;
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        // Names that differ only in case, such as Map.ini and MAP.INI, share one entry; answers
        // are kept per spelling.
        Names.try_emplace(Fold(entry->d_name));
    }
    ::closedir(dir);
    // "." and ".." open as folders, never as files.
    Names.erase(".");
    Names.erase("..");
    State = LISTED;
}

void FolderListing::Drop()
{
    State = NOT_TAKEN;
    Names.clear();
}

std::optional<bool> FolderListing::Answer(const char* name) const
{
    if (State != LISTED) {
        return std::nullopt;
    }
    const auto held = Names.find(Fold(name));
    if (held == Names.end()) {
        return false;
    }
    for (const auto& [spelling, available] : held->second.Known) {
        if (spelling == name) {
            return available;
        }
    }
    // The name is held, but this spelling has not been tried yet.
    return std::nullopt;
}

void FolderListing::Remember(const char* name, bool available)
{
    if (State != LISTED) {
        return;
    }
    const auto held = Names.find(Fold(name));
    // Answer already gives false for a name not held, so nothing needs storing.
    if (held == Names.end()) {
        return;
    }
    for (auto& [spelling, known] : held->second.Known) {
        if (spelling == name) {
            known = available;
            return;
        }
    }
    held->second.Known.emplace_back(name, available);
}
