#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/mouse.h"
#include "display/mouse_type.h"
#include "display/screen_rows.h"
#include "display/tactical.h"
#include "foundation/countdown.h"
#include "game/game_loop.h"
#include "graphics/surface/ring_buffer.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"
#include "objects/core/object_type.h"

// What the chain and its rows did, in order.
inline std::vector<std::string>& Screen_Trace()
{
    // A static in an inline function is one vector for the whole test program, however many source
    // files include this header.
    static std::vector<std::string> trace;
    return trace;
}

// A screen of the tests, beside GameMap, that records the chain's calls.
class RecordingScreen : public MouseClass {
public:
    // The note is made before the base class runs, so anything the base call adds to the trace
    // comes after it.
    void One_Time() override
    {
        Screen_Trace().push_back("One_Time");
        MouseClass::One_Time();
    }
    void Init_Clear() override
    {
        Screen_Trace().push_back("Init_Clear");
        MouseClass::Init_Clear();
    }
    void Init_IO() override
    {
        Screen_Trace().push_back("Init_IO");
        MouseClass::Init_IO();
    }
    void AI(int32_t& key, Point2D& point) override
    {
        // Key and point are references that the base may change, so their incoming values are
        // noted first: key 5 at (3, 4) reads "AI 5 3,4".
        Screen_Trace().push_back("AI " + std::to_string(key) + " " + std::to_string(point.X) + "," +
                                 std::to_string(point.Y));
        MouseClass::AI(key, point);
    }
    // This override and the three below record without calling the base, so no drawing or cursor
    // change follows from them.
    void Draw_It(bool complete) override { Screen_Trace().push_back(complete ? "Draw_It complete" : "Draw_It"); }
    void Set_Default_Mouse(MouseType shape, bool small) override
    {
        Screen_Trace().push_back("Set_Default_Mouse " + std::to_string(shape) + (small ? " small" : ""));
    }
    void Revert_Mouse_Shape() override { Screen_Trace().push_back("Revert_Mouse_Shape"); }
    void Close_Layer_Window() override { Screen_Trace().push_back("Close_Layer_Window"); }
};

// A selectable map object at a coordinate of its own.
class PlacedObject : public ObjectClass {
public:
    explicit PlacedObject(Coordinate at = Coordinate())
        : At(at)
    {
    }
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_UNIT; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // Answers with the public At, so a test can move the object by assigning to it.
    Coordinate Center_Coord() const override { return At; }

    Coordinate At;
};

// A type of the tests.
class PlacedType : public ObjectTypeClass {
public:
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_BUILDINGTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

// Puts back everything the screen shares: its rows, the input list, the
// layers, the view and its buffers, the flags it reads.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Screen_Trace().clear(); }

    void TearDown() override
    {
        ScreenRows = ScreenChainRows{};
        GScreenClass::InputList = nullptr;
        for (LayerClass& layer : DisplayClass::Layer) {
            layer.Clear();
        }
        CurrentObjects.Clear();
        // The fixture deletes both buffers, so a test must create them with new and not delete
        // them itself, or leave them null.
        delete ZBuffer;
        ZBuffer = nullptr;
        delete ABuffer;
        ABuffer = nullptr;
        // This pointer and DrawingSurface are cleared but not deleted: what they pointed to stays
        // with the test that set them.
        TacticalMap = nullptr;
        TacticalRect = TRect<int32_t>();
        DrawingSurface = nullptr;
        GameFrame = 0;
        InGameScreen = false;
        MapEditing = false;
    }

    RecordingScreen Screen;
};
