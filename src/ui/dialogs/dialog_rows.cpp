/*
 * Holds the shared table of dialog function pointers and lists Online_Busy, with its owner, while
 * that entry is still null.
 */
#include "ui/dialogs/dialog_rows.h"

DialogRowTable DialogRows;

namespace {

constexpr const char* ONLINE = "Online service stand-in, API, containers, sinks, client core, options, persona file";

}  // namespace

std::vector<DialogRowOwner> Dialog_Missing_Rows()
{
    std::vector<DialogRowOwner> missing;
#define DIALOG_ROW(name, owner) LIST_MISSING_ROW(missing, DialogRows, name, owner)
    DIALOG_ROW(Online_Busy, ONLINE)
#undef DIALOG_ROW
    return missing;
}
