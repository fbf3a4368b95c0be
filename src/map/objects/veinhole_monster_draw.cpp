// Veinhole monsters in the tactical view.
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/shape.h"
#include "map/cell.h"
#include "map/cell_draw.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/objects/veinhole_monster.h"

namespace {

constexpr uint32_t VEINHOLE_FLAGS = 0x2E00;
// The picture stands this far above the ground of its cell's centre.
constexpr int32_t LIFT = 58;
constexpr int32_t LEVEL_PIXELS = 15;
constexpr int32_t DEPTH = -17;

}  // namespace

void VeinholeMonsterClass::Draw_All()
{
    for (int32_t i = VeinholeMonsters.Count() - 1; i >= 0; --i) {
        VeinholeMonsters[i]->Draw();
    }
}

void VeinholeMonsterClass::Draw()
{
    if (IsDying || TacticalMap == nullptr || VeinholeShape == nullptr || !TheMap.Cell_Exists(Where)) {
        return;
    }
    const CellClass& cell = *TheMap[Where];
    // Under fog the remembered image shows; the live one keeps still.
    const int32_t frame = (cell.Flags2 & CELL2_FOGGED_OBJECTS) != 0 ? 0 : Frame;
    Point2D at;
    TacticalMap->Coord_To_Client(Coordinate(Where.X * 256 + 128, Where.Y * 256 + 128, 0), at);
    at.Y -= LIFT + LEVEL_PIXELS * cell.Level;
    TacticalMap->Register_Visible_Object(this, at.X, at.Y + LIFT);
    const TRect<int> window(TacticalRect.X, TacticalRect.Y, TacticalRect.Width, TacticalRect.Height);
    CellDraws.Shape(DrawingSurface, Player_Scheme_Converter(), VeinholeShape, frame, &at, &window,
                    ShapeFlags(VEINHOLE_FLAGS), nullptr, DEPTH - LEVEL_PIXELS * cell.Level, 0, cell.Intensity,
                    nullptr, 0, 0, 0);
}
