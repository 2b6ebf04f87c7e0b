#pragma once
// The compiled-in description of the keyboard's 21 DSP algorithms: for each
// algorithm its number and names, and for each parameter its key, label,
// range, display offset, default and value type, in the order of the
// PARAMETER7 / PARAMETER16 array entries.

#include "ted/data/dsp/dspparametertype.h"

#include <QList>
#include <QString>

namespace kiv {
namespace ted {
namespace data {

struct DspParameter {
  QString key;
  QString displayName;
  int minimum = 0;
  int maximum = 0;
  int centre = 0;
  int defaultValue = 0;
  const DspParameterType *type = nullptr; // shared, not owned; null for long parameters
  bool isLong = false;

  void setTypeName(const QString &name) { type = DspParameterType::fromName(name); }
  // The stored value that `name`, one of the parameter's value names,
  // stands for; false when the parameter shows numbers or has no such name.
  bool valueOfName(const QString &name, int *value) const;
};

struct DspAlgorithm {
  int id = 0;
  QString name = QStringLiteral("//NA");
  QString displayName;
  QList<DspParameter> parameters7;
  QList<DspParameter> parameters16;
};

class DspAlgorithmList : public QList<DspAlgorithm> {
public:
  // Replaces the content by the 21 algorithms, in the order of their numbers.
  void fill();
  // First algorithm with this number / exact display name, or null. The
  // pointer points into the list and is valid until the list changes.
  const DspAlgorithm *findById(int id) const;
  const DspAlgorithm *findByDisplayName(const QString &displayName) const;
};

// The generated table behind fill().
namespace dsptable {
struct ParamRow {
  int algorithm;
  bool isLong;
  const char *key;
  const char *displayName;
  int minimum;
  int maximum;
  int centre;
  int defaultValue;
  const char *typeName; // null for long parameters
};
struct AlgorithmRow {
  int id;
  const char *name;
  const char *displayName;
};
extern const ParamRow kRows[];
extern const int kRowCount;
extern const AlgorithmRow kAlgorithms[];
extern const int kAlgorithmCount;
} // namespace dsptable

} // namespace data
} // namespace ted
} // namespace kiv
