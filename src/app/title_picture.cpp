/*
 * Decodes a PCX file into a temporary surface, then clears the destination and draws the picture
 * on it, through a palette converter or as a clipped copy. The clear waits for a successful
 * decode, so a failed read leaves the destination untouched.
 */
#include "app/title_picture.h"

#include <memory>

#include "display/screen_rows.h"
#include "foundation/point.h"
#include "foundation/rect.h"
#include "graphics/blit/convert.h"
#include "graphics/picture/pcx.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "io/file/game_file.h"

void Load_Title_Picture(const char* name, Surface& destination, PaletteClass* palette)
{
    GameFileClass file(name);
    const std::unique_ptr<BSurface> picture(Read_PCX_File(file, palette));
    if (picture == nullptr) {
        return;
    }
    destination.Fill(0);

    const TRect<int> picture_rect(0, 0, picture->Get_Width(), picture->Get_Height());
    Point2D position(0, 0);
    if (destination.Get_Width() > 1024 && ScreenRows.Tactical_Rect != nullptr) {
        const TRect<int32_t> view = ScreenRows.Tactical_Rect();
        // A view 1,000 wide and a picture 640 wide give X = 180. A picture larger than the view
        // gives a negative position, and the window rectangle cuts off what falls outside the
        // surface.
        position = Point2D((view.Width - picture_rect.Width) / 2, (view.Height - picture_rect.Height) / 2);
    }
    const TRect<int> window(0, 0, destination.Get_Width(), destination.Get_Height());
    if (palette != nullptr && picture->Get_Bytes_Per_Pixel() == 1) {
        ConvertClass converter(*palette, *palette, destination, 1, false);
        Draw_Shape_Frame_With_Blitter(&destination, &converter, picture.get(), &picture_rect, &position, &window,
                                      nullptr, nullptr, 0, 0, 0, 0);
    } else {
        const TRect<int> target(position.X, position.Y, picture_rect.Width, picture_rect.Height);
        destination.Copy_From_Clipped(window, target, *picture, picture_rect, picture_rect, false, false);
    }
}
