#pragma once
#include <cstdint>

#include "foundation/wide_string.h"
#include "objects/core/forward.h"

namespace OwnerDraw {

// One text of a combo box's item list, its room right behind the node.
// Controls keep Handle as item data: it names the item in every copy of the
// record, where the node's address names it in one copy only.
struct ItemText {
    ItemText* Next = nullptr;
    uint32_t First = 0;
    WideChar* Text = nullptr;
    uint32_t Second = 0;
    uint32_t Handle = 0;
    // Units of room for the text, not counting its terminator.
    uint32_t Room = 0;
};

// The plain fields of a window's record, copied as one block by the
// record's assignment: fields added here are copied with no further code.
struct WindowDataFields {
    // The window's kind (11: any other window).
    int32_t Kind = 11;
    // The font the window's text is measured and drawn with.
    BitFont* Font = nullptr;
    // Of an animated picture: the timed text's sound index.
    int32_t AnimationSpecial = -1;
    // Set for an ended modal dialog; the online dialogs set and clear it.
    bool OptionFlag = false;
};

// The owner-draw layer's record of one window. Construction takes the
// current game font. The texts and the item list belong to the record.
class WindowData : public WindowDataFields {
public:
    WindowData();
    WindowData(const WindowData& other);
    ~WindowData();
    // Copies the plain fields, a fresh copy of the text and of the items
    // (which come out in reverse order); the help text stays this record's.
    WindowData& operator=(const WindowData& other);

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

private:
    void Free_Items();
    ItemText* Push_Item(uint32_t length, uint32_t handle);
};

}  // namespace OwnerDraw
