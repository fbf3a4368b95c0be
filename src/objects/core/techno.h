#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "objects/core/radio.h"
#include "objects/core/stage.h"

// Every vehicle, infantry soldier, aircraft and building: owned by a house,
// armed, able to see and be seen.
class TechnoClass : public RadioClass, public FlasherClass, public StageClass {
public:
    TechnoClass() = default;
    explicit TechnoClass(const NoInitClass& marker)
        : RadioClass(marker)
    {
    }

    // The cell TechnoTracker filed the object under; (0, 0) while it is not
    // filed. Only objects that move keep one: a techno answers (0, 0) and
    // ignores the set.
    virtual Cell Get_Tracked_Cell() const;
    virtual void Set_Tracked_Cell(const Cell& cell);
};

// Queues a saved key for a techno field with the swizzle manager: the field
// becomes null and takes the loaded techno of that key; an object of another
// class is a fault of the load.
void Queue_Techno_Fixup(int32_t key, TechnoClass*& field);

// The swizzle manager's lists as a load found them; Undo drops what a failed
// load queued or announced since, so that nothing points into its object.
class FixupMark {
public:
    FixupMark();
    void Undo() const;

private:
    int32_t Requests;
    int32_t Registrations;
};
