/*
 * Reads the [AudioVisual] section of a rules INI into RulesClass, using one table whose rows pair
 * a key with a value kind and a destination field. The table is not applied in one go:
 * Audio_Visual looks up the ConditionRed row, reads the rows before it, puts the green condition
 * back to 1.0, then reads the rest. Row order therefore carries meaning here, and moving
 * ConditionRed moves the point of the reset. An INI without the section changes nothing.
 * Audio_Visual_Keys exposes the same table, unsplit, to other source files.
 */
#include "rules/rules.h"

#include <string_view>

#include "io/text/game_ini.h"
#include "rules/anim_type.h"
#include "rules/particle_system_type.h"
#include "rules/rules_key.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"

namespace {

// The presence test and both halves of the reading use this one name. They have to agree, or the
// test would vouch for a different section from the one being read.
constexpr const char* SECTION = "AudioVisual";

// [AudioVisual] in reading order. A sound that names no entry of Vocs keeps
// its field; "IceCrackSounds" starts empty at every reading of the section.
constexpr RulesKey AudioVisualKeys[] = {
    {"DetailMinFrameRateNormal", RulesValueKind::INTEGER, &RulesClass::DetailMinFrameRateNormal, 15},
    {"DetailMinFrameRateMovie", RulesValueKind::INTEGER, &RulesClass::DetailMinFrameRateMovie, 20},
    {"DetailBufferZoneWidth", RulesValueKind::INTEGER, &RulesClass::DetailBufferZoneWidth, 5},
    {"UnloadingHarvester", RulesValueKind::TYPE, &Type_Field<&RulesClass::UnloadingHarvester, RTTI_UNITTYPE>},
    {"PoseDir", RulesValueKind::INTEGER, &RulesClass::PoseDir, 0},
    {"DropPodPuff", RulesValueKind::TYPE, &Type_Field<&RulesClass::DropPodPuff, RTTI_ANIMTYPE>},
    {"WaypointAnimationSpeed", RulesValueKind::INTEGER, &RulesClass::WaypointAnimationSpeed, 12},
    {"BarrelExplode", RulesValueKind::TYPE, &Type_Field<&RulesClass::BarrelExplode, RTTI_ANIMTYPE>},
    {"BarrelDebris", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BarrelDebris, RTTI_VOXELANIMTYPE>},
    {"BarrelParticle", RulesValueKind::TYPE, &Type_Field<&RulesClass::BarrelParticle, RTTI_PARTICLESYSTEMTYPE>},
    {"Wake", RulesValueKind::TYPE, &Type_Field<&RulesClass::Wake, RTTI_ANIMTYPE>},
    {"FlamingInfantry", RulesValueKind::TYPE, &Type_Field<&RulesClass::FlamingInfantry, RTTI_ANIMTYPE>},
    {"NukeTakeOff", RulesValueKind::TYPE, &Type_Field<&RulesClass::NukeTakeOff, RTTI_ANIMTYPE>},
    {"InfantryHeadPop", RulesValueKind::TYPE, &Type_Field<&RulesClass::InfantryHeadPop, RTTI_ANIMTYPE>},
    {"InfantryNuked", RulesValueKind::TYPE, &Type_Field<&RulesClass::InfantryNuked, RTTI_ANIMTYPE>},
    {"Behind", RulesValueKind::TYPE, &Type_Field<&RulesClass::Behind, RTTI_ANIMTYPE>},
    {"VeinAttack", RulesValueKind::TYPE, &Type_Field<&RulesClass::VeinAttack, RTTI_ANIMTYPE>},
    {"DropPod", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::DropPod, RTTI_ANIMTYPE>},
    {"DigSound", RulesValueKind::SOUND, &RulesClass::DigSound, -1},
    {"GUIMainButtonSound", RulesValueKind::SOUND, &RulesClass::GUIMainButtonSound, -1},
    {"GUIBuildSound", RulesValueKind::SOUND, &RulesClass::GUIBuildSound, -1},
    {"GUITabSound", RulesValueKind::SOUND, &RulesClass::GUITabSound, -1},
    {"GUIOpenSound", RulesValueKind::SOUND, &RulesClass::GUIOpenSound, -1},
    {"GUICloseSound", RulesValueKind::SOUND, &RulesClass::GUICloseSound, -1},
    {"GUIMoveOutSound", RulesValueKind::SOUND, &RulesClass::GUIMoveOutSound, -1},
    {"GUIMoveInSound", RulesValueKind::SOUND, &RulesClass::GUIMoveInSound, -1},
    {"GUIComboOpenSound", RulesValueKind::SOUND, &RulesClass::GUIComboOpenSound, -1},
    {"GUIComboCloseSound", RulesValueKind::SOUND, &RulesClass::GUIComboCloseSound, -1},
    {"GUICheckboxSound", RulesValueKind::SOUND, &RulesClass::GUICheckboxSound, -1},
    {"ScoreAnimSound", RulesValueKind::SOUND, &RulesClass::ScoreAnimSound, -1},
    {"CheerSound", RulesValueKind::SOUND, &RulesClass::CheerSound, -1},
    {"DefaultChronoSound", RulesValueKind::SOUND, &RulesClass::DefaultChronoSound, -1},
    {"StartPlanningModeSound", RulesValueKind::SOUND, &RulesClass::StartPlanningModeSound, -1},
    {"EndPlanningModeSound", RulesValueKind::SOUND, &RulesClass::EndPlanningModeSound, -1},
    {"CrateMoneySound", RulesValueKind::SOUND, &RulesClass::CrateMoneySound, -1},
    {"CrateRevealSound", RulesValueKind::SOUND, &RulesClass::CrateRevealSound, -1},
    {"CrateFireSound", RulesValueKind::SOUND, &RulesClass::CrateFireSound, -1},
    {"CrateArmourSound", RulesValueKind::SOUND, &RulesClass::CrateArmourSound, -1},
    {"CrateSpeedSound", RulesValueKind::SOUND, &RulesClass::CrateSpeedSound, -1},
    {"CrateUnitSound", RulesValueKind::SOUND, &RulesClass::CrateUnitSound, -1},
    {"CratePromoteSound", RulesValueKind::SOUND, &RulesClass::CratePromoteSound, -1},
    {"ImpactWaterSound", RulesValueKind::SOUND, &RulesClass::ImpactWaterSound, -1},
    {"ImpactLandSound", RulesValueKind::SOUND, &RulesClass::ImpactLandSound, -1},
    {"SinkingSound", RulesValueKind::SOUND, &RulesClass::SinkingSound, -1},
    {"ChronoInSound", RulesValueKind::SOUND, &RulesClass::ChronoInSound, -1},
    {"ChronoOutSound", RulesValueKind::SOUND, &RulesClass::ChronoOutSound, -1},
    {"BombTickingSound", RulesValueKind::SOUND, &RulesClass::BombTickingSound, -1},
    {"BombAttachSound", RulesValueKind::SOUND, &RulesClass::BombAttachSound, -1},
    {"VaskMindControlSound", RulesValueKind::SOUND, &RulesClass::VaskMindControlSound, -1},
    {"AddPlanningModeCommandSound", RulesValueKind::SOUND, &RulesClass::AddPlanningModeCommandSound, -1},
    {"ExecutePlanSound", RulesValueKind::SOUND, &RulesClass::ExecutePlanSound, -1},
    {"PlaceBeaconSound", RulesValueKind::SOUND, &RulesClass::PlaceBeaconSound, -1},
    {"BuildingGarrisonedSound", RulesValueKind::SOUND, &RulesClass::BuildingGarrisonedSound, -1},
    {"BuildingAbandonedSound", RulesValueKind::SOUND, &RulesClass::BuildingAbandonedSound, -1},
    {"BuildingRepairedSound", RulesValueKind::SOUND, &RulesClass::BuildingRepairedSound, -1},
    {"BaseUnderAttackSound", RulesValueKind::SOUND, &RulesClass::BaseUnderAttackSound, -1},
    {"UpgradeVeteranSound", RulesValueKind::SOUND, &RulesClass::UpgradeVeteranSound, -1},
    {"UpgradeEliteSound", RulesValueKind::SOUND, &RulesClass::UpgradeEliteSound, -1},
    {"CreateUnitSound", RulesValueKind::SOUND, &RulesClass::CreateUnitSound, -1},
    {"CreateInfantrySound", RulesValueKind::SOUND, &RulesClass::CreateInfantrySound, -1},
    {"CreateAircraftSound", RulesValueKind::SOUND, &RulesClass::CreateAircraftSound, -1},
    {"IFVTransformSound", RulesValueKind::SOUND, &RulesClass::IFVTransformSound, -1},
    {"PsychicSensorDetectSound", RulesValueKind::SOUND, &RulesClass::PsychicSensorDetectSound, -1},
    {"SpySatActivationSound", RulesValueKind::SOUND, &RulesClass::SpySatActivationSound, -1},
    {"SpySatDeactivationSound", RulesValueKind::SOUND, &RulesClass::SpySatDeactivationSound, -1},
    {"Dig", RulesValueKind::TYPE, &Type_Field<&RulesClass::Dig, RTTI_ANIMTYPE>},
    {"IonBlast", RulesValueKind::TYPE, &Type_Field<&RulesClass::IonBlast, RTTI_ANIMTYPE>},
    {"IonBeam", RulesValueKind::TYPE, &Type_Field<&RulesClass::IonBeam, RTTI_ANIMTYPE>},
    {"ChronoBeam", RulesValueKind::TYPE, &Type_Field<&RulesClass::ChronoBeam, RTTI_ANIMTYPE>},
    {"ChronoBlast", RulesValueKind::TYPE, &Type_Field<&RulesClass::ChronoBlast, RTTI_ANIMTYPE>},
    {"ChronoBlastDest", RulesValueKind::TYPE, &Type_Field<&RulesClass::ChronoBlastDest, RTTI_ANIMTYPE>},
    {"ChronoPlacement", RulesValueKind::TYPE, &Type_Field<&RulesClass::ChronoPlacement, RTTI_ANIMTYPE>},
    {"WarpIn", RulesValueKind::TYPE, &Type_Field<&RulesClass::WarpIn, RTTI_ANIMTYPE>},
    {"WarpOut", RulesValueKind::TYPE, &Type_Field<&RulesClass::WarpOut, RTTI_ANIMTYPE>},
    {"WarpAway", RulesValueKind::TYPE, &Type_Field<&RulesClass::WarpAway, RTTI_ANIMTYPE>},
    {"ChronoSparkle1", RulesValueKind::TYPE, &Type_Field<&RulesClass::ChronoSparkle1, RTTI_ANIMTYPE>},
    {"IronCurtainInvokeAnim", RulesValueKind::TYPE, &Type_Field<&RulesClass::IronCurtainInvokeAnim, RTTI_ANIMTYPE>},
    {"WeaponNullifyAnim", RulesValueKind::TYPE, &Type_Field<&RulesClass::WeaponNullifyAnim, RTTI_ANIMTYPE>},
    {"InfantryExplode", RulesValueKind::TYPE, &Type_Field<&RulesClass::InfantryExplode, RTTI_ANIMTYPE>},
    {"AtmosphereEntry", RulesValueKind::TYPE, &Type_Field<&RulesClass::AtmosphereEntry, RTTI_ANIMTYPE>},
    {"GateUp", RulesValueKind::SOUND, &RulesClass::GateUp, -1},
    {"GateDown", RulesValueKind::SOUND, &RulesClass::GateDown, -1},
    {"ShroudGrow", RulesValueKind::TRUTH, &RulesClass::ShroudGrow, 0},
    {"ScrollMultiplier", RulesValueKind::REAL, &RulesClass::ScrollMultiplier, 1.0},
    {"ShakeScreen", RulesValueKind::INTEGER, &RulesClass::ShakeScreen, 400},
    {"CloakSound", RulesValueKind::SOUND, &RulesClass::CloakSound, -1},
    {"SellSound", RulesValueKind::SOUND, &RulesClass::SellSound, -1},
    {"GameClosed", RulesValueKind::SOUND, &RulesClass::GameClosed, -1},
    {"IncomingMessage", RulesValueKind::SOUND, &RulesClass::IncomingMessage, -1},
    {"MessageCharTyped", RulesValueKind::SOUND, &RulesClass::MessageCharTyped, -1},
    {"SystemError", RulesValueKind::SOUND, &RulesClass::SystemError, -1},
    {"OptionsChanged", RulesValueKind::SOUND, &RulesClass::OptionsChanged, -1},
    {"GameForming", RulesValueKind::SOUND, &RulesClass::GameForming, -1},
    {"PlayerLeft", RulesValueKind::SOUND, &RulesClass::PlayerLeft, -1},
    {"PlayerJoined", RulesValueKind::SOUND, &RulesClass::PlayerJoined, -1},
    {"Construction", RulesValueKind::SOUND, &RulesClass::Construction, -1},
    {"CreditTicks", RulesValueKind::SOUND_LIST, &RulesClass::CreditTicks},
    {"BuildingDieSound", RulesValueKind::SOUND, &RulesClass::BuildingDieSound, -1},
    {"BuildingSlam", RulesValueKind::SOUND, &RulesClass::BuildingSlam, -1},
    {"RadarOn", RulesValueKind::SOUND, &RulesClass::RadarOn, -1},
    {"RadarOff", RulesValueKind::SOUND, &RulesClass::RadarOff, -1},
    {"MovieOn", RulesValueKind::SOUND, &RulesClass::MovieOn, -1},
    {"MovieOff", RulesValueKind::SOUND, &RulesClass::MovieOff, -1},
    {"ScoldSound", RulesValueKind::SOUND, &RulesClass::ScoldSound, -1},
    {"TeslaCharge", RulesValueKind::SOUND, &RulesClass::TeslaCharge, -1},
    {"TeslaZap", RulesValueKind::SOUND, &RulesClass::TeslaZap, -1},
    {"BuildingDamageSound", RulesValueKind::SOUND, &RulesClass::BuildingDamageSound, -1},
    {"ChuteSound", RulesValueKind::SOUND, &RulesClass::ChuteSound, -1},
    {"GenericClick", RulesValueKind::SOUND, &RulesClass::GenericClick, -1},
    {"GenericBeep", RulesValueKind::SOUND, &RulesClass::GenericBeep, -1},
    {"BuildingDrop", RulesValueKind::SOUND, &RulesClass::BuildingDrop, -1},
    {"StopSound", RulesValueKind::SOUND, &RulesClass::StopSound, -1},
    {"GuardSound", RulesValueKind::SOUND, &RulesClass::GuardSound, -1},
    {"ScatterSound", RulesValueKind::SOUND, &RulesClass::ScatterSound, -1},
    {"StormSound", RulesValueKind::SOUND, &RulesClass::StormSound, -1},
    {"LightningSounds", RulesValueKind::SOUND_LIST, &RulesClass::LightningSounds},
    {"ShellButtonSlideSound", RulesValueKind::SOUND, &RulesClass::ShellButtonSlideSound, -1},
    {"TreeFire", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::TreeFire, RTTI_ANIMTYPE>},
    {"DeadBodies", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::DeadBodies, RTTI_ANIMTYPE>},
    {"MetallicDebris", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::MetallicDebris, RTTI_ANIMTYPE>},
    {"BridgeExplosions", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::BridgeExplosions, RTTI_ANIMTYPE>},
    {"DamageFireTypes", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::DamageFireTypes, RTTI_ANIMTYPE>},
    {"WeatherConClouds", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::WeatherConClouds, RTTI_ANIMTYPE>},
    {"WeatherConBolts", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::WeatherConBolts, RTTI_ANIMTYPE>},
    {"WeatherConBoltExplosion", RulesValueKind::TYPE, &Type_Field<&RulesClass::WeatherConBoltExplosion, RTTI_ANIMTYPE>},
    {"OnFire", RulesValueKind::TYPE_LIST, &Type_Field<&RulesClass::OnFire, RTTI_ANIMTYPE>},
    {"Smoke", RulesValueKind::TYPE, &Type_Field<&RulesClass::Smoke, RTTI_ANIMTYPE>},
    {"Smoke", RulesValueKind::TYPE, &Type_Field<&RulesClass::Smoke2, RTTI_ANIMTYPE>},
    {"FirestormActiveAnim", RulesValueKind::TYPE, &Type_Field<&RulesClass::FirestormActiveAnim, RTTI_ANIMTYPE>},
    {"FirestormIdleAnim", RulesValueKind::TYPE, &Type_Field<&RulesClass::FirestormIdleAnim, RTTI_ANIMTYPE>},
    {"FirestormAirAnim", RulesValueKind::TYPE, &Type_Field<&RulesClass::FirestormAirAnim, RTTI_ANIMTYPE>},
    {"FirestormGroundAnim", RulesValueKind::TYPE, &Type_Field<&RulesClass::FirestormGroundAnim, RTTI_ANIMTYPE>},
    {"MoveFlash", RulesValueKind::TYPE, &Type_Field<&RulesClass::MoveFlash, RTTI_ANIMTYPE>},
    {"EliteFlashTimer", RulesValueKind::INTEGER, &RulesClass::EliteFlashTimer, 100},
    {"Parachute", RulesValueKind::TYPE, &Type_Field<&RulesClass::Parachute, RTTI_ANIMTYPE>},
    {"BombParachute", RulesValueKind::TYPE, &Type_Field<&RulesClass::BombParachute, RTTI_ANIMTYPE>},
    {"SmallFire", RulesValueKind::TYPE, &Type_Field<&RulesClass::SmallFire, RTTI_ANIMTYPE>},
    {"LargeFire", RulesValueKind::TYPE, &Type_Field<&RulesClass::LargeFire, RTTI_ANIMTYPE>},
    {"AllyReveal", RulesValueKind::TRUTH, &RulesClass::AllyReveal, 1},
    {"ConditionRed", RulesValueKind::REAL, &RulesClass::ConditionRed, 0.5},
    {"ConditionYellow", RulesValueKind::REAL, &RulesClass::ConditionYellow, 0.5},
    {"DropZoneRadius", RulesValueKind::DISTANCE, &RulesClass::DropZoneRadius, 1024},
    {"DropZoneAnim", RulesValueKind::TYPE, &Type_Field<&RulesClass::DropZoneAnim, RTTI_ANIMTYPE>},
    {"EnemyHealth", RulesValueKind::TRUTH, &RulesClass::EnemyHealth, 1},
    {"Gravity", RulesValueKind::INTEGER, &RulesClass::Gravity, 3},
    {"IdleActionFrequency", RulesValueKind::REAL, &RulesClass::IdleActionFrequency, 0.083},
    {"MessageDelay", RulesValueKind::REAL, &RulesClass::MessageDelay, 0.6},
    {"MovieTime", RulesValueKind::REAL, &RulesClass::MovieTime, 0.25},
    {"NamedCivilians", RulesValueKind::TRUTH, &RulesClass::NamedCivilians, 0},
    {"SavourDelay", RulesValueKind::REAL, &RulesClass::SavourDelay, 0.03},
    {"ShroudRate", RulesValueKind::REAL, &RulesClass::ShroudRate, 4.0},
    {"FogRate", RulesValueKind::REAL, &RulesClass::FogRate, 0.05},
    {"VeinGrowthRate", RulesValueKind::REAL, &RulesClass::VeinGrowthRate, 1.0},
    {"IceGrowthRate", RulesValueKind::REAL, &RulesClass::IceGrowthRate, 1.0},
    {"IceSolidifyFrameTime", RulesValueKind::INTEGER, &RulesClass::IceSolidifyFrameTime, 500},
    {"IceCrackSounds", RulesValueKind::SOUND_LIST, &RulesClass::IceCrackSounds, 0, RulesConversion::EMPTIED_FIRST},
    {"AmbientChangeRate", RulesValueKind::REAL, &RulesClass::AmbientChangeRate, 0.2},
    {"AmbientChangeStep", RulesValueKind::REAL, &RulesClass::AmbientChangeStep, 0.1},
    {"SpeakDelay", RulesValueKind::REAL, &RulesClass::SpeakDelay, 2.0},
    {"TimerWarning", RulesValueKind::REAL, &RulesClass::TimerWarning, 2.0},
    {"ExtraUnitLight", RulesValueKind::THOUSANDTHS, &RulesClass::ExtraUnitLight, 0},
    {"ExtraInfantryLight", RulesValueKind::THOUSANDTHS, &RulesClass::ExtraInfantryLight, 0},
    {"ExtraAircraftLight", RulesValueKind::THOUSANDTHS, &RulesClass::ExtraAircraftLight, 0},
    {"EMPulseSparkles", RulesValueKind::TYPE, &Type_Field<&RulesClass::EMPulseSparkles, RTTI_ANIMTYPE>},
    {"LocalRadarColor", RulesValueKind::COLOR, &RulesClass::LocalRadarColor, 0xFFFFFF},
    {"LineTrailColorOverride", RulesValueKind::COLOR, &RulesClass::LineTrailColorOverride, 0x000000},
    {"ChronoBeamColor", RulesValueKind::COLOR, &RulesClass::ChronoBeamColor, 0x000000},
    {"OreTwinkleChance", RulesValueKind::INTEGER, &RulesClass::OreTwinkleChance, 50},
    {"OreTwinkle", RulesValueKind::TYPE, &Type_Field<&RulesClass::OreTwinkle, RTTI_ANIMTYPE>},
};

// The row before which the green condition is reset.
constexpr const char* CONDITION_RED = "ConditionRed";

}  // namespace

// Gives other source files a read-only view of the table, which has internal linkage. The view
// covers the full table in its row order and knows nothing of the split made in Audio_Visual, nor
// of ConditionGreen, which has no row. Code that walks these keys to list or check the section's
// settings will therefore not come across the green condition.
std::span<const RulesKey> Audio_Visual_Keys()
{
    // The array converts to a span over static storage, so nothing is copied or allocated and the
    // result may be kept for as long as the program runs. The length follows the array when rows
    // are added or removed.
    return AudioVisualKeys;
}

// Returns whether the INI has the section, not whether any key in it was present or valid: an
// empty [AudioVisual] still gives true and still resets the green condition. The answer comes from
// the lookup at the top, and the results of the two Read_Keys calls are dropped. May be called for
// several INIs in turn, each one that has the section being applied on top of the fields as the
// previous reading left them.
bool RulesClass::Audio_Visual(GameINIClass& ini)
{
    // The test has to come before everything else because the reset of ConditionGreen further down
    // is unconditional. Without it, an INI that says nothing about audio or visuals would still
    // change that field, and the function would have no basis for its result.
    if (ini.Find_Section(SECTION) == nullptr) {
        // Nothing has been touched at this point. An earlier INI's sounds, animations and colors
        // all stay in place, including the IceCrackSounds list, which is emptied just when its row
        // is processed.
        return false;
    }
    // A span is used in place of the bare array because it can be cut into a front and a back part
    // without copying rows. Its length is held at run time, which suits a split point that is
    // searched for and not written down as a number.
    const std::span<const RulesKey> keys = AudioVisualKeys;
    // Ends up as the index of the ConditionRed row, which is also the number of rows before it.
    // That double meaning lets the same value serve as the length of the first part and the start
    // of the second.
    size_t red = 0;
    // The bounds check must stay on the left, since it stops keys[red] from being evaluated one
    // past the end. Wrapping the key in string_view makes this a comparison of characters; two
    // plain const char pointers would be compared by address. The match is exact, including case,
    // so a renamed row needs the same change in CONDITION_RED.
    while (red < keys.size() && std::string_view(keys[red].Key) != CONDITION_RED) {
        // Searching by name keeps the split right when rows are added or removed ahead of
        // ConditionRed; a fixed index would have to be corrected each time.
        ++red;
    }
    // Reads the rows up to but not including ConditionRed; as the table stands, AllyReveal is the
    // last of them. If no row matched, red equals the table's size, so this call takes the whole
    // table and the reset simply happens afterwards. The loop never lets red pass the size, which
    // first() requires.
    Read_Keys(*this, ini, SECTION, keys.first(red));
    // No key sets the green condition: every reading puts it back.
    ConditionGreen = 1.0;
    // Starts with the ConditionRed row itself, followed by ConditionYellow and the rest down to
    // OreTwinkle, so green is already 1.0 when the other two conditions are read. The two parts
    // meet at red without a gap or an overlap, which means each row is processed once per reading.
    // With red equal to the size, subspan gives an empty span, which is valid and leaves no rows
    // to read.
    Read_Keys(*this, ini, SECTION, keys.subspan(red));
    // Reached whenever the section exists. By now the rows have been through Read_Keys and
    // ConditionGreen is 1.0, whatever it held before, so code that wants another green value has
    // to set it after this call and again after any later reading.
    return true;
}
