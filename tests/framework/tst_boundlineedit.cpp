// Bound line edits: names stored one character per element, reported as a
// run of single-element writes of which only the last is an undo step.

#include "tests/container/recordinglink.h"
#include "tests/framework/frameworktestsupport.h"
#include "tests/support/testmain.h"
#include "ted/gui/framework/editorpartslineedit.h"

#include <QSignalSpy>

using namespace fwtest;
using kiv::ted::data::RecordingLink;
using kiv::ted::gui::DataNameLineEdit;
using kiv::ted::gui::EditorPartsLineEdit;

namespace {
constexpr uint ToneName = 0; // TONE_TONE_NAME, 16 elements

// What the apply hook saw for one reported element: its index, the character code as text, and
// whether the edit marked that report as the undo step.
struct Report {
  int index;
  QString value;
  bool undoTarget;
};

// A tone editor holding one bound line edit. Members are destroyed in reverse order, so the
// recording link outlives the editor that sends through it.
struct NameScreen {
  RecordingLink link;
  TestEditor editor{PS::TONE};
  PsDataContainer *c;
  EditorPartsLineEdit *edit;
  QList<Report> reports;
  // The part is registered at index 5, not 0, so a test can tell that the index is put back after
  // a run over the elements. Lowering the attribute's count from 16 to maxLength keeps the
  // expected lists short.
  explicit NameScreen(bool dataName = false, int maxLength = 8) {
    c = openContainer(PS::TONE, &editor);
    editor.setPsDataContainer(c);
    edit = dataName ? new DataNameLineEdit(&editor) : new EditorPartsLineEdit(&editor);
    editor.registerParts(edit, ToneName, BN(), 5);
    PsParameterAttrib attrib = PsGetParameterAttrib(PS::TONE, ToneName);
    attrib.count = quint16(maxLength);
    edit->setParameterAttrib(&attrib);
    // The index is read from the widget while the report is being handled, since the edit moves
    // PSINDEX along the run. The base call then stores the value, and returning true accepts the
    // change.
    editor.apply = [this](QWidget *w, const QString &v) {
      reports.append({w->property("PSINDEX").toInt(), v, edit->isUndoTarget()});
      editor.EditorWidgetBase::applyPsDataValue(w, v);
      return true;
    };
  }
  // Reads the container and not the widget; an element the set does not hold reads as its default,
  // 32, the code of a space.
  QString element(int i) const { return c->valueForKey(c->makeKey(int(ToneName), BN(), uint(i))); }
};
} // namespace

class TestBoundLineEdit : public QObject {
  Q_OBJECT
private slots:
  // The text is trimmed first, then written as character codes and padded with spaces to the full
  // length, so a shorter name leaves no tail of a longer one behind.
  void editIsReportedElementByElement() {
    NameScreen s;
    s.edit->setFocus();
    s.edit->setText(QStringLiteral("  Piano  "));
    emit s.edit->textEdited(s.edit->text());
    emit s.edit->editingFinished();
    QCOMPARE(s.edit->text(), QStringLiteral("Piano"));
    // "Piano" is 80, 105, 97, 110, 111; the three 32s fill elements 5 to 7 of the 8.
    const QStringList codes{"80", "105", "97", "110", "111", "32", "32", "32"};
    QCOMPARE(s.reports.size(), 8);
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(s.reports.at(i).index, i);
      QCOMPARE(s.reports.at(i).value, codes.at(i));
      QCOMPARE(s.reports.at(i).undoTarget, i == 7);
      QCOMPARE(s.element(i), codes.at(i));
    }
    QCOMPARE(s.edit->property("PSINDEX").toInt(), 5);
    // The history starts with one entry, so a single recorded edit gives a count of 2 and sits at
    // index 1.
    QCOMPARE(s.link.writes.size(), 8);
    // One undo step: the whole text before and after.
    QCOMPARE(s.editor.undoBuffer()->count(), 2);
    auto *item = static_cast<kiv::ted::gui::EditorPartsUndoBufferItem *>(
        s.editor.undoBuffer()->itemAt(1).data());
    // Every element the text wrote, each not held by the set before.
    QCOMPARE(item->keyRecords.size(), 8);
    // No element was held before the edit, so undo brings back the default: element 0 reads 32
    // again, and a name of spaces is shown as empty text.
    QVERIFY(!item->keyRecords.first().oldHeld);
    QCOMPARE(item->keyRecords.first().newValue, QStringLiteral("80"));
    s.editor.undoCurrentData();
    QCOMPARE(s.element(0), QStringLiteral("32"));
    QCOMPARE(s.edit->text(), QString());
    s.editor.redoCurrentData();
    QCOMPARE(s.edit->text(), QStringLiteral("Piano"));
    QCOMPARE(s.editor.undoBuffer()->count(), 2);
  }

  // The second editingFinished finds no new typing to report, so the count stays at the 8 elements
  // of the first.
  void returnTwiceReportsOnce() {
    NameScreen s;
    s.edit->setText(QStringLiteral("Bass"));
    emit s.edit->textEdited(s.edit->text());
    emit s.edit->editingFinished();
    emit s.edit->editingFinished();
    QCOMPARE(s.reports.size(), 8);
  }

  // The string setter is the quiet path used for loading; the variant setter acts as a user
  // change. "Strings" has 7 letters but gives 8 reports, one per element with the padding.
  void setValueFromStringNeverReportsAndVariantAlwaysDoes() {
    NameScreen s;
    QSignalSpy spy(s.edit, &EditorPartsLineEdit::psDataChangeRequired);
    s.edit->setValueFromString(QStringLiteral("Strings"));
    QCOMPARE(spy.count(), 0);
    s.edit->setValueFromVariant(QVariant(QStringLiteral("Strings")));
    QCOMPARE(spy.count(), 8);
    s.edit->setValueFromVariant(QVariant(12)); // not a text: nothing
    QCOMPARE(spy.count(), 8);
  }

  void normalisation_data() {
    QTest::addColumn<bool>("dataName");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("shown");
    QTest::newRow("cut to the length") << false << "Grand Piano" << "Grand Pi";
    QTest::newRow("trimmed") << false << "  ab  " << "ab";
    QTest::newRow("tab in a data name") << true << "Grand\tPi" << "Grand_Pi";
    QTest::newRow("accented letter in a data name")
        << true << QString::fromUtf8("Caf\u00e9") << "Caf_";
    QTest::newRow("accented letter kept elsewhere")
        << false << QString::fromUtf8("Caf\u00e9") << QString::fromUtf8("Caf\u00e9");
    QTest::newRow("NUL at the end becomes a trimmed space")
        << true << QString("Pad") + QChar(0) << "Pad";
  }
  void normalisation() {
    QFETCH(bool, dataName);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    NameScreen s(dataName);
    s.edit->setValueFromString(input);
    QCOMPARE(s.edit->text(), shown);
    QCOMPARE(s.edit->valueString(), shown);
  }

  void storedElementsReadBack_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QChar>("character");
    QTest::newRow("plain") << "65" << QChar('A');
    // 300 is 256 + 44, so keeping the low 8 bits leaves 44, a comma.
    QTest::newRow("low 8 bits") << "300" << QChar(44);
    QTest::newRow("no number") << "abc" << QChar(0);
  }
  void storedElementsReadBack() {
    QFETCH(QString, element);
    QFETCH(QChar, character);
    NameScreen s(false, 2);
    // Inserting into the map directly stores text as it stands, which lets a row plant a value
    // such as "abc" that typing a name would not produce.
    s.c->values.insert(s.c->makeKey(int(ToneName), BN(), 0), element);
    s.c->values.insert(s.c->makeKey(int(ToneName), BN(), 1), "66");
    const QString text = s.edit->valueFromPsData(s.c);
    QCOMPARE(text.size(), 2);
    QCOMPARE(text.at(0), character);
    QCOMPARE(text.at(1), QChar('B'));
    // Reading gathers the elements from 0 up, yet the part must still be bound to index 5
    // afterwards.
    QCOMPARE(s.edit->property("PSINDEX").toInt(), 5);
  }

  // The euro sign is code 8364, which does not fit the 0 to 255 range of an element and becomes 0.
  // The third element is past the text and gets the padding 32.
  void characterAbove255IsStoredAsZero() {
    NameScreen s(false, 3);
    s.edit->setValueToPsData(s.c, QString::fromUtf8("a\u20ac"));
    QCOMPARE(s.element(0), QStringLiteral("97"));
    QCOMPARE(s.element(1), QStringLiteral("0"));
    QCOMPARE(s.element(2), QStringLiteral("32"));
  }

  // A text has no distance or step, so moving linked controls together must leave it alone: the
  // distance is 0 and a step of 5 returns the same text.
  void neverMovedBySynchronisation() {
    EditorPartsLineEdit edit;
    QCOMPARE(edit.valueDistance("a", "b"), 0);
    QCOMPARE(edit.steppedValue("abc", 5), QStringLiteral("abc"));
    QVERIFY(!edit.hasDefaultAction());
  }
};

VQ_TEST_MAIN(TestBoundLineEdit)
#include "tst_boundlineedit.moc"
