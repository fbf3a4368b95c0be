/*
 * Answers which help text belongs to a control and keeps one floating tip box on the screen. The
 * key table is parsed on first use into runs of control IDs, each pointing at a string key; a
 * control outside the runs may still get a key chosen by code. The tip functions share one global
 * box: showing it saves the pixels underneath, erasing puts them back while the tip is kept,
 * hiding also forgets it. The box is drawn straight onto PrimarySurface, so the window procedure
 * erases it before a paint and draws it again afterwards, through the rows installed at the end.
 */
#include "ui/ownrdraw/tooltips.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/surfaces.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "io/text/string_table.h"
#include "net/session/session.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/appearance.h"
#include "ui/dialogs/window_data.h"
#include "ui/ownrdraw/button.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/hotkey.h"
#include "ui/ownrdraw/owner_draw_rows.h"
#include "ui/ownrdraw/static.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/value_controls.h"

extern const char Tooltip_Key_Text[];

OwnerDrawTooltip OwnerDraw_Tooltip;

namespace {

// A run of control IDs in one dialog, both ends included; Key is an index into Table.Keys.
struct KeyRow {
    int32_t Dialog;
    int32_t First;
    int32_t Last;
    int32_t Key;
};

// Rows refer to Keys by index, so Keys may only grow at its end; sorting it or removing an entry
// would give controls the wrong text.
struct KeyTable {
    bool Built = false;
    std::vector<KeyRow> Rows;
    std::vector<std::string> Keys;
    // The sum of the run lengths, not the number of rows: the run 1041-1048 adds 8.
    int32_t Pairs = 0;
};
KeyTable Table;

constexpr const char* FACTION_TIP = "FLT:FactionSelectToolTip";
// The keys of the rows answered by code, after the table's own.
constexpr const char* RUN_TIME_KEYS[] = {
    "STT:ConfirmExitButtonLeaveEx", "STT:ConfirmExitButtonLeave", "STT:Empty", "STT:ConfirmExitButtonObserve",
    "STT:ConfirmExitButtonRestart", "KXN:FLTMatchBack", "STT:KXNMatchCancel", FACTION_TIP,
};

// Finds the key or appends it, so a key used by several lines is stored once and its index stays
// the same.
int32_t Key_Index(const std::string& key)
{
    const auto found = std::find(Table.Keys.begin(), Table.Keys.end(), key);
    if (found != Table.Keys.end()) {
        return int32_t(found - Table.Keys.begin());
    }
    Table.Keys.push_back(key);
    return int32_t(Table.Keys.size()) - 1;
}

// "1041-1048" or "1670"; false for anything else.
bool Parse_Run(const std::string& text, int32_t& first, int32_t& last)
{
    char* end = nullptr;
    first = int32_t(std::strtol(text.c_str(), &end, 10));
    // No digits were read, as with an empty piece between two commas.
    if (end == text.c_str()) {
        return false;
    }
    last = first;
    // For "1041-1048" the first number stops at the dash and the second is read from behind it.
    // Without a dash the run keeps its single ID.
    if (*end == '-') {
        const char* from = end + 1;
        last = int32_t(std::strtol(from, &end, 10));
        if (end == from) {
            return false;
        }
    }
    // Left-over characters and reversed runs such as "9-5" are refused, so a stored run has at
    // least one ID.
    return *end == 0 && last >= first;
}

// Splits a line at its first two spaces into dialog, ID list and key. "182 1041-1048,1670 STT:Some
// Key" gives two rows for dialog 182, adds 9 to Pairs, and keeps the space inside the key.
void Parse_Line(const std::string& line)
{
    if (line.empty() || line[0] == '#') {
        return;
    }
    const size_t first_space = line.find(' ');
    // Without a first space the sum wraps round to 0 and this search fails as well; both results
    // are tested together below.
    const size_t second_space = line.find(' ', first_space + 1);
    if (first_space == std::string::npos || second_space == std::string::npos) {
        return;
    }
    const int32_t dialog = std::atoi(line.substr(0, first_space).c_str());
    const std::string ids = line.substr(first_space + 1, second_space - first_space - 1);
    // The key is registered before the runs are read, so it is listed even if no run of the line
    // parses.
    const int32_t key = Key_Index(line.substr(second_space + 1));
    size_t start = 0;
    while (start <= ids.size()) {
        // The last piece has no comma; the minimum makes it end at the end of the list, and the
        // next start then lies past the end and stops the loop.
        const size_t comma = std::min(ids.find(',', start), ids.size());
        int32_t first = 0;
        int32_t last = 0;
        if (Parse_Run(ids.substr(start, comma - start), first, last)) {
            Table.Rows.push_back({dialog, first, last, key});
            Table.Pairs += last - first + 1;
        }
        start = comma + 1;
    }
}

int32_t Dialog_Id_Of(HWND dialog)
{
    const OwnerDraw::WindowData* record = dialog != nullptr ? OwnerDraw_Find_Record(dialog) : nullptr;
    return record != nullptr ? record->DialogId : -1;
}

// The keys that depend on more than the two IDs: the control's variant or the kind of session. A
// key returned here must also stand in RUN_TIME_KEYS, or the key listing would miss it.
const char* Run_Time_Key(int32_t dialog, int32_t id, HWND control)
{
    if (dialog == 182 && (id == 1737 || id == 1810)) {
        const int32_t variant = Control_Variant(control);
        if (id == 1737) {
            return variant == 3 ? "STT:ConfirmExitButtonLeaveEx" : variant == 2 ? "STT:ConfirmExitButtonLeave"
                                                                                  : "STT:Empty";
        }
        return variant == 4 ? "STT:ConfirmExitButtonObserve" : variant == 5 ? "STT:ConfirmExitButtonRestart"
                                                                              : "STT:Empty";
    }
    if (dialog == 279 && id == 1472) {
        return Session.Type == GAME_INTERNET && Session.MatchKind == 2 ? "KXN:FLTMatchBack" : "STT:KXNMatchCancel";
    }
    // Reached after the table's rows have been tried, so a row for dialog 293 takes precedence
    // over this general answer.
    if (dialog == 293 && id != 0) {
        return FACTION_TIP;
    }
    return nullptr;
}

// A new surface with the screen pixels under the box; the caller owns it and must have checked
// PrimarySurface. Sides are at least 1, so an empty box still gets a surface.
BSurface* Visible_Box_Copy(const OwnerDrawTooltip& tip)
{
    auto* saved = new BSurface(std::max(1, tip.Width), std::max(1, tip.Height), 2);
    saved->Fill(0);
    saved->Copy_From_Rect({0, 0, tip.Width, tip.Height}, *PrimarySurface, {tip.X, tip.Y, tip.Width, tip.Height},
                          false, true);
    return saved;
}

void Put_Back(const OwnerDrawTooltip& tip)
{
    if (tip.Saved != nullptr && PrimarySurface != nullptr) {
        PrimarySurface->Copy_From_Rect({tip.X, tip.Y, tip.Width, tip.Height}, *tip.Saved,
                                       {0, 0, tip.Width, tip.Height}, false, true);
    }
}

// Frees the saved pixels without putting them back; a caller that wants the screen restored calls
// Put_Back first.
void Forget(OwnerDrawTooltip& tip)
{
    delete tip.Saved;
    tip.Saved = nullptr;
    tip.Shown = false;
    tip.Erased = false;
}

// A shadow along the right and bottom edges inside the box: `width` pixels
// deep, starting `inset` pixels from the top and left.
void Draw_Shadow(Surface& surface, const OwnerDrawTooltip& tip, int32_t inset, int32_t width)
{
    const int32_t right = tip.X + tip.Width;
    const int32_t bottom = tip.Y + tip.Height;
    // The bottom strip stops short of the right one, so the corner is not darkened twice. For a
    // box of 100 by 20 at 0,0 with inset 8 and width 4, the right strip covers columns 96 to 99
    // and the bottom strip columns 8 to 95.
    OwnerDraw_Blend_Rect({right - width, tip.Y + inset, width, tip.Height - inset}, surface, 0, 128);
    OwnerDraw_Blend_Rect({tip.X + inset, bottom - width, tip.Width - inset - width, width}, surface, 0, 128);
}

// The window procedure's rows.
HWND Tip_Owner() { return OwnerDraw_Tooltip.Shown ? OwnerDraw_Tooltip.Owner : nullptr; }

void Tip_Forget() { OwnerDraw_Tooltip_Hide(); }

// Right and bottom edges are exclusive, so a rectangle that only touches the box leaves it alone.
// True means pixels were really put back and the caller has to draw the tip again.
bool Tip_Erase(const RECT& rect)
{
    const OwnerDrawTooltip& tip = OwnerDraw_Tooltip;
    const bool meets = tip.Shown && rect.left < tip.X + tip.Width && tip.X < rect.right &&
                       rect.top < tip.Y + tip.Height && tip.Y < rect.bottom;
    return meets && OwnerDraw_Tooltip_Erase();
}

void Tip_Draw() { OwnerDraw_Tooltip_Draw(false); }

}  // namespace

void Tooltip_Table_Init()
{
    if (Table.Built) {
        return;
    }
    Table.Built = true;
    const char* text = Tooltip_Key_Text;
    while (*text != 0) {
        const char* end = std::strchr(text, '\n');
        const size_t length = end != nullptr ? size_t(end - text) : std::strlen(text);
        std::string line(text, length);
        // Lines may end in CR LF; a CR left on would become part of the key.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        Parse_Line(line);
        // Steps over the newline too; a last line without one ends exactly on the terminator.
        text += length + (end != nullptr ? 1 : 0);
    }
    // Added after the parsed keys, and only where the table did not already name them.
    for (const char* key : RUN_TIME_KEYS) {
        Key_Index(key);
    }
}

int32_t Tooltip_Table_Rows()
{
    Tooltip_Table_Init();
    return Table.Pairs;
}

int32_t Tooltip_Table_Keys()
{
    Tooltip_Table_Init();
    return int32_t(Table.Keys.size());
}

// Null outside the range. The pointer leads into Table.Keys, which no longer changes once the
// table is built.
const char* Tooltip_Table_Key(int32_t index)
{
    Tooltip_Table_Init();
    return index >= 0 && index < int32_t(Table.Keys.size()) ? Table.Keys[size_t(index)].c_str() : nullptr;
}

const char* OwnerDraw_Control_Tooltip(HWND dialog, HWND control)
{
    Tooltip_Table_Init();
    const int32_t dialog_id = Dialog_Id_Of(dialog);
    if (dialog_id < 0 || control == nullptr) {
        return nullptr;
    }
    const int32_t id = GetDlgCtrlID(control);
    // The first matching row wins, so the order of the lines matters where runs overlap.
    for (const KeyRow& row : Table.Rows) {
        if (row.Dialog == dialog_id && id >= row.First && id <= row.Last) {
            return Table.Keys[size_t(row.Key)].c_str();
        }
    }
    return Run_Time_Key(dialog_id, id, control);
}

WideString OwnerDraw_Tooltip_Text(HWND dialog, HWND control)
{
    const char* key = OwnerDraw_Control_Tooltip(dialog, control);
    return key != nullptr ? WideString(StringTable_Fetch(key, __FILE__, __LINE__)) : WideString();
}

void OwnerDraw_Tooltip_Show(const RECT& box, const WideChar* text, HWND owner)
{
    OwnerDrawTooltip& tip = OwnerDraw_Tooltip;
    // The old tip must leave the screen before the new box is saved, or its pixels would be kept
    // as background where the two overlap. An erased tip has already been put back.
    if (tip.Shown && !tip.Erased) {
        Put_Back(tip);
    }
    Forget(tip);
    WideString whole(StringTable_Fetch("GUI:ToolTip", __FILE__, __LINE__));
    if (text != nullptr) {
        whole += text;
    }
    // The cap leaves the last of the 128 units for the terminator, which the zero fill below
    // supplies.
    const int32_t length = std::min<int32_t>(whole.Length(), 127);
    std::fill(std::begin(tip.Text), std::end(tip.Text), WideChar(0));
    if (whole.Peek() != nullptr) {
        std::copy(whole.Peek(), whole.Peek() + length, tip.Text);
    }
    tip.X = box.left;
    tip.Y = box.top;
    tip.Width = box.right - box.left;
    tip.Height = box.bottom - box.top;
    tip.Owner = owner;
    tip.Shown = true;
    OwnerDraw_Tooltip_Draw(true);
}

bool OwnerDraw_Tooltip_Draw(bool save_background)
{
    OwnerDrawTooltip& tip = OwnerDraw_Tooltip;
    if (!tip.Shown || PrimarySurface == nullptr) {
        return false;
    }
    // Must come before the fill: after it the screen under the box holds the tip itself.
    if (save_background) {
        delete tip.Saved;
        tip.Saved = Visible_Box_Copy(tip);
    }
    tip.Erased = false;
    Surface& surface = *PrimarySurface;
    surface.Fill_Rect({tip.X, tip.Y, tip.Width, tip.Height}, OwnerDraw_Colour_To_Pixel(OwnerDraw_Colours.Tip_Background));
    Draw_Shadow(surface, tip, 8, 4);
    const RECT box{tip.X, tip.Y, tip.X + tip.Width, tip.Y + tip.Height};
    OwnerDraw_Draw_Text(surface, tip.Text, box, nullptr, OwnerDraw_Colours.Text,
                        OWNER_DRAW_PRINT_VCENTER);
    // The helper's ring lies just outside its rectangle: this one on the
    // box inset by one.
    OwnerDraw_Draw_Frame(surface, {tip.X + 2, tip.Y + 2, tip.Width - 4, tip.Height - 4}, 1, -1);
    return true;
}

bool OwnerDraw_Tooltip_Erase()
{
    OwnerDrawTooltip& tip = OwnerDraw_Tooltip;
    // An erased tip is not put back a second time, since that would cover whatever was painted
    // there since.
    if (!tip.Shown || tip.Erased || tip.Saved == nullptr) {
        return false;
    }
    Put_Back(tip);
    tip.Erased = true;
    return true;
}

bool OwnerDraw_Tooltip_Hide()
{
    OwnerDrawTooltip& tip = OwnerDraw_Tooltip;
    if (!tip.Shown) {
        return false;
    }
    if (!tip.Erased) {
        Put_Back(tip);
    }
    Forget(tip);
    return true;
}

void OwnerDraw_Tooltip_Clear()
{
    // Frees the saved surface before the assignment overwrites the pointer to it.
    Forget(OwnerDraw_Tooltip);
    OwnerDraw_Tooltip = OwnerDrawTooltip{};
}

// The window procedure reaches the tip only through these rows and tests the tip rows for null, so
// before this call it simply works without tips.
void Install_Owner_Draw_Control_Rows()
{
    OwnerDrawRowTable& rows = OwnerDrawRows;
    rows.Owner_Drawn_Button_Proc = OwnerDraw_Button_Proc;
    rows.Check_Box_Proc = OwnerDraw_Check_Box_Proc;
    rows.Radio_Button_Proc = OwnerDraw_Radio_Button_Proc;
    rows.Group_Box_Proc = OwnerDraw_Group_Box_Proc;
    rows.Static_Proc = OwnerDraw_Static_Proc;
    rows.Scroll_Bar_Proc = OwnerDraw_Scroll_Bar_Proc;
    rows.Progress_Bar_Proc = OwnerDraw_Progress_Proc;
    rows.Trackbar_Proc = OwnerDraw_Trackbar_Proc;
    rows.Hot_Key_Proc = OwnerDraw_Hotkey_Proc;
    rows.Control_Tooltip = OwnerDraw_Tooltip_Text;
    rows.Tooltip_Owner = Tip_Owner;
    rows.Tooltip_Forget = Tip_Forget;
    rows.Tooltip_Erase = Tip_Erase;
    rows.Tooltip_Draw = Tip_Draw;
}
