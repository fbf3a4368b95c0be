#include "app/surfaces.h"

#include "foundation/debug.h"
#include "graphics/movie/movie_play_hooks.h"
#include "graphics/movie/vqa_glue.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/dsurface.h"
#include "ui/options.h"

namespace {

void Delete_Page(DSurface*& page, const char* name)
{
    if (page != nullptr) {
        Mono_Printf("Deleting %s\n", name);
        delete page;
        page = nullptr;
    }
}

const char* Memory_Name(const DSurface& page)
{
    return page.InVideoMemory ? "VRAM" : "SYSTEM MEMORY";
}

// A page of the rectangle's size, or null when DirectDraw could not make one
// (reported).
DSurface* Make_Page(const char* name, const TRect<int>& rect, bool system_memory, bool& failed)
{
    auto* page = new DSurface(rect.Width, rect.Height, system_memory);
    if (page->DDSurface == nullptr) {
        Mono_Printf("%s (%dx%d) could not be created\n", name, rect.Width, rect.Height);
        delete page;
        failed = true;
        return nullptr;
    }
    return page;
}

DSurface* Make_Cleared_Page(const char* name, const TRect<int>& rect, bool system_memory, bool& failed)
{
    DSurface* page = Make_Page(name, rect, system_memory, failed);
    if (page != nullptr) {
        page->Fill(0);
        Mono_Printf("%s (%dx%d) %s\n", name, rect.Width, rect.Height, Memory_Name(*page));
    }
    return page;
}

}  // namespace

bool Allocate_Surfaces(TRect<int32_t> hidden, TRect<int32_t> composite, TRect<int32_t> tile, TRect<int32_t> sidebar,
                       bool hidden_first)
{
    Mono_Printf("Allocating new surfaces\n");
    Delete_Page(AlternateSurface, "AlternateSurface");
    Delete_Page(HiddenSurface, "HiddenSurface");
    Delete_Page(CompositeSurface, "CompositeSurface");
    Delete_Page(TileSurface, "TileSurface");
    Delete_Page(SidebarSurface, "SidebarSurface");

    bool failed = false;
    if (hidden_first && hidden.Is_Valid()) {
        HiddenSurface = Make_Cleared_Page("HiddenSurface", hidden, false, failed);
    }
    const bool back_in_system = !VideoBackBuffer;
    if (composite.Is_Valid()) {
        CompositeSurface = Make_Cleared_Page("CompositeSurface", composite, back_in_system, failed);
    }
    if (tile.Is_Valid()) {
        TileSurface = Make_Cleared_Page("TileSurface", tile, back_in_system, failed);
    }
    // The map view copies between these two all the time: never across the
    // bus.
    if (CompositeSurface != nullptr && TileSurface != nullptr &&
        CompositeSurface->InVideoMemory != TileSurface->InVideoMemory) {
        delete CompositeSurface;
        delete TileSurface;
        Mono_Printf("Moving TileSurface and CompositeSurface into system memory\n");
        CompositeSurface = Make_Page("CompositeSurface", composite, true, failed);
        TileSurface = Make_Page("TileSurface", tile, true, failed);
    }
    if (sidebar.Is_Valid()) {
        SidebarSurface = Make_Cleared_Page("SidebarSurface", sidebar, !Options.AllowVRAMSidebar, failed);
    }
    if (!hidden_first && hidden.Is_Valid()) {
        HiddenSurface = Make_Cleared_Page("HiddenSurface", hidden, false, failed);
    }
    if (hidden.Is_Valid()) {
        AlternateSurface = Make_Cleared_Page("AlternateSurface", hidden, true, failed);
    }

    MovieShell.PrimarySurface = PrimarySurface;
    MovieShell.HiddenSurface = HiddenSurface;
    MovieShell.AlternateSurface = AlternateSurface;
    MoviePlay.SidebarSurface = SidebarSurface;
    ColorScheme::TargetSurface = PrimarySurface;
    return !failed;
}
