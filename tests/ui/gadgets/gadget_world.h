#pragma once
// What gadgets need to run and draw: a mouse placed by hand, a key queue,
// a font whose glyphs are blocks, a 16-bit page as the drawing surface with
// the "Grey" interface scheme over it, and two-frame arrow shapes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "display/drawing_surface.h"
#include "game/keyboard.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "graphics/surface/bsurface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "platform/win32/window_layer.h"
#include "ui/gadget.h"

#include "graphics/convert_helpers.h"
#include "graphics/text/font_helpers.h"

class PlacedMouse : public KXMouseClass {
public:
    PlacedMouse() : KXMouseClass(nullptr, nullptr) {}
    int32_t Get_Mouse_X() const override { return X; }
    int32_t Get_Mouse_Y() const override { return Y; }
    int32_t X = 0;
    int32_t Y = 0;
};

// A shape of `frames` frames of width × height in colour index `colour` + frame.
inline std::vector<uint8_t> Block_Shape(int width, int height, int frames, uint8_t colour)
{
    std::vector<ShapeFrameImage> images;
    for (int i = 0; i < frames; ++i) {
        ShapeFrameImage image;
        image.Width = width;
        image.Height = height;
        image.Pixels.assign(size_t(width * height), uint8_t(colour + i));
        images.push_back(image);
    }
    std::vector<uint8_t> out;
    EXPECT_TRUE(Build_Shape_Image(width, height, images, out));
    return out;
}

class GadgetWorld : public ::testing::Test {
protected:
    // Glyphs 3 pixels wide (advance GlyphAdvance), lines LINE_HEIGHT high.
    static constexpr int32_t LINE_HEIGHT = 6;

    explicit GadgetWorld(int32_t width = 200, int32_t height = 120) : Page(width, height, 2) {}

    void SetUp() override
    {
        Use_565();
        Keyboard = &Keys;
        Mouse = &Pointer;
        GadgetClass::StuckOn = GadgetClass::LastList = GadgetClass::Focused = GadgetClass::Hovered = nullptr;
        SavedFont = GameFont;
        SavedText = GameText;
        SavedSurface = DrawingSurface;
        GameFont = &Font;
        GameText = &Printer;
        FontDescription font = Small_Font({Glyph(u'?', 3, {0xE0, 0xE0})});
        font.LineHeight = LINE_HEIGHT;
        ASSERT_TRUE(Load_Font_Bytes(Font, Build_Range_Font(font)));
        GlyphAdvance = Font.Advance(u'a');
        ASSERT_GT(GlyphAdvance, 0);
        Page.Fill(0);
        DrawingSurface = &Page;
        ColorScheme::TargetSurface = &Page;
        PaletteClass palette;
        for (int i = 0; i < 256; ++i) {
            palette.Entries[i] = RGBClass(uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
        }
        Grey = std::make_unique<ColorScheme>("Grey", HSVClass(0, 0, 255), palette, palette, 1, true);
        Red = std::make_unique<ColorScheme>("Red", HSVClass(0, 255, 255), palette, palette, 1, true);
        ColorScheme::TargetSurface = nullptr;
        UpBytes = Block_Shape(8, 6, 2, 40);
        DownBytes = Block_Shape(8, 6, 2, 60);
        Up = std::make_unique<ShapeFile>(UpBytes.data(), int32_t(UpBytes.size()));
        Down = std::make_unique<ShapeFile>(DownBytes.data(), int32_t(DownBytes.size()));
    }
    void TearDown() override
    {
        Red.reset();
        Grey.reset();
        GameFont = SavedFont;
        GameText = SavedText;
        DrawingSurface = SavedSurface;
        Hold(false);
        Keyboard = nullptr;
        Mouse = nullptr;
        GadgetClass::StuckOn = GadgetClass::LastList = GadgetClass::Focused = GadgetClass::Hovered = nullptr;
    }
    void Click(uint16_t code, int32_t x, int32_t y)
    {
        Pointer.X = x;
        Pointer.Y = y;
        Keys.Put(code);
        Keys.Put(uint16_t(x));
        Keys.Put(uint16_t(y));
    }
    // The left button as the input pass sees it between events.
    void Hold(bool down) { win32_layer::Set_Async_Key(KeyboardClass::MOUSE_LEFT, down ? 0x80 : 0); }
    // A left press, the mouse held at (x, y), and the release there, each
    // its own input pass over the list: the three keys.
    std::vector<int32_t> Left_Click(GadgetClass& list, int32_t x, int32_t y)
    {
        std::vector<int32_t> keys;
        Click(KeyboardClass::MOUSE_LEFT, x, y);
        keys.push_back(list.Input());
        Hold(true);
        keys.push_back(list.Input());
        Hold(false);
        Click(KeyboardClass::RELEASE_BIT | KeyboardClass::MOUSE_LEFT, x, y);
        keys.push_back(list.Input());
        return keys;
    }
    int32_t Press_Key(GadgetClass& list, uint16_t key)
    {
        Keys.Put(key);
        return list.Input();
    }

    KeyboardClass Keys;
    PlacedMouse Pointer;
    BitFont Font;
    BitText Printer;
    BSurface Page;
    int32_t GlyphAdvance = 0;
    std::unique_ptr<ColorScheme> Grey;
    std::unique_ptr<ColorScheme> Red;
    std::vector<uint8_t> UpBytes;
    std::vector<uint8_t> DownBytes;
    std::unique_ptr<ShapeFile> Up;
    std::unique_ptr<ShapeFile> Down;
    BitFont* SavedFont = nullptr;
    BitText* SavedText = nullptr;
    Surface* SavedSurface = nullptr;
};
