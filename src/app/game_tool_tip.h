#pragma once
#include <cstdint>

#include "display/tool_tip_manager.h"

// The game's tip manager: measures tips in the game font, keeps them inside
// the part of the screen they show over (the view, or the sidebar), draws
// them as a box with the text on the composite page (the sidebar page when
// the tip lies over the sidebar and tips there are allowed) and asks the
// screen's help text for areas without a label.
//
// The box: the text's extent plus MARGIN on every side, its top-left corner
// at the cursor moved by CURSOR_GAP down, cut to the area; filled black,
// framed in grey (160, 160, 160), the text white.
class GameToolTip : public ToolTipManager {
public:
    static constexpr int32_t MARGIN = 3;
    static constexpr int32_t CURSOR_GAP = 20;
    // The tactical view's area.
    static constexpr int32_t VIEW_TIP_ID = 500;

    explicit GameToolTip(HWND window);
    ~GameToolTip() override = default;
    // Refused without the game font or when the area has no room.
    bool Allow_Tip(TRect<int32_t>& rect) override;
    void Erase(const TRect<int32_t>& rect) override;
    // The render pass's call: the flag allows tips over the sidebar, and a
    // tip not over the sidebar is prepared again.
    void Process(bool over_sidebar) override;
    void Draw(const TRect<int32_t>& rect) override;
    const WideChar* Get_Text(int32_t id) override;

    // Tips may show over the sidebar.
    bool SidebarTips = false;
    // Set to 7 by the window when it makes the manager.
    int32_t Setting = 0;
};

// The window's one manager; null without a window or when it could not be
// made.
extern GameToolTip* TheToolTipManager;

// The tip steps of the main window, the pump, the scenario and the screen
// over TheToolTipManager (declared with their rows in app/shell_rows.h,
// scenario/scenario_rows.h and display/screen_rows.h).
