#pragma once

// A line of the announcer's speech.
class VoxClass {
};
