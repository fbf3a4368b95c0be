#pragma once

class Surface;

// The surface that drawing routines draw on; the screen's render and input
// passes point it at their page for the time they run.
inline Surface* DrawingSurface = nullptr;
