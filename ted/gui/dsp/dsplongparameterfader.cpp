#include "ted/gui/dsp/dsplongparameterfader.h"

namespace kiv {
namespace ted {
namespace gui {

DspLongParameterFader::DspLongParameterFader(QWidget *parent) : SimpleFader(parent) {}

qint64 DspLongParameterFader::storedOf(qint64 internal, qint64 offset) {
  return qint64((quint32(internal) + quint32(offset)) & ValueMask);
}

qint64 DspLongParameterFader::internalOf(qint64 stored, qint64 offset) {
  return qint64((quint32(stored) - quint32(offset)) & ValueMask);
}

qint64 DspLongParameterFader::toDisplayNumber(qint64 value) const { return storedOf(value); }

// A typed number is a stored number, so it goes back by the inverse; for
// the offsets in use (0 and half the range) both directions are the same.
qint64 DspLongParameterFader::fromDisplayNumber(qint64 number) const { return internalOf(number); }

void DspLongParameterFader::showValue(qint64 value) { SimpleFader::showValue(storedOf(value)); }

void DspLongParameterFader::setValueFromString(const QString &text) {
  bool ok = false;
  const qint64 n = text.toLongLong(&ok, 10);
  setValue(quint64(internalOf(ok ? n : qint64(defaultValue()))));
}

QString DspLongParameterFader::valueString() const {
  return QString::number(storedOf(qint64(value())));
}

} // namespace gui
} // namespace ted
} // namespace kiv
