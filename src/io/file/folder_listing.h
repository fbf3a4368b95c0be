#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// The names a searched folder holds, read once, so that the file search asks
// the disk only about names that are there. A name is matched as the file
// layer opens it: exactly, else with ASCII case folded. A listed name is
// opened once to learn whether it opens (it may be a folder or unreadable);
// the answer is kept until the listing is taken again.
class FolderListing {
public:
    // Reads the folder's names. A folder that is not there holds no name; one
    // that cannot be read leaves every question to the disk.
    void Take(const std::string& folder);
    // Forgets the names: Taken() is false until the next Take.
    void Drop();
    bool Taken() const { return State != NOT_TAKEN; }

    // Whether the file `name` (no folder) opens in the folder: false for a
    // name the folder does not hold in any case, the answer kept by Remember,
    // or nothing when only the disk can tell.
    std::optional<bool> Answer(const char* name) const;
    void Remember(const char* name, bool available);

private:
    // The answers learnt for the spellings asked of one folded name.
    struct Spellings {
        std::vector<std::pair<std::string, bool>> Known;
    };

    enum { NOT_TAKEN, LISTED, UNREADABLE } State = NOT_TAKEN;
    std::unordered_map<std::string, Spellings> Names;  // by folded name
};
