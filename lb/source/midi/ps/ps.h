#pragma once
// Parameter-set categories, memory types and the memory layout of every
// category.  All lookups fail soft: an unknown code gives the empty record,
// (5, 0), "##ERROR##", 65 or 5, never an error.  Every function may be
// called from any thread.

#include <QList>
#include <QPair>
#include <QString>

#include <array>
#include <functional>

struct PsParameterAttrib;

namespace kiv {
namespace lorb {
namespace sysex {
namespace PS {

// Parameter-set category code.
using Category = qint32;

constexpr Category SYSTEM = 0;
constexpr Category SETUP = 1;
constexpr Category PATCH = 2;
constexpr Category TONE = 3;
constexpr Category PIANO = 4;
constexpr Category MELODY = 5;
constexpr Category DRUM = 6;
constexpr Category LMPIANO = 7;
constexpr Category LMMELODY = 8;
constexpr Category LAYERTONE = 9;
constexpr Category VERSATILE = 10;
constexpr Category DRAWBAR = 11;
constexpr Category SPLIT = 12;
constexpr Category INST = 13;
constexpr Category WAVEPARAM = 14;
constexpr Category WAVEDATA = 15;
constexpr Category DSP = 16;
constexpr Category KEYSCANNER = 17;
constexpr Category SCALETUNE = 18;
constexpr Category STRETCHTUNE = 19;
constexpr Category EXTTBL = 20;
constexpr Category TABLE = 21;
constexpr Category TONESTRETCHTUNE = 22;
constexpr Category SMF = 33;
constexpr Category ARPEGGIODIR = 34;
constexpr Category PHRASEDIR = 35;
constexpr Category SONGDIR = 36;
constexpr Category LCDCONTROLLER = 40;
constexpr Category SPEC = 42;
constexpr Category RESONATOR = 48;
constexpr Category ARTICULATIONLFO = 49;
constexpr Category TONESETTING = 50;
constexpr Category DEVELOPMENT = 64;
// What categoryFromName answers for an unknown name; no category has it.
constexpr Category NO_CATEGORY = 65;

// Number of known categories.
constexpr int CATEGORY_COUNT = 33;

// True for the 33 codes that name a category.
bool isCategory(Category category);

// Memory type code.  0..4 index the five areas of a category record.
using MemType = qint32;

constexpr MemType PRESET = 0;
constexpr MemType USER = 1;
constexpr MemType PRESET2 = 2;
constexpr MemType WORK = 3;
constexpr MemType DWL = 4;
constexpr MemType SPECIAL = -1;
// "No memory type": a number in no area, or an unknown name.
constexpr MemType NO_MEMTYPE = 5;

// Number of memory areas of a category (Preset, User, Preset2, Work, Dwl).
constexpr int MEMTYPE_COUNT = 5;

// The memory layout of one category.
struct CategoryInfo {
  Category category = 0;
  QString name;                                // display name, e.g. "Tone"
  std::array<qint32, MEMTYPE_COUNT> count{};   // sets per area
  std::array<qint32, MEMTYPE_COUNT> first{};   // absolute number of each area's first set
  std::array<qint32, MEMTYPE_COUNT> last{};    // absolute number of each area's last set
  // The category's attribute table (the one PsGetParameterAttrib indexes);
  // null in the empty record.  Index it only below attributeCount.
  const PsParameterAttrib *attributes = nullptr;
  int attributeCount = 0;                      // records in `attributes`
};

// The record of a category.  Built on first use; an unknown code gives the
// shared empty record.  `refresh` only acts for TONE: it runs the TONE layout
// switch (see setToneLayoutProbe).  The reference stays valid for the whole
// run; a TONE reference taken before a switch keeps showing the old layout,
// so callers that must see the current one ask again.
const CategoryInfo &categoryInfo(Category category, bool refresh = false);

// For TONE: categoryInfo(TONE, true).  Does nothing for any other category.
void refreshCategoryInfo(Category category);

// (memory type, index in that area) of an absolute set number, or
// (NO_MEMTYPE, 0) when the number lies in no area of the category.
QPair<MemType, int> locateNumber(Category category, int number);

// Copies of all 33 records in ascending code order, taken when first asked.
QList<CategoryInfo> allCategoryInfos();

// Code of an upper-case category name (the argument is upper-cased first, not
// trimmed); NO_CATEGORY for an unknown name.
Category categoryFromName(const QString &name);

// Upper-case name of a category ("TONE"); empty for an unknown code.
QString categoryName(Category category);

// Display name of a memory type; "##ERROR##" for a value without one.
QString memTypeName(MemType type);

// Memory type of a name ("PRESET", "USER", "PRESET2", "WORK", "DWL", any
// letter case); NO_MEMTYPE otherwise.
MemType memTypeFromName(const QString &name);

// The TONE layout switch asks the connected keyboard which layout it uses.
// The keyboard exchange belongs to the communication layer, which registers
// it here: the probe writes SYSTEM_EDITOR_COMMAND (SYSTEM id 206) = 4 and
// reads SYSTEM_EDITOR_DATA (SYSTEM id 207), Work memory, set 0, index 0, no
// blocks, and blocks until the read is done.  It returns true and stores the
// value read in *value, or returns false when nothing came back.  Without a
// probe a refresh changes nothing.  Passing an empty function removes it.
using ToneLayoutProbe = std::function<bool(quint32 *value)>;
void setToneLayoutProbe(ToneLayoutProbe probe);

// Registers the type names of Category, MemType and BlockNumber (in full and
// shortened to PS:: and sysex::) with the meta-type system, so they can
// travel in queued signals.  Safe to call any number of times, any thread.
void registerSchemaMetaTypes();

// The answer of the keyboard that keeps the start layout of TONE.
constexpr quint32 TONE_LAYOUT_KEEP_ANSWER = 0x10000000u;

} // namespace PS
} // namespace sysex
} // namespace lorb
} // namespace kiv
