// The panel tables of the user tone page are checked at its set-up as
// binding rows are: every table fits the schema and the page, and a wrong
// row is refused naming its table, its row and what is wrong.

#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/ps.h"
#include "ted/gui/framework/bindingrows.h"
#include "ted/gui/usertone/toneeditorwidgetforpublish.h"
#include "ted/gui/usertone/tonepaneltables.h"
#include "tests/support/testmain.h"

#include <QRegularExpression>

#include <cstring>

using kiv::ted::gui::PanelRow;
using kiv::ted::gui::takeBindingErrors;
using kiv::ted::gui::ToneEditorWidgetForPublish;
namespace PS = kiv::lorb::sysex::PS;

namespace {

// Finds a row by control name instead of by position, so reordering a table does not break the
// cases. Rows with a null control are passed over, since strcmp must not get one. The result
// refers into the given table; spoilt() copies it before changing a field, which leaves the page's
// own table intact.
const PanelRow &rowNamed(const std::vector<PanelRow> &rows, const char *control) {
  for (const PanelRow &row : rows)
    if (row.control && std::strcmp(row.control, control) == 0)
      return row;
  qFatal("no row %s", control);
  // qFatal ends the program, so this return only gives every path a value.
  return rows.front();
}

// A good row of a table, spoilt in one field.
PanelRow spoilt(const QString &fault) {
  if (fault == "unknown id") {
    PanelRow row = rowNamed(kiv::ted::gui::melodyPanelRows(), "melodyPanPositionComboBox");
    row.item = 900;
    return row;
  }
  if (fault == "stage beyond the blocks") {
    PanelRow row = rowNamed(kiv::ted::gui::melodyPanelRows(), "melodyPitchEnvAttackTimeSpinBox");
    row.stages = {99};
    return row;
  }
  if (fault == "stage missing") {
    PanelRow row = rowNamed(kiv::ted::gui::melodyPanelRows(), "melodyPitchEnvAttackTimeSpinBox");
    // Without stages the row addresses its item with no block numbers at all, hence "0 block
    // numbers written" in the expected message.
    row.stages.clear();
    return row;
  }
  if (fault == "element beyond the count") {
    PanelRow row = rowNamed(kiv::ted::gui::tesselCommonRows(), "tesselPitchLockLayer12ComboBox");
    // The three pitch locks share one item as elements 0 to 2, so 9 lies past the end.
    row.element = 9;
    return row;
  }
  if (fault == "combo entry outside the range") {
    PanelRow row = rowNamed(kiv::ted::gui::melodyPanelRows(), "melodyPanPositionComboBox");
    // A combo box of this table stores its index, so 300 entries would need the item to hold
    // values up to 299.
    row.comboCount = 300;
    return row;
  }
  if (fault == "category of another item") {
    PanelRow row = rowNamed(kiv::ted::gui::instPanelRows(), "instReverbSendSpinBox");
    // Only the category changes. Id 12 also exists in TONE, so the lookup succeeds and the check
    // gets as far as the block numbers.
    row.category = PS::TONE; // TONE id 12 has no key block
    return row;
  }
  // Reached for "missing dial" and for any name not matched above, so a new fault needs its own
  // branch before this point.
  PanelRow row = rowNamed(kiv::ted::gui::melodyPanelRows(), "melodyCutoffSpinBox");
  row.dial = "noSuchDial";
  return row;
}

} // namespace

class TstPanelRowCheck : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { vqInitSchemaResources(); }

  void everyTableFitsThePage() {
    // Drops errors recorded earlier, so the next call reports only what building the page adds.
    takeBindingErrors();
    ToneEditorWidgetForPublish page;
    QCOMPARE(takeBindingErrors(), QStringList());
    QVERIFY(kiv::ted::gui::checkPanelTables(&page));
    QCOMPARE(takeBindingErrors(), QStringList());
  }

  void wrongRowFailsNamingIt_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("control");
    // A fragment looked for anywhere in the error; limits and item names taken from the schema are
    // left out, as in "stage 99 is not below the".
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown id") << "unknown id"
                                << "melodyPanPositionComboBox"
                                << "id 900 of TONE names no item";
    QTest::newRow("stage beyond the blocks") << "stage beyond the blocks"
                                             << "melodyPitchEnvAttackTimeSpinBox"
                                             << "stage 99 is not below the";
    QTest::newRow("stage missing") << "stage missing"
                                   << "melodyPitchEnvAttackTimeSpinBox"
                                   << "0 block numbers written, TONE_";
    QTest::newRow("element beyond the count") << "element beyond the count"
                                              << "tesselPitchLockLayer12ComboBox"
                                              << "element 9 is not below the element count";
    QTest::newRow("combo entry outside the range") << "combo entry outside the range"
                                                   << "melodyPanPositionComboBox"
                                                   << "outside";
    QTest::newRow("category of another item") << "category of another item"
                                              << "instReverbSendSpinBox"
                                              << "1 block numbers written, TONE_";
    QTest::newRow("missing dial") << "missing dial"
                                  << "melodyCutoffSpinBox"
                                  << "no control \"noSuchDial\"";
  }
  void wrongRowFailsNamingIt() {
    QFETCH(QString, fault);
    QFETCH(QString, control);
    QFETCH(QString, message);
    ToneEditorWidgetForPublish page;
    takeBindingErrors();
    // The good row comes first: the single error expected below shows that it passes, and "row 2"
    // shows that rows are counted from 1. For "missing dial" both rows name the same control, so
    // only the number tells them apart.
    const std::vector<PanelRow> rows = {
        rowNamed(kiv::ted::gui::melodyPanelRows(), "melodyCutoffSpinBox"), spoilt(fault)};
    // Must be set before the check runs; the test also fails if this critical message never
    // appears.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Binding table of")));
    QVERIFY(!kiv::ted::gui::checkPanelTable(&page, QStringLiteral("someRows"), rows));
    const QStringList errors = takeBindingErrors();
    QCOMPARE(errors.size(), 1);
    const QString expected = QStringLiteral("someRows row 2 (\"%1\"): ").arg(control);
    QVERIFY2(errors.first().startsWith(expected), qPrintable(errors.first()));
    QVERIFY2(errors.first().contains(message), qPrintable(errors.first()));
  }
};

VQ_TEST_MAIN(TstPanelRowCheck)
#include "tst_panelrowcheck.moc"
