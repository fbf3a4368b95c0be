#include "platform/os/user_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// $variable/xengine when the variable holds an absolute path, else
// ~/.local/<home_part>/xengine; empty without either.
std::filesystem::path Per_User_Folder(const char* variable, const char* home_part)
{
    if (const char* base = std::getenv(variable); base != nullptr && base[0] == '/') {
        return std::filesystem::path(base) / "xengine";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != 0) {
        return std::filesystem::path(home) / ".local" / home_part / "xengine";
    }
    return {};
}

}  // namespace

std::string User_Data_Folder()
{
    const std::filesystem::path folder = Per_User_Folder("XDG_DATA_HOME", "share");
    if (folder.empty()) {
        return ".";
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder.string();
}

std::string User_State_Folder()
{
    const std::filesystem::path folder = Per_User_Folder("XDG_STATE_HOME", "state");
    if (folder.empty()) {
        return ".";
    }
    std::error_code failed;
    if (std::filesystem::create_directories(folder, failed)) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, failed);
    }
    return folder.string();
}
