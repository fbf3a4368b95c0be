#pragma once
#include <cstdint>

class BSurface;
class PCXCacheClass;

// The owner-drawn controls' pictures: one cache for the program, filled
// once by OwnerDraw_Load_Images and emptied by the owner-draw release.
extern PCXCacheClass OwnerDraw_Pictures;

// The 118 names of the set, in load order.
constexpr int32_t OWNER_DRAW_PICTURE_COUNT = 118;
extern const char* const OwnerDrawPictureNames[OWNER_DRAW_PICTURE_COUNT];

// Loads the set unless it is loaded. A picture that cannot be read is left
// out (its pieces are skipped when drawn) and logged once.
void OwnerDraw_Load_Images();
bool OwnerDraw_Images_Loaded();
// Empties the cache; the next load reads the set again.
void OwnerDraw_Free_Images();
// Pictures read from the archives so far (a test count).
inline int32_t OwnerDraw_Picture_Reads = 0;

// The picture of that name, or null.
BSurface* OwnerDraw_Get_Picture(const char* name);
// The push-button pieces' height for a button: 30 when it fits, else 24.
int32_t OwnerDraw_Button_Piece_Height(int32_t button_height);
