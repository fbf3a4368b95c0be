#include "ui/dialogs/dialog_rows.h"

DialogRowTable DialogRows;

namespace {

constexpr const char* COMMON_PROC =
    "Drop-downs, tabs, edits, combo and list boxes, strip frames, full-screen layout, common dialog procedure";
constexpr const char* ONLINE = "Online service stand-in, API, containers, sinks, client core, options, persona file";

}  // namespace

std::vector<DialogRowOwner> Dialog_Missing_Rows()
{
    std::vector<DialogRowOwner> missing;
#define DIALOG_ROW(name, owner) LIST_MISSING_ROW(missing, DialogRows, name, owner)
    DIALOG_ROW(Fade_In_Async, COMMON_PROC)
    DIALOG_ROW(Scale_Children, COMMON_PROC)
    DIALOG_ROW(Dialog_Proc, COMMON_PROC)
    DIALOG_ROW(Online_Busy, ONLINE)
#undef DIALOG_ROW
    return missing;
}
