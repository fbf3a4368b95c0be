/*
 * Places and paints the game's tool tips on top of ToolTipManager and keeps the one manager in
 * TheToolTipManager. Allow_Tip turns a tip's position into a box inside the sidebar or the view;
 * Draw paints with the same font and MARGIN, so the two must change together. Apart from
 * Game_Tool_Tip_Create, the free functions do nothing or answer false while there is no manager.
 */
#include "app/game_tool_tip.h"

#include <algorithm>
#include <new>

#include "app/globals.h"
#include "display/mouse.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"

GameToolTip* TheToolTipManager = nullptr;

namespace {

constexpr int32_t WINDOW_SETTING = 7;

// The sidebar's part of the screen; empty while it is not laid out.
bool Over_Sidebar(const TRect<int32_t>& rect)
{
    return SidebarRect.Width > 0 && SidebarRect.Height > 0 && rect.X >= SidebarRect.X &&
           rect.X < SidebarRect.X + SidebarRect.Width && rect.Y >= SidebarRect.Y &&
           rect.Y < SidebarRect.Y + SidebarRect.Height;
}

// Moves the span [start, start + size) inside [low, low + room); false when
// it does not fit.
bool Fit(int32_t& start, int32_t size, int32_t low, int32_t room)
{
    // std::clamp needs its low bound not above its high one, which a size larger than room would
    // break.
    if (size > room) {
        return false;
    }
    // With low 0, room 640 and size 100, a start of 600 moves back to 540.
    start = std::clamp(start, low, low + room - size);
    return true;
}

}  // namespace

GameToolTip::GameToolTip(HWND window) : ToolTipManager(window) {}

bool GameToolTip::Allow_Tip(TRect<int32_t>& rect)
{
    int width = 0;
    int height = 0;
    if (GameFont == nullptr || !GameFont->Text_Extent(Text, &width, &height)) {
        return false;
    }
    // Only the top left corner of rect picks the area, so a box near the sidebar's edge is pushed
    // wholly to one side.
    const TRect<int32_t>& area = Over_Sidebar(rect) ? SidebarRect : ViewRect;
    TRect<int32_t> box(rect.X, rect.Y + CURSOR_GAP, width + 2 * MARGIN, height + 2 * MARGIN);
    if (!Fit(box.X, box.Width, area.X, area.Width) || !Fit(box.Y, box.Height, area.Y, area.Height)) {
        return false;
    }
    rect = box;
    return true;
}

void GameToolTip::Erase(const TRect<int32_t>& rect)
{
    GameMap.Flag_To_Redraw(0);
    ToolTipManager::Erase(rect);
}

void GameToolTip::Process(bool over_sidebar)
{
    // Stored before the base call, so that a Draw during that call picks its page by this pass.
    SidebarTips = over_sidebar;
    ToolTipManager::Process(!over_sidebar);
}

void GameToolTip::Draw(const TRect<int32_t>& rect)
{
    DSurface* page = SidebarTips && Over_Sidebar(rect) && SidebarSurface != nullptr ? SidebarSurface
                                                                                     : CompositeSurface;
    if (page == nullptr || GameFont == nullptr || GameText == nullptr) {
        return;
    }
    page->Fill_Rect(rect, DSurface::Pack_RGB(0, 0, 0));
    page->Draw_Rect(rect, DSurface::Pack_RGB(160, 160, 160));
    // The font is shared, so its former colour is put back after printing.
    const uint16_t kept = GameFont->Set_Color(DSurface::Pack_RGB(255, 255, 255));
    GameText->Print(GameFont, page, Text, rect.X + MARGIN, rect.Y + MARGIN);
    GameFont->Set_Color(kept);
}

const WideChar* GameToolTip::Get_Text(int32_t id)
{
    return GameMap.Help_Text(id);
}

void Game_Tool_Tip_Create(HWND window)
{
    delete TheToolTipManager;
    // A failed allocation gives null here, which the other functions take as no tips.
    TheToolTipManager = new (std::nothrow) GameToolTip(window);
    if (TheToolTipManager != nullptr) {
        TheToolTipManager->Setting = WINDOW_SETTING;
    }
}

void Game_Tool_Tip_Delete()
{
    delete TheToolTipManager;
    TheToolTipManager = nullptr;
}

void Game_Tool_Tip_Relay(const MSG& msg)
{
    if (TheToolTipManager != nullptr) {
        TheToolTipManager->Process_Message(msg);
    }
}

bool Game_Tool_Tips_Set(bool on)
{
    if (TheToolTipManager == nullptr) {
        return false;
    }
    const bool was = TheToolTipManager->Is_Active();
    TheToolTipManager->Set_Active(on);
    return was;
}

void Game_Tool_Tips_Draw()
{
    if (TheToolTipManager != nullptr) {
        TheToolTipManager->Process(false);
    }
}

bool Game_Tool_Tip_Showing()
{
    return TheToolTipManager != nullptr && TheToolTipManager->Has_Current();
}

void Game_Tool_Tip_View(const TRect<int32_t>& rect)
{
    if (TheToolTipManager == nullptr) {
        return;
    }
    ToolTip tip;
    tip.ID = GameToolTip::VIEW_TIP_ID;
    tip.X = rect.X;
    tip.Y = rect.Y;
    tip.Width = rect.Width;
    tip.Height = rect.Height;
    // Taking the old entry out first keeps a repeated call from adding a second tip under the same
    // ID.
    TheToolTipManager->Remove(tip.ID);
    TheToolTipManager->Add(tip);
}
