/*
 * Supplies the stock functions behind a foot object's movement steps: thin readers and setters
 * over the object's own flags, marker and archive target, plus the one table instance that holds
 * them. Code that moves the object calls through the table, so an entry can be replaced without
 * touching its callers. The missing-row list reads the same table at the moment of the call.
 */
#include "objects/core/foot_move_rows.h"

#include "objects/core/foot.h"

FootMoveStepRows FootMoveRows;

bool Foot_Is_Crashing(const FootClass& foot)
{
    return foot.IsCrashing;
}

// The techno's sight flag is the one set once it stands inside the
// playable area.
bool Foot_Was_Inside(const FootClass& foot)
{
    return foot.IsSightEnabled;
}

void Foot_Mark_Inside(FootClass& foot)
{
    foot.IsSightEnabled = true;
}

bool Foot_Is_Leaving(const FootClass& foot)
{
    return foot.IsLeaving;
}

bool Foot_Cell_Mismatch(const FootClass& foot)
{
    return Cell_Of(foot.Coord) != foot.Get_Cell();
}

// The marker is forgotten before it goes, so its leaving finds no holder.
void Foot_Drop_Destination_Marker(FootClass& foot)
{
    ObjectClass* const marker = foot.DestinationMarker;
    foot.DestinationMarker = nullptr;
    if (marker != nullptr) {
        marker->Un_Init();
    }
}

AbstractClass* Foot_Archive_Target(const FootClass& foot)
{
    return foot.ArchiveTarget;
}

void Foot_Clear_Archive_Target(FootClass& foot)
{
    foot.ArchiveTarget = nullptr;
}

// Is_Slowed also starts null but is not checked here. Team_Remove and Team_Avoids_Threat start
// filled, so they are listed only if something has nulled them.
std::vector<RowOwner> Foot_Move_Missing_Rows()
{
    constexpr const char* TEAMS = "Teams and team script actions 0–29";
    constexpr const char* PARASITES = "Ion blasts, alpha-light shapes, building lights, parasites and grapple";

    const FootMoveStepRows& rows = FootMoveRows;
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, rows, Team_Close_Enough, TEAMS);
    LIST_MISSING_ROW(list, rows, Team_Remove, TEAMS);
    LIST_MISSING_ROW(list, rows, Team_Allows_Leaving, TEAMS);
    LIST_MISSING_ROW(list, rows, Team_Avoids_Threat, TEAMS);
    LIST_MISSING_ROW(list, rows, Parasite_AI, PARASITES);
    return list;
}
