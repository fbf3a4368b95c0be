#pragma once

// Gives the shell the dialog manager's answers: the top game dialog, the
// modeless dialogs' keyboard navigation, the accelerator tables, the version
// dialog, and the program's templates to the window layer.
void Install_Dialog_Hooks();
