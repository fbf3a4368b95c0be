// Warheads and weapons over any bytes; the first byte picks the case:
//   0  an INI text: the lists [Warheads] and [Weapons] make their types, and
//      every registered warhead and weapon reads its section, twice over.
//      Types are made only for names the text holds, the second reading
//      makes none, and every Verses entry stays finite.
//   1  one value read as "Verses", "AnimList", "Anim" and "Report".
//   2  a length byte n, a saved warhead record of 8n bytes, then a saved
//      weapon record, each loaded over a fresh type and written again.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "foundation/crc.h"
#include "game/audio/voc.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"
#include "rules/anim_type.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "rules/type_registry.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

namespace {

std::string Folded(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded;
}

// Every type of the registry carries a name the text holds.
template <class T>
void Check_Named(const DynamicVectorClass<T*>& registry, const std::string& text)
{
    for (int32_t i = 0; i < registry.Count(); ++i) {
        if (text.find(Folded(registry[i]->IniName)) == std::string::npos) {
            std::abort();
        }
    }
}

void Check_Verses()
{
    for (int32_t i = 0; i < WarheadTypeHeap.Count(); ++i) {
        for (const double verses : WarheadTypeHeap[i]->Verses) {
            if (!std::isfinite(verses)) {
                std::abort();
            }
        }
    }
}

void Read_All(GameINIClass& ini)
{
    // Readings make more types: the counts are taken afresh.
    for (int32_t i = 0; i < WeaponTypeHeap.Count(); ++i) {
        WeaponTypeHeap[i]->Read_INI(ini);
    }
    for (int32_t i = 0; i < WarheadTypeHeap.Count(); ++i) {
        WarheadTypeHeap[i]->Read_INI(ini);
    }
    for (int32_t i = 0; i < WeaponTypeHeap.Count(); ++i) {
        WeaponTypeHeap[i]->Set_Speed();
    }
}

void Read_Text(std::string_view text)
{
    GameINIClass ini;
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
    Read_List_Section<WarheadTypeClass>(ini, "Warheads");
    Read_List_Section<WeaponTypeClass>(ini, "Weapons");
    Read_All(ini);
    const int32_t counts[] = {WarheadTypeHeap.Count(), WeaponTypeHeap.Count(), AnimTypeRegistry.Count(),
                              BulletTypeRegistry.Count()};
    Read_All(ini);
    const int32_t again[] = {WarheadTypeHeap.Count(), WeaponTypeHeap.Count(), AnimTypeRegistry.Count(),
                             BulletTypeRegistry.Count()};
    if (!std::equal(std::begin(counts), std::end(counts), std::begin(again))) {
        std::abort();
    }
    const std::string folded = Folded(text);
    Check_Named(WarheadTypeHeap, folded);
    Check_Named(WeaponTypeHeap, folded);
    Check_Named(AnimTypeRegistry, folded);
    Check_Named(BulletTypeRegistry, folded);
    Check_Verses();
}

void Read_Value(std::string_view value)
{
    GameINIClass ini;
    const std::string text(value);
    for (const char* key : {"Verses", "AnimList"}) {
        ini.Put_String("HE", key, text.c_str());
    }
    for (const char* key : {"Anim", "Report"}) {
        ini.Put_String("Gun", key, text.c_str());
    }
    WarheadTypeClass* const warhead = WarheadTypeClass::Find_Or_Make("HE");
    WeaponTypeClass* const weapon = WeaponTypeClass::Find_Or_Make("Gun");
    warhead->Read_INI(ini);
    weapon->Read_INI(ini);
    Check_Verses();
}

void Load_Record(AbstractClass& type, std::string_view bytes)
{
    MemoryStream* const stream = MemoryStream::Create({bytes.begin(), bytes.end()});
    if (stream == nullptr) {
        return;
    }
    type.Load(stream);
    stream->Release();
    SwizzleManager.Resolve();
    CRCAccumulator crc;
    type.Compute_CRC(crc);
    MemoryStream* const out = MemoryStream::Create();
    if (out != nullptr) {
        SwizzleManager.Start_Save();
        type.Save(out, 1);
        out->Release();
    }
}

void Load_Records(std::string_view input)
{
    if (input.empty()) {
        return;
    }
    const std::size_t split = std::min<std::size_t>(input.size() - 1, static_cast<uint8_t>(input[0]) * 8u);
    WarheadTypeClass warhead;
    Load_Record(warhead, input.substr(1, split));
    WeaponTypeClass weapon;
    Load_Record(weapon, input.substr(1 + split));
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    RulesClass rules;
    Rules = &rules;
    new VocClass("Bang");
    switch (data[0] % 3) {
    case 0:
        Read_Text(input);
        break;
    case 1:
        Read_Value(input);
        break;
    default:
        Load_Records(input);
        break;
    }
    Empty_Type_Registries();
    if (TypeTrackers.Count() != 0) {
        std::abort();
    }
    delete Vocs[0];
    Rules = nullptr;
    return 0;
}
