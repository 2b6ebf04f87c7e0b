// Parameter sets taken from keyboard data files and patch images: loading
// them into the editors of the current page, cutting the per-part tone
// sets out of a patch image, merging the parts' tone sets into the patch,
// and filling parameters that older sets lack.

#include "ped/gui/parametereditorwidget.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/file/fileerror.h"
#include "lb/source/file/vdfile.h"
#include "lb/source/midi/ps/bitplacement.h"
#include "lb/source/midi/ps/psattrib.h"
#include "ped/gui/parametereditorrootwidget.h"
#include "ted/data/areaswitch/areaswitchinfo.h"
#include "ted/data/container/instancekey.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "ted/gui/framework/editorwidgetbase.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>

namespace kiv {
namespace ped {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;
using kiv::lorb::data::DataCategory;
using kiv::lorb::file::VdFile;
using kiv::ted::data::PsDataContainer;
using kiv::ted::gui::EditorWidgetBase;
using BlockNumber = kiv::lorb::sysex::BlockNumber;

namespace {

constexpr int PartToneNumId = 228;         // PATCH_PART_TONE_NUM
constexpr int ZoneToneDataSavedId = 319;   // PATCH_ETC_ZONE_TONEDATA_SAVED
constexpr int DamperNoiseVolumeId = 600;   // PATCH_ETC_ADDITIONAL_DAMPER_RESONANCE_NOISE_VOLUME
constexpr int PatchDataVersionId = 601;    // PATCH_ETC_ADDITIONAL_DATA_VERSION
constexpr int ToneDataVersionId = 97;      // TONE_TONE_ADDITIONAL_DATA_VERSION
constexpr int OscillatorCount = 6;
// Dynamic property of the root widget, true only while loadPatchImage applies the patch image and
// calls reloadPcToKeyboard; it is false again before the parts are handled.
const char LoadFromFileProperty[] = "LOADFROMFILE";

// Additional-data upgrade of a Tessel Layer set: (from item, to item).
const QList<QPair<int, int>> &layerUpgradeCopies() {
  // Both ids of a pair belong to the layer container. upgradeAdditionalData runs the four pairs
  // for each of the six oscillators, 24 copies in all.
  static const QList<QPair<int, int>> copies = {
      {27, 39}, // FILTER_KEY_FOLLOW -> ADDITIONAL_FILTER_HIGH_KEY_FOLLOW
      {28, 40}, // FILTER_KEY_FOLLOW_BASE -> ADDITIONAL_FILTER_HIGH_KEY_FOLLOW_BASE
      {35, 41}, // AMP_KEY_FOLLOW -> ADDITIONAL_AMP_HIGH_KEY_FOLLOW
      {36, 42}, // AMP_KEY_FOLLOW_BASE -> ADDITIONAL_AMP_HIGH_KEY_FOLLOW_BASE
  };
  return copies;
}

// Part offsets inside a patch image, filled on first use per pair.
struct PartOffsetTables {
  // Held for the whole lookup, table scan included, so a second caller waits for the finished
  // result and the hashes never change under a reader.
  QMutex mutex;
  // Byte offsets by (category, part); -1 marks a category that has no part section.
  QHash<QPair<int, int>, int> offsets;
  // Pairs whose scan is over, with the fields of the matching row, or an empty list if no row
  // matched.
  QHash<QPair<int, int>, QStringList> scanned;
};

PartOffsetTables &partOffsetTables() {
  static PartOffsetTables tables;
  return tables;
}

// The last editor of the page whose category is `category`.
EditorWidgetBase *lastEditorOf(ParameterEditorPage *page, int category) {
  EditorWidgetBase *found = nullptr;
  // There is no break on a match, so a later editor replaces an earlier one; null comes back when
  // none fits. The page itself must not be null.
  for (EditorWidgetBase *editor : page->editors)
    if (editor->psCategory() == category)
      found = editor;
  return found;
}

// Lowers a container's send-enable count for as long as it lives.
struct SendHold {
  // A null container is accepted and ignored. Otherwise it must outlive the hold, because the
  // destructor raises the same count again, which keeps it balanced on early returns too.
  explicit SendHold(PsDataContainer *c) : container(c) {
    if (container)
      --container->sendEnable;
  }
  ~SendHold() {
    if (container)
      ++container->sendEnable;
  }
  PsDataContainer *container;
};

// Whether an area number taken from a file's tone number lies within the
// memory type's areas of the category.
bool areaInRange(int category, int memType, int area) {
  // The memory type indexes the count array below, so it has to be checked first.
  if (area < 0 || memType < 0 || memType >= PS::MEMTYPE_COUNT)
    return false;
  int count = PS::categoryInfo(category).count[size_t(memType)];
  if (category == PS::TONE) {
    // The tone page edits the melody areas.
    count = PS::categoryInfo(PS::MELODY).count[size_t(memType)];
    // User tones share one total with drums and layer tones, so those are taken off. With made-up
    // counts of 500 in all, 100 drums and 50 layer tones, area 349 passes and 350 is refused.
    if (memType == PS::USER)
      count = PS::categoryInfo(PS::TONE).count[PS::USER] - PS::categoryInfo(PS::DRUM).count[PS::USER] -
              PS::categoryInfo(PS::LAYERTONE).count[PS::USER];
  }
  return area < count;
}

} // namespace

// ------------------------------------------------------ free functions

int patchPartOffset(PS::Category category, int part) {
  PartOffsetTables &tables = partOffsetTables();
  const QPair<int, int> key(category, part);
  {
    QMutexLocker lock(&tables.mutex);
    // A pair found in either hash has been settled before, so the table is read at most once per
    // pair.
    if (tables.scanned.contains(key) || tables.offsets.contains(key))
      return tables.offsets.value(key, 0);
    QString pattern;
    bool plainText = false;
    if (category == PS::TONE) {
      pattern = QStringLiteral("^%1[0_9\\:]*\\|PATCH_TONE_").arg(part);
    } else if (category == PS::LAYERTONE) {
      pattern = QStringLiteral("^%1[0_9\\:]*\\|PATCH_LAYERTONE_").arg(part);
    } else if (category == PS::DRUM) {
      // The drum pattern carries no part number: the first drum row of the table serves whatever
      // part is asked for. It is searched as plain text because an unescaped "|" would mean
      // alternation in a regular expression.
      pattern = QStringLiteral("|PATCH_DRUM_");
      plainText = true;
    } else {
      // Remembered as negative, which patchPartImage turns into an empty image.
      tables.offsets.insert(key, -1);
      return -1;
    }
    QStringList fields;
    QFile table(PS::bitPlacementResource(PS::PATCH));
    if (table.open(QIODevice::ReadOnly | QIODevice::Text)) {
      const QRegularExpression expression(plainText ? QString() : pattern);
      while (!table.atEnd()) {
        const QString line = QString::fromLatin1(table.readLine()).trimmed();
        // A blank line ends the table; rows below it are not looked at.
        if (line.isEmpty())
          break;
        const bool match =
            plainText ? line.contains(pattern) : expression.match(line).hasMatch();
        if (!match)
          continue;
        fields = line.split(QLatin1Char(','));
        // The second column is a position in bits, and the shift turns it into whole bytes: 1040
        // becomes 130.
        tables.offsets.insert(key, int(fields.value(1).toUInt() >> 3));
        break;
      }
    }
    // Stored whether or not a row matched, so an unsuccessful scan is not repeated either.
    tables.scanned.insert(key, fields);
    return tables.offsets.value(key, 0);
  }
}

QByteArray patchPartImage(const QByteArray &patchImage, PS::Category category, int part) {
  const int offset = patchPartOffset(category, part);
  // Covers both the -1 of a category without part data and an image too short to reach the
  // section.
  if (offset < 0 || offset >= patchImage.size())
    return QByteArray();
  // mid() stops at the end of the image, so a truncated patch yields a shorter part image rather
  // than an error; with 100 bytes left and a structure of 120, 100 are returned.
  return patchImage.mid(offset, kiv::ted::data::psStructSize(category));
}

// The result follows the order of `categories`, and each candidate is used once. Categories 2, 1,
// 2 against candidates (1,x), (2,y), (2,z) give y, x, z; a category with no free candidate adds
// nothing.
QList<QPair<int, EditorWidgetBase *>>
orderByCategories(const QList<QPair<int, EditorWidgetBase *>> &candidates,
                  const QList<int> &categories) {
  QList<QPair<int, EditorWidgetBase *>> result;
  QVector<bool> taken(candidates.size(), false);
  for (int category : categories) {
    for (int i = 0; i < candidates.size(); ++i) {
      if (!taken[i] && candidates.at(i).first == category) {
        taken[i] = true;
        result.append(candidates.at(i));
        break;
      }
    }
  }
  return result;
}

// Returns null when the category has no data category, no file object can be made, or the data
// does not parse, so callers must test the result.
QSharedPointer<VdFile> newDataFile(PS::Category category, const QByteArray &data) {
  const DataCategory *dataCategory = DataCategory::categoryFromPsCategory(category, 0);
  if (!dataCategory)
    return {};
  QSharedPointer<VdFile> file = dataCategory->newFile();
  if (!file || file->parse(data) != kiv::lorb::file::FileOk)
    return {};
  return file;
}

void applyFileBlock(PsDataContainer *container, VdFile *file) {
  if (!container || !file)
    return;
  QHash<int, QByteArray> byCategory;
  // insert() overwrites, so of two blocks with the same category the later one counts.
  for (const kiv::lorb::file::Block &block : file->blocks())
    byCategory.insert(block.first, block.second);
  // Without this test a file lacking the category would replace the container's values with an
  // empty image.
  if (byCategory.contains(container->category))
    kiv::ted::data::replaceFromImage(container, byCategory.value(container->category));
}

void restoreEditor(EditorWidgetBase *editor, VdFile *file) {
  PsDataContainer *container = editor ? editor->psDataContainer() : nullptr;
  if (!container)
    return;
  if (file)
    applyFileBlock(container, file);
  else
    container->restoreBackup(false);
  // Whatever was just loaded or restored becomes the new backup. This has to come after the branch
  // above, or the restoreBackup call below would bring back the earlier values.
  container->backupValues = container->values;
  container->restoreBackup(false);
  editor->setPsDataContainer(container);
}

// ------------------------------------------------------ widget operations

void ParameterEditorWidget::loadFromFile(VdFile *file) {
  if (file)
    loadImages(file->blocks());
}

void ParameterEditorWidget::loadImages(const QList<QPair<int, QByteArray>> &blocks) {
  ParameterEditorPage *page = currentPage();
  if (!page)
    return;
  QList<QPair<int, EditorWidgetBase *>> candidates;
  for (EditorWidgetBase *editor : page->editors)
    if (editor->psCategory() != PS::SPEC)
      candidates.append(qMakePair(int(editor->psCategory()), editor));
  // Each block goes to the first free editor of its own category; a block
  // whose category has no editor here is left out without shifting the
  // later ones.
  QVector<bool> taken(candidates.size(), false);
  // loadPatchImage makes its own reloadPcToKeyboard call, so the one at the end is only for loads
  // without a patch block.
  bool patchLoaded = false;
  for (const QPair<int, QByteArray> &block : blocks) {
    EditorWidgetBase *editor = nullptr;
    for (int i = 0; i < candidates.size(); ++i) {
      if (!taken[i] && candidates.at(i).first == block.first) {
        taken[i] = true;
        editor = candidates.at(i).second;
        break;
      }
    }
    if (!editor)
      continue;
    if (block.first == PS::PATCH) {
      loadPatchImage(editor, block.second);
      patchLoaded = true;
    } else {
      applyImage(block.second, editor);
    }
  }
  // Runs after all blocks are in, because the version item it tests comes from the loaded values.
  // The page is looked up afresh, since without a root loadPatchImage calls showArea on this very
  // widget.
  upgradeAdditionalData(currentPage());
  if (!patchLoaded)
    reloadPcToKeyboard(2);
}

void ParameterEditorWidget::loadPatchImage(EditorWidgetBase *patchEditor, const QByteArray &image) {
  if (!patchEditor || !patchEditor->psDataContainer())
    return;
  if (root)
    root->setProperty(LoadFromFileProperty, true);
  applyImage(image, patchEditor);
  reloadPcToKeyboard(2);
  if (root)
    root->setProperty(LoadFromFileProperty, false);

  PsDataContainer *patch = patchEditor->psDataContainer();
  // Without a root this widget stands in as the only part, number 0.
  const QList<ParameterEditorWidget *> parts =
      root ? root->partWidgets() : QList<ParameterEditorWidget *>{this};
  for (int i = 0; i < parts.size(); ++i) {
    ParameterEditorWidget *w = parts.at(i);
    const BlockNumber blocks{quint16(i)};
    const int tone = patch->intValue(PartToneNumId, blocks, 0);
    int category = 0;
    bool preset = false;
    int area = 0;
    kiv::lorb::data::splitToneNumberForEditor(unsigned(tone), &category, &preset, &area);
    const int memType = preset ? PS::PRESET : PS::USER;
    // Melody tones are edited on the tone page, so both the range check and the page lookup need
    // the tone category.
    if (category == PS::MELODY)
      category = PS::TONE;
    // The tone number comes from the file: an area outside the keyboard's
    // areas, or a part without a page for its category, is left alone.
    if (!areaInRange(category, memType, area) || !w->pageOfCategory(category))
      continue;
    // The area is shown first, because currentPage() below must give the page of this part's tone.
    w->showArea(category, memType, area);
    w->writeKeyboardArea(category, memType, area);
    // A nonzero flag means the patch image carries this part's tone data, which is cut out and
    // applied editor by editor. Otherwise the part calls reloadKeyboardToPc instead.
    if (patch->intValue(ZoneToneDataSavedId, blocks, 0) != 0) {
      if (ParameterEditorPage *page = w->currentPage()) {
        // Looping over a copy keeps the sequence fixed, whatever the calls inside do to the page's
        // own list.
        const QList<EditorWidgetBase *> editors = page->editors;
        for (EditorWidgetBase *e : editors) {
          if (e->psCategory() == PS::SPEC)
            continue;
          const QByteArray partImage = patchPartImage(image, e->psCategory(), i);
          if (!partImage.isEmpty()) {
            w->applyImage(partImage, e);
            w->reloadPcToKeyboard(2);
          }
        }
      }
      w->upgradeAdditionalData(w->currentPage());
    } else {
      w->reloadKeyboardToPc();
    }
  }
}

void ParameterEditorWidget::mergeTonesIntoPatch() {
  ParameterEditorPage *page = currentPage();
  if (!page || page->category != PS::PATCH || page->editors.isEmpty())
    return;
  PsDataContainer *patch = page->editors.last()->psDataContainer();
  if (!patch)
    return;
  // The merge works on a copy, so the patch stays untouched until the result is known to differ.
  PsDataContainer::ValueMap values = patch->values;
  const QList<ParameterEditorWidget *> parts =
      root ? root->partWidgets() : QList<ParameterEditorWidget *>{this};
  for (int j = 0; j < parts.size(); ++j) {
    ParameterEditorPage *partPage = parts.at(j)->currentPage();
    if (!partPage)
      continue;
    for (EditorWidgetBase *editor : partPage->editors) {
      PsDataContainer *c = editor->psDataContainer();
      if (!c)
        continue;
      const QStringList keys = c->values.keys();
      for (const QString &key : keys) {
        // Only the items' own instances: a key kept beside them would land
        // on another item of the patch.
        if (!kiv::ted::data::isInstanceKey(c, key))
          continue;
        const int v = c->intValueForKey(key);
        // The part number goes in front of the key, with a colon only if the key already has block
        // numbers. For part 2, "|TONE_TONE_X" becomes "2|PATCH_TONE_X" and "3|TONE_TONE_X" becomes
        // "2:3|PATCH_TONE_X".
        const QString prefix =
            QString::number(j) + (key.startsWith(QLatin1Char('|')) ? QString() : QStringLiteral(":"));
        QString newKey = key;
        // Drum keys get no part number, in line with patchPartOffset; if several parts show a drum
        // set, the last one's values stay.
        if (c->category == PS::DRUM)
          newKey.replace(QStringLiteral("|DRUM_DRUM_"), QStringLiteral("|PATCH_DRUM_"));
        else if (c->category == PS::LAYERTONE)
          newKey = prefix + newKey.replace(QStringLiteral("|LAYERTONE_LAYERTONE_"),
                                           QStringLiteral("|PATCH_LAYERTONE_"));
        else if (c->category == PS::TONE)
          newKey = prefix + newKey.replace(QStringLiteral("|TONE_TONE_"), QStringLiteral("|PATCH_TONE_"));
        else
          continue;
        values.insert(newKey, QString::number(v));
      }
    }
  }
  // An unchanged patch gets no undo step.
  if (values == patch->values)
    return;
  // The merge is one step of the patch's history: its undo gives back the
  // patch as it was before, its redo the merged values.
  {
    EditorWidgetBase::UndoStep step(page->editors.last());
    patch->replaceValuesQuietly(values);
    if (!step.isRecording()) {
      // No step can hold it: replayed on the merged values, the history's
      // items would build a patch that never existed.  It starts afresh.
      for (EditorWidgetBase *editor : page->editors)
        if (editor->psDataContainer() == patch)
          editor->clearUndoBuffer();
    }
  }
  // Called after the block above, so the undo step has ended when the buttons are updated.
  setUndoRedoButtonEnabled();
}

// Version 0 marks a set that lacks the additional items; writing 1 at the end keeps a second call
// from overwriting later edits. Pages other than patch and layer tone are left as they are.
void ParameterEditorWidget::upgradeAdditionalData(ParameterEditorPage *page) {
  if (!page)
    return;
  const BlockNumber none;
  if (page->category == PS::PATCH) {
    EditorWidgetBase *editor = lastEditorOf(page, PS::PATCH);
    PsDataContainer *patch = editor ? editor->psDataContainer() : nullptr;
    if (!patch || patch->intValue(PatchDataVersionId, none, 0) != 0)
      return;
    // Must be in place before the first write, so that the send-enable count is lowered for all of
    // them.
    SendHold hold(patch);
    const PsParameterAttrib &attrib = PsGetParameterAttrib(PS::PATCH, DamperNoiseVolumeId);
    patch->setIntValue(int(attrib.defaultValue), DamperNoiseVolumeId, none, 0, true);
    patch->setIntValue(1, PatchDataVersionId, none, 0, true);
    editor->reloadFromPsData(patch->makeKey(DamperNoiseVolumeId, none, 0));
  } else if (page->category == PS::LAYERTONE) {
    EditorWidgetBase *toneEditor = lastEditorOf(page, PS::TONE);
    EditorWidgetBase *layerEditor = lastEditorOf(page, PS::LAYERTONE);
    PsDataContainer *tone = toneEditor ? toneEditor->psDataContainer() : nullptr;
    PsDataContainer *layer = layerEditor ? layerEditor->psDataContainer() : nullptr;
    // The version of a layer set is kept in the tone container, although the copied items lie in
    // the layer container, so both are needed.
    if (!tone || !layer || tone->intValue(ToneDataVersionId, none, 0) != 0)
      return;
    SendHold toneHold(tone);
    SendHold layerHold(layer);
    for (int b = 0; b < OscillatorCount; ++b) {
      const BlockNumber blocks{quint16(b)};
      for (const QPair<int, int> &copy : layerUpgradeCopies()) {
        // The high-range item starts with the value of the existing one, which itself stays
        // unchanged.
        layer->setIntValue(layer->intValue(copy.first, blocks, 0), copy.second, blocks, 0, true);
        layerEditor->reloadFromPsData(layer->makeKey(copy.second, blocks, 0));
      }
    }
    tone->setIntValue(1, ToneDataVersionId, none, 0, true);
  }
}

} // namespace gui
} // namespace ped
} // namespace kiv
