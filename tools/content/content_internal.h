#pragma once
// Shared between the generator's parts; not for its users.
#include <cctype>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "audio/sample_bank_writer.h"
#include "content_gen.h"
#include "io/file/mix_writer.h"

class GameINIClass;
struct TypeKey;

namespace content {

// One tile set of the generated theater, in set order.
struct TheaterSetPlan {
    const char* Key;       // its [General] key, or null
    const char* SetName;
    const char* FileName;  // tile file stem
    int32_t Tiles;
};
std::span<const TheaterSetPlan> Theater_Plan();
// The first tile index of the set named by the [General] key; -1 for none.
int32_t Theater_Set_Start(const char* key);

// A whole piece of a bridge set: its tile index and its size in cells
// (Width along X). A high bridge along X or Y is a near head, middle pieces
// and a far head.
enum class BridgePart : uint8_t { NEAR, MIDDLE, FAR };
struct BridgePiece {
    int32_t Tile;
    int32_t Width;
    int32_t Height;
};
BridgePiece Bridge_Piece(bool wood, bool along_x, BridgePart part);

// The INI's text as Save writes it, with its digest block last on request.
std::vector<uint8_t> INI_Bytes(const GameINIClass& ini, bool with_digest = false);

// The 3 × 5 pixels of a letter or digit (row by row, '1' set); all clear
// for any other character.
const char* Glyph(char ch);

// The generator of an item: seeded with the CRC of (profile seed, name).
uint32_t Item_Seed(const char* profile, const char* item);

bool Generate_Theater(FileList& out, std::string* error);
// The demo's "KVO.CSF": the start-up texts and Session_Texts.
bool Generate_Start_Up_Strings(FileList& out);

// The demo's multiplayer files: "MPMODES.INI" (the mode classes' sections,
// IDs 1 to 6), each mode's settings file and the map list's "MISSIONS.PKT"
// (DEMO2 and DEMO4).
bool Generate_Session_Files(FileList& out);
// The labels those files name, with their texts.
struct StringText {
    std::string Label;
    const char16_t* Text;
};
std::vector<StringText> Session_Texts();
// A short text for each control tip's key (those of the key table and of
// the rows decided at run time) and for the tip's "GUI:ToolTip" heading.
std::vector<std::pair<std::string, std::u16string>> Tooltip_Texts();
// The texts of the dialog templates' keys.
std::vector<StringText> Dialog_Texts();
// The map file's text written again with its digest block last, as the map
// list reads it; false when the bytes hold no INI text.
bool Sign_Map(GeneratedFile& map);
bool Generate_Art(const std::string& rules_profile, FileList& out, std::string* error);
// The sounds the rules name, in SOUND.INI's order.
std::vector<std::string> Rules_Sound_Names();
// SOUND.INI: "Defaults", the "SoundList" of the sounds in order and one
// section per sound.
void Put_Sound_INI(const std::vector<std::string>& sounds, FileList& out);
// "AUDIO.MIX" holding the sample bank "audio": a short generated tone, PCM
// or IMA ADPCM, for every sample those sections name.
bool Add_Sample_Bank(const std::vector<std::string>& sounds, FileList& out, std::string* error);
// The samples those sections name, in bank order, with the sound of each.
struct BankSampleName {
    std::string Name;
    std::string Sound;
};
std::vector<BankSampleName> Sound_Samples(const std::vector<std::string>& sounds);
// A bank entry of mono 16-bit samples at the synthesiser's rate, PCM or IMA
// ADPCM in 512-byte blocks.
SampleBankSample Bank_Sample(const std::string& name, const std::vector<int16_t>& pcm, bool adpcm);
// "AUDIO.MIX": the bank's "audio.bag" and "audio.idx" beside the other
// members given.
bool Pack_Sample_Bank(const std::vector<SampleBankSample>& samples, std::vector<MixMember> extra, FileList& out,
                      std::string* error);

// The demo's audio set: "AUDIO.MIX" (a bank of clicks, shots, explosions and
// tones for every SOUND.INI sample, the announcer's lines of both sides and
// the taunts), VAZ.INI, THEME.INI and "THEME.MIX" with the themes' files.
bool Add_Demo_Audio(const std::vector<std::string>& sounds, FileList& out, std::string* error);
// The string-table texts of the demo themes' display names.
std::vector<StringText> Theme_Texts();

// The types of a rules profile by kind, in list order.
struct RulesPlan {
    std::vector<std::string> Vehicles, Infantry, Buildings, Animations;
};
const RulesPlan& Rules_Of(const std::string& rules_profile);
// The animations whose pictures are not the plain 32 x 32 of 8 frames: the
// storm's wide drifting clouds and tall bolts.
struct AnimPicture {
    const char* Id;
    int Width, Height, Frames;
};
inline constexpr AnimPicture AnimPictures[] = {
    {"CLOUD1", 96, 48, 16}, {"CLOUD2", 96, 48, 16}, {"BOLT1", 32, 128, 8}, {"BOLT2", 32, 128, 8},
};
bool Known_Rules(const std::string& rules_profile);
// Art file names are upper case.
inline std::string Upper(std::string text)
{
    for (char& ch : text) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}
// The rules' particles in list order, each with the frames of its shape:
// a smoke or gas particle shows its state (0 to EndStateAI), a fire one its
// state in one of four direction runs of EndStateAI frames; sparks and rail
// dots are pixels and have no shape.
struct ParticlePicture {
    const char* Id;
    int Frames;
};
inline constexpr ParticlePicture ParticlePictures[] = {
    {"SparkBit", 0}, {"SparkEmber", 1}, {"GasPuff", 7}, {"GasCloudM1", 7},
    {"SmokePuff", 10}, {"FirePuff", 41}, {"RailDot", 0},
};

void Sort_Files(FileList& files);

// key=value rows of a section, in order.
using Rows = std::vector<std::pair<const char*, std::string>>;

// A key's text where no type of the profile sets it.
struct KeyText {
    const char* Key;
    const char* Value;
};
// The key tables of the type readers, as a section's writer walks them.
enum class TypeTable : uint8_t {
    TECHNO_OBJECT,  // the object keys of a techno type
    EFFECT_OBJECT,  // the object keys of an animation or projectile
    OBJECT_ART,
    TECHNO,
    TECHNO_ART,
    ANIM,
    ANIM_ART,
    BULLET,
    BULLET_ART,
    WARHEAD,
    WEAPON,
    BUILDING,
    BUILDING_ART,
    UNIT,
    UNIT_ART,
    INFANTRY,
    INFANTRY_ART,
    AIRCRAFT,
    AIRCRAFT_ART,
    PARTICLE,
    PARTICLE_SYSTEM,
    VOXEL_ANIM,
    SMUDGE,
    TERRAIN_OBJECT,  // the object keys of a terrain type
    TERRAIN,
    TERRAIN_ART,
    OVERLAY_OBJECT,  // the object keys of an overlay type
    OVERLAY,
    OVERLAY_ART,
};
std::span<const TypeKey> Type_Keys(TypeTable table);
std::span<const KeyText> Type_Starts(TypeTable table);
// Every key of the table into the section: the type's own row, else the
// class's start text, else the form's. Keys that are patterns ("...%d")
// are left to the type's own rows.
void Put_Type_Section(GameINIClass& ini, const char* section, std::span<const TypeKey> keys,
                      std::span<const KeyText> starts, const Rows& own);

// The overlay types in their frozen order (the overlay numbers): each with
// its own rules and art rows and its picture's frame count.
struct OverlayPlanRow {
    std::string Id;
    Rows Rules;
    Rows Art;
    int32_t Frames = 1;
};
const std::vector<OverlayPlanRow>& Overlay_Plan();
// The [OverlayTypes] list and every overlay's rules and art sections.
void Put_Overlay_Types(GameINIClass& rules, GameINIClass& art);
// Every overlay's picture, ID.SHP, each frame with its radar colour.
bool Add_Overlay_Art(FileList& out, std::string* error);

}  // namespace content
