/*
 * Edits a text that is stored as numbers, one element per character, and turns each finished edit
 * into a burst of element reports. Typing only marks the field as edited; leaving it, pressing
 * Return or finishTyping() normalizes the text and reports it if that mark is set. Reading and
 * reporting both step the PropIndex property through the elements and put the entry value back
 * afterwards. The virtual normalizedText() shapes what is shown and reported, so a subclass
 * changes the accepted characters there alone.
 */
#include "ted/gui/framework/editorpartslineedit.h"

#include "lb/source/file/filenamerules.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/framework/editorwidgetbase.h"

namespace kiv {
namespace ted {
namespace gui {

EditorPartsLineEdit::EditorPartsLineEdit(QWidget *parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, &EditorPartsLineEdit::onTextEdited);
  connect(this, &QLineEdit::editingFinished, this, &EditorPartsLineEdit::onEditingFinished);
}

QChar EditorPartsLineEdit::characterOfElement(const QString &elementText) {
  bool ok = false;
  const uint n = elementText.toUInt(&ok, 10);
  // Only the low byte is kept: "321" is 321 & 0xFF = 65, which gives 'A'.
  return ok ? QChar(ushort(n & 0xFFu)) : QChar(ushort(0));
}

int EditorPartsLineEdit::codeOfCharacter(QChar c) {
  return c.unicode() > 255 ? 0 : int(c.unicode());
}

QString EditorPartsLineEdit::normalizedText(const QString &text) const {
  return text.trimmed().left(m_maxLength);
}

// Fills up to m_maxLength with spaces, so callers may index every element; longer text is returned
// uncut.
QString EditorPartsLineEdit::paddedText(const QString &text) const {
  QString t = text;
  if (t.size() < m_maxLength)
    t += QString(m_maxLength - t.size(), QLatin1Char(' '));
  return t;
}

void EditorPartsLineEdit::setValueFromString(const QString &text) {
  setText(normalizedText(text));
}

void EditorPartsLineEdit::setValueFromVariant(const QVariant &value) {
  if (value.type() == QVariant::String)
    setTextAndReport(value.toString());
}

void EditorPartsLineEdit::setTextAndReport(const QString &text) {
  setValueFromString(normalizedText(text));
  // setText() does not emit textEdited, so the mark is set by hand; without it the report below
  // would return at once.
  m_edited = true;
  emitPsDataChangeRequired();
}

QWidget *EditorPartsLineEdit::widget() const {
  return const_cast<EditorPartsLineEdit *>(this);
}

void EditorPartsLineEdit::setValueTextList(const QStringList &) {}

QString EditorPartsLineEdit::valueString() const { return normalizedText(text()); }

void EditorPartsLineEdit::setParameterAttrib(const PsParameterAttrib *attrib) {
  if (attrib)
    m_maxLength = attrib->count;
}

int EditorPartsLineEdit::valueDistance(const QString &, const QString &) const { return 0; }

QString EditorPartsLineEdit::steppedValue(const QString &value, int) const { return value; }

bool EditorPartsLineEdit::hasDefaultAction() const { return false; }

// The inherited reader is called once per element, with PropIndex telling it which one, hence the
// temporary change on a const object.
QString EditorPartsLineEdit::valueFromPsData(PsDataContainer *container) const {
  auto *self = const_cast<EditorPartsLineEdit *>(this);
  const QVariant entryIndex = property(PropIndex);
  QString text;
  text.reserve(m_maxLength);
  for (int i = 0; i < m_maxLength; ++i) {
    self->setProperty(PropIndex, QVariant(i));
    text += characterOfElement(EditorPartsMixin::valueFromPsData(container));
  }
  self->setProperty(PropIndex, entryIndex);
  return text;
}

void EditorPartsLineEdit::setValueToPsData(PsDataContainer *container, const QString &text) {
  if (!container)
    return;
  const QString t = paddedText(text);
  const BlockNumber blocks = psBlocks();
  // Elements past the end of a short text receive the code of a space, so nothing of a longer
  // earlier name remains.
  for (int i = 0; i < m_maxLength; ++i)
    container->setIntValue(codeOfCharacter(t.at(i)), int(psId()), blocks, uint(i), true);
}

QString EditorPartsLineEdit::valueBeforeChange() const { return m_valueBefore; }
bool EditorPartsLineEdit::isUndoTarget() const { return m_undoTarget; }

void EditorPartsLineEdit::emitPsDataChangeRequired(const QString &text) {
  emit psDataChangeRequired(text);
  reported(text);
}

void EditorPartsLineEdit::emitPsDataChangeRequired() {
  if (!m_edited)
    return;
  // Cleared before reporting, so another editingFinished without new typing sends nothing.
  m_edited = false;
  const QString t = paddedText(normalizedText(text()));
  const QVariant entryIndex = property(PropIndex);
  EditorWidgetBase *owner = ownerEditor.data();
  // The old text must be read before the first report goes out, since the reports may change the
  // stored elements.
  m_valueBefore = valueFromPsData(owner ? owner->psDataContainer() : nullptr);
  m_undoTarget = false;
  // The whole text is one change of the user's: one undo step.
  EditorWidgetBase::UndoStep step(owner, this);
  for (int i = 0; i < m_maxLength; ++i) {
    setProperty(PropIndex, QVariant(i));
    // With m_maxLength 4, "AB" goes out as 65, 66, 32, 32, and only the report for index 3 is an
    // undo target.
    m_undoTarget = (i == m_maxLength - 1);
    emitPsDataChangeRequired(QString::number(codeOfCharacter(t.at(i))));
  }
  m_undoTarget = false;
  setProperty(PropIndex, entryIndex);
}

void EditorPartsLineEdit::onTextEdited(const QString &) { m_edited = true; }

void EditorPartsLineEdit::finishTyping() {
  if (m_edited)
    onEditingFinished();
}

void EditorPartsLineEdit::onEditingFinished() {
  setText(normalizedText(text()));
  emitPsDataChangeRequired();
}

void EditorPartsLineEdit::focusInEvent(QFocusEvent *event) {
  QLineEdit::focusInEvent(event);
  setText(normalizedText(text()));
}

void EditorPartsLineEdit::focusOutEvent(QFocusEvent *event) {
  // Normalized before the base handler, which can emit editingFinished; m_edited survives because
  // setText() leaves it alone.
  setText(normalizedText(text()));
  QLineEdit::focusOutEvent(event);
}

DataNameLineEdit::DataNameLineEdit(QWidget *parent) : EditorPartsLineEdit(parent) {}

QString DataNameLineEdit::normalizedText(const QString &text) const {
  // Replacement comes first, so the trim and the length cut apply to the replaced text.
  return EditorPartsLineEdit::normalizedText(
      kiv::lorb::file::replaceUnprintableCharacters(text));
}

} // namespace gui
} // namespace ted
} // namespace kiv
