#pragma once
#include <cstdint>

// The group words of a prerequisite list and the codes that stand for them
// among its building-type indices. Each group is met by any building of the
// rules list of the same name (PrerequisitePower ... PrerequisiteProc).
enum PrerequisiteGroup : int32_t {
    PREREQ_POWER = -1,
    PREREQ_FACTORY = -2,
    PREREQ_BARRACKS = -3,
    PREREQ_RADAR = -4,
    PREREQ_TECH = -5,
    PREREQ_PROC = -6,
};
