#pragma once
#include <cstdint>
#include <vector>

#include "platform/win32/user/dialog.h"

// The binary form of a dialog template (plain or extended, as the record
// says), for tests and seed corpora. Fields that the plain form cannot hold
// (help ids, the font's weight, italic and character set, ids above 16 bits)
// are dropped there.
std::vector<uint8_t> Write_Dialog_Template(const DialogTemplate& dialog);
