/*
 * Moves the summary of a save between the fields of one record and a compound file, in two forms:
 * a property set and a group of named streams. Each_Field holds the one list of fields and ids,
 * and a small visitor object decides whether a step puts or gets and which form it uses. Write
 * fills a property set in memory, stores it, then runs the same list over the streams. Read takes
 * the set when it can be read and turns to the streams only when it cannot. The Put_ and Get_
 * functions carry one value each, and the stream ones go through shared helpers that look up the
 * stream's name and release what they open.
 */
#include "objects/core/save_info.h"

#include <cstring>
#include <string>

#include "foundation/byte_order.h"
#include "objects/core/save_game.h"
#include "platform/com/storage/compound_file.h"
#include "platform/com/storage/property_set.h"
#include "platform/win32/user/code_page.h"

namespace {

struct StreamName {
    uint32_t Id;
    const char16_t* Name;
};

// These names are part of the file format: writing and reading both find a stream through this
// table, so a changed name makes that stream unreadable in saves already on disk.
constexpr StreamName StreamNames[] = {
    {PID_DESCRIPTION, u"Scenario Description"},
    {PID_PLAYER_HOUSE, u"Player House"},
    {PID_VERSION, u"Version"},
    {PID_INTERNAL_VERSION, u"Internal Version"},
    {PID_START_TIME, u"Start Time"},
    {PID_LAST_SAVE_TIME, u"Last Save Time"},
    {PID_PLAY_TIME, u"Play Time"},
    {PID_EXECUTABLE_NAME, u"Executable Name"},
    {PID_PLAYER_NAME, u"Player Name"},
    {PID_PLAYER_NAME2, u"Player Name2"},
    {PID_SCENARIO_NUMBER, u"Scenario Number"},
    {PID_CAMPAIGN, u"Campaign"},
    {PID_GAME_TYPE, u"GameType"},
};

// A null text becomes an empty one, so its stream or property is still written.
std::u16string Widened(const char* text)
{
    return text != nullptr ? Widen_Latin1(text) : std::u16string();
}

// Needs a size of at least 1, as size - 1 would wrap at 0. Cutting before narrowing leaves room
// for the terminator: a 64-char field takes at most 63 units, and the copy of narrow.size() + 1
// then fits.
void Copy_Narrowed(char* text, size_t size, std::u16string_view wide)
{
    const std::string narrow = Narrow_Latin1(wide.substr(0, size - 1));
    std::memcpy(text, narrow.c_str(), narrow.size() + 1);
}

// Stops one short of the size so the terminator always has a place: with size 64, at most 63 chars
// are copied and the zero lands at index 63 or before. Null gives an empty field. Chars behind the
// terminator keep their old values.
void Copy_Text(char* field, size_t size, const char* text)
{
    size_t length = 0;
    if (text != nullptr) {
        while (length + 1 < size && text[length] != '\0') {
            field[length] = text[length];
            ++length;
        }
    }
    field[length] = '\0';
}

// Looks the name up first, so an id outside the table ends with E_POINTER before anything is
// created. The callback then builds the whole content in memory, and the stream is written from
// that in a single call.
template <class Write>
HRESULT Put_Stream(IStorage* storage, uint32_t id, Write write)
{
    const char16_t* const name = Property_Stream_Name(id);
    if (name == nullptr) {
        return E_POINTER;
    }
    std::vector<uint8_t> bytes;
    write(bytes);
    // The file is new: no stream of the name is there to replace.
    return Write_Stream(storage, name, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, bytes);
}

// The text "Ab" becomes the six bytes 41 00 62 00 00 00. An empty text still gives a stream of two
// zero bytes, which matters on reading, where a stream that cannot be opened ends the whole pass.
HRESULT Put_Stream_Units(IStorage* storage, uint32_t id, std::u16string_view text)
{
    return Put_Stream(storage, id, [text](std::vector<uint8_t>& bytes) {
        for (const char16_t unit : text) {
            Append_LE16(bytes, unit);
        }
        Append_LE16(bytes, 0);
    });
}

// On success the caller owns the stream and must release it. Compound files require exclusive
// sharing for the streams inside a storage.
HRESULT Open_Stream(IStorage* storage, uint32_t id, IStream*& stream)
{
    const char16_t* const name = Property_Stream_Name(id);
    if (storage == nullptr || name == nullptr) {
        return E_POINTER;
    }
    return storage->OpenStream(name, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &stream);
}

// The stream's units up to its zero or its end, at most `limit` of them.
HRESULT Get_Stream_Units(IStorage* storage, uint32_t id, std::u16string& text, size_t limit)
{
    IStream* stream = nullptr;
    HRESULT result = Open_Stream(storage, id, stream);
    if (FAILED(result)) {
        return result;
    }
    while (text.size() < limit) {
        uint8_t unit[2];
        uint32_t done = 0;
        result = stream->Read(unit, sizeof(unit), &done);
        // A lone odd byte at the end counts as the end of the text and is dropped.
        if (FAILED(result) || done < sizeof(unit) || Read_LE16(unit) == 0) {
            break;
        }
        text.push_back(static_cast<char16_t>(Read_LE16(unit)));
    }
    // Every way out of the loop comes through here, so the stream is released after a failed read
    // too.
    stream->Release();
    // A read at the end of a stream may succeed with a code other than S_OK; this folds such codes
    // into S_OK.
    return FAILED(result) ? result : S_OK;
}

// A longer stream is accepted and its extra bytes are ignored. On E_FAIL the buffer may be partly
// filled, so callers use it only after success.
HRESULT Get_Stream_Bytes(IStorage* storage, uint32_t id, uint8_t* bytes, uint32_t size)
{
    IStream* stream = nullptr;
    HRESULT result = Open_Stream(storage, id, stream);
    if (FAILED(result)) {
        return result;
    }
    uint32_t done = 0;
    result = stream->Read(bytes, size, &done);
    stream->Release();
    if (FAILED(result)) {
        return result;
    }
    return done == size ? S_OK : E_FAIL;
}

// The four kinds of value onto a property set or a storage's streams, and
// back into the fields; the player name's second id is written only.
struct SetWriter {
    // A reference: the set must outlive the visitor.
    PropertySetClass& Set;
    HRESULT operator()(uint32_t id, const WideChar* text) { return Put_Prop_WText(Set, id, text); }
    HRESULT operator()(uint32_t id, const char* text) { return Put_Prop_Text(Set, id, text); }
    HRESULT operator()(uint32_t id, const FILETIME& time) { return Put_Prop_Time(Set, id, time); }
    HRESULT operator()(uint32_t id, int32_t value) { return Put_Prop_Long(Set, id, value); }
};

struct StreamWriter {
    IStorage* Storage;
    HRESULT operator()(uint32_t id, const WideChar* text) { return Put_Stream_WText(Storage, id, text); }
    HRESULT operator()(uint32_t id, const char* text) { return Put_Stream_Text(Storage, id, text); }
    HRESULT operator()(uint32_t id, const FILETIME& time) { return Put_Stream_Time(Storage, id, time); }
    HRESULT operator()(uint32_t id, int32_t value) { return Put_Stream_Long(Storage, id, value); }
};

// The array parameters take their length N from the field itself, so the limit follows the
// declared size: Description arrives with N = 128. A pointer would not match these overloads.
struct SetReader {
    const PropertySetClass& Set;
    template <size_t N>
    HRESULT operator()(uint32_t id, WideChar (&text)[N]) { return Get_Prop_WText(Set, id, text, N); }
    template <size_t N>
    HRESULT operator()(uint32_t id, char (&text)[N]) { return Get_Prop_Text(Set, id, text, N); }
    HRESULT operator()(uint32_t id, FILETIME& time) { return Get_Prop_Time(Set, id, time); }
    HRESULT operator()(uint32_t id, int32_t& value) { return Get_Prop_Long(Set, id, value); }
};

struct StreamReader {
    IStorage* Storage;
    template <size_t N>
    HRESULT operator()(uint32_t id, WideChar (&text)[N]) { return Get_Stream_WText(Storage, id, text, N); }
    template <size_t N>
    HRESULT operator()(uint32_t id, char (&text)[N]) { return Get_Stream_Text(Storage, id, text, N); }
    HRESULT operator()(uint32_t id, FILETIME& time) { return Get_Stream_Time(Storage, id, time); }
    HRESULT operator()(uint32_t id, int32_t& value) { return Get_Stream_Long(Storage, id, value); }
};

// A 32-bit field as the signed value its property holds, and back.
template <class Visit>
HRESULT Visit_Number(Visit& visit, uint32_t id, const uint32_t& field)
{
    return visit(id, static_cast<int32_t>(field));
}
// Chosen for a record that can be changed. The bits survive the round trip: 3000000000 is stored
// as -1294967296 and comes back as 3000000000. The field is assigned even when the visit fails,
// and since the getters clear their result first, it is then 0.
template <class Visit>
HRESULT Visit_Number(Visit& visit, uint32_t id, uint32_t& field)
{
    int32_t value = static_cast<int32_t>(field);
    const HRESULT result = visit(id, value);
    field = static_cast<uint32_t>(value);
    return result;
}
// Takes the fields that need no conversion: texts, times and signed numbers. The two overloads
// above are more specialised and win for uint32_t.
template <class Visit, class Field>
HRESULT Visit_Number(Visit& visit, uint32_t id, Field& field)
{
    return visit(id, field);
}

}  // namespace

// Null makes the stream functions answer E_POINTER, so a new property id needs a row in the table
// before it can be added to Each_Field.
const char16_t* Property_Stream_Name(uint32_t id)
{
    for (const StreamName& row : StreamNames) {
        if (row.Id == id) {
            return row.Name;
        }
    }
    return nullptr;
}

void SaveGameInfoClass::Set_Description(const WideChar* text)
{
    Wide_Copy(Description, text, DESCRIPTION_SIZE);
}

void SaveGameInfoClass::Set_Player_House(const WideChar* text)
{
    Wide_Copy(PlayerHouse, text, PLAYER_HOUSE_SIZE);
}

void SaveGameInfoClass::Set_Player_Name(const char* text)
{
    Copy_Text(PlayerName, PLAYER_NAME_SIZE, text);
}

void SaveGameInfoClass::Set_Executable_Name(const char* text)
{
    Copy_Text(ExecutableName, EXECUTABLE_NAME_SIZE, text);
}

HRESULT Put_Prop_Text(PropertySetClass& set, uint32_t id, const char* text)
{
    set.Put_Text(id, Widened(text));
    return S_OK;
}

HRESULT Put_Prop_WText(PropertySetClass& set, uint32_t id, const WideChar* text)
{
    // A string view must not be built from a null pointer, hence the test.
    set.Put_Text(id, text != nullptr ? std::u16string_view(text) : std::u16string_view());
    return S_OK;
}

HRESULT Put_Prop_Long(PropertySetClass& set, uint32_t id, int32_t value)
{
    set.Put_Integer(id, value);
    return S_OK;
}

HRESULT Put_Prop_Time(PropertySetClass& set, uint32_t id, const FILETIME& time)
{
    set.Put_Time(id, time);
    return S_OK;
}

// A missing value or one of another type leaves the text empty and still answers S_OK, so
// Each_Field goes on to the next field.
HRESULT Get_Prop_Text(const PropertySetClass& set, uint32_t id, char* text, size_t size)
{
    text[0] = '\0';
    const PropertyValue* const value = set.Find(id);
    if (value != nullptr && value->Type == VT_LPWSTR) {
        Copy_Narrowed(text, size, value->Text);
    }
    return S_OK;
}

HRESULT Get_Prop_WText(const PropertySetClass& set, uint32_t id, WideChar* text, size_t size)
{
    text[0] = 0;
    const PropertyValue* const value = set.Find(id);
    if (value != nullptr && value->Type == VT_LPWSTR) {
        Wide_Copy(text, value->Text.c_str(), size);
    }
    return S_OK;
}

HRESULT Get_Prop_Long(const PropertySetClass& set, uint32_t id, int32_t& result)
{
    result = 0;
    const PropertyValue* const value = set.Find(id);
    if (value != nullptr && value->Type == VT_I4) {
        result = value->Integer;
    }
    return S_OK;
}

HRESULT Get_Prop_Time(const PropertySetClass& set, uint32_t id, FILETIME& time)
{
    time = FILETIME{};
    const PropertyValue* const value = set.Find(id);
    if (value != nullptr && value->Type == VT_FILETIME) {
        time = value->Time;
    }
    return S_OK;
}

HRESULT Put_Stream_Text(IStorage* storage, uint32_t id, const char* text)
{
    // The widened temporary lives until this call returns, so the view passed down stays valid
    // while the bytes are built.
    return Put_Stream_Units(storage, id, Widened(text));
}

HRESULT Put_Stream_WText(IStorage* storage, uint32_t id, const WideChar* text)
{
    return Put_Stream_Units(storage, id, text != nullptr ? std::u16string_view(text) : std::u16string_view());
}

// The value 166092 is stored as the bytes CC 88 02 00.
HRESULT Put_Stream_Long(IStorage* storage, uint32_t id, int32_t value)
{
    return Put_Stream(storage, id,
                      [value](std::vector<uint8_t>& bytes) { Append_LE32(bytes, static_cast<uint32_t>(value)); });
}

HRESULT Put_Stream_Time(IStorage* storage, uint32_t id, const FILETIME& time)
{
    return Put_Stream(storage, id, [&time](std::vector<uint8_t>& bytes) {
        // The low half comes first; Get_Stream_Time reads the high half at offset 4, so the two
        // must change together.
        Append_LE32(bytes, time.dwLowDateTime);
        Append_LE32(bytes, time.dwHighDateTime);
    });
}

HRESULT Get_Stream_Text(IStorage* storage, uint32_t id, char* text, size_t size)
{
    text[0] = '\0';
    std::u16string wide;
    // One unit is held back for the terminator.
    const HRESULT result = Get_Stream_Units(storage, id, wide, size - 1);
    if (SUCCEEDED(result)) {
        Copy_Narrowed(text, size, wide);
    }
    return result;
}

HRESULT Get_Stream_WText(IStorage* storage, uint32_t id, WideChar* text, size_t size)
{
    text[0] = 0;
    std::u16string wide;
    const HRESULT result = Get_Stream_Units(storage, id, wide, size - 1);
    if (SUCCEEDED(result)) {
        Wide_Copy(text, wide.c_str(), size);
    }
    return result;
}

HRESULT Get_Stream_Long(IStorage* storage, uint32_t id, int32_t& value)
{
    value = 0;
    uint8_t bytes[4];
    const HRESULT result = Get_Stream_Bytes(storage, id, bytes, sizeof(bytes));
    // The bytes are decoded only after a full read, so a short stream leaves the value at 0.
    if (SUCCEEDED(result)) {
        value = static_cast<int32_t>(Read_LE32(bytes));
    }
    return result;
}

HRESULT Get_Stream_Time(IStorage* storage, uint32_t id, FILETIME& time)
{
    time = FILETIME{};
    uint8_t bytes[8];
    const HRESULT result = Get_Stream_Bytes(storage, id, bytes, sizeof(bytes));
    if (SUCCEEDED(result)) {
        time.dwLowDateTime = Read_LE32(bytes);
        time.dwHighDateTime = Read_LE32(bytes + 4);
    }
    return result;
}

// Self is const when writing and plain when reading, which lets one list serve both and keeps ids
// and fields paired alike.
template <class Self, class Visit>
HRESULT SaveGameInfoClass::Each_Field(Self& self, Visit& visit, bool writing)
{
    HRESULT result = S_OK;
    // The first failure stays in result and turns the later steps into no-ops, so the fields after
    // it keep what they held. Taking the field by reference keeps its array type for the readers.
    const auto step = [&result, &visit](uint32_t id, auto& field) {
        if (SUCCEEDED(result)) {
            result = Visit_Number(visit, id, field);
        }
    };
    step(PID_DESCRIPTION, self.Description);
    step(PID_PLAYER_HOUSE, self.PlayerHouse);
    step(PID_VERSION, self.Version);
    step(PID_INTERNAL_VERSION, self.InternalVersion);
    step(PID_START_TIME, self.StartTime);
    step(PID_LAST_SAVE_TIME, self.LastSaveTime);
    step(PID_PLAY_TIME, self.PlayTime);
    step(PID_EXECUTABLE_NAME, self.ExecutableName);
    step(PID_PLAYER_NAME, self.PlayerName);
    // Both ids carry the same text, so reading the second would add nothing.
    if (writing) {
        step(PID_PLAYER_NAME2, self.PlayerName);
    }
    step(PID_SCENARIO_NUMBER, self.ScenarioNumber);
    step(PID_CAMPAIGN, self.Campaign);
    step(PID_GAME_TYPE, self.GameType);
    return result;
}

HRESULT SaveGameInfoClass::Write(IStorage* storage) const
{
    if (storage == nullptr) {
        return E_POINTER;
    }
    PropertySetClass set;
    // Putting into the set cannot fail; its stream can.
    SetWriter to_set{set};
    Each_Field(*this, to_set, true);
    // The set must be filled before this. If it fails, no stream is written; if a stream fails
    // later, the set is already in the storage.
    const HRESULT result = set.Write(storage);
    if (FAILED(result)) {
        return result;
    }
    StreamWriter to_streams{storage};
    return Each_Field(*this, to_streams, true);
}

HRESULT SaveGameInfoClass::Read(IStorage* storage)
{
    if (storage == nullptr) {
        return E_POINTER;
    }
    PropertySetClass set;
    // The choice is for the whole summary, not for each value: a set that reads but lacks the
    // campaign gives 0, and the stream is not consulted.
    if (SUCCEEDED(set.Read(storage))) {
        SetReader from_set{set};
        return Each_Field(*this, from_set, false);
    }
    StreamReader from_streams{storage};
    return Each_Field(*this, from_streams, false);
}

bool Get_Savegame_Info(const char* file_name, SaveGameInfoClass& info)
{
    // A bare name of the save folder only: the name comes from the screen.
    const std::u16string name = Save_Path(file_name);
    // An empty path is how Save_Path refuses a name.
    if (name.empty()) {
        return false;
    }
    IStorage* storage = nullptr;
    if (FAILED(StgOpenStorage(name.c_str(), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0, &storage))) {
        return false;
    }
    const HRESULT result = info.Read(storage);
    // Released before the result is looked at, so a failed read does not keep the storage open.
    // The record may by then be partly overwritten, so a caller should not use it after false.
    storage->Release();
    return SUCCEEDED(result);
}
