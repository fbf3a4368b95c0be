// Settings files of any text: the session's sections (the phone-book lines
// split at '|', the init strings, the serial defaults, the synchronisation
// values) leave every text terminated within its field, one phone-book
// entry per line and one init string per entry. The first byte chooses
// whether a recording plays back, which reads [SyncBug] too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "app/startup_settings.h"
#include "io/file/ram_file.h"
#include "io/text/game_ini.h"
#include "net/session/session.h"

namespace {

void Check_Terminated(const char* text, size_t size)
{
    if (std::memchr(text, 0, size) == nullptr) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    Session.DebugFlags = (data[0] & 1) != 0 ? SessionData::RECORD_PLAYBACK : 0;
    std::vector<uint8_t> text(data + 1, data + size);
    RAMFileClass file(text.data(), int32_t(text.size()));
    SettingsINI.Clear();
    SettingsINI.Load(file, false, false);
    Session.Read_MultiPlayer_Settings();

    if (Session.PhoneBook.Count() != SettingsINI.Entry_Count("PhoneBook") ||
        Session.InitStrings.Count() != SettingsINI.Entry_Count("InitStrings")) {
        std::abort();
    }
    for (int32_t i = 0; i < Session.PhoneBook.Count(); ++i) {
        const PhoneEntryClass& entry = *Session.PhoneBook[i];
        if (Wide_Length(entry.Name) >= std::size(entry.Name)) {
            std::abort();
        }
        Check_Terminated(entry.Number, sizeof(entry.Number));
        Check_Terminated(entry.Settings.CallWaitString, sizeof(entry.Settings.CallWaitString));
        if (entry.Settings.DialMethod != 0 && entry.Settings.DialMethod != 1) {
            std::abort();
        }
    }
    for (int32_t i = 0; i < Session.InitStrings.Count(); ++i) {
        if (std::strlen(Session.InitStrings[i]) > 40) {
            std::abort();
        }
    }
    const SerialSettingsType& serial = Session.SerialDefaults;
    Check_Terminated(serial.ModemName, sizeof(serial.ModemName));
    Check_Terminated(serial.CallWaitString, sizeof(serial.CallWaitString));
    Check_Terminated(Session.Handle, sizeof(Session.Handle));
    if (serial.InitStringIndex != (Session.InitStrings.Count() > 0 ? 0 : -1) ||
        ((serial.IRQ == 0 || serial.Baud == 0) && serial.Port != 0)) {
        std::abort();
    }
    return 0;
}
