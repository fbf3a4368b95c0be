/*
 * Connects the owner-draw layer to the dialog driver and takes it down again. Installing hands
 * over the window procedure and lets three helpers fill the remaining rows; releasing empties the
 * window, procedure and style tables first, then classes, fonts, pictures and tool tips, with
 * OwnerDraw_Shutdown last.
 */
#include "ui/ownrdraw/owner_draw_hooks.h"

#include "ui/dialogs/dialog_rows.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/dialogs/window_map.h"
#include "ui/ownrdraw/combo_drop.h"
#include "ui/ownrdraw/edit.h"
#include "ui/ownrdraw/newedit.h"
#include "ui/ownrdraw/pictures.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/tooltips.h"
#include "ui/ownrdraw/window_proc.h"

void Release_Owner_Draw()
{
    OwnerDraw_Windows.Clear();
    OwnerDraw_Class_Procs.Clear();
    OwnerDraw_Old_Procs.Clear();
    OwnerDraw_NewEdit_Styles.Clear();
    OwnerDraw_Reset_Window_Proc();
    OwnerDraw_Laid_Out_Dialog = nullptr;
    OwnerDraw_Forget_Classes();
    Font_Cache_Free();
    OwnerDraw_Free_Images();
    OwnerDraw_Tooltip_Clear();
    OwnerDraw_Shutdown();
}

void Install_Owner_Draw_Hooks()
{
    DialogRows.Owner_Draw_Window_Proc = OwnerDraw_Window_Proc;
    Install_Owner_Draw_Control_Rows();
    Install_Combo_List_Tab_Rows();
    Install_Edit_Rows();
}
