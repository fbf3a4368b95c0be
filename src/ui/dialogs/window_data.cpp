/*
 * Builds, copies, resets and frees the record kept for an owner-drawn window, and defines three
 * window maps. The record owns its item nodes, help text, excluded characters, background and
 * movie through raw pointers, so Reset and the destructor release the same set, sharing Free_Items
 * and Free_Background. New nodes come from Push_Item, which Add_Item calls with a fresh handle and
 * Copy_Items with the source's handle. The global background count moves in Set_Background and
 * Free_Background.
 */
#include "ui/dialogs/window_data.h"

#include <new>

#include "graphics/movie/movie_handle.h"
#include "graphics/surface/bsurface.h"
#include "graphics/text/bit_text.h"
#include "ui/dialogs/window_map.h"

OwnerDraw::WindowMap<OwnerDraw::WindowData> OwnerDraw_Windows;
OwnerDraw::WindowMap<WNDPROC> OwnerDraw_Class_Procs;
OwnerDraw::WindowMap<WNDPROC> OwnerDraw_Old_Procs;

namespace OwnerDraw {
namespace {

// Item handles are never given twice in a run; 0 names no item.
uint32_t NextItemHandle = 1;

}  // namespace

WindowData::WindowData() : HelpText(new WideString)
{
    Font = GameFont;
}

// Delegating to the default constructor gives the copy its own HelpText and a null list head
// before the assignment, which starts by freeing the old list.
WindowData::WindowData(const WindowData& other) : WindowData()
{
    *this = other;
}

WindowData::~WindowData()
{
    Free_Items();
    Free_Background();
    delete ExcludedChars;
    delete HelpText;
    delete Movie;
}

// Deleted pointers are set to null because the record lives on and the destructor will delete them
// again. HelpText is emptied in place instead, so it stays allocated.
void WindowData::Reset()
{
    Free_Items();
    Free_Background();
    delete ExcludedChars;
    ExcludedChars = nullptr;
    delete Movie;
    Movie = nullptr;
    ItemColourList.clear();
    SelectionList.clear();
    Columns.clear();
    // Assigning just the base part puts each plain field back to its default. That makes Font
    // null, so the game font has to be set after this step.
    static_cast<WindowDataFields&>(*this) = WindowDataFields();
    Font = GameFont;
    Text = WideString();
    *HelpText = WideString();
    EditText.Wipe();
}

void WindowData::Free_Background()
{
    if (Background != nullptr) {
        delete Background;
        Background = nullptr;
        --OwnerDraw_Saved_Backgrounds;
    }
}

void WindowData::Set_Background(BSurface* surface)
{
    // Without this test, handing in the current background would delete it and then store the dead
    // pointer.
    if (surface == Background) {
        return;
    }
    Free_Background();
    if (surface != nullptr) {
        Background = surface;
        ++OwnerDraw_Saved_Backgrounds;
    }
}

void WindowData::Set_Excluded_Chars(const WideChar* text)
{
    delete ExcludedChars;
    ExcludedChars = nullptr;
    if (text != nullptr && text[0] != 0) {
        ExcludedChars = new WideString(text);
    }
}

WindowData& WindowData::operator=(const WindowData& other)
{
    // Copy_Items frees this record's list before it reads the source, so a self-assignment would
    // read freed nodes.
    if (this == &other) {
        return *this;
    }
    static_cast<WindowDataFields&>(*this) = other;
    Text = other.Text;
    Copy_Items(other.ItemTexts);
    ItemColourList = other.ItemColourList;
    SelectionList = other.SelectionList;
    Columns = other.Columns;
    return *this;
}

void WindowData::Set_Text(const WideChar* text)
{
    Text = text;
}

void WindowData::Set_Narrow_Text(const char* text)
{
    Text.From_Narrow(text);
}

// Node and text share one allocation, with Text pointing just past the node: a length of 5 adds
// six units, the last for the terminator.
ItemText* WindowData::Push_Item(uint32_t length, uint32_t handle)
{
    void* block = ::operator new(sizeof(ItemText) + (size_t(length) + 1) * sizeof(WideChar));
    auto* item = new (block) ItemText;
    item->Text = reinterpret_cast<WideChar*>(item + 1);
    item->Room = length;
    for (uint32_t i = 0; i <= length; ++i) {
        item->Text[i] = 0;
    }
    item->Handle = handle;
    item->Next = ItemTexts;
    ItemTexts = item;
    return item;
}

ItemText* WindowData::Add_Item(uint32_t length)
{
    return Push_Item(length, NextItemHandle++);
}

void WindowData::Remove_Item(ItemText* item)
{
    // The walk holds the address of the pointer that leads to each node, so the head is unlinked
    // the same way as a later node.
    for (ItemText** link = &ItemTexts; *link != nullptr; link = &(*link)->Next) {
        if (*link == item) {
            *link = item->Next;
            // The node was built by placement new in a raw block, so it is destroyed and released
            // in two steps to match.
            item->~ItemText();
            ::operator delete(item);
            return;
        }
    }
}

// The copy's Room shrinks to the text's length: "abc" in a node with room for 20 becomes a node
// with room for 3. The source must not be this record's own list, which is freed first.
void WindowData::Copy_Items(const ItemText* items)
{
    Free_Items();
    for (const ItemText* from = items; from != nullptr; from = from->Next) {
        uint32_t length = 0;
        while (length < from->Room && from->Text[length] != 0) {
            ++length;
        }
        ItemText* item = Push_Item(length, from->Handle);
        item->UserData = from->UserData;
        item->IsWide = from->IsWide;
        for (uint32_t i = 0; i < length; ++i) {
            item->Text[i] = from->Text[i];
        }
    }
}

ItemText* WindowData::Find_Item(uint32_t handle) const
{
    for (ItemText* item = ItemTexts; item != nullptr; item = item->Next) {
        if (item->Handle == handle) {
            return item;
        }
    }
    return nullptr;
}

int32_t WindowData::Item_Count() const
{
    int32_t count = 0;
    for (const ItemText* item = ItemTexts; item != nullptr; item = item->Next) {
        ++count;
    }
    return count;
}

void WindowData::Free_Items()
{
    while (ItemText* item = ItemTexts) {
        // The head moves on before the block is released, because Next lies inside it.
        ItemTexts = item->Next;
        item->~ItemText();
        ::operator delete(item);
    }
}

}  // namespace OwnerDraw
