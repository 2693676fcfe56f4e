// The three legacy readers. Each takes the whole legacy file and, when the file holds
// every record its layout needs, fills `result` and returns true. None tests the layout
// beforehand: a file of another layout fails in one of its early records.
#pragma once

#include <cstdint>
#include <span>

#include "conversion_file.h"

namespace zqread {

// Layout 2.3: 32-bit integers, record forms chosen by the version V; for V = 30 or 218
// a second reading with the larger model arrays when the first reading looks wrong.
bool Zqrd_23(std::span<const std::uint8_t> legacyData, LegacyConversionFile& result);

// Layout 2.1: 16-bit integers, 16-bit version record, four optional trailing records.
bool Zqrd_21(std::span<const std::uint8_t> legacyData, LegacyConversionFile& result);

// Layout 1.2a: no version record (version 121), samples as floats in arrays of 1,000.
bool Zqrd_12a(std::span<const std::uint8_t> legacyData, LegacyConversionFile& result);

}  // namespace zqread
