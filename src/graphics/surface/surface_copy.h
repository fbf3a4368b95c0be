#pragma once

#include "foundation/buffer.h"
#include "foundation/rect.h"

class Blitter;
class Surface;

// Clips a pair of rectangles given relative to their windows (only the
// windows' width and height count). Rectangles of the same size are trimmed
// together so that they stay the same size; rectangles of different sizes are
// each cut to their own window. False when any of the four sizes is no longer
// positive.
bool Clip_Blit_Rects(const TRect<int>& dest_window, TRect<int>& dest_rect, const TRect<int>& source_window,
                     TRect<int>& source_rect);

// The rectangle, given relative to the window, placed on the surface: moved
// by the window's origin and cut to the window cut to the surface. Not valid
// when nothing of it is left.
TRect<int> Place_Rect(const Surface& surface, const TRect<int>& window, const TRect<int>& rect);

// Cuts both windows to their surfaces (keeping the rectangles on the same
// pixels), clips the rectangles and locks both surfaces at their first
// pixels. `overlapped` tells a copy within one surface whose source comes
// first in reading order, which must be copied from its last row up. On
// success both surfaces stay locked for the caller; on failure neither is.
bool Lock_Blit(Surface& dest, TRect<int>& dest_window, TRect<int>& dest_rect, Surface& source,
               TRect<int>& source_window, TRect<int>& source_rect, bool& overlapped, void*& dest_start,
               void*& source_start);

// Copies the rectangle row by row through the copier, handing it the depth
// and alpha ring positions of each destination row (null where the row lies
// outside the rings) and the four numbers. Runs cover the smaller of the two
// widths and heights. Copies within one surface never read a pixel after it
// was overwritten.
bool Buffer_Blit(Surface& dest, const TRect<int>& dest_window, const TRect<int>& dest_rect, Surface& source,
                 const TRect<int>& source_window, const TRect<int>& source_rect, Blitter& blitter, int z_level,
                 int mode, int intensity, int warp);

// Copy a rectangle of the surface into a block row after row, and back. False
// when the rectangle is not wholly on the surface, the block is smaller than
// width × height × bytes per pixel, or the lock fails.
bool Save_Surface_Rect(Surface& surface, const TRect<int>& rect, BufferClass& buffer);
bool Restore_Surface_Rect(Surface& surface, const TRect<int>& rect, const BufferClass& buffer);
