#pragma once
// The control-to-parameter map of the user tone page's DSP panel.  The
// algorithm combo box writes TONE_TONE_DSP_ALGORITHM; each of the sixteen
// parameter rows (label, spin box with dial, combo box) shows one 7-bit
// parameter of the chosen algorithm and writes its element of
// TONE_TONE_DSP_PARAMETER7.  Read by the code that rebuilds the rows, the
// code that writes a row, the loader and the tests.

#include "ted/data/dsp/dspalgorithmlist.h"

#include <QtGlobal>

#include <array>

namespace kiv {
namespace ted {
namespace gui {

// One row of the DSP panel: its widgets (object names of the form) and the
// element of the parameter item it writes.
struct DspPanelRow {
  const char *label;
  const char *spin;
  const char *dial;
  const char *combo;
  quint8 element;
};

constexpr int DspRowCount = 16;
constexpr int DspCategory = 3;          // TONE
constexpr quint16 DspAlgorithmItem = 78; // TONE_TONE_DSP_ALGORITHM
constexpr quint16 DspParameterItem = 79; // TONE_TONE_DSP_PARAMETER7
extern const char *const dspAlgorithmControl;

// Rows 1 to 16 in order; row i writes element i - 1.
const std::array<DspPanelRow, DspRowCount> &dspPanelRows();

namespace dspconv {

using kiv::ted::data::DspParameter;

// Whether the parameter is shown by names in a combo box.
bool isNamed(const DspParameter &p);
// The parameter's value names, from value 0 up to the first empty name.
QStringList valueNames(const DspParameter &p);
// Shown range of a numeric parameter: minimum and maximum less the centre.
int shownMinimum(const DspParameter &p);
int shownMaximum(const DspParameter &p);
// Shown value v to stored value: a named parameter stores its combo index,
// a numeric one v + centre.
int toData(const DspParameter &p, int v);
// Stored value to shown value: the inverse of toData.
int fromData(const DspParameter &p, int d);
// The algorithm a stored number stands for: numbers without an entry in a
// list of `count` algorithms (negative, or count and above) are "Through", 0.
int algorithmOrThrough(int number, int count);

} // namespace dspconv

} // namespace gui
} // namespace ted
} // namespace kiv
