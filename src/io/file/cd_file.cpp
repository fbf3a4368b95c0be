#include "io/file/cd_file.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string DriveFolders[CDFileClass::DRIVE_COUNT];
std::vector<std::string> SearchPaths;
bool SearchPathsBuilt = false;

const std::vector<std::string>& Search_Paths(int32_t drive)
{
    if (!SearchPathsBuilt) {
        SearchPaths.clear();
        if (drive >= 0 && drive < CDFileClass::DRIVE_COUNT && !DriveFolders[drive].empty()) {
            SearchPaths.push_back(DriveFolders[drive]);
        }
        SearchPathsBuilt = true;
    }
    return SearchPaths;
}

bool Has_Folder(const char* name)
{
    return std::strpbrk(name, "/\\:") != nullptr;
}

}  // namespace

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
    // The name may be our own, which the first Set_Name frees.
    const std::string given = name;
    BufferIOFileClass::Set_Name(given.c_str());
    if (given.empty() || Has_Folder(given.c_str()) || RawFileClass::Is_Available(0)) {
        return File_Name();
    }
    for (const std::string& folder : Search_Paths(CurrentCDDrive)) {
        const std::string path = folder + "/" + given;
        BufferIOFileClass::Set_Name(path.c_str());
        if (RawFileClass::Is_Available(0)) {
            return File_Name();
        }
    }
    return BufferIOFileClass::Set_Name(given.c_str());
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
    SearchPaths.clear();
    SearchPaths.shrink_to_fit();
    SearchPathsBuilt = false;
}

void CDFileClass::Set_Drive_Folder(int32_t drive, const char* folder)
{
    if (drive < 0 || drive >= DRIVE_COUNT) {
        return;
    }
    DriveFolders[drive] = folder != nullptr ? folder : "";
    Clear_Search_Paths();
}
