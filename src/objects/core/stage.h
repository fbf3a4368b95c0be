#pragma once

// The flash a techno shows when it is hit or targeted.
class FlasherClass {
};

// A stepping animation counter: a stage advanced every few frames.
class StageClass {
};
