#include "map/objects/xelorite.h"

#include <cerrno>
#include <cstdlib>

#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "io/text/game_ini.h"
#include "map/cell_step.h"
#include "objects/core/save_stream.h"
#include "rules/anim_type.h"
#include "rules/ini_getters.h"
#include "rules/overlay_type.h"
#include "rules/rules_key.h"
#include "rules/type_registry.h"

DynamicVectorClass<XeloriteClass*> Xelorites;

template <>
struct RegistryTraits<XeloriteClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<XeloriteClass*>* Registry = &Xelorites;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t XeloriteClass::*HeapField = &XeloriteClass::HeapID;
    static constexpr HolderMoment Holders = HolderMoment::AFTER_APPEND;
};

namespace {

using Registry = TypeRegistry<XeloriteClass>;

constexpr const char* LIST_SECTION = "Xelorites";

// An overlay run of the "Image" entry: its first overlay type and its slope
// images (-1: the type keeps the count it has).
struct ImageRun {
    int32_t First;
    int32_t Slopes;
};

constexpr ImageRun ImageRuns[] = {{102, 8}, {102, 8}, {27, -1}, {127, 8}, {147, 8}};

// A decimal key as a list position; past the int range it saturates, which
// appends like any position not yet made.
int32_t Key_Position(const char* key)
{
    const long value = std::strtol(key, nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    return value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

// The record after the type part, but for the debris list; both
// directions walk it.
template <class Stream, class Type>
void Transfer_Fields(Stream& stream, Type& x)
{
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    all(x.HeapID, x.Spread, x.SpreadPercentage, x.Growth, x.GrowthPercentage, x.Value, x.Power, x.Color, x.Image,
        x.NumFrames, x.NumImages, x.NumSlopes, x.SpreadCount, x.SpreadTimer.Started, x.SpreadTimer.Reserved,
        x.SpreadTimer.Duration, x.GrowthCount, x.GrowthTimer.Started, x.GrowthTimer.Reserved,
        x.GrowthTimer.Duration);
}

}  // namespace

XeloriteClass::XeloriteClass(const char* name)
    : AbstractTypeClass(name)
{
    SpreadTimer.Start(0);
    GrowthTimer.Start(0);
    Create_ID();
    Registry::Enter(this);
}

XeloriteClass::~XeloriteClass()
{
    Registry::Leave(this);
    Free_Queues();
}

void XeloriteClass::Free_Queues()
{
    delete SpreadHeap;
    delete[] SpreadMarks;
    delete[] SpreadPool;
    delete GrowthHeap;
    delete[] GrowthMarks;
    delete[] GrowthPool;
    SpreadHeap = GrowthHeap = nullptr;
    SpreadMarks = GrowthMarks = nullptr;
    SpreadPool = GrowthPool = nullptr;
    SpreadCount = GrowthCount = 0;
}

bool XeloriteClass::Read_Types(GameINIClass& ini)
{
    const int32_t count = ini.Entry_Count(LIST_SECTION);
    for (int32_t i = 0; i < count; ++i) {
        const char* const key = ini.Get_Entry(LIST_SECTION, i);
        char name[INI_NAME_LENGTH];
        if (key == nullptr || ini.Get_String(LIST_SECTION, key, "", name, sizeof(name)) <= 0) {
            continue;
        }
        const int32_t position = Key_Position(key);
        XeloriteClass* type = nullptr;
        if (position >= 0 && position < Xelorites.Count()) {
            type = Xelorites[position];
        } else if (Xelorites.Count() < MAX_REGISTRY_TYPES) {
            type = new (std::nothrow) XeloriteClass(name);
        } else {
            type_registry::Report_Full(name, Xelorites.Count());
        }
        if (type != nullptr) {
            type->Read_INI(ini);
        }
    }
    return true;
}

bool XeloriteClass::Read_INI(GameINIClass& ini)
{
    if (!AbstractTypeClass::Read_INI(ini)) {
        return false;
    }
    const char* const section = IniName;
    Spread = ini.Get_Int(section, "Spread", Spread);
    SpreadPercentage = ini.Get_Double(section, "SpreadPercentage", SpreadPercentage);
    Growth = ini.Get_Int(section, "Growth", Growth);
    GrowthPercentage = ini.Get_Double(section, "GrowthPercentage", GrowthPercentage);
    Value = ini.Get_Int(section, "Value", Value);
    Power = ini.Get_Int(section, "Power", Power);
    Color = Get_ColorScheme(ini, section, "Color", Color);
    Read_Type_List(ini, section, "Debris", Debris);

    const int32_t image = ini.Get_Int(section, "Image", -1);
    if (image < 0 || image >= int32_t(std::size(ImageRuns))) {
        return true;
    }
    const ImageRun& run = ImageRuns[image];
    const int32_t slopes = run.Slopes >= 0 ? run.Slopes : NumSlopes;
    // Cells map their overlay back to the resource by this run: it must be
    // in the list whole.
    if (int64_t(run.First) + STAGES + slopes > OverlayTypeRegistry.Count()) {
        Mono_Printf("Xelorite %s: Image %d needs overlay types %d to %d, the list has %d\n", IniName, int(image),
                    int(run.First), int(run.First + STAGES + slopes - 1), int(OverlayTypeRegistry.Count()));
        return true;
    }
    Image = OverlayTypeRegistry[run.First];
    NumFrames = STAGES;
    NumImages = STAGES;
    NumSlopes = slopes;
    return true;
}

HRESULT XeloriteClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Type(out, clear_dirty != 0);
    Transfer_Fields(out, *this);
    out.Write(Debris);
    return out.Result();
}

HRESULT XeloriteClass::Load(IStream* stream)
{
    Free_Queues();
    Debris.Clear();
    LoadStream in(stream);
    const HRESULT result = Load_Type(in);
    if (FAILED(result)) {
        return result;
    }
    Transfer_Fields(in, *this);
    in.Read(Debris, MAX_DEBRIS);
    return in.Result();
}

void XeloriteClass::Detach(AbstractClass* target, bool all)
{
    AbstractTypeClass::Detach(target, all);
    for (int32_t i = Debris.Count() - 1; i >= 0; --i) {
        if (static_cast<AbstractClass*>(Debris[i]) == target) {
            Debris.Delete(i);
        }
    }
    if (static_cast<AbstractClass*>(Image) == target) {
        Image = nullptr;
    }
}

void XeloriteClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractTypeClass::Compute_CRC(crc);
    for (const int32_t value : {Spread, Growth, Value, Power, Color, NumFrames, NumImages}) {
        crc.Add_Long(value);
    }
}

void XeloriteClass::Clear_Spread_Marks(const Cell& cell)
{
    const int32_t index = Map_Grid_Index(cell);
    if (index < 0 || index >= Map_Grid_Size()) {
        return;
    }
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        if (Xelorites[i]->SpreadMarks != nullptr) {
            Xelorites[i]->SpreadMarks[index] = 0;
        }
    }
}

// No queue is built before the growth and spread passes exist (they build
// the queues from the map), so there is nothing to add a cell to.
void XeloriteClass::Add_Growth_Cell(const Cell&) {}

void XeloriteClass::Add_Spread_Cell(const Cell&) {}
