/*
 * Gives a test its own data folder by pointing XDG_DATA_HOME at a new directory, and on
 * destruction puts the variable back and deletes the directory. The variable is set before
 * User_Map_Folder is first asked for the path.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "scenario/scenario_file.h"

// The user's data folder moved to a fresh temporary folder for the test's
// life: seed files land in its map folder.
class UserFolderScope {
public:
    UserFolderScope()
    {
        // A writable array, because mkdtemp fills in the X characters in place.
        char pattern[] = "/tmp/xe_mapgen_XXXXXX";
        Root = ::mkdtemp(pattern);
        const char* const old = std::getenv("XDG_DATA_HOME");
        // Tells an unset variable from an empty one, so the destructor knows whether to set or
        // unset it.
        Had = old != nullptr;
        Kept = Had ? old : "";
        ::setenv("XDG_DATA_HOME", Root.c_str(), 1);
        std::filesystem::create_directories(User_Map_Folder());
    }
    ~UserFolderScope()
    {
        Had ? ::setenv("XDG_DATA_HOME", Kept.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
        // With an error code remove_all reports failure without throwing from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }
    UserFolderScope(const UserFolderScope&) = delete;
    UserFolderScope& operator=(const UserFolderScope&) = delete;

    std::string Map_Path(const std::string& name) const { return std::string(User_Map_Folder()) + "/" + name; }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Map_Path(name), std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Map_Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path Root;

private:
    bool Had = false;
    std::string Kept;
};
