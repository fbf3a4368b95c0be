#pragma once
#include <cstdint>

// The number of the game disc that the current game needs: -1 at start, -2
// when no disc is needed.
extern int32_t RequiredDisc;

// Sets the disc that file access requires from now on (-2: none, -1: any).
void Request_Disc(int32_t disc);

// The 0-based number of the game disc in a drive, -1 when none. This build
// reads its data from the installed folders and knows no disc drive.
int32_t Get_Current_Disc();

// The disc-swap service that file access asks for the disc holding its data.
// This build runs with its data installed, so the base service never needs a
// disc; the user interface may install one that asks the player.
class CD {
public:
    CD() = default;
    CD(const CD&) = delete;
    CD& operator=(const CD&) = delete;
    virtual ~CD() = default;

    // True when the disc (-2: none wanted) is available or not needed; false
    // when the player gives up.
    virtual bool Require_Disc(int32_t disc);
};

// The installed service; never null. Installing null restores the base one.
CD& Disc_Swap();
void Set_Disc_Swap(CD* service);
