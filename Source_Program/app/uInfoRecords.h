#pragma once

// The info records of a part number: each record's text (the extra-strings
// pool's text its first value names), in file order.

#include <QStringList>

#include <cstdint>

// At most this many records of one number are read: a damaged file cannot
// make a hint without end.
inline constexpr int kMaxInfoRecords = 100;

// The texts of the number's (its id's) records that have one.
QStringList ReadInfoTexts(int32_t numberId);
