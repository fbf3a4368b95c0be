/*
 * Takes a dialog through opening, running and closing while time is simulated. The constructor
 * replaces the global clock, sleep, template loader, text printer and font, and the destructor
 * puts them back. Time moves only when something sleeps through Frame_Sleep, which adds to Now.
 * That state is shared, so one MenuShot must be gone before the next is made.
 */
#include "menu_shot.h"

#include "app/message_pump.h"
#include "app/side_archives.h"
#include "foundation/clock.h"
#include "game/main_loop.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_writer.h"
#include "io/file/ram_file.h"
#include "io/resources.h"
#include "io/text/string_table.h"
#include "platform/win32/user/dialog.h"
#include "ui/dialogs/dialog_proc.h"
#include "app/globals.h"
#include "ui/dialogs/dialog_rows.h"
#include "ui/dialogs/dialog_stack.h"
#include "ui/ownrdraw/owner_draw_hooks.h"
#include "ui/ownrdraw/owner_draw_rows.h"
#include "ui/ownrdraw/pictures.h"
#include "ui/screens/ui_art.h"

namespace {

constexpr uint32_t START = 1024;
constexpr uint32_t PASS_MS = 16;
uint32_t Now = START;

INT_PTR Common_Only(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return OwnerDraw_Dialog_Proc(dialog, message, wparam, lparam);
}

// Printable ASCII, 6 pixels wide and 8 high: a frame with a code-dependent
// middle, so that texts show where they are and differ by letter.
std::vector<uint8_t> Plain_Font()
{
    FontDescription description;
    description.Rows = 8;
    description.LineHeight = 9;
    for (WideChar code = 0x20; code < 0x7F; ++code) {
        FontGlyph glyph;
        glyph.Code = code;
        glyph.Width = 6;
        for (int row = 0; row < 8; ++row) {
            const uint8_t edge = row == 0 || row == 7 ? 0xF8 : 0x88;
            // Rows repeat the code's low four bits. For 'A' (0x41) only bit 0 is set, so row 4 is
            // 0xA8 and rows 1 to 3 stay 0x88; 'Q' (0x51) has the same low bits and looks the same.
            const uint8_t middle = uint8_t(((code >> (row % 4)) & 1) != 0 ? 0x20 : 0);
            glyph.Bitmap.push_back(code == 0x20 ? 0 : uint8_t(edge | middle));
        }
        description.Glyphs.push_back(glyph);
    }
    return Build_Range_Font(description);
}

}  // namespace

MenuShot::MenuShot()
{
    Now = START;
    Set_Clock_Source([] { return Now; });
    // A sleep of 0 still adds 4, so a loop that waits with zero sleeps sees time pass.
    Frame_Sleep = [](uint32_t ms) { Now += ms == 0 ? 4 : ms; };
    Set_Dialog_Template_Loader(Load_Resource_Data);
    Install_Owner_Draw_Hooks();
    Init_UI_Art();
    OwnerDraw_Load_Images();
    StringTable_Load("kvo.str");
    // The printer loads GAME.FNT as the game font; without one the plain
    // font stands in.
    SavedFont = GameFont;
    SavedText = GameText;
    // Cleared first, so that the test below sees only a font set while the printer was made.
    GameFont = nullptr;
    Printer = std::make_unique<BitText>();
    GameText = Printer.get();
    if (GameFont != nullptr && !GameFont->Is_Loaded()) {
        std::vector<uint8_t> bytes = Plain_Font();
        RAMFileClass file(bytes.data(), int32_t(bytes.size()));
        GameFont->Load(file);
    }
}

MenuShot::~MenuShot()
{
    Release_Owner_Draw();
    OwnerDrawRows = OwnerDrawRowTable{};
    DialogRows = DialogRowTable{};
    Free_UI_Art();
    Release_Side_Mixfiles();
    StringTable_Shutdown();
    // The global is moved off the printer before the printer is freed.
    GameText = SavedText;
    Printer.reset();
    GameFont = SavedFont;
    Set_Dialog_Template_Loader(nullptr);
    Frame_Sleep = Default_Frame_Sleep;
    Set_Clock_Source(nullptr);
}

HWND MenuShot::Open(uint32_t id)
{
    HWND dialog = Dialog_Create(id, Common_Only, 0);
    if (dialog == nullptr) {
        return nullptr;
    }
    Dialog_Show(dialog);
    Message_Pump();
    return dialog;
}

void MenuShot::Run(uint32_t ms)
{
    const uint32_t until = Now + ms;
    // The signed difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 it is 32.
    // Steps are whole, so Run(20) sleeps twice and ends at least 32 later.
    while (int32_t(until - Now) > 0) {
        Message_Pump();
        Frame_Sleep(PASS_MS);
    }
    // Serves what came due during the last sleep.
    Message_Pump();
}

void MenuShot::Close(HWND dialog)
{
    Dialog_Destroy(dialog);
    Message_Pump();
}

uint32_t MenuShot::Elapsed()
{
    return Now - START;
}
