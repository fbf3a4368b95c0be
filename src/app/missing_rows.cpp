/*
 * Gathers, for each registered table or list, the rows it reports as missing, together with the
 * work each belongs to, and turns them into sorted text lines. LISTS holds one entry per list: a
 * table name, the name of the list function and a builder that answers RowOwner pairs. Lists that
 * report bare names get their owners from With_Owners or Audio_Rows_With_Owners, and those with
 * their own entry type go through Field_Pairs. Missing_Row_Lists hands out the entries, while
 * Missing_Row_Lines runs each builder and filters by owner.
 */
#include "app/missing_rows.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "ai/base_layout_rows.h"
#include "ai/base_rows.h"
#include "ai/house_ai_rows.h"
#include "ai/house_end_rows.h"
#include "ai/house_helper_rows.h"
#include "ai/house_rows.h"
#include "ai/house_takeover_rows.h"
#include "ai/super_fire_rows.h"
#include "ai/super_rows.h"
#include "ai/team_rows.h"
#include "ai/team_script_rows.h"
#include "app/entry.h"
#include "app/repaint.h"
#include "app/setup_rows.h"
#include "app/shell_rows.h"
#include "audio/audio_engine.h"
#include "display/map_mouse_rows.h"
#include "display/map_section_rows.h"
#include "display/screen_rows.h"
#include "display/spotlight.h"
#include "display/tactical_pass2.h"
#include "display/tactical_pick.h"
#include "display/tactical_overlays.h"
#include "game/chat_rows.h"
#include "game/event_rows.h"
#include "game/game_crc.h"
#include "game/game_loop.h"
#include "game/logic.h"
#include "game/main_game.h"
#include "game/frame_sync.h"
#include "game/main_loop.h"
#include "game/net_frame.h"
#include "game/queue_ai.h"
#include "game/reconnect.h"
#include "game/selection.h"
#include "locomotion/drive_rows.h"
#include "map/cell_draw.h"
#include "map/map_rows.h"
#include "map/objects/fogged_object.h"
#include "map/objects/overlay.h"
#include "map/theater/theater_rows.h"
#include "net/modes/mode_rows.h"
#include "net/modes/start_force_rows.h"
#include "mapgen/rmg_generate.h"
#include "mapgen/rmg_settings.h"
#include "net/session/connection_loss.h"
#include "net/session/session.h"
#include "net/transport/connection.h"
#include "objects/effects/particle_system_rows.h"
#include "objects/core/capture_manager.h"
#include "objects/core/detach.h"
#include "objects/core/foot_cells_rows.h"
#include "objects/core/foot_click_rows.h"
#include "objects/core/foot_mission_rows.h"
#include "objects/core/foot_move_rows.h"
#include "objects/core/object_rows.h"
#include "objects/core/save_game.h"
#include "objects/core/techno_action_rows.h"
#include "objects/core/techno_ai_rows.h"
#include "objects/core/techno_damage.h"
#include "objects/core/techno_draw_rows.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_misc_rows.h"
#include "objects/core/techno_order_rows.h"
#include "objects/core/techno_overlay_rows.h"
#include "objects/core/techno_owner_rows.h"
#include "objects/core/techno_persist_rows.h"
#include "objects/core/techno_rows.h"
#include "objects/core/techno_sight_rows.h"
#include "objects/core/techno_target_rows.h"
#include "objects/core/techno_weapon_rows.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "objects/effects/combat_rows.h"
#include "objects/effects/voxel_anim.h"
#include "objects/units/building.h"
#include "objects/units/building_ai_rows.h"
#include "objects/units/building_service_rows.h"
#include "objects/units/building_slot_rows.h"
#include "objects/units/infantry_action_rows.h"
#include "objects/units/infantry_draw_rows.h"
#include "objects/units/infantry_step_rows.h"
#include "objects/units/unit.h"
#include "objects/units/unit_ai_rows.h"
#include "objects/units/unit_fire_rows.h"
#include "objects/units/unit_harvest_rows.h"
#include "objects/units/unit_missions_rows.h"
#include "objects/units/unit_reaction_rows.h"
#include "online/tournament/packet.h"
#include "rules/overlay_type.h"
#include "rules/rules_steps.h"
#include "rules/smudge_type.h"
#include "rules/techno_type_rows.h"
#include "rules/terrain_type.h"
#include "scenario/mp_setup.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_ini_rows.h"
#include "scenario/scenario_rows.h"
#include "scenario/scenario_start.h"
#include "scenario/t_action.h"
#include "scenario/trigger_rows.h"
#include "ui/dialogs/dialog_rows.h"
#include "ui/ownrdraw/owner_draw_rows.h"
#include "ui/progress_screen.h"

namespace {

// The audio engine sits below the game and names no owners: its speech,
// taunt and music steps belong with the speech and music work, and the audio
// events and effects with the sound definitions.
std::vector<RowOwner> Audio_Rows_With_Owners()
{
    constexpr const char* SOUNDS = "Sound definitions, audio events, play lists, sound effects";
    constexpr const char* SPEECH = "Speech, music themes, audio content";
    // Compares only as many characters as the prefix has: "VoxClass_" tests the first nine,
    // whatever follows them. A row shorter than the prefix fails at its terminator.
    const auto starts = [](const char* row, const char* prefix) {
        return std::strncmp(row, prefix, std::strlen(prefix)) == 0;
    };
    std::vector<RowOwner> missing;
    for (const char* row : Audio_Missing_Rows()) {
        // The default for a row with neither prefix. A speech or music row under a new prefix
        // would be listed with the sounds until the test below learns it.
        const char* owner = SOUNDS;
        if (starts(row, "VoxClass_") || starts(row, "ThemeClass_")) {
            owner = SPEECH;
        }
        // The owner goes in as a pointer to a literal, which outlives the returned list.
        missing.push_back({row, owner});
    }
    return missing;
}

// Lists of rows by name only, each name with the work that fills it; a name
// missing here keeps an empty owner, which the tests refuse.
struct NamedOwner {
    // Compared in full with the text the list reports, capitals and spaces included: "bomb list"
    // would not match "Bomb list".
    const char* Row;
    // Passed on by pointer, so it has to be text that lasts as long as the rows built from it; the
    // entries here use literals.
    const char* Owner;
};

// Answers one pair for each reported row, in the order reported. The report decides what appears:
// an owner entry whose row is no longer missing is simply not used, so the tables below may name
// more rows than are reported at the moment. If a name stood twice in the owners, the first entry
// would win.
std::vector<RowOwner> With_Owners(const std::vector<const char*>& rows, std::span<const NamedOwner> owners)
{
    std::vector<RowOwner> missing;
    for (const char* row : rows) {
        // Compares the characters, not the pointers, because equal literals in different source
        // files need not share an address.
        const auto found = std::find_if(owners.begin(), owners.end(),
                                        [row](const NamedOwner& named) { return std::strcmp(named.Row, row) == 0; });
        // For rows "radar" and "other" with the single entry "radar" to RADAR, the result is
        // "radar" with "Radar" and "other" with null. The null is kept rather than replaced by a
        // text, so that a row nobody claimed can be told from a claimed one.
        missing.push_back({row, found != owners.end() ? found->Owner : nullptr});
    }
    return missing;
}

// Shared by the detach services and the post-load steps. Missing_Row_Lines compares the whole
// owner text, so two spellings of the same work would split its rows between two answers.
constexpr const char* EFFECTS = "Radiation sites, temporal effects, bombs, EMP, lightning storm";
constexpr const char* RADAR = "Radar";

std::vector<RowOwner> Detach_Services_With_Owners()
{
    // The array lasts only for this call, which is enough: With_Owners copies the pointers out of
    // it, and the literals behind them stay for the whole run.
    constexpr NamedOwner OWNERS[] = {
        {"bomb list", EFFECTS},
        {"kamikaze tracker", "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager"},
        {"command list", "Keyboard commands and selection/team/view commands; PCX writer"},
    };
    return With_Owners(Missing_Detach_Services(), OWNERS);
}

std::vector<RowOwner> Scenario_Rows_With_Owners()
{
    // One constant for eight of the nine rows below, so that a single owner text finds them all.
    // Sound_Suspend and Sound_Resume are counted here too, not with the audio owners above.
    constexpr const char* WINDOW =
        "Window and message layer, keyboard queue, main window, pump, IME, debug screen, command line, machine profile";
    constexpr NamedOwner OWNERS[] = {
        {"Abort_Drag_Select", WINDOW},
        {"Keyboard_Clear", WINDOW},
        {"Sound_Suspend", WINDOW},
        {"Sound_Resume", WINDOW},
        {"Set_Default_Mouse", WINDOW},
        {"Revert_Mouse_Shape", WINDOW},
        {"Full_Redraw", WINDOW},
        {"Campaign_Side", "Game initialisation, campaign list, game settings; demo content v2"},
        {"Processor_Class", WINDOW},
    };
    return With_Owners(Missing_Scenario_Rows(), OWNERS);
}

std::vector<RowOwner> Post_Load_Steps_With_Owners()
{
    // These names are steps, not table fields, and are matched in the same exact way. "storm
    // lighting" shares its owner with "bomb list" from the detach services, so asking for EFFECTS
    // brings both when both are missing.
    constexpr NamedOwner OWNERS[] = {{"radar", RADAR}, {"storm lighting", EFFECTS}};
    return With_Owners(Missing_Post_Load_Steps(), OWNERS);
}

// A list whose entries name their row and owner in fields of their own.
template <auto list, auto row, auto owner>
std::vector<RowOwner> Field_Pairs()
{
    // The list function and the two member pointers are template arguments, fixed at compile time.
    // Each use is therefore a plain function without parameters, which fits the builder place in
    // LISTS just as the hand-written ones do.
    std::vector<RowOwner> missing;
    // The loop keeps the answer of list() alive until it ends, even when it is a temporary.
    for (const auto& entry : list()) {
        // Picks the two fields through the member pointers: for Missing_Packet_Users these are
        // User as the row and Owner as the owner, for Missing_Rules_Callers Reader and Caller.
        missing.push_back({entry.*row, entry.*owner});
    }
    return missing;
}

// A table by its global and its list; the global is taken in code, so a
// renamed table stops the build instead of keeping a stale name.
#define ROW_LIST(table, list) {#table, #list, [] { static_cast<void>(&table); return list(); }}
// A list whose rows sit in no global table of their own: it stands for its
// table.
#define OWN_LIST(list) {#list, #list, list}
// Takes the builder as variable arguments because angle brackets do not group for the
// preprocessor: Field_Pairs<Missing_Packet_Users, &PacketUserOwner::User, &PacketUserOwner::Owner>
// is split at its two commas, and __VA_ARGS__ joins the pieces again.
#define OWN_LIST_BY(list, ...) {#list, #list, __VA_ARGS__}

// A list takes part only once it is entered here. ROW_LIST(AnimRows, Anim_Missing_Rows) becomes
// "AnimRows", "Anim_Missing_Rows" and a function that calls the list, so rows are gathered when
// someone asks and not when the array is set up. AudioRows and ScenarioRows are written out
// because their builders add owners; their names are plain text, which the compiler does not check
// against the tables, so a rename has to be carried over by hand.
const MissingRowList LISTS[] = {
    ROW_LIST(AnimRows, Anim_Missing_Rows),
    {"AudioRows", "Audio_Missing_Rows", Audio_Rows_With_Owners},
    ROW_LIST(BaseLayoutRows, Base_Layout_Missing_Rows),
    ROW_LIST(BasePlanRows, Base_Plan_Missing_Rows),
    ROW_LIST(BuildingAIRows, Building_AI_Missing_Rows),
    ROW_LIST(BuildingAnimRows, Building_Anim_Missing_Rows),
    ROW_LIST(BuildingServiceRows, Building_Service_Missing_Rows),
    ROW_LIST(BuildingSlotRows, Building_Slot_Missing_Rows),
    ROW_LIST(BulletRows, Bullet_Missing_Rows),
    ROW_LIST(CallBackRows, Call_Back_Missing_Rows),
    ROW_LIST(CellDrawRows, Cell_Draw_Missing_Rows),
    ROW_LIST(ChatRows, Chat_Missing_Rows),
    ROW_LIST(ClearScenarioRows, Clear_Scenario_Missing_Rows),
    ROW_LIST(ConnectionLossRows, Connection_Loss_Missing_Rows),
    ROW_LIST(ConnectionRows, Missing_Connection_Rows),
    ROW_LIST(CombatRows, Combat_Missing_Rows),
    ROW_LIST(DialogRows, Dialog_Missing_Rows),
    ROW_LIST(DriveRows, Drive_Missing_Rows),
    ROW_LIST(EventRows, Event_Missing_Rows),
    ROW_LIST(FoggedRows, Fogged_Missing_Rows),
    ROW_LIST(FootCellRows, Foot_Cells_Missing_Rows),
    ROW_LIST(FootClickRows, Foot_Click_Missing_Rows),
    ROW_LIST(FootMissionRows, Foot_Mission_Missing_Rows),
    ROW_LIST(FootMoveRows, Foot_Move_Missing_Rows),
    ROW_LIST(GameModeRows, Game_Mode_Missing_Rows),
    ROW_LIST(GlintRows, Glint_Missing_Rows),
    ROW_LIST(HouseAIRows, House_AI_Missing_Rows),
    ROW_LIST(HouseEndRows, House_End_Missing_Rows),
    ROW_LIST(HouseHelperRows, House_Helper_Missing_Rows),
    ROW_LIST(HouseRows, House_Missing_Rows),
    ROW_LIST(HouseTakeoverRows, House_Takeover_Missing_Rows),
    ROW_LIST(InfantryActionRows, Infantry_Action_Missing_Rows),
    ROW_LIST(InfantryDrawRows, Infantry_Draw_Missing_Rows),
    ROW_LIST(InfantryStepRows, Infantry_Step_Missing_Rows),
    ROW_LIST(LogicRows, Logic_Missing_Rows),
    ROW_LIST(MPSetupRows, MP_Setup_Missing_Rows),
    ROW_LIST(FrameSyncRows, Frame_Sync_Missing_Rows),
    ROW_LIST(MainGameRows, Main_Game_Missing_Rows),
    ROW_LIST(MainLoopRows, Main_Loop_Missing_Rows),
    ROW_LIST(MapMouseRows, Map_Mouse_Missing_Rows),
    ROW_LIST(MapRows, Map_Missing_Rows),
    ROW_LIST(MapSectionRows, Map_Section_Missing_Rows),
    ROW_LIST(NetFrameRows, Net_Frame_Missing_Rows),
    ROW_LIST(ObjectRows, Object_Missing_Rows),
    ROW_LIST(OverlayMarks, Overlay_Mark_Missing_Rows),
    ROW_LIST(OverlayRows, Overlay_Type_Missing_Rows),
    ROW_LIST(OwnerDrawRows, Owner_Draw_Missing_Rows),
    ROW_LIST(ParticleSystemRows, Particle_System_Missing_Rows),
    ROW_LIST(ProgressRows, Progress_Missing_Rows),
    ROW_LIST(RMGDialogRows, RMG_Dialog_Missing_Rows),
    ROW_LIST(RMGRows, RMG_Missing_Rows),
    ROW_LIST(ReconnectRows, Reconnect_Missing_Rows),
    ROW_LIST(RepaintRows, Repaint_Missing_Rows),
    ROW_LIST(RulesSaveRows, Missing_Rules_Save_Rows),
    ROW_LIST(SaveGameRows, Save_Game_Missing_Rows),
    ROW_LIST(ScenarioINIRows, Scenario_INI_Missing_Rows),
    {"ScenarioRows", "Missing_Scenario_Rows", Scenario_Rows_With_Owners},
    ROW_LIST(ScenarioStartRows, Scenario_Start_Missing_Rows),
    ROW_LIST(ScreenRows, Screen_Missing_Rows),
    ROW_LIST(SelectionRows, Selection_Missing_Rows),
    ROW_LIST(SessionRows, Session_Missing_Rows),
    ROW_LIST(SetupRows, Missing_Setup_Rows),
    ROW_LIST(ShellRows, Missing_Shell_Rows),
    ROW_LIST(ShutdownRows, Shutdown_Missing_Rows),
    ROW_LIST(SmudgeRows, Smudge_Type_Missing_Rows),
    ROW_LIST(StartForceRows, Start_Force_Missing_Rows),
    ROW_LIST(SuperFireRows, Super_Fire_Missing_Rows),
    ROW_LIST(SuperRows, Super_Missing_Rows),
    ROW_LIST(TActionRows, TAction_Missing_Rows),
    ROW_LIST(TacticalPass2Rows, Tactical_Pass2_Missing_Rows),
    ROW_LIST(TacticalPickRows, Tactical_Pick_Missing_Rows),
    ROW_LIST(TeamRows, Team_Missing_Rows),
    ROW_LIST(TeamScriptRows, Team_Script_Missing_Rows),
    ROW_LIST(TechnoAIRows, Techno_AI_Missing_Rows),
    ROW_LIST(TechnoActionRows, Techno_Action_Missing_Rows),
    ROW_LIST(TechnoDamageRows, Techno_Damage_Missing_Rows),
    ROW_LIST(TechnoDrawRows, Techno_Draw_Missing_Rows),
    ROW_LIST(TechnoFireRows, Techno_Fire_Missing_Rows),
    ROW_LIST(TechnoLifeRows, Techno_Life_Missing_Rows),
    ROW_LIST(TechnoMiscRows, Techno_Misc_Missing_Rows),
    ROW_LIST(TechnoOrderRows, Techno_Order_Missing_Rows),
    ROW_LIST(TechnoOverlayRows, Techno_Overlay_Missing_Rows),
    ROW_LIST(TechnoOwnerRows, Techno_Owner_Missing_Rows),
    ROW_LIST(TechnoPersistRows, Techno_Persist_Missing_Rows),
    ROW_LIST(TechnoRows, Techno_Type_Missing_Rows),
    ROW_LIST(TechnoSightRows, Techno_Sight_Missing_Rows),
    ROW_LIST(TechnoTargetRows, Techno_Target_Missing_Rows),
    ROW_LIST(TechnoWeaponRows, Techno_Weapon_Missing_Rows),
    ROW_LIST(TerrainRows, Terrain_Type_Missing_Rows),
    ROW_LIST(TheaterRows, Theater_Missing_Rows),
    ROW_LIST(TriggerRows, Trigger_Missing_Rows),
    ROW_LIST(UnitAIRows, Unit_AI_Missing_Rows),
    ROW_LIST(UnitFireRows, Unit_Fire_Missing_Rows),
    ROW_LIST(UnitHarvestRows, Unit_Harvest_Missing_Rows),
    ROW_LIST(UnitMissionRows, Unit_Mission_Missing_Rows),
    ROW_LIST(UnitReactionRows, Unit_Reaction_Missing_Rows),
    ROW_LIST(UnitRows, Unit_Missing_Rows),
    ROW_LIST(VoxelAnimRows, Voxel_Anim_Missing_Rows),
    // Lists whose rows sit in no global table.
    OWN_LIST(Capture_Missing_Callers),
    OWN_LIST_BY(Missing_Detach_Services, Detach_Services_With_Owners),
    OWN_LIST_BY(Missing_Packet_Users,
                Field_Pairs<Missing_Packet_Users, &PacketUserOwner::User, &PacketUserOwner::Owner>),
    OWN_LIST_BY(Missing_Post_Load_Steps, Post_Load_Steps_With_Owners),
    OWN_LIST(Missing_Queue_Rows),
    OWN_LIST_BY(Missing_Rules_Callers, Field_Pairs<Missing_Rules_Callers, &RulesCaller::Reader, &RulesCaller::Caller>),
    OWN_LIST(Missing_Sync_Dump_Rows),
    OWN_LIST(RMG_Missing_Steps),
    OWN_LIST(Scenario_Read_Missing_Steps),
    OWN_LIST(Scenario_Write_Missing_Steps),
    OWN_LIST(Spot_Light_Missing_Callers),
    OWN_LIST(TAction_Missing_Actions),
};

#undef OWN_LIST
#undef OWN_LIST_BY
#undef ROW_LIST

}  // namespace

// The span views an array that lives as long as the program, so callers may keep it. It gives the
// builders, not the rows: each call of an entry's Rows gathers them anew.
std::span<const MissingRowList> Missing_Row_Lists()
{
    return LISTS;
}

// A null owner selects every row; any other text must equal the row's owner exactly, so part of an
// owner's name finds nothing. An empty text selects the rows without an owner. Asking for "Radar"
// while the radar step is missing gives a line with Missing_Post_Load_Steps, radar and Radar,
// separated by tabs.
std::vector<std::string> Missing_Row_Lines(const char* owner)
{
    std::vector<std::string> lines;
    for (const MissingRowList& list : LISTS) {
        for (const RowOwner& row : list.Rows()) {
            // Neither strcmp nor the joining of strings accepts a null pointer, so a row without
            // an owner is treated as having an empty one from here on.
            const char* row_owner = row.Owner != nullptr ? row.Owner : "";
            if (owner == nullptr || std::strcmp(owner, row_owner) == 0) {
                // The first part is made a std::string so that each + joins text instead of moving
                // a pointer. The line always has both tabs, and one without an owner ends in the
                // second, so a reader can split it into three fields in each case.
                lines.push_back(std::string(list.Table) + '\t' + row.Row + '\t' + row_owner);
            }
        }
    }
    // Makes the result independent of the order of LISTS and of the rows within a list. The table
    // name leads each line and a tab sorts before letters, so the lines of one table stay
    // together; equal lines are all kept.
    std::sort(lines.begin(), lines.end());
    return lines;
}
