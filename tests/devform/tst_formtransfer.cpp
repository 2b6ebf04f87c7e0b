// Whole-set transfers of the developer editor form against the emulated
// keyboard: the selection dialog's memory types and number range, sends
// item by item and by bulk dump, receives into the form's buffer.

#include "tests/support/testmain.h"
#include "tests/support/messagerecorder.h"

#include "formtestutil.h"

#include "lb/source/data/keyboardinfo.h"
#include "lb/source/gui/filechooser.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psnames.h"
#include "lb/source/midi/ps/systemparameter.h"
#include "lb/source/midi/sysex/encoder.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/keyboardinfo.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/pskeyboardlink.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psitemstringtable.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/form/formopener.h"
#include "ted/gui/form/psselectiondialog.h"
#include "ted/gui/framework/editorpartscombobox.h"
#include "ted/gui/framework/editorwidgetbase.h"
#include "ted/gui/framework/simplefader.h"
#include "tests/emu/emufixture.h"
#include "tests/support/filesizelimit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

using namespace formtest;
using namespace kiv::ted::gui;
using kiv::emu::EmulatedKeyboard;
using kiv::emu::ParameterKey;
namespace PS = kiv::lorb::sysex::PS;

namespace {
const QString kFormat = QStringLiteral("|WAVEPARAM_WAVE_FORMAT|0");
const QString kKey = QStringLiteral("|WAVEPARAM_ORIGINAL_KEY|0");
int keyId() { return PS::parameterId(PS::WAVEPARAM, "WAVEPARAM_ORIGINAL_KEY"); }
int formatId() { return PS::parameterId(PS::WAVEPARAM, "WAVEPARAM_WAVE_FORMAT"); }
} // namespace

class TstFormTransfer : public QObject {
  Q_OBJECT

  // The keyboard with its bulk side; the forms talk to it through the
  // process-wide communicator.
  kiv::emu::EmuFixture m_emu;
  EmulatedKeyboard *m_kbd = nullptr;
  kiv::emu::EmuBulk *m_bulk = nullptr;

  // A WAVEPARAM form on "name" of a 10-entry list of the box entry.
  static std::unique_ptr<EditorFormBase> openForm(Env &env, int entry, int row) {
    QByteArray names;
    for (int i = 0; i < 10; ++i)
      names += "w" + QByteArray::number(i) + '\n';
    env.list(PS::WAVEPARAM, entry, names, 10);
    for (int i = 0; i < 10; ++i)
      env.writeSet(PS::WAVEPARAM, "w" + QString::number(i), {{kFormat, "PCM"}, {kKey, QString::number(60 + i)}});
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::WAVEPARAM, nullptr, false));
    memTypeBox(form.get())->setCurrentIndex(entry);
    form->selectPsFile(row);
    return form;
  }

  // A form of the category on the new set `name`, the only entry of its
  // preset list.
  static std::unique_ptr<EditorFormBase> openNewSet(Env &env, int category, const QString &name) {
    env.list(category, 0, (name + '\n').toUtf8(), 1);
    env.writeSet(category, name, {});
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::Category(category), nullptr, false));
    form->selectPsFile(0);
    return form;
  }

  // Pictures a captured box as it is shown (a shown box wraps its text).
  static bool shootShownBox(const kiv::lorb::gui::MessageBoxSpec &spec, const QString &name) {
    const std::unique_ptr<QMessageBox> box = kiv::lorb::gui::QtMessagePresenter::createBox(spec);
    box->show();
    if (!QTest::qWaitForWindowExposed(box.get()))
      return false;
    vqtest::shoot(*box, name);
    return true;
  }

  // Waits until every message queued to the keyboard before this call has
  // reached it: a marker write behind them arrives last.
  void awaitKeyboardTraffic() {
    const ParameterKey key(PS::MELODY, PS::USER, 0, 1, 0);
    m_kbd->setValue(key, 0);
    kiv::ted::data::keyboardLink()->writeParameters(PS::MELODY, 1, 1, 0, 0, {}, PS::USER);
    QTRY_COMPARE(m_kbd->value(key), 1u);
  }

  // The single-parameter messages of a category the keyboard received.
  int parameterMessages(int category) const {
    int count = 0;
    for (const QByteArray &m : m_kbd->receivedMessages())
      if (m.size() > 6 && (quint8(m.at(5)) == kiv::lorb::sysex::IPS || quint8(m.at(5)) == kiv::lorb::sysex::IPR) &&
          quint8(m.at(6)) == category)
        ++count;
    return count;
  }

private slots:
  void initTestCase() {
    kiv::emu::EmuFixture::Options options;
    options.replyTimeoutMs = 200;
    options.handshakeTimeoutMs = 300;
    options.bulkSessions = true;
    m_emu.install(options);
    m_kbd = m_emu.kbd.get();
    m_bulk = m_emu.bulk.get();
    QVERIFY(kiv::ted::data::PsDataContainer::communicator()->isConnected());
  }

  void cleanupTestCase() {
    delete kiv::ted::data::PsDataContainer::communicator();
    m_emu.uninstall();
  }

  void init() { m_kbd->setFaults(EmulatedKeyboard::Faults()); }
  void cleanup() { FormDialogs::setExecHandler({}); }

  // Each entry stands for its memory type; the number runs over that
  // type's sets; a type without sets cannot be chosen.
  void selectionDialog_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("memType");
    QTest::addColumn<int>("maximum"); // -1: no sets, Ok disabled
    QTest::newRow("Drum Preset") << int(PS::DRUM) << 0 << int(PS::PRESET) << 39;
    QTest::newRow("Drum Work") << int(PS::DRUM) << 1 << int(PS::WORK) << 4;
    QTest::newRow("Drum User") << int(PS::DRUM) << 2 << int(PS::USER) << 29;
    QTest::newRow("Inst Work: none") << int(PS::INST) << 1 << int(PS::WORK) << -1;
    QTest::newRow("Tone Work") << int(PS::TONE) << 1 << int(PS::WORK) << 47;
  }
  void selectionDialog() {
    QFETCH(int, category);
    QFETCH(int, entry);
    QFETCH(int, memType);
    QFETCH(int, maximum);
    PsSelectionDialog dialog(category);
    QCOMPARE(dialog.findChild<QLineEdit *>("category")->text(), PS::categoryInfo(category).name);
    auto *box = dialog.findChild<QComboBox *>("memType");
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(entry), QStringList({"Preset", "Work", "User"}).at(entry));
    box->setCurrentIndex(entry);
    auto *number = dialog.findChild<SimpleFader *>("number");
    QCOMPARE(number->value(), quint64(0));
    QCOMPARE(number->minimum(), quint64(0));
    QPushButton *ok = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QCOMPARE(ok->isEnabled(), maximum >= 0);
    if (maximum < 0)
      return;
    QCOMPARE(number->maximum(), quint64(maximum));
    number->setValue(quint64(maximum) + 5); // clamped
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(int(dialog.selectedMemType), memType);
    QCOMPARE(dialog.selectedNumber, maximum);
    QCOMPARE(int(dialog.selectedCategory), category);
  }

  // Fault 8: a typed number outside the chosen memory type's sets is
  // refused, with Return in the field and with Ok: a warning, the dialog
  // stays open, and nothing is sent.  A number in range that was typed but
  // not yet confirmed with Return is the one taken.
  void selectionDialogRefusesNumbersOutsideTheSets_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pressReturn");
    QTest::addColumn<int>("sentTo"); // -1: refused
    QTest::newRow("-1, Return, Ok") << "-1" << true << -1;
    QTest::newRow("-1, Ok") << "-1" << false << -1;
    QTest::newRow("one past the last, Return, Ok") << "1048" << true << -1;
    QTest::newRow("beyond 64 bits, Ok") << "99999999999999999999" << false << -1;
    QTest::newRow("letters, Ok") << "x" << false << -1;
    QTest::newRow("the last, Ok") << "1047" << false << 1047;
    QTest::newRow("in range, Return, Ok") << "4" << true << 4;
  }
  void selectionDialogRefusesNumbersOutsideTheSets() {
    QFETCH(QString, typed);
    QFETCH(bool, pressReturn);
    QFETCH(int, sentTo);
    Env env;
    auto form = openForm(env, 0, 3);
    QVERIFY2(PS::categoryInfo(PS::WAVEPARAM).count[PS::USER] == 1048,
             "the WAVEPARAM User sets this table is written for");
    if (sentTo >= 0)
      m_bulk->removeArea(PS::WAVEPARAM, PS::USER, sentTo);
    const int sessionsBefore = m_bulk->sessionCount();
    bool acceptedAtOnce = false;
    QString shownAfterReturn;
    FormDialogs::setExecHandler([&](QDialog *d) {
      d->findChild<QComboBox *>("memType")->setCurrentIndex(2); // User
      auto *number = d->findChild<SimpleFader *>("number");
      number->lineEdit()->setText(typed);
      if (pressReturn) {
        QTest::keyClick(number->lineEdit(), Qt::Key_Return);
        shownAfterReturn = number->lineEdit()->text();
        if (sentTo < 0)
          vqtest::shoot(*d, QStringLiteral("selectiondialog-refused-%1").arg(QTest::currentDataTag()));
      }
      auto *box = d->findChild<QDialogButtonBox *>("buttonBox");
      QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
      acceptedAtOnce = d->result() == QDialog::Accepted;
      if (!acceptedAtOnce)
        QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
      return d->result();
    });
    const int boxesBefore = env.boxes->shown.size();
    QVERIFY(trigger(form.get(), "Send All Parameters (by Bulk Dump)"));
    QCOMPARE(acceptedAtOnce, sentTo >= 0);
    if (sentTo >= 0)
      QCOMPARE(m_bulk->areaData(PS::WAVEPARAM, PS::USER, sentTo),
               kiv::ted::data::toBulkImage(form->psDataContainer()));
    else
      QCOMPARE(m_bulk->sessionCount(), sessionsBefore); // nothing reached the keyboard
    // Return does not turn a refused number into its nearer end.
    if (pressReturn && sentTo < 0)
      QCOMPARE(shownAfterReturn, typed);
    const QList<kiv::lorb::gui::MessageBoxSpec> boxes = env.boxes->shown.mid(boxesBefore);
    if (sentTo >= 0) {
      QVERIFY(boxes.isEmpty());
    } else {
      QVERIFY(!boxes.isEmpty());
      if (QTest::currentDataTag() == QLatin1String("-1, Ok"))
        vqtest::shoot(*kiv::lorb::gui::QtMessagePresenter::createBox(boxes.first()),
                      QStringLiteral("selectiondialog-refused-box"));
      for (const auto &b : boxes)
        QCOMPARE(b.text, QStringLiteral("\"%1\" is no set number of WaveParam User: choose one from 0 to 1047.")
                             .arg(typed));
    }
  }

  // Fault 9: a set file holding values outside their items' ranges, or no
  // numbers: on Open and on Copy From Existing File the container holds
  // them in range, "Send All Parameters" sends what it holds, Save writes
  // it, and the form says so once per file, naming it.
  void loadedValuesEnterInRange() {
    Env env;
    auto form = openForm(env, 0, 3);
    auto *c = form->psDataContainer();
    const QString norm = QStringLiteral("|WAVEPARAM_NORMALIZATION_VALUE|0"); // 0..255
    env.writeSet(PS::WAVEPARAM, "w5", {{kFormat, "Stored"}, {kKey, "abc"}, {norm, "999"}});
    const int boxesBefore = env.boxes->shown.size();
    form->selectPsFile(5);
    QCOMPARE(c->values.value(norm), QString("255"));
    QCOMPARE(c->values.value(kKey), c->defaultValue(kKey));
    QCOMPARE(c->values.value(kFormat), c->defaultValue(kFormat));
    QCOMPARE(env.boxes->shown.size(), boxesBefore + 1);
    QVERIFY2(env.boxes->shown.last().text.contains(QDir::toNativeSeparators(form->psFilePath("w5"))),
             qPrintable(env.boxes->shown.last().text));
    QVERIFY(env.boxes->shown.last().text.contains(" 3 value(s) "));
    vqtest::shoot(*kiv::lorb::gui::QtMessagePresenter::createBox(env.boxes->shown.last()),
                  QStringLiteral("form-corrected-values-box"));
    // Told once: coming back to the row says nothing new.
    form->selectPsFile(4);
    form->selectPsFile(5);
    QCOMPARE(env.boxes->shown.size(), boxesBefore + 1);
    // Sent as held.
    const int normId = PS::parameterId(PS::WAVEPARAM, "WAVEPARAM_NORMALIZATION_VALUE");
    const ParameterKey sentKey(PS::WAVEPARAM, PS::PRESET, 5, normId, 0);
    QVERIFY(trigger(form.get(), "Send All Parameters"));
    QTRY_VERIFY(m_kbd->hasValue(sentKey));
    QCOMPARE(m_kbd->value(sentKey), 255u);
    // Saved as held.
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    QVERIFY(readFile(form->psFilePath("w5")).contains(norm.toUtf8() + "\t255\n"));
    // Copy From Existing File: the same, told for that file.
    QTemporaryDir other;
    const QString source = other.filePath("source.waveparam");
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(norm.toUtf8() + "\t-7\n" + kKey.toUtf8() + "\t61\n");
    f.close();
    form->selectPsFile(2);
    kiv::lorb::gui::FileChooser::setOpenFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return source; });
    QVERIFY(trigger(form.get(), "Copy From Existing File"));
    QCOMPARE(c->values.value(norm), QString("0"));
    QCOMPARE(c->values.value(kKey), QString("61"));
    QCOMPARE(env.boxes->shown.size(), boxesBefore + 2);
    QVERIFY(env.boxes->shown.last().text.contains(QDir::toNativeSeparators(source)));
    QVERIFY(env.boxes->shown.last().text.contains(" 1 value(s) "));
  }

  // A set loaded from row 7 of the Preset2 list is sent to Preset2 #7.
  void sendAllItemByItem() {
    Env env;
    auto form = openForm(env, 2, 7);
    QCOMPARE(form->currentPsName(), QString("w7"));
    QCOMPARE(form->psDataContainer()->memoryType, int(PS::PRESET2));
    QCOMPARE(form->psDataContainer()->dataNumber, 7);
    const ParameterKey key(PS::WAVEPARAM, PS::PRESET2, 7, keyId(), 0);
    QVERIFY(trigger(form.get(), "Send All Parameters"));
    QTRY_VERIFY(m_kbd->hasValue(key));
    QCOMPARE(m_kbd->value(key), 67u);
    // The items go one by one: the format may still be on its way.
    QTRY_COMPARE(m_kbd->value(ParameterKey(PS::WAVEPARAM, PS::PRESET2, 7, formatId(), 0)),
                 quint32(form->psDataContainer()->intValueForKey(kFormat))); // "PCM" as its number
  }

  // A SYSTEM set holds items that make the keyboard act (delete a sequence,
  // store to flash, switch its bulk sessions off, inject an event) or that
  // the keyboard only reports (its model name): "Send All Parameters" sends
  // none of them, whatever the set's file holds; the set keeps them.  The
  // keyboard still takes a bulk dump afterwards, by the form's own command.
  void systemSendAllLeavesTheKeyboardsCommandsAlone() {
    namespace SP = PS::SystemParameter;
    Env env;
    const QList<QPair<QString, QString>> acting{{"|SYSTEM_BULK_SESSION_ENABLE|0", "0"},
                                                {"|SYSTEM_DELETE_SEQ|0", "1"},
                                                {"|SYSTEM_MEMORIZE_FLASH|0", "1"},
                                                {"|SYSTEM_UIM_EVENT|0", "32"},
                                                {"|SYSTEM_MODEL_NAME|0", "88"},
                                                {"|SYSTEM_PANEL_VOLUME|0", "100"}};
    env.list(PS::SYSTEM, 0, "s0\n", 1);
    env.writeSet(PS::SYSTEM, "s0", acting);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::SYSTEM, nullptr, false));
    form->selectPsFile(0);
    auto *c = form->psDataContainer();
    QCOMPARE(c->values.value("|SYSTEM_DELETE_SEQ|0"), QString("1"));
    const ParameterKey modelName = ParameterKey::system(SP::ModelName);
    const QList<quint32> nameBefore = m_kbd->values(modelName, 8);
    m_emu.sys->setBulkSessionEnabled(1);
    m_emu.sys->clearSystemWrites();
    QVERIFY(trigger(form.get(), "Send All Parameters"));
    awaitKeyboardTraffic();
    QSet<QString> written;
    for (const QPair<int, quint32> &w : m_emu.sys->systemWrites())
      written << PS::parameterName(PS::SYSTEM, w.first);
    for (const char *item : {"SYSTEM_BULK_SESSION_ENABLE", "SYSTEM_DELETE_SEQ", "SYSTEM_DELETE_ML",
                             "SYSTEM_MEMORIZE_FLASH", "SYSTEM_UIM_EVENT", "SYSTEM_MODEL_NAME",
                             "SYSTEM_EDITOR_COMMAND"})
      QVERIFY2(!written.contains(QLatin1String(item)), item);
    QVERIFY(written.contains(QStringLiteral("SYSTEM_PANEL_VOLUME")));
    QCOMPARE(m_kbd->value(ParameterKey::system(SP::BulkSessionEnable)), 1u);
    QCOMPARE(m_kbd->values(modelName, 8), nameBefore);
    for (const auto &v : acting)
      QCOMPARE(c->values.value(v.first), v.second);
    QCOMPARE(env.boxes->shown.size(), 0);

    // A bulk dump of another form reaches the keyboard.
    auto wave = openForm(env, 0, 3);
    answerSelection(2, 5); // User #5
    m_bulk->removeArea(PS::WAVEPARAM, PS::USER, 5);
    QVERIFY(trigger(wave.get(), "Send All Parameters (by Bulk Dump)"));
    QCOMPARE(m_bulk->areaData(PS::WAVEPARAM, PS::USER, 5), kiv::ted::data::toBulkImage(wave->psDataContainer()));
    QCOMPARE(env.boxes->shown.size(), 0);
  }

  // A bulk send puts the set's image on the keyboard byte for byte; a bulk
  // receive brings another back into the form's buffer.
  void bulkSendAndReceive() {
    Env env;
    auto form = openForm(env, 0, 3);
    auto *c = form->psDataContainer();
    answerSelection(2, 5); // User #5
    QVERIFY(trigger(form.get(), "Send All Parameters (by Bulk Dump)"));
    const QByteArray sent = kiv::ted::data::toBulkImage(c);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(m_bulk->areaData(PS::WAVEPARAM, PS::USER, 5), sent);

    // The keyboard's User #6 differs in the original key.
    kiv::ted::data::PsDataContainer other(PS::WAVEPARAM);
    other.values.insert(kFormat, "Store");
    other.values.insert(kKey, "40");
    const QByteArray image = kiv::ted::data::toBulkImage(&other);
    m_bulk->setArea(PS::WAVEPARAM, PS::USER, 6, image);
    answerSelection(2, 6);
    QVERIFY(trigger(form.get(), "Receive All Parameters (by Bulk Dump)"));
    QCOMPARE(kiv::ted::data::toBulkImage(c), image);
    QCOMPARE(c->valueForKey(kKey), QString("40"));
    QCOMPARE(c->valueForKey(kFormat), QString("Store"));
    // Kept in the buffer: choosing another row and back shows it again.
    QVERIFY(rowHighlighted(form.get(), 3));
    form->selectPsFile(4);
    QCOMPARE(c->valueForKey(kKey), QString("64"));
    form->selectPsFile(3);
    QCOMPARE(c->valueForKey(kKey), QString("40"));
    QCOMPARE(readFile(form->psFilePath("w3")), QByteArray(kFormat.toUtf8() + "\tPCM\n" + kKey.toUtf8() + "\t63\n"));

    // Cancelled: nothing moves.
    answerSelection(2, 5, false);
    m_bulk->removeArea(PS::WAVEPARAM, PS::USER, 5);
    QVERIFY(trigger(form.get(), "Send All Parameters (by Bulk Dump)"));
    QVERIFY(!m_bulk->hasArea(PS::WAVEPARAM, PS::USER, 5));
  }

  // A TONE set names its timbre numbers by its timbre types, which come
  // after them in the set's image: the received set reads each number in
  // the list of its own type, the screen shows it without a failed value,
  // and the set goes back to the keyboard unchanged.
  void bulkReceiveNamesTimbreNumbersByTheirTypes() {
    Env env;
    std::unique_ptr<EditorFormBase> form = openNewSet(env, PS::TONE, "t0");
    auto *c = form->psDataContainer();
    const QString onType = c->makeKey(1, {}, 0), onNumber = c->makeKey(2, {}, 0);
    const QString offType = c->makeKey(19, {}, 0), offNumber = c->makeKey(20, {}, 0);
    QHash<QString, int> ints = kiv::ted::data::PsStructCodec::decodeToHash(PS::TONE, kiv::ted::data::toBulkImage(c));
    ints[onType] = 5;    // LayerTone
    ints[onNumber] = 7;
    ints[offType] = 2;   // Drum
    ints[offNumber] = 3;
    const QByteArray image = kiv::ted::data::PsStructCodec::encode(PS::TONE, ints);
    m_bulk->setArea(PS::TONE, PS::PRESET, 0, image);
    answerSelection(0, 0);
    vqtest::MessageRecorder::install([](QtMsgType, const QString &text) {
      return text.contains(QLatin1String("TIMBRE_NUM")) && text.contains(QLatin1String("Failed to Set Value"));
    });
    const bool received = trigger(form.get(), "Receive All Parameters (by Bulk Dump)");
    vqtest::MessageRecorder::uninstall();
    const QStringList failures = vqtest::MessageRecorder::take();
    QVERIFY(received);
    QCOMPARE(failures.join("\n"), QString());
    QCOMPARE(c->valueForKey(onType), QString("LayerTone"));
    QCOMPARE(c->intValueForKey(onNumber), 7);
    QCOMPARE(c->intValueForKey(offNumber), 3);
    // Each box selects the entry of its number (here a generated name,
    // held as the number).
    QCOMPARE(form->findChild<QComboBox *>("keyOnTimbreNumber")->currentIndex(), 7);
    QCOMPARE(form->findChild<QComboBox *>("keyOffTimbreNumber")->currentIndex(), 3);
    QCOMPARE(kiv::ted::data::toBulkImage(c), image);
  }

  // With the developer lists missing, a Melody timbre number's list is
  // "/ERROR", the preset names and "/ERROR" again: number 755, named by the
  // second "/ERROR", is received, shown, saved and sent back as 755 and not
  // as the first entry's 0.
  void bulkReceiveKeepsANumberNamedByARepeatedEntry() {
    Env env;
    std::unique_ptr<EditorFormBase> form = openNewSet(env, PS::TONE, "t0");
    auto *c = form->psDataContainer();
    const QString onType = c->makeKey(1, {}, 0), onNumber = c->makeKey(2, {}, 0);
    QHash<QString, int> ints = kiv::ted::data::PsStructCodec::decodeToHash(PS::TONE, kiv::ted::data::toBulkImage(c));
    ints[onType] = 0; // Melody
    ints[onNumber] = 755;
    const QByteArray image = kiv::ted::data::PsStructCodec::encode(PS::TONE, ints);
    m_bulk->setArea(PS::TONE, PS::PRESET, 0, image);
    answerSelection(0, 0);
    vqtest::MessageRecorder::install(
        [](QtMsgType, const QString &text) { return text.contains(QLatin1String("Failed to Set Value")); });
    const int boxesBefore = env.boxes->shown.size();
    const bool received = trigger(form.get(), "Receive All Parameters (by Bulk Dump)");
    vqtest::MessageRecorder::uninstall();
    const QStringList failures = vqtest::MessageRecorder::take();
    QVERIFY(received);
    QCOMPARE(failures.join("\n"), QString());
    QCOMPARE(env.boxes->shown.size(), boxesBefore);
    auto *box = form->findChild<QComboBox *>("keyOnTimbreNumber");
    QCOMPARE(box->itemText(0), QString("/ERROR"));
    QCOMPARE(box->itemText(755), QString("/ERROR"));
    QCOMPARE(c->intValueForKey(onNumber), 755);
    QCOMPARE(box->currentIndex(), -1);
    auto *parts = qobject_cast<EditorPartsComboBox *>(box);
    QVERIFY(parts);
    QCOMPARE(parts->valueString(), QString("755"));
    QCOMPARE(kiv::ted::data::toBulkImage(c), image);
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    QVERIFY(readFile(form->psFilePath("t0")).contains(onNumber.toUtf8() + "\t755\n"));
    // Picked in the box, the second "/ERROR" stands for its number too.
    box->setCurrentIndex(1);
    QCOMPARE(c->intValueForKey(onNumber), 1);
    box->setCurrentIndex(755);
    QCOMPARE(c->intValueForKey(onNumber), 755);
    QCOMPARE(parts->valueString(), QString("755"));
    QCOMPARE(kiv::ted::data::toBulkImage(c), image);
  }

  // A PATCH set written under the plain firmware (mid 1 "2.5kHz", high
  // "10.0kHz") sent by bulk dump to a keyboard of firmware 35517 gives it
  // mid 1 code 4 and high code 2.  A keyboard of firmware 35520 arrives and
  // the editor takes its model (as its connection does on each arrival):
  // the unchanged set sends the same codes, loads again as written with
  // nothing reported, and Save Overwrite keeps both names.
  void modelArrivingKeepsWhatTheSetSends() {
    Env env;
    env.list(PS::PATCH, 0, "p0\n", 1);
    const QString mid = "|PATCH_MAS_EQ_MID1_FREQ|0", high = "|PATCH_MAS_EQ_HIGH_FREQ|0";
    const QString path = env.writeSet(PS::PATCH, "p0", {{mid, "2.5kHz"}, {high, "10.0kHz"}});
    struct Restore {
      EmulatedKeyboard *kbd;
      const kiv::lorb::data::KeyboardInfo *model = kiv::lorb::data::KeyboardInfo::current;
      ~Restore() {
        kiv::lorb::data::KeyboardInfo::current = model;
        kbd->setFirmwareRevision(QStringLiteral("35520"));
      }
    } restore{m_kbd};
    auto *communicator = kiv::lorb::comm::KeyboardCommunicator::instance();
    auto adoptKeyboard = [&](const char *firmware) {
      m_kbd->setFirmwareRevision(QString::fromLatin1(firmware));
      const kiv::lorb::data::KeyboardInfo *model = communicator->readConnectedModel();
      if (model)
        kiv::lorb::data::KeyboardInfo::current = model;
      return model;
    };
    QCOMPARE(adoptKeyboard("35517"), kiv::lorb::data::Ld520v0100Info::instance());
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::PATCH, nullptr, false));
    auto sendAndCheck = [&](const QString &when) {
      m_bulk->removeArea(PS::PATCH, PS::USER, 0);
      answerSelection(2, 0);
      if (!trigger(form.get(), "Send All Parameters (by Bulk Dump)"))
        return when + ": no bulk send";
      const QHash<QString, int> sent =
          kiv::ted::data::PsStructCodec::decodeToHash(PS::PATCH, m_bulk->areaData(PS::PATCH, PS::USER, 0));
      if (sent.value(mid, -1) != 4 || sent.value(high, -1) != 2)
        return when + QStringLiteral(": the keyboard got mid 1 = %1, high = %2")
                          .arg(sent.value(mid, -1)).arg(sent.value(high, -1));
      // Item by item, to the set's own area.
      const ParameterKey midItem(PS::PATCH, PS::PRESET, 0, PS::namedId(PS::PATCH, "PATCH_MAS_EQ_MID1_FREQ"), 0);
      const ParameterKey highItem(PS::PATCH, PS::PRESET, 0, PS::namedId(PS::PATCH, "PATCH_MAS_EQ_HIGH_FREQ"), 0);
      m_kbd->setValue(midItem, 99);
      m_kbd->setValue(highItem, 99);
      form->psDataContainer()->sendKey(mid);
      form->psDataContainer()->sendKey(high);
      if (!QTest::qWaitFor([&] { return m_kbd->value(midItem) != 99 && m_kbd->value(highItem) != 99; }))
        return when + ": nothing sent item by item";
      if (m_kbd->value(midItem) != 4 || m_kbd->value(highItem) != 2)
        return when + QStringLiteral(": item by item the keyboard got mid 1 = %1, high = %2")
                          .arg(m_kbd->value(midItem)).arg(m_kbd->value(highItem));
      return QString();
    };
    form->selectPsFile(0);
    QCOMPARE(sendAndCheck("firmware 35517"), QString());
    QCOMPARE(adoptKeyboard("35520"), kiv::lorb::data::Ld520v0110Info::instance());
    QCOMPARE(sendAndCheck("35520 arrived"), QString());
    form.reset(); // loaded again under the new model
    form.reset(openEditorForm(PS::PATCH, nullptr, false));
    form->selectPsFile(0);
    QCOMPARE(form->psDataContainer()->valueForKey(mid), QString("2.5kHz"));
    QCOMPARE(form->psDataContainer()->valueForKey(high), QString("10.0kHz"));
    QCOMPARE(sendAndCheck("loaded again"), QString());
    QCOMPARE(env.boxes->shown.size(), 0);
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    const QByteArray saved = readFile(path);
    QVERIFY2(saved.contains(mid.toUtf8() + "\t2.5kHz\n") && saved.contains(high.toUtf8() + "\t10.0kHz\n"),
             saved.constData());
  }

  // With the developer lists missing, the timbre-number lists are filled
  // up with placeholders ("/ERROR", "MelodyPresetData299"), and a value
  // they name is held as its number whichever road it came by: received by
  // bulk dump, received item by item, or picked in the box.  So the saved
  // set keeps key-on timbre 300 and key-off timbre 0 once a Melody preset
  // list of three names exists, which moves every placeholder by three.
  void placeholderNamesAreHeldAsNumbers_data() {
    QTest::addColumn<QString>("road");
    QTest::newRow("bulk receive") << "bulk";
    QTest::newRow("item-by-item receive") << "items";
    QTest::newRow("picked in the box") << "picked";
    QTest::newRow("loaded as an earlier version saved it") << "loaded";
  }
  void placeholderNamesAreHeldAsNumbers() {
    QFETCH(QString, road);
    Env env;
    std::unique_ptr<EditorFormBase> form = openNewSet(env, PS::TONE, "t0");
    auto *c = form->psDataContainer();
    const QString onType = c->makeKey(1, {}, 0), onNumber = c->makeKey(2, {}, 0);
    const QString offType = c->makeKey(19, {}, 0), offNumber = c->makeKey(20, {}, 0);
    if (road == "loaded") {
      form.reset();
      env.writeSet(PS::TONE, "t0", {{onNumber, "MelodyPresetData299"}, {offNumber, "/ERROR"}});
      form.reset(openEditorForm(PS::TONE, nullptr, false));
      form->selectPsFile(0);
      c = form->psDataContainer();
      QCOMPARE(c->correctedOnLoad, QStringList());
      QCOMPARE(env.boxes->shown.size(), 0);
    }
    auto *onBox = form->findChild<QComboBox *>("keyOnTimbreNumber");
    auto *offBox = form->findChild<QComboBox *>("keyOffTimbreNumber");
    QCOMPARE(onBox->itemText(300), QString("MelodyPresetData299"));
    QCOMPARE(offBox->itemText(0), QString("/ERROR"));
    if (road == "bulk") {
      QHash<QString, int> ints =
          kiv::ted::data::PsStructCodec::decodeToHash(PS::TONE, kiv::ted::data::toBulkImage(c));
      ints[onType] = 0; // Melody
      ints[onNumber] = 300;
      ints[offType] = 0;
      ints[offNumber] = 0;
      m_bulk->setArea(PS::TONE, PS::USER, 0, kiv::ted::data::PsStructCodec::encode(PS::TONE, ints));
      answerSelection(2, 0);
      QVERIFY(trigger(form.get(), "Receive All Parameters (by Bulk Dump)"));
    } else if (road == "items") {
      m_kbd->setValue(ParameterKey(PS::TONE, PS::USER, 0, 1, 0), 0);
      m_kbd->setValue(ParameterKey(PS::TONE, PS::USER, 0, 2, 0), 300);
      m_kbd->setValue(ParameterKey(PS::TONE, PS::USER, 0, 19, 0), 0);
      m_kbd->setValue(ParameterKey(PS::TONE, PS::USER, 0, 20, 0), 0);
      answerSelection(2, 0);
      QVERIFY(trigger(form.get(), "Receive All Parameters"));
    } else if (road == "picked") {
      onBox->setCurrentIndex(300);
      offBox->setCurrentIndex(5);
      offBox->setCurrentIndex(0);
    }
    QCOMPARE(c->intValueForKey(onNumber), 300);
    QCOMPARE(c->intValueForKey(offNumber), 0);
    QCOMPARE(c->valueForKey(onNumber), QString("300"));
    QCOMPARE(c->valueForKey(offNumber), QString("0"));
    QCOMPARE(onBox->currentText(), QString("MelodyPresetData299"));
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    const QByteArray saved = readFile(form->psFilePath("t0"));
    QVERIFY2(saved.contains(onNumber.toUtf8() + "\t300\n") && saved.contains(offNumber.toUtf8() + "\t0\n"),
             saved.constData());
    form.reset();

    // The developer's Melody preset list appears.
    env.list(PS::MELODY, 0, "m0\nm1\nm2\n", 3);
    std::unique_ptr<EditorFormBase> later(openEditorForm(PS::TONE, nullptr, false));
    later->selectPsFile(0);
    auto *reread = later->psDataContainer();
    QCOMPARE(later->findChild<QComboBox *>("keyOnTimbreNumber")->itemText(300), QString("MelodyPresetData297"));
    QCOMPARE(reread->intValueForKey(onNumber), 300);
    QCOMPARE(reread->intValueForKey(offNumber), 0);
    const QHash<QString, int> sent =
        kiv::ted::data::PsStructCodec::decodeToHash(PS::TONE, kiv::ted::data::toBulkImage(reread));
    QCOMPARE(sent.value(onNumber), 300);
    QCOMPARE(sent.value(offNumber), 0);
    // With the list, a generated name is still a placeholder; the list's
    // own names are held as names.
    auto *laterBox = later->findChild<QComboBox *>("keyOnTimbreNumber");
    laterBox->setCurrentIndex(1);
    QCOMPARE(reread->valueForKey(onNumber), QString("m1"));
    laterBox->setCurrentIndex(301);
    QCOMPARE(reread->valueForKey(onNumber), QString("301"));
  }

  // A DRUM set received by bulk dump with the developer lists missing (the
  // instrument splits' INST list and the LFO wave list): no value is saved
  // under the "/ERROR" that names each list's value 0, so the set reads the
  // same once the lists exist.
  void drumBulkReceiveHoldsUnreadableListValuesAsNumbers() {
    Env env;
    env.set("LfoWaveListPath", env.dir.filePath("lists/lfowave.lst"));
    std::unique_ptr<EditorFormBase> form = openNewSet(env, PS::DRUM, "d0");
    auto *c = form->psDataContainer();
    QHash<QString, int> ints =
        kiv::ted::data::PsStructCodec::decodeToHash(PS::DRUM, kiv::ted::data::toBulkImage(c));
    const QString split = "5:1|DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER|0";
    QVERIFY(ints.contains(split));
    ints[split] = 2;
    const QByteArray image = kiv::ted::data::PsStructCodec::encode(PS::DRUM, ints);
    m_bulk->setArea(PS::DRUM, PS::USER, 0, image);
    answerSelection(2, 0);
    QVERIFY(trigger(form.get(), "Receive All Parameters (by Bulk Dump)"));
    QCOMPARE(kiv::ted::data::toBulkImage(c), image);
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    const QByteArray saved = readFile(form->psFilePath("d0"));
    QCOMPARE(saved.count("\t/ERROR\n"), 0);
    QCOMPARE(saved.count("DRUM_DRUM_INSTRUMENTS_SPLITS_NUMBER"), 2048);
    QVERIFY(saved.contains("|DRUM_DRUM_LFO_VIB_WAVE|0\t0\n"));
    QVERIFY(saved.contains("|DRUM_DRUM_LFO_LFO_WAVE|0\t0\n"));
    form.reset();

    env.list(PS::INST, 0, "i0\ni1\n", 2);
    QVERIFY(writeFile(env.dir.filePath("lists/lfowave.lst"), "Sine\nTri\n"));
    std::unique_ptr<EditorFormBase> later(openEditorForm(PS::DRUM, nullptr, false));
    later->selectPsFile(0);
    QCOMPARE(kiv::ted::data::toBulkImage(later->psDataContainer()), image);
  }

  void receiveItemByItem() {
    Env env;
    auto form = openForm(env, 0, 1);
    m_kbd->setValue(ParameterKey(PS::WAVEPARAM, PS::USER, 9, keyId(), 0), 50);
    answerSelection(2, 9);
    QVERIFY(trigger(form.get(), "Receive All Parameters"));
    QCOMPARE(form->psDataContainer()->valueForKey(kKey), QString("50"));
    QVERIFY(rowHighlighted(form.get(), 1));
  }

  // A PATCH set that the keyboard holds with part DSP bypass 1 and tone
  // portamento on/off 1 (members the structure places without an id) goes
  // into the C source of "Get All User Data && Save To C Source" with those
  // values, as its bulk image carries them; the next part, which holds 0,
  // keeps 0.
  void userDataToSourceKeepsMembersWithoutAnId() {
    Env env;
    env.list(PS::PATCH, 0, "p0\n", 1);
    env.writeSet(PS::PATCH, "p0", {});
    QObject owner;
    auto *fresh = new kiv::ted::data::PsDataContainer(PS::PATCH, &owner);
    QHash<QString, int> held = kiv::ted::data::PsStructCodec::decodeToHash(
        PS::PATCH, kiv::ted::data::toBulkImage(fresh));
    const QString bypass = "0|PATCH_PART_DSP_BYPASS|0";
    const QString portamento = "0|PATCH_TONE_ADDITIONAL_PORTAMENTO_ONOFF|0";
    QVERIFY(held.contains(bypass) && held.contains(portamento));
    held[bypass] = 1;
    held[portamento] = 1;
    const QByteArray image = kiv::ted::data::PsStructCodec::encode(PS::PATCH, held);
    m_bulk->setArea(PS::PATCH, PS::USER, 0, image);

    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::PATCH, nullptr, false));
    const QString output = env.dir.filePath("user.c");
    kiv::lorb::gui::FileChooser::setSaveFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return output; });
    QVERIFY(trigger(form.get(), "Get All User Data && Save To C Source"));
    QVERIFY(env.boxes->shown.isEmpty());
    const QStringList lines = QString::fromUtf8(readFile(output)).split('\n');
    auto values = [&](const QString &member) {
      QStringList found;
      for (const QString &line : lines)
        if (line.endsWith(" // " + member))
          found << line.trimmed().section(',', 0, 0);
      return found;
    };
    QCOMPARE(values("part_dsp_bypass").mid(0, 2), QStringList({"1", "0"}));
    QCOMPARE(values("tone_additional_portamento_onoff").mid(0, 2), QStringList({"1", "0"}));
  }

  void bulkReceiveWithoutKeyboard() {
    Env env;
    auto form = openForm(env, 0, 2);
    const auto before = form->psDataContainer()->values;
    EmulatedKeyboard::Faults silent;
    silent.silent = true;
    m_kbd->setFaults(silent);
    answerSelection(0, 0);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Bulk Receive Error"));
    QVERIFY(trigger(form.get(), "Receive All Parameters (by Bulk Dump)"));
    QCOMPARE(form->psDataContainer()->values, before);
    QVERIFY(form->unsavedPsNames().isEmpty());
    QCOMPARE(env.boxes->shown.size(), 1); // the failed receive is told
    env.boxes->shown.clear();

    // Fetching the user sets into C source: three tries, then the user is
    // told which set did not arrive, why, and that the chosen file was not
    // written.
    const QString output = env.dir.filePath("user.c");
    kiv::lorb::gui::FileChooser::setSaveFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return output; });
    for (int i = 0; i < 3; ++i)
      QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Bulk Receive Error"));
    QVERIFY(trigger(form.get(), "Get All User Data && Save To C Source"));
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().title, QString("Bulk Receive Error"));
    QCOMPARE(env.boxes->shown.first().text,
             QString("User 0 of the keyboard was not received, so %1 was not written: "
                     "the keyboard did not answer.")
                 .arg(QDir::toNativeSeparators(output)));
    QVERIFY(!QFile::exists(output));
  }

  // The user sets arrive, but a file of the export cannot be written: the
  // user is told which file and the system's reason; the chosen file is
  // not written.
  void userDataToSourceTellsAFailedWrite() {
    Env env;
    env.list(PS::WAVEPARAM, 0, "w0\n", 1);
    env.writeSet(PS::WAVEPARAM, "w0", {});
    kiv::ted::data::PsDataContainer held(PS::WAVEPARAM);
    m_bulk->setArea(PS::WAVEPARAM, PS::USER, 0, kiv::ted::data::toBulkImage(&held));
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::WAVEPARAM, nullptr, false));
    const QString output = env.dir.filePath("user.c");
    kiv::lorb::gui::FileChooser::setSaveFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return output; });
    env.boxes->shown.clear();
    {
      vqtest::FileSizeLimit full(0);
      QVERIFY(full.isActive());
      QVERIFY(trigger(form.get(), "Get All User Data && Save To C Source"));
    }
    QCOMPARE(env.boxes->shown.size(), 1);
    const QString text = env.boxes->shown.first().text;
    QVERIFY2(text.endsWith(" could not be written: " + QString::fromLocal8Bit(strerror(EFBIG))),
             qPrintable(text));
    QVERIFY2(text.contains(QDir::separator()), qPrintable(text)); // names the file
    QVERIFY(!QFile::exists(output));
  }

  // A set image that arrives shorter than the category's is refused: its
  // missing items would read as 0.
  void bulkReceiveShortImage() {
    Env env;
    auto form = openForm(env, 0, 2);
    const auto before = form->psDataContainer()->values;
    kiv::ted::data::PsDataContainer other(PS::WAVEPARAM);
    other.values.insert(kKey, "40");
    const QByteArray image = kiv::ted::data::toBulkImage(&other);
    QVERIFY(image.size() > 8);
    m_bulk->setArea(PS::WAVEPARAM, PS::USER, 7, image.left(image.size() / 2));
    answerSelection(2, 7);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Bulk Receive Error"));
    QVERIFY(trigger(form.get(), "Receive All Parameters (by Bulk Dump)"));
    QCOMPARE(form->psDataContainer()->values, before);
    QVERIFY(form->unsavedPsNames().isEmpty());
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().title, QString("Bulk Receive Error"));
    QCOMPARE(env.boxes->shown.first().text,
             QString("User 7 of the keyboard was not received into the WaveParam set \"w2\": the keyboard sent "
                     "%1 bytes, and the set has %2. The set is left as it was.")
                 .arg(image.size() / 2)
                 .arg(image.size()));
  }

  // Item by item, a set sent from one row and received on another arrives
  // whole: both give the same set image.
  void itemByItemRoundTrip() {
    Env env;
    auto form = openForm(env, 0, 3);
    auto *c = form->psDataContainer();
    c->setValueForKey("Lossless", kFormat);
    c->setValueForKey("61", QStringLiteral("|WAVEPARAM_SAMPLING_RATE|0"));
    const QByteArray sent = kiv::ted::data::toBulkImage(c);
    QVERIFY(trigger(form.get(), "Send All Parameters"));
    QTRY_COMPARE(m_kbd->value(ParameterKey(PS::WAVEPARAM, PS::PRESET, 3, keyId(), 0)), 63u);
    form->selectPsFile(5);
    QCOMPARE(c->valueForKey(kKey), QString("65"));
    answerSelection(0, 3); // Preset #3
    QVERIFY(trigger(form.get(), "Receive All Parameters"));
    QCOMPARE(kiv::ted::data::toBulkImage(c), sent);
    QCOMPARE(c->valueForKey(kFormat), QString("Lossless"));
    QVERIFY(rowHighlighted(form.get(), 5));
  }

  // A whole-set bulk transfer that fails is not passed over in silence:
  // one box names the set, the keyboard's set and the reason, and nothing
  // changes on either side.
  void failedBulkTransferIsTold_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("text");
    const QString notSent = QStringLiteral("WaveParam set \"w2\" was not sent to User 5 of the keyboard: ");
    const QString notReceived =
        QStringLiteral("User 5 of the keyboard was not received into the WaveParam set \"w2\": ");
    const QString kept = QStringLiteral(" The set is left as it was.");
    const QString send = QStringLiteral("Send All Parameters (by Bulk Dump)");
    const QString receive = QStringLiteral("Receive All Parameters (by Bulk Dump)");
    QTest::newRow("send, keyboard silent") << send << "silent" << notSent + "the keyboard did not answer.";
    QTest::newRow("send, bulk dump disabled")
        << send << "disabled" << notSent + "bulk dump is disabled on the keyboard.";
    QTest::newRow("send, no room") << send << "full" << notSent + "the keyboard has no room for it.";
    QTest::newRow("receive, keyboard silent")
        << receive << "silent" << notReceived + "the keyboard did not answer." + kept;
    QTest::newRow("receive, bulk dump disabled")
        << receive << "disabled" << notReceived + "bulk dump is disabled on the keyboard." + kept;
    // The keyboard's RJC is a refusal, not silence.
    const QString refused = QStringLiteral("the keyboard refused the transfer.");
    QTest::newRow("send, session refused") << send << "refuse" << notSent + refused;
    QTest::newRow("send, session ended by the keyboard") << send << "end" << notSent + refused;
    QTest::newRow("receive, session refused") << receive << "refuse" << notReceived + refused + kept;
    QTest::newRow("receive, session ended by the keyboard") << receive << "end" << notReceived + refused + kept;
  }
  void failedBulkTransferIsTold() {
    QFETCH(QString, command);
    QFETCH(QString, fault);
    QFETCH(QString, text);
    Env env;
    auto form = openForm(env, 0, 2);
    const auto before = form->psDataContainer()->values;
    const bool sending = command.startsWith("Send");
    const QByteArray onKeyboard = QByteArray(kiv::ted::data::psStructSize(PS::WAVEPARAM), '\x05');
    if (sending)
      m_bulk->removeArea(PS::WAVEPARAM, PS::USER, 5);
    else
      m_bulk->setArea(PS::WAVEPARAM, PS::USER, 5, onKeyboard);
    if (fault == "silent") {
      EmulatedKeyboard::Faults silent;
      silent.silent = true;
      m_kbd->setFaults(silent);
    } else if (fault == "disabled") {
      m_emu.sys->setBulkSessionEnabled(0);
    } else if (fault == "full") {
      m_emu.sys->setFreeSizeOverride(PS::WAVEPARAM, 4);
    } else if (fault == "refuse") {
      m_bulk->addFault({kiv::emu::EmuBulkFault::Reject, kiv::emu::EmuBulkFault::AtSbs, 0, 1});
    } else if (fault == "end") {
      m_bulk->addFault({kiv::emu::EmuBulkFault::Reject,
                        sending ? kiv::emu::EmuBulkFault::AtHbs : kiv::emu::EmuBulkFault::AtHbr, 0, 1});
    }
    answerSelection(2, 5);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(sending ? "Bulk Send Error" : "Bulk Receive Error"));
    QVERIFY(trigger(form.get(), command));
    m_kbd->setFaults(EmulatedKeyboard::Faults());
    m_emu.sys->setBulkSessionEnabled(1);
    m_emu.sys->setFreeSizeOverride(PS::WAVEPARAM, -1);
    m_bulk->clearFaults();
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().title, sending ? QString("Bulk Send Error") : QString("Bulk Receive Error"));
    QCOMPARE(env.boxes->shown.first().text, text);
    QCOMPARE(form->psDataContainer()->values, before);
    QVERIFY(form->unsavedPsNames().isEmpty());
    if (sending)
      QVERIFY(!m_bulk->hasArea(PS::WAVEPARAM, PS::USER, 5));
    else
      QCOMPARE(m_bulk->areaData(PS::WAVEPARAM, PS::USER, 5), onKeyboard);
    if (QTest::currentDataTag() == QLatin1String("send, bulk dump disabled")) {
      // Pictured as shown: a shown box wraps its text.
      const std::unique_ptr<QMessageBox> box = kiv::lorb::gui::QtMessagePresenter::createBox(env.boxes->shown.first());
      box->show();
      QVERIFY(QTest::qWaitForWindowExposed(box.get()));
      vqtest::shoot(*box, QStringLiteral("form-bulk-send-error-box"));
    }
  }

  // A user tone the keyboard refuses (RJC at the session's start or in its
  // middle) is told as refused, not as a keyboard that did not answer.
  void refusedUserToneSendIsTold_data() {
    QTest::addColumn<int>("trigger");
    QTest::newRow("session refused") << int(kiv::emu::EmuBulkFault::AtSbs);
    QTest::newRow("session ended by the keyboard") << int(kiv::emu::EmuBulkFault::AtHbs);
  }
  void refusedUserToneSendIsTold() {
    QFETCH(int, trigger);
    Env env;
    env.list(PS::TONE, 0, "t0\n", 1);
    env.writeSet(PS::TONE, "t0", {});
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::TONE, nullptr, false));
    form->selectPsFile(0);
    m_bulk->removeArea(PS::TONE, PS::USER, 3);
    // The keyboard is of the editor's model, so the tone may go to it.
    using kiv::lorb::data::KeyboardInfo;
    const KeyboardInfo *before = KeyboardInfo::current;
    KeyboardInfo::current = KeyboardInfo::find("RT-9K", 35520);
    QVERIFY(KeyboardInfo::current.load());
    m_bulk->addFault({kiv::emu::EmuBulkFault::Reject, kiv::emu::EmuBulkFault::Trigger(trigger), 0, 1});
    answerSelection(2, 3);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Bulk Send Error"));
    QVERIFY(::trigger(form.get(), "Send All Parameters (by Bulk Dump)"));
    m_bulk->clearFaults();
    KeyboardInfo::current = before;
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().title, QString("Bulk Send Error"));
    QCOMPARE(env.boxes->shown.first().text,
             QString("Tone set \"t0\" was not sent to User 3 of the keyboard: the keyboard refused the transfer."));
    QVERIFY(!m_bulk->hasArea(PS::TONE, PS::USER, 3));
  }

  // The sets of a category without a bit-placement table have no byte
  // image: a bulk dump would put zeros over the keyboard's set, and one
  // received would change nothing.  No such transfer starts, nothing is
  // asked, and the user is told which set, why, and which command serves.
  void setsWithoutAnImageAreNotTransferredByBulkDump_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("command");
    const QString send = QStringLiteral("Send All Parameters (by Bulk Dump)");
    const QString receive = QStringLiteral("Receive All Parameters (by Bulk Dump)");
    const QString source = QStringLiteral("Get All User Data && Save To C Source");
    for (PS::Category c : {PS::SYSTEM, PS::PIANO, PS::LMPIANO, PS::LMMELODY, PS::STRETCHTUNE,
                           PS::TONESTRETCHTUNE, PS::EXTTBL, PS::TABLE, PS::RESONATOR}) {
      const QString name = PS::categoryInfo(c).name;
      QTest::newRow(qPrintable(name + ", send")) << int(c) << send;
      QTest::newRow(qPrintable(name + ", receive")) << int(c) << receive;
    }
    QTest::newRow("Table, user data to C source") << int(PS::TABLE) << source;
  }
  void setsWithoutAnImageAreNotTransferredByBulkDump() {
    QFETCH(int, category);
    QFETCH(QString, command);
    Env env;
    env.list(category, 0, "s0\n", 1);
    env.writeSet(category, "s0", {});
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::Category(category), nullptr, false));
    form->selectPsFile(0);
    const auto before = form->psDataContainer()->values;
    const QString name = PS::categoryInfo(PS::Category(category)).name;
    const int size = kiv::ted::data::psStructSize(PS::Category(category));
    const QByteArray onKeyboard(size, '\x05');
    for (int n = 0; n < 2; ++n)
      m_bulk->setArea(category, PS::USER, n, onKeyboard);
    int asked = 0;
    FormDialogs::setExecHandler([&](QDialog *d) {
      ++asked;
      d->findChild<QComboBox *>("memType")->setCurrentIndex(2);
      d->findChild<kiv::ted::gui::SimpleFader *>("number")->setValue(1);
      d->accept();
      return int(QDialog::Accepted);
    });
    const QString output = env.dir.filePath("user.c");
    kiv::lorb::gui::FileChooser::setSaveFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return output; });
    const int sessions = m_bulk->sessionCount();
    QVERIFY(trigger(form.get(), command));
    QCOMPARE(m_bulk->sessionCount(), sessions);
    for (int n = 0; n < 2; ++n)
      QCOMPARE(m_bulk->areaData(category, PS::USER, n), onKeyboard);
    QCOMPARE(form->psDataContainer()->values, before);
    QVERIFY(form->unsavedPsNames().isEmpty());
    QVERIFY(!QFile::exists(output));
    QCOMPARE(asked, 0);
    const QString why = QStringLiteral("the layout of the byte image of %1 sets is not known").arg(name);
    QString title, text;
    if (command.startsWith("Send")) {
      title = "Bulk Send Error";
      text = QStringLiteral("%1 set \"s0\" was not sent by bulk dump: %2, and a bulk dump would fill the "
                            "keyboard's set with zeros. \"Send All Parameters\" sends it item by item.")
                 .arg(name, why);
    } else if (command.startsWith("Receive")) {
      title = "Bulk Receive Error";
      text = QStringLiteral("%1 set \"s0\" was not received by bulk dump: %2, and a bulk dump would change "
                            "nothing. \"Receive All Parameters\" receives it item by item. The set is left "
                            "as it was.")
                 .arg(name, why);
    } else {
      title = "Bulk Receive Error";
      text = QStringLiteral("The user sets were not received by bulk dump, and no C source was written: %1.")
                 .arg(why);
    }
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().title, title);
    QCOMPARE(env.boxes->shown.first().text, text);
    if (QTest::currentDataTag() == QLatin1String("Piano, send")) {
      const std::unique_ptr<QMessageBox> box = kiv::lorb::gui::QtMessagePresenter::createBox(env.boxes->shown.first());
      box->show();
      QVERIFY(QTest::qWaitForWindowExposed(box.get()));
      vqtest::shoot(*box, QStringLiteral("form-bulk-send-no-image-box"));
    }
  }

  // The user sets arrive one per list entry and become one C array.
  void userDataToSource() {
    Env env;
    auto form = openForm(env, 0, 0);
    kiv::ted::data::PsDataContainer set(PS::WAVEPARAM);
    for (int i = 0; i < 10; ++i) {
      set.values.insert(kKey, QString::number(30 + i));
      m_bulk->setArea(PS::WAVEPARAM, PS::USER, i, kiv::ted::data::toBulkImage(&set));
    }
    const QString output = env.dir.filePath("user.c");
    kiv::lorb::gui::FileChooser::setSaveFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return output; });
    QVERIFY(trigger(form.get(), "Get All User Data && Save To C Source"));
    const QByteArray source = readFile(output);
    QVERIFY(source.contains("#ifndef WIN32")); // storage mode 1
    QCOMPARE(source.count("// WaveParam Parameter Set Preset Data."), 1);
    QCOMPARE(source.count("// WaveParam "), 1 + 10); // the heading and one line per set
    QVERIFY(source.contains("// WaveParam 9  "));
    QVERIFY(env.boxes->shown.isEmpty());
  }

  // A row that holds no set ("//NA") sends nothing and receives nothing, by
  // bulk dump or item by item, in every form (TABLE too, whose sets have no
  // byte image): one message says that the row holds no set, nothing is
  // asked, and neither the keyboard's set nor the form's values change.
  void placeholderRowTransfersNothing_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("command");
    for (PS::Category c : {PS::TONE, PS::TABLE, PS::WAVEPARAM})
      for (const char *command : {"Send All Parameters", "Send All Parameters (by Bulk Dump)",
                                  "Receive All Parameters", "Receive All Parameters (by Bulk Dump)"})
        QTest::newRow(qPrintable(PS::categoryInfo(c).name + ", " + command)) << int(c) << QString(command);
  }
  void placeholderRowTransfersNothing() {
    QFETCH(int, category);
    QFETCH(QString, command);
    Env env;
    env.list(category, 0, "s0\n", 2);
    env.writeSet(category, "s0", {});
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::Category(category), nullptr, false));
    form->selectPsFile(1);
    QCOMPARE(form->currentPsName(), QString("//NA"));
    const auto before = form->psDataContainer()->values;
    const int size = kiv::ted::data::psStructSize(PS::Category(category));
    const QByteArray onKeyboard(qMax(size, 4), '\x05');
    m_bulk->setArea(category, PS::USER, 0, onKeyboard);
    int asked = 0;
    FormDialogs::setExecHandler([&](QDialog *d) {
      ++asked;
      d->findChild<QComboBox *>("memType")->setCurrentIndex(2);
      d->accept();
      return int(QDialog::Accepted);
    });
    const int sessions = m_bulk->sessionCount();
    m_kbd->clearReceivedMessages();
    QVERIFY(trigger(form.get(), command));
    awaitKeyboardTraffic();
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().title, QString("warning"));
    QCOMPARE(env.boxes->shown.first().text,
             QStringLiteral("\"%1\" was not run: the current row of the %2 Preset list holds no set (\"//NA\"), "
                            "so nothing is sent to or received from the keyboard. \"Create New File\" or "
                            "\"Import Existing File\" puts a set in the row.")
                 .arg(command, PS::categoryInfo(PS::Category(category)).name));
    QCOMPARE(asked, 0);
    QCOMPARE(m_bulk->sessionCount(), sessions);
    QCOMPARE(m_bulk->areaData(category, PS::USER, 0), onKeyboard);
    QCOMPARE(parameterMessages(category), 0);
    QCOMPARE(form->psDataContainer()->values, before);
    QVERIFY(form->unsavedPsNames().isEmpty());
    if (QTest::currentDataTag() == QLatin1String("Tone, Send All Parameters (by Bulk Dump)"))
      QVERIFY(shootShownBox(env.boxes->shown.first(), QStringLiteral("form-transfer-placeholder-row-box")));
  }

  // A set whose file is missing does not load: the form holds its backup
  // values, which a send would put over the keyboard's set.  Neither send
  // runs; a receive fills the row (its unsaved buffer), as on a loaded set.
  void setThatDidNotLoadIsNotSent_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("item by item") << "Send All Parameters";
    QTest::newRow("bulk dump") << "Send All Parameters (by Bulk Dump)";
  }
  void setThatDidNotLoadIsNotSent() {
    QFETCH(QString, command);
    Env env;
    auto form = openForm(env, 0, 0);
    QVERIFY(QFile::remove(form->psFilePath("w4")));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("File Not Found"));
    form->selectPsFile(4);
    QVERIFY(!form->screen()->isEnabled());
    const QByteArray onKeyboard(kiv::ted::data::psStructSize(PS::WAVEPARAM), '\x05');
    m_bulk->setArea(PS::WAVEPARAM, PS::USER, 4, onKeyboard);
    answerSelection(2, 4);
    const int sessions = m_bulk->sessionCount();
    m_kbd->clearReceivedMessages();
    QVERIFY(trigger(form.get(), command));
    awaitKeyboardTraffic();
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().text,
             QStringLiteral("\"%1\" was not run: the set \"w4\" of the current row of the WaveParam Preset list "
                            "did not load, so the form holds none of its values, and nothing is sent to the "
                            "keyboard.")
                 .arg(command));
    QCOMPARE(m_bulk->sessionCount(), sessions);
    QCOMPARE(m_bulk->areaData(PS::WAVEPARAM, PS::USER, 4), onKeyboard);
    QCOMPARE(parameterMessages(PS::WAVEPARAM), 0);
    // Received into, the row keeps the keyboard's set in its buffer.
    kiv::ted::data::PsDataContainer held(PS::WAVEPARAM);
    held.values.insert(kKey, "44");
    m_bulk->setArea(PS::WAVEPARAM, PS::USER, 4, kiv::ted::data::toBulkImage(&held));
    answerSelection(2, 4);
    QVERIFY(trigger(form.get(), "Receive All Parameters (by Bulk Dump)"));
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(form->psDataContainer()->valueForKey(kKey), QString("44"));
    QVERIFY(rowHighlighted(form.get(), 4));
  }

  // The keyboard answers that it holds no set at User 7: the bulk receive
  // says so (not that the keyboard did not answer), and so does fetching
  // the user sets into C source, which does not ask again for that set.
  void receiveOfASetTheKeyboardDoesNotHoldIsTold() {
    Env env;
    auto form = openForm(env, 0, 2);
    const auto before = form->psDataContainer()->values;
    m_bulk->removeArea(PS::WAVEPARAM, PS::USER, 7);
    const int sessions = m_bulk->sessionCount();
    answerSelection(2, 7);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Bulk Receive Error"));
    QVERIFY(trigger(form.get(), "Receive All Parameters (by Bulk Dump)"));
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().title, QString("Bulk Receive Error"));
    QCOMPARE(env.boxes->shown.first().text,
             QString("User 7 of the keyboard was not received into the WaveParam set \"w2\": the keyboard "
                     "holds no set at User 7. The set is left as it was."));
    QCOMPARE(m_bulk->sessionCount(), sessions);
    QCOMPARE(form->psDataContainer()->values, before);
    QVERIFY(form->unsavedPsNames().isEmpty());
    env.boxes->shown.clear();

    kiv::ted::data::PsDataContainer set(PS::WAVEPARAM);
    for (int i = 0; i < 10; ++i)
      m_bulk->setArea(PS::WAVEPARAM, PS::USER, i, kiv::ted::data::toBulkImage(&set));
    m_bulk->removeArea(PS::WAVEPARAM, PS::USER, 3);
    const QString output = env.dir.filePath("user.c");
    kiv::lorb::gui::FileChooser::setSaveFileHandler(
        [&](QWidget *, const QString &, const QString &, const QString &) { return output; });
    m_emu.sys->clearSystemReads();
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Bulk Receive Error"));
    QVERIFY(trigger(form.get(), "Get All User Data && Save To C Source"));
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().text,
             QString("User 3 of the keyboard was not received, so %1 was not written: the keyboard holds no "
                     "set at User 3.")
                 .arg(QDir::toNativeSeparators(output)));
    QVERIFY(!QFile::exists(output));
    // Asked once for each of User 0 to 3.
    QCOMPARE(m_emu.sys->systemReads().count(kiv::lorb::sysex::PS::SystemParameter::CurrentPsExistence), 4);
  }

  // INST set "i0" holds the touch table "tbl_7" of the developer's table
  // list.  With that list missing no road sends another value in its
  // place: item by item the keyboard keeps its 9 and the user is told
  // which item of which set was not sent; a bulk dump and the C source are
  // refused with the items named; a single change sends nothing.  Once the
  // list is there again, 7 is sent.
  void nameOfAMissingListIsNeverSentAsAnotherValue_data() {
    QTest::addColumn<QString>("road");
    QTest::newRow("send all, item by item") << "items";
    QTest::newRow("bulk dump") << "bulk";
    QTest::newRow("one item written") << "single";
    QTest::newRow("undo") << "undo";
    QTest::newRow("C source") << "source";
  }
  void nameOfAMissingListIsNeverSentAsAnotherValue() {
    QFETCH(QString, road);
    Env env;
    const QString tableList = env.dir.filePath("lists/table.lst");
    QByteArray names;
    for (int i = 0; i < 10; ++i)
      names += "tbl_" + QByteArray::number(i) + '\n';
    QVERIFY(writeFile(tableList, names));
    env.set("TableListPath", tableList);
    env.list(PS::INST, 0, "i0\n", 1);
    env.writeSet(PS::INST, "i0", {});
    const QString touch = QStringLiteral("|INST_TVA_TOUCH_TBL|0");
    const int touchId = PS::parameterId(PS::INST, "INST_TVA_TOUCH_TBL");
    const ParameterKey onKeyboard(PS::INST, PS::PRESET, 0, touchId, 0);
    std::unique_ptr<EditorFormBase> form(openEditorForm(PS::INST, nullptr, false));
    form->selectPsFile(0);
    auto *box = form->findChild<QComboBox *>("tvaTouchDepthTable");
    QVERIFY(box);
    box->setCurrentIndex(7);
    QCOMPARE(form->psDataContainer()->valueForKey(touch), QString("tbl_7"));
    QTRY_COMPARE(m_kbd->value(onKeyboard), 7u);
    QVERIFY(trigger(form.get(), "Save Overwrite"));
    QVERIFY(readFile(form->psFilePath("i0")).contains(touch.toUtf8() + "\ttbl_7\n"));
    form.reset();

    // The list is gone; the keyboard holds 9.
    QVERIFY(QFile::remove(tableList));
    m_kbd->setValue(onKeyboard, 9);
    QObject owner;
    auto *held = new kiv::ted::data::PsDataContainer(PS::INST, &owner);
    held->values.insert(touch, "9");
    const QByteArray image = kiv::ted::data::toBulkImage(held);
    m_bulk->setArea(PS::INST, PS::USER, 0, image);
    form.reset(openEditorForm(PS::INST, nullptr, false));
    form->selectPsFile(0);
    auto *c = form->psDataContainer();
    QCOMPARE(c->valueForKey(touch), QString("tbl_7"));
    QCOMPARE(form->findChild<QComboBox *>("tvaTouchDepthTable")->currentText(), QString());
    env.boxes->shown.clear();
    const int sessions = m_bulk->sessionCount();
    const QString notSent =
        QStringLiteral("1 item(s) of the Inst set \"i0\" were not sent to Preset 0 of the keyboard, which keeps "
                       "its own values for them: their values are names that no present list gives "
                       "(|INST_TVA_TOUCH_TBL|0 holds \"tbl_7\"). They can be sent once their lists are there.");
    QString title, text;
    if (road == "items") {
      const QString volume = QStringLiteral("|INST_VOLUME|0");
      c->setValueForKey("101", volume);
      QVERIFY(trigger(form.get(), "Send All Parameters"));
      title = "Send Error";
      text = notSent;
      awaitKeyboardTraffic();
      // The other items went.
      QCOMPARE(m_kbd->value(ParameterKey(PS::INST, PS::PRESET, 0, PS::parameterId(PS::INST, "INST_VOLUME"), 0)),
               101u);
    } else if (road == "bulk") {
      answerSelection(2, 0);
      QVERIFY(trigger(form.get(), "Send All Parameters (by Bulk Dump)"));
      title = "Bulk Send Error";
      text = QStringLiteral("Inst set \"i0\" was not sent by bulk dump: 1 item(s) hold names that no present list "
                            "gives (|INST_TVA_TOUCH_TBL|0 holds \"tbl_7\"), and a bulk dump would put other values "
                            "in their place on the keyboard. \"Send All Parameters\" sends the other items and "
                            "leaves these as the keyboard holds them; all can be sent once their lists are there.");
    } else if (road == "single") {
      c->setValueForKey("tbl_7", touch);
      title = "Send Error";
      text = notSent;
    } else if (road == "undo") {
      form->findChild<QComboBox *>("tvaTouchDepthTable")->setCurrentIndex(0); // "/ERROR": held as 0
      QCOMPARE(c->valueForKey(touch), QString("0"));
      QTRY_COMPARE(m_kbd->value(onKeyboard), 0u);
      m_kbd->setValue(onKeyboard, 9);
      QVERIFY(trigger(form.get(), "Undo"));
      QCOMPARE(c->valueForKey(touch), QString("tbl_7"));
      title = "Send Error";
      text = notSent;
    } else {
      QVERIFY(QDir().mkpath(env.dir.filePath("out")));
      env.set("SourceOutputPath", env.dir.filePath("out"));
      env.set("Inst_GenerateSource", true);
      QVERIFY(trigger(form.get(), "Output C Source"));
      QVERIFY(!QFile::exists(env.dir.filePath("out/ps_inst.c")));
      title = "Warning";
      text = QStringLiteral("%1 was not written: values of the listed sets are names that no present list gives, "
                            "and the C source would hold other values in their place. Inst set \"i0\": "
                            "|INST_TVA_TOUCH_TBL|0 holds \"tbl_7\". It can be written once their lists are there.")
                 .arg(QDir::toNativeSeparators(env.dir.filePath("out/ps_inst.c")));
    }
    awaitKeyboardTraffic();
    QCOMPARE(m_kbd->value(onKeyboard), 9u);
    QCOMPARE(m_bulk->sessionCount(), sessions);
    QCOMPARE(m_bulk->areaData(PS::INST, PS::USER, 0), image);
    QCOMPARE(c->valueForKey(touch), QString("tbl_7"));
    QTRY_COMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().title, title);
    QCOMPARE(env.boxes->shown.first().text, text);
    if (road == "items")
      QVERIFY(shootShownBox(env.boxes->shown.first(), QStringLiteral("form-send-unlisted-name-box")));

    // The list is there again: the set's own 7 goes.
    form.reset();
    QVERIFY(writeFile(tableList, names));
    form.reset(openEditorForm(PS::INST, nullptr, false));
    form->selectPsFile(0);
    env.boxes->shown.clear();
    QVERIFY(trigger(form.get(), "Send All Parameters"));
    QTRY_COMPARE(m_kbd->value(onKeyboard), 7u);
    QCOMPARE(env.boxes->shown.size(), 0);
  }

  // A receive that breaks off after some items leaves the set as it was:
  // nothing half-received is shown, stored or buffered.  (Runs last: the
  // keyboard's read handler is the plain one afterwards.)
  void receiveBreaksOffKeepsSet() {
    Env env;
    auto form = openForm(env, 0, 1);
    auto *c = form->psDataContainer();
    const auto before = c->values;
    m_kbd->setValue(ParameterKey(PS::WAVEPARAM, PS::USER, 9, keyId(), 0), 50);
    // The keyboard answers three reads of the set, then no more.
    auto answered = std::make_shared<std::atomic<int>>(0);
    m_kbd->setCommandHandler(kiv::lorb::sysex::IPR, [answered](EmulatedKeyboard &kbd, const QByteArray &m) {
      if (m.size() > 6 && quint8(m.at(6)) == PS::WAVEPARAM && (*answered)++ >= 3)
        return;
      kbd.handleIpr(m);
    });
    answerSelection(2, 9);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("Receive Error"));
    QVERIFY(trigger(form.get(), "Receive All Parameters"));
    m_kbd->setCommandHandler(kiv::lorb::sysex::IPR,
                             [](EmulatedKeyboard &kbd, const QByteArray &m) { kbd.handleIpr(m); });
    QVERIFY(*answered >= 4);
    QCOMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().title, QString("Receive Error"));
    QCOMPARE(env.boxes->shown.first().text,
             QString("User 9 of the keyboard was not received into the WaveParam set \"w1\": the keyboard "
                     "stopped answering. The set is left as it was."));
    QCOMPARE(c->values, before);
    QVERIFY(form->unsavedPsNames().isEmpty());
    QVERIFY(!rowHighlighted(form.get(), 1));
  }

  // "Send All Parameters" to a keyboard that was unplugged: the writes do
  // not reach it, and once they have all run the user is told how many of
  // which set were not sent, where to, and why.  (Last: it plugs a fresh
  // keyboard in for whatever follows.)
  void sendAllItemByItemTellsWritesThatFailed() {
    Env env;
    auto form = openForm(env, 0, 3);
    env.boxes->shown.clear();
    m_kbd->unplug();
    QVERIFY(trigger(form.get(), "Send All Parameters"));
    QTRY_COMPARE(env.boxes->shown.size(), 1);
    QCOMPARE(env.boxes->shown.first().title, QString("Send Error"));
    const QString text = env.boxes->shown.first().text;
    QVERIFY2(text.contains(QRegularExpression(
                 "^[1-9][0-9]* parameter\\(s\\) of the WaveParam set \"w3\" were not sent to "
                 "Preset 3 of the keyboard: the keyboard's MIDI port did not take them \\(the "
                 "keyboard may have been disconnected\\)\\.$")),
             qPrintable(text));
    {
      const auto box = kiv::lorb::gui::QtMessagePresenter::createBox(env.boxes->shown.first());
      box->show(); // lays the text out as the user sees it
      vqtest::shoot(*box, QStringLiteral("form-send-all-failed-box"));
    }
    // A keyboard plugged in again takes the same send without a word.
    m_emu.plugKeyboard();
    m_kbd = m_emu.kbd.get();
    m_bulk = m_emu.bulk.get();
    QVERIFY(kiv::ted::data::PsDataContainer::communicator()->reconnect());
    QVERIFY(trigger(form.get(), "Send All Parameters"));
    const ParameterKey key(PS::WAVEPARAM, PS::PRESET, 3, keyId(), 0);
    QTRY_VERIFY(m_kbd->hasValue(key));
    QTest::qWait(100);
    QCOMPARE(env.boxes->shown.size(), 1);
  }
};

VQ_TEST_MAIN(TstFormTransfer)
#include "tst_formtransfer.moc"
