#pragma once
// The kinds of user data that the keyboard stores in numbered areas and that
// we move as data files.  Each kind is one constant instance, reached through
// categoryFromPsCategory and compared by pointer identity.  Model-dependent
// facts come from KeyboardInfo::current.

#include "lb/source/data/bulkblock.h"
#include "lb/source/midi/ps/ps.h"

#include <QByteArray>
#include <QIcon>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace kiv {
namespace lorb {
namespace file {
class VdFile;
}
namespace data {

class DataCategory : public QObject {
  Q_OBJECT
public:
  ~DataCategory() override;

  // File extensions of the category's data files (one: `extension`).
  virtual QStringList extensions() const;
  // File extension with its dot, e.g. ".QTN".
  virtual QString extension() const = 0;
  virtual QIcon largeIcon() const = 0;
  // Icon of the files with the extension at that index of `extensions`.
  virtual QIcon itemIcon(int extensionIndex) const;
  virtual QIcon smallIcon() const = 0;
  virtual QString displayName() const = 0;
  // Upper-case key, also the key of the tone-area table lines.
  virtual QString categoryKey() const = 0;
  // PS category of the category's own parameter set.
  virtual int psCategory() const = 0;
  // PS categories of the blocks that make one item, in file order.
  virtual QList<int> psCategories() const;
  virtual int toneBlockIndex() const;
  virtual int ownBlockIndex() const;
  // Area numbers of the item's blocks, given the number of its TONE block.
  virtual QList<int> toneBlockNumbers(int area) const;
  // Area numbers of all blocks of the item whose block blockIndex has the
  // area number area, in the order of psCategories.
  virtual QList<int> blockNumbers(int blockIndex, int area) const;
  virtual int transferPsCategory() const;
  virtual bool showsMemoryUsage() const = 0;
  // A new empty data file of the category, with the current model's version.
  virtual QSharedPointer<file::VdFile> newFile() const = 0;
  virtual int memoryCategoryNumber() const = 0;
  virtual bool isClearable() const = 0;
  virtual bool isSettingCategory() const = 0;
  virtual bool hasItemSizeLimit() const = 0;
  virtual bool hasMemoryCapacity() const;
  // File name of the preset name list in the model's resource folder.
  virtual QString presetNameListFile() const = 0;
  virtual int memoryType() const;
  virtual bool hasAreas() const;
  virtual bool areaRecordFlag() const;
  virtual int dataKind() const = 0;
  // Resource path of the empty data of one area.
  virtual QString emptyTemplatePath(int area) const;

  // ----- shared operations
  // "*" + each extension.
  QStringList nameFilters() const;
  // Area number of the own block -> number of the item's TONE block.
  int toToneAreaNumber(int area) const;
  // Number of the TONE block -> area number of the own block.
  int fromToneAreaNumber(int toneArea) const;

  // The bodies of a parsed data file in the order of psCategories.
  QList<QByteArray> splitIntoSendBlocks(const file::VdFile &file) const;
  QList<comm::BulkBlock> makeBulkBlocks(const QList<QByteArray> &bodies, int area) const;
  QList<comm::BulkBlock> sendBlocks(const file::VdFile &file, int area) const;
  // Whole content of the area's empty template; empty when there is none.
  QByteArray emptyTemplateData(int area) const;
  // Size of one empty item (the template's body bytes), computed once.
  int emptyDataSize() const;

  // ----- factory
  // The category of a PS category; for 3 (TONE) the category of the user
  // tone userIndex.  Null for every other number.
  static const DataCategory *categoryFromPsCategory(int psCategory, int userIndex = 0);
  static bool isToneCategory(int psCategory);
  // All nine instances (Melody, Drum, Tessel Layer, Stage Setting, Phrase,
  // Song, Arpeggio, Spec, Dsp).
  static QList<const DataCategory *> allCategories();

protected:
  explicit DataCategory(QObject *parent = nullptr);
};

class ToneDataCategory : public DataCategory {
  Q_OBJECT
public:
  QList<int> psCategories() const override;
  int toneBlockIndex() const override;
  int ownBlockIndex() const override;
  QList<int> toneBlockNumbers(int area) const override;
  QList<int> blockNumbers(int blockIndex, int area) const override = 0;
  int transferPsCategory() const override;
  bool showsMemoryUsage() const override;
  int memoryCategoryNumber() const override;
  bool isClearable() const override;
  bool isSettingCategory() const override;
  bool hasItemSizeLimit() const override;
  int dataKind() const override;
  virtual QString extraName() const;
  // Offset subtracted from the index of a user tone.
  virtual int userIndexOffset() const = 0;

protected:
  explicit ToneDataCategory(QObject *parent = nullptr);
};

class MelodyDataCategory : public ToneDataCategory {
  Q_OBJECT
public:
  static const MelodyDataCategory *instance();
  QString extension() const override;
  QIcon largeIcon() const override;
  QIcon smallIcon() const override;
  QString displayName() const override;
  QString categoryKey() const override;
  int psCategory() const override;
  QList<int> psCategories() const override;
  int ownBlockIndex() const override;
  QList<int> blockNumbers(int blockIndex, int area) const override;
  QSharedPointer<file::VdFile> newFile() const override;
  QString presetNameListFile() const override;
  QString emptyTemplatePath(int area) const override;
  int userIndexOffset() const override;

private:
  using ToneDataCategory::ToneDataCategory;
};

class DrumDataCategory : public ToneDataCategory {
  Q_OBJECT
public:
  static const DrumDataCategory *instance();
  QString extension() const override;
  QIcon largeIcon() const override;
  QIcon smallIcon() const override;
  QString displayName() const override;
  QString categoryKey() const override;
  int psCategory() const override;
  QList<int> blockNumbers(int blockIndex, int area) const override;
  QSharedPointer<file::VdFile> newFile() const override;
  QString presetNameListFile() const override;
  int userIndexOffset() const override;

private:
  using ToneDataCategory::ToneDataCategory;
};

class LayerToneDataCategory : public ToneDataCategory {
  Q_OBJECT
public:
  static const LayerToneDataCategory *instance();
  QString extension() const override;
  QIcon largeIcon() const override;
  QIcon smallIcon() const override;
  QString displayName() const override;
  QString categoryKey() const override;
  int psCategory() const override;
  QList<int> blockNumbers(int blockIndex, int area) const override;
  QSharedPointer<file::VdFile> newFile() const override;
  QString presetNameListFile() const override;
  int userIndexOffset() const override;

private:
  using ToneDataCategory::ToneDataCategory;
};

class PatchDataCategory : public DataCategory {
  Q_OBJECT
public:
  static const PatchDataCategory *instance();
  QString extension() const override { return QStringLiteral(".QPF"); }
  QIcon largeIcon() const override;
  QIcon smallIcon() const override;
  QString displayName() const override;
  QString categoryKey() const override { return QStringLiteral("PATCH"); }
  int psCategory() const override { return sysex::PS::PATCH; }
  QSharedPointer<file::VdFile> newFile() const override;
  QString presetNameListFile() const override;
  int dataKind() const override { return 1; }
  bool showsMemoryUsage() const override { return false; }
  int memoryCategoryNumber() const override { return -1; }
  bool isClearable() const override { return true; }
  bool isSettingCategory() const override { return false; }
  bool hasItemSizeLimit() const override { return false; }

private:
  using DataCategory::DataCategory;
};

class PhraseDataCategory : public DataCategory {
  Q_OBJECT
public:
  static const PhraseDataCategory *instance();
  QString extension() const override { return QStringLiteral(".QPH"); }
  QIcon largeIcon() const override;
  QIcon smallIcon() const override;
  QString displayName() const override;
  QString categoryKey() const override { return QStringLiteral("PHRASE"); }
  int psCategory() const override { return sysex::PS::PHRASEDIR; }
  QSharedPointer<file::VdFile> newFile() const override;
  QString presetNameListFile() const override;
  int dataKind() const override { return 2; }
  QIcon itemIcon(int extensionIndex) const override;
  bool showsMemoryUsage() const override { return true; }
  int memoryCategoryNumber() const override { return 44; }
  bool isClearable() const override { return true; }
  bool isSettingCategory() const override { return false; }
  bool hasItemSizeLimit() const override { return true; }
  bool hasMemoryCapacity() const override { return true; }

private:
  using DataCategory::DataCategory;
};

class SongDataCategory : public DataCategory {
  Q_OBJECT
public:
  static const SongDataCategory *instance();
  QString extension() const override { return QStringLiteral(".QSQ"); }
  QIcon largeIcon() const override;
  QIcon smallIcon() const override;
  QString displayName() const override;
  QString categoryKey() const override { return QStringLiteral("SONG"); }
  int psCategory() const override { return sysex::PS::SONGDIR; }
  QSharedPointer<file::VdFile> newFile() const override;
  QString presetNameListFile() const override;
  int dataKind() const override { return 2; }
  bool showsMemoryUsage() const override { return false; }
  int memoryCategoryNumber() const override { return -1; }
  bool isClearable() const override { return true; }
  bool isSettingCategory() const override { return false; }
  bool hasItemSizeLimit() const override { return false; }

private:
  using DataCategory::DataCategory;
};

class ArpeggioDataCategory : public DataCategory {
  Q_OBJECT
public:
  static const ArpeggioDataCategory *instance();
  QString extension() const override { return QStringLiteral(".QAR"); }
  QIcon largeIcon() const override;
  QIcon smallIcon() const override;
  QString displayName() const override;
  QString categoryKey() const override { return QStringLiteral("ARPEGGIO"); }
  int psCategory() const override { return sysex::PS::ARPEGGIODIR; }
  QSharedPointer<file::VdFile> newFile() const override;
  QString presetNameListFile() const override;
  int dataKind() const override { return 1; }
  bool showsMemoryUsage() const override { return false; }
  int memoryCategoryNumber() const override { return -1; }
  bool isClearable() const override { return true; }
  bool isSettingCategory() const override { return false; }
  bool hasItemSizeLimit() const override { return false; }

private:
  using DataCategory::DataCategory;
};

// The two kinds of setting share their files (".QST", PS category 42).
class SpecDataCategory : public DataCategory {
  Q_OBJECT
public:
  static const SpecDataCategory *instance();
  QString extension() const override { return QStringLiteral(".QST"); }
  QIcon largeIcon() const override;
  QIcon smallIcon() const override;
  QString displayName() const override;
  QString categoryKey() const override { return QStringLiteral("SPEC"); }
  int psCategory() const override { return sysex::PS::SPEC; }
  QSharedPointer<file::VdFile> newFile() const override;
  QString presetNameListFile() const override;
  int dataKind() const override { return 2; }
  bool showsMemoryUsage() const override { return false; }
  int memoryCategoryNumber() const override { return -1; }
  bool isClearable() const override { return false; }
  bool isSettingCategory() const override { return true; }
  bool hasItemSizeLimit() const override { return false; }

private:
  using DataCategory::DataCategory;
};

class DspDataCategory : public DataCategory {
  Q_OBJECT
public:
  static const DspDataCategory *instance();
  QString extension() const override { return QStringLiteral(".QST"); }
  QIcon largeIcon() const override;
  QIcon smallIcon() const override;
  QString displayName() const override;
  QString categoryKey() const override { return QStringLiteral("DSP"); }
  int psCategory() const override { return sysex::PS::DSP; }
  QSharedPointer<file::VdFile> newFile() const override;
  QString presetNameListFile() const override;
  int dataKind() const override { return 2; }
  bool showsMemoryUsage() const override { return false; }
  int memoryCategoryNumber() const override { return -1; }
  bool isClearable() const override { return false; }
  bool isSettingCategory() const override { return true; }
  bool hasItemSizeLimit() const override { return false; }

private:
  using DataCategory::DataCategory;
};

// Free forms of the factory.
inline const DataCategory *categoryFromPsCategory(int psCategory, int userIndex = 0) {
  return DataCategory::categoryFromPsCategory(psCategory, userIndex);
}
inline bool isToneCategory(int psCategory) { return DataCategory::isToneCategory(psCategory); }

// Registered name of a constant category pointer in signals and QVariants.
using const_DataCategory = const DataCategory;

} // namespace data
} // namespace lorb
} // namespace kiv

Q_DECLARE_METATYPE(kiv::lorb::data::const_DataCategory *)
