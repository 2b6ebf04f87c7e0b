/*
 * Turns the use of panel controls into MIDI messages. Most slots serve a group of widgets: they
 * read the sender's object name, pick the matching builder in ctlmsg and pass the bytes to
 * sendMessage, the one way out to the keyboard communicator. The names compared here and in kPairs
 * must therefore match the ui form, or a control falls silent. A spin box paired with a slider
 * sends nothing itself: it moves the slider, whose slot sends and writes the value back. One panel
 * serves the process, made and destroyed under one mutex.
 */
#include "ted/gui/controller/generalcontroller.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMutex>
#include <QPointer>

#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/gui/controller/controlleritems.h"
#include "ted/gui/controller/controllermessages.h"
#include "ui_generalcontroller.h"

namespace kiv {
namespace ted {
namespace gui {

namespace {

// A QPointer clears itself when its widget is deleted by whatever route, so instance() can test it
// and never hands out a dangling panel. As a function-local static it is built on first use,
// independent of static initialisation order.
QPointer<GeneralController> &instancePointer() {
  static QPointer<GeneralController> pointer;
  return pointer;
}

// Guards the pointer and the registration flag in instance(). The mutex is not recursive and is
// held while the panel is constructed and deleted, so neither the constructor nor the destructor
// may call instance(): that would deadlock.
QMutex &instanceMutex() {
  static QMutex mutex;
  return mutex;
}

// Spin box and slider pairs: a spin box sets its slider, the slider sends.
const struct {
  // Both fields are widget object names, resolved with findChild at run time. The table is used in
  // both directions by partner(), and setupControls connects every spin box listed here.
  const char *spinBox;
  const char *slider;
} kPairs[] = {
    {"spinBox_ASS1", "Slider_ASS1"},         {"spinBox_ASS2", "Slider_ASS2"},
    {"spinBox_ASS3", "Slider_ASS3"},         {"spinBox_ASS4", "Slider_ASS4"},
    {"spinBox_NOnVel", "Slider_NOnVel"},     {"spinBox_NOffVel", "Slider_NOffVel"},
    {"spinBox_Bend", "Slider_Bend"},         {"spinBox_Mod", "Slider_Mod"},
    {"spinBox_After", "Slider_After"},       {"spinBox_Damp", "Slider_Damp"},
    {"spinBox_PolyAfter", "Slider_PolyAfter"}, {"spinBox_MasterVol", "Slider_MasterVol"},
    {"spinBox_MasterPan", "Slider_MasterPan"}, {"spinBox_RevTime", "Slider_RevTime"},
    {"spinBox_ModRate", "Slider_ModRate"},   {"spinBox_ModDepth", "Slider_ModDepth"},
    {"spinBox_FeedBack", "Slider_FeedBack"}, {"spinBox_SendToRev", "Slider_SendToRev"},
};

// The checked state has the same background as the pressed one, so a key left checked after the
// button is released still looks held down.
const QString kWhiteKeyStyle = QStringLiteral(
    "QPushButton {background-color: #FFFFFF; color: white; border-style: ridge; border-width: 2px; "
    "border-color: #bbbbbb} QPushButton:pressed {background-color: #cccccc} QPushButton:hover "
    "{border-color: #daa520} QPushButton:checked{background-color: #cccccc}");
const QString kBlackKeyStyle = QStringLiteral(
    "QPushButton {background-color: #000000; color: black; border-style: ridge; border-width: 3px; "
    "border-color: #444444} QPushButton:pressed {background-color: #999999} QPushButton:hover "
    "{border-color: #daa520} QPushButton:checked{background-color: #999999; border-color: #777777}");

// Note numbers count semitones from a C at 0, so the remainder by 12 is the place in the octave:
// 61 % 12 = 1 is the black key just above C, 64 % 12 = 4 is a white E.
bool isBlackKey(int note) {
  switch (note % 12) {
  case 1: case 3: case 6: case 8: case 10:
    return true;
  default:
    return false;
  }
}

// Switch controllers are sent as full on or full off. The clicked signal comes after a checkable
// button has toggled, so this reads the new state; a null or non-button object counts as off.
int checkedValue(QObject *button) {
  auto *b = qobject_cast<QAbstractButton *>(button);
  return b && b->isChecked() ? 0x7F : 0x00;
}

} // namespace

GeneralController *GeneralController::instance() {
  QMutexLocker lock(&instanceMutex());
  QPointer<GeneralController> &pointer = instancePointer();
  if (!pointer) {
    pointer = new GeneralController(nullptr);
    // Post routines run while the application object still exists, so the
    // window never outlives it.
    static bool registered = false;
    // The panel may be deleted and made again within one run, so the flag keeps the post routine
    // from being registered twice. It is a plain static, protected by the lock taken above.
    if (!registered) {
      registered = true;
      qAddPostRoutine(&GeneralController::destroyInstance);
    }
  }
  return pointer.data();
}

void GeneralController::destroyInstance() {
  // Deleting the panel also clears the QPointer. If no panel was ever made or it is already gone,
  // the delete acts on null and does nothing.
  QMutexLocker lock(&instanceMutex());
  delete instancePointer().data();
}

void GeneralController::showInstance() { instance()->show(); }

// The order matters: setupUi creates the widgets that setupControls looks up and connects, and the
// widget_key container that createKeys puts its buttons in.
GeneralController::GeneralController(QWidget *parent) : QWidget(parent), ui(new Ui::GeneralController) {
  ui->setupUi(this);
  setWindowTitle(QStringLiteral("GeneralController"));
  setupControls();
  createKeys();
}

// Only the struct of widget pointers is freed here. The widgets themselves are children of the
// panel and go with the QWidget base.
GeneralController::~GeneralController() { delete ui; }

// The list position is used directly as the channel nibble, so the entries must stay in channel
// order starting from nibble 0.
int GeneralController::channel() const { return ui->comboBox_MIDICh->currentIndex(); }

// sender() is set only while a slot runs in response to a signal, so slots that use this get an
// empty name, and match nothing, when called directly. In nested signals it names the innermost
// sender: the slider, when a spin box has just moved it.
QString GeneralController::senderName() const { return sender() ? sender()->objectName() : QString(); }

void GeneralController::sendMessage(const QByteArray &bytes) {
  kiv::ted::comm::KeyboardCommunicatorTed::instance()->sendMidiMessage(bytes);
}

void GeneralController::setupControls() {
  namespace items = ctlitems;
  const QStringList controllers = items::controllers();
  QComboBox *ass[] = {ui->comboBox_Ass1, ui->comboBox_Ass2, ui->comboBox_Ass3, ui->comboBox_Ass4,
                      ui->comboBox_Ass5};
  // The start index of each assignable box is also its first controller number, because the slots
  // send the current index as the controller.
  const int assFirst[] = {items::FirstAss1, items::FirstAss2, items::FirstAss3, items::FirstAss4,
                          items::FirstAss5};
  for (int i = 0; i < 5; ++i) {
    ass[i]->addItems(controllers);
    ass[i]->setCurrentIndex(assFirst[i]);
  }
  const struct {
    QComboBox *box;
    QStringList list;
    int first;
  } lists[] = {
      {ui->comboBox_RPN, items::rpns(), 0},
      {ui->comboBox_NRPN, items::nrpns(), 0},
      {ui->comboBox_ProChange, items::programs(), 0},
      {ui->comboBox_PolyAfter, items::notes(), 0},
      {ui->comboBox_RevType, items::reverbTypes(), 0},
      {ui->comboBox_ChoType, items::chorusTypes(), 0},
      {ui->comboBox_MIDICh, items::channels(), 0},
      {ui->comboBox_MonoMode, items::monoModes(), 0},
      {ui->comboBox_GSReset, items::gsResetDevices(), items::FirstGsResetDevice},
  };
  // Lists are filled before a start index is set, as an empty box cannot select one. The
  // connections follow further down, so these start values reach no slot.
  for (const auto &l : lists) {
    l.box->addItems(l.list);
    l.box->setCurrentIndex(l.first);
  }
  // Shows the value of the fifth assignable control, which is a switch and not a slider;
  // button_switch_pushed rewrites it as 7F or 0.
  ui->textEdit_ASS5->setPlainText(QStringLiteral("0"));

  // The clicked signal is raised by a click but not by setChecked, so radio_checked can set the
  // other buttons without being called again.
  for (QRadioButton *r : {ui->radioButton_NOT9, ui->radioButton_NOT8, ui->radioButton_GMOFF,
                          ui->radioButton_GML1, ui->radioButton_GML2})
    connect(r, &QAbstractButton::clicked, this, &GeneralController::radio_checked);
  for (QPushButton *b : {ui->pushButton_BendReset, ui->pushButton_ModReset, ui->pushButton_AfterReset,
                         ui->pushButton_DampReset})
    connect(b, &QAbstractButton::clicked, this, &GeneralController::button_basic_pushed);
  for (QPushButton *b : {ui->pushButton_Assinable, ui->pushButton_Portament, ui->pushButton_Sostenuto,
                         ui->pushButton_Soft, ui->pushButton_Legato, ui->pushButton_LocalCtrl})
    connect(b, &QAbstractButton::clicked, this, &GeneralController::button_switch_pushed);
  for (QPushButton *b : {ui->pushButton_AllSoundOff, ui->pushButton_ResetAllCtrl, ui->pushButton_AllNoteOff,
                         ui->pushButton_OmniOff, ui->pushButton_OmniOn, ui->pushButton_PolyMode})
    connect(b, &QAbstractButton::clicked, this, &GeneralController::button_mode_pushed);
  connect(ui->pushButton_PolyAfterReset, &QAbstractButton::clicked, this, &GeneralController::button_PAR_pushed);
  connect(ui->pushButton_ReverbSendAll, &QAbstractButton::clicked, this,
          &GeneralController::button_RevAll_pushed);
  connect(ui->pushButton_ChorusSendAll, &QAbstractButton::clicked, this,
          &GeneralController::button_ChoAll_pushed);
  connect(ui->pushButton_GSReset, &QAbstractButton::clicked, this, &GeneralController::button_GSReset_pushed);
  // valueChanged also fires when code moves a slider. That is what lets a paired spin box send
  // through its slider, and it means any setValue on these sliders that changes the value sends a
  // message.
  for (QSlider *s : {ui->Slider_ASS1, ui->Slider_ASS2, ui->Slider_ASS3, ui->Slider_ASS4, ui->Slider_Mod,
                     ui->Slider_Damp, ui->Slider_PolyAfter, ui->Slider_Bend})
    connect(s, &QSlider::valueChanged, this, &GeneralController::slider_ASS_moved);
  for (QSlider *s : {ui->Slider_MasterVol, ui->Slider_MasterPan})
    connect(s, &QSlider::valueChanged, this, &GeneralController::slider_master_moved);
  connect(ui->Slider_After, &QSlider::valueChanged, this, &GeneralController::slider_BasicAfter_moved);
  for (QSlider *s : {ui->Slider_RevTime, ui->Slider_ModRate, ui->Slider_ModDepth, ui->Slider_FeedBack,
                     ui->Slider_SendToRev})
    connect(s, &QSlider::valueChanged, this, &GeneralController::slider_RevCho_moved);
  for (QSlider *s : {ui->Slider_NOnVel, ui->Slider_NOffVel})
    connect(s, &QSlider::valueChanged, this, &GeneralController::slider_nomessage_moved);
  // Every name in the table must exist in the form, since the result of findChild is connected
  // without a check.
  for (const auto &p : kPairs) {
    auto *spin = findChild<QSpinBox *>(QLatin1String(p.spinBox));
    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &GeneralController::spinbox_with_slider);
  }
  // The activated signal reports a choice by the user, even of the entry already selected, so a
  // program or RPN can be sent again by picking it once more. Setting the index from code sends
  // nothing.
  for (QComboBox *c : {ui->comboBox_ProChange, ui->comboBox_MonoMode, ui->comboBox_RevType,
                       ui->comboBox_ChoType, ui->comboBox_RPN, ui->comboBox_NRPN})
    connect(c, QOverload<int>::of(&QComboBox::activated), this, &GeneralController::combo_change);
  // These spin boxes have no slider and send by themselves, one message for each change of value.
  for (QSpinBox *s : {ui->spinBox_BankMSB, ui->spinBox_BankLSB, ui->spinBox_MasterFTune,
                      ui->spinBox_MasterCTune, ui->spinBox_R_Num_MSB, ui->spinBox_R_Num_LSB,
                      ui->spinBox_R_Val_MSB, ui->spinBox_R_Val_LSB, ui->spinBox_NR_Num_MSB,
                      ui->spinBox_NR_Num_LSB, ui->spinBox_NR_Val_MSB, ui->spinBox_NR_Val_LSB})
    connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, &GeneralController::spinbox_change);
  // The filter sees Backspace and Return before the line edit does, so eventFilter can replace the
  // default handling.
  ui->lineEdit_MMSender->installEventFilter(this);
  // textEdited is raised by user edits only, so the setText calls in mmsender_change and
  // eventFilter do not come back here.
  connect(ui->lineEdit_MMSender, &QLineEdit::textEdited, this, &GeneralController::mmsender_change);
}

void GeneralController::createKeys() {
  // White keys first so that each black key lies above its neighbours.
  int x = 45;
  // White keys stand side by side, 12 pixels wide, from x = 45: note 0 at 45, note 2 at 57, note 4
  // at 69.
  for (int note = 0; note < 128; ++note) {
    if (isBlackKey(note))
      continue;
    auto *key = new QPushButton(ui->widget_key);
    // The note number lives only in the object name; keyNote reads it back from there.
    key->setObjectName(QStringLiteral("key%1").arg(note));
    key->setCheckable(true);
    key->setStyleSheet(kWhiteKeyStyle);
    key->setGeometry(x, 5, 12, 70);
    x += 12;
  }
  // Counts half white keys, 6 pixels each, so that black keys sit astride the border between two
  // white ones.
  int step = 1;
  for (int note = 1; note < 128; ++note) {
    if (!isBlackKey(note))
      continue;
    auto *key = new QPushButton(ui->widget_key);
    key->setObjectName(QStringLiteral("key%1").arg(note));
    key->setCheckable(true);
    key->setStyleSheet(kBlackKeyStyle);
    // Note 1 has step 1 and lies at 52, over the white border at 57. Note 3 has step 3 and lies at
    // 64. The gap after it adds 4, so note 6 has step 7 and lies at 88, over the border at 93.
    key->setGeometry(6 * step + 46, 5, 11, 42);
    const int pc = note % 12;
    step += (pc == 3 || pc == 10) ? 4 : 2;  // the E-F and B-C gaps
  }
  // The empty name matches every push button directly inside widget_key, so both loops' keys are
  // connected in one pass.
  for (QPushButton *key : ui->widget_key->findChildren<QPushButton *>(QString(), Qt::FindDirectChildrenOnly)) {
    connect(key, &QAbstractButton::pressed, this, &GeneralController::key_pressed);
    connect(key, &QAbstractButton::clicked, this, &GeneralController::key_clicked);
    connect(key, &QAbstractButton::released, this, &GeneralController::key_released);
  }
}

namespace {
// Skips the three letters of "key" and reads up to three digits: "key60" gives 60 and "key127"
// gives 127. A null sender or a name without a number gives note 0.
int keyNote(QObject *key) { return key ? key->objectName().mid(3, 3).toInt() : 0; }
} // namespace

// The velocity is read at the moment of the press, which is why the velocity sliders need not send
// anything.
void GeneralController::key_pressed() {
  sendMessage(ctlmsg::noteOn(channel(), keyNote(sender()), ui->spinBox_NOnVel->value()));
}

// On a normal release Qt raises released and then clicked, so the check set here is taken back at
// once by key_clicked. When the pointer is dragged off the held key, released comes alone: no note
// off is sent, and the key stays checked to show a note still on. Clicking the key later ends it.
void GeneralController::key_released() {
  if (auto *key = qobject_cast<QAbstractButton *>(sender()))
    key->setChecked(true);
}

// Clears the check left by key_released, then sends the note off in the form chosen by the radio
// buttons. Clearing must stay in this slot, the one that sends note off, so that the key's look
// agrees with the note.
void GeneralController::key_clicked() {
  if (auto *key = qobject_cast<QAbstractButton *>(sender()))
    key->setChecked(false);
  sendMessage(ctlmsg::noteOff(channel(), keyNote(sender()), ui->radioButton_NOT9->isChecked(),
                              ui->spinBox_NOffVel->value()));
}

void GeneralController::radio_checked() {
  const QString name = senderName();
  if (name == QLatin1String("radioButton_NOT9")) {
    ui->radioButton_NOT9->setChecked(true);
    ui->radioButton_NOT8->setChecked(false);
    // A note off sent as a note on with velocity 0 has no room for a release velocity, so its
    // controls are disabled in this mode.
    ui->spinBox_NOffVel->setEnabled(false);
    ui->Slider_NOffVel->setEnabled(false);
    return;
  }
  if (name == QLatin1String("radioButton_NOT8")) {
    ui->radioButton_NOT8->setChecked(true);
    ui->radioButton_NOT9->setChecked(false);
    ui->spinBox_NOffVel->setEnabled(true);
    ui->Slider_NOffVel->setEnabled(true);
    return;
  }
  // The array order is the level passed to gmSystem: off is 0, GM1 is 1, GM2 is 2. Reordering it
  // would send the wrong message.
  QRadioButton *gm[] = {ui->radioButton_GMOFF, ui->radioButton_GML1, ui->radioButton_GML2};
  for (int level = 0; level < 3; ++level) {
    if (gm[level]->objectName() != name)
      continue;
    for (int other = 0; other < 3; ++other)
      gm[other]->setChecked(other == level);
    sendMessage(ctlmsg::gmSystem(level));
    return;
  }
}

// Returns one control to its rest value. Changing the spin box already moves the slider and sends
// through its slot; the message sent here makes sure the keyboard gets the reset even when both
// controls stand at rest and no change is signalled.
void GeneralController::button_basic_pushed() {
  const QString name = senderName();
  const int n = channel();
  if (name == QLatin1String("pushButton_BendReset")) {
    ui->spinBox_Bend->setValue(0);
    ui->Slider_Bend->setValue(0);
    sendMessage(ctlmsg::pitchBend(n, 0));
  } else if (name == QLatin1String("pushButton_ModReset")) {
    ui->spinBox_Mod->setValue(0);
    ui->Slider_Mod->setValue(0);
    sendMessage(ctlmsg::controlChange(n, 0x01, 0));
  } else if (name == QLatin1String("pushButton_AfterReset")) {
    ui->spinBox_After->setValue(0);
    ui->Slider_After->setValue(0);
    sendMessage(ctlmsg::channelPressure(n, 0));
  } else if (name == QLatin1String("pushButton_DampReset")) {
    ui->spinBox_Damp->setValue(0);
    ui->Slider_Damp->setValue(0);
    sendMessage(ctlmsg::controlChange(n, 0x40, 0));
  }
}

void GeneralController::button_switch_pushed() {
  const QString name = senderName();
  const int v = checkedValue(sender());
  // Stays -1 for an unknown name, and also becomes -1 when the fifth assignable box has no
  // selection; nothing is sent in either case.
  int controller = -1;
  if (name == QLatin1String("pushButton_Sostenuto"))
    controller = 0x42;
  else if (name == QLatin1String("pushButton_Legato"))
    controller = 0x44;
  else if (name == QLatin1String("pushButton_Soft"))
    controller = 0x43;
  else if (name == QLatin1String("pushButton_Portament"))
    controller = 0x41;
  else if (name == QLatin1String("pushButton_LocalCtrl"))
    controller = 0x7A;
  else if (name == QLatin1String("pushButton_Assinable")) {
    ui->textEdit_ASS5->setPlainText(v ? QStringLiteral("7F") : QStringLiteral("0"));
    controller = ui->comboBox_Ass5->currentIndex();
  }
  if (controller >= 0)
    sendMessage(ctlmsg::controlChange(channel(), controller, v));
}

void GeneralController::button_mode_pushed() {
  // Channel mode messages that go out with value 0. Mono mode, 0x7E, is absent because it carries
  // a value and is sent by combo_change from its list.
  static const struct {
    const char *name;
    int controller;
  } modes[] = {{"pushButton_AllSoundOff", 0x78}, {"pushButton_ResetAllCtrl", 0x79},
               {"pushButton_AllNoteOff", 0x7B},  {"pushButton_OmniOff", 0x7C},
               {"pushButton_OmniOn", 0x7D},      {"pushButton_PolyMode", 0x7F}};
  const QString name = senderName();
  for (const auto &m : modes) {
    if (name == QLatin1String(m.name)) {
      sendMessage(ctlmsg::controlChange(channel(), m.controller, 0));
      return;
    }
  }
}

// Polyphonic pressure belongs to a single note, so clearing it takes 128 messages, one per note.
// The channel is read once so that they all go to the same one.
void GeneralController::button_PAR_pushed() {
  const int n = channel();
  for (int note = 0; note < 128; ++note)
    sendMessage(ctlmsg::polyPressure(n, note, 0));
}

// Sends type and time together in one message, whereas the single controls send one parameter each
// through reverbParameter.
void GeneralController::button_RevAll_pushed() {
  sendMessage(ctlmsg::reverbSendAll(ui->comboBox_RevType->currentIndex(), ui->spinBox_RevTime->value()));
}

void GeneralController::button_ChoAll_pushed() {
  sendMessage(ctlmsg::chorusSendAll(ui->comboBox_ChoType->currentIndex(), ui->spinBox_ModRate->value(),
                                    ui->spinBox_ModDepth->value(), ui->spinBox_FeedBack->value(),
                                    ui->spinBox_SendToRev->value()));
}

void GeneralController::button_GSReset_pushed() {
  sendMessage(ctlmsg::gsReset(ui->comboBox_GSReset->currentIndex()));
}

// Looks a name up on either side of kPairs and returns the widget on the other side: "Slider_Mod"
// gives spinBox_Mod and the reverse. Callers cast the result with qobject_cast, which turns null
// into null, so unpaired names are harmless.
QWidget *GeneralController::partner(const QString &name) const {
  for (const auto &p : kPairs) {
    if (name == QLatin1String(p.slider))
      return findChild<QWidget *>(QLatin1String(p.spinBox));
    if (name == QLatin1String(p.spinBox))
      return findChild<QWidget *>(QLatin1String(p.slider));
  }
  return nullptr;
}

void GeneralController::slider_ASS_moved(int value) {
  const QString name = senderName();
  const int n = channel();
  QComboBox *ass[] = {ui->comboBox_Ass1, ui->comboBox_Ass2, ui->comboBox_Ass3, ui->comboBox_Ass4};
  QSlider *sliders[] = {ui->Slider_ASS1, ui->Slider_ASS2, ui->Slider_ASS3, ui->Slider_ASS4};
  // For the four assignable sliders the index of the matching box is the controller number. It is
  // read at each move, so choosing another controller sends nothing until the slider moves.
  for (int i = 0; i < 4; ++i)
    if (name == sliders[i]->objectName())
      sendMessage(ctlmsg::controlChange(n, ass[i]->currentIndex(), value));
  if (name == QLatin1String("Slider_Mod"))
    sendMessage(ctlmsg::controlChange(n, 0x01, value));
  else if (name == QLatin1String("Slider_Damp"))
    sendMessage(ctlmsg::controlChange(n, 0x40, value));
  else if (name == QLatin1String("Slider_PolyAfter"))
    sendMessage(ctlmsg::polyPressure(n, ui->comboBox_PolyAfter->currentIndex(), value));
  else if (name == QLatin1String("Slider_Bend"))
    sendMessage(ctlmsg::pitchBend(n, value));
  // When the spin box started the change it already holds this value, so setValue signals nothing
  // and the exchange ends here. When the slider was moved by hand, the spin box signals once and
  // finds the slider already in place.
  if (auto *spin = qobject_cast<QSpinBox *>(partner(name)))
    spin->setValue(value);
}

// Master volume and balance are device-wide, so the channel selection plays no part.
void GeneralController::slider_master_moved(int value) {
  const QString name = senderName();
  if (name == QLatin1String("Slider_MasterVol"))
    sendMessage(ctlmsg::masterVolume(value));
  else if (name == QLatin1String("Slider_MasterPan"))
    sendMessage(ctlmsg::masterBalance(value));
  if (auto *spin = qobject_cast<QSpinBox *>(partner(name)))
    spin->setValue(value);
}

// Serves a single slider, so it needs no lookup by name.
void GeneralController::slider_BasicAfter_moved(int value) {
  sendMessage(ctlmsg::channelPressure(channel(), value));
  ui->spinBox_After->setValue(value);
}

// Parameter 0 of both effects is the type, sent from the type lists in combo_change. The sliders
// cover reverb parameter 1 and chorus parameters 1 to 4.
void GeneralController::slider_RevCho_moved(int value) {
  const QString name = senderName();
  if (name == QLatin1String("Slider_RevTime"))
    sendMessage(ctlmsg::reverbParameter(0x01, value));
  else if (name == QLatin1String("Slider_ModRate"))
    sendMessage(ctlmsg::chorusParameter(0x01, value));
  else if (name == QLatin1String("Slider_ModDepth"))
    sendMessage(ctlmsg::chorusParameter(0x02, value));
  else if (name == QLatin1String("Slider_FeedBack"))
    sendMessage(ctlmsg::chorusParameter(0x03, value));
  else if (name == QLatin1String("Slider_SendToRev"))
    sendMessage(ctlmsg::chorusParameter(0x04, value));
  if (auto *spin = qobject_cast<QSpinBox *>(partner(name)))
    spin->setValue(value);
}

// Only keeps the velocity spin boxes in step; key_pressed and key_clicked read them when a note is
// played.
void GeneralController::slider_nomessage_moved(int value) {
  if (auto *spin = qobject_cast<QSpinBox *>(partner(senderName())))
    spin->setValue(value);
}

// Leaves the sending to the slider's slot. The two ranges of a pair should agree, because a slider
// clamps what it is given and the clamped value may be written back.
void GeneralController::spinbox_with_slider(int value) {
  if (auto *slider = qobject_cast<QSlider *>(partner(senderName())))
    slider->setValue(value);
}

// The list position is itself the value sent, so the order of the entries must follow the MIDI
// numbering.
void GeneralController::combo_change(int index) {
  const QString name = senderName();
  const int n = channel();
  if (name == QLatin1String("comboBox_ProChange")) {
    sendMessage(ctlmsg::programChange(n, index));
  } else if (name == QLatin1String("comboBox_MonoMode")) {
    sendMessage(ctlmsg::controlChange(n, 0x7E, index));
  } else if (name == QLatin1String("comboBox_RevType")) {
    sendMessage(ctlmsg::reverbParameter(0x00, index));
  } else if (name == QLatin1String("comboBox_ChoType")) {
    sendMessage(ctlmsg::chorusParameter(0x00, index));
  } else if (name == QLatin1String("comboBox_RPN")) {
    // Selecting a parameter takes two control changes, one for each half of its number, sent one
    // after the other. The value follows separately from the data entry spin boxes.
    for (const QByteArray &m : ctlmsg::rpnSelect(n, index))
      sendMessage(m);
  } else if (name == QLatin1String("comboBox_NRPN")) {
    for (const QByteArray &m : ctlmsg::nrpnSelect(n, index))
      sendMessage(m);
  }
}

void GeneralController::spinbox_change(int value) {
  // RPN and NRPN values share the data entry controllers. By the MIDI standard a value applies to
  // the parameter selected last, so the number must be sent before the value.
  static const struct {
    const char *name;
    int controller;
  } controllers[] = {
      {"spinBox_BankMSB", 0x00},
      {"spinBox_BankLSB", 0x20},
      {"spinBox_R_Num_MSB", ctlmsg::RpnMsb},
      {"spinBox_R_Num_LSB", ctlmsg::RpnLsb},
      {"spinBox_R_Val_MSB", ctlmsg::DataEntryMsb},
      {"spinBox_R_Val_LSB", ctlmsg::DataEntryLsb},
      {"spinBox_NR_Num_MSB", ctlmsg::NrpnMsb},
      {"spinBox_NR_Num_LSB", ctlmsg::NrpnLsb},
      {"spinBox_NR_Val_MSB", ctlmsg::DataEntryMsb},
      {"spinBox_NR_Val_LSB", ctlmsg::DataEntryLsb},
  };
  const QString name = senderName();
  // The two tunings are device-wide messages, not control changes, so they are handled before the
  // table.
  if (name == QLatin1String("spinBox_MasterFTune")) {
    sendMessage(ctlmsg::masterFineTune(value));
    return;
  }
  if (name == QLatin1String("spinBox_MasterCTune")) {
    sendMessage(ctlmsg::masterCoarseTune(value));
    return;
  }
  for (const auto &c : controllers) {
    if (name == QLatin1String(c.name)) {
      sendMessage(ctlmsg::controlChange(channel(), c.controller, value));
      return;
    }
  }
}

void GeneralController::mmsender_change(QString text) {
  const QString shown = ctlmsg::manualSenderEdited(text);
  // Text is replaced only when the edit rule changed it, because setText moves the cursor to the
  // end and clears the undo history.
  if (shown != text)
    ui->lineEdit_MMSender->setText(shown);
}

bool GeneralController::eventFilter(QObject *watched, QEvent *event) {
  if (watched != ui->lineEdit_MMSender || event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  QLineEdit *line = ui->lineEdit_MMSender;
  // With an empty line there is nothing to remove or send, so every key takes the default path.
  if (line->text().isEmpty())
    return QWidget::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent *>(event)->key();
  if (key == Qt::Key_Backspace) {
    // For example "90 3C " becomes "90 " and "90 3" also becomes "90 ". Returning true keeps the
    // line edit from deleting a further character.
    line->setText(ctlmsg::manualSenderBackspace(line->text()));
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // For example "90 3C 7" is completed to "90 3C 07 " and sent as the bytes 90 3C 07. The line
    // stays filled, so another Return sends the same message again.
    const QString completed = ctlmsg::manualSenderCompleted(line->text());
    if (completed != line->text())
      line->setText(completed);
    // A line that does not read as bytes sends nothing.
    const QByteArray bytes = ctlmsg::manualSenderBytes(completed);
    if (!bytes.isEmpty())
      sendMessage(bytes);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace gui
} // namespace ted
} // namespace kiv
