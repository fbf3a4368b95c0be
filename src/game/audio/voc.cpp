/*
 * Reads the sound effects from an INI file and plays them, either at a given volume and pan or as
 * heard from a place on the map. Init reads the defaults and then makes one VocClass for each new
 * name in the sound list; its index in Vocs is the number that callers play. Playing turns that
 * index into a definition, reuses or creates an event for it, sets volume and pan, and attaches
 * the result to the caller's handle if there is one. Volumes are fractions from 0 to 1 until
 * Level_Of or Read_INI scales them to 0..16384, and pans run from 0 to 16384 with 8192 as the
 * centre.
 */
#include "game/audio/voc.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/audio_event.h"
#include "audio/audio_event_def.h"
#include "audio/audio_handle.h"
#include "display/tactical.h"
#include "foundation/text_ops.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "display/mouse.h"

DynamicVectorClass<VocClass*> Vocs;
VocDefaults VocSectionDefaults;

namespace {

constexpr const char* SOUND_LIST = "SoundList";
constexpr const char* DEFAULTS = "Defaults";
constexpr int32_t VALUE_LENGTH = 2048;

// A value's words split at blanks, tabs and line ends.
std::vector<std::string> Words(const GameINIClass& ini, const char* section, const char* entry)
{
    std::vector<std::string> words;
    char value[VALUE_LENGTH];
    if (ini.Get_String(section, entry, "", value, sizeof(value)) == 0) {
        return words;
    }
    const char* p = value;
    while (*p != '\0') {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') {
            ++p;
        }
        const char* start = p;
        while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            ++p;
        }
        // Blanks at the end of the value leave an empty word here, which is not stored.
        if (p != start) {
            words.emplace_back(start, p);
        }
    }
    return words;
}

// One or two integers; a missing second equals the first, none gives 0 0.
void Pair(const GameINIClass& ini, const char* section, const char* entry, int32_t& a, int32_t& b)
{
    const std::vector<std::string> words = Words(ini, section, entry);
    a = words.empty() ? 0 : int32_t(std::strtol(words[0].c_str(), nullptr, 10));
    // "100 300" gives 100 and 300, "100" alone gives 100 twice. A word that does not start with a
    // number counts as 0, as strtol does not report it here.
    b = words.size() > 1 ? int32_t(std::strtol(words[1].c_str(), nullptr, 10)) : a;
}

uint32_t Control_Words(const std::vector<std::string>& words)
{
    // The flags start from nothing, so a sound's own control words replace the defaults and do not
    // add to them.
    uint32_t flags = 0;
    for (const std::string& word : words) {
        AudioEvent_Parse_Control(flags, word.c_str());
    }
    return flags;
}

uint32_t Type_Words(const std::vector<std::string>& words)
{
    // AUDIO_TYPE_SCREEN is the starting value that the words then change, so it also stands when
    // the parser changes nothing.
    uint32_t flags = AUDIO_TYPE_SCREEN;
    for (const std::string& word : words) {
        AudioEvent_Parse_Type(flags, word.c_str());
    }
    return flags;
}

float Clamp_Percent(double percent)
{
    // Percent to fraction: 75 gives 0.75, and 150 is held at 1.
    return float(std::clamp(percent * 0.01, 0.0, 1.0));
}

void Read_Defaults(const GameINIClass& ini)
{
    VocDefaults& d = VocSectionDefaults;
    // Volume and MinVolume stay percentages here. Read_INI passes them as defaults for a sound's
    // own entry and converts afterwards, so both go through the same conversion.
    d.Volume = float(ini.Get_Double(DEFAULTS, "Volume", d.Volume));
    d.MinVolume = float(ini.Get_Double(DEFAULTS, "MinVolume", d.MinVolume));
    const std::vector<std::string> control = Words(ini, DEFAULTS, "Control");
    if (!control.empty()) {
        d.Control = Control_Words(control);
    }
    const std::vector<std::string> type = Words(ini, DEFAULTS, "Type");
    if (!type.empty()) {
        d.Type = Type_Words(type);
    }
    d.Limit = ini.Get_Int(DEFAULTS, "Limit", d.Limit);
    d.Range = ini.Get_Int(DEFAULTS, "Range", d.Range);
}

int32_t Level_Of(float volume)
{
    // Written as a negated test so that a value that is not a number also gives 0 and never
    // reaches the integer conversion. A volume of 0.5 gives 8192.
    if (!(volume > 0.0f)) {
        return 0;
    }
    return volume >= 1.0f ? 16384 : int32_t(volume * 16384.0f);
}

AudioEventDef* Definition_Of(int32_t index)
{
    // The unsigned comparison covers both ends with one test: -1 becomes 4294967295, which is
    // beyond any count.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(Vocs.Count())) {
        return nullptr;
    }
    return Vocs[index]->Definition;
}

// The handle's instance unless it plays another definition, which ends.
AudioEvent* Held_Instance(AudioHandle* handle, const AudioEventDef* def)
{
    if (handle == nullptr) {
        return nullptr;
    }
    AudioEvent* event = AudioHandle_Get_Event(*handle);
    // One handle serves one definition at a time. An event of the same definition is returned and
    // goes on playing; a different one is stopped, so that attaching a new event does not leave it
    // running without a handle.
    if (event != nullptr && AudioEvent_Definition(event) != def) {
        AudioEvent_Stop_Now(event);
        event = nullptr;
    }
    return event;
}

AudioEvent* Play_Level(AudioEvent* event, AudioEventDef* def, float volume, int32_t pan)
{
    // An event handed in is only adjusted, not restarted. Creating one can fail, and then null
    // goes back to the caller.
    if (event == nullptr) {
        event = AudioEvent_Create(def);
    }
    if (event != nullptr) {
        AudioEvent_Set_Volume(event, Level_Of(volume));
        AudioEvent_Set_Pan(event, pan);
    }
    return event;
}

}  // namespace

VocClass::VocClass(const char* name)
    : Definition(nullptr)
    , MadeName{}
{
    if (name != nullptr) {
        // At most NAME_LENGTH characters are copied. The array was zeroed above, so a shorter name
        // is already terminated.
        std::memcpy(MadeName, name, std::min<size_t>(std::strlen(name), NAME_LENGTH));
    }
    // The object enters itself in the list, and its position there is its sound number. This is
    // why Init can create one without storing the pointer.
    Vocs.Add(this);
    if (MadeName[0] != '\0') {
        Definition = AudioEventDef_Find_Or_Create(MadeName);
    }
}

VocClass::~VocClass()
{
    Vocs.Delete(this);
}

const char* VocClass::Name() const
{
    if (Definition != nullptr) {
        return AudioEventDef_Name(Definition);
    }
    return MadeName[0] != '\0' ? MadeName : INVALID_NAME;
}

bool VocClass::Read_INI(const GameINIClass& ini)
{
    const char* section = MadeName;
    // False means that nothing was read, either for want of a definition or of a section with the
    // sound's name.
    if (Definition == nullptr || ini.Find_Section(section) == nullptr) {
        return false;
    }
    AudioEventDef* def = Definition;
    const VocDefaults& d = VocSectionDefaults;
    for (const std::string& sample : Words(ini, section, "Sounds")) {
        AudioEventDef_Add_Sample(def, sample.c_str());
    }
    const float volume = Clamp_Percent(ini.Get_Double(section, "Volume", d.Volume));
    // The event side takes volume as a whole number: 80 percent becomes 0.8 and then 13107. The
    // minimum below stays a fraction, because Volume_At compares it with one.
    AudioEventDef_Set_Volume(def, int32_t(volume * 16384.0f));
    AudioEventDef_Set_Volume_Shift(def, ini.Get_Int(section, "VShift", 0));
    AudioEventDef_Set_Min_Volume(def, Clamp_Percent(ini.Get_Double(section, "MinVolume", d.MinVolume)));
    char priority[64];
    ini.Get_String(section, "Priority", "NORMAL", priority, sizeof(priority));
    // Level 2 stands unless the parser stores another.
    int32_t level = 2;
    AudioEvent_Parse_Priority(priority, level);
    AudioEventDef_Set_Priority(def, level);
    AudioEventDef_Set_Attack(def, ini.Get_Int(section, "Attack", 0));
    AudioEventDef_Set_Decay(def, ini.Get_Int(section, "Decay", 0));
    const std::vector<std::string> control = Words(ini, section, "Control");
    // The section's words are used whole or not at all: with none given the defaults apply,
    // otherwise the defaults play no part.
    AudioEventDef_Set_Control(def, control.empty() ? d.Control : Control_Words(control));
    const std::vector<std::string> type = Words(ini, section, "Type");
    AudioEventDef_Set_Type(def, type.empty() ? d.Type : Type_Words(type));
    AudioEventDef_Set_Limit(def, ini.Get_Int(section, "Limit", d.Limit));
    AudioEventDef_Set_Loop(def, ini.Get_Int(section, "Loop", 0));
    AudioEventDef_Set_Range(def, ini.Get_Int(section, "Range", d.Range));
    // Pair writes both numbers every time, so the delay values cannot carry over into the
    // frequency shift.
    int32_t low = 0;
    int32_t high = 0;
    Pair(ini, section, "Delay", low, high);
    AudioEventDef_Set_Delay(def, low, high);
    Pair(ini, section, "FShift", low, high);
    AudioEventDef_Set_Frequency_Shift(def, low, high);
    // Comes last, when every setting it may look at has been made.
    AudioEventDef_Validate(def);
    return true;
}

void VocClass::Init(const GameINIClass& ini)
{
    Make_Static_Pool();
    AudioEvent_Static_Counts = [](int32_t& count, int32_t& max) {
        count = Static_Count();
        max = Static_Max();
    };
    // The defaults must be read before the sounds, as Read_INI falls back on them for missing
    // entries.
    Read_Defaults(ini);
    const int32_t count = ini.Entry_Count(SOUND_LIST);
    char name[NAME_LENGTH + 1];
    for (int32_t i = 0; i < count; ++i) {
        if (ini.Get_String(SOUND_LIST, ini.Get_Entry(SOUND_LIST, i), "", name, sizeof(name)) == 0) {
            continue;
        }
        // A repeated name reads its sound again.
        const int32_t index = From_Name(name);
        VocClass* sound = index >= 0 ? Vocs[index] : new VocClass(name);
        sound->Read_INI(ini);
    }
}

void VocClass::Clear()
{
    while (Vocs.Count() > 0) {
        // The destructor takes the object out of Vocs, which is what ends this loop. Deleting from
        // the back leaves the indices of the remaining sounds unchanged.
        delete Vocs[Vocs.Count() - 1];
    }
    // The static sounds are stopped through their own handles, so they do not need the entries
    // deleted above.
    Free_Static_Pool();
}

int32_t VocClass::From_Name(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < Vocs.Count(); ++i) {
        // The first match wins. A sound without a definition or a name answers with INVALID_NAME,
        // so it can be found under that text.
        if (text_ops::Equal(Vocs[i]->Name(), name, true)) {
            return i;
        }
    }
    return -1;
}

VocClass* VocClass::From_Name(const char* name, SoundForm)
{
    if (name == nullptr || text_ops::Equal(name, "<none>", true)) {
        return nullptr;
    }
    const int32_t index = From_Name(name);
    return index >= 0 ? Vocs[index] : nullptr;
}

int32_t VocClass::Index_Of(const VocClass* sound)
{
    for (int32_t i = 0; i < Vocs.Count(); ++i) {
        if (Vocs[i] == sound) {
            return i;
        }
    }
    return -1;
}

const char* VocClass::Name_Of(int32_t index)
{
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(Vocs.Count())) {
        return "<none>";
    }
    return Vocs[index]->Name();
}

void VocClass::Volume_At(const Coordinate& coord, const AudioEventDef* def, float& volume, int32_t& pan)
{
    pan = 0;
    // Silence is the starting answer, so each early return below leaves the sound unheard.
    volume = 0.0f;
    const uint32_t type = AudioEventDef_Type(def);
    // The range is scaled by 60 to be compared with distances on the screen: a Range of 10 reaches
    // 600.
    const int32_t range = AudioEventDef_Range(def) * 60;
    if ((type & AUDIO_TYPE_SHROUD) != 0) {
        // A sound of this type is silent while its cell is neither mapped nor seen. Coordinates
        // have 256 units to a cell, and cell 0,0 counts as no place.
        const Cell cell(coord.X / 256, coord.Y / 256);
        if (cell.X == 0 && cell.Y == 0) {
            return;
        }
        const CellClass* map_cell = GameMap[cell];
        if (map_cell == nullptr || (map_cell->Flags & (CELL_MAPPED | CELL_SEEN)) == 0) {
            return;
        }
    }
    const double width = TacticalRect.Width;
    const double hw = width * 0.5;
    const double hh = TacticalRect.Height * 0.5;
    Point2D client{0, 0};
    if (TacticalMap != nullptr) {
        TacticalMap->Coord_To_Client(coord, client);
    }
    const double px = client.X - hw;
    int32_t dx = std::abs(int32_t(client.X - hw));
    int32_t dy = std::abs(int32_t(client.Y - hh));
    // Without the local type, distance counts from the edge of the view, so anything on the screen
    // is at full volume. A local sound fades from the centre of the view outwards.
    if ((type & AUDIO_TYPE_LOCAL) == 0) {
        dx = std::max(0, dx - int32_t(hw));
        dy = std::max(0, dy - int32_t(hh));
    }
    // Vertical distance counts double, so a sound dies away twice as fast up and down as it does
    // sideways.
    dy *= 2;
    if (dx < range && dy < range && range > 0) {
        // The larger distance decides. With a view 800 wide, a range of 600 and a sound level with
        // the centre at x 1000, dx is 600 less 400, or 200, and the volume is 400 / 600, about
        // 0.67.
        volume = float(range - std::max(dx, dy)) / float(range);
    }
    // A global sound does not fall below its minimum volume, however far away it is.
    if ((type & AUDIO_TYPE_GLOBAL) != 0) {
        volume = std::max(volume, AudioEventDef_Min_Volume(def));
    }
    // Anything under 5 percent becomes exact silence. Play_At and Play_Attached stop the event
    // then, instead of keeping one that is hardly heard.
    if (volume < 0.05f) {
        volume = 0.0f;
        pan = 0;
        return;
    }
    // No view yet (menus, start-up): the centre.
    if (width <= 0) {
        pan = 8192;
        return;
    }
    // The offset from the centre is limited to one full view width either way. With a width of
    // 800, an offset of 600 gives 6144 + 8192 = 14336, and the left edge, at -400, gives 4096.
    pan = int32_t(std::clamp(px, -width, width) * 8192.0 / width + 8192.0);
}

AudioEvent* VocClass::Play(int32_t index, Pan pan, Volume volume, AudioHandle* handle)
{
    AudioEventDef* def = Definition_Of(index);
    AudioEvent* event = Held_Instance(handle, def);
    if (def != nullptr) {
        event = Play_Level(event, def, volume.Value, pan.Value);
    }
    // The handle is attached even when no event was made, so it shows the outcome of this call and
    // not of an earlier one.
    if (handle != nullptr) {
        AudioHandle_Attach(*handle, event, def);
    }
    return event;
}

AudioEvent* VocClass::Play_At(int32_t index, const Coordinate& coord, AudioHandle& handle)
{
    AudioEventDef* def = Definition_Of(index);
    AudioEvent* event = Held_Instance(&handle, def);
    if (def != nullptr) {
        float volume = 0.0f;
        int32_t pan = 0;
        Volume_At(coord, def, volume, pan);
        if (volume > 0.0f) {
            event = Play_Level(event, def, volume, pan);
        } else if (event != nullptr) {
            AudioEvent_Stop_Now(event);
            event = nullptr;
        }
    }
    // A sound out of earshot has no event, but its definition is still attached. Play_Attached
    // needs that to start an endless sound once it can be heard.
    AudioHandle_Attach(handle, event, def);
    return event;
}

AudioEvent* VocClass::Play_Attached(const Coordinate& coord, AudioHandle& handle)
{
    AudioEvent* event = AudioHandle_Get_Event(handle);
    AudioEventDef* def = AudioHandle_Get_Definition(handle);
    // Without a definition there is no range or type to work out a volume from, so the event is
    // passed through unchanged.
    if (def == nullptr) {
        AudioHandle_Attach(handle, event, nullptr);
        return event;
    }
    float volume = 0.0f;
    int32_t pan = 0;
    Volume_At(coord, def, volume, pan);
    if (volume > 0.0f) {
        // Only an endless sound is started again here. For others a missing event means that they
        // have finished, and a new one would play them twice.
        if (event == nullptr && AudioEventDef_Is_Endless(def)) {
            event = AudioEvent_Create(def);
            if (event != nullptr) {
                // The sound counts as having gone on unheard, so it comes back without its attack.
                AudioEvent_Skip_Attack(event);
            }
        }
        if (event != nullptr) {
            AudioEvent_Set_Volume(event, Level_Of(volume));
            AudioEvent_Set_Pan(event, pan);
        }
    } else if (event != nullptr) {
        // Out of earshot the event is given up. An endless sound gets a new one on a later call,
        // as its definition stays with the handle.
        AudioEvent_Stop_Now(event);
        event = nullptr;
    }
    AudioHandle_Attach(handle, event, def);
    return event;
}

