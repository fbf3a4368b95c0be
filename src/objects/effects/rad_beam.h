#pragma once

// A radiation beam drawn from a firer to its target.
class RadBeam {
};
