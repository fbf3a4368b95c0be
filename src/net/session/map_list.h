#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/kstring.h"
#include "foundation/type_list.h"
#include "foundation/wide_char.h"

class INIClass;

// One map of the multiplayer map list (Session.Scenarios): its file, what
// players see of it, the discs and game modes it goes with, and the digest
// by which players check that they hold the same map.
//
// The list is made from three kinds of file, found by
// SessionClass::Read_Scenario_Descriptions:
// - description files (".PKT", INI text): [MultiMaps] names one section per
//   map; section N describes "N.MAP" with the keys "Description" (a string
//   table label), "MinPlayers" (2), "MaxPlayers" (4), "CD" (disc numbers)
//   and "GameMode" (mode names), the last two comma-separated;
// - map archives (".MMX"), each holding its own description file, X.PKT
//   for X.MMX;
// - single maps (".MPR", scenario INI text): [Basic] "Name" and "Official",
//   [Digest] "1".
class MultiMission {
public:
    static constexpr int32_t DESCRIPTION_LENGTH = 44;  // units, terminator included
    static constexpr int32_t FILENAME_LENGTH = 260;
    static constexpr int32_t DIGEST_LENGTH = 32;
    // Disc numbers of Discs: any disc, and the hard disk.
    static constexpr int32_t ANY_DISC = -1;
    static constexpr int32_t HARD_DISK = -2;
    static constexpr const char* NO_DIGEST = "No Digest";
    static constexpr const char* RANDOM_MAP_FILE = "RandMap.Sed";

    // A description file's section. A null section keeps the defaults: no
    // description or file name, "No Digest", official, 2 to 4 players, no
    // discs, no modes. The digest is read from the map file's tail.
    MultiMission(const INIClass& ini, const char* section);
    // A single map: null texts give "No File Name", the text of
    // "MSG:NoDescription" and "No Digest". 2 to 4 players on the hard disk.
    MultiMission(const char* filename, const WideChar* description, const char* digest, bool official);

    // The null rules of the single-map form; longer texts are cut.
    void Set_Description(const WideChar* description);
    void Set_Filename(const char* filename);
    void Set_Digest(const char* digest);
    void Set_Official(bool official) { IsOfficial = official; }

    // HARD_DISK: whether the map file is on disk; another number: whether
    // Discs holds it or ANY_DISC. An empty Discs (a section without "CD")
    // means any disc, here and in First_Disc.
    bool Is_On_Disc(int32_t disc) const;
    // The first of Discs; ANY_DISC when Discs is empty.
    int32_t First_Disc() const;
    // The file is the generated map's seed ("RandMap.Sed", case ignored).
    bool Is_Random_Map() const;
    // With no GameModes only "standard" is supported; else the list must
    // hold the name. Case counts in both.
    bool Supports_Game_Mode(const char* mode) const;

    WideChar Description[DESCRIPTION_LENGTH] = {};
    char Filename[FILENAME_LENGTH] = {};
    char Digest[DIGEST_LENGTH] = {};
    bool IsOfficial = true;
    int32_t MinPlayers = 2;
    int32_t MaxPlayers = 4;
    TypeList<int32_t> Discs;
    TypeList<Kstring> GameModes;
};

// How many bytes at the end of a map file may hold its digest block.
constexpr int32_t MAP_DIGEST_TAIL = 100;

// The digest of a map file's tail (its last MAP_DIGEST_TAIL bytes): when
// the bytes hold the text "[Digest]" they are read as INI text and the
// first 31 characters of [Digest] "1" are the digest (empty when the entry
// is missing); true then. False, digest untouched, without that text.
//
// Example: the tail "...\r\n[Digest]\r\n1=QUJD\r\n" gives "QUJD"; a tail that
// starts inside an earlier line reads that line as a stray one.
bool Map_Tail_Digest(const uint8_t* tail, size_t length, char (&digest)[MultiMission::DIGEST_LENGTH]);
// The digest of the map file (looked up as every game file is); "No
// Digest" when the file is missing, cannot be read or has no digest block
// in its tail.
void Read_Map_Digest(const char* filename, char (&digest)[MultiMission::DIGEST_LENGTH]);

// The maps of a description file's [MultiMaps], in entry order; entries
// with an empty value add nothing.
std::vector<MultiMission*> Read_Description_File(const INIClass& ini);
// The single map of an ".MPR" file's INI text, named filename.
MultiMission* Read_Single_Map(const INIClass& ini, const char* filename);

// The folders whose ".PKT", ".MMX" and ".MPR" files join the map list, in
// search order: the program's own folder, then the user's map folder
// ("maps" in the user's data folder). The current folder is never searched:
// an archive planted there would win over the game's files for the rest of
// the run.
std::vector<std::string> Map_List_Folders();
// Tests search folders of their own; an empty list gives the default ones.
void Set_Map_List_Folders(std::vector<std::string> folders);

// The files of a folder that the map list reads for one extension (".PKT",
// any case): regular files only (no links, no folders), not hidden, not
// "MISSIONS" with that extension; full paths sorted by case-folded name.
std::vector<std::string> Map_List_Files(const std::string& folder, const char* extension);
