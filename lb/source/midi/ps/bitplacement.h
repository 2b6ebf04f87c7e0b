#pragma once
// Bit-placement tables and the structure-size list.
//
// A parameter set travels as a packed byte image.  For the categories that have
// one, a compiled-in table ":/bitplace/<category>.csv" gives the first and last
// bit of every item instance in that image, one line per instance:
//
//     blocks "|" name "|" index "," firstBit "," lastBit
//
// (ASCII, every line ended by a line feed, no header; the part before the
// first comma is the item key of the data container).  Bit p is bit p % 8 of
// byte p / 8; a field's least significant bit is at firstBit, so multi-byte
// fields are little-endian.  ":/AllPsStructSizes.txt" holds one decimal image
// size per line, line n for category code n (0 for codes without a category).
//
// The resources live in the static library vq_schema; code that opens them
// must call vqInitSchemaResources() first.  bitPlacementResource() does so
// itself, so a path obtained from it can be opened at once.

#include <QString>

#include "lb/source/midi/ps/ps.h"

// Registers the schema's compiled-in resources (bit-placement tables and the
// structure-size list) with the resource system.  Runs once per process; safe
// to call any number of times from any thread.
void vqInitSchemaResources();

namespace kiv {
namespace lorb {
namespace sysex {
namespace PS {

// Resource path of the category's bit-placement table: ":/bitplace/" + the
// category's name in lower case + ".csv" for each of the 33 categories, the
// empty string for any other code.  Whether the resource exists is not
// checked: only twelve categories have a table, a path naming no resource
// simply cannot be opened.  Callable from any thread.
QString bitPlacementResource(Category category);

// Path of the structure-size list.
inline QString structSizeResource() { return QStringLiteral(":/AllPsStructSizes.txt"); }

} // namespace PS
} // namespace sysex
} // namespace lorb
} // namespace kiv
