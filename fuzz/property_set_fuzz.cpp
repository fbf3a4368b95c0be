// A summary property set from any bytes: a decode either refuses and keeps
// the set, or gives values whose encoding decodes to the same values; the
// summary's getters fill their fields within their capacities.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "fuzz_check.h"
#include "objects/core/save_info.h"
#include "platform/com/storage/property_set.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    PropertySetClass set;
    set.Put_Integer(9, 1);
    if (!set.Decode(std::span<const uint8_t>(data, size))) {
        Check(set.Values.size() == 1 && set.Find(9)->Integer == 1);
        return 0;
    }
    PropertySetClass again;
    Check(again.Decode(set.Encode()));
    for (const PropertyValue& value : set.Values) {
        // The code page is the set's own; other types are not written.
        const bool known =
            value.Type == VT_I2 || value.Type == VT_I4 || value.Type == VT_LPWSTR || value.Type == VT_FILETIME;
        if (!known || value.Id == PropertySetClass::CODE_PAGE_ID || set.Find(value.Id) != &value) {
            continue;
        }
        const PropertyValue* const copy = again.Find(value.Id);
        Check(copy != nullptr && copy->Type == value.Type && copy->Integer == value.Integer &&
              copy->Text == value.Text && copy->Time.dwLowDateTime == value.Time.dwLowDateTime &&
              copy->Time.dwHighDateTime == value.Time.dwHighDateTime);
    }

    char name[SaveGameInfoClass::PLAYER_NAME_SIZE + 1];
    name[SaveGameInfoClass::PLAYER_NAME_SIZE] = 'x';
    WideChar house[SaveGameInfoClass::PLAYER_HOUSE_SIZE + 1];
    house[SaveGameInfoClass::PLAYER_HOUSE_SIZE] = u'x';
    for (const uint32_t id : {PID_DESCRIPTION, PID_PLAYER_HOUSE, PID_PLAYER_NAME, PID_EXECUTABLE_NAME}) {
        Check(Get_Prop_Text(set, id, name, SaveGameInfoClass::PLAYER_NAME_SIZE) == S_OK);
        Check(Get_Prop_WText(set, id, house, SaveGameInfoClass::PLAYER_HOUSE_SIZE) == S_OK);
        Check(std::strlen(name) < SaveGameInfoClass::PLAYER_NAME_SIZE && name[SaveGameInfoClass::PLAYER_NAME_SIZE] == 'x');
        Check(house[SaveGameInfoClass::PLAYER_HOUSE_SIZE] == u'x');
    }
    return 0;
}
