// The overlay types: the [OverlayTypes] list, their rules and art sections
// and their pictures. Maps store overlay numbers, so the list's order is
// frozen: new overlays go at its end, after the first OVERLAY_COUNT.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content_internal.h"
#include "graphics/shape/shape_writer.h"
#include "io/text/game_ini.h"

namespace content {
namespace {

constexpr int32_t OVERLAY_COUNT = 240;
// The frames' radar colour; the resource runs 127-138 and 147-158 store
// green and blue the other way round.
constexpr uint8_t OverlayRadar[3] = {10, 20, 30};
// Every frame is this small box: overlays are drawn by the cells later.
constexpr int FRAME_WIDTH = 24;
constexpr int FRAME_HEIGHT = 12;

// The wooden, steel and water crates, in that order.
constexpr const char* CrateIds[] = {"WCRATE", "SCRATE", "WWCRATE"};

struct RunOf {
    int32_t First;
    int32_t Count;
    const char* Prefix;
    Rows Rules;
    int32_t Frames;
};

// Numbered runs: the resource's four kinds of 12 flat images of the growth
// stages, three of them followed by 8 ramp images (two for each ramp
// 1..4); the two overlay bridge sets.
const RunOf Runs[] = {
    {27, 12, "XEL", {{"Xelorite", "yes"}}, 12},
    {74, 28, "LOBRDG", {{"Land", "Road"}}, 1},
    {102, 20, "XELB", {{"Xelorite", "yes"}}, 12},
    {127, 20, "XELC", {{"Xelorite", "yes"}}, 12},
    {147, 20, "XELD", {{"Xelorite", "yes"}}, 12},
    {205, 28, "LOBRDB", {{"Land", "Road"}}, 1},
};

std::string Numbered(const char* prefix, int32_t n)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%s%02d", prefix, int(n));
    return text;
}

std::string Plain_Id(int32_t index)
{
    char text[16];
    std::snprintf(text, sizeof(text), "OVL%03d", int(index));
    return text;
}

std::vector<OverlayPlanRow> Build_Plan()
{
    std::vector<OverlayPlanRow> plan(static_cast<size_t>(OVERLAY_COUNT));
    for (int32_t i = 0; i < OVERLAY_COUNT; ++i) {
        plan[size_t(i)].Id = Plain_Id(i);
    }
    const auto set = [&plan](int32_t index, std::string id, Rows rules, Rows art, int32_t frames) {
        OverlayPlanRow& row = plan[size_t(index)];
        row.Id = std::move(id);
        row.Rules = std::move(rules);
        row.Art = std::move(art);
        row.Frames = frames;
    };
    // Walls: 16 joins per damage level.
    set(0, "SBAG", {{"Wall", "yes"}, {"Land", "Wall"}, {"Strength", "150"}, {"Armor", "wood"}}, {{"DamageLevels", "2"}},
        32);
    set(2, "CYCL", {{"Wall", "yes"}, {"Land", "Wall"}, {"Strength", "300"}, {"Armor", "concrete"}},
        {{"DamageLevels", "3"}}, 48);
    set(26, "FENC", {{"Wall", "yes"}, {"Land", "Wall"}, {"Strength", "100"}, {"Crushable", "yes"}, {"Armor", "wood"}},
        {}, 16);
    // Bridge decks: the high bridge's two and the wood bridge's two. The
    // ground under a deck keeps its own land; the deck is walked through
    // the bridge links.
    for (const auto& [index, id] : {std::pair<int32_t, const char*>{24, "BRIDGE1"}, {25, "BRIDGE2"},
                                    {237, "BRIDGEB1"}, {238, "BRIDGEB2"}}) {
        set(index, id, {{"Land", "Road"}, {"Strength", "1000"}, {"NoUseTileLandType", "no"}}, {}, 1);
    }
    for (const RunOf& run : Runs) {
        for (int32_t n = 0; n < run.Count; ++n) {
            set(run.First + n, Numbered(run.Prefix, n + 1), run.Rules, {}, run.Frames);
        }
    }
    // An overlay bridge's broken sections (the last two of each set) leave
    // the water open.
    for (const int32_t broken : {100, 101, 231, 232}) {
        plan[size_t(broken)].Rules = {{"Land", "Water"}};
    }
    set(126, "VEINS", {{"IsVeins", "yes"}, {"Land", "Rough"}}, {}, 1);
    // The veinhole and the ground around it.
    set(167, "VEINHOLE", {{"IsVeinholeMonster", "yes"}, {"Land", "Rock"}}, {}, 1);
    set(178, "VEINHOLEDUMMY", {{"Land", "Rock"}}, {}, 1);
    // The crates [CrateRules] names, after the frozen numbers.
    for (const char* id : CrateIds) {
        plan.push_back({id, {{"Crate", "yes"}}, {}, 1});
    }
    return plan;
}

}  // namespace

const std::vector<OverlayPlanRow>& Overlay_Plan()
{
    static const std::vector<OverlayPlanRow> plan = Build_Plan();
    return plan;
}

void Put_Overlay_Types(GameINIClass& rules, GameINIClass& art)
{
    const std::vector<OverlayPlanRow>& plan = Overlay_Plan();
    for (size_t i = 0; i < plan.size(); ++i) {
        rules.Put_String("OverlayTypes", std::to_string(i).c_str(), plan[i].Id.c_str());
    }
    for (const OverlayPlanRow& row : plan) {
        const char* const id = row.Id.c_str();
        // The picture is named after the type.
        Rows own = {{"Image", row.Id}};
        own.insert(own.end(), row.Rules.begin(), row.Rules.end());
        for (TypeTable table : {TypeTable::OVERLAY_OBJECT, TypeTable::OVERLAY}) {
            Put_Type_Section(rules, id, Type_Keys(table), Type_Starts(table), own);
        }
        for (TypeTable table : {TypeTable::OBJECT_ART, TypeTable::OVERLAY_ART}) {
            Put_Type_Section(art, id, Type_Keys(table), Type_Starts(table), row.Art);
        }
    }
}

bool Add_Overlay_Art(FileList& out, std::string* error)
{
    for (const OverlayPlanRow& row : Overlay_Plan()) {
        // The pictures, then as many shadows: the lower half in the shadow
        // colour 1, with no radar colour.
        std::vector<ShapeFrameImage> frames(size_t(row.Frames) * 2);
        for (size_t f = 0; f < frames.size(); ++f) {
            ShapeFrameImage& frame = frames[f];
            frame.Width = FRAME_WIDTH;
            frame.Height = FRAME_HEIGHT;
            if (f < size_t(row.Frames)) {
                std::copy(std::begin(OverlayRadar), std::end(OverlayRadar), frame.RadarColor);
                frame.Pixels.assign(size_t(FRAME_WIDTH * FRAME_HEIGHT), uint8_t(16 + f));
                continue;
            }
            frame.Pixels.assign(size_t(FRAME_WIDTH * FRAME_HEIGHT), 0);
            std::fill(frame.Pixels.begin() + FRAME_WIDTH * (FRAME_HEIGHT / 2), frame.Pixels.end(), uint8_t(1));
        }
        std::vector<uint8_t> bytes;
        if (!Build_Shape_Image(FRAME_WIDTH, FRAME_HEIGHT, frames, bytes)) {
            if (error != nullptr) *error = row.Id + ".SHP could not be written";
            return false;
        }
        out.push_back({row.Id + ".SHP", std::move(bytes)});
    }
    return true;
}

}  // namespace content
