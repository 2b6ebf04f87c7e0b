/*
 * Expands the static DSP tables into a list of algorithms with their parameters, and looks up
 * algorithms and named parameter values in it.
 */
#include "ted/data/dsp/dspalgorithmlist.h"

namespace kiv {
namespace ted {
namespace data {

// Searches the names by position and converts the match with valueAt(), since position and stored
// value can differ. A range of 3..5 tries positions 0, 1 and 2. On failure *value stays untouched;
// a null `value` only tests the name.
bool DspParameter::valueOfName(const QString &name, int *value) const {
  if (!type || !type->hasValueNames() || name.isEmpty())
    return false;
  // Position p of the names belongs to the stored value valueAt(p).
  for (int position = 0; position <= maximum - minimum; ++position) {
    if (type->valueName(position) != name)
      continue;
    if (value)
      *value = type->valueAt(position);
    return true;
  }
  return false;
}

void DspAlgorithmList::fill() {
  clear();
  // Runs on across all algorithms and is never reset, so kAlgorithms and the row groups must have
  // the same order; a group out of place would stop the rows after it from being used.
  int row = 0;
  for (int a = 0; a < dsptable::kAlgorithmCount; ++a) {
    const dsptable::AlgorithmRow &ar = dsptable::kAlgorithms[a];
    DspAlgorithm alg;
    alg.id = ar.id;
    alg.name = QString::fromLatin1(ar.name);
    alg.displayName = QString::fromLatin1(ar.displayName);
    // The parameter rows are grouped by algorithm, in table order.
    for (; row < dsptable::kRowCount && dsptable::kRows[row].algorithm == ar.id; ++row) {
      const dsptable::ParamRow &r = dsptable::kRows[row];
      DspParameter p;
      p.key = QString::fromLatin1(r.key);
      p.displayName = QString::fromLatin1(r.displayName);
      p.minimum = r.minimum;
      p.maximum = r.maximum;
      p.centre = r.centre;
      p.defaultValue = r.defaultValue;
      p.isLong = r.isLong;
      if (r.isLong) {
        alg.parameters16.append(p);
      } else {
        p.setTypeName(QString::fromLatin1(r.typeName));
        alg.parameters7.append(p);
      }
    }
    append(alg);
  }
}

const DspAlgorithm *DspAlgorithmList::findById(int id) const {
  for (const DspAlgorithm &a : *this)
    if (a.id == id)
      return &a;
  return nullptr;
}

const DspAlgorithm *DspAlgorithmList::findByDisplayName(const QString &displayName) const {
  for (const DspAlgorithm &a : *this)
    if (a.displayName == displayName)
      return &a;
  return nullptr;
}

} // namespace data
} // namespace ted
} // namespace kiv
