#pragma once
#include <cstdint>

#include "foundation/wide_char.h"
#include "io/text/string_file.h"

// The string table: every text the player sees, fetched by a label such as
// "TXT_SHORT_TITLE" or "GUI:LoadGame" (letter case ignored). It is loaded
// from the compiled file of the given name with the extension ".csf" (the
// archives first, then the disk), or from the text file of the given name
// when that is missing and the text fallback is on. Texts may carry the name
// of the speech file that goes with them.

// 1 when a table is loaded or was loaded before (also after a failed try:
// StringTable_Shutdown allows a new one), 0 on failure: no file, a compiled
// file without labels or texts, or one with a record cut short (or more
// values than its header counts) within the labels its header counts; a text
// file that ends inside a label. A failed load keeps no texts. Reading a
// compiled file stops at a record with an unknown tag, and the labels before
// it load.
int32_t StringTable_Load(const char* name);

// How the last StringTable_Load read its file, for tools that report it.
struct StringTableLoadResult {
    bool Read = false;      // a compiled or text file was read (else none was found or opened)
    bool Compiled = false;  // it was the compiled file
    int32_t Labels = 0;     // the labels read, a label stopped inside included
    // How reading ended: a text file ends with End, or Cut inside a label.
    CSFReadEnd End;
};
const StringTableLoadResult& StringTable_Load_Result();

// The label's text, never null: "MISSING:'label'" for a label that is not in
// the table or has no text, a fixed fatal text when nothing is loaded. extra
// receives the text's speech file name, or null. source_file and line name
// the caller for the debug log. Texts stay valid until StringTable_Shutdown.
const WideChar* StringTable_Fetch(const char* label, const char* source_file, int32_t line,
                                  const char** extra = nullptr);

// Frees the table and every text handed out.
void StringTable_Shutdown();

// Test mode: the words of texts read from the text file are reversed.
void StringTable_Set_Reverse_Words(bool on);
// Whether the text file may be read when the compiled file is missing.
void StringTable_Set_Text_Fallback(bool on);
// (Both setters reload a loaded table when the mode changes.)
bool StringTable_Reverse_Words();
bool StringTable_Text_Fallback();
bool StringTable_Is_Loaded();
// The language identifier of the compiled file (0 by default).
int32_t StringTable_Language();

// Runs hook after every successful load, in the order added, so that other
// subsystems can copy their texts (the session's wait texts, the map seed's
// description). Adding a hook twice adds it once.
void StringTable_Add_Load_Hook(void (*hook)());

// "US", "UK", "German", ... for the identifiers 0 to 9; "unknown" otherwise.
const char* Language_Name(int32_t id);
// True when the loaded language's letter is "e" or it has none.
bool Language_Letter_Is_E();

// True when every unit is at most 0xFF (also for null).
bool Is_Narrow_Text(const WideChar* text);
// Copy at most max characters (-1: all) and always a terminator, so the
// destination needs max + 1 places. Narrowing maps units above 0xFF to '?'.
void Narrow_To_Wide(WideChar* destination, const char* source, int32_t max);
void Wide_To_Narrow(char* destination, const WideChar* source, int32_t max);
// Widens at most 1,023 characters into the next of eight 1,024-unit buffers
// of this thread; null for null. Valid for seven further calls.
WideChar* Convert_To_Wide_Temp(const char* text);
