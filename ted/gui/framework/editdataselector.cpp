/*
 * Runs a dialog that lists the preset, user or special data of one category and keeps the accepted
 * memory type, category and number. The show methods set the radio buttons and the category, then
 * rebuildList fills the rows for the checked memory type. Preset names come from a cache; user
 * rows start as "<Loading>" and are filled by a walk in which requestAreaData queues a read and
 * onPsDataGot takes the answer and asks for the next area. m_pendingAreas, m_retryCount,
 * m_listCategory and m_closing steer that walk. The static functions at the end fetch a label and
 * name without a dialog.
 */
#include "ted/gui/framework/editdataselector.h"

#include "lb/source/comm/areadatacommand.h"
#include "lb/source/comm/keyboardcommunicator.h"
#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/systemparameter.h"

#include "ui_editdataselector.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMutex>
#include <QMutexLocker>
#include <QScreen>
#include <QShowEvent>
#include <QTreeWidgetItem>

namespace kiv {
namespace ped {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
namespace SystemParameter = kiv::lorb::sysex::PS::SystemParameter;
using kiv::lorb::data::DataCategory;
using kiv::lorb::data::KeyboardInfo;

namespace {

constexpr int AreaReadPriority = 3;
constexpr int ToneNameId = 0;    // TONE_TONE_NAME
constexpr int PatchNameId = 245; // PATCH_ETC_NAME
constexpr int ShownNameLength = 12;

// Shared by every dialog in the process; m_retryCount of each dialog is compared with it.
int g_retryLimit = 10;

// The three texts of a user row, made once.
const QString &loading() {
  static const QString text = QStringLiteral("<Loading>");
  return text;
}
const QString &empty() {
  static const QString text = QStringLiteral("<Empty>");
  return text;
}
const QString &error() {
  static const QString text = QStringLiteral("<Error>");
  return text;
}

const KeyboardInfo *model() { return KeyboardInfo::currentOrDefault(); }

// Preset names by (model resource folder, category display name), read
// once per pair.
QStringList cachedPresetNames(const DataCategory *dataCategory) {
  const KeyboardInfo *info = model();
  if (!info || !dataCategory)
    return QStringList();
  static QMutex mutex;
  static QHash<QPair<QString, QString>, QStringList> cache;
  const QPair<QString, QString> key(info->resourceDir(), dataCategory->displayName());
  // The lock is held while the names are read, so two threads asking for the same pair cannot both
  // load it. An empty result is cached too and is not read again.
  QMutexLocker lock(&mutex);
  auto it = cache.find(key);
  if (it == cache.end())
    it = cache.insert(key, info->presetNames(dataCategory));
  return it.value();
}

QString areaLabelOf(int category, int memType, int number) {
  const KeyboardInfo *info = model();
  return info ? info->areaLabel(category, memType, number) : QString();
}

// Character codes up to the first 0.
QString codesToText(const QVector<int> &codes) {
  QString text;
  for (int c : codes) {
    if (c == 0)
      break;
    // Only the low 16 bits of a code are kept, so 0x10041 gives the same character as 0x41, "A".
    text.append(QChar(ushort(c & 0xFFFF)));
  }
  return text;
}

// A name read as two runs of eight character codes: the first twelve
// characters, trimmed, with each "&" doubled so a button shows it.  Empty
// when either read brought nothing.
QString readName(int category, int id, int dataNumber) {
  kiv::ted::comm::KeyboardCommunicatorTed *comm = kiv::ted::comm::KeyboardCommunicatorTed::instance();
  const kiv::lorb::sysex::BlockNumber none;
  const QVector<int> first = comm->readParameterValues(category, id, 0, 7, dataNumber, none, PS::WORK);
  const QVector<int> second = comm->readParameterValues(category, id, 8, 7, dataNumber, none, PS::WORK);
  if (first.isEmpty() || second.isEmpty())
    return QString();
  // The cut to twelve characters comes before the doubling of "&", so the returned text can be
  // longer than twelve: "A&B" comes back as "A&&B".
  QString name = (codesToText(first) + codesToText(second)).left(ShownNameLength).trimmed();
  name.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return name;
}

// The tone data category whose user areas hold the TONE block `toneArea`
// (melody, drum and Tessel Layer tones share the TONE user memory), and
// the area number within it.  Leaves both as they are when none does.
void toneAreaOwner(int toneArea, int *category, int *area) {
  for (int c : {int(PS::MELODY), int(PS::DRUM), int(PS::LAYERTONE)}) {
    const DataCategory *dataCategory = DataCategory::categoryFromPsCategory(c, 0);
    if (!dataCategory)
      continue;
    const int own = dataCategory->fromToneAreaNumber(toneArea);
    // Melody has its own count, computed from the TONE total; the other two use their table entry.
    const int count = c == PS::MELODY ? EditDataSelector::melodyUserCount()
                                      : EditDataSelector::categoryCount(c, PS::USER);
    // The number must survive the way there and back: a category owns the block only if its own
    // area number is in range and maps to the same tone area again. The first category that passes
    // wins.
    if (own >= 0 && own < count && dataCategory->toToneAreaNumber(own) == toneArea) {
      *category = c;
      *area = own;
      return;
    }
  }
}

// The TypeWriter hint asks Qt for a fixed-width substitute when the named font is not installed,
// which keeps the characters of the rows aligned.
QFont listFont() {
  QFont font(QStringLiteral("MS Gothic"));
  font.setStyleHint(QFont::TypeWriter, QFont::PreferDefault);
  font.setItalic(false);
  return font;
}

} // namespace

QString EditDataSelector::loadingText() { return loading(); }
QString EditDataSelector::emptyText() { return empty(); }
QString EditDataSelector::errorText() { return error(); }

// A negative limit becomes 0, which means that the first failed read already shows "<Error>".
void EditDataSelector::setRetryLimit(int limit) { g_retryLimit = qMax(0, limit); }
int EditDataSelector::retryLimit() { return g_retryLimit; }

EditDataSelector::EditDataSelector(QWidget *parent)
    : QDialog(parent), ui(new Ui::EditDataSelector) {
  ui->setupUi(this);
  ui->preset->setChecked(true);
  ui->special->hide();
  for (QRadioButton *b : {ui->special, ui->preset, ui->user})
    connect(b, &QRadioButton::clicked, this, &EditDataSelector::onSelectMemory);

  registerTimbreButton(PS::LAYERTONE, ui->tesselLayer);
  registerTimbreButton(PS::MELODY, ui->pcm);
  registerTimbreButton(PS::DRUM, ui->pcmDrum);

  QHeaderView *header = ui->dataList->header();
  header->setSectionResizeMode(QHeaderView::Fixed);
  header->resizeSection(0, 20);
  // Room for nine letters "M" and 10 pixels more: an "M" 12 pixels wide gives 12 * 9 + 10 = 118.
  header->resizeSection(1, QFontMetrics(header->font()).horizontalAdvance(QLatin1Char('M')) * 9 + 10);

  setWindowTitle(QStringLiteral("Performance Data Selector"));
  setWindowFlags(Qt::Dialog);
  setWindowFlags(windowFlags() ^ Qt::WindowContextHelpButtonHint);
  qDebug() << "EditDataSelector window flags" << windowFlags();
}

EditDataSelector::~EditDataSelector() { delete ui; }

// The button carries its category as a property, which onSelectTimbre reads back. The melody
// button stands for several categories in m_timbreButtons but carries only MELODY, so a dialog
// opened on PIANO checks this button, and a click on it switches the category to MELODY.
void EditDataSelector::registerTimbreButton(int category, QRadioButton *button) {
  button->setProperty("category", category);
  connect(button, &QRadioButton::clicked, this, &EditDataSelector::onSelectTimbre);
  if (category != PS::MELODY) {
    m_timbreButtons.insert(category, button);
    return;
  }
  // Every melody-like category is shown under the melody button.
  for (int c : {PS::LMPIANO, PS::PIANO, PS::LMMELODY, PS::MELODY, PS::TONE})
    m_timbreButtons.insert(c, button);
}

// setChecked does not emit clicked, so onSelectMemory does not run and the list stays as it is
// until a show method rebuilds it. showSelection checks the button of its own selection's memory
// type again.
void EditDataSelector::restrictToUserMemory() {
  ui->memTypeGroupBox->hide();
  ui->user->setChecked(true);
}

void EditDataSelector::hideSpecialType() {
  ui->special->hide();
  ui->user->setChecked(true);
}

void EditDataSelector::showToneSpecialType() {
  ui->special->setText(tr("Tone"));
  ui->special->show();
}

// The labels are compared with the area label text when rows are made, so a new set shows only
// after the next rebuildList.
void EditDataSelector::setFlaggedLabels(const QSet<QString> &labels) { m_flaggedLabels = labels; }

// The modes only disable buttons and nothing here enables them again, so a later call with 0 does
// not undo an earlier one. A value outside 0 to 3 disables the Tessel Layer button alone.
void EditDataSelector::enableCategoryButtons(int mode) {
  if (mode == 0)
    return;
  if (mode == 1)
    disableDrumButton();
  else if (mode == 2 || mode == 3)
    disableDrumAndTesselLayerButtons();
  else
    disableTesselLayerButton();
}

void EditDataSelector::disableDrumButton() {
  if (QRadioButton *b = m_timbreButtons.value(PS::DRUM))
    b->setEnabled(false);
}

void EditDataSelector::disableTesselLayerButton() {
  if (QRadioButton *b = m_timbreButtons.value(PS::LAYERTONE))
    b->setEnabled(false);
}

void EditDataSelector::disableDrumAndTesselLayerButtons() {
  disableDrumButton();
  disableTesselLayerButton();
}

// PRESET is also the answer when no button is checked.
int EditDataSelector::checkedMemType() const {
  if (ui->special->isChecked())
    return PS::SPECIAL;
  if (ui->user->isChecked())
    return PS::USER;
  return PS::PRESET;
}

QRadioButton *EditDataSelector::buttonOfMemType(int memType) const {
  if (memType == PS::SPECIAL)
    return ui->special;
  if (memType == PS::USER)
    return ui->user;
  return ui->preset;
}

// The memory type is used directly as an index into the category's count array, hence the range
// check; an unknown type counts as 0 items.
int EditDataSelector::categoryCount(int category, int memTypeIndex) {
  if (memTypeIndex < 0 || memTypeIndex >= PS::MEMTYPE_COUNT)
    return 0;
  return PS::categoryInfo(category).count[size_t(memTypeIndex)];
}

// The TONE count covers drum and Tessel Layer tones as well, so melody gets what is left. With 500
// TONE areas, 30 of them drum and 20 Tessel Layer, the result would be 450.
int EditDataSelector::melodyUserCount() {
  return categoryCount(PS::TONE, PS::USER) - categoryCount(PS::DRUM, PS::USER) -
         categoryCount(PS::LAYERTONE, PS::USER);
}

int EditDataSelector::melodyPresetCount() {
  return categoryCount(PS::TONE, PS::PRESET) - categoryCount(PS::DRUM, PS::PRESET) -
         categoryCount(PS::LAYERTONE, PS::PRESET);
}

const DataCategory *EditDataSelector::shownDataCategory() const {
  return DataCategory::categoryFromPsCategory(m_category, 0);
}

// An empty prefix gives the title of a data selector, any other the title of an area choice. Tone
// categories share one fixed text for each case and ignore the prefix's wording. Without a data
// category the old title stays.
void EditDataSelector::setTitleFor(const DataCategory *dataCategory, const QString &prefix) {
  if (!dataCategory)
    return;
  if (DataCategory::isToneCategory(dataCategory->psCategory()))
    setWindowTitle(prefix.isEmpty() ? tr("Tone Data Selector") : tr("Select User Tone Area"));
  else if (prefix.isEmpty())
    setWindowTitle(dataCategory->displayName() + tr(" Data Selector"));
  else
    setWindowTitle(prefix + dataCategory->displayName() + tr(" Area"));
}

// A null selection reopens the dialog on its last accepted choice. The memory button has to be
// checked before rebuildList, which reads it to decide what to list.
void EditDataSelector::showSelection(const EditDataSelection *sel) {
  if (!sel)
    sel = &m_selection;
  const EditDataSelection chosen = *sel;
  // A previous OK, cancel or close left the flag set, and while it is set requestAreaData and
  // onPsDataGot do nothing.
  if (isHidden())
    m_closing = false;
  m_category = chosen.category;
  buttonOfMemType(chosen.memType)->setChecked(true);
  // value() gives null for a category without a timbre button, and the whole group is then hidden.
  if (QRadioButton *b = m_timbreButtons.value(m_category)) {
    ui->timbreGroupBox->show();
    b->setChecked(true);
  } else {
    ui->timbreGroupBox->hide();
  }
  const DataCategory *dataCategory = shownDataCategory();
  setTitleFor(dataCategory, QString());
  rebuildList(dataCategory, 0);
  // A row beyond the list leaves no row current.
  ui->dataList->setCurrentItem(ui->dataList->topLevelItem(chosen.number));
}

void EditDataSelector::showLooperSelection(const EditDataSelection *sel) {
  // This has to come first: showSelection sets a title of its own and may show the timbre group,
  // both of which are overridden below.
  showSelection(sel);
  setWindowTitle(tr("Looper Data Selector"));
  ui->memTypeGroupBox->hide();
  ui->timbreGroupBox->hide();
}

void EditDataSelector::showUserAreaSelection(int category, int row) {
  ui->memTypeGroupBox->hide();
  ui->timbreGroupBox->hide();
  // rebuildList takes the memory type from the buttons, so the user button must be checked before
  // it is called, even though its group is hidden.
  ui->user->setChecked(true);
  m_category = category;
  // Column 0 holds only the "!" mark of flagged labels.
  ui->dataList->setColumnHidden(0, true);
  ui->dataList->setCurrentItem(ui->dataList->topLevelItem(row));
  const DataCategory *dataCategory = shownDataCategory();
  setTitleFor(dataCategory, tr("Select User "));
  rebuildList(dataCategory, row);
}

void EditDataSelector::rebuildList(const DataCategory *dataCategory, int selectRow) {
  ui->dataList->clear();
  // Forgetting the requested areas lets the new list read them all again; otherwise
  // requestAreaData would refuse each area the old list had asked for.
  m_pendingAreas.clear();
  if (!dataCategory)
    return;
  const int psCategory = dataCategory->psCategory();
  // Answers are matched against this category, so one that was queued for an earlier list of
  // another category does not fill rows here.
  m_listCategory = psCategory;
  QStringList names;
  bool walkUserAreas = false;
  switch (checkedMemType()) {
  // Only DSP has a special row. For other categories the list stays empty, no row is current, and
  // OK does nothing.
  case PS::SPECIAL:
    if (psCategory == PS::DSP)
      names << QStringLiteral("Tone-DSP");
    break;
  case PS::USER: {
    const int count = psCategory == PS::MELODY ? melodyUserCount()
                                               : categoryCount(psCategory, PS::USER);
    for (int i = 0; i < count; ++i)
      names << loading();
    walkUserAreas = true;
    break;
  }
  default:
    names = cachedPresetNames(dataCategory);
    break;
  }
  const QFont font = listFont();
  const int memType = checkedMemType();
  QList<QTreeWidgetItem *> items;
  for (int i = 0; i < names.size(); ++i) {
    const QString label = areaLabelOf(psCategory, memType, i);
    auto *item = new QTreeWidgetItem(
        {m_flaggedLabels.contains(label) ? QStringLiteral("!") : QString(), label, names.at(i)});
    for (int column = 0; column < 3; ++column)
      item->setFont(column, font);
    items.append(item);
  }
  ui->dataList->addTopLevelItems(items);
  // selectRow is held to the last row: row 9 of a list of 4 selects row 3. An empty list gives -1,
  // for which topLevelItem returns null.
  ui->dataList->setCurrentItem(ui->dataList->topLevelItem(qMin(selectRow, names.size() - 1)));
  if (walkUserAreas) {
    // Must be cleared before the first request, since requestAreaData refuses to read while the
    // flag is set.
    m_closing = false;
    m_retryCount = 0;
    requestAreaData(psCategory, 0);
  }
}

// Bounded by the rows as well as by the category's count, so the walk does not ask for an area
// that has no row to show it.
int EditDataSelector::userAreaLimit(int category) const {
  const int count = category == PS::MELODY ? melodyUserCount() : categoryCount(category, PS::USER);
  return qMin(count, ui->dataList->topLevelItemCount());
}

// Queues the read of one user area, at most once per list unless onPsDataGot takes the area out of
// m_pendingAreas for a retry. Reaching the limit or closing the dialog ends the walk here.
void EditDataSelector::requestAreaData(int category, int area) {
  if (area < 0 || m_pendingAreas.contains(area) || area >= userAreaLimit(category) || m_closing)
    return;
  const DataCategory *dataCategory = DataCategory::categoryFromPsCategory(category, area);
  if (!dataCategory)
    return;
  const int toneArea = dataCategory->toToneAreaNumber(area);
  if (toneArea < 0)
    return;
  m_pendingAreas.insert(area);
  // The request carries the transfer category and the tone area number, not the row number;
  // onPsDataGot maps a TONE answer back. SLOT names the slot as text, so a changed name or
  // signature of onPsDataGot is not caught by the compiler.
  kiv::lorb::comm::KeyboardCommunicator::instance()->enqueueAreaDataRead(
      dataCategory->transferPsCategory(), unsigned(toneArea), PS::USER, this,
      SLOT(onPsDataGot(QVariant)), AreaReadPriority, Qt::QueuedConnection);
}

void EditDataSelector::onPsDataGot(QVariant answer) {
  // Answers are delivered through the event queue and can arrive after the user has switched to
  // another memory type or closed the dialog.
  if (ui->special->isChecked() || ui->preset->isChecked() || m_closing)
    return;
  if (!answer.canConvert<kiv::lorb::comm::AreaData>())
    return;
  const auto data = answer.value<kiv::lorb::comm::AreaData>();
  int category = data.category;
  int area = data.number;
  if (category == PS::TONE)
    toneAreaOwner(data.number, &category, &area);
  if (category != m_listCategory) {
    // Does nothing if area 0 of the current list has already been requested.
    requestAreaData(m_listCategory, 0);
    return;
  }
  // The keyboard's area number picks the row: one outside the list is
  // ignored rather than trusted.
  QTreeWidgetItem *row = (area >= 0 && area < ui->dataList->topLevelItemCount())
                             ? ui->dataList->topLevelItem(area)
                             : nullptr;
  if (!row)
    return;
  if (data.code != kiv::lorb::comm::CommandErrorCode::NoError) {
    // The count covers failures since the last success, over all rows. With the limit at 10, ten
    // failures are retried and the eleventh shows "<Error>"; further failing rows then show it at
    // once until a read succeeds.
    if (m_retryCount >= g_retryLimit) {
      row->setText(2, error());
    } else {
      ++m_retryCount;
      // Without this, requestAreaData would take the area as already asked for and drop the retry.
      m_pendingAreas.remove(area);
      requestAreaData(category, area);
    }
  } else {
    // An area that exists but has no name is shown as "<Empty>" too.
    row->setText(2, (data.exists && !data.name.isEmpty()) ? data.name : empty());
    m_retryCount = 0;
  }
  // The walk goes on after a failure as well, next to the retry. When the retried area answers
  // later, its successor is already in m_pendingAreas and is not read twice.
  requestAreaData(category, area + 1);
}

void EditDataSelector::onSelectMemory() { rebuildList(shownDataCategory(), 0); }

void EditDataSelector::onSelectTimbre() {
  // Without a sender, as in a direct call, the category stays and the list is only rebuilt.
  if (QObject *button = sender())
    m_category = int(button->property("category").toUInt());
  rebuildList(shownDataCategory(), 0);
}

// Accepts the current row, or keeps the dialog open when there is none. m_selection is written
// only here, so a cancelled dialog keeps the earlier choice.
void EditDataSelector::on_ok_clicked() {
  const QModelIndex current = ui->dataList->currentIndex();
  QTreeWidgetItem *item = ui->dataList->currentItem();
  if (!current.isValid() || !item)
    return;
  m_selection.memType = checkedMemType();
  m_selection.category = m_category;
  m_selection.number = ui->dataList->indexOfTopLevelItem(item);
  m_selection.name = item->text(1);
  // Set before done() so that answers still in the queue are dropped.
  m_closing = true;
  done(1);
}

void EditDataSelector::on_cancel_clicked() {
  m_closing = true;
  done(0);
}

void EditDataSelector::showEvent(QShowEvent *event) {
  // Centres the window on the primary screen each time it is shown, wherever the parent is. With
  // an available width of 1920 from 0, the centre is 959, and a frame 400 wide starts at 759.
  if (QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    const QRect frame = frameGeometry();
    move(available.center().x() - frame.width() / 2 + (pos().x() - frame.x()),
         available.center().y() - frame.height() / 2 + (pos().y() - frame.y()));
  }
  QDialog::showEvent(event);
}

void EditDataSelector::closeEvent(QCloseEvent *event) {
  // The window's own close button reaches neither OK nor cancel, so the walk has to be stopped
  // here too.
  m_closing = true;
  QDialog::closeEvent(event);
}

// Returns the area label and the name. For user data this is more than a lookup: it writes the
// memory, category and number parameters of SYSTEM, and only then reads CurrentPsName, which
// depends on them. A special choice gives two empty texts.
QPair<QString, QString> EditDataSelector::makeSelection(int category, int memType, int number) {
  if (memType == PS::SPECIAL)
    return {};
  QString name;
  if (memType != PS::PRESET) {
    kiv::ted::comm::KeyboardCommunicatorTed *comm = kiv::ted::comm::KeyboardCommunicatorTed::instance();
    const kiv::lorb::sysex::BlockNumber none;
    const DataCategory *dataCategory = DataCategory::categoryFromPsCategory(category, 0);
    // User tones are addressed by their number in the shared TONE memory, not by the number within
    // their own category.
    const int toneArea = dataCategory ? dataCategory->toToneAreaNumber(number) : number;
    comm->writeParameters(PS::SYSTEM, SystemParameter::PsMemory, 1, 0, 0, none, PS::WORK);
    comm->writeParameters(PS::SYSTEM, SystemParameter::PsCategory,
                          DataCategory::isToneCategory(category) ? int(PS::TONE) : category, 0, 0,
                          none, PS::WORK);
    comm->writeParameters(PS::SYSTEM, SystemParameter::PsNumber, toneArea, 0, 0, none, PS::WORK);
    name = readName(PS::SYSTEM, SystemParameter::CurrentPsName, 0);
  } else {
    // The number comes from the opener's stored choice: one beyond the
    // model's list gives no name.
    const QStringList names = cachedPresetNames(DataCategory::categoryFromPsCategory(category, 0));
    if (number >= 0 && number < names.size())
      name = names.at(number);
  }
  return {areaLabelOf(category, memType != PS::PRESET ? PS::USER : PS::PRESET, number), name};
}

// The label comes from the stored index and the name from the work data numbered workNumber, so
// the name can differ from that of the stored item. Categories other than tones and PATCH get an
// empty name.
QPair<QString, QString> EditDataSelector::workItemLabelAndName(int category, uint workNumber,
                                                               bool user, int index) {
  const QString label = areaLabelOf(category, user ? PS::USER : PS::PRESET, index);
  QString name;
  if (DataCategory::isToneCategory(category))
    name = readName(PS::TONE, ToneNameId, workNumber);
  else if (category == PS::PATCH)
    name = readName(PS::PATCH, PatchNameId, workNumber);
  return {label, name};
}

} // namespace gui
} // namespace ped
} // namespace kiv
