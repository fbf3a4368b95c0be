#pragma once
#include <cstdint>
#include <vector>

#include "foundation/wide_string.h"
#include "ui/dialogs/edit_buffer.h"
#include "objects/core/forward.h"
#include "platform/win32/user/gdi.h"

class ConvertClass;
class MovieHandle;
class ShapeFile;
class Surface;

// Saved-background surfaces alive; each window's own Background counts here.
inline int32_t OwnerDraw_Saved_Backgrounds = 0;

namespace OwnerDraw {

// One text of a combo box's item list, its room right behind the node.
// Controls keep Handle as item data: it names the item in every copy of the
// record, where the node's address names it in one copy only.
struct ItemText {
    ItemText* Next = nullptr;
    // The caller's item data (pointer-sized: callers keep pointers there).
    intptr_t UserData = 0;
    WideChar* Text = nullptr;
    // 1 when the text was given as wide text.
    uint32_t IsWide = 0;
    uint32_t Handle = 0;
    // Units of room for the text, not counting its terminator.
    uint32_t Room = 0;
};

// The plain fields of a window's record, copied as one block by the
// record's assignment: fields added here are copied with no further code.
struct WindowDataFields {
    // A drop-down: width of its scroll bar, 0 without one.
    int32_t ScrollWidth = 0;
    // A drop-down's scroll bar: the drop-down; a drop-down: its scroll bar.
    HWND Owner = nullptr;
    HWND Partner = nullptr;
    // Non-zero: the window's paints are not drawn.
    int32_t Suspended = 0;
    // 1 when the text was given as 8-bit text.
    int32_t TextIsNarrow = 0;
    // A NewEdit: the style of the Edit it replaced.
    uint32_t EditStyle = 0;
    // The font the window's text is measured and drawn with.
    BitFont* Font = nullptr;
    // The window's kind (11: any other window).
    int32_t Kind = 11;
    // The template of the dialog the window belongs to.
    int32_t DialogId = 0;
    // Draws the window's artwork.
    ConvertClass* Convert = nullptr;
    // The animated picture: mode 1, 2 or 4 (0 none), its shape and frames.
    int32_t AnimationMode = 0;
    ShapeFile* AnimationShape = nullptr;
    int32_t FrameCount = 0;
    int32_t CurrentFrame = 0;
    uint32_t AnimationStart = 0;
    uint32_t FrameInterval = 0;
    bool AnimationRunning = false;
    // Of an animated picture: the timed text's sound index.
    int32_t AnimationSpecial = -1;
    // A dialog: 1 full-screen strip menu, 2 small framed; a push button: 1
    // strip or back, 2 the same scaled, 3 framed small-dialog button.
    int32_t FrameKind = 0;
    // A child hidden while its dialog's strip slides.
    bool FadeMark = false;
    // A dialog: its opening slide plays at the first paint.
    bool FadeEnabled = false;
    // A dialog: a closing slide is asked for and not run yet.
    bool FadePending = false;
    // A button whose meaning is chosen at run time.
    int32_t Variant = 0;
    // 0-255: how much the background is darkened.
    int32_t ShadeAlpha = 0;
    // A combo box whose items carry a colour swatch.
    bool HasSwatches = false;
    // Set for an ended modal dialog; the online dialogs set and clear it.
    bool OptionFlag = false;
    // Per-dialog drawing choices.
    bool ChatFlag = false;
    bool LobbyFlag = false;
    bool ScoreFlag = false;
    bool MPScoreFlag = false;
    // A strip control's distance from the strip's right edge; 0 centred.
    int32_t StripInset = 0;
    // The dialog's background for a 640-wide screen and for wider ones.
    ShapeFile* DialogPicture = nullptr;
    ShapeFile* DialogPictureLarge = nullptr;
    // A drop-down: the item under the mouse and the first visible one.
    int32_t HotItem = 0;
    int32_t TopItem = 0;
    // A combo box: the swatch colours of items 0-49.
    COLORREF ItemColours[50] = {};
    // A push button's face replacing pictures, plain and pressed.
    BSurface* Picture = nullptr;
    BSurface* PressedPicture = nullptr;
    // A push button's state bits from WM_DRAWITEM: 1 selected, 4 disabled,
    // 0x10 focus.
    int32_t DrawState = 0;
    int32_t Tracking = 0;
    int32_t NarrowOnly = 0;
    // 1 from WM_SETFOCUS to WM_KILLFOCUS.
    int32_t HasFocus = 0;
    // Device-context state kept between ODM_SAVE_DC and ODM_RESTORE_DC.
    HGDIOBJ SavedFont = nullptr;
    int32_t SavedBkMode = 0;
    COLORREF SavedBkColour = 0;
    COLORREF SavedTextColour = 0;
    // A dialog: 0 not painted, 1 first paint running, 2 painted, 3 painted
    // after the opening slide.
    int32_t PaintStage = 0;

    // A push button's flashing: the timer runs; the lit phase.
    bool Blinking = false;
    bool BlinkPhase = false;
    // A check box's picture variants.
    bool CheckVariantA = false;
    bool CheckVariantB = false;

    // A static: its movie restarts at its end.
    int32_t MovieLoops = 0;
    ConvertClass* AnimationConvert = nullptr;
    // The static frees its AnimationShape.
    bool OwnsAnimationShape = false;
    // The timed text: characters shown (0 all), the tick, characters per
    // tick, ticks after the whole text and the sound per paint (-1 none).
    int32_t TimedCount = 0;
    int32_t TimedInterval = 0;
    int32_t TimedStep = 0;
    int32_t TimedExtra = 0;
    int32_t TimedSound = -1;
    // Told of each new frame of the animated shape; null none.
    HWND FrameNotify = nullptr;
    int32_t LineValue = 12;
    bool FillBackground = false;
    COLORREF FillColour = 0;
    COLORREF TextColour = 0x00FFFF;

    // The value controls: the left button went down here and is held; the
    // thumb follows the mouse.
    bool ButtonDown = false;
    bool Dragging = false;
    int32_t RangeMin = 0;
    // A scroll bar: 0 stands for 100.
    int32_t RangeMax = 0;
    // A trackbar: maximum - minimum; 0 not yet read from the control.
    int32_t RangeSpan = 0;
    // A trackbar's is relative to RangeMin.
    int32_t Position = 0;
    bool UpPressed = false;
    bool DownPressed = false;
    // After a drag the capture goes back to the Owner.
    bool ReturnCapture = false;
    // A trackbar's thumb from the track's left end, pixels.
    int32_t ThumbOffset = 0;
    // Values snap to multiples of it; 0 not set yet.
    int32_t Step = 0;
    bool ShowValue = false;
    // No click on changes made with the mouse.
    bool Silent = false;
    // A trackbar took its range from the standard control (a range set to
    // no width later stays so).
    bool RangeKnown = false;

    // Combo and list boxes. A combo box: its item heights were set from the
    // font; most rows its open list shows (0 or less: no limit); its open
    // drop-down, null when closed.
    bool ItemHeightsSet = false;
    int32_t MaxRows = 0;
    HWND DropDown = nullptr;
    // The selected item, -1 none.
    int32_t CurrentSelection = -1;

    // The edits (Edit and NewEdit): the caret in characters, the first
    // visible character, the length limit (0 none) and the caret's blink
    // phase (1 hidden). An Edit holds its focus and its tab stop back until
    // its dialog's first paint.
    int32_t CaretPos = 0;
    int32_t ScrollPos = 0;
    int32_t TextLimit = 0;
    int32_t CaretPhase = 0;
    bool FocusWanted = false;
    bool FirstPaintDone = false;
    bool HadTabStop = false;
};

// One cell of an owner-drawn list's column: the lobby, online, phone-book
// and load/save lists fill them. Kinds: 0 empty, 1 its own text, 2
// picture, 3 meter (EntryValue milliseconds), 4 the row's item text.
struct ListEntry {
    int32_t EntryKind = 0;
    WideString EntryText;
    WideString EntryHelp;
    // A colour, -1 for the default one.
    int32_t EntryColour = -1;
    Surface* EntryPicture = nullptr;
    int32_t EntryValue = -1;
};

// A list box's column: its left edge inside the row (also its key), its
// width (0: to the row's right edge) and one cell per row.
struct ListColumn {
    int32_t ColumnX = 0;
    int32_t ColumnWidth = 0;
    std::vector<ListEntry> Cells;
};

// The owner-draw layer's record of one window. Construction takes the
// current game font. The texts and the item list belong to the record.
class WindowData : public WindowDataFields {
public:
    WindowData();
    WindowData(const WindowData& other);
    ~WindowData();
    // Copies the plain fields, a fresh copy of the text, of the items
    // (which come out in reverse order) and of the list's arrays and
    // columns; the help text and the edit text stay this record's, the
    // background and the excluded characters are not copied.
    WindowData& operator=(const WindowData& other);

    // Back to a new record: texts, items, list arrays, columns, background
    // and excluded characters freed; the help text emptied, the edit text
    // wiped.
    void Reset();
    // Deletes the saved background (the count goes down with it).
    void Free_Background();
    // Takes the surface as the saved background (the count goes up).
    void Set_Background(BSurface* surface);
    // A copy of the text; null or empty clears it.
    void Set_Excluded_Chars(const WideChar* text);

    // Null or empty clears the text.
    void Set_Text(const WideChar* text);
    // Widened byte for byte.
    void Set_Narrow_Text(const char* text);

    // A new item at the head of the list with room for `length` units and
    // their terminator, an empty text, First 0 and a new handle.
    ItemText* Add_Item(uint32_t length);
    // Unlinks and frees the node; a node of another list is left alone.
    void Remove_Item(ItemText* item);
    // Replaces the list by a copy of `items` (reversed), handles kept.
    void Copy_Items(const ItemText* items);
    // The item of this record named by `handle`; null when none.
    ItemText* Find_Item(uint32_t handle) const;
    int32_t Item_Count() const;

    WideString Text;
    ItemText* ItemTexts = nullptr;
    WideString* HelpText = nullptr;
    // Owned: a copy of the record leaves them empty.
    BSurface* Background = nullptr;
    WideString* ExcludedChars = nullptr;
    // A static's movie; a copy of the record has none.
    MovieHandle* Movie = nullptr;
    // A list box: each item's text colour (-1 the default), its selection
    // flag (non-zero selected) and the columns; copied with the record.
    std::vector<COLORREF> ItemColourList;
    std::vector<int32_t> SelectionList;
    std::vector<ListColumn> Columns;
    // A NewEdit's text; a copy of the record starts empty.
    EditBuffer EditText;

private:
    void Free_Items();
    ItemText* Push_Item(uint32_t length, uint32_t handle);
};

}  // namespace OwnerDraw
