/*
 * Copies a drawn page to the window's part of the primary surface and shows it. The source and
 * target rectangles are worked out first, adjusted in turn for the shake, the sidebar, the zoom
 * and the command bar. Then, under the mouse lock, the strips uncovered by the shake are blackened
 * and the page is copied. The free function at the end sends outside callers to the same method on
 * GameMap.
 */
#include "display/gscreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/globals.h"
#include "display/mouse.h"
#include "display/screen_rows.h"
#include "display/tactical.h"
#include "game/game_loop.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/mouse/mouse_system.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/ddraw/ddraw.h"
#include "ui/dialogs/dialog_stack.h"

namespace {

// The view's zoom; one that cannot divide counts as none.
double View_Zoom()
{
    if (TacticalMap == nullptr) {
        return 1.0;
    }
    const double zoom = TacticalMap->Zoom;
    // Rejects NaN, infinity, zero and negative values, since the blit divides the page size by the
    // result.
    return std::isfinite(zoom) && zoom > 0.0 ? zoom : 1.0;
}

bool Tool_Tip_Showing()
{
    return ScreenRows.Tool_Tip_Showing != nullptr && ScreenRows.Tool_Tip_Showing();
}

bool Command_Bar_Drawn()
{
    return ScreenRows.Command_Bar_Drawn != nullptr && ScreenRows.Command_Bar_Drawn();
}

int32_t Command_Bar_Height()
{
    return ScreenRows.Command_Bar_Height != nullptr ? ScreenRows.Command_Bar_Height() : 0;
}

}  // namespace

void GScreenClass::Blit_Hidden_Page(bool with_mouse, Surface* surface, const TRect<int>* rect)
{
    if (surface == nullptr || PrimarySurface == nullptr) {
        return;
    }
    const int width = surface->Get_Width();
    const int height = surface->Get_Height();
    TRect<int> source = rect != nullptr ? *rect : TRect<int>(0, 0, width, height);
    const TRect<int> client = Get_Mouse_System().Client_Rect(MainWindow);
    if (!client.Is_Valid()) {
        return;
    }

    TRect<int> dest(client.X, client.Y, source.Width, source.Height);
    // A shake of 3 on an 800 wide page moves the target 3 pixels right and leaves 797 columns. A
    // shake of -3 keeps the left edge, also leaves 797, and later starts the source at column 3.
    if (ShakeX > 0) {
        dest.X += ShakeX;
        dest.Width -= ShakeX;
    } else {
        dest.Width += ShakeX;
    }
    if (ShakeY > 0) {
        dest.Y += ShakeY;
        dest.Height -= ShakeY;
    } else {
        dest.Height += ShakeY;
    }
    const int sidebar_width = SidebarSurface != nullptr ? SidebarSurface->Get_Width() : 0;
    const int sidebar_offset = std::min(sidebar_width, ScreenRect.Width - dest.Width);
    if (sidebar_offset > 0) {
        dest.X += sidebar_offset;
    }

    const double zoom = View_Zoom();
    if (zoom != 1.0) {
        // The zoomed source is the centred part of the whole page, whatever rectangle was passed:
        // zoom 2 on 800 by 600 takes 400 by 300 from (200, 150).
        source = TRect<int>(int((width - width / zoom) * 0.5), int((height - height / zoom) * 0.5),
                            int(width / zoom), int(height / zoom));
    } else {
        // Without zoom both sizes are made equal, so the shortened target does not shrink the
        // picture.
        source.Width = std::min(source.Width, dest.Width);
        source.Height = std::min(source.Height, dest.Height);
    }
    // This has to follow the zoom step, which replaces the whole source rectangle.
    if (ShakeY < 0) {
        source.Y -= ShakeY;
    }
    if (ShakeX < 0) {
        source.X -= ShakeX;
    }

    // The bar's rows are not copied on frames in which it did not change.
    const int32_t bar_height = Command_Bar_Height();
    // A vertical shake moves the bar's rows as well, so they are copied while ShakeY is not 0.
    if (InGameScreen && !Tool_Tip_Showing() && !Command_Bar_Drawn() && ShakeY == 0) {
        dest.Height -= bar_height;
        source.Height -= bar_height;
    }

    if (with_mouse && Mouse != nullptr) {
        Mouse->Draw_Mouse(surface, 0);
    }
    {
        // The mouse thread draws on the primary too.
        MouseLock lock(__FILE__, __LINE__);
        // When the lock is not gained the primary is left as it is, but the present and the cursor
        // steps below still run.
        if (lock) {
            const TRect<int> primary(0, 0, PrimarySurface->Get_Width(), PrimarySurface->Get_Height());
            if (ShakeX != 0) {
                const TRect<int> strip(ShakeX > 0 ? dest.X - ShakeX : dest.X + dest.Width, client.Y, std::abs(ShakeX),
                                       height - bar_height);
                PrimarySurface->Fill_Rect_Clipped(primary, strip, 0);
            }
            if (ShakeY != 0) {
                const TRect<int> strip(client.X, ShakeY > 0 ? dest.Y - ShakeY : dest.Y + dest.Height, width,
                                       std::abs(ShakeY));
                PrimarySurface->Fill_Rect_Clipped(primary, strip, 0);
            }
            PrimarySurface->Copy_From_Rect(dest, *surface, source, false, Dialogs_Open == 0);
        }
    }
    DirectDraw_Present();
    if (with_mouse) {
        // The lock is already released here, so the wait does not hold up the mouse thread.
        BlitMouseWait(BLIT_MOUSE_MS);
        if (Mouse != nullptr) {
            Mouse->Erase_Mouse(surface, 0);
        }
    }
}

void Blit_Hidden_Page(bool with_mouse, Surface* surface, const TRect<int>* rect)
{
    GameMap.Blit_Hidden_Page(with_mouse, surface, rect);
}
