#pragma once
#include <cstdint>

#include "foundation/wide_char.h"

// The port and modem settings of serial play, copied whole.
struct SerialSettingsType {
    // 0x3F8 COM1, 0x2F8 COM2, 0x3E8 COM3, 0x2E8 COM4, 1 named by ModemName,
    // 0 not set (the serial defaults apply), else a custom port address.
    int32_t Port = 0x2F8;
    int32_t IRQ = 3;
    int32_t Baud = 9600;
    // 0 tone, 1 pulse.
    int32_t DialMethod = 0;
    // Into the session's init strings; -1 none.
    int32_t InitStringIndex = -1;
    // Into the four call-waiting prefixes; 3 is the custom one.
    int32_t CallWaitStringIndex = 0;
    int32_t Compression = 0;
    int32_t ErrorCorrection = 0;
    char CallWaitString[16] = {};
    char ModemName[64] = {};
};

// One phone-book entry: its own settings (Port 0: the serial defaults), the
// upper-cased name and the number to dial.
struct PhoneEntryClass {
    SerialSettingsType Settings;
    WideChar Name[21] = {};
    char Number[22] = {};
};
