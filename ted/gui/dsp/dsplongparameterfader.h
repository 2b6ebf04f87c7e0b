#pragma once
// The fader of a DSP algorithm's long (20-bit) parameters.  The number it
// shows, takes and writes is its internal value plus a per-parameter offset
// (the parameter's centre), wrapped to 20 bits; the internal value is what
// the range, the steps and the drag work on.

#include "ted/gui/framework/simplefader.h"

namespace kiv {
namespace ted {
namespace gui {

class DspLongParameterFader : public SimpleFader {
  Q_OBJECT
public:
  static constexpr qint64 ValueMask = 0xFFFFF;

  explicit DspLongParameterFader(QWidget *parent = nullptr);

  // The offset added to every number that leaves the fader (and taken off
  // every number that enters it).  Nothing is redrawn or emitted; the next
  // shown value uses it.  setCenterOffset is the same operation under the
  // name the parameter units use.
  void setValueOffset(qint64 offset) { m_offset = offset; }
  void setCenterOffset(qint64 centre) { setValueOffset(centre); }
  qint64 valueOffset() const { return m_offset; }

  // Internal value -> stored 20-bit number, and back: with this fader's
  // offset, or with a given one.
  qint64 storedOf(qint64 internal) const { return storedOf(internal, m_offset); }
  qint64 internalOf(qint64 stored) const { return internalOf(stored, m_offset); }
  static qint64 storedOf(qint64 internal, qint64 offset);
  static qint64 internalOf(qint64 stored, qint64 offset);

  qint64 toDisplayNumber(qint64 value) const override;
  qint64 fromDisplayNumber(qint64 number) const override;
  void showValue(qint64 value) override;
  // A stored number (the container's value text) sets the internal value
  // it stands for; a text that is no number takes the default value, which
  // for this fader is a stored number too.
  void setValueFromString(const QString &text) override;
  QString valueString() const override;

private:
  qint64 m_offset = 0;
};

} // namespace gui
} // namespace ted
} // namespace kiv
