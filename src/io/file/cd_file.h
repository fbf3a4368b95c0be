#pragma once
#include <cstdint>

#include "io/file/buffer_io_file.h"

// A buffered file that is also looked for on the game disc: a name without a
// folder that is not in the current folder is taken from the first search
// path that has it. The search paths are built from the CD search drive when
// first needed, and built again after the drive changes.
//
// Whether such a name is in a searched folder (the current folder or a
// search path) is answered from memory: each folder is listed once when it
// is first searched, and only names it holds are opened. A file made or
// deleted through the file classes is seen at once (the listings are taken
// again). One made or deleted by other means (another program, a stream of
// the standard library, a rename) is seen only after the next
// Set_CD_Drive, Set_Drive_Folder or Clear_Search_Paths, or a change of the
// current folder.
class CDFileClass : public BufferIOFileClass {
public:
    explicit CDFileClass(const char* name = nullptr);

    // Resolves the name through the search paths and keeps a private copy.
    const char* Set_Name(const char* name) override;
    // Reading resolves the name as Set_Name does; writing uses the name as
    // given, so new files go to the current folder.
    int32_t Open_Name(const char* name, int32_t rights = FILE_READ) override;
    // A name in a searched folder is answered from its listing.
    bool Is_Available(int32_t forced = 0) override;
    // CDFileClass(name).Is_Available(), without a file object.
    static bool Exists(const char* name);
    // Reading a name that a searched folder does not hold fails without
    // asking the disk.
    int32_t Open(int32_t rights = FILE_READ) override;

    // Makes the drive (-1: none) the CD search drive, keeping the previous
    // one, and drops the search paths so that they are built again.
    static void Set_CD_Drive(int32_t drive);
    static int32_t Get_CD_Drive() { return CurrentCDDrive; }
    static int32_t Get_Last_CD_Drive() { return LastCDDrive; }
    // Frees the list of search paths and the folder listings.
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

// While one lives, the current folder is asked of the system once, by the
// first look-up that needs it, so that a run of look-ups (a theater's tile
// files and their variants) costs no system call each. Nothing may change
// the current folder meanwhile. Scopes nest.
class FileSearchScope {
public:
    FileSearchScope();
    ~FileSearchScope();
    FileSearchScope(const FileSearchScope&) = delete;
    FileSearchScope& operator=(const FileSearchScope&) = delete;
};
