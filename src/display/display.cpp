/*
 * Sets up and resets the view layer, sizes its depth and alpha buffers, and files objects into the
 * five shared layers. Start-up loads the two shapes and sizes the view; a later view change comes
 * through Set_View_Dimensions again, which replaces the buffers and then has the parts around the
 * view laid out anew. Submit and Remove keep each object's own Layer field in step with the static
 * Layer array, and the selection walk and the save record read that same array. Calls to outer
 * parts go through ScreenRows, whose entries may be null, so each is tested before use.
 */
#include "display/display.h"

#include <memory>
#include <new>
#include <vector>

#include "display/mouse_type.h"
#include "display/screen_rows.h"
#include "display/tactical.h"
#include "foundation/debug.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/ring_buffer.h"
#include "io/file/game_file.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "objects/core/foot_click_rows.h"
#include "ai/house_rows.h"
#include "display/mouse.h"
#include "scenario/mp_setup.h"
#include "objects/core/object.h"
#include "foundation/map_constants.h"
#include "ui/gadget.h"

// The ground layer is kept in depth order, so it keeps its entries' keys.
static_assert(LAYER_COUNT == 5 && LAYER_GROUND == 2);
LayerClass DisplayClass::Layer[LAYER_COUNT] = {LayerClass(), LayerClass(), LayerClass(true), LayerClass(),
                                               LayerClass()};
Cell DisplayClass::CursorBuffer[CURSOR_CELLS];
Cell DisplayClass::QueuedBuffer[QUEUED_CELLS];
const ShapeFile* DisplayClass::PlaceShape = nullptr;
const ShapeFile* DisplayClass::ShadowShape = nullptr;

namespace {

// A shape file read whole from the archives or the data folders.
struct LoadedShape {
    // Shape is built from this buffer, so Load drops Shape first and clears the bytes after it.
    // The bytes stay here as long as the shape does.
    std::vector<uint8_t> Bytes;
    std::unique_ptr<ShapeFile> Shape;

    const ShapeFile* Load(const char* name)
    {
        Shape.reset();
        Bytes.clear();
        GameFileClass file(name);
        const int32_t size = file.Is_Available() ? file.Size() : 0;
        // A missing file counts as size 0, so missing and empty files both end here with null. A
        // short read below also gives null, and no shape is made from partial data.
        if (size <= 0) {
            return nullptr;
        }
        Bytes.resize(size_t(size));
        if (file.Read(Bytes.data(), size) != size) {
            Bytes.clear();
            return nullptr;
        }
        Shape = std::make_unique<ShapeFile>(Bytes.data(), size);
        return Shape.get();
    }
};
LoadedShape PlaceShapeFile;
LoadedShape ShadowShapeFile;

// A fresh ring for the rectangle; null when its memory cannot be had.
template <class Ring>
Ring* Make_Ring(const TRect<int32_t>& rect)
{
    auto* ring = new (std::nothrow) Ring(rect.X, rect.Y, rect.Width, rect.Height);
    // The nothrow new covers only the ring object. Its pixel memory can fail separately, which
    // shows as a null BufferStart, so such a ring is deleted and callers have just one failure to
    // test for: null.
    if (ring != nullptr && ring->BufferStart == nullptr) {
        delete ring;
        ring = nullptr;
    }
    return ring;
}

// Runs the record operation on each layer in order until one fails; its
// result.
template <class Operation>
HRESULT Each_Layer(Operation operation)
{
    HRESULT result = S_OK;
    // The break leaves later layers untouched: a failure on layer 2 means layers 3 and 4 are
    // neither read nor written.
    for (LayerClass& layer : DisplayClass::Layer) {
        result = operation(layer);
        if (FAILED(result)) {
            break;
        }
    }
    return result;
}

}  // namespace

DisplayClass::DisplayClass() = default;

DisplayClass::~DisplayClass() = default;

void DisplayClass::One_Time()
{
    MapClass::One_Time();
    PlaceShape = PlaceShapeFile.Load("PLACE.SHP");
    ShadowShape = ShadowShapeFile.Load("SHADOW.SHP");
    // Without this row the rectangle keeps its value until someone else calls Set_View_Dimensions.
    if (ScreenRows.Tactical_Rect != nullptr) {
        Set_View_Dimensions(ScreenRows.Tactical_Rect());
    }
}

// Waypoint and beacon placement keep their state across scenarios.
void DisplayClass::Init_Clear()
{
    MapClass::Init_Clear();
    // The pointers are only forgotten here; nothing they point to is deleted.
    PlaceObject = nullptr;
    PlaceType = nullptr;
    PlaceHouse = -1;
    CursorList = nullptr;
    TargetingWeapon = -1;
    RepairModeOn = false;
    SellModeOn = false;
    PowerModeOn = false;
    BandDragging = false;
    BandPending = false;
    for (LayerClass& layer : Layer) {
        layer.Init();
    }
}

void DisplayClass::Init_IO()
{
    MapClass::Init_IO();
    if (ScreenRows.Click_Gadget != nullptr) {
        if (GadgetClass* gadget = ScreenRows.Click_Gadget()) {
            // The gadget may still be linked from an earlier Init_IO, so it is unlinked before it
            // is added again.
            gadget->Remove();
            Add_A_Button(*gadget);
        }
    }
}

void DisplayClass::AI(int32_t& key, Point2D& point)
{
    MapClass::AI(key, point);
}

HRESULT DisplayClass::Load(IStream* stream)
{
    // Load and Save share the same walk over the layers, so the stream is read back in the order
    // it was written. Changing the order in one breaks the other.
    return Each_Layer([stream](LayerClass& layer) { return layer.Load(stream); });
}

HRESULT DisplayClass::Save(IStream* stream)
{
    return Each_Layer([stream](LayerClass& layer) { return layer.Save(stream); });
}

// The tactical view's tips have ids 500 to 900.
const WideChar* DisplayClass::Help_Text(int32_t id)
{
    // Both ends belong to the range: 500 and 900 are looked up, 499 and 901 give null.
    if (id < 500 || id > 900 || ScreenRows.Help_Text_At == nullptr) {
        return nullptr;
    }
    return ScreenRows.Help_Text_At(id);
}

// The display layer opens no window of its own; the layers above lay out
// theirs.
void DisplayClass::Close_Layer_Window() {}

void DisplayClass::Abort_Drag_Select()
{
    // Only the clearing of the band depends on a view. The flags below are dropped in any case, so
    // no later release can finish the band.
    if (TacticalMap != nullptr && ScreenRows.Band_Clear != nullptr) {
        ScreenRows.Band_Clear();
    }
    BandDragging = false;
    BandPending = false;
    if (ScreenRows.Radar_Ignore_Release != nullptr) {
        ScreenRows.Radar_Ignore_Release();
    }
    Set_Default_Mouse(MOUSE_NORMAL, false);
    Mono_Printf("Display: Abort_Drag_Select()\n");
}

MouseType DisplayClass::Get_Mouse_Shape()
{
    return MOUSE_NORMAL;
}

void DisplayClass::Set_View_Dimensions(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Mono_Printf("Set_View_Dimensions(%d,%d,%d,%d)\n", x, y, width, height);
    TacticalRect = TRect<int32_t>(x, y, width, height);
    // Before the view exists only the rectangle is stored and no buffers are made. The layout
    // calls further down run either way.
    if (TacticalMap != nullptr) {
        TacticalMap->Set_View_Rect(TacticalRect);
        // The mouse stays hidden while the buffers are replaced. The Show_Mouse below has the same
        // condition, so hide and show stay paired.
        if (Mouse != nullptr) {
            Mouse->Hide_Mouse();
        }
        // The old buffer goes before the new one is allocated, so the two never take up memory
        // together. If the allocation fails ZBuffer is left null, and the same holds for ABuffer.
        delete ZBuffer;
        Mono_Printf("Allocating ZBuffer (%dx%d)\n", width, height);
        ZBuffer = Make_Ring<ZBufferClass>(TacticalRect);
        if (ZBuffer != nullptr) {
            ZBuffer->DepthBase = 0x8000;
        }
        Mono_Printf("Deleting ABuffer\n");
        delete ABuffer;
        Mono_Printf("Allocating ABuffer (%dx%d)\n", width, height);
        ABuffer = Make_Ring<ABufferClass>(TacticalRect);
        if (Mouse != nullptr) {
            Mouse->Show_Mouse();
        }
    }
    // This is virtual, so a derived layer's layout runs here. TacticalRect must already hold the
    // new size by now.
    Close_Layer_Window();
    if (ScreenRows.Click_Gadget_Place != nullptr) {
        ScreenRows.Click_Gadget_Place(TacticalRect);
    }
    if (ScreenRows.Tool_Tip_View != nullptr) {
        ScreenRows.Tool_Tip_View(TacticalRect);
    }
    if (ScreenRows.Message_List_Setup != nullptr) {
        ScreenRows.Message_List_Setup(TacticalRect);
    }
    Mono_Printf("Set_View_Dimensions(exit)\n");
}

void DisplayClass::Set_View_Dimensions(const TRect<int32_t>& rect)
{
    Set_View_Dimensions(rect.X, rect.Y, rect.Width, rect.Height);
}

ObjectClass* DisplayClass::Cell_Find_Object(Cell cell, const Point2D& offset)
{
    return (*this)[cell]->Cell_Find_Object(offset, false);
}

Coordinate DisplayClass::Closest_Free_Spot(const Coordinate& coord, bool keep)
{
    CellClass* cell = Cell_At_Coord(coord);
    // With a cell at level 2 that has a deck, a coord at 6 * LevelHeight or higher takes a spot on
    // the deck; anything lower takes one on the ground beneath.
    const bool deck = (cell->Flags2 & CELL2_BRIDGE_DECK) != 0 && coord.Z >= (cell->Level + 4) * LevelHeight;
    return cell->Free_Spot_Coord(coord, keep, deck);
}

ObjectClass* DisplayClass::Follow_Object() const
{
    return FollowActive ? FollowTarget : nullptr;
}

void DisplayClass::Set_Follow_Object(ObjectClass* object)
{
    FollowTarget = object;
    // Passing null ends the following, since the flag is derived from the pointer.
    FollowActive = object != nullptr;
}

// Only the ground layer is kept in depth order.
void DisplayClass::Submit(ObjectClass* object)
{
    if (object == nullptr) {
        return;
    }
    // An object already filed is taken out first, so submitting it again moves it instead of
    // listing it twice. It also leaves Layer at LAYER_NONE for the early return below.
    if (object->Layer != LAYER_NONE) {
        Remove(object);
    }
    const int32_t layer = object->Get_Layer();
    if (layer < 0 || layer >= LAYER_COUNT) {
        return;
    }
    // Layer is recorded only when the layer accepted the object; after a refusal it still reads
    // LAYER_NONE, which matches the object being in no layer.
    if (Layer[layer].Submit(object, layer == LAYER_GROUND)) {
        object->Layer = layer;
    }
}

// An object that is not where it says (or names no layer there is, as a
// loaded one may) is taken out of every layer that holds it.
void DisplayClass::Remove(ObjectClass* object)
{
    if (object == nullptr || object->Layer == LAYER_NONE) {
        return;
    }
    const int32_t layer = object->Layer;
    // The range tests come first so that a bad number never indexes the array. A negative result
    // from Delete means the object was not in that layer.
    if (layer < 0 || layer >= LAYER_COUNT || Layer[layer].Delete(object) < 0) {
        for (LayerClass& each : Layer) {
            // Delete is repeated until it finds nothing, so several entries of the same object in
            // one layer all go.
            while (each.Delete(object) >= 0) {
            }
        }
    }
    object->Layer = LAYER_NONE;
}

namespace {

// The selectable object after `object` in the walk over the ground, air and
// top layers (backward: top, air, ground, each from its end); the first one
// of the walk when `object` is null, the last or not met.
ObjectClass* Step_Selectable(const ObjectClass* object, bool backward)
{
    static constexpr LayerType walk[] = {LAYER_GROUND, LAYER_AIR, LAYER_TOP};
    ObjectClass* first = nullptr;
    bool met = false;
    for (int32_t w = 0; w < 3; ++w) {
        // Backward mirrors the table index: w = 0 reads walk[2], the top layer, and w = 2 reads
        // walk[0], the ground.
        const LayerClass& layer = DisplayClass::Layer[walk[backward ? 2 - w : w]];
        for (int32_t n = 0; n < layer.Count(); ++n) {
            ObjectClass* candidate = layer[backward ? layer.Count() - 1 - n : n];
            if (candidate == nullptr || !candidate->Is_Selectable()) {
                continue;
            }
            if (met) {
                return candidate;
            }
            if (first == nullptr) {
                first = candidate;
            }
            // This is set after the test above, so the object itself is not returned on the step
            // that meets it. With selectable A, B, C, forward from A gives B, and from C the walk
            // runs out and gives A. A lone A gives A again, and an object that is no longer
            // selectable is skipped, never met, and gives the first.
            met = object != nullptr && candidate == object;
        }
    }
    return first;
}

}  // namespace

ObjectClass* DisplayClass::Next_Object(ObjectClass* object) const
{
    return Step_Selectable(object, false);
}

ObjectClass* DisplayClass::Prev_Object(ObjectClass* object) const
{
    return Step_Selectable(object, true);
}

bool Display_Move_Flash()
{
    return DisplayClass::MoveFlash;
}

void Display_Centre_On_Owned()
{
    GameMap.Center_On_Owned();
}

void Display_Refresh_Objects(int32_t skip_buildings, int32_t value)
{
    GameMap.Refresh_Objects(skip_buildings != 0, value);
}
