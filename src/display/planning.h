#pragma once

// The planning mode: chains of orders given in advance and carried out step
// by step.

// One unit's order at one node of its plan.
class PlanningMemberClass {
};

// One way into a node, shared by the members that come from the same place.
class PlanningBranchClass {
};

// One waypoint, shared by the members whose orders lead to the same place on
// the same frame.
class PlanningNodeClass {
};

// One unit's plan.
class PlanningTokenClass {
};
