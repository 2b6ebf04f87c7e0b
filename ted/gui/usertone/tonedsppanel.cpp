/*
 * Builds the fixed table tying DSP panel rows to form widgets and parameter elements, and converts
 * between stored and shown values. isNamed picks the rule for both directions: names pass as combo
 * indexes, numbers shift by the centre.
 */
#include "ted/gui/usertone/tonedsppanel.h"

#include <QStringList>

namespace kiv {
namespace ted {
namespace gui {

const char *const dspAlgorithmControl = "dspAlgorithmComboBox";

// The row number forms the object names and the element: row 3 gives "dspParameter3Dial" and
// element 2.
#define VQ_DSP_ROW(n)                                                                  \
  DspPanelRow {                                                                        \
    "dspParameter" #n "Label", "dspParameter" #n "SpinBox", "dspParameter" #n "Dial",  \
        "dspParameter" #n "ComboBox", quint8(n - 1)                                    \
  }

const std::array<DspPanelRow, DspRowCount> &dspPanelRows() {
  static const std::array<DspPanelRow, DspRowCount> rows{
      VQ_DSP_ROW(1),  VQ_DSP_ROW(2),  VQ_DSP_ROW(3),  VQ_DSP_ROW(4),
      VQ_DSP_ROW(5),  VQ_DSP_ROW(6),  VQ_DSP_ROW(7),  VQ_DSP_ROW(8),
      VQ_DSP_ROW(9),  VQ_DSP_ROW(10), VQ_DSP_ROW(11), VQ_DSP_ROW(12),
      VQ_DSP_ROW(13), VQ_DSP_ROW(14), VQ_DSP_ROW(15), VQ_DSP_ROW(16)};
  return rows;
}

#undef VQ_DSP_ROW

namespace dspconv {

namespace {
// A 7-bit parameter has at most 128 values, so at most 128 names.
constexpr int MaxValueNames = 128;
} // namespace

// A parameter without a type counts as numeric.
bool isNamed(const DspParameter &p) { return p.type && p.type->hasValueNames(); }

QStringList valueNames(const DspParameter &p) {
  QStringList names;
  if (!isNamed(p))
    return names;
  for (int v = 0; v < MaxValueNames; ++v) {
    const QString name = p.type->valueName(v);
    // Stopping at a gap, not skipping it, keeps each list index equal to its value, as toData
    // needs.
    if (name.isEmpty())
      break;
    names << name;
  }
  return names;
}

int shownMinimum(const DspParameter &p) { return p.minimum - p.centre; }
int shownMaximum(const DspParameter &p) { return p.maximum - p.centre; }

// With centre 64, a shown -10 is stored as 54; the value is not limited to the parameter's range.
int toData(const DspParameter &p, int v) { return isNamed(p) ? v : v + p.centre; }
int fromData(const DspParameter &p, int d) { return isNamed(p) ? d : d - p.centre; }

// With count 5, 4 stays 4, while 5 and -1 give 0.
int algorithmOrThrough(int number, int count) {
  return number >= 0 && number < count ? number : 0;
}

} // namespace dspconv

} // namespace gui
} // namespace ted
} // namespace kiv
