#pragma once
#include <cstdint>
#include <vector>

#include "io/text/string_file.h"

// The compiled form of the labels.
std::vector<uint8_t> Write_CSF_Image(const std::vector<StringFileLabel>& labels, int32_t version = 3,
                                     int32_t language = 0);
