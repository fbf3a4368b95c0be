// Writes seed inputs for the rules fuzz targets:
//   make_rules_corpus <corpus folder>
// fills <corpus folder>/rules_initialize_fuzz/ with pairs of INI texts (the
// rules, a NUL, a map's own rules), some with the art text after a second
// NUL, and <corpus folder>/rules_load_fuzz/ with saved rules records.
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "corpus_writer.h"
#include "objects/core/techno_type.h"
#include "platform/com/memory_stream.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "type_key_text.h"

namespace {

using CorpusWriter::Bytes;

// A section in full, each key with a value of its kind.
std::string Full_Section(const char* section, std::span<const RulesKey> keys)
{
    std::string text = "[" + std::string(section) + "]\n";
    for (const RulesKey& key : keys) {
        text += key.Key;
        switch (key.Kind) {
        case RulesValueKind::INTEGER:
            text += "=$1F\n";
            break;
        case RulesValueKind::TRUTH:
            text += "=yes\n";
            break;
        case RulesValueKind::INTEGER_LIST:
        case RulesValueKind::PREREQUISITE_LIST:
            text += "=1,-2,$3\n";
            break;
        case RulesValueKind::TYPE:
            text += "=<none>\n";
            break;
        case RulesValueKind::TYPE_LIST:
            text += "=A,,B, C\n";
            break;
        case RulesValueKind::COLOR:
            text += "=1,-2,300\n";
            break;
        case RulesValueKind::FIXED:
            text += "=150\n";
            break;
        default:
            text += "=1.5%\n";
            break;
        }
    }
    return text;
}

std::string Full_General()
{
    return "[Maximums]\nPlayers=6\n" + Full_Section("General", General_Keys()) +
           Full_Section("AudioVisual", Audio_Visual_Keys()) + Full_Section("AI", AI_Keys()) +
           Full_Section("IQ", IQ_Keys()) + "[Easy]\nCost=-1\nBuildSlowdown=x\n[Normal]\n[Difficult]\nROF=1e308\n" +
           Full_Section("MultiplayerDialogSettings", Multiplayer_Dialog_Settings_Keys()) +
           Full_Section("SpecialWeapons", Special_Weapons_Keys());
}

// The combat sections in full.
std::string Full_Combat()
{
    return Full_Section("CombatDamage", Combat_Damage_Keys()) + Full_Section("Radiation", Radiation_Keys()) +
           Full_Section("ElevationModel", Elevation_Model_Keys()) + Full_Section("WallModel", Wall_Model_Keys());
}

Bytes Pair(const std::string& rules, const std::string& map)
{
    Bytes bytes(rules.begin(), rules.end());
    bytes.push_back(0);
    bytes.insert(bytes.end(), map.begin(), map.end());
    return bytes;
}

// Combat types of every kind with every shared key, and their art with the
// firing offsets of both weapon layouts.
Bytes Techno_Types()
{
    std::string rules = "[VehicleTypes]\n0=TANK\n1=MULTI\n[InfantryTypes]\n0=E1\n[AircraftTypes]\n0=ORCA\n"
                        "[BuildingTypes]\n0=PAD\n[Countries]\n0=Red\n";
    for (const char* id : {"TANK", "E1", "ORCA", "PAD"}) {
        rules += TypeKeyText::Section(id, ObjectTypeClass::Keys()) + TypeKeyText::Section(id, TechnoTypeClass::Keys());
    }
    rules += "[MULTI]\nTurretCount=3\nWeaponCount=16\nWeapon1=GUN\nEliteWeapon3=GUN\nClearAllWeapons=yes\n";
    std::string art = TypeKeyText::Section("ART", ObjectTypeClass::Art_Keys()) +
                      TypeKeyText::Section("ART", TechnoTypeClass::Art_Keys()) +
                      "PrimaryFireFLH=1,2,3\nElitePBarrelLength=4\nEliteSecondaryFireFLH=-5,6\n"
                      "[MULTI]\nWeapon1FLH=1,1,1\nEliteWeapon2TurretLocked=yes\nWeapon15BarrelThickness=2\n";
    Bytes bytes = Pair(rules, "[TANK]\nCost=5\nOwner=\n");
    bytes.push_back(0);
    bytes.insert(bytes.end(), art.begin(), art.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_rules_corpus <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string lists =
        "[VehicleTypes]\n0=A\n1=B\n2=A\nX=none\n3=\n"
        "[Warheads]\n0=" + std::string(200, 'W') + "\n"
        "[Countries]\n0=<NONE>\n1=Red\n";
    const std::string conversions =
        "[General]\nPrismSupportModifier=150%\nTalkBubbleTime=2.5\nCliffBackImpassability=200\n"
        "EngineerCaptureLevel=0.5\nCameraRange=4.5\nTeamDelays=\n";
    CorpusWriter::Maker maker("make_rules_corpus");
    int i = 0;
    maker.Save_Seed(folder, "rules_initialize_fuzz", i++, Pair(Full_General(), lists));
    maker.Save_Seed(folder, "rules_initialize_fuzz", i++, Pair(conversions, lists + conversions));
    maker.Save_Seed(folder, "rules_initialize_fuzz", i++, Pair("[General]\n", Full_General()));
    maker.Save_Seed(folder, "rules_initialize_fuzz", i++, Pair(Full_Combat(), lists + Full_Combat()));
    maker.Save_Seed(folder, "rules_initialize_fuzz", i++, Techno_Types());
    // Super weapon types, one named by a building, and kind and action names
    // in odd cases.
    const std::string supers = "[SuperWeaponTypes]\n0=STRIKE\n1=CURTAIN\n[BuildingTypes]\n0=SILO\n"
                               "[STRIKE]\nType=multimissile\nAction=NUKE\nWeaponType=Gun\nRechargeTime=1e12\n"
                               "[CURTAIN]\nType=Nuke\nAction=IronCurtain\nPreDependent=ChronoWarp\n"
                               "[SILO]\nSuperWeapon=strike\nSuperWeapon2=CURTAIN\n";
    maker.Save_Seed(folder, "rules_initialize_fuzz", i++, Pair(supers, "[SILO]\nSuperWeapon=none\n"));
    // Crates and powerups: every crate key, then powerup pieces of each form.
    const std::string powerups = "[Animations]\n0=SPARK\n[Powerups]\nMoney=200, SPARK, YES, 50%\nUnit=-5\n"
                                 "Gas=99999999999999,<none>,maybe,2\nPod=\nICBM=1,,,,\n";
    maker.Save_Seed(folder, "rules_initialize_fuzz", i++,
                    Pair(Full_Section("CrateRules", Crate_Rules_Keys()) + powerups, "[Powerups]\nSquad=3\n"));

    // Saved rules records for rules_load_fuzz: the defaults, and lists of
    // every length up to a few entries.
    RulesClass rules;
    const auto record = [&rules] {
        MemoryStream* out = MemoryStream::Create();
        rules.Save(out);
        CorpusWriter::Bytes bytes = out->Bytes();
        out->Release();
        return bytes;
    };
    int j = 0;
    maker.Save_Seed(folder, "rules_load_fuzz", j++, record());
    for (int32_t n = 0; n < 4; ++n) {
        rules.TeamDelays.Add(n * 100);
        rules.IceCrackSounds.Add(n);
        rules.WindDirection = n;
        rules.Difficulties[n % RulesClass::DIFFICULTY_COUNT].BuildSlowdown = true;
    }
    maker.Save_Seed(folder, "rules_load_fuzz", j++, record());
    return maker.Status();
}
