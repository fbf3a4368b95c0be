/*
 * Draws a frame of the map view in three calls of Tactical::Render. Pass 0 scrolls or clears the
 * buffers, pass 1 redraws the changed ground in TileSurface and copies it to DrawingSurface, and
 * pass 2 draws objects, effects and texts on top. The passes share the static IsFullRedraw and the
 * distance between TopLeft and LastTopLeft, so they must run in the order 0, 1, 2. Steps owned by
 * other parts of the game are called through TacticalPass2Rows, where a null row is skipped.
 */
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "ai/house.h"
#include "ai/super.h"
#include "app/globals.h"
#include "display/dirty_area.h"
#include "display/display.h"
#include "display/drawing_surface.h"
#include "display/screen_rows.h"
#include "display/tactical.h"
#include "display/tactical_pass2.h"
#include "foundation/clock.h"
#include "graphics/surface/dsurface.h"
#include "graphics/surface/ring_buffer.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "io/text/string_table.h"
#include "net/session/session.h"
#include "map/objects/veinhole_monster.h"
#include "objects/core/capture_manager.h"
#include "objects/core/foot.h"
#include "objects/core/game_flags.h"
#include "objects/core/techno.h"
#include "objects/units/building.h"
#include "rules/super_weapon_type.h"
#include "scenario/scenario.h"
#include "ui/text_draw.h"

// Set anew by each pass 0 and read by the later passes, which are then forced as well.
bool Tactical::IsFullRedraw = false;

namespace {

// Timer lines: right-aligned, a box behind them.
constexpr uint32_t TIMER_PRINT_FLAGS = 0x4618;
// Turns frame counts into seconds for the timer lines: 900 frames are 60 seconds.
constexpr int32_t FRAMES_PER_SECOND = 15;
// Time between two switches of the flash, so a full on and off takes two seconds.
constexpr uint32_t FLASH_MS = 1000;

template <class Row, class... Args>
void Run_Row(Row row, Args&&... args)
{
    if (row != nullptr) {
        row(std::forward<Args>(args)...);
    }
}

bool Planning_Active()
{
    return TacticalPass2Rows.Is_Planning_Mode_Active != nullptr && TacticalPass2Rows.Is_Planning_Mode_Active();
}

// Time left on a frame countdown that has started, never below 0.
int32_t Frames_Left(const FrameCountdown& timer)
{
    // The caller checks first that Started is not -1. A timer of 900 frames started at frame 100
    // has 600 left at frame 400, and 0 rather than -200 at frame 1200.
    return std::max(0, timer.Duration - (GameFrame - timer.Started));
}

// Step 10 of pass 2: the player's selected technos show their orders and
// control links; a stranger's mover shows where it goes when the player
// may see that.
void Draw_Order_Marks(bool planning)
{
    // Planning mode hides the marks of the player's own technos but not those of detected
    // strangers.
    for (int32_t i = 0; i < Technos.Count(); ++i) {
        TechnoClass* const techno = Technos[i];
        if (techno == nullptr || techno->Owner == nullptr) {
            continue;
        }
        if (techno->Owner->Is_Player_Control()) {
            if (!planning && techno->IsSelected) {
                if (ActionLines) {
                    if (const auto* foot = dynamic_cast<const FootClass*>(techno)) {
                        foot->Draw_Target_Lines();
                    } else {
                        techno->Draw_Target_Line();
                    }
                }
                // Control links do not depend on the ActionLines option, only on the selection.
                if (techno->CaptureManager != nullptr && techno->CaptureManager->Controlled != nullptr) {
                    techno->CaptureManager->Draw_Link();
                }
            }
        } else if (techno->IsFoot && !techno->InLimbo && BuildingClass::Psychic_Detects(*techno)) {
            techno->Draw_Destination_Marks();
        }
    }
}

}  // namespace

// Works out how far the view moved since the last finished frame, then does the part of the work
// that `pass` names. When there is something to redraw, pass 0 returns before LastTopLeft is
// stored, so pass 1 still sees the same scroll.
void Tactical::Render(Surface* surface, bool forced, int32_t pass)
{
    if (surface == nullptr || CompositeSurface == nullptr || TileSurface == nullptr) {
        return;
    }
    // Emptied on every pass and filled again only in pass 2. Picking reads this list, so it finds
    // no object there in between.
    VisibleObjectCount = 0;
    const TRect<int32_t> view = TacticalRect;
    const bool needs_redraw = Any_Building_Needs_Redraw(TRect<int32_t>(0, 0, view.Width, view.Height));
    // The shift of the picture, opposite to the view's movement: a view that goes 10 pixels right
    // gives dx = -10.
    int32_t dx = LastTopLeft.X - TopLeft.X;
    int32_t dy = LastTopLeft.Y - TopLeft.Y;
    if (pass == 0) {
        // After a scroll of a whole view's width or height nothing of the old picture is left to
        // reuse.
        IsFullRedraw = std::abs(dx) >= view.Width || std::abs(dy) >= view.Height;
        forced = forced || IsFullRedraw;
    } else if (IsFullRedraw) {
        forced = true;
    }
    if (forced) {
        // With no shift the strips are empty and the interior is the whole view.
        dx = dy = 0;
    }
    const int32_t ax = std::abs(dx);
    const int32_t ay = std::abs(dy);
    // The part of the view whose picture survives the scroll. A view of 800 by 600 at (0, 0) with
    // dx = -10 keeps (0, 0, 790, 600), and the strip at X 790 is new.
    const TRect<int32_t> interior(view.X + (dx > 0 ? ax : 0), view.Y + (dy > 0 ? ay : 0), view.Width - ax,
                                  view.Height - ay);

    if (pass != 2) {
        // Nothing to do when no building, dirty area or view change asks for it and the view
        // stands still. After a view reset only an equal TopLeft counts as standing still;
        // otherwise an equal centre is enough.
        const bool unchanged = !needs_redraw && DirtyAreas.Count() == 0 && !IsViewChanged &&
                               (IsViewReset ? TopLeft == LastTopLeft : (Centre == LastCentre || TopLeft == LastTopLeft));
        if (forced || !unchanged) {
            if (pass == 0) {
                if (dx == 0 && dy == 0) {
                    if (forced) {
                        // A forced frame redraws everything, so old depth and darkness must not
                        // linger under it. Without force and scroll, pass 0 leaves the buffers as
                        // they are for pass 1.
                        if (ZBuffer != nullptr) ZBuffer->Clear(ZBufferClass::NEUTRAL);
                        if (ABuffer != nullptr) ABuffer->Clear(ABufferClass::NEUTRAL);
                    }
                    return;
                }
                // The same pixels at their old place: with dx = -10 the copy reads from X 10 and
                // writes to X 0.
                const TRect<int32_t> from(view.X + std::max(-dx, 0), view.Y + std::max(-dy, 0), interior.Width,
                                          interior.Height);
                // Copies into the other surface and then swaps the two, so the picture is never
                // copied over itself. TileSurface then holds the shifted picture, and the strips
                // in it are still to be drawn.
                CompositeSurface->Copy_From_Rect(interior, *TileSurface, from, false, true);
                // The buffers get the view's own movement, so the sign is turned. They must move
                // with the picture or depth and darkness would no longer match it.
                if (ZBuffer != nullptr) ZBuffer->Scroll(-dx, -dy, ZBufferClass::NEUTRAL);
                if (ABuffer != nullptr) ABuffer->Scroll(-dx, -dy, ABufferClass::NEUTRAL);
                std::swap(CompositeSurface, TileSurface);
                // The swap changed which surface CompositeSurface names, so DrawingSurface has to
                // follow.
                DrawingSurface = CompositeSurface;
                return;
            }

            if (!MapEditing) {
                // The 64 pixels on each side take in buildings just outside the view whose picture
                // may reach into it.
                Register_Redrawn_Buildings(
                    TRect<int32_t>(view.X - 64, view.Y - 64, view.Width + 128, view.Height + 128));
            }
            Surface* const previous = DrawingSurface;
            // The passes below draw to the tile picture; the former target is put back after the
            // unlock.
            DrawingSurface = TileSurface;
            TileSurface->Lock(0, 0);

            const auto clip = [&view](const TRect<int32_t>& r) { return Rect_Intersect(r, view); };
            const TRect<int32_t> left = clip({view.X, view.Y, ax, view.Height});
            const TRect<int32_t> right = clip({view.X + view.Width - ax, view.Y, ax, view.Height});
            // The horizontal strip starts beside the vertical one, so their shared corner is drawn
            // once. With dx = -10 and dy = 5 in a view of 800 by 600, v is (790, 0, 10, 600) and h
            // is (0, 0, 790, 5).
            const int32_t x0 = dx > 0 ? view.X + ax : view.X;
            const int32_t width = dx != 0 ? view.Width - ax : view.Width;
            const TRect<int32_t> top = clip({x0, view.Y, width, ay});
            const TRect<int32_t> bottom = clip({x0, view.Y + view.Height - ay, width, ay});
            const TRect<int32_t> v = dx > 0 ? left : dx < 0 ? right : TRect<int32_t>();
            const TRect<int32_t> h = dy > 0 ? top : dy < 0 ? bottom : TRect<int32_t>();

            Prepare_Regions(forced, dx, dy, interior);
            // The shroud goes before the tiles because they are drawn through its darkness; the
            // later passes put things on the tiles and keep this order.
            Draw_Shroud_Pass(v, h, interior, forced);
            Draw_Tile_Pass(v, h, forced);
            Draw_Fogged_Pass(v, h, forced);
            Draw_Overlay_Pass(v, h, forced);
            Draw_Terrain_Pass(v, h, forced);
            Draw_Tile_Extra_Pass(v, h, forced);
            Draw_Building_Pass(v, h, forced);

            // Every pass above reads the dirty areas, so they are dropped only after the last one.
            // Going from the end keeps the remaining indexes valid.
            for (int32_t i = DirtyAreas.Count() - 1; i >= 0; --i) {
                DirtyAreas.Delete(i);
            }
            TileSurface->Unlock();
            DrawingSurface = previous;
            DirtyCellCount = 0;
        }
    }

    // The common end.
    LastCentre = Centre;
    // Ends the scroll: unless the view moves again, pass 2 finds no shift.
    LastTopLeft = TopLeft;
    if (pass == 1) {
        if (DrawingSurface != nullptr) {
            // Done even when no ground was redrawn, so the whole view shows the tile picture again
            // before pass 2 draws on it.
            DrawingSurface->Copy_From_Rect(view, *TileSurface, view, false, true);
        }
        return;
    }
    if (pass != 2) {
        return;
    }

    const TRect<int32_t> client(0, 0, view.Width, view.Height);
    // Runs before the surface is locked and takes a client rectangle starting at (0, 0), not the
    // view's place on the surface.
    Run_Row(TacticalPass2Rows.Register_Visible_Buildings, client);
    surface->Lock(0, 0);
    Surface* const previous = DrawingSurface;
    // The steps below that take no surface draw to the global DrawingSurface, so it points at the
    // target until the last of them is done.
    DrawingSurface = surface;
    // The late argument splits these three steps: false draws them under the objects, true further
    // down draws them over the objects.
    Run_Row(TacticalPass2Rows.Draw_Waypoint_Paths, false);
    Run_Row(TacticalPass2Rows.Draw_Rally_Lines, false);
    Run_Row(TacticalPass2Rows.Draw_Placement, false);
    VeinholeMonsterClass::Draw_All();
    Run_Row(TacticalPass2Rows.Draw_Ion_Blasts);
    Run_Row(TacticalPass2Rows.Draw_Objects);
    Run_Row(TacticalPass2Rows.Draw_Spot_Lights);
    Run_Row(TacticalPass2Rows.Draw_Laser_Lines);
    Run_Row(TacticalPass2Rows.Draw_Electric_Bolts);
    Run_Row(TacticalPass2Rows.Draw_Line_Trails);
    Run_Row(TacticalPass2Rows.Draw_Radiation_Beams);
    Run_Row(TacticalPass2Rows.Draw_Range_Indicators);
    if (TacticalPass2Rows.Draw_Beacons != nullptr) {
        TacticalPass2Rows.Draw_Beacons(*DrawingSurface, view);
    }
    Run_Row(TacticalPass2Rows.Draw_Band);
    Run_Row(TacticalPass2Rows.Draw_Waypoint_Paths, true);
    Run_Row(TacticalPass2Rows.Draw_Rally_Lines, true);
    Run_Row(TacticalPass2Rows.Draw_Placement, true);
    // Asked once, so the plans, the order marks and the highlights agree within the frame.
    const bool planning = Planning_Active();
    if (planning) {
        Run_Row(TacticalPass2Rows.Planning_Draw_Shadows);
        Run_Row(TacticalPass2Rows.Planning_Draw_Plans);
    }
    Draw_Order_Marks(planning);
    if (planning) {
        Run_Row(TacticalPass2Rows.Planning_Draw_Highlights);
    }
    Run_Row(TacticalPass2Rows.Draw_Resource_Sparkles, client);
    DrawingSurface = previous;
    surface->Unlock();
    // The texts go to CompositeSurface instead of the surface handed in, and after the unlock.
    Draw_Timer_Texts();
    Draw_Centre_Message(CentreText);
    // Cleared only here, so the earlier passes of the frame still see the view flags.
    IsViewReset = false;
    IsViewChanged = false;
}

void Tactical_Render_Row(Surface* surface, bool forced, int32_t pass)
{
    // Does nothing while there is no map view.
    if (TacticalMap != nullptr) {
        TacticalMap->Render(surface, forced, pass);
    }
}

void Tactical::Draw_Timer_Texts() const
{
    // Counts only the lines really drawn, so the list has no gaps. Row 0 is the lowest line on the
    // screen.
    int32_t row = 0;
    const auto scheme_of = [](const HouseClass* house) { return house != nullptr ? house->ColorSchemeIndex : 0; };
    if (Scen != nullptr && Scen->MissionTimer.Started != -1) {
        // The division rounds down, so a timer with 14 frames left already shows 0 seconds.
        Draw_Timer_Text(row++, scheme_of(PlayerPtr), Frames_Left(Scen->MissionTimer) / FRAMES_PER_SECOND,
                        Scen->MissionTimerText);
    }
    // The timer list: supers enabled with a shown timer, not every house's
    // every kind.
    for (int32_t i = 0; i < EnabledSupers.Count(); ++i) {
        SuperClass* const super = EnabledSupers[i];
        if (super == nullptr || super->RechargeTimer.Started == -1) {
            continue;
        }
        const int32_t left = Frames_Left(super->RechargeTimer);
        // In a GAME_NORMAL session a suspended super that still has its full recharge time gets no
        // line.
        if (Session.Type == GAME_NORMAL && super->IsSuspended && left == super->Recharge_Time()) {
            continue;
        }
        const WideChar* const label = super->Type != nullptr ? super->Type->UIText : nullptr;
        // The flash state lives in the super, so it lasts from frame to frame. The other timers
        // pass none and do not flash.
        Draw_Timer_Text(row++, scheme_of(super->House), left / FRAMES_PER_SECOND, label, &super->FlashTime,
                        &super->IsFlashing);
    }
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        const HouseClass* const house = Houses[i];
        if (house == nullptr || house->PowerBlackoutTimer.Started == -1) {
            continue;
        }
        const int32_t left = Frames_Left(house->PowerBlackoutTimer);
        // A blackout line goes away when its time is up, while a super's line stays at zero and
        // flashes.
        if (left > 0) {
            Draw_Timer_Text(row++, scheme_of(house), left / FRAMES_PER_SECOND,
                            StringTable_Fetch("MSG:BlackoutTimer", __FILE__, __LINE__));
        }
    }
}

// Leaves the hours out when they are 0: 3725 seconds give 1:02:05 and 125 seconds give 02:05. A
// null label counts as empty text.
void Tactical::Timer_Text(WideChar* out, int32_t capacity, const WideChar* label, int32_t seconds)
{
    const int32_t hours = seconds / 3600;
    const int32_t minutes = (seconds / 60) % 60;
    const int32_t secs = seconds % 60;
    const WideChar* const name = label != nullptr ? label : u"";
    if (hours != 0) {
        Wide_Format(out, capacity, u"%s  %d:%02d:%02d", name, hours, minutes, secs);
    } else {
        Wide_Format(out, capacity, u"%s  %02d:%02d", name, minutes, secs);
    }
}

void Tactical::Draw_Timer_Text(int32_t row, int32_t scheme, int32_t seconds, const WideChar* label,
                               uint64_t* flash_time, bool* flash_flag) const
{
    if (CompositeSurface == nullptr) {
        return;
    }
    WideChar text[TEXT_PRINT_ROOM];
    Timer_Text(text, TEXT_PRINT_ROOM, label, seconds);
    if (seconds == 0 && flash_time != nullptr && flash_flag != nullptr) {
        const uint64_t now = Get_Msec_Count();
        // Switches the flag at most once a second of real time, whatever the frame rate.
        if (now > *flash_time) {
            *flash_flag = !*flash_flag;
            *flash_time = now + FLASH_MS;
        }
        if (*flash_flag) {
            // While the flag is on, the line takes colour scheme 0 instead of the house's own.
            scheme = 0;
        }
    }
    const TRect<int32_t> view = TacticalRect;
    const int32_t line = GameFont != nullptr ? GameFont->LineHeight : 0;
    // Rows stack upward from the bottom edge. With a line height of 16, row 0 starts 18 pixels
    // above it and row 1 starts 36 above.
    const Point2D at(view.Width - 3, view.Height - (line + 2) * (row + 1));
    if (Region_Trace != nullptr) {
        // The hook gets the seconds and the scheme in place of a width and height.
        Region_Trace("timer", TRect<int32_t>(at.X, at.Y, seconds, scheme));
    }
    Point2D printed;
    Scheme_Text_Print(printed, text, CompositeSurface, view, at, scheme, 0, TIMER_PRINT_FLAGS);
}

void Tactical::Draw_Centre_Message(const char16_t* text) const
{
    const bool empty = text == nullptr || text[0] == 0;
    if (MapEditing || (empty && CentreShapeFrame == -1) || CompositeSurface == nullptr ||
        !CompositeSurface->Is_DSurface()) {
        return;
    }
    // No message shape is loaded: the text stands in for it.
    if (empty) {
        return;
    }
    const TRect<int32_t> view = TacticalRect;
    TRect<int32_t> box;
    Compute_Text_Rect(box, text, 0, 0, 0, 0, 0);
    // Centres the text in client pixels: a text 200 wide in a view 800 wide starts at X 300.
    const Point2D at((view.Width - box.Width) / 2, (view.Height - box.Height) / 2);
    Point2D printed;
    Text_Print_Core(printed, text, CompositeSurface, view, at, DSurface::Pack_RGB(255, 255, 255), 0, 0, 1);
}
