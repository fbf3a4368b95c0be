// A cell's light: ambient, light sources, height, and the shared converters.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "display/mouse.h"
#include "map/light_fixture.h"

namespace {

// The eight values Compute_Light writes, in the order of its arguments. The defaulted comparison
// lets one EXPECT_EQ check them together, so a change of that order must be carried into Computed
// and the expected rows too.
struct Light {
    int32_t Scale, Source, Intensity, Draw, Deck, Red, Green, Blue;
    bool operator==(const Light&) const = default;
};

// Googletest finds this operator by argument-dependent lookup and prints a failing Light in the
// same order as the expected rows.
std::ostream& operator<<(std::ostream& out, const Light& l)
{
    return out << "{" << l.Scale << ", " << l.Source << ", " << l.Intensity << ", " << l.Draw << ", " << l.Deck
               << ", " << l.Red << ", " << l.Green << ", " << l.Blue << "}";
}

Light Computed(const CellClass& cell)
{
    Light l{};
    cell.Compute_Light(l.Scale, l.Source, l.Intensity, l.Draw, l.Deck, l.Red, l.Green, l.Blue);
    return l;
}

// Light under ambient 100 and three tints of 100 with no sources: the scale 0x10000 stands for
// 1.0, and ambient 100 becomes an intensity of 1000.
constexpr Light NEUTRAL{0x10000, 0, 1000, 1000, 1000, 1000, 1000, 1000};

class CellLightTest : public LightTest {};

TEST_F(CellLightTest, ComputeLightCombinesAmbientSourcesAndHeight)
{
    const Cell at = Middle();
    // A cell is 256 leptons wide, so adding 128 gives its centre. The sources lie on the same row,
    // which makes their distance the plain difference in X.
    const int32_t cx = at.X * 256 + 128;
    const int32_t cy = at.Y * 256 + 128;
    // Most cases drop the returned pointer, so the sources are removed through Delete_All at the
    // end of each round.
    auto light_at = [&](int32_t x, int32_t radius, int32_t intensity) {
        auto* light = new LightSourceClass(Coordinate(x, cy, 0), radius, intensity, 0, 0, 0);
        light->IsActive = true;
        return light;
    };
    struct Case {
        const char* Name;
        std::function<void(ScenarioClass&, CellClass&)> Set_Up;
        Light Expected;
    };
    // A source fades linearly: 500 at half its radius gives 250, and 1000 at 30,000 of 70,000
    // gives 1000 * 40,000 / 70,000 = 571. The brightest tint moves into the scale: red 200 gives
    // 131072, or 2.0, the tints become 1000, 500, 500 and the draw intensity doubles. Ground is
    // subtracted, so 1000 - 1100 stops at 0, while ambient 300 would be 3000 and is held at 2000.
    const Case cases[] = {
        {"ambient only", [](ScenarioClass&, CellClass&) {}, NEUTRAL},
        {"radius 1024 at 512", [&](ScenarioClass&, CellClass&) { light_at(cx + 512, 1024, 500); },
         {0x10000, 250, 1250, 1250, 1250, 1000, 1000, 1000}},
        {"radius 1024 at 1025", [&](ScenarioClass&, CellClass&) { light_at(cx + 1025, 1024, 500); }, NEUTRAL},
        {"switched off", [&](ScenarioClass&, CellClass&) { light_at(cx, 1024, 500)->IsActive = false; }, NEUTRAL},
        {"above the detail level", [&](ScenarioClass&, CellClass&) { light_at(cx, 1024, 500)->DetailLevel = 3; },
         NEUTRAL},
        {"red only", [](ScenarioClass& s, CellClass&) { s.Red = 200; },
         {131072, 0, 1000, 2000, 2000, 1000, 500, 500}},
        {"black", [](ScenarioClass& s, CellClass&) { s.Red = s.Green = s.Blue = 0; },
         {0x10000, 0, 1000, 0, 1000, 1000, 1000, 1000}},
        {"radius 0", [&](ScenarioClass&, CellClass&) { light_at(cx, 0, 500); }, NEUTRAL},
        {"negative radius", [&](ScenarioClass&, CellClass&) { light_at(cx, -300, 500); }, NEUTRAL},
        // 70,000 squared wraps in 32 bits to less than 30,000 squared.
        {"70,000 leptons away", [&](ScenarioClass&, CellClass&) { light_at(cx + 70000, 30000, 500); }, NEUTRAL},
        // 70,000 squared as a radius wraps below 30,000 squared.
        {"radius 70,000 at 30,000", [&](ScenarioClass&, CellClass&) { light_at(cx - 30000, 70000, 1000); },
         {0x10000, 571, 1571, 1571, 1571, 1000, 1000, 1000}},
        {"level 2, Level 32",
         [](ScenarioClass& s, CellClass& c) {
             // The cell's two levels add 2 * 32 = 64, hence 1064. The deck counts as four levels
             // higher, 6 * 32 = 192, hence 1192.
             s.Level = 32;
             c.Level = 2;
         },
         {0x10000, 0, 1064, 1064, 1192, 1000, 1000, 1000}},
        {"ground 100 darkens", [](ScenarioClass& s, CellClass&) { s.Ground = 1100; },
         {0x10000, 0, 0, 0, 0, 1000, 1000, 1000}},
        {"capped at 2000", [](ScenarioClass& s, CellClass&) { s.Ambient = 300; },
         {0x10000, 0, 2000, 2000, 2000, 1000, 1000, 1000}},
    };
    for (const Case& c : cases) {
        ScenarioClass& scenario = *Scenario;
        // The cases share one scenario and one cell, so the values a Set_Up may have changed are
        // put back before the next one runs.
        scenario.Ambient = 100;
        scenario.Red = scenario.Green = scenario.Blue = 100;
        scenario.Ground = scenario.Level = 0;
        CellClass& cell = *TheMap[at];
        cell.Level = 0;
        c.Set_Up(scenario, cell);
        EXPECT_EQ(Computed(cell), c.Expected) << c.Name;
        // A source left over would light the following rows too, as with the 250 from the second
        // case.
        LightSourceClass::Delete_All();
    }

    // The null cell is neutral whatever lights it.
    Scenario->Ambient = 50;
    light_at(128, 1024, 500);
    EXPECT_EQ(Computed(MapClass::NullCell), NEUTRAL);
}

TEST_F(CellLightTest, CellsOfOneQuantisedTintShareAConverter)
{
    GameActive = true;
    // The brightest tint is still 100, so the scale stays at 1.0 and only red drops, to 900.
    Scenario->Red = 90;
    const Cell at = Middle();
    CellClass& a = *TheMap[at];
    CellClass& b = *TheMap[Cell(at.X + 1, at.Y)];
    // A null converter makes the cell work out its own light; the zeros passed along are not
    // stored, as the tint of 900 below shows.
    a.Set_Light(nullptr, 0, 0, 0, 0, 0);
    b.Set_Light(nullptr, 0, 0, 0, 0, 0);
    ASSERT_NE(a.LightConvert, nullptr);
    EXPECT_EQ(a.LightConvert, b.LightConvert);
    EXPECT_EQ(a.LightConvert->UseCount, 2);
    EXPECT_EQ(TileLightConverts.Count(), 2);
    // Tints are rounded down to pick a converter, 900 to 896 and 1000 to 992, which lets cells of
    // nearly equal tint share one.
    EXPECT_EQ(a.LightConvert->Tint[0], 896);
    EXPECT_EQ(a.LightConvert->Tint[1], 992);
    // The tint stored is the computed one, not the quantised.
    EXPECT_EQ(a.TintRed, 900);
    EXPECT_EQ(a.TintGreen, 1000);

    // Lighting again keeps the converter and its count; asking changes nothing.
    a.Set_Light(nullptr, 0, 0, 0, 0, 0);
    LightConvertClass* asked = nullptr;
    int32_t values[5] = {};
    a.Get_Light(asked, values[0], values[1], values[2], values[3], values[4]);
    EXPECT_EQ(asked, a.LightConvert);
    EXPECT_EQ(a.LightConvert->UseCount, 2);

    // Another tint moves the cell to another converter.
    Scenario->Red = 50;
    // Get_Light hands out the converter for the new tint without counting a user or changing b.
    // The Set_Light that follows makes the move, taking one from the old count and adding one to
    // the new.
    b.Get_Light(asked, values[0], values[1], values[2], values[3], values[4]);
    EXPECT_NE(asked, b.LightConvert);
    EXPECT_EQ(a.LightConvert->UseCount, 2);
    b.Set_Light(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(b.LightConvert, asked);
    EXPECT_EQ(a.LightConvert->UseCount, 1);
    EXPECT_EQ(asked->UseCount, 1);

    // A given converter is stored with the values given and its tint.
    b.Set_Light(a.LightConvert, 0x8000, 7, 600, 300, 400);
    EXPECT_EQ(a.LightConvert->UseCount, 2);
    // Relies on a converter outliving its last user, since the count is read after b has left it.
    EXPECT_EQ(asked->UseCount, 0);
    EXPECT_EQ(b.LightScale, 0x8000);
    EXPECT_EQ(b.SourceLight, 7);
    EXPECT_EQ(b.DrawIntensity, 300);
    // Taken from the converter's quantised tint, unlike the computed 900 kept by a.
    EXPECT_EQ(b.TintRed, 896);

    // Outside a game releases keep the counts.
    GameActive = false;
    CellClass::Remove_Converter_User(a.LightConvert);
    EXPECT_EQ(a.LightConvert->UseCount, 2);
}

TEST_F(CellLightTest, ADeletedCellReleasesItsConverterDuringAGame)
{
    GameActive = true;
    LightConvertClass* neutral = TileLightConverts[0];
    // The count is compared with its starting value, so the test does not depend on how many users
    // the converter already has.
    const int32_t before = neutral->UseCount;
    TheMap[Middle()]->Light_Convert();
    EXPECT_EQ(neutral->UseCount, before + 1);
    TheMap.Free_Cells();
    EXPECT_EQ(neutral->UseCount, before);
}

TEST_F(CellLightTest, WithoutATileSurfaceTheValuesAreStoredAlone)
{
    Drop_Tile_Light_Converts();
    delete TileSurface;
    TileSurface = nullptr;
    // Red 150 becomes the scale, 1.5 * 65536 = 98304. Green is 1000 * 100 / 150 = 666, cut and not
    // rounded, and the drawn intensity is 1000 * 1.5 = 1500.
    Scenario->Red = 150;
    CellClass& cell = *TheMap[Middle()];
    EXPECT_EQ(cell.Light_Convert(), nullptr);
    EXPECT_EQ(cell.TintRed, 1000);
    EXPECT_EQ(cell.TintGreen, 666);
    EXPECT_EQ(cell.LightScale, 98304);
    EXPECT_EQ(cell.DrawIntensity, 1500);
}

TEST_F(CellLightTest, RefreshIntensityReappliesAmbientAndLevel)
{
    Scenario->Level = 32;
    CellClass& cell = *TheMap[Middle()];
    cell.Level = 2;
    struct Case {
        int32_t Source, Scale, Ambient, Intensity, Draw, Deck;
    };
    // Intensity is the source plus ten times the ambient plus 64 for the level: 200 + 500 + 64 =
    // 764. The scale applies only to the draw and deck values, so 0x8000 halves 1064 to 532, and
    // 0x20000 would give 2128 but stops at 2000. In the last row -600 + 64 is held at 0.
    const Case cases[] = {
        {0, 0x10000, 100, 1064, 1064, 1192},
        {0, 0x8000, 100, 1064, 532, 596},
        {200, 0x10000, 50, 764, 764, 892},
        {0, 0x20000, 100, 1064, 2000, 2000},
        {0, 0x10000, 0, 64, 64, 192},
        {-600, 0x10000, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        cell.SourceLight = int16_t(c.Source);
        cell.LightScale = c.Scale;
        Scenario->Ambient = c.Ambient;
        // The scenario's tint would give another value, so finding 700 afterwards shows that a
        // refresh leaves the tint alone.
        cell.TintRed = 700;
        cell.Refresh_Intensity();
        EXPECT_EQ(cell.Intensity, c.Intensity) << c.Source << " " << c.Scale;
        EXPECT_EQ(cell.DrawIntensity, c.Draw) << c.Source << " " << c.Scale;
        EXPECT_EQ(cell.DeckIntensity, c.Deck) << c.Source << " " << c.Scale;
        EXPECT_EQ(cell.TintRed, 700);
    }
}

TEST_F(CellLightTest, TheDisplayRelightsEveryCell)
{
    GameMap.Reset_Cell_Lighting();
    int32_t cells = 0;
    // The map holds the position of the walk itself, so each pass must rewind it first.
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        EXPECT_EQ(cell->LightConvert, TileLightConverts[0]);
        ++cells;
    }
    // Without this an empty map would pass, as the loop would check nothing.
    EXPECT_GT(cells, 0);

    Scenario->Ambient = 50;
    GameMap.Update_All_Cells();
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        EXPECT_EQ(cell->Intensity, 500);
    }
}

// While the storm's questions are unanswered the scenario's own pair
// applies; each answer picks its pair once given.
TEST_F(CellLightTest, LevelTermFollowsTheStormAnswers)
{
    // The hooks are global, so they are copied here and put back at the end for the tests that
    // follow.
    const StormLightingHooks saved = StormLighting;
    StormLighting.LightningStorm_Is_Active = nullptr;
    StormLighting.LightningStorm_Check_State = nullptr;
    Scenario->Level = 10;
    Scenario->IonLevel = 20;
    Scenario->IonGround = 0;
    Scenario->StormLighting[4] = 0;
    Scenario->StormLighting[5] = 30;
    CellClass& cell = *TheMap[Middle()];
    cell.Level = 1;
    EXPECT_EQ(Computed(cell).Intensity, 1010);

    // Static, so that the lambdas below can read them without a capture.
    static bool active = false;
    static bool state_one = false;
    StormLighting.LightningStorm_Is_Active = [] { return active; };
    StormLighting.LightningStorm_Check_State = [] { return state_one; };
    state_one = true;
    EXPECT_EQ(Computed(cell).Intensity, 1030);
    active = true;
    // An active storm wins over the state answer, which is still true: the level term is 20 from
    // IonLevel, not the 30 of the scenario's StormLighting.
    EXPECT_EQ(Computed(cell).Intensity, 1020);
    StormLighting = saved;
}

}  // namespace
