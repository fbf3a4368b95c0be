/*
 * Registers the window classes of the standard controls, one call for each. A further control
 * needs both a declaration in the namespace and a call in Register_Standard_Controls; with the
 * declaration alone its class is never registered from here. Registration has to come before the
 * first window of a class is created.
 */
#include "platform/win32/user/controls.h"

namespace controls {
void Register_Button_Class();
void Register_Static_Class();
void Register_Edit_Class();
void Register_List_Box_Class();
void Register_Combo_Box_Class();
void Register_Scroll_Bar_Class();
void Register_Trackbar_Class();
void Register_Progress_Class();
void Register_Hotkey_Class();
void Register_List_View_Class();
void Register_Tree_View_Class();
void Register_Tab_Class();
}  // namespace controls

void Register_Standard_Controls()
{
    controls::Register_Button_Class();
    controls::Register_Static_Class();
    controls::Register_Edit_Class();
    controls::Register_List_Box_Class();
    controls::Register_Combo_Box_Class();
    controls::Register_Scroll_Bar_Class();
    controls::Register_Trackbar_Class();
    controls::Register_Progress_Class();
    controls::Register_Hotkey_Class();
    controls::Register_List_View_Class();
    controls::Register_Tree_View_Class();
    controls::Register_Tab_Class();
}
