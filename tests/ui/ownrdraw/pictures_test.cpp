/*
 * Checks that the owner-draw pictures are read as one set, kept until they are released and then
 * read again. Subclassing a dialog or a single window triggers the load, OwnerDraw_Picture_Reads
 * counts the reads, and OwnerDraw_Get_Picture looks a picture up by name. While a UIArtFiles
 * object is alive the pictures can be found; without one the load still finishes and every lookup
 * gives null. A table of button heights checks the choice of piece without a window.
 */
#include "ui/ownrdraw/pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "graphics/picture/pcx_cache.h"
#include "graphics/surface/bsurface.h"
#include "ui/dialogs/dialog_test_support.h"
#include "ui/ownrdraw/owner_draw_hooks.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ui_art_files.h"

namespace {

class PicturesTest : public DialogTest {
protected:
    void TearDown() override
    {
        // The picture cache outlives a test, so it is emptied here while the window layer is still
        // up.
        Release_Owner_Draw();
        DialogTest::TearDown();
    }
};

TEST_F(PicturesTest, TheSetLoadsOnceAtTheFirstSubclassing)
{
    UIArtFiles pack;
    // The set drops repeats, so the comparison with the count fails if a name is listed twice.
    std::set<std::string> names(std::begin(OwnerDrawPictureNames), std::end(OwnerDrawPictureNames));
    EXPECT_EQ(names.size(), size_t(OWNER_DRAW_PICTURE_COUNT));

    // The counter runs on across tests and releases, so the checks are relative to this value.
    const int32_t reads = OwnerDraw_Picture_Reads;
    HWND first = Make_Window(Main_Proc);
    HWND second = Make_Window(Main_Proc);
    OwnerDraw_Subclass_Dialog(first, 0);
    EXPECT_TRUE(OwnerDraw_Images_Loaded());
    EXPECT_EQ(OwnerDraw_Picture_Reads, reads + OWNER_DRAW_PICTURE_COUNT);
    OwnerDraw_Subclass_Dialog(second, 0);
    EXPECT_EQ(OwnerDraw_Picture_Reads, reads + OWNER_DRAW_PICTURE_COUNT);

    for (const char* name : OwnerDrawPictureNames) {
        SCOPED_TRACE(name);
        BSurface* picture = OwnerDraw_Get_Picture(name);
        ASSERT_NE(picture, nullptr);
        // Only dlgsysi.pcx and dlgsysa.pcx keep one byte a pixel; the others come as two-byte
        // surfaces.
        const bool indexed = std::string(name) == "dlgsysi.pcx" || std::string(name) == "dlgsysa.pcx";
        EXPECT_EQ(picture->BytesPerPixel, indexed ? 1 : 2);
    }
    EXPECT_EQ(OwnerDraw_Get_Picture("tab_tlu.pcx")->Height, 24);
    EXPECT_EQ(OwnerDraw_Get_Picture("bue_mi30.pcx")->Height, 30);
    EXPECT_EQ(OwnerDraw_Get_Picture("bde_li24.pcx")->Height, 24);
    // The sizes the pieces are drawn at: button ends 7 and 10 wide, an
    // 18-pixel check box, a backdrop as large as the smallest screen.
    const std::tuple<const char*, int, int> sizes[] = {{"bue_li30.pcx", 7, 30},  {"bud_ri24.pcx", 10, 24},
                                                       {"bde_mi24.pcx", 32, 24}, {"cce_i.pcx", 18, 18},
                                                       {"cue_i.pcx", 18, 18},    {"dbak6440.pcx", 640, 480}};
    for (const auto& [name, width, height] : sizes) {
        EXPECT_EQ(OwnerDraw_Get_Picture(name)->Width, width) << name;
        EXPECT_EQ(OwnerDraw_Get_Picture(name)->Height, height) << name;
    }

    // The release empties the cache; the next subclassing reads again.
    Release_Owner_Draw();
    EXPECT_EQ(OwnerDraw_Get_Picture("dbak6440.pcx"), nullptr);
    HWND third = Make_Window(Main_Proc);
    OwnerDraw_Subclass_Window(third, 0);
    EXPECT_EQ(OwnerDraw_Picture_Reads, reads + 2 * OWNER_DRAW_PICTURE_COUNT);
    EXPECT_NE(OwnerDraw_Get_Picture("dbak6440.pcx"), nullptr);
}

TEST_F(PicturesTest, MissingPicturesAreLeftOut)
{
    OwnerDraw_Load_Images();
    // Loaded means that the load has been tried, not that a picture was found.
    EXPECT_TRUE(OwnerDraw_Images_Loaded());
    for (const char* name : OwnerDrawPictureNames) {
        EXPECT_EQ(OwnerDraw_Get_Picture(name), nullptr) << name;
    }
}

TEST(OwnerDrawPictures, ButtonPieceHeights)
{
    const std::pair<int32_t, int32_t> cases[] = {{20, 24}, {24, 24}, {26, 24}, {29, 24}, {30, 30}, {44, 30}};
    // Below 30 the 24-pixel piece is taken, even for a button of 20, and from 30 up the 30-pixel
    // one: 29 gives 24, 44 gives 30.
    for (const auto& [button, piece] : cases) {
        EXPECT_EQ(OwnerDraw_Button_Piece_Height(button), piece) << button;
    }
}

}  // namespace
