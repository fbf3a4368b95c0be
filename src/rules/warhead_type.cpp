/*
 * Reads, saves, loads and checksums the warhead types, and turns armour names into armour numbers.
 * A reading runs the key table over the type's section, where the "Verses" text is cut into pieces
 * and parsed into one factor per armour, and then derives SparesMediumAndWood from the result.
 * Saving and loading share one field list, with the animation list after it, so both agree on the
 * order. Lookups by name go through the registry, which a type enters at the end of its
 * constructor and leaves in its destructor.
 */
#include "rules/warhead_type.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "app/globals.h"
#include "foundation/text_ops.h"
#include "io/text/game_ini.h"
#include "objects/core/save_stream.h"
#include "rules/anim_type.h"
#include "rules/particle_system_type.h"
#include "rules/type_fields.h"
#include "rules/type_key.h"
#include "rules/type_registry.h"

template <>
struct RegistryTraits<WarheadTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<WarheadTypeClass*>* Registry = &WarheadTypeHeap;
    static constexpr HolderMoment Holders = HolderMoment::AFTER_APPEND;
};

namespace {

using Registry = TypeRegistry<WarheadTypeClass>;
using W = WarheadTypeClass;

// The position of a name is its ArmorType value, since Armor_From_Name casts the index, so the
// order must follow the enum. Should ARMOR_COUNT grow without a new name here, the list would
// still compile, with a null entry at its end.
constexpr const char* ArmorNames[ARMOR_COUNT] = {
    "none", "flak", "plate", "light", "medium", "heavy", "wood", "steel", "concrete", "special_1", "special_2",
};

// What an absent "Verses" reads as: its "%%" pieces read as percentages
// like any other.
constexpr const char* FULL_VERSES = "100%%,100%%,100%%,100%%,100%%,100%%,100%%,100%%,100%%,100%%,100%%";
// Counts the terminator, so 127 characters fit; FULL_VERSES takes 65 of them.
constexpr int32_t VERSES_TEXT_SIZE = 128;

// Skips the blanks and the one sign a number may start with; true for '-'.
bool Skip_Sign(const char*& text)
{
    // The range from tab to carriage return also covers line feed, vertical tab and form feed. The
    // pointer is a reference, so the caller goes on behind the sign.
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    return negative;
}

// A decimal integer from the start of the text: blanks, a sign, digits up
// to the first other character; none reads as 0. Saturates at the int32
// range instead of overflowing.
int32_t Leading_Integer(const char* text)
{
    const bool negative = Skip_Sign(text);
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Capping after each digit keeps the next multiplication far inside int64, however long
        // the number is. The cap lies one above INT32_MAX because the negative range reaches one
        // further: "-3000000000" gives -2147483648, while "3000000000" is cut to 2147483647 below.
        value = std::min<int64_t>(value * 10 + (*text - '0'), int64_t(INT32_MAX) + 1);
    }
    return static_cast<int32_t>(negative ? -value : std::min<int64_t>(value, INT32_MAX));
}

// A real from the start of the text (blanks and a sign first); no number
// reads as 0. False for what is no finite double ("inf", "nan", 1e999):
// the entry it was meant for keeps its value.
bool Leading_Real(const char* text, double& value)
{
    const bool negative = Skip_Sign(text);
    double read = 0.0;
    // from_chars accepts neither leading blanks nor a plus sign, hence Skip_Sign before it. It
    // does accept a minus, so "--5" would come out as a number; the test for a second '-' below
    // makes it 0.
    const auto [stop, error] = std::from_chars(text, text + std::strlen(text), read);
    // "inf" and "nan" are read without an error, so finiteness needs a test of its own.
    if (error == std::errc::result_out_of_range || (error == std::errc() && !std::isfinite(read))) {
        return false;
    }
    // A second sign or no digits at all: no number.
    value = error != std::errc() || *text == '-' ? 0.0 : (negative ? -read : read);
    return true;
}

// Up to eleven non-empty pieces, one per armour in order; a piece with '%'
// is an integer percentage, any other a real. Entries without a piece keep
// their values.
void Parse_Verses(char* text, double (&verses)[ARMOR_COUNT])
{
    int32_t armor = 0;
    char* piece = text;
    while (armor < ARMOR_COUNT) {
        char* end = piece;
        while (*end != '\0' && *end != ',') {
            ++end;
        }
        // Must be noted before the terminator is written, after which every piece looks like the
        // last one. The commas are overwritten in the caller's buffer, so the text cannot be
        // parsed a second time.
        const bool last = *end == '\0';
        *end = '\0';
        // An empty piece uses up no armour: "50%,,0.25" sets the first entry to 0.5 and the second
        // to 0.25. A piece holding only a blank is not empty and reads as 0.
        if (piece[0] != '\0') {
            double value = 0.0;
            // The sign may stand anywhere in the piece, and the number before it is cut to an
            // integer: "12.5%" gives 0.12, and "0.5%" gives 0.
            if (text_ops::Find_Char(piece, '%') >= 0) {
                verses[armor] = Leading_Integer(piece) * 0.01;
            } else if (Leading_Real(piece, value)) {
                verses[armor] = value;
            }
            // Also moves on when Leading_Real refused the piece, so the pieces after it still meet
            // their own armours.
            ++armor;
        }
        if (last) {
            break;
        }
        piece = end + 1;
    }
}

void Read_Verses(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    char text[VERSES_TEXT_SIZE];
    // An absent key reads as the full list and so sets every entry back to 1.0, whatever an
    // earlier reading left there. With a result of 0 the entries stay as they are.
    if (ini.Get_String(section, key, FULL_VERSES, text, sizeof(text)) > 0) {
        Parse_Verses(text, static_cast<W&>(type).Verses);
    }
}

// The key texts have to match the rules data letter for letter, "DeformThreshhold" included.
// SparesMediumAndWood has no row because Read_INI computes it from Verses.
constexpr TypeKey WarheadKeys[] = {
    Plain_Key<&W::CellSpread>("CellSpread"),
    Plain_Key<&W::CellInset>("CellInset"),
    Plain_Key<&W::PercentAtMax>("PercentAtMax"),
    Plain_Key<&W::CausesDelayKill>("CausesDelayKill"),
    Plain_Key<&W::DelayKillFrames>("DelayKillFrames"),
    Plain_Key<&W::DelayKillAtMax>("DelayKillAtMax"),
    Plain_Key<&W::CombatLightSize>("CombatLightSize"),
    Plain_Key<&W::Particle>("Particle", RTTI_PARTICLESYSTEMTYPE),
    Plain_Key<&W::Conventional>("Conventional"),
    Plain_Key<&W::Wall>("Wall"),
    Plain_Key<&W::WallAbsoluteDestroyer>("WallAbsoluteDestroyer"),
    Plain_Key<&W::Wood>("Wood"),
    Plain_Key<&W::Xelorite>("Xelorite"),
    Plain_Key<&W::Sparky>("Sparky"),
    Plain_Key<&W::Sonic>("Sonic"),
    Plain_Key<&W::Rocker>("Rocker"),
    Plain_Key<&W::Fire>("Fire"),
    Plain_Key<&W::Bright>("Bright"),
    Plain_Key<&W::CLDisableRed>("CLDisableRed"),
    Plain_Key<&W::CLDisableGreen>("CLDisableGreen"),
    Plain_Key<&W::CLDisableBlue>("CLDisableBlue"),
    Plain_Key<&W::AnimList>("AnimList", RTTI_ANIMTYPE),
    Plain_Key<&W::InfDeath>("InfDeath"),
    Plain_Key<&W::Deform>("Deform"),
    Plain_Key<&W::DeformThreshhold>("DeformThreshhold"),
    Plain_Key<&W::EMEffect>("EMEffect"),
    Plain_Key<&W::MindControl>("MindControl"),
    Plain_Key<&W::TavoBomb>("TavoBomb"),
    Plain_Key<&W::ElectricAssault>("ElectricAssault"),
    Plain_Key<&W::Parasite>("Parasite"),
    Plain_Key<&W::Temporal>("Temporal"),
    Plain_Key<&W::BombDisarm>("BombDisarm"),
    Plain_Key<&W::Paralyzes>("Paralyzes"),
    Plain_Key<&W::Culling>("Culling"),
    Plain_Key<&W::MakesDisguise>("MakesDisguise"),
    Plain_Key<&W::NukeMaker>("NukeMaker"),
    Plain_Key<&W::ProneDamage>("ProneDamage"),
    Plain_Key<&W::Radiation>("Radiation"),
    Plain_Key<&W::PsychicDamage>("PsychicDamage"),
    Plain_Key<&W::Bullets>("Bullets"),
    Plain_Key<&W::Veinhole>("Veinhole"),
    Plain_Key<&W::ShakeXlo>("ShakeXlo"),
    Plain_Key<&W::ShakeXhi>("ShakeXhi"),
    Plain_Key<&W::ShakeYlo>("ShakeYlo"),
    Plain_Key<&W::ShakeYhi>("ShakeYhi"),
    {"Verses", TypeKeyForm::PERCENT_LIST, RTTI_NONE, &Read_Verses},
};

// The plain fields, in declaration order, for saving and loading alike; the
// animation list follows them.
template <class Stream, class Warhead>
void Transfer_Fields(Stream& stream, Warhead& w)
{
    // The order of these transfers is the layout of the record, so a change here makes existing
    // records unreadable. SparesMediumAndWood is stored although it is derived, so a load need not
    // work it out again.
    Transfer(stream, w.Deform);
    for (auto& verses : w.Verses) {
        Transfer(stream, verses);
    }
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    all(w.ProneDamage, w.DeformThreshhold, w.InfDeath, w.CellSpread, w.CellInset, w.PercentAtMax,
        w.CausesDelayKill, w.DelayKillFrames, w.DelayKillAtMax, w.CombatLightSize, w.Particle, w.Wall,
        w.WallAbsoluteDestroyer, w.Wood, w.Xelorite, w.SparesMediumAndWood, w.Sparky, w.Sonic, w.Fire,
        w.Conventional, w.Rocker, w.Bright, w.CLDisableRed, w.CLDisableGreen, w.CLDisableBlue, w.EMEffect,
        w.MindControl, w.TavoBomb, w.ElectricAssault, w.Parasite, w.Temporal, w.BombDisarm, w.Paralyzes,
        w.Culling, w.MakesDisguise, w.NukeMaker, w.Radiation, w.PsychicDamage, w.Bullets, w.Veinhole, w.ShakeXlo,
        w.ShakeXhi, w.ShakeYlo, w.ShakeYhi);
}

}  // namespace

WarheadTypeClass::WarheadTypeClass(const char* name)
    : AbstractTypeClass(name)
    , Deform(0.0)
    , Verses{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}
    , ProneDamage(1.0)
    , DeformThreshhold(0)
    , AnimList()
    , InfDeath(0)
    , CellSpread(0.0f)
    , CellInset(0.0f)
    , PercentAtMax(1.0f)
    , CausesDelayKill(false)
    , DelayKillFrames(5)
    , DelayKillAtMax(1.0f)
    , CombatLightSize(0.0f)
    , Particle(nullptr)
    , Wall(false)
    , WallAbsoluteDestroyer(false)
    , Wood(false)
    , Xelorite(false)
    , SparesMediumAndWood(false)
    , Sparky(false)
    , Sonic(false)
    , Fire(false)
    , Conventional(false)
    , Rocker(false)
    , Bright(false)
    , CLDisableRed(false)
    , CLDisableGreen(false)
    , CLDisableBlue(false)
    , EMEffect(false)
    , MindControl(false)
    , TavoBomb(false)
    , ElectricAssault(false)
    , Parasite(false)
    , Temporal(false)
    , BombDisarm(false)
    , Paralyzes(0)
    , Culling(false)
    , MakesDisguise(false)
    , NukeMaker(false)
    , Radiation(false)
    , PsychicDamage(false)
    , Bullets(false)
    , Veinhole(false)
    , ShakeXlo(0)
    , ShakeXhi(0)
    , ShakeYlo(0)
    , ShakeYhi(0)
{
    Create_ID();
    // Comes after Create_ID and the field values, since the registry can hand the type out from
    // here on.
    Registry::Enter(this);
}

WarheadTypeClass::~WarheadTypeClass()
{
    Registry::Leave(this);
}

WarheadTypeClass* WarheadTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t WarheadTypeClass::Find_Or_Make_Index(const char* name)
{
    return Registry::Find_Or_Make_Index(name);
}

WarheadTypeClass* WarheadTypeClass::Find(const char* name)
{
    // Unlike Find_Or_Make this creates nothing; a negative index means no such type and becomes
    // null.
    const int32_t index = Registry::From_Name(name);
    return index >= 0 ? WarheadTypeHeap[index] : nullptr;
}

const char* WarheadTypeClass::Name_From_Index(int32_t index)
{
    return Registry::Name_From_Index(index);
}

std::span<const TypeKey> WarheadTypeClass::Keys()
{
    return WarheadKeys;
}

HRESULT WarheadTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Type(out, clear_dirty != 0);
    Transfer_Fields(out, *this);
    // Written apart from the shared field list because reading it back takes a limit, which
    // writing does not. It must stay the last part, as Load expects it there.
    out.Write(AnimList);
    return out.Result();
}

HRESULT WarheadTypeClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const HRESULT result = Load_Type(in);
    // Stops before the own fields are touched, so they keep their values when the base record
    // fails.
    if (FAILED(result)) {
        return result;
    }
    Transfer_Fields(in, *this);
    // MAX_ANIMS bounds the count that comes from the stream.
    in.Read(AnimList, MAX_ANIMS);
    return in.Result();
}

void WarheadTypeClass::Detach(AbstractClass* target, bool all)
{
    AbstractTypeClass::Detach(target, all);
    type_fields::Drop(Particle, target);
    // Every occurrence: a name listed twice must not leave one behind.
    for (int32_t i = AnimList.Count() - 1; i >= 0; --i) {
        if (static_cast<AbstractClass*>(AnimList[i]) == target) {
            // Deleting moves the later entries down by one. Going from the end, those have been
            // checked already, so none is skipped: A, B, A loses index 2, keeps index 1, loses
            // index 0 and ends as B.
            AnimList.Delete(i);
        }
    }
}

void WarheadTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractTypeClass::Compute_CRC(crc);
    type_fields::Fold_Fields(crc, Wall, Wood, Xelorite, SparesMediumAndWood, Sparky, Sonic, Fire, Conventional, Rocker,
                          Bright, CLDisableRed, CLDisableGreen, CLDisableBlue, Deform, DeformThreshhold, ProneDamage,
                          Veinhole, ShakeXlo, ShakeXhi, ShakeYlo, ShakeYhi);
    for (const double verses : Verses) {
        type_fields::Fold(crc, verses);
    }
    // Only the length of the animation list is folded, as its entries are pointers and their
    // addresses differ between runs.
    type_fields::Fold_Fields(crc, AnimList.Count(), InfDeath);
}

bool WarheadTypeClass::Read_INI(GameINIClass& ini)
{
    // Tested first, so that a type without a section keeps all its values; otherwise the absent
    // "Verses" would reset them.
    if (ini.Find_Section(IniName) == nullptr) {
        return false;
    }
    Read_Type_Keys(*this, ini, IniName, WarheadKeys);
    // Has to follow the keys, which set Verses. Comparing with exactly 0.0 works because "0%"
    // yields 0 * 0.01, which is exactly zero; with the fifth and seventh pieces both "0%" the flag
    // is set.
    SparesMediumAndWood = Verses[ARMOR_MEDIUM] == 0.0 && Verses[ARMOR_WOOD] == 0.0;
    return true;
}

ArmorType Armor_From_Name(const char* name)
{
    if (name != nullptr) {
        for (int32_t armor = 0; armor < ARMOR_COUNT; ++armor) {
            if (text_ops::Equal(ArmorNames[armor], name, true)) {
                return static_cast<ArmorType>(armor);
            }
        }
    }
    // Null and an unknown name both end here, so a caller cannot tell a misspelt armour from
    // "none".
    return ARMOR_NONE;
}
