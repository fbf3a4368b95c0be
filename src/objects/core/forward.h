/*
 * Declares the names of the game's classes, structs and a few class templates without defining
 * them, so that a header can form pointers and references without pulling in the headers that hold
 * the definitions. Until its definition is seen a type stays incomplete: it cannot serve as a
 * base, a by-value member or the operand of sizeof, and its members cannot be reached. A source
 * file that needs any of that includes the defining header itself. Repeating a declaration is
 * harmless, so a header may also name a class locally, as objects/core/mission.h does with
 * INIClass.
 */
#pragma once
#include <cstdint>

// Every class of the game, named for headers that hold only pointers or
// references to them. Grouped by folder.

// From the lower libraries.
struct AudioEvent;
struct AudioEventDef;
struct AudioHandle;
class BSurface;
class BitFont;
class CRCAccumulator;
class ColorScheme;
class ConvertClass;
class CounterClass;
class DSurface;
template <class T>
class DynamicVectorClass;
class FieldClass;
class GameINIClass;
// The number and kind of the parameters must agree with the defining header; their names need not.
template <class K, class V>
class HashTableClass;
class ImageArenaClass;
class INIClass;
class LightConvertClass;
class MotLibClass;
class PKey;
class PaletteClass;
class Pipe;
class RGBClass;
class RandomStraw;
class ShapeFile;
class Straw;
class Surface;
class VoxLibClass;
template <class T>
class SortedIndexClass;
// Writing TypeList<X>* does not instantiate the template, so X may itself be incomplete at that
// point.
template <class T>
class TypeList;

// objects/core
class AbstractClass;
class AbstractTypeClass;
class CStreamClass;
class CaptureManagerClass;
class FlasherClass;
class FootClass;
class LoadStream;
// The base class is not known from the name alone: a MissionClass* converts to ObjectClass* only
// where objects/core/mission.h has been included.
class MissionClass;
class MissionControlClass;
// Include the full class before a delete through such a pointer: on an incomplete class with a
// non-trivial destructor, as this one has, the delete is undefined behaviour.
class ObjectClass;
class ObjectTypeClass;
class ParasiteClass;
class RadioClass;
class SaveStream;
class SpawnManagerClass;
class StageClass;
class StorageClass;
class SwizzleManagerClass;
class TargetClass;
class TechnoClass;
class TechnoTrackerClass;
class TechnoTypeClass;
// The key follows the definition in objects/core/link_stream.h. Mixing struct and class is legal,
// but the Microsoft ABI puts the key into mangled names, so keep the two alike.
struct ILinkStream;
struct RecoilData;
struct WeaponStruct;

// objects/units
class AircraftClass;
class BuildingClass;
class InfantryClass;
class UnitClass;
struct IFlyControl;

// objects/effects
class AlphaShapeClass;
class AnimClass;
class BombClass;
class BombListClass;
class BounceClass;
class BuildingLightClass;
class BulletClass;
class EBolt;
class EMPulseClass;
class FuseClass;
class IonBlastClass;
class KamikazeTracker;
class LaserDrawClass;
class LightningStorm;
class LineTrail;
class ParticleClass;
class ParticleSystemClass;
class RadBeam;
class RadSiteClass;
class TemporalClass;
class VoxelAnimClass;
class WaveClass;

// rules
class AircraftTypeClass;
class AnimTypeClass;
class BuildingTypeClass;
class BulletTypeClass;
class HouseTypeClass;
class InfantryTypeClass;
class OverlayTypeClass;
class ParticleSystemTypeClass;
class ParticleTypeClass;
class RulesClass;
class SideClass;
class SmudgeTypeClass;
class SuperWeaponTypeClass;
class TerrainTypeClass;
class UnitTypeClass;
class VoxelAnimTypeClass;
class WarheadTypeClass;
class WeaponTypeClass;
struct TypeKey;

// map
class AStarPathFinderClass;
class CellClass;
class CrateClass;
class FoggedObjectClass;
class IsometricTileClass;
class IsometricTileTypeClass;
class LightSourceClass;
class MapClass;
class OverlayClass;
class SmudgeClass;
class TerrainClass;
class TileFileView;
class VeinholeMonsterClass;
class XeloriteClass;
class ZoneConnectionClass;
struct IsoMapPackRecord;
struct MapStepRows;
struct PassabilityEntry;
struct SubzoneConnectionStruct;
struct SubzoneGridStruct;
struct SubzoneTrackingStruct;
struct TheaterRecord;
struct TheaterStepRows;

// locomotion
class DriveLocomotionClass;
class DropPodLocomotionClass;
class FlyLocomotionClass;
class HoverLocomotionClass;
class JumpjetLocomotionClass;
class LocomotionClass;
class MechLocomotionClass;
class RocketLocomotionClass;
class ShipLocomotionClass;
class TeleportLocomotionClass;
class TubeClass;
class TunnelLocomotionClass;
class WalkLocomotionClass;
struct ILocomotion;
struct IPiggyback;

// ai
class AITriggerTypeClass;
class BaseClass;
class BaseNodeClass;
class FactoryClass;
class HouseClass;
class NeuronClass;
class ScriptClass;
class ScriptTypeClass;
class SuperClass;
class TaskForceClass;
class TeamClass;
class TeamTypeClass;
struct AngerStruct;
struct HouseRowTable;
struct IHouse;
struct IPublicHouse;
struct ScoreTableStruct;
struct ScoutStruct;
struct ZoneTallyStruct;

// scenario
class CampaignClass;
class EndGameRecord;
class ScenarioClass;
class SpecialClass;
class TActionClass;
class TEventClass;
class TagClass;
class TagTypeClass;
class TriggerClass;
class TriggerTypeClass;
class WaypointClass;
class WaypointPathClass;
struct ScenarioRowTable;
struct VariableRecord;

// display
class BeaconManager;
class CreditsCounter;
class DisplayClass;
class GScreenClass;
class MouseClass;
class PixelFXClass;
class PlanningBranchClass;
class PlanningMemberClass;
class PlanningNodeClass;
class PlanningTokenClass;
class PowerClass;
class RadarClass;
class ScrollClass;
class SidebarClass;
class TabClass;
class Tactical;
class ToolTipManager;
struct IGameMap;

// game
class CommandClass;
class EventClass;
class KeyboardClass;
class LayerClass;
class LogicClass;
// The capacity is part of the type, so queues of 8 and of 16 entries are unrelated types. Its
// int32_t is what <cstdint> is included for.
template <class T, int32_t Capacity>
class QueueClass;

// game/audio and audio
class ThemeClass;
class VocClass;
class VoxClass;

// ui
class ControlClass;
class GadgetClass;
class LinkClass;
class MessageListClass;
class OptionsClass;
namespace OwnerDraw {
// These must be declared inside the namespace; the same names at global scope would be different
// types.
class DialogControl;
class SimpleDialogControl;
class WindowData;
struct ItemText;
struct ListEntry;
}  // namespace OwnerDraw

// net
class CommBufferClass;
class ConnManClass;
class ConnectionClass;
class IPXAddressClass;
class IPXManagerClass;
class NullModemClass;
class SessionClass;
class WinsockInterfaceClass;
struct NodeNameType;
struct SessionData;

// online
class PacketClass;

// app
class ApplicationClass;
class ConnectionPointClass;
class EnumConnectionPointsClass;
class EnumConnectionsClass;
class GetCDClass;
class MarovianZolClassFactory;
class MonoPage;
class OSVersionRecord;
class TimerPeriodClass;
class TimerPeriodCountdown;
class VersionClass;
struct AcceleratorTracker;
struct BuildRecord;
struct CONNECTDATA;
struct IApplication;
struct IClassFactory;
struct IConnectionPoint;
struct IConnectionPointContainer;
struct IEnumConnectionPoints;
struct IEnumConnections;
struct ShellRowTable;
