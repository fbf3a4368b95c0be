#pragma once

// Finds the cell paths of movers.
class AStarPathFinderClass {
};

// The one path finder of all movers.
extern AStarPathFinderClass PathFinder;
