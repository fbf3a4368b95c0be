#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/rect.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/core/save_info.h"
#include "platform/com/com.h"

// A saved game: one compound file in the user's save folder whose root
// holds the summary of the game and the stream "CONTENTS", the whole game
// state packed by the compressed stream. "CONTENTS" has no header, version
// or lengths: Put_All writes the parts of the game in a fixed order and
// Get_All reads them back in the same order.
//
//   Save_Game("mission3.sav", u"Before the bridge");   // false: not written
//   Load_Game("mission3.sav");                          // false: no game runs
//
// Everything read from a file is outside input: every count is bounded
// before it is trusted, every object is made only through the class factory
// its position allows, and a load that fails part-way leaves an empty game,
// never a half-read one.

// A file name is a bare name of 1 to MAX_SAVE_NAME characters (save_info.h):
// no '/', '\\' or ':', not "." or "..". Anything else is refused before a
// file is touched, so a save never lands outside the save folder.
bool Is_Save_Name(const char* name);
// The folder that holds every save: the user's data folder's "saves", or
// the folder a test gave. Made when missing.
std::string Save_Folder();
// An empty folder gives the user's again.
void Set_Save_Folder(const std::string& folder);
// The path of a save name in the save folder; empty for a refused name.
std::u16string Save_Path(const char* name);

// Writes the running game; true when all of it was written, committed and
// read back as a save. The file is written beside the name and renamed over
// it only then: a failure leaves the save of that name as it was.
bool Save_Game(const char* file_name, const char16_t* description);
// Replaces the running game by the saved one. False and the game untouched
// when the file, its summary or "CONTENTS" cannot be opened; false with an
// empty game and the session's game type as before when the contents are
// damaged, short or foreign, or leave a pointer that names no loaded object.
bool Load_Game(const char* file_name);

// The game state in order; the first failing step ends either with false.
// Get_All empties the running game first and empties it again when it
// fails, dropping every pointer fix-up it queued.
bool Put_All(IStream* stream);
bool Get_All(IStream* stream);

// The record of loose values: the shared particle system, the player's
// house, the frame, the selection, the land table, the two tag lists, the
// crate tables, the mission control records and the input lock.
HRESULT Save_Misc_Values(IStream* stream);
HRESULT Load_Misc_Values(IStream* stream);

// One saved registry: its place in the order, the class it holds and the
// list itself (no count or entry reader: no registry declared yet, saved
// as empty). The class id is the only one its record may name.
struct SavedRegistry {
    int32_t Number;
    const char* Class;
    CLSID ClassID;
    int32_t (*Count)();
    AbstractClass* (*Entry)(int32_t index);
};
// The 57 registries in the order they are saved.
std::span<const SavedRegistry> Saved_Registries();
// The most objects a registry record may announce.
inline constexpr int32_t MAX_REGISTRY_COUNT = 1 << 20;

// The registry's count, then each object as its class id and its record.
HRESULT Save_Vector(IStream* stream, const SavedRegistry& registry);
// Makes each object of the record through its class factory; the object's
// constructor puts it in its registry. Refused: a count above
// MAX_REGISTRY_COUNT, any count above 0 for a class without a factory in
// the program's table, and a class id other than the registry's. An object
// whose own record fails is deleted again at once.
HRESULT Load_Vector(IStream* stream, const SavedRegistry& registry);

// What the program's entry gives the load (the working surfaces live with
// the movie players, which only the program links); null skips the step.
struct SaveGameRowTable {
    // The working surfaces made again for a tactical view of that size.
    bool (*Allocate_Surfaces)(const TRect<int32_t>& view) = nullptr;
    // After a load's refresh: the menus' artwork goes, the game screen's
    // stays.
    void (*UI_Art_Refresh)() = nullptr;
};
extern SaveGameRowTable SaveGameRows;

// The steps of both sequences and of the load's refresh that no code
// carries out yet, with the work that fills them; such a step writes and
// reads nothing.
std::vector<RowOwner> Save_Game_Missing_Rows();

// The global frame countdowns no save holds (CRCCheckDelay): the load
// stops them before the frame moves and starts them again from the loaded
// frame with the time they had left.
void Hold_Unsaved_Countdowns();
void Resume_Unsaved_Countdowns();

// The game's network save, which every player runs on the same frame:
// "SAVEGAME.NET" with the multiplayer game's description.
void Save_Network_Game();
