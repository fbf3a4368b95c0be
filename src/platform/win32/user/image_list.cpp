/*
 * Tracks image lists by size and count alone, without pixels, together with the state of a single
 * drag. Lists().Live owns each ImageList under a handle that is the object's own address, so Find
 * looks a handle up without dereferencing it. A drag starts in ImageList_BeginDrag, which makes a
 * one-image list for it, is updated by enter, move and leave, and ends in ImageList_EndDrag, which
 * drops that list.
 */
#include <memory>
#include <unordered_map>

#include "platform/win32/user/controls.h"
#include "platform/win32/window_layer.h"

namespace {

struct ImageList {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Count = 0;
};

// One image dragged at a time, from a list of its own.
struct ImageDrag {
    HIMAGELIST Images = nullptr;
    POINT Hotspot;
    POINT Point;
    HWND Lock = nullptr;
    bool Shown = false;
};

struct ImageLists {
    std::unordered_map<HIMAGELIST, std::unique_ptr<ImageList>> Live;
    ImageDrag Drag;
};

ImageLists& Lists()
{
    static ImageLists lists;
    return lists;
}

ImageList* Find(HIMAGELIST list)
{
    const auto found = Lists().Live.find(list);
    return found == Lists().Live.end() ? nullptr : found->second.get();
}

}  // namespace

namespace win32_layer {

HIMAGELIST Make_Image_List(int32_t width, int32_t height, int32_t count)
{
    auto list = std::make_unique<ImageList>(ImageList{width, height, count});
    // Taken before the move below empties the pointer; the object itself stays at this address.
    const auto handle = reinterpret_cast<HIMAGELIST>(list.get());
    Lists().Live[handle] = std::move(list);
    return handle;
}

void Reset_Image_Lists()
{
    Lists() = ImageLists{};
}

}  // namespace win32_layer

bool ImageList_Destroy(HIMAGELIST list)
{
    // The drag's own list lives until the drag ends.
    if (list == Lists().Drag.Images) {
        return false;
    }
    return Lists().Live.erase(list) != 0;
}

bool ImageList_BeginDrag(HIMAGELIST list, int32_t index, int32_t hotspot_x, int32_t hotspot_y)
{
    const ImageList* source = Find(list);
    ImageDrag& drag = Lists().Drag;
    // A second drag is refused until ImageList_EndDrag. The index runs from 0 to Count - 1, so an
    // empty list cannot be dragged from.
    if (source == nullptr || index < 0 || index >= source->Count || drag.Images != nullptr) {
        return false;
    }
    drag = ImageDrag{};
    // Only the source's size is taken over, so the source list may be destroyed during the drag.
    drag.Images = win32_layer::Make_Image_List(source->Width, source->Height, 1);
    drag.Hotspot = POINT{hotspot_x, hotspot_y};
    return true;
}

bool ImageList_DragEnter(HWND lock, int32_t x, int32_t y)
{
    ImageDrag& drag = Lists().Drag;
    if (drag.Images == nullptr) {
        return false;
    }
    drag.Lock = lock;
    drag.Point = POINT{x, y};
    drag.Shown = true;
    return true;
}

bool ImageList_DragMove(int32_t x, int32_t y)
{
    ImageDrag& drag = Lists().Drag;
    if (drag.Images == nullptr) {
        return false;
    }
    drag.Point = POINT{x, y};
    return true;
}

bool ImageList_DragLeave(HWND lock)
{
    ImageDrag& drag = Lists().Drag;
    // Only the window given to the last ImageList_DragEnter can leave. The drag itself goes on and
    // may enter again.
    if (drag.Images == nullptr || lock != drag.Lock) {
        return false;
    }
    drag.Lock = nullptr;
    drag.Shown = false;
    return true;
}

void ImageList_EndDrag()
{
    ImageLists& lists = Lists();
    // Erased first, as the reset below forgets the handle. Without a drag it is null, which is
    // never a key, so nothing happens.
    lists.Live.erase(lists.Drag.Images);
    lists.Drag = ImageDrag{};
}

HIMAGELIST ImageList_GetDragImage(POINT* point, POINT* hotspot)
{
    const ImageDrag& drag = Lists().Drag;
    if (drag.Images != nullptr) {
        if (point != nullptr) {
            *point = drag.Point;
        }
        if (hotspot != nullptr) {
            *hotspot = drag.Hotspot;
        }
    }
    // Null without a drag, with both outputs left untouched. The drag still owns the list, so
    // ImageList_Destroy refuses this handle.
    return drag.Images;
}
