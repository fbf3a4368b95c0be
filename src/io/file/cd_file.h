#pragma once
#include <cstdint>

#include "io/file/buffer_io_file.h"

// A buffered file that is also looked for on the game disc: a name without a
// folder that is not in the current folder is taken from the first search
// path that has it. The search paths are built from the CD search drive when
// first needed, and built again after the drive changes.
class CDFileClass : public BufferIOFileClass {
public:
    explicit CDFileClass(const char* name = nullptr);

    // Resolves the name through the search paths and keeps a private copy.
    const char* Set_Name(const char* name) override;
    // Reading resolves the name as Set_Name does; writing uses the name as
    // given, so new files go to the current folder.
    int32_t Open_Name(const char* name, int32_t rights = FILE_READ) override;

    // Makes the drive (-1: none) the CD search drive, keeping the previous
    // one, and drops the search paths so that they are built again.
    static void Set_CD_Drive(int32_t drive);
    static int32_t Get_CD_Drive() { return CurrentCDDrive; }
    static int32_t Get_Last_CD_Drive() { return LastCDDrive; }
    // Frees the list of search paths.
    static void Clear_Search_Paths();

    // Drive letters do not exist here: the folder where the disc in a drive
    // (0 = A, 1 = B, ...) is found. Null or empty forgets the drive's folder.
    // The search paths are built again.
    static void Set_Drive_Folder(int32_t drive, const char* folder);

    static constexpr int32_t DRIVE_COUNT = 26;

private:
    static int32_t CurrentCDDrive;
    static int32_t LastCDDrive;
};
