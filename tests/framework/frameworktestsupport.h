/*
 * Gives tests a spin box that acts as a bound control, and an editor widget whose virtual methods
 * log or count calls and hand over to hooks the test assigns. A value coming in as text goes
 * through the spin box's own setter, so a real change travels out again as the
 * psDataChangeRequired signal and then through reported. The attribute given to the control sets
 * its range, and the fields beside it let a test read back what arrived.
 */
#pragma once
// Small bound control and editor for the framework's tests.

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorpartsmixin.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QSpinBox>

#include <functional>

namespace fwtest {

namespace PS = kiv::lorb::sysex::PS;
using kiv::ted::data::PsDataContainer;
using kiv::ted::gui::EditorPartsMixin;
using kiv::ted::gui::EditorWidgetBase;
using BN = kiv::lorb::sysex::BlockNumber;

// A bound spin box: numeric, reports every change of its value.
class TestNumberPart : public QSpinBox, public kiv::ted::gui::EditorPartsNumericMixin {
  Q_OBJECT
public:
  explicit TestNumberPart(QWidget *parent = nullptr) : QSpinBox(parent) {
    setRange(0, 100000);
    // Qt emits valueChanged for a value set by code as well as by a user, but only if it differs
    // from the current one. Setting the shown value again therefore reports nothing.
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { emitPsDataChangeRequired(QString::number(v)); });
  }
  void setValueFromString(const QString &text) override {
    bool ok = false;
    const int v = text.toInt(&ok);
    // Empty or non-numeric text leaves as a thrown QString before the shown value is touched.
    if (!ok)
      throw text;
    // The spin box clamps to its range: with 0 to 127, the text "200" shows 127 and "127" is what
    // gets reported.
    setValue(v);
  }
  void setValueFromVariant(const QVariant &value) override {
    setValueFromString(value.toString());
  }
  QWidget *widget() const override { return const_cast<TestNumberPart *>(this); }
  void setValueTextList(const QStringList &names) override { valueNames = names; }
  QString valueString() const override { return QString::number(value()); }
  void setParameterAttrib(const PsParameterAttrib *attrib) override {
    ++attribCalls;
    // A null attribute is still counted, but the range and the stored attribute stay as they were.
    if (!attrib)
      return;
    attribute = *attrib;
    // The unsigned comparison comes before the cast, so a maximum of 4294967295 becomes 100000
    // instead of a negative int. A new range that excludes the current value moves it, which
    // reports a change.
    setRange(int(attrib->minimum), int(qMin<quint32>(attrib->maximum, 100000)));
  }
  qint64 rangeMinimum() const override { return minimum(); }
  qint64 rangeMaximum() const override { return maximum(); }
  bool isEditingFinished() const override { return !held; }
  bool hasDefaultAction() const override { return withDefault; }

  QStringList valueNames;
  PsParameterAttrib attribute{};
  int attribCalls = 0;
  bool held = false;
  bool withDefault = true;

signals:
  void psDataChangeRequired(QString value);

public slots:
  void emitPsDataChangeRequired(const QString &text) {
    emit psDataChangeRequired(text);
    reported(text);
  }
};

// An editor of a chosen category whose hooks tests can set.
class TestEditor : public EditorWidgetBase {
  Q_OBJECT
public:
  explicit TestEditor(PS::Category category = PS::TONE, QWidget *parent = nullptr)
      : EditorWidgetBase(parent), m_category(category) {}

  Category psCategory() const override { return m_category; }
  void setupParts() override {
    ++setupCalls;
    if (setup)
      setup(this);
  }
  bool applyPsDataValue(QWidget *w, const QString &value) override {
    applied.append(qMakePair(w, value));
    // A hook replaces the base behaviour entirely, and its result is returned; the call is logged
    // either way.
    if (apply)
      return apply(w, value);
    return EditorWidgetBase::applyPsDataValue(w, value);
  }
  QList<EditorPartsMixin *> relatedParts(EditorPartsMixin *part) override {
    // Tested with contains, so an entry holding an empty list means no related parts rather than a
    // fall back to the base class.
    if (related.contains(part))
      return related.value(part);
    return EditorWidgetBase::relatedParts(part);
  }
  void onPsDataChangeNotified(PsDataContainer *c, const QString &key) override {
    notified.append(key);
    if (onChanged)
      onChanged(c, key);
  }
  QList<EditorWidgetBase *> editorUnits() const override { return units; }

  // Access for tests.
  PsDataContainer *containerPtr() const { return container; }
  QHash<QString, KeyValueList> &buffers() { return copyBuffers; }
  void setSync(kiv::ted::gui::PartsSynchronizer *s) { synchronizer = s; }

  std::function<void(TestEditor *)> setup;
  std::function<bool(QWidget *, const QString &)> apply;
  std::function<void(PsDataContainer *, const QString &)> onChanged;
  QHash<EditorPartsMixin *, QList<EditorPartsMixin *>> related;
  QList<EditorWidgetBase *> units;
  QList<QPair<QWidget *, QString>> applied;
  QStringList notified;
  int setupCalls = 0;

private:
  Category m_category;
};

// A container of the category that takes writes at once (unlocked).
inline PsDataContainer *openContainer(PS::Category category, QObject *parent,
                                      const QString &name = QStringLiteral("Test")) {
  auto *c = new PsDataContainer(category, parent);
  c->name = name;
  c->unlock();
  return c;
}

} // namespace fwtest
