#include "platform/os/user_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string User_Data_Folder()
{
    std::filesystem::path folder;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        folder = std::filesystem::path(data) / "xengine";
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != 0) {
        folder = std::filesystem::path(home) / ".local" / "share" / "xengine";
    } else {
        return ".";
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder.string();
}
