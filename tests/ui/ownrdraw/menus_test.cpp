#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/side_archives.h"
#include "content_internal.h"
#include "io/resources.h"
#include "menu_shot.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/window_data.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/picture_check.h"
#include "ui/ui_art_files.h"

namespace {

// The art pack with the demo's string table, as the program finds them.
std::vector<MixMember> Strings()
{
    content::FileList files;
    EXPECT_TRUE(content::Generate_Start_Up_Strings(files));
    std::vector<MixMember> members;
    for (content::GeneratedFile& file : files) members.push_back({file.Name, std::move(file.Bytes)});
    return members;
}

// The main, single-player and movies menus drawn for real at each screen
// size, after their opening slides, as the drawing page holds them and as
// the window shows them.
TEST(OwnerDrawMenus, MainMenusAtEachSize)
{
    struct Size {
        int32_t Width, Height;
    };
    for (const Size size : {Size{640, 480}, Size{800, 600}, Size{1024, 768}}) {
        SdlScreen screen(size.Width, size.Height);
        ASSERT_TRUE(screen.Started);
        UIArtFiles files(Strings());
        for (uint32_t id : {226u, 256u, 257u}) {
            const std::string name = "OwnerDrawMenu" + std::to_string(id) + "At" + std::to_string(size.Width) + "x" +
                                     std::to_string(size.Height);
            SCOPED_TRACE(name);
            MenuShot shot;
            HWND menu = shot.Open(id);
            ASSERT_NE(menu, nullptr);
            // The slide of B + 9 steps of 30 ms ran at the first paint.
            EXPECT_GE(MenuShot::Elapsed(), 19u * 30u);
            EXPECT_EQ(OwnerDraw_Find_Record(menu)->PaintStage, 3);
            // The captions come from the string table.
            const OwnerDraw::WindowData& back = *OwnerDraw_Find_Record(GetDlgItem(menu, id == 226 ? 1006 : 1670));
            EXPECT_EQ(std::u16string(back.Text.Peek() != nullptr ? back.Text.Peek() : u""),
                      id == 226 ? u"Exit Game" : u"Main Menu");
            EXPECT_NE(back.Font, nullptr);
            Check_Picture(name + "Page", *AlternateSurface);
            int32_t width = 0, height = 0;
            const std::vector<uint32_t> pixels = screen.Read_Back(width, height);
            ASSERT_EQ(width, size.Width);
            ASSERT_EQ(height, size.Height);
            Check_Picture(name, pixels, width, height);
            shot.Close(menu);
            EXPECT_FALSE(IsWindow(menu));
        }
    }
}

// Every template the program holds builds under the common procedure,
// paints at 800 × 600 and closes.
TEST(OwnerDrawMenus, EveryTemplatePaints)
{
    SdlScreen screen(800, 600);
    ASSERT_TRUE(screen.Started);
    UIArtFiles files(Strings());
    for (const ResourceEntry& entry : Resource_Entries()) {
        if (entry.Type != RESOURCE_TYPE_DIALOG) continue;
        SCOPED_TRACE(entry.ID);
        MenuShot shot;
        HWND dialog = shot.Open(entry.ID);
        ASSERT_NE(dialog, nullptr);
        shot.Run(200);
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_GE(OwnerDraw_Find_Record(dialog)->PaintStage, 2);
        shot.Close(dialog);
        EXPECT_FALSE(IsWindow(dialog));
    }
}

}  // namespace
