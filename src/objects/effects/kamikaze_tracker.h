#pragma once

// Keeps launched missiles flying at their targets' cells.
class KamikazeTracker {
};
