/*
 * Reads one side's stages, animation entries and sound entries from an INI text into owned heap
 * records, then answers look-ups on them. Load(side) opens the file and hands it to the other
 * Load, which follows names from section to section: the side's section names its stages, its
 * animation list and its sound list. Make_Stage turns one stage section into a MapStage, with Next
 * cutting up the comma lists. The look-ups return pointers to these records, and Clear, which both
 * Loads and the destructor call, makes those pointers invalid.
 */
#include "ui/mapsel/ms_choice.h"

#include <cstdio>
#include <new>

#include "audio/audio_engine.h"
#include "foundation/debug.h"
#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "io/text/string_table.h"

namespace {

// Points read from one "Targets" value at most.
constexpr int32_t MAX_TARGETS = 256;
constexpr int32_t VALUE_SIZE = 1024;

// An absent key reads as the empty default, so callers test Is_Empty, or ask Is_Present first
// where an empty value still has to count as an entry.
Kstring Value(const INIClass& ini, const char* section, const char* key)
{
    char buffer[VALUE_SIZE];
    ini.Get_String(section, key, "", buffer, VALUE_SIZE);
    return Kstring(buffer);
}

// The next comma-separated field (empty ones skipped); false at the end.
bool Next(const Kstring& text, int32_t& at, Kstring& field)
{
    // A negative position marks the end and sticks: later calls fail at once, so a reader can ask
    // for more fields than there are and keep its defaults.
    if (at < 0) {
        return false;
    }
    at = text.Find(at, ",", field);
    return at >= 0;
}

bool Next(const WideString& text, int32_t& at, WideString& field)
{
    if (at < 0) {
        return false;
    }
    at = text.Find(at, u",", field);
    return at >= 0;
}

template <typename T>
void Delete_All(DynamicVectorClass<T*>& list)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        delete list[i];
    }
    list.Clear();
}

MapStage* Make_Stage(const INIClass& ini, const char* name)
{
    auto* stage = new (std::nothrow) MapStage;
    if (stage == nullptr) {
        return nullptr;
    }
    stage->Name = name;
    stage->Scenario = Value(ini, name, "Scenario");
    const Kstring description = Value(ini, name, "Description");
    stage->Description = StringTable_Fetch(description.Peek(), "MSChoice", __LINE__);
    stage->VoiceOver = Value(ini, name, "VoiceOver");
    stage->MapVQ = Value(ini, name, "MapVQ");
    const Kstring overlays = Value(ini, name, "Overlays");
    int32_t at = 0;
    Kstring field;
    while (stage->OverlayCount < 2 && Next(overlays, at, field)) {
        stage->Overlays[stage->OverlayCount++] = field;
    }
    stage->ClickMap = Value(ini, name, "ClickMap");
    for (int32_t i = 1; i <= 7; ++i) {
        char key[8];
        std::snprintf(key, sizeof(key), "Text%d", int(i));
        // A missing key is skipped rather than ending the scan, so Texts closes up: with Text1 and
        // Text3 present, Text3 is Texts[1].
        if (!ini.Is_Present(name, key)) {
            continue;
        }
        const WideString text(Value(ini, name, key).Peek());
        auto* entry = new (std::nothrow) MSTextEntry;
        if (entry == nullptr) {
            continue;
        }
        int32_t position = 0;
        WideString wide;
        // Testing v before calling Next leaves the fourth field for Text. That field ends at the
        // next comma, so "1,2,3,Go, now" stores "Go".
        for (int32_t v = 0; v < 3 && Next(text, position, wide); ++v) {
            entry->Values[v] = wide.To_Int();
        }
        if (Next(text, position, wide)) {
            entry->Text = wide;
        }
        stage->Texts.Add(entry);
    }
    const Kstring targets = Value(ini, name, "Targets");
    at = 0;
    if (Next(targets, at, field)) {
        // The count drives the loop, not the number of fields. "2,5,6,7" gives (5,6) and (7,-1),
        // since the fields have run out when the last Y is asked for. A count of 0 or below adds
        // no point.
        int32_t count = field.To_Int();
        count = count > MAX_TARGETS ? MAX_TARGETS : count;
        for (int32_t i = 0; i < count; ++i) {
            Point2D point(-1, -1);
            if (Next(targets, at, field)) {
                point.X = field.To_Int();
            }
            if (Next(targets, at, field)) {
                point.Y = field.To_Int();
            }
            stage->Targets.Add(point);
        }
    }
    // Unlike in the stage list, gaps are allowed here, so the full range of keys is probed. The
    // counter must be wider than Number: a uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int32_t number = 0; number <= 255; ++number) {
        char key[8];
        std::snprintf(key, sizeof(key), "%d", int(number));
        if (!ini.Is_Present(name, key)) {
            continue;
        }
        auto* selection = new (std::nothrow) MapSelection;
        if (selection != nullptr) {
            selection->Name = Value(ini, name, key);
            selection->Number = uint8_t(number);
            stage->Selections.Add(selection);
        }
    }
    return stage;
}

}  // namespace

MapStage::~MapStage()
{
    Delete_All(Selections);
    Delete_All(Texts);
}

// Empty names are passed over, because a key that is present with an empty value still makes a
// selection.
MapSelection* MapStage::Find_Selection(const char* name) const
{
    for (int32_t i = 0; i < Selections.Count(); ++i) {
        if (!Selections[i]->Name.Is_Empty() && Selections[i]->Name.Equals_No_Case(name)) {
            return Selections[i];
        }
    }
    return nullptr;
}

Kstring MapStage::Selection_Name(int32_t number) const
{
    for (int32_t i = 0; i < Selections.Count(); ++i) {
        if (Selections[i]->Number == number) {
            return Selections[i]->Name;
        }
    }
    return {};
}

void MSChoice::Clear()
{
    Delete_All(SoundEntries);
    TextRect = {0, 0, 640, 400};
    Delete_All(AnimEntries);
    Delete_All(Stages);
    Palette.Clear();
}

bool MSChoice::Load(const char* side)
{
    // Cleared before the file is opened, so a missing file leaves no stages of an earlier side
    // behind.
    Clear();
    GameFileClass file("MAPSEL.INI");
    GameINIClass ini;
    if (!file.Is_Available() || ini.Load(file, false, false) == 0) {
        Mono_Printf("Failed to load MAPSEL.INI\n");
        return false;
    }
    return Load(ini, side);
}

bool MSChoice::Load(const INIClass& ini, const char* side)
{
    Clear();
    if (side == nullptr) {
        side = "";
    }
    // Numbering has to be gapless: with keys 1, 2 and 4 the loop stops at 3 and loads two stages.
    for (int32_t i = 1; i <= 100; ++i) {
        char key[8];
        std::snprintf(key, sizeof(key), "%d", int(i));
        const Kstring name = Value(ini, side, key);
        if (name.Is_Empty()) {
            break;
        }
        MapStage* stage = Make_Stage(ini, name.Peek());
        if (stage == nullptr || !Stages.Add(stage)) {
            delete stage;
            Mono_Printf("MapSelect: Failed to create stage %s\n", name.Peek());
            return false;
        }
    }
    if (Stages.Count() == 0) {
        Mono_Printf("MapSelect: There isn't any stages!\n");
        return false;
    }

    const Kstring anims = Value(ini, side, "Anims");
    // Without an animation list, TextRect and Palette are not read either and keep what Clear gave
    // them.
    if (!anims.Is_Empty()) {
        const Kstring rect = Value(ini, side, "TextRect");
        // The fields are filled in this order until the value runs out: "10,20" sets X and Y and
        // leaves Width at 640 and Height at 400.
        int32_t* fields[] = {&TextRect.X, &TextRect.Y, &TextRect.Width, &TextRect.Height};
        int32_t at = 0;
        Kstring field;
        for (int32_t* target : fields) {
            if (!Next(rect, at, field)) {
                break;
            }
            *target = field.To_Int();
        }
        Palette = Value(ini, side, "Palette");
        for (int32_t i = 1; i <= 100; ++i) {
            char key[8];
            std::snprintf(key, sizeof(key), "%d", int(i));
            const Kstring value = Value(ini, anims.Peek(), key);
            if (value.Is_Empty()) {
                break;
            }
            auto* entry = new (std::nothrow) MSAnimEntry;
            if (entry == nullptr || !AnimEntries.Add(entry)) {
                delete entry;
                Mono_Printf("Failed to create anim %s\n", value.Peek());
                return false;
            }
            at = 0;
            if (Next(value, at, field)) {
                entry->Name = field;
            }
            for (int32_t v = 0; v < 3 && Next(value, at, field); ++v) {
                entry->Values[v] = field.To_Int();
            }
        }
    }

    if (Audio_Is_Available()) {
        const Kstring sounds = Value(ini, side, "Sounds");
        if (!sounds.Is_Empty()) {
            const int32_t count = ini.Entry_Count(sounds.Peek());
            for (int32_t i = 0; i < count; ++i) {
                const char* key = ini.Get_Entry(sounds.Peek(), i);
                if (key == nullptr || key[0] == '\0') {
                    continue;
                }
                const Kstring value = Value(ini, sounds.Peek(), key);
                if (value.Is_Empty()) {
                    continue;
                }
                auto* entry = new (std::nothrow) MSSfxEntry;
                if (entry == nullptr) {
                    continue;
                }
                int32_t at = 0;
                Kstring first;
                Kstring second;
                const bool has_first = Next(value, at, first);
                // A missing second field leaves Volume at its default 255. A given one is clamped
                // to 0..100 and then scaled, rounding down: 50 gives 50 * 255 / 100 = 127, while
                // 150 counts as 100 and gives 255.
                if (has_first && Next(value, at, second)) {
                    int32_t percent = second.To_Int();
                    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
                    entry->Volume = percent * 255 / 100;
                }
                // An empty Name marks the entry for deletion below, so it is set only when the
                // volume is above 0 and there is a first field. The entry is filed under its key;
                // the content of the first field is not kept.
                if (entry->Volume > 0 && has_first && !first.Is_Empty()) {
                    entry->Name = key;
                }
                if (entry->Name.Is_Empty() || !SoundEntries.Add(entry)) {
                    delete entry;
                }
            }
        }
    }
    return true;
}

MapStage* MSChoice::Find_Stage(const char* name) const
{
    for (int32_t i = 0; i < Stages.Count(); ++i) {
        if (Stages[i]->Name.Equals_No_Case(name)) {
            return Stages[i];
        }
    }
    return nullptr;
}

MapStage* MSChoice::Find_Stage_By_Scenario(const char* scenario) const
{
    for (int32_t i = 0; i < Stages.Count(); ++i) {
        if (Stages[i]->Scenario.Equals_No_Case(scenario)) {
            return Stages[i];
        }
    }
    return nullptr;
}

MapStage* MSChoice::Get_Stage(uint16_t index) const
{
    return index < Stages.Count() ? Stages[index] : nullptr;
}

// Compares addresses, not names, so a stage of another MSChoice gives -1. For a listed stage the
// result can be passed to Get_Stage until the list changes.
int32_t MSChoice::Stage_Index(const MapStage* stage) const
{
    for (int32_t i = 0; i < Stages.Count(); ++i) {
        if (Stages[i] == stage) {
            return i;
        }
    }
    return -1;
}

MSSfxEntry* MSChoice::Find_Sound(const char* name) const
{
    // Asked at look-up time as well as in Load: entries read while audio was available are hidden
    // once it is not.
    if (!Audio_Is_Available()) {
        return nullptr;
    }
    for (int32_t i = 0; i < SoundEntries.Count(); ++i) {
        if (SoundEntries[i]->Name.Equals_No_Case(name)) {
            return SoundEntries[i];
        }
    }
    return nullptr;
}

void MSEngine_Empty(MSSfxEntry&)
{
}
