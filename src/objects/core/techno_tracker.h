#pragma once

// The airborne foot objects filed by map region, so that searches of the air
// look at a few regions only.
class TechnoTrackerClass {
};
