// Where a computer house puts its buildings: the cell search and its
// scorers, the influence grids that find the weakest side of the base for a
// defence, the wall ring with its gates, and the naval yard's shore test.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ai/base_layout_rows.h"
#include "ai/house.h"
#include "app/globals.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "map/map.h"
#include "map/path/astar.h"
#include "objects/core/foot.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/movement_zone_type.h"
#include "rules/rules.h"
#include "rules/speed_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"

BuildingTypeClass* Layout_First_Buildable_Type(HouseClass& house, const TypeList<BuildingTypeClass*>& list)
{
    return house.First_Buildable_Type(list);
}

bool Layout_Prerequisites_Met_By(HouseClass& house, const BuildingTypeClass* type,
                                 const TypeList<BuildingTypeClass*>& list, int32_t n)
{
    return house.Prerequisites_Met_By(type, list, n);
}

// Both entries may be null. First_Buildable then returns null, and Choose_Base_Defense finds no
// type to draw from and places nothing.
BaseLayoutRowTable BaseLayoutRows;

std::vector<RowOwner> Base_Layout_Missing_Rows()
{
    static constexpr const char* PLAN =
        "Computer player: base plan and layout, services, strategy, per-frame house AI, take-over";
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, BaseLayoutRows, First_Buildable_Type, PLAN);
    LIST_MISSING_ROW(list, BaseLayoutRows, Prerequisites_Met_By, PLAN);
    return list;
}

namespace {

constexpr double HALF_PI = 1.5707963267948966;
// Close to 65536 / (2 * pi), turning radians into a 16-bit angle. The minus sign makes angles grow
// clockwise, and taking HALF_PI off first puts 0 at north.
constexpr double BINARY_ANGLE_SCALE = -10430.06;

}  // namespace

namespace base_layout {

// Splits one side into runs of suitable cells and decides for each run between plain wall, wall
// with a gate, or nothing. The results are positions along the side, not cells.
void Lay_Wall_Side(const std::vector<WallFit>& fits, std::vector<int32_t>& walls, std::vector<int32_t>& gates)
{
    const int32_t count = static_cast<int32_t>(fits.size());
    bool soft_seen = false;
    int32_t start = 0;
    // The loop goes one step past the last cell so that a run reaching the end of the side is
    // closed as well. fits is not read in that step.
    for (int32_t i = 0; i <= count; ++i) {
        const bool end = i == count;
        if (!end && fits[i] == FIT_SUITABLE) {
            continue;
        }
        const int32_t length = i - start;
        // A run that ends at a soft cell, or follows one, gets wall on each cell whatever its
        // length. The run that reaches the end of the side is left out of this rule.
        const bool walls_only = !end && (fits[i] == FIT_SOFT || soft_seen);
        if (walls_only) {
            for (int32_t p = 0; p < length; ++p) {
                walls.push_back(start + p);
            }
        } else if (length >= 5) {
            // The gate takes three cells near the middle. A run of 5 gives gate 1, covering 1 to
            // 3, with walls at 0 and 4; a run of 7 gives gate 2 and walls at 0, 1, 5 and 6.
            // Shorter runs that are not walls only stay open.
            const int32_t gate = length / 2 - 1;
            gates.push_back(start + gate);
            for (int32_t p = 0; p < length; ++p) {
                if (p < gate || p > gate + 2) {
                    walls.push_back(start + p);
                }
            }
        }
        if (!end) {
            // Remembers what broke the run, since this cell is also the border in front of the
            // next one.
            soft_seen = fits[i] == FIT_SOFT;
        }
        start = i + 1;
    }
}

int32_t Defence_Weight(int32_t cost, int32_t rating)
{
    // Cheap and strong types weigh more: cost 500 with rating 30 gives 20 + 30 = 50. A free type
    // skips the division by zero and gets 10000 plus its rating.
    return (cost != 0 ? 10000 / cost : 10000) + rating;
}

// Kinds are 0 for air, 1 for armour and 2 for infantry, as in Rating_Of. The comparisons are
// strict, so three equal deficits choose 2. If that kind has no types, 1, 2 and 0 are tried in
// that order, and -1 means no kind has any.
int32_t Choose_Defence_Kind(const double deficits[3], const bool has_types[3])
{
    int32_t kind = 2;
    if (deficits[0] > deficits[1] && deficits[0] > deficits[2]) {
        kind = 0;
    } else if (deficits[1] > deficits[2]) {
        kind = 1;
    }
    if (has_types[kind]) {
        return kind;
    }
    for (const int32_t other : {1, 2, 0}) {
        if (has_types[other]) {
            return other;
        }
    }
    return -1;
}

int32_t Facing_Away(int32_t sum_x, int32_t sum_y)
{
    // The signs are turned round against Binary_Angle, which gives the direction opposite to the
    // sum. A sum of (0, 1), house cells to the south, gives angle 0 and so facing 0, north.
    const double turn = (Fast_Atan2(double(sum_y), double(-sum_x)) - HALF_PI) * BINARY_ANGLE_SCALE;
    const uint16_t angle = static_cast<uint16_t>(Float_To_Long(turn));
    // Dividing by 4096 gives sixteenths of a turn; adding one and halving rounds to the nearest
    // eighth. The mask brings the last sixteenth, 15, from 8 back to 0.
    return ((angle / 4096 + 1) / 2) & 7;
}

}  // namespace base_layout

using namespace base_layout;

namespace {

// A 16-bit binary angle of a cell offset, 0 north, turning clockwise.
uint16_t Binary_Angle(int32_t dx, int32_t dy)
{
    // Map Y grows southward, so dy is negated for the arctangent. The cast wraps negative turns
    // into range: west comes out near -16383 and becomes about 49153.
    const double turn = (Fast_Atan2(double(-dy), double(dx)) - HALF_PI) * BINARY_ANGLE_SCALE;
    return static_cast<uint16_t>(Float_To_Long(turn));
}

// Quarters are centred on the compass directions: 0 north, 1 east, 2 south, 3 west. An eastern
// cell has an angle near 16383, which gives 1 eighth and then (1 + 1) / 2 = 1.
int32_t Quadrant_Of(const Cell& cell, const Cell& centre)
{
    return ((Binary_Angle(cell.X - centre.X, cell.Y - centre.Y) / 8192 + 1) / 2) & 3;
}

int32_t Rating_Of(const BuildingTypeClass* type, int32_t kind)
{
    switch (kind) {
    case 0: return type->AntiAirValue;
    case 1: return type->AntiArmorValue;
    default: return type->AntiInfantryValue;
    }
}

// The type's rating, or the first positive one among the building's
// upgrades when the type has none.
int32_t Building_Rating(const BuildingClass* building, int32_t kind)
{
    if (building->Type == nullptr) {
        return 0;
    }
    const int32_t own = Rating_Of(building->Type, kind);
    if (own > 0) {
        return own;
    }
    for (const BuildingTypeClass* upgrade : building->Upgrades) {
        if (upgrade != nullptr && Rating_Of(upgrade, kind) > 0) {
            return Rating_Of(upgrade, kind);
        }
    }
    return 0;
}

// Null stands for both an unset table entry and a list with nothing buildable, so callers have to
// test the result.
BuildingTypeClass* First_Buildable(HouseClass& house, const TypeList<BuildingTypeClass*>& list)
{
    return BaseLayoutRows.First_Buildable_Type != nullptr ? BaseLayoutRows.First_Buildable_Type(house, list)
                                                          : nullptr;
}

struct Scored {
    int64_t Score;
    int32_t Index;
    Cell Where;
};

// Lowest score first, the earlier candidate first on equal scores.
void Sort_Scored(std::vector<Scored>& list)
{
    // std::sort does not keep equal elements in order, so the index must take part for the result
    // to be the same on each run.
    std::sort(list.begin(), list.end(), [](const Scored& a, const Scored& b) {
        return a.Score != b.Score ? a.Score < b.Score : a.Index < b.Index;
    });
}

constexpr int32_t CELL_LEPTONS = 256;

int64_t Squared(int64_t dx, int64_t dy)
{
    return dx * dx + dy * dy;
}

// Steps of the free-spot search from a candidate by the facing away from
// the house's cells.
constexpr Cell START_STEP[8] = {Cell(-1, 0), Cell(-1, -1), Cell(0, -1), Cell(1, -1),
                                Cell(1, 0),  Cell(1, 1),   Cell(0, 1),  Cell(-1, 1)};
// The reverse of START_STEP at the same facing. Starting one step to the side and walking 0, 1 and
// 2 steps back tries one side, the middle and the other side.
constexpr Cell ALONG_STEP[8] = {Cell(1, 0),   Cell(1, 1),   Cell(0, 1),  Cell(-1, 1),
                                Cell(-1, 0), Cell(-1, -1), Cell(0, -1), Cell(1, -1)};

Cell Plus(const Cell& a, const Cell& b, int32_t times = 1)
{
    return Cell(static_cast<int16_t>(a.X + b.X * times), static_cast<int16_t>(a.Y + b.Y * times));
}

}  // namespace

int32_t HouseClass::Score_Cell_By_Distance(HouseClass* house, const Cell& cell, int32_t index, int32_t)
{
    const Cell& centre = house->Base.CenterCell;
    const int32_t dx = std::abs(cell.X - centre.X);
    const int32_t dy = std::abs(cell.Y - centre.Y);
    // Distance is the larger of the two offsets, so cells form square rings. Offsets 3 and 5 with
    // index 7 score 5007; the index orders cells of one ring.
    return 1000 * std::max(dx, dy) + index;
}

// Reads house->ThreatGrid, which Choose_Base_Defense sets for the length of its own call. Without
// a grid, or outside BaseRect, the influence counts as 0.
int32_t HouseClass::Score_Cell_By_Threat(HouseClass* house, const Cell& cell, int32_t index, int32_t extra)
{
    const TRect<int32_t>& rect = house->BaseRect;
    int32_t g = 0;
    if (house->ThreatGrid != nullptr && cell.X >= rect.X && cell.X < rect.X + rect.Width && cell.Y >= rect.Y &&
        cell.Y < rect.Y + rect.Height) {
        g = house->ThreatGrid[(cell.Y - rect.Y) * rect.Width + (cell.X - rect.X)];
    }
    int32_t term = 0;
    if (extra != -1) {
        const Cell& centre = house->Base.CenterCell;
        // Both directions are in 256ths of a turn, with extra as a facing of 32 units each.
        // Differences of 128 and more are folded back, so term stays within 0 to 127.
        const int32_t a = ((Binary_Angle(cell.X - centre.X, cell.Y - centre.Y) / 128 + 1) / 2) & 0xFF;
        term = std::abs(extra * 32 - a);
        if (term >= 128) {
            term = 255 - term;
        }
    }
    // term is below 128, so influence decides first and direction only between cells of equal
    // influence. With influence 2, extra 2 (64) and a cell to the north-east (32), the score is
    // 1000 * (256 + 32) plus the index.
    return 1000 * (g * 128 + term) + index;
}

void HouseClass::Add_Influence(const ObjectClass* object, int32_t weight, int32_t* grid, const TRect<int32_t>& rect)
{
    if (object == nullptr || grid == nullptr) {
        return;
    }
    // A rating of 0 still leaves a trace of 1, so a building that rates for one kind also marks
    // the other two grids lightly.
    const int32_t w = std::max(weight, 1);
    const Cell at = object->Get_Cell();
    const int32_t cx = at.X;
    const int32_t cy = at.Y;
    // Clipping to rect keeps the grid index in range; grid must hold Width * Height values.
    for (int32_t y = std::max(cy - 6, rect.Y); y < std::min(rect.Y + rect.Height, cy + 6); ++y) {
        for (int32_t x = std::max(cx - 6, rect.X); x < std::min(rect.X + rect.Width, cx + 6); ++x) {
            double d = Fast_Sqrt(double(Squared(x - cx, y - cy)));
            if (d < 6.0) {
                d = std::max(d, 1.0);
                int32_t& value = grid[(y - rect.Y) * rect.Width + (x - rect.X)];
                // Full weight up to a distance of 1, then a gentle fall: at distance 5 the divisor
                // is 1.4, so a weight of 28 adds about 20. Influences of several buildings add up.
                value = static_cast<int32_t>(Float_To_Long(value + w / ((d - 1.0) * 0.1 + 1.0)));
            }
        }
    }
}

// Sorts the candidate cells by score and returns the first spot beside the house's marked cells
// that passes the placement tests. Cell (0, 0) means no place was found.
Cell HouseClass::Find_Build_Location(BuildingTypeClass* type, CellScorer scorer, int32_t extra)
{
    if (type == nullptr || Rules == nullptr) {
        return Cell();
    }
    // Naval types ignore the candidates and the scorer. The search area comes from the first
    // buildable Shipyard type plus two cells each way, not from the type passed in.
    if (type->Naval) {
        BuildingTypeClass* const yard = First_Buildable(*this, Rules->Shipyard);
        if (yard == nullptr) {
            return Cell();
        }
        const Cell place = TheMap.Find_Nearby_Cell(Base.CenterCell, SPEED_FLOAT, 0xFFFF, MZONE_WATER, false,
                                                   yard->Width() + 2, yard->Height() + 2, false, false, false, true,
                                                   Cell(0, 0), false);
        // The distance limit is measured from the first building of list 0 and is skipped when
        // there is none. Half a cell is added to compare centres, and comparing squares in 64 bits
        // needs no root.
        if (place != Cell() && BuildingLists[0].Count() > 0 && BuildingLists[0][0] != nullptr) {
            const Coordinate from = BuildingLists[0][0]->Center_Coord();
            const int64_t reach = int64_t(Rules->AINavalYardAdjacency) * CELL_LEPTONS;
            const int64_t dx = int64_t(place.X) * CELL_LEPTONS + CELL_LEPTONS / 2 - from.X;
            const int64_t dy = int64_t(place.Y) * CELL_LEPTONS + CELL_LEPTONS / 2 - from.Y;
            if (Squared(dx, dy) > reach * reach) {
                return Cell();
            }
        }
        return place;
    }
    // Without a base centre there is nothing to search around, so the cell of BaseCenter is
    // returned without the placement tests below.
    if (Base.CenterCell == Cell(0, 0)) {
        return Cell_Of(BaseCenter);
    }

    std::vector<Scored> order;
    order.reserve(Base.CandidateCells.Count());
    for (int32_t i = 0; i < Base.CandidateCells.Count(); ++i) {
        const Cell& cell = Base.CandidateCells[i];
        int64_t score;
        // A cloak generator overrides the scorer and goes by straight distance from BaseCenter.
        // For other types a null scorer keeps the candidates in list order.
        if (type->CloakGenerator) {
            const int64_t dx = int64_t(cell.X) * CELL_LEPTONS + CELL_LEPTONS / 2 - BaseCenter.X;
            const int64_t dy = int64_t(cell.Y) * CELL_LEPTONS + CELL_LEPTONS / 2 - BaseCenter.Y;
            score = 1000 * Float_To_Long(Fast_Sqrt(double(Squared(dx, dy)))) + i;
        } else {
            score = scorer != nullptr ? scorer(this, cell, i, extra) : i;
        }
        order.push_back({score, i, cell});
    }
    Sort_Scored(order);

    // A house ID outside 0 to 31 has no mark. No neighbour then matches, each candidate is skipped
    // and the search finds nothing.
    const uint32_t mark = ID >= 0 && ID < 32 ? uint32_t(1) << ID : 0;
    const int32_t w = type->Width();
    const int32_t h = type->Height();
    const int32_t spacing = Rules->AIBaseSpacing;
    const int32_t roomy = type->ProtectWithWall || type->WantsExtraSpace ? 1 : 0;
    const int32_t centre_level = TheMap[Base.CenterCell]->Level;
    for (const Scored& candidate : order) {
        const Cell& m = candidate.Where;
        int32_t sx = 0;
        int32_t sy = 0;
        for (const Cell& step : AdjacentCellOffsets) {
            if ((TheMap[Plus(m, step)]->HouseMarks & mark) != 0) {
                sx += step.X;
                sy += step.Y;
            }
        }
        // Either no neighbour carries the house's mark or the marked ones cancel out, as with one
        // to the east and one to the west. No outward direction can be told then.
        if (sx == 0 && sy == 0) {
            continue;
        }
        const int32_t d = Facing_Away(sx, sy);
        int32_t g = spacing + roomy;
        // On the eastern facings the footprint starts g cells past the candidate; on the western
        // ones its right edge ends g cells before it. For width 3 and g = 1, ox is 1 or -3, the
        // latter covering columns -3 to -1.
        const int32_t ox = d >= 1 && d <= 3 ? g : (d >= 5 ? 1 - w - g : 0);
        const int32_t oy = d >= 3 && d <= 5 ? g + 1 : (d == 7 || d <= 1 ? 1 - h - g : 0);
        Cell start = Plus(Plus(m, Cell(static_cast<int16_t>(ox), static_cast<int16_t>(oy))), START_STEP[d]);
        for (int32_t t = 0; t < 2; ++t) {
            // The second try moves one cell back toward the house's cells and gives up the normal
            // spacing, keeping just the margin of walled or roomy types.
            if (t == 1) {
                start = Plus(start, AdjacentCellOffsets[(d + 4) & 7]);
                g = roomy;
            }
            for (int32_t k = 0; k < 3; ++k) {
                const Cell p = Plus(start, ALONG_STEP[d], k);
                // The clear area includes a margin of g on each side: a 3 by 2 building with g = 1
                // needs 5 by 4 cells starting at p - 1. The ground level may differ from the
                // centre's by at most 2.
                if (TheMap.Is_Area_Clear_For(TRect<int32_t>(p.X - g, p.Y - g, w + 2 * g, h + 2 * g), ID) &&
                    type->Can_Occupy_Footprint(p, this) && std::abs(TheMap[p]->Level - centre_level) < 3 &&
                    Near_Own_Building(type, p)) {
                    return p;
                }
            }
        }
    }
    return Cell();
}

// Finds the quarter around the base with the lowest defence ratings, picks the kind it lacks most,
// draws a type and places it there. With cells null the spot comes from Find_Build_Location;
// otherwise it is one of the given cells, which is then removed from the list. Returns true once a
// cell has been assigned.
bool HouseClass::Choose_Base_Defense(int32_t node, DynamicVectorClass<Cell>* cells)
{
    if (node < 0 || node >= Base.Nodes.Count() || Rules == nullptr) {
        return false;
    }
    const Cell centre = Base.CenterCell;
    std::vector<Cell> quarters[4];
    if (cells != nullptr) {
        for (int32_t i = 0; i < cells->Count(); ++i) {
            quarters[Quadrant_Of((*cells)[i], centre)].push_back((*cells)[i]);
        }
    }

    const int32_t area = std::max(BaseRect.Width, 0) * std::max(BaseRect.Height, 0);
    std::vector<int32_t> grids[3];
    for (std::vector<int32_t>& grid : grids) {
        grid.assign(area, 0);
    }
    int32_t totals[4][3] = {};
    const TypeList<BuildingClass*>& buildings = BuildingLists[1];
    for (int32_t i = 0; i < buildings.Count(); ++i) {
        const BuildingClass* const building = buildings[i];
        if (building == nullptr) {
            continue;
        }
        const Cell at = building->Get_Cell();
        // A building on the centre cell lies in no direction from it, so it can't be credited to a
        // quarter.
        if (at == centre) {
            continue;
        }
        const int32_t ratings[3] = {Building_Rating(building, 0), Building_Rating(building, 1),
                                    Building_Rating(building, 2)};
        if (ratings[0] + ratings[1] + ratings[2] <= 0) {
            continue;
        }
        const int32_t q = Quadrant_Of(at, centre);
        for (int32_t k = 0; k < 3; ++k) {
            totals[q][k] += ratings[k];
            if (area > 0) {
                Add_Influence(building, ratings[k], grids[k].data(), BaseRect);
            }
        }
    }

    int32_t quarter = -1;
    int32_t best = 999999;
    for (int32_t q = 0; q < 4; ++q) {
        // With a given list, a quarter without cells can't take the defence. An empty list leaves
        // quarter at -1 and nothing is placed.
        if (cells != nullptr && quarters[q].empty()) {
            continue;
        }
        const int32_t sum = totals[q][0] + totals[q][1] + totals[q][2];
        // The strict comparison gives ties to the lower quarter, so a base without defences and
        // without a cell list starts with 0, north.
        if (sum < best) {
            best = sum;
            quarter = q;
        }
    }

    bool placed = false;
    if (quarter >= 0) {
        for (float& share : TargetShares) {
            share = 0.33f;
        }
        const int32_t t = totals[quarter][0] + totals[quarter][1] + totals[quarter][2];
        double deficits[3];
        for (int32_t k = 0; k < 3; ++k) {
            // Totals of 10, 30 and 0 give shares of 0.25, 0.75 and 0, so deficits of about 0.08,
            // -0.42 and 0.33, and kind 2 is wanted. An undefended quarter has three equal deficits
            // and also gets 2.
            const double share = t != 0 ? double(totals[quarter][k]) / t : 0.0;
            deficits[k] = TargetShares[k] - share;
        }

        TypeList<BuildingTypeClass*> owned;
        for (int32_t i = 0; i < buildings.Count(); ++i) {
            BuildingTypeClass* const type = buildings[i] != nullptr ? buildings[i]->Type : nullptr;
            // Base defences and the wall tower are left out, so they can't serve as prerequisites
            // for the types listed below.
            if (type != nullptr && !type->IsBaseDefense && type != Rules->WallTower) {
                owned.Add(type);
            }
        }
        const uint32_t bit = Parent_Country_Bit();
        std::vector<BuildingTypeClass*> lists[3];
        for (int32_t k = 0; k < 3; ++k) {
            for (int32_t i = 0; i < BuildingTypeRegistry.Count(); ++i) {
                BuildingTypeClass* const type = BuildingTypeRegistry[i];
                if (type != nullptr && (type->Owner & bit) != 0 && Rating_Of(type, k) > 0 &&
                    type->TechLevel <= TechLevel && BaseLayoutRows.Prerequisites_Met_By != nullptr &&
                    BaseLayoutRows.Prerequisites_Met_By(*this, type, owned, owned.Count())) {
                    lists[k].push_back(type);
                }
            }
        }
        const bool has_types[3] = {!lists[0].empty(), !lists[1].empty(), !lists[2].empty()};
        const int32_t kind = Choose_Defence_Kind(deficits, has_types);
        if (kind >= 0) {
            // Lends the chosen grid to Score_Cell_By_Threat. The grid belongs to a local vector,
            // so the pointer must be cleared before this method returns.
            ThreatGrid = area > 0 ? grids[kind].data() : nullptr;
            const std::vector<BuildingTypeClass*>& list = lists[kind];
            BuildingTypeClass* drawn = list.front();
            if (list.size() > 1) {
                int64_t sum = 0;
                for (BuildingTypeClass* type : list) {
                    sum += Defence_Weight(type->Cost_Of(this), Rating_Of(type, kind));
                }
                if (sum >= 1) {
                    // A weighted draw: with weights 50 and 30, numbers 1 to 50 take the first type
                    // and 51 to 80 the second. A list of one type uses no random number.
                    const int32_t r = Scen->RandomNumber(1, static_cast<int32_t>(sum));
                    int64_t running = 0;
                    for (BuildingTypeClass* type : list) {
                        running += Defence_Weight(type->Cost_Of(this), Rating_Of(type, kind));
                        if (running >= r) {
                            drawn = type;
                            break;
                        }
                    }
                }
            }
            // A node that already names a building keeps it, and that building is what gets
            // placed; the drawn type then serves just for a placeholder right behind it.
            const int32_t own = Base.Nodes[node].Type;
            BuildingTypeClass* const to_place =
                own >= 0 && own < BuildingTypeRegistry.Count() ? BuildingTypeRegistry[own] : drawn;

            Cell where;
            // Doubling turns a quarter into a facing, 1 (east) becoming 2. The scorer can then
            // prefer cells in that direction.
            if (cells == nullptr) {
                where = Find_Build_Location(to_place, &HouseClass::Score_Cell_By_Threat, quarter * 2);
            } else {
                std::vector<Scored> order;
                for (int32_t i = 0; i < static_cast<int32_t>(quarters[quarter].size()); ++i) {
                    // Direction is switched off with -1 because these cells already lie in the
                    // chosen quarter; influence and list order decide.
                    order.push_back({Score_Cell_By_Threat(this, quarters[quarter][i], i, -1), i, quarters[quarter][i]});
                }
                Sort_Scored(order);
                where = order.front().Where;
                cells->Delete_Item(where);
            }

            if (where != Cell(0, 0)) {
                placed = true;
                const int32_t drawn_index = BuildingTypeRegistry.Index_Of(drawn);
                if (own < 0) {
                    Base.Nodes[node].Type = drawn_index;
                    Base.Nodes[node].Where = where;
                } else {
                    Base.Nodes[node].Where = where;
                    // The pair shares one cell: a -1 placeholder directly after this node takes
                    // the drawn type at the same place.
                    if (node + 1 < Base.Nodes.Count() && Base.Nodes[node + 1].Type == -1) {
                        Base.Nodes[node + 1].Type = drawn_index;
                        Base.Nodes[node + 1].Where = where;
                    }
                    BuildingTypeClass* const wall = cells != nullptr ? First_Buildable(*this, Rules->ConcreteWalls)
                                                                     : nullptr;
                    const int32_t wall_index = wall != nullptr ? BuildingTypeRegistry.Index_Of(wall) : -2;
                    // A wall segment planned for this cell would compete with the building now
                    // placed there, so the last matching wall node is removed. This happens only
                    // when the cell came from the given list.
                    for (int32_t i = Base.Nodes.Count() - 1; wall != nullptr && i >= 0; --i) {
                        if (Base.Nodes[i].Where == where && Base.Nodes[i].Type == wall_index) {
                            Base.Nodes.Delete(i);
                            break;
                        }
                    }
                }
            }
        }
    }
    // The grids end with this call, so a pointer left behind would dangle.
    ThreatGrid = nullptr;
    return placed;
}

void HouseClass::Plan_Base_Walls()
{
    // One cell wider on each side, so the walls run around the base and not through it: (10, 10,
    // 5, 5) becomes (9, 9, 7, 7).
    ExpandedBaseRect = TRect<int32_t>(BaseRect.X - 1, BaseRect.Y - 1, BaseRect.Width + 2, BaseRect.Height + 2);
    if (Rules == nullptr) {
        return;
    }
    BuildingTypeClass* const wall = First_Buildable(*this, Rules->ConcreteWalls);
    BuildingTypeClass* const ew_gate = First_Buildable(*this, Rules->EWGates);
    BuildingTypeClass* const ns_gate = First_Buildable(*this, Rules->NSGates);

    const TRect<int32_t>& r = ExpandedBaseRect;
    const int32_t right = r.X + r.Width - 1;
    const int32_t bottom = r.Y + r.Height - 1;
    // Each side from corner to corner: its start, its walking facing, and
    // the facing of the neighbour beyond it.
    const struct {
        // Walk 2 goes east and 4 goes south; Outward points away from the base, for instance 0,
        // north, for the top side.
        Cell Start;
        int32_t Walk;
        int32_t Outward;
        int32_t Length;
    } sides[4] = {
        {Cell(int16_t(r.X), int16_t(r.Y)), 2, 0, r.Width},
        {Cell(int16_t(r.X), int16_t(bottom)), 2, 4, r.Width},
        {Cell(int16_t(r.X), int16_t(r.Y)), 4, 6, r.Height},
        {Cell(int16_t(right), int16_t(r.Y)), 4, 2, r.Height},
    };

    std::vector<Cell> wall_cells;
    std::vector<std::pair<BuildingTypeClass*, Cell>> gate_cells;
    for (const auto& side : sides) {
        std::vector<WallFit> fits;
        std::vector<Cell> along;
        for (int32_t i = 0; i < side.Length; ++i) {
            const Cell c = Plus(side.Start, AdjacentCellOffsets[side.Walk], i);
            const Cell n = Plus(c, AdjacentCellOffsets[side.Outward]);
            CellClass& cc = *TheMap[c];
            CellClass& nc = *TheMap[n];
            const auto bad_land = [](const CellClass& cell) {
                return cell.LandType == LAND_WATER || cell.LandType == LAND_ROCK || cell.LandType == LAND_ICE;
            };
            // Either the ring cell or its outer neighbour can make the place hard: a step of more
            // than 2 levels, water, rock or ice, a building or a terrain object. Overlays and
            // slopes count for the ring cell alone and are weighed only if nothing hard was found.
            const bool hard = std::abs(cc.Level - nc.Level) > 2 || bad_land(cc) || bad_land(nc) ||
                              cc.Cell_Building() != nullptr || nc.Cell_Building() != nullptr ||
                              cc.Cell_Terrain(false) != nullptr || nc.Cell_Terrain(false) != nullptr;
            const bool soft = cc.OverlayTypeIndex != -1 || cc.SlopeType != 0;
            WallFit fit = FIT_SUITABLE;
            if (hard) {
                fit = FIT_HARD;
            } else if (soft) {
                fit = FIT_SOFT;
            } else if (!TheMap.Is_Area_Clear_For(TRect<int32_t>(c.X, c.Y, 1, 1), ID)) {
                fit = FIT_HARD;
            }
            fits.push_back(fit);
            along.push_back(c);
        }
        std::vector<int32_t> walls;
        std::vector<int32_t> gates;
        Lay_Wall_Side(fits, walls, gates);
        for (const int32_t p : walls) {
            wall_cells.push_back(along[p]);
        }
        for (const int32_t p : gates) {
            // Sides walked eastward take the EW gate and the others the NS gate. The node's cell
            // is the first of the gate's three.
            gate_cells.push_back({side.Walk == 2 ? ew_gate : ns_gate, along[p]});
        }
    }

    const auto add = [this](BuildingTypeClass* type, const Cell& cell) {
        BaseNodeClass node;
        node.Type = BuildingTypeRegistry.Index_Of(type);
        node.Where = cell;
        Base.Nodes.Add(node);
    };
    // Walls of all four sides go into the plan before any gate, and plan order is building order.
    // A missing wall or gate type is left out without affecting the other.
    for (const Cell& cell : wall_cells) {
        if (wall != nullptr) {
            add(wall, cell);
        }
    }
    for (const auto& [gate, cell] : gate_cells) {
        if (gate != nullptr) {
            add(gate, cell);
        }
    }
}

// Either gives the node a cell or removes it and clears IsNavalAllowed. A spot needs a land cell
// nearby that a ground vehicle can reach from the base by a short path.
void HouseClass::Plan_Naval_Yard(int32_t node)
{
    if (node < 0 || node >= Base.Nodes.Count()) {
        return;
    }
    // After the deletion the same index names another node or none, so each use of drop is
    // followed by a return.
    const auto drop = [this, node]() {
        Base.Nodes.Delete(node);
        IsNavalAllowed = false;
    };
    const Cell centre = Base.CenterCell;
    int32_t water_zone = -1;
    if (Rules == nullptr || TheMap.Largest_Water_Zone(water_zone) < 3000) {
        drop();
        return;
    }

    BuildingTypeClass* yard = nullptr;
    for (int32_t i = 0; i < Rules->BuildNavalYard.Count(); ++i) {
        BuildingTypeClass* const type = Rules->BuildNavalYard[i];
        // The first type in list order planned for this side, or for any side (-1), is taken.
        if (type != nullptr && (type->AIBasePlanningSide == SideIndex || type->AIBasePlanningSide == -1)) {
            yard = type;
            break;
        }
    }
    const int32_t harvester = UnitTypeClass::From_Name("HARV");
    if (yard == nullptr || harvester < 0) {
        drop();
        return;
    }
    DynamicVectorClass<Cell> spots;
    TheMap.Find_Water_Spots(centre, 25, 30, MZONE_WATER, water_zone, spots, yard->Width() + 1, yard->Height() + 1);
    if (spots.Count() == 0) {
        drop();
        return;
    }

    // A temporary vehicle gives the path searches something to move. It is owned here and must
    // reach the delete below, so no return may be put in between.
    auto* const vehicle = static_cast<FootClass*>(UnitTypeHeap[harvester]->Create_One_Of(this));
    if (vehicle == nullptr) {
        drop();
        return;
    }
    vehicle->Set_Coord(BaseCenter);
    const auto land_near = [](const Cell& cell) {
        return TheMap.Find_Nearby_Cell(cell, SPEED_TRACK, 0xFFFF, MZONE_NORMAL, false, 1, 1, false, false, false,
                                       true, Cell(0, 0), false);
    };

    // Multiplying by the number of spots leaves room for the index below it: with 30 spots,
    // measure 12 and index 4 give 364, while measure 13 starts at 390.
    const int64_t n = spots.Count();
    std::vector<Scored> order;
    for (int32_t i = 0; i < spots.Count(); ++i) {
        const Cell shore = land_near(spots[i]);
        const int64_t measure =
            PathFinder.Find_Path_Regular(&centre, &shore, vehicle, false, false, -1);
        order.push_back({n * measure + i, i, spots[i]});
    }
    Sort_Scored(order);

    Cell accepted;
    int32_t moves[AStarPathFinderClass::PATH_BUFFER_SIZE];
    // The earlier measure sets only the order of trial. The first spot whose full path exists and
    // has a length of 25 or less is accepted, and the rest are not searched.
    for (const Scored& spot : order) {
        const Cell shore = land_near(spot.Where);
        const Cell from = vehicle->Get_Cell();
        const PathRecord* const path = PathFinder.Find_Path(&from, &shore, vehicle, moves, -1, -1, 0);
        if (path != nullptr && path->Length <= 25) {
            accepted = spot.Where;
            break;
        }
    }
    delete vehicle;

    // Still (0, 0) when no spot passed, which ends the same way as having no water at all.
    if (accepted == Cell()) {
        drop();
        return;
    }
    Base.Nodes[node].Where = accepted;
}
