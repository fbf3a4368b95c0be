/*
 * Hands the window layer its template loader and fills the shell's table with dialog functions,
 * which both can reach through pointers once Install_Dialog_Hooks has run.
 */
#include "ui/dialogs/dialog_hooks.h"

#include "app/shell_rows.h"
#include "app/version.h"
#include "io/resources.h"
#include "platform/win32/user/accelerator.h"
#include "platform/win32/user/dialog.h"
#include "ui/dialogs/dialog_stack.h"

void Install_Dialog_Hooks()
{
    Set_Dialog_Template_Loader(Load_Resource_Data);
    ShellRows.Dialog_Top_Window = Dialog_Top_Window;
    ShellRows.Is_Dialog_Message = IsDialogMessageA;
    ShellRows.Translate_Accelerator = TranslateAcceleratorA;
    ShellRows.Version_Info_Dialog = Version_Info_Dialog;
}
