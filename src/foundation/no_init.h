#pragma once

// Marker argument of the load-form constructors: the object is about to be
// filled by a loader, so the constructor only puts it in an empty state.
struct NoInitClass {};
