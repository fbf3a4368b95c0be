#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "foundation/vector.h"
#include "foundation/wide_char.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

class CommaTokens;
class GameINIClass;

// What a trigger action does, by the number scenario files carry.
enum TActionType : int32_t {
    ACTION_NONE = 0,
    ACTION_WINNER_IS = 1,
    ACTION_LOSER_IS = 2,
    ACTION_HOUSE_STARTED = 3,
    ACTION_CREATE_TEAM = 4,
    ACTION_DESTROY_TEAMS = 5,
    ACTION_ALL_HUNT = 6,
    ACTION_REINFORCE = 7,
    ACTION_DROP_ZONE_FLARE = 8,
    ACTION_HOUSE_AI_STATE = 9,
    ACTION_PLAY_MOVIE = 10,
    ACTION_TEXT = 11,
    ACTION_DESTROY_TRIGGER = 12,
    ACTION_HOUSE_ALERTED = 13,
    ACTION_CHANGE_OWNER_ATTACHED = 14,
    ACTION_NONE_15 = 15,
    ACTION_REVEAL_ALL = 16,
    ACTION_REVEAL_AROUND = 17,
    ACTION_REVEAL_ZONE = 18,
    ACTION_PLAY_SOUND = 19,
    ACTION_PLAY_MUSIC = 20,
    ACTION_PLAY_SPEECH = 21,
    ACTION_FORCE_TRIGGER = 22,
    ACTION_TIMER_START = 23,
    ACTION_TIMER_STOP = 24,
    ACTION_TIMER_EXTEND = 25,
    ACTION_TIMER_SHORTEN = 26,
    ACTION_TIMER_SET = 27,
    ACTION_SET_GLOBAL = 28,
    ACTION_CLEAR_GLOBAL = 29,
    ACTION_HOUSE_AI_ACTIVE = 30,
    ACTION_REGROW_SHROUD = 31,
    ACTION_DESTROY_ATTACHED = 32,
    ACTION_SUPER_ENABLE_ONCE = 33,
    ACTION_SUPER_ENABLE = 34,
    ACTION_SET_HOUSE_WORD = 35,
    ACTION_CHANGE_HOUSE_OWNER = 36,
    ACTION_MAKE_ALLIES = 37,
    ACTION_MAKE_ENEMIES = 38,
    ACTION_NONE_39 = 39,
    ACTION_SET_MAP_AREA = 40,
    ACTION_PLAY_ANIM = 41,
    ACTION_WEAPON_EXPLOSION = 42,
    ACTION_PLAY_VOXEL_ANIM = 43,
    ACTION_LIGHTNING_STORM = 44,
    ACTION_STOP_LIGHTNING_STORM = 45,
    ACTION_LOCK_INPUT = 46,
    ACTION_UNLOCK_INPUT = 47,
    ACTION_PAN_TO_WAYPOINT = 48,
    ACTION_ZOOM_IN = 49,
    ACTION_ZOOM_OUT = 50,
    ACTION_RESHROUD_MAP = 51,
    ACTION_SPOTLIGHT_MODE = 52,
    ACTION_ENABLE_TRIGGER = 53,
    ACTION_DISABLE_TRIGGER = 54,
    ACTION_RADAR_EVENT = 55,
    ACTION_SET_LOCAL = 56,
    ACTION_CLEAR_LOCAL = 57,
    ACTION_METEOR_SHOWER = 58,
    ACTION_CLEAR_RESOURCE_AROUND = 59,
    ACTION_SELL_ATTACHED = 60,
    ACTION_TURN_OFF_ATTACHED = 61,
    ACTION_TURN_ON_ATTACHED = 62,
    ACTION_DESTROY_BRIDGE = 63,
    ACTION_EXPLOSION_SMALL = 64,
    ACTION_EXPLOSION_MEDIUM = 65,
    ACTION_EXPLOSION_LARGE = 66,
    ACTION_PLAYER_WINS = 67,
    ACTION_PLAYER_LOSES = 68,
    ACTION_FORCE_END = 69,
    ACTION_DESTROY_TAG = 70,
    ACTION_AMBIENT_STEP = 71,
    ACTION_AMBIENT_RATE = 72,
    ACTION_AMBIENT_LEVEL = 73,
    ACTION_AITRIGGERS_ON = 74,
    ACTION_AITRIGGERS_OFF = 75,
    ACTION_RATIO_AITRIGGER_TEAM = 76,
    ACTION_RATIO_TEAM_AIRCRAFT = 77,
    ACTION_RATIO_TEAM_INFANTRY = 78,
    ACTION_RATIO_TEAM_UNITS = 79,
    ACTION_REINFORCE_AT = 80,
    ACTION_WAKE_ATTACHED = 81,
    ACTION_WAKE_OTHERS = 82,
    ACTION_WAKE_HARMLESS = 83,
    ACTION_WAKE_GROUP = 84,
    ACTION_VEIN_GROWTH = 85,
    ACTION_XELORITE_GROWTH = 86,
    ACTION_ICE_GROWTH = 87,
    ACTION_CREATE_PARTICLE_SYSTEM = 88,
    ACTION_REMOVE_PARTICLE_SYSTEMS = 89,
    ACTION_LIGHTNING_BOLT = 90,
    ACTION_ATTACK_FRIENDLIES_ATTACHED = 91,
    ACTION_NONE_92 = 92,
    ACTION_NONE_93 = 93,
    ACTION_ION_BLAST = 94,
    ACTION_NUKE_STRIKE = 95,
    ACTION_CHEM_STRIKE = 96,
    ACTION_TOGGLE_TRAIN_CRATE = 97,
    ACTION_PLAY_SOUND_RANDOM_WAYPOINT = 98,
    ACTION_PLAY_SOUND_AT_WAYPOINT = 99,
    ACTION_PLAY_RADAR_MOVIE = 100,
    ACTION_CONCEAL_AROUND = 101,
    ACTION_LIGHTNING_STORM_AT = 102,
    ACTION_TIMER_TEXT = 103,
    ACTION_TEAM_MEMBER_FLAGS = 104,
    ACTION_TEAM_TALK_BUBBLE = 105,
    ACTION_SET_TECH_LEVEL = 106,
    ACTION_REINFORCE_TELEPORT = 107,
    ACTION_PLACE_CRATE = 108,
    ACTION_CURTAIN_AT = 109,
    ACTION_FREEZE_COUNTDOWN = 110,
    ACTION_EVACUATE_ATTACHED = 111,
    ACTION_JUMP_TO_WAYPOINT = 112,
    ACTION_HOUSE_CHEER = 113,
    ACTION_SIDEBAR_TAB = 114,
    ACTION_FLASH_CAMEO = 115,
    ACTION_STOP_SOUND_AT_WAYPOINT = 116,
    ACTION_PLAY_RADAR_MOVIE_FREEZE = 117,
    ACTION_COUNT = 118,
};

// How the third and eighth fields of an action line are read.
enum TActionArgument : int32_t {
    ARG_NUMBER = 0,            // Value; waypoint letters
    ARG_TEAM_TYPE = 1,         // TeamType; waypoint letters
    ARG_TRIGGER_TYPE = 2,      // TriggerType; waypoint letters
    ARG_TAG_TYPE = 3,          // TagType; waypoint letters
    ARG_TEXT = 4,              // Text; waypoint letters
    ARG_TEAM_TYPE_NUMBER = 5,  // TeamType; Value
    ARG_SPEECH = 6,            // speech name as Value; waypoint letters
    ARG_SOUND = 7,             // sound name as Value; waypoint letters
    ARG_THEME = 8,             // theme name as Value; waypoint letters
    ARG_TWO_NUMBERS = 9,       // Value; Value2
};

// One thing a trigger does when it fires. The actions of a trigger type are
// chained through Next in line order; every action is listed in TActions.
//
// Line: "action,kind,argument,p1,p2,p3,p4,last" inside the trigger type's
// "Actions" entry. "1,0,5,0,0,0,0,A" names the winner country 5 at
// waypoint A; "4,1,01000000,0,0,0,0,B" makes a team of that team type at
// waypoint B; "106,9,7,0,0,0,0,12" holds the two numbers 7 and 12. A type
// argument of fewer than three characters is the type's index in its
// registry (null past the end), a longer one its ID, found or made.
//
// Saved record after the common part: Next, Action, TeamType, Params,
// Waypoint, Value2, TagType, TriggerType, Text, Value.
class TActionClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("4F0EC392-0A55-11D2-ACA7-006008055BB5");
    static constexpr int32_t TEXT_LENGTH = 32;
    // Room for the longest line an action writes.
    static constexpr int32_t LINE_LENGTH = 256;

    TActionClass();
    ~TActionClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Next takes the removed action's Next; the type pointers let go.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_ACTION; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The common part, Next's ID (when set), Action, the IDs of TeamType,
    // TagType and TriggerType (each when set), Value.
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return HeapIndex; }

    // The action's eight fields from the running split; a field that is
    // not there leaves what the action held.
    void Read_INI(CommaTokens& tokens);
    // Appends the eight fields to the text in the line buffer.
    void Write_INI(char* line, int32_t size) const;
    // The kind the line is written with: by the number, and kind 0 when
    // the pointer that kind names is null.
    int32_t Written_Kind() const;

    // Does the action for the trigger's house, the object that sprang it
    // (an inactive one counts as none) and its cell. True unless the
    // action says otherwise; numbers outside 1 to 117 do nothing.
    bool operator()(HouseClass* house, ObjectClass* object, TriggerClass* trigger, const Cell& cell);

    // ATTACH_OBJECT for the actions on the objects the trigger is attached
    // to, else 0.
    int32_t Attaches_To() const;
    // As the reader takes a text; null empties it.
    void Set_Text(const char* text);
    // Null while empty.
    const char* Get_Text() const;

    // Whether the dispatcher does the action yet; the others answer true.
    static bool Is_Built(int32_t action);
    static const char* Name_Of(int32_t action);

    int32_t HeapIndex = -1;
    TActionClass* Next = nullptr;
    int32_t Action = ACTION_NONE;
    TeamTypeClass* TeamType = nullptr;
    int32_t Params[4] = {};
    int32_t Waypoint = 0;
    int32_t Value2 = 0;
    TagTypeClass* TagType = nullptr;
    TriggerTypeClass* TriggerType = nullptr;
    char Text[TEXT_LENGTH] = {};
    int32_t Value = 0;
};

// Every action.
extern DynamicVectorClass<TActionClass*> TActions;

// The mission's flow: ends, timers, variables, messages, sounds, the
// triggers and tags, and the scenario's switches (t_action_flow.cpp).
bool TAction_Mission_End(const TActionClass& action);
bool TAction_Movie(const TActionClass& action);
bool TAction_Message(const TActionClass& action);
bool TAction_Sound(const TActionClass& action);
bool TAction_Timer(const TActionClass& action);
bool TAction_Variable(const TActionClass& action);
bool TAction_Triggers(const TActionClass& action);
bool TAction_Switch(const TActionClass& action);

// The chain in order, each action once, at most TActions.Count() of them.
std::vector<TActionClass*> TAction_Chain(const TActionClass* first);

// Services of other parts of the game that actions call. While an entry is
// null its service is off: the action changes the game state it owns and
// nothing is shown or heard.
struct TActionStepRows {
    // A full-screen movie of the rules' list; set by the program's start-up,
    // where the movie players link.
    void (*Play_Movie)(int32_t number, int32_t theme, bool clear_after, bool stretch_allowed,
                       bool clear_before) = nullptr;
    // Movie `number` of the movie list queued for the radar, the game
    // frozen while it plays when `freeze` is set.
    void (*Queue_Radar_Movie)(int32_t number, bool freeze) = nullptr;
    // A text on the message list, in the colour scheme of that colour, for
    // `ticks` ticks.
    void (*Add_Message)(const WideChar* text, int32_t color, int32_t style, int32_t ticks) = nullptr;
    // A sound without a position; a sound kept at a coordinate with an
    // owner mask (1 for sounds that Stop_Sounds_At may stop, 0 for the
    // others); every such sound at exactly that coordinate stopped.
    void (*Play_Sound)(int32_t sound) = nullptr;
    void (*Play_Sound_At)(int32_t sound, const Coordinate& where, uint32_t owner) = nullptr;
    void (*Stop_Sounds_At)(const Coordinate& where) = nullptr;
    // The theme played when the current one ends.
    void (*Queue_Song)(int32_t theme) = nullptr;
    void (*Speak)(int32_t speech) = nullptr;
    // The mission timer's tab drawn again.
    void (*Flag_Tabs_To_Redraw)() = nullptr;
};
extern TActionStepRows TActionRows;

// A service still off, and a number the dispatcher does not do yet, each
// with the work that brings it.
std::vector<RowOwner> TAction_Missing_Rows();
std::vector<RowOwner> TAction_Missing_Actions();
