/*
 * Reads, writes, runs and deletes the actions of trigger types, which hang off a type's Actions
 * pointer as a list linked through Next. The chain functions work on a snapshot of that list from
 * TAction_Chain: reading parses one comma line into new actions, writing turns them back into such
 * a line, and firing calls operator() on each, which hands the action to a handler by its number.
 * TActions registers every action and bounds the walk along a chain. A stack of firing triggers
 * keeps a trigger from starting again while its own chain still runs.
 */
#include "scenario/t_action.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "ai/team_type.h"
#include "app/globals.h"
#include "audio/vox.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "foundation/kstring.h"
#include "foundation/text_ops.h"
#include "game/audio/theme.h"
#include "game/audio/voc.h"
#include "io/text/game_ini.h"
#include "objects/core/detach.h"
#include "objects/core/object.h"
#include "scenario/comma_tokens.h"
#include "scenario/t_event.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_rows.h"
#include "scenario/trigger_type.h"
#include "scenario/waypoint_path.h"

DynamicVectorClass<TActionClass*> TActions;
TActionStepRows TActionRows;

namespace {

constexpr const char* ACTIONS_SECTION = "Actions";
// A type argument this short is an index into the type's registry.
constexpr std::size_t SHORT_REFERENCE = 3;

// Looked up by number minus one, so the order must follow TActionType; ACTION_NONE has no entry. A
// name left out in the middle would shift all later ones and leave a null pointer at the end.
constexpr const char* Names[ACTION_COUNT - 1] = {
    "ACTION_WINNER_IS",
    "ACTION_LOSER_IS",
    "ACTION_HOUSE_STARTED",
    "ACTION_CREATE_TEAM",
    "ACTION_DESTROY_TEAMS",
    "ACTION_ALL_HUNT",
    "ACTION_REINFORCE",
    "ACTION_DROP_ZONE_FLARE",
    "ACTION_HOUSE_AI_STATE",
    "ACTION_PLAY_MOVIE",
    "ACTION_TEXT",
    "ACTION_DESTROY_TRIGGER",
    "ACTION_HOUSE_ALERTED",
    "ACTION_CHANGE_OWNER_ATTACHED",
    "ACTION_NONE_15",
    "ACTION_REVEAL_ALL",
    "ACTION_REVEAL_AROUND",
    "ACTION_REVEAL_ZONE",
    "ACTION_PLAY_SOUND",
    "ACTION_PLAY_MUSIC",
    "ACTION_PLAY_SPEECH",
    "ACTION_FORCE_TRIGGER",
    "ACTION_TIMER_START",
    "ACTION_TIMER_STOP",
    "ACTION_TIMER_EXTEND",
    "ACTION_TIMER_SHORTEN",
    "ACTION_TIMER_SET",
    "ACTION_SET_GLOBAL",
    "ACTION_CLEAR_GLOBAL",
    "ACTION_HOUSE_AI_ACTIVE",
    "ACTION_REGROW_SHROUD",
    "ACTION_DESTROY_ATTACHED",
    "ACTION_SUPER_ENABLE_ONCE",
    "ACTION_SUPER_ENABLE",
    "ACTION_SET_HOUSE_WORD",
    "ACTION_CHANGE_HOUSE_OWNER",
    "ACTION_MAKE_ALLIES",
    "ACTION_MAKE_ENEMIES",
    "ACTION_NONE_39",
    "ACTION_SET_MAP_AREA",
    "ACTION_PLAY_ANIM",
    "ACTION_WEAPON_EXPLOSION",
    "ACTION_PLAY_VOXEL_ANIM",
    "ACTION_LIGHTNING_STORM",
    "ACTION_STOP_LIGHTNING_STORM",
    "ACTION_LOCK_INPUT",
    "ACTION_UNLOCK_INPUT",
    "ACTION_PAN_TO_WAYPOINT",
    "ACTION_ZOOM_IN",
    "ACTION_ZOOM_OUT",
    "ACTION_RESHROUD_MAP",
    "ACTION_SPOTLIGHT_MODE",
    "ACTION_ENABLE_TRIGGER",
    "ACTION_DISABLE_TRIGGER",
    "ACTION_RADAR_EVENT",
    "ACTION_SET_LOCAL",
    "ACTION_CLEAR_LOCAL",
    "ACTION_METEOR_SHOWER",
    "ACTION_CLEAR_RESOURCE_AROUND",
    "ACTION_SELL_ATTACHED",
    "ACTION_TURN_OFF_ATTACHED",
    "ACTION_TURN_ON_ATTACHED",
    "ACTION_DESTROY_BRIDGE",
    "ACTION_EXPLOSION_SMALL",
    "ACTION_EXPLOSION_MEDIUM",
    "ACTION_EXPLOSION_LARGE",
    "ACTION_PLAYER_WINS",
    "ACTION_PLAYER_LOSES",
    "ACTION_FORCE_END",
    "ACTION_DESTROY_TAG",
    "ACTION_AMBIENT_STEP",
    "ACTION_AMBIENT_RATE",
    "ACTION_AMBIENT_LEVEL",
    "ACTION_AITRIGGERS_ON",
    "ACTION_AITRIGGERS_OFF",
    "ACTION_RATIO_AITRIGGER_TEAM",
    "ACTION_RATIO_TEAM_AIRCRAFT",
    "ACTION_RATIO_TEAM_INFANTRY",
    "ACTION_RATIO_TEAM_UNITS",
    "ACTION_REINFORCE_AT",
    "ACTION_WAKE_ATTACHED",
    "ACTION_WAKE_OTHERS",
    "ACTION_WAKE_HARMLESS",
    "ACTION_WAKE_GROUP",
    "ACTION_VEIN_GROWTH",
    "ACTION_XELORITE_GROWTH",
    "ACTION_ICE_GROWTH",
    "ACTION_CREATE_PARTICLE_SYSTEM",
    "ACTION_REMOVE_PARTICLE_SYSTEMS",
    "ACTION_LIGHTNING_BOLT",
    "ACTION_ATTACK_FRIENDLIES_ATTACHED",
    "ACTION_NONE_92",
    "ACTION_NONE_93",
    "ACTION_ION_BLAST",
    "ACTION_NUKE_STRIKE",
    "ACTION_CHEM_STRIKE",
    "ACTION_TOGGLE_TRAIN_CRATE",
    "ACTION_PLAY_SOUND_RANDOM_WAYPOINT",
    "ACTION_PLAY_SOUND_AT_WAYPOINT",
    "ACTION_PLAY_RADAR_MOVIE",
    "ACTION_CONCEAL_AROUND",
    "ACTION_LIGHTNING_STORM_AT",
    "ACTION_TIMER_TEXT",
    "ACTION_TEAM_MEMBER_FLAGS",
    "ACTION_TEAM_TALK_BUBBLE",
    "ACTION_SET_TECH_LEVEL",
    "ACTION_REINFORCE_TELEPORT",
    "ACTION_PLACE_CRATE",
    "ACTION_CURTAIN_AT",
    "ACTION_FREEZE_COUNTDOWN",
    "ACTION_EVACUATE_ATTACHED",
    "ACTION_JUMP_TO_WAYPOINT",
    "ACTION_HOUSE_CHEER",
    "ACTION_SIDEBAR_TAB",
    "ACTION_FLASH_CAMEO",
    "ACTION_STOP_SOUND_AT_WAYPOINT",
    "ACTION_PLAY_RADAR_MOVIE_FREEZE",
};

// The numbers the dispatcher does; the others wait for their work.
constexpr int32_t Built[] = {
    ACTION_WINNER_IS, ACTION_LOSER_IS, ACTION_PLAYER_WINS, ACTION_PLAYER_LOSES, ACTION_FORCE_END,
    ACTION_PLAY_MOVIE, ACTION_PLAY_RADAR_MOVIE, ACTION_PLAY_RADAR_MOVIE_FREEZE, ACTION_TEXT,
    ACTION_PLAY_SOUND, ACTION_PLAY_SOUND_RANDOM_WAYPOINT, ACTION_PLAY_SOUND_AT_WAYPOINT,
    ACTION_STOP_SOUND_AT_WAYPOINT, ACTION_PLAY_MUSIC, ACTION_PLAY_SPEECH, ACTION_TIMER_START,
    ACTION_TIMER_STOP, ACTION_TIMER_EXTEND, ACTION_TIMER_SHORTEN, ACTION_TIMER_SET, ACTION_TIMER_TEXT,
    ACTION_FREEZE_COUNTDOWN, ACTION_SET_GLOBAL, ACTION_CLEAR_GLOBAL, ACTION_SET_LOCAL, ACTION_CLEAR_LOCAL,
    ACTION_LOCK_INPUT, ACTION_UNLOCK_INPUT, ACTION_DESTROY_TRIGGER, ACTION_FORCE_TRIGGER,
    ACTION_ENABLE_TRIGGER, ACTION_DISABLE_TRIGGER, ACTION_DESTROY_TAG, ACTION_VEIN_GROWTH,
    ACTION_XELORITE_GROWTH, ACTION_ICE_GROWTH, ACTION_TOGGLE_TRAIN_CRATE, ACTION_NONE_15, ACTION_NONE_39,
    ACTION_NONE_92, ACTION_NONE_93,
};

constexpr const char* LATER_ACTIONS = "Reinforcements, remaining trigger actions, mission end, carry-over, neurons";

bool Is_One_Of(int32_t action, std::initializer_list<int32_t> actions)
{
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

// A type argument: -1 and "<none>" name nothing, a short token is an index
// (none past the end), a longer one an ID found or made.
template <class Type>
Type* Type_Argument(const char* token, const DynamicVectorClass<Type*>& registry)
{
    if (token == nullptr || CommaTokens::Number_Of(token) == -1) {
        return nullptr;
    }
    // In a registry of 12 types "7" picks entry 7 and "12" is past the end and gives null, while
    // "012" has three characters and is looked up as an ID.
    if (std::strlen(token) < SHORT_REFERENCE) {
        const int32_t index = CommaTokens::Number_Of(token);
        return index >= 0 && index < registry.Count() ? registry[index] : nullptr;
    }
    return Type::Find_Or_Make(token);
}

// A type as a line names it: by ID, or by its index where the ID is too
// short to be read as one.
template <class Type>
const char* Type_Name(const Type* type, const DynamicVectorClass<Type*>& registry, char (&index)[16])
{
    // The counterpart of Type_Argument: an ID of one or two characters would be read back as an
    // index, so the index is written for it. The type must not be null. The result may point into
    // the caller's `index` buffer, which has to outlive its use.
    if (std::strlen(type->IniName) >= SHORT_REFERENCE) {
        return type->IniName;
    }
    for (int32_t i = 0; i < registry.Count(); ++i) {
        if (registry[i] == type) {
            std::snprintf(index, sizeof(index), "%d", static_cast<int>(i));
            return index;
        }
    }
    // A type that is not in the registry has no index, so its short ID is all that can be given.
    return type->IniName;
}

// The text after `used` characters of the buffer, or null when it is full.
char* Tail(char* line, int32_t size, std::size_t& room)
{
    // The search stops at `size`, so a buffer without a terminator counts as full.
    const std::size_t used = strnlen(line, static_cast<std::size_t>(size));
    if (size <= 0 || used + 1 >= static_cast<std::size_t>(size)) {
        return nullptr;
    }
    // Includes the terminator: 10 characters used of 256 leave a room of 246. It is set only when
    // a pointer is returned.
    room = static_cast<std::size_t>(size) - used;
    return line + used;
}

// The firing triggers, innermost last.
std::vector<const TriggerClass*>& Firing()
{
    // Shared by TAction_Fire_Chain, which pushes and pops, and TAction_Is_Firing, which searches.
    // It is a stack because one trigger can be fired while another is still running its actions.
    static std::vector<const TriggerClass*> firing;
    return firing;
}

}  // namespace

TActionClass::TActionClass()
{
    Create_ID();
    TActions.Add(this);
    // Looked up after the add, because the action has no place in TActions before it.
    HeapIndex = TActions.ID(this);
    // The destructor takes the action out of these same two lists; a list added here needs its
    // counterpart there.
    ActionEventTrackers.Add(this);
    TypeTrackers.Add(this);
}

TActionClass::~TActionClass()
{
    // Comes first, while the action's Next can still be read: the Detach of the action before it
    // needs that pointer to close the gap in the chain.
    Detach_This_From_All(this, true);
    ActionEventTrackers.Delete(this);
    TypeTrackers.Delete(this);
    TActions.Delete(this);
    Text[0] = '\0';
}

void TActionClass::Detach(AbstractClass* target, bool)
{
    if (target == nullptr) {
        return;
    }
    // With A, B and C chained, removing B leaves A followed by C. The target's own Next is read
    // here, so the target must still be intact. The head pointer in the trigger type is not this
    // method's concern.
    if (Next != nullptr && static_cast<AbstractClass*>(Next) == target) {
        Next = Next->Next;
    }
    if (TeamType != nullptr && static_cast<AbstractClass*>(TeamType) == target) {
        TeamType = nullptr;
    }
    if (TriggerType != nullptr && static_cast<AbstractClass*>(TriggerType) == target) {
        TriggerType = nullptr;
    }
    if (TagType != nullptr && static_cast<AbstractClass*>(TagType) == target) {
        TagType = nullptr;
    }
}

void TActionClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    if (Next != nullptr) {
        // IDs go into the sum rather than addresses, which would differ from one run to the next.
        crc.Add_Long(Next->ID);
    }
    crc.Add_Long(Action);
    // The order team, tag, trigger is part of the result, and a null link adds nothing, not even a
    // zero. Changing either changes the sum for the same game state.
    const AbstractClass* const links[] = {TeamType, TagType, TriggerType};
    for (const AbstractClass* const link : links) {
        if (link != nullptr) {
            crc.Add_Long(link->ID);
        }
    }
    crc.Add_Long(Value);
}

void TActionClass::Read_INI(CommaTokens& tokens)
{
    // Value starts over, unlike the type pointers, Params and Waypoint, which keep what they held
    // when their field is absent. Kinds that fill a pointer or the text therefore leave it at 0,
    // unless the last field sets it.
    Value = 0;
    Action = tokens.Next_Number();
    const int32_t kind = tokens.Next_Number();
    const char* const argument = tokens.Next();
    const int32_t number = CommaTokens::Number_Of(argument);
    switch (kind) {
    case ARG_NUMBER:
    case ARG_TWO_NUMBERS:
        Value = number;
        break;
    case ARG_TEAM_TYPE:
    case ARG_TEAM_TYPE_NUMBER:
        TeamType = Type_Argument(argument, TeamTypes);
        break;
    case ARG_TRIGGER_TYPE:
        TriggerType = Type_Argument(argument, TriggerTypes);
        break;
    case ARG_TAG_TYPE:
        TagType = Type_Argument(argument, TagTypes);
        break;
    case ARG_TEXT:
        // Write_INI puts -1 for an empty text, so -1 is taken back as no text and not as the two
        // characters.
        Set_Text(argument != nullptr && number != -1 ? argument : nullptr);
        break;
    case ARG_SPEECH:
        // Speech, sound and theme names are kept only as the number they resolve to; Write_INI
        // turns that number back into a name.
        Value = VoxClass::From_Name(argument);
        break;
    case ARG_SOUND:
        Value = VocClass::From_Name(argument);
        break;
    case ARG_THEME:
        Value = Theme.From_Name(argument);
        break;
    // The argument of an unknown kind is dropped but has already been taken from the split, so the
    // fields after it still line up.
    default:
        break;
    }
    for (int32_t& param : Params) {
        // The flag tells an absent field from a written 0: the first keeps the old parameter, the
        // second overwrites it.
        bool missing = false;
        const int32_t value = tokens.Next_Number(&missing);
        if (!missing) {
            param = value;
        }
    }
    const char* const last = tokens.Next();
    if (last == nullptr) {
        return;
    }
    // The kind decides what the eighth field means. "104,5,01000000,0,0,0,0,3" sets TeamType from
    // the ID and Value to 3, and leaves Waypoint alone.
    if (kind == ARG_TEAM_TYPE_NUMBER) {
        Value = CommaTokens::Number_Of(last);
    } else if (kind == ARG_TWO_NUMBERS) {
        Value2 = CommaTokens::Number_Of(last);
    } else {
        Waypoint = Waypoint_From_Name(last);
    }
}

// The kind read from a file is not stored, so it is worked out again from Action and the pointers.
// Action 4 with a team type gives kind 1; once that team type has been detached it gives kind 0
// and is written with Value in its place. Write_INI relies on these null checks, because Type_Name
// reads through the pointer it is given.
int32_t TActionClass::Written_Kind() const
{
    if (Is_One_Of(Action, {106, 115})) {
        return ARG_TWO_NUMBERS;
    }
    if (Action == 104 && TeamType != nullptr) {
        return ARG_TEAM_TYPE_NUMBER;
    }
    if (Is_One_Of(Action, {4, 5, 7, 80, 105, 107}) && TeamType != nullptr) {
        return ARG_TEAM_TYPE;
    }
    if (Is_One_Of(Action, {12, 22, 53, 54}) && TriggerType != nullptr) {
        return ARG_TRIGGER_TYPE;
    }
    if (Action == 70 && TagType != nullptr) {
        return ARG_TAG_TYPE;
    }
    // From here on no pointer is involved, so the number alone decides; an empty text has its own
    // spelling in Write_INI.
    if (Is_One_Of(Action, {11, 103})) {
        return ARG_TEXT;
    }
    if (Action == 21) {
        return ARG_SPEECH;
    }
    if (Is_One_Of(Action, {19, 98, 99})) {
        return ARG_SOUND;
    }
    if (Action == 20) {
        return ARG_THEME;
    }
    return ARG_NUMBER;
}

void TActionClass::Write_INI(char* line, int32_t size) const
{
    std::size_t room = 0;
    char* const end = Tail(line, size, room);
    // A full line is left as it is. With less room than the fields need, snprintf cuts them short
    // and still ends the text.
    if (end == nullptr) {
        return;
    }
    const int32_t kind = Written_Kind();
    const int p1 = Params[0], p2 = Params[1], p3 = Params[2], p4 = Params[3];
    // The three kinds that end here carry a number as argument or as last field. The others share
    // one format at the bottom: a string argument and waypoint letters.
    switch (kind) {
    case ARG_TWO_NUMBERS:
        std::snprintf(end, room, "%d,%d,%d,%d,%d,%d,%d,%d", Action, kind, Value, p1, p2, p3, p4, Value2);
        return;
    case ARG_TEAM_TYPE_NUMBER: {
        char index[16] = "";
        std::snprintf(end, room, "%d,%d,%s,%d,%d,%d,%d,%d", Action, kind, Type_Name(TeamType, TeamTypes, index), p1, p2,
                      p3, p4, Value);
        return;
    }
    case ARG_NUMBER:
        std::snprintf(end, room, "%d,%d,%d,%d,%d,%d,%d,%s", Action, kind, Value, p1, p2, p3, p4,
                      Waypoint_As_Name(Waypoint));
        return;
    default:
        break;
    }
    const char* argument = "";
    // Has to live until the final snprintf, since `argument` may point into it.
    char index[16] = "";
    switch (kind) {
    case ARG_TEAM_TYPE:
        argument = Type_Name(TeamType, TeamTypes, index);
        break;
    case ARG_TRIGGER_TYPE:
        argument = Type_Name(TriggerType, TriggerTypes, index);
        break;
    case ARG_TAG_TYPE:
        argument = Type_Name(TagType, TagTypes, index);
        break;
    case ARG_TEXT:
        argument = Text[0] != '\0' ? Text : "-1";
        break;
    case ARG_SPEECH:
        argument = VoxClass::Name_Of(Value);
        break;
    case ARG_SOUND:
        argument = VocClass::Name_Of(Value);
        break;
    // ARG_THEME is the one kind left at this point. A kind added to Written_Kind needs its own
    // case, or its Value would be written as a theme.
    default:
        argument = Theme.Id_Or_None(Value);
        break;
    }
    std::snprintf(end, room, "%d,%d,%s,%d,%d,%d,%d,%s", Action, kind, argument, p1, p2, p3, p4,
                  Waypoint_As_Name(Waypoint));
}

int32_t TActionClass::Attaches_To() const
{
    // The literals are TActionType numbers; 14, for instance, is ACTION_CHANGE_OWNER_ATTACHED.
    // TAction_Chain_Attaches_To joins these answers for a whole trigger type.
    return Is_One_Of(Action, {14, 32, 60, 61, 62, 91, 111}) ? ATTACH_OBJECT : 0;
}

void TActionClass::Set_Text(const char* text)
{
    // Emptied before the source is read, so `text` must not be this action's own Text: it would
    // come out empty.
    Text[0] = '\0';
    if (text == nullptr) {
        return;
    }
    // Compared as unsigned, because with a signed char the letters above 127 would be negative and
    // count as blanks.
    while (*text != '\0' && static_cast<unsigned char>(*text) <= ' ') {
        ++text;
    }
    // Cut to 31 characters first and trimmed afterwards, so a text whose cut falls just behind a
    // blank does not end in one. "  Hello " becomes "Hello".
    std::size_t length = strnlen(text, TEXT_LENGTH - 1);
    while (length > 0 && static_cast<unsigned char>(text[length - 1]) <= ' ') {
        --length;
    }
    std::memcpy(Text, text, length);
    Text[length] = '\0';
}

const char* TActionClass::Get_Text() const
{
    return Text[0] != '\0' ? Text : nullptr;
}

bool TActionClass::Is_Built(int32_t action)
{
    // Built has to match the cases of operator(): a number handled there but absent here is still
    // reported as missing. The four ACTION_NONE numbers are listed without a case, since doing
    // nothing is all they ask for.
    return std::find(std::begin(Built), std::end(Built), action) != std::end(Built);
}

const char* TActionClass::Name_Of(int32_t action)
{
    // 1 gives the first name and 117 the last; 0, 118 and negative numbers give an empty string,
    // not null.
    return action >= 1 && action < ACTION_COUNT ? Names[action - 1] : "";
}

bool TActionClass::operator()(HouseClass*, ObjectClass* object, TriggerClass*, const Cell&)
{
    if (object != nullptr && !object->IsActive) {
        object = nullptr;
    }
    // Related numbers share one handler, which receives only the action and so has to tell them
    // apart by its Action field.
    switch (Action) {
    case ACTION_WINNER_IS:
    case ACTION_LOSER_IS:
    case ACTION_PLAYER_WINS:
    case ACTION_PLAYER_LOSES:
    case ACTION_FORCE_END:
        return TAction_Mission_End(*this);
    case ACTION_PLAY_MOVIE:
    case ACTION_PLAY_RADAR_MOVIE:
    case ACTION_PLAY_RADAR_MOVIE_FREEZE:
        return TAction_Movie(*this);
    case ACTION_TEXT:
        return TAction_Message(*this);
    case ACTION_PLAY_SOUND:
    case ACTION_PLAY_SOUND_RANDOM_WAYPOINT:
    case ACTION_PLAY_SOUND_AT_WAYPOINT:
    case ACTION_STOP_SOUND_AT_WAYPOINT:
    case ACTION_PLAY_MUSIC:
    case ACTION_PLAY_SPEECH:
        return TAction_Sound(*this);
    case ACTION_TIMER_START:
    case ACTION_TIMER_STOP:
    case ACTION_TIMER_EXTEND:
    case ACTION_TIMER_SHORTEN:
    case ACTION_TIMER_SET:
    case ACTION_TIMER_TEXT:
        return TAction_Timer(*this);
    case ACTION_SET_GLOBAL:
    case ACTION_CLEAR_GLOBAL:
    case ACTION_SET_LOCAL:
    case ACTION_CLEAR_LOCAL:
        return TAction_Variable(*this);
    case ACTION_DESTROY_TRIGGER:
    case ACTION_FORCE_TRIGGER:
    case ACTION_ENABLE_TRIGGER:
    case ACTION_DISABLE_TRIGGER:
    case ACTION_DESTROY_TAG:
        return TAction_Triggers(*this);
    case ACTION_FREEZE_COUNTDOWN:
    case ACTION_LOCK_INPUT:
    case ACTION_UNLOCK_INPUT:
    case ACTION_VEIN_GROWTH:
    case ACTION_XELORITE_GROWTH:
    case ACTION_ICE_GROWTH:
    case ACTION_TOGGLE_TRAIN_CRATE:
        return TAction_Switch(*this);
    default:
        // ACTION_NONE_15, 39, 92 and 93, the numbers still to come, and
        // numbers outside 1 to 117.
        return true;
    }
}

// ---- The chain of a trigger type ----

std::vector<TActionClass*> TAction_Chain(const TActionClass* first)
{
    // The result holds pointers copied out of the list, so a caller may change Next while going
    // through it, as TAction_Delete_Chain does. It does not keep the actions alive.
    std::vector<TActionClass*> chain;
    for (const TActionClass* action = first; action != nullptr && chain.size() < size_t(TActions.Count());
         action = action->Next) {
        // Ends a list that runs back into itself: A, B and A again gives just A and B.
        if (std::find(chain.begin(), chain.end(), action) != chain.end()) {
            break;
        }
        // Taking a const start lets const trigger types be walked; callers that fire, link or
        // delete need the actions writable.
        chain.push_back(const_cast<TActionClass*>(action));
    }
    return chain;
}

void TAction_Read_Chain(TriggerTypeClass& type, GameINIClass& ini)
{
    // Read whole, however many actions the line holds.
    Kstring line;
    // Without an entry, or with an empty one, the type keeps the chain it has.
    if (ini.Get_String(ACTIONS_SECTION, type.IniName, "", line) <= 0) {
        return;
    }
    CommaTokens tokens(line.Peek(), true);
    const int32_t count = tokens.Next_Number();
    // New actions go behind those already there, so reading a type a second time lengthens its
    // chain. To replace the actions, call TAction_Delete_Chain first.
    std::vector<TActionClass*> chain = TAction_Chain(type.Actions);
    // The count is an upper limit: a line that announces three actions but holds the fields of two
    // makes two.
    for (int32_t i = 0; i < count && tokens.Has_More(); ++i) {
        TActionClass* const action = new TActionClass();
        action->Read_INI(tokens);
        (chain.empty() ? type.Actions : chain.back()->Next) = action;
        // Makes this action the one the next is linked behind; only the first action of an empty
        // chain goes into type.Actions.
        chain.push_back(action);
    }
}

void TAction_Write_Chain(const TriggerTypeClass& type, GameINIClass& ini)
{
    const std::vector<TActionClass*> chain = TAction_Chain(type.Actions);
    // The count leads, as the reader expects: two actions give "2," followed by their sixteen
    // fields. An empty chain is written as "0", which reads back as no actions.
    std::string line = std::to_string(chain.size());
    for (const TActionClass* const action : chain) {
        // A fresh, empty buffer for each action, because Write_INI appends behind whatever text it
        // finds.
        char fields[TActionClass::LINE_LENGTH] = "";
        action->Write_INI(fields, sizeof(fields));
        line += ',';
        line += fields;
    }
    ini.Put_String(ACTIONS_SECTION, type.IniName, line.c_str());
}

void TAction_Delete_Chain(TriggerTypeClass& type)
{
    const std::vector<TActionClass*> chain = TAction_Chain(type.Actions);
    // The head is dropped before anything is deleted, so the type does not point at a freed action
    // in the meantime.
    type.Actions = nullptr;
    // All links are cut before the first delete. Otherwise the destructor of one action would have
    // its neighbours' Next pointers repaired while the chain is being torn down.
    for (TActionClass* const action : chain) {
        action->Next = nullptr;
    }
    for (TActionClass* const action : chain) {
        delete action;
    }
}

bool TAction_Fire_Chain(TriggerClass& trigger, HouseClass* house, ObjectClass* object, const Cell& cell)
{
    // A trigger already on the stack answers false and runs nothing, which ends a loop of triggers
    // that fire each other.
    if (trigger.Type == nullptr || TAction_Is_Firing(&trigger)) {
        return false;
    }
    // Must be matched by the pop below on every way out; a return added between them would leave
    // the trigger marked as firing and block it from then on.
    Firing().push_back(&trigger);
    bool result = false;
    for (TActionClass* const action : TAction_Chain(trigger.Type->Actions)) {
        // The compound assignment does not short-circuit, so each action runs whatever the earlier
        // ones answered. The result is true once one action answers true, and false for an empty
        // chain.
        result |= (*action)(house, object, &trigger, cell);
    }
    Firing().pop_back();
    return result;
}

bool TAction_Is_Firing(const TriggerClass* trigger)
{
    return std::find(Firing().begin(), Firing().end(), trigger) != Firing().end();
}

int32_t TAction_Chain_Attaches_To(const TriggerTypeClass& type)
{
    int32_t bits = 0;
    for (const TActionClass* const action : TAction_Chain(type.Actions)) {
        // One action that attaches to objects is enough to set the bit for the whole type.
        bits |= action->Attaches_To();
    }
    return bits;
}

bool TAction_Chain_Has(const TriggerTypeClass& type, int32_t number)
{
    for (const TActionClass* const action : TAction_Chain(type.Actions)) {
        if (action->Action == number) {
            return true;
        }
    }
    return false;
}

// ---- Rows ----

std::vector<RowOwner> TAction_Missing_Rows()
{
    std::vector<RowOwner> missing;
    constexpr const char* RADAR = "Radar";
    constexpr const char* SOUNDS = "Sound definitions, audio events, play lists, sound effects";
    constexpr const char* SPEECH = "Speech, music themes, audio content";
    constexpr const char* TABS = "Command bar, credits counter, planning model and building plans";
// Fixes the list and the table, so that a row names just an entry and the work it waits for. A
// service added to TActionStepRows is reported only if it gets a row here.
#define TACTION_ROW(name, owner) LIST_MISSING_ROW(missing, TActionRows, name, owner)
    TACTION_ROW(Queue_Radar_Movie, RADAR)
    TACTION_ROW(Play_Sound, SOUNDS)
    TACTION_ROW(Play_Sound_At, SOUNDS)
    TACTION_ROW(Stop_Sounds_At, SOUNDS)
    TACTION_ROW(Queue_Song, SPEECH)
    TACTION_ROW(Speak, SPEECH)
    TACTION_ROW(Flag_Tabs_To_Redraw, TABS)
#undef TACTION_ROW
    return missing;
}

std::vector<RowOwner> TAction_Missing_Actions()
{
    std::vector<RowOwner> missing;
    // Starts at 1 because ACTION_NONE is no action, and covers the numbers up to 117.
    for (int32_t action = 1; action < ACTION_COUNT; ++action) {
        if (!TActionClass::Is_Built(action)) {
            // All unbuilt actions share one owner text, and the name comes from the same table
            // that Name_Of serves.
            missing.push_back({TActionClass::Name_Of(action), LATER_ACTIONS});
        }
    }
    return missing;
}
