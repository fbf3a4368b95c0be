#pragma once
#include <cstdint>

#include "foundation/rect.h"

class ConvertClass;
class Surface;
struct UIShapeSlot;

// The two frames laid out for a screen size from the artwork cache's pieces
// (ui_art.h): the shell of the menus (main picture top left, a column of
// button backgrounds on the right, a lower strip, black margins from 1024
// pixels wide, where the 800 × 600 frame is centred) and the sidebar frame
// of the game screen. A piece whose shape is missing counts as 0 × 0.

struct ShellLayout {
    TRect<int> MainScreen;
    TRect<int> SidebarTop;
    TRect<int> WarningPanel;
    TRect<int> ButtonBackground;
    TRect<int> AnimatedButtons;
    TRect<int> MultiplayerButton;
    TRect<int> SidebarBottom;
    TRect<int> LowerStrip;
    int32_t ButtonCount = 0;
};

struct SidebarLayout {
    TRect<int> Background;
    TRect<int> Credits;
    TRect<int> Top;
    TRect<int> Radar;
    TRect<int> TopAndRadar;
    TRect<int> Side1;
    TRect<int> Side2;
    TRect<int> Side3;
    TRect<int> Addon;
    TRect<int> StripArea;
    TRect<int> BottomBar;
    TRect<int> Spacer;
    TRect<int> LeftEndCap;
    TRect<int> SecondEndCap;
    TRect<int> ButtonBackground;
    TRect<int> RightEndCap;
    int32_t StripCount = 0;
    int32_t BottomButtonCount = 0;
};

// Valid while the shell or sidebar set is loaded; null otherwise.
extern ShellLayout* ShellFrame;
extern SidebarLayout* SidebarFrame;

// Lays out the frame for a screen of width × height.
void Compute_Shell_Layout(int32_t width, int32_t height);
void Rebuild_Shell_Layout(int32_t width, int32_t height);
void Free_Shell_Layout();
void Compute_Sidebar_Layout(int32_t width, int32_t height);
void Rebuild_Sidebar_Layout(int32_t width, int32_t height);
void Free_Sidebar_Layout();

// Drawing into a surface, clipped to the window. Frame 0 unless said.
// The margins around the centred frame, black (from 1024 pixels wide).
void Fill_Shell_Margins(Surface& surface, const TRect<int>& window);
// The shell without its main picture (loaded first when needed); without
// no_buttons the animated buttons' resting frame too.
void Draw_Shell(Surface& surface, const TRect<int>& window, bool no_buttons);
// The small picture at 640 pixels wide, else the large, at the main screen.
void Draw_Main_Screen_Picture(Surface& surface, const TRect<int>& window, ConvertClass* convert,
                              const UIShapeSlot& small, const UIShapeSlot& large);
void Draw_Shell_With_Main_Screen(Surface& surface, const TRect<int>& window, bool no_buttons);
void Draw_Multiplayer_Button(Surface& surface, const TRect<int>& window);
void Draw_Sidebar_Top_Lit(Surface& surface, const TRect<int>& window);
void Draw_Score_Title(Surface& surface, const TRect<int>& window);
void Draw_Score_Background(Surface& surface, const TRect<int>& window);
void Draw_Score_Screen(Surface& surface, const TRect<int>& window);
void Draw_MP_Score_Background(Surface& surface, const TRect<int>& window);
void Draw_MP_Score_Screen(Surface& surface, const TRect<int>& window);
// The game screen's frame (loaded first when needed) on a black surface:
// with_buttons puts the bottom bar's buttons between its end caps.
void Draw_Sidebar_Art(Surface& surface, const TRect<int>& window, bool with_buttons);
