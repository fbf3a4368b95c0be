/*
 * Holds the hook table of the main window, message pump and debug screen, and reports which of the
 * entries named here are still null and whose work fills them.
 */
#include "app/shell_rows.h"

ShellRowTable ShellRows;

namespace {

constexpr const char* CURSOR_TIPS = "Cursor layer and screen persistence, tooltips, scrolling, map mouse actions";
constexpr const char* SIDEBAR = "Power bar, sidebar, cameo clicks, sidebar drawing";
constexpr const char* DIALOGS = "Dialog manager stand-in, template compiler, dialog stack";
constexpr const char* SOUNDS = "Sound definitions, audio events, play lists, sound effects";
constexpr const char* SPEECH = "Speech, music themes, audio content";

}  // namespace

// Built anew from the table at each call, so the list shrinks as owners fill their entries.
std::vector<ShellRowOwner> Missing_Shell_Rows()
{
    std::vector<ShellRowOwner> missing;
#define SHELL_ROW(name, owner) LIST_MISSING_ROW(missing, ShellRows, name, owner)
    // Rows appear in the result in this order. Is_Dialog_Message has a default in the table, so
    // its row turns up only if the entry is set back to null.
    SHELL_ROW(Blit_Sidebar, SIDEBAR)
    SHELL_ROW(Sidebar_Full_Redraw, SIDEBAR)
    SHELL_ROW(Dialog_Top_Window, DIALOGS)
    SHELL_ROW(Is_Dialog_Message, DIALOGS)
    SHELL_ROW(Version_Info_Dialog, DIALOGS)
    SHELL_ROW(Test_Speak, SPEECH)
    SHELL_ROW(Speech_Count, SPEECH)
    SHELL_ROW(Test_Sound_Effect, SOUNDS)
    SHELL_ROW(Test_Stream_Open, SOUNDS)
    SHELL_ROW(Test_Stream_Close, SOUNDS)
    SHELL_ROW(Test_Stream_Service, SOUNDS)
#undef SHELL_ROW
    return missing;
}
