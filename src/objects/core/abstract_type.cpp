/*
 * Gives named types their identifier, display name and translated text, and carries them through
 * INI files and saved records. The constructor lists the type in AbstractTypes and the destructor
 * takes it out. UIText is derived from UIName, so Read_INI and Load_Type both rebuild it after
 * reading the label. Save_Type and Load_Type must agree on the order IniName, UIName, Name after
 * the common part.
 */
#include "objects/core/abstract_type.h"

#include <cstdio>
#include <cstring>

#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/text_ops.h"
#include "foundation/type_list.h"
#include "io/text/game_ini.h"
#include "io/text/string_table.h"
#include "objects/core/detach.h"
#include "objects/core/save_stream.h"
#include "rules/type_registry.h"

namespace {

constexpr WideChar EmptyText[1] = {0};

// Numbers the nameless types of the run.
uint32_t NamelessCount = 0;

// The user-interface text of a string-table label; never null.
const WideChar* UI_Text_Of(const char* label)
{
    return label[0] != '\0' ? StringTable_Fetch(label, __FILE__, __LINE__) : EmptyText;
}

// Copies at most size - 1 characters and terminates.
template <std::size_t N>
void Copy_Text(char (&destination)[N], const char* source)
{
    // The bound leaves room for the terminator: IniName has 25 bytes, so a 30-character name is
    // cut to 24.
    const std::size_t length = strnlen(source, N - 1);
    std::memmove(destination, source, length);
    destination[length] = '\0';
}

}  // namespace

AbstractTypeClass::AbstractTypeClass(const char* ini_name)
    : IniName()
    , UIName()
    , UIText(EmptyText)
    , Name()
{
    // Eight digits and the terminator. A counter of 10 gives "0000000A", and a 32-bit value cannot
    // need more digits.
    char nameless[9];
    if (ini_name == nullptr) {
        std::snprintf(nameless, sizeof(nameless), "%08X", static_cast<unsigned>(NamelessCount++));
        ini_name = nameless;
    }
    Copy_Text(IniName, ini_name);
    Copy_Text(Name, IniName);
    // The pointer is listed while the derived constructors have yet to run, so code walking the
    // list at this moment sees an unfinished object.
    Add_Growing(AbstractTypes, static_cast<AbstractTypeClass*>(this));
}

AbstractTypeClass::AbstractTypeClass(const NoInitClass& marker)
    : AbstractClass(marker)
    , UIText(EmptyText)
{
}

AbstractTypeClass::~AbstractTypeClass()
{
    Unlist_Type(AbstractTypes, this);
}

void AbstractTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    crc.Add_String(IniName);
    crc.Add_String(Name);
    crc.Add_String(UIName);
}

void AbstractTypeClass::Init_For_Theater(int32_t) {}

bool AbstractTypeClass::Read_INI(GameINIClass& ini)
{
    if (ini.Find_Section(IniName) == nullptr) {
        return false;
    }
    // The current text is passed as the default too, so a section without the key leaves the name
    // as it stands.
    ini.Get_String(IniName, "Name", Name, Name, sizeof(Name));
    ini.Get_String(IniName, "UIName", UIName, UIName, sizeof(UIName));
    UIText = UI_Text_Of(UIName);
    return true;
}

bool AbstractTypeClass::Write_INI(GameINIClass& ini)
{
    ini.Clear(IniName);
    ini.Put_String(IniName, "Name", Name);
    // The section was cleared above, so an empty UIName leaves no key behind from an earlier
    // write.
    if (UIName[0] != '\0') {
        ini.Put_String(IniName, "UIName", UIName);
    }
    return true;
}

bool AbstractTypeClass::Is_Named(const char* name) const
{
    return text_ops::Equal(IniName, name, true);
}

HRESULT AbstractTypeClass::Save_Type(SaveStream& stream, bool clear_dirty)
{
    // Dirty is cleared only once the whole record is written.
    Save_Common(stream, false);
    stream.Write_Text(IniName);
    stream.Write_Text(UIName);
    stream.Write_Text(Name);
    // Covers the common part too, whose own result was dropped above.
    const HRESULT result = stream.Result();
    if (SUCCEEDED(result) && clear_dirty) {
        Dirty = false;
    }
    return result;
}

HRESULT AbstractTypeClass::Load_Type(LoadStream& stream)
{
    const HRESULT result = Load_Common(stream);
    if (FAILED(result)) {
        return result;
    }
    // A loaded type is listed under the ID it was made with until now.
    stream.Read_Text(IniName);
    // Told right after the identifier is replaced and before the outcome is checked, so the
    // registry hears of the change even when a later read fails.
    type_registry::IDs_Changed();
    stream.Read_Text(UIName);
    stream.Read_Text(Name);
    if (FAILED(stream.Result())) {
        return stream.Result();
    }
    UIText = UI_Text_Of(UIName);
    return S_OK;
}
