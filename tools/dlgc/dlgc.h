#pragma once
// The dialog template compiler: a subset of the resource-script DIALOG and
// DIALOGEX syntax into the binary dialog templates (DLGTEMPLATE for DIALOG,
// DLGTEMPLATEEX for DIALOGEX).
//
//   file    := { dialog }
//   dialog  := NUMBER (DIALOG | DIALOGEX) expr, expr, expr, expr [, expr (DIALOGEX: help id)]
//              { STYLE style | EXSTYLE style | CAPTION STRING
//              | FONT expr, STRING [, expr [, expr [, expr]]] (weight, italic, charset: DIALOGEX only) }
//              (BEGIN | "{") { control } (END | "}")
//   control := CONTROL STRING, expr, STRING, style, expr, expr, expr, expr [, style [, expr]]
//            | (LTEXT | RTEXT | CTEXT | PUSHBUTTON | DEFPUSHBUTTON | GROUPBOX | CHECKBOX
//              | AUTOCHECKBOX | RADIOBUTTON | AUTORADIOBUTTON)
//              STRING, expr, expr, expr, expr, expr [, style [, style [, expr]]]
//            | (EDITTEXT | LISTBOX | COMBOBOX | SCROLLBAR)
//              expr, expr, expr, expr, expr [, style [, style [, expr]]]
//   expr    := term { ("|" | "+") term };  term := ["-"] (NUMBER | NAME | "(" expr ")")
//   style   := ["NOT"] term { "|" ["NOT"] term }
// A control's style applies to its kind's default style: a term sets its
// bits, a NOT term clears them. The trailing help id is DIALOGEX only.
// Numbers are decimal or 0x hexadecimal; NAME is a window, dialog or
// control style constant or IDOK, IDCANCEL, IDC_STATIC. Strings are bytes
// widened one to one (Latin-1), with "" or \" for a quote and \\, \n, \t.
// Comments: // to the end of the line and /* ... */.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dlgc {

struct Template {
    uint16_t ID = 0;
    bool Extended = false;
    int32_t Line = 0;
    std::vector<uint8_t> Bytes;
};

struct Error {
    int32_t Line = 0;
    std::string Message;
};

// Appends every dialog of the text to `templates`. False on the first fault,
// with its line and message in `error`; `templates` is then unchanged.
bool Compile(std::string_view text, std::vector<Template>& templates, Error& error);

// A C++ source holding the templates (sorted by id) as resources of type 5:
// the table Compiled_Resources and its count Compiled_Resource_Count.
std::string Generate_Source(std::vector<Template> templates);

// dlgc OUTPUT.cpp INPUT.dlg...: compiles the inputs into one source, written
// whole or not at all. Template errors are printed as "file:line: message",
// files that cannot be read or written as "dlgc: cannot read|write PATH:
// reason"; both give status 1. --help prints the usage and writes nothing.
int Dlgc_Main(int argc, char** argv);

}  // namespace dlgc
