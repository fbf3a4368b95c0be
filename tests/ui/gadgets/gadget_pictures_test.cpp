// Every kind of gadget drawn on a 16-bit page, in a font of patterned
// glyphs and the interface art pack's arrows, checked by its picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/drawing_surface.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_writer.h"
#include "objects/core/object_type.h"
#include "ui/gadgets/check_list.h"
#include "ui/gadgets/color_list.h"
#include "ui/gadgets/dial8.h"
#include "ui/gadgets/drop_list.h"
#include "ui/gadgets/edit.h"
#include "ui/gadgets/gauge.h"
#include "ui/gadgets/list.h"
#include "ui/gadgets/shape_button.h"
#include "ui/gadgets/slider.h"
#include "ui/gadgets/static_button.h"
#include "ui/gadgets/text_button.h"
#include "ui/gadgets/text_label.h"
#include "ui/text_draw.h"

#include "graphics/text/font_helpers.h"
#include "graphics/video_helpers.h"
#include "ui/picture_check.h"
#include "ui/ui_art_files.h"

namespace {

// 8 x 16 glyphs for the printable characters and the check mark, each a
// pattern of its code, in Unifont's text form.
std::string Pattern_Hex_Font()
{
    std::string text;
    const auto add = [&](unsigned code) {
        // The buffer serves both prints: a code becomes four hex digits and a colon, such as 0041:
        // for 'A', and each of the 16 rows two digits, one bit per pixel.
        char line[64];
        std::snprintf(line, sizeof(line), "%04X:", code);
        text += line;
        for (unsigned row = 0; row < 16; ++row) {
            // Rows 0 to 2 and 13 to 15 stay blank, as does the whole space glyph. The mask clears
            // the highest and lowest bits, so the outer pixel columns are empty and neighbouring
            // glyphs stay apart. For 'A' (65) in row 3, 65 * 37 + 33 is 2438, or 0x986, and the
            // mask leaves 06.
            const unsigned bits = row < 3 || row > 12 || code == ' ' ? 0 : ((code * 37 + row * 11) & 0x7E);
            std::snprintf(line, sizeof(line), "%02X", bits);
            text += line;
        }
        text += '\n';
    };
    add(3);
    for (unsigned code = 0x20; code < 0x7F; ++code) add(code);
    return text;
}

const WideChar* const NAMES[] = {u"Alpha", u"Bravo", u"Charlie", u"Delta", u"Echo", u"Foxtrot", u"Golf"};

// Pages of the headless display's 16-bit mode.
class TextDrawPictures : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        Start(640, 480, 16);
        // The globals are saved before the first ASSERT: a failed one leaves SetUp at once, yet
        // TearDown still runs and puts back whatever these members hold.
        SavedFont = GameFont;
        SavedText = GameText;
        SavedSurface = DrawingSurface;
        FontDescription font;
        std::string error;
        ASSERT_TRUE(Parse_Hex_Font(Pattern_Hex_Font(), font, &error)) << error;
        ASSERT_TRUE(Load_Font_Bytes(Font, Build_Range_Font(font)));
        GameFont = &Font;
        GameText = &Printer;
        const auto shape = [&](const char* name) {
            const void* data = nullptr;
            int32_t size = 0;
            // EXPECT rather than ASSERT, because the fatal form returns without a value and so
            // can't be used in a lambda that returns a shape.
            EXPECT_TRUE(Fetch_Cached_Shape(name, data, size)) << name;
            return std::make_unique<ShapeFile>(data, size);
        };
        Up = shape("BTN-UP.SHP");
        Down = shape("BTN-DN.SHP");
    }
    void TearDown() override
    {
        // The converter pointer came from Grey, so it is dropped before Grey is destroyed. The
        // pages were locals of the test body and are already gone here, which is why the target
        // surface is cleared and DrawingSurface restored.
        GadgetDrawer = nullptr;
        ColorScheme::TargetSurface = nullptr;
        Grey.reset();
        Red.reset();
        GameFont = SavedFont;
        GameText = SavedText;
        DrawingSurface = SavedSurface;
        GadgetClass::StuckOn = GadgetClass::LastList = GadgetClass::Focused = GadgetClass::Hovered = nullptr;
        VideoTest::TearDown();
    }
    // The page and the schemes over it; shape buttons draw through the
    // interface scheme's converter.
    void Use_Page(DSurface& page)
    {
        page.Fill(DSurface::Pack_RGB(0, 0, 48));
        DrawingSurface = &page;
        ColorScheme::TargetSurface = &page;
        PaletteClass palette;
        for (int i = 0; i < 256; ++i) {
            // Gives all 256 entries different colours: entry 0 is (0, 0, 255), entry 100 is (100,
            // 100, 205) and entry 255 is (255, 255, 128).
            palette[i] = RGBClass(uint8_t(i), uint8_t(i), uint8_t(255 - i / 2));
        }
        // Both old schemes go before new ones are built. An assignment alone would run make_unique
        // first, and two schemes of the same name would exist for a moment.
        Red.reset();
        Grey.reset();
        Grey = std::make_unique<ColorScheme>("Grey", HSVClass(0, 0, 230), palette, palette, 1, true);
        Red = std::make_unique<ColorScheme>("Red", HSVClass(0, 220, 255), palette, palette, 1, true);
        GadgetDrawer = Grey->Converter;
    }

    // Gadgets placed at (x, y), owned by the scene and linked in order
    // after an empty head.
    struct Scene {
        // Declared before Gadgets and therefore destroyed after them, so the head outlives
        // everything linked to it.
        ControlClass Head{0, 0, 0, 0, 0, 0};
        std::vector<std::unique_ptr<GadgetClass>> Gadgets;
        // Fields write into the buffer they are given, so the text lives in the scene with its
        // gadgets. Both edit fields of a scene share this one.
        WideChar Field[16] = u"Name";
        WideChar Drop[16] = {};
        GadgetClass* Add(GadgetClass* gadget)
        {
            // The scene takes ownership of the raw pointer, so makers pass a fresh object and
            // never delete it. The result has the base type; a maker casts it back to reach
            // methods of the derived class.
            Gadgets.emplace_back(gadget);
            gadget->Add_Tail(Head);
            return gadget;
        }
    };
    using Maker = std::function<void(Scene&, int32_t, int32_t)>;
    // Name labels failures and names the picture to compare; Make sets up the content with its top
    // left corner at the given point.
    struct Kind {
        const char* Name;
        Maker Make;
    };
    // The makers capture the arrow shapes as plain pointers, so the fixture's Up and Down must
    // stay in place while a scene made from them is in use.
    std::vector<Kind> Kinds()
    {
        const ShapeFile* up = Up.get();
        const ShapeFile* down = Down.get();
        return {
            {"GadgetBoxes",
             [](Scene&, int32_t x, int32_t y) {
                 for (int32_t style = 0; style < 6; ++style) {
                     // No gadget is added here: the boxes are drawn while Make runs, not by Draw,
                     // so Use_Page has to come before Make. Six boxes of 18 in steps of 22 span 5
                     // * 22 + 18 = 128 pixels.
                     Draw_Box(TRect<int32_t>(x + style * 22, y, 18, 30), style, style % 2 == 0);
                 }
             }},
            {"GadgetButtons",
             [](Scene& s, int32_t x, int32_t y) {
                 auto* on = static_cast<TextButtonClass*>(s.Add(new TextButtonClass(1, u"On", 2, x, y)));
                 on->Turn_On();
                 s.Add(new TextButtonClass(2, u"Off", 2, x + 40, y, -1, -1, true));
                 s.Add(new TextButtonClass(3, u"Dim", 2, x + 84, y))->Disable();
                 s.Add(new StaticButtonClass(0, u"Static", 2, x, y + 24));
                 s.Add(new TextLabelClass(u"Label", x, y + 44, 1, 0));
             }},
            {"GadgetGauge",
             [](Scene& s, int32_t x, int32_t y) {
                 static_cast<GaugeClass*>(s.Add(new GaugeClass(1, x, y, 120, 12)))->Set_Value(100);
                 static_cast<GaugeClass*>(s.Add(new GaugeClass(2, x, y + 20, 12, 50)))->Set_Value(200);
             }},
            {"GadgetSlider",
             [](Scene& s, int32_t x, int32_t y) {
                 auto* free = static_cast<SliderClass*>(s.Add(new SliderClass(1, x + 8, y, 100, 8)));
                 free->Set_Maximum(20);
                 free->Set_Thumb_Size(5);
                 free->Set_Value(6);
                 auto* bar = static_cast<SliderClass*>(s.Add(new SliderClass(2, x, y + 16, 10, 60, true)));
                 bar->Set_Maximum(10);
                 bar->Set_Thumb_Size(3);
                 bar->Set_Value(4);
             }},
            {"GadgetDial", [](Scene& s, int32_t x, int32_t y) { s.Add(new Dial8Class(1, x, y, 60, 60, 96)); }},
            {"GadgetList",
             [up, down](Scene& s, int32_t x, int32_t y) {
                 auto* list = static_cast<ListClass*>(s.Add(new ListClass(1, x, y, 120, 76, 0, up, down)));
                 for (const WideChar* name : NAMES) list->Add_Item(name);
                 list->Set_Selected_Index(2);
             }},
            {"GadgetCheckList",
             [up, down](Scene& s, int32_t x, int32_t y) {
                 auto* list =
                     static_cast<CheckListClass*>(s.Add(new CheckListClass(1, x, y, 120, 76, 0, up, down)));
                 for (int i = 0; i < 4; ++i) list->Add_Item(NAMES[i]);
                 list->Check_Item(1, true);
                 list->Check_Item(3, true);
             }},
            {"GadgetColorList",
             [up, down](Scene& s, int32_t x, int32_t y) {
                 auto* list =
                     static_cast<ColorListClass*>(s.Add(new ColorListClass(1, x, y, 120, 76, 0, up, down)));
                 for (int i = 0; i < 4; ++i) list->Add_Item(NAMES[i], i % 2 == 0 ? 0 : 1);
                 list->Set_Selected_Style(ColorListClass::SELECT_FILL, 0);
                 list->Set_Selected_Index(1);
             }},
            {"GadgetEdit",
             [](Scene& s, int32_t x, int32_t y) {
                 // Only the first field gets the focus, so one picture shows the same text with
                 // and without it.
                 s.Add(new EditClass(1, s.Field, 16, 0, x, y, 120))->Set_Focus();
                 s.Add(new EditClass(2, s.Field, 16, 0, x, y + 24, 120));
             }},
            {"GadgetDropList",
             [up, down](Scene& s, int32_t x, int32_t y) {
                 auto* drop =
                     static_cast<DropListClass*>(s.Add(new DropListClass(1, s.Drop, 16, 0, x, y, 100, 56, up, down)));
                 for (int i = 0; i < 5; ++i) drop->Add_Item(NAMES[i]);
                 drop->Set_Selected_Index(1);
                 // Opening links the drop list's own list in right after the head, so the gadget
                 // must already have been added to the scene. Draw then reaches the open list like
                 // any other gadget.
                 drop->Expand();
             }},
        };
    }
    static void Draw(Scene& scene) { scene.Head.Draw_All(true); }

    UIArtFiles Pack;
    BitFont Font;
    BitText Printer;
    std::unique_ptr<ShapeFile> Up;
    std::unique_ptr<ShapeFile> Down;
    std::unique_ptr<ColorScheme> Grey;
    std::unique_ptr<ColorScheme> Red;
    BitFont* SavedFont = nullptr;
    BitText* SavedText = nullptr;
    Surface* SavedSurface = nullptr;
};

TEST_F(TextDrawPictures, EveryGadgetKind)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.Name);
        // The page lives for one round only, and the drawing globals keep pointing at it until the
        // next Use_Page replaces them.
        DSurface page(160, 100, true);
        Use_Page(page);
        Scene scene;
        kind.Make(scene, 10, 10);
        Draw(scene);
        Check_Picture(kind.Name, page);
    }

    DSurface screen(640, 480, true);
    Use_Page(screen);
    Scene scene;
    int32_t at = 0;
    for (const Kind& kind : Kinds()) {
        // Four cells to a row, each 160 by 110: the tenth kind (at = 9) lands in column 1, row 2,
        // at (170, 230). Four rows fit the height of 480; a seventeenth kind would start at y =
        // 450 and run off the page.
        kind.Make(scene, 10 + (at % 4) * 160, 10 + (at / 4) * 110);
        ++at;
    }
    Draw(scene);
    Check_Picture("GadgetsAt640x480", screen);
}

}  // namespace
