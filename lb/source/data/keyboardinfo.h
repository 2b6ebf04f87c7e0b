#pragma once
// Descriptions of the keyboard models, one per model and firmware range,
// and the registry that picks the description for a model name and revision.
//
// KeyboardInfo::current is the description of the connected (or last
// connected) keyboard.  The main window sets it; everyone else reads it.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>

namespace kiv {
namespace lorb {
namespace data {

class DataCategory;

// One row of a model's area table: a data category, its user areas and the
// data version of its files.
struct AreaTableRow {
  const DataCategory *category = nullptr;
  int firstArea = 0;   // number of the first user area
  int areaCount = 0;   // number of user areas
  int presetCount = 0; // preset areas before the user areas (informational)
  int dataVersion = 0; // data version written into and expected in data files
};

// Preset tone groups of the melody areas: 0 Piano (0-9), 1 EPiano (10-29),
// 2 Organ (30-39), 3 Strings (40-49), 4 Guitar (50-99), 5 Various (100-129),
// -1 for any other number.
int toneCategoryIndex(unsigned number);
// "Piano", "EPiano", "Organ", "Strings", "Guitar", "Various"; "Unknown" for
// -1; empty for any other index.
QString toneCategoryName(int group);

class KeyboardInfo : public QObject {
  Q_OBJECT
public:
  ~KeyboardInfo() override;

  // ----- registry
  // The description in use; null until the main window sets it at start-up.
  // Written on the GUI thread, read from any thread (the bulk commands read
  // it on the communication thread), hence atomic:
  //   const KeyboardInfo *k = KeyboardInfo::current;   // or current.load()
  //   KeyboardInfo::current = KeyboardInfo::find(name, revision);
  static std::atomic<const KeyboardInfo *> current;
  // `current`, or the first known model while nothing has been set yet.
  static const KeyboardInfo *currentOrDefault();

  // Ld520Info, Ld520v0100Info, Ld520v0110Info, Ld470Info.
  static QList<const KeyboardInfo *> knownModels();
  // The description whose trimmed model name equals the trimmed name and
  // whose revision range holds revision; null when none does.
  static const KeyboardInfo *find(const QString &modelName, unsigned revision);
  // find(modelName, 1): whether the name belongs to a known model at all.
  static const KeyboardInfo *isKnownModel(const QString &modelName);

  // ----- virtual operations (values per model in the model classes)
  virtual QString areaLabel(int psCategory, int memoryType, int number) const = 0;
  virtual int drumToneOffset() const = 0;
  virtual int melodyToToneNumber(int number) const = 0;
  virtual int toneToMelodyNumber(int number) const = 0;
  virtual QString emptyToneTemplatePath(int area) const = 0;
  virtual QString styleSheet(const QString &selector) const = 0;
  virtual bool reservedSwitch7() const = 0;
  virtual bool reservedSwitch8() const = 0;
  virtual bool reservedSwitch9() const = 0;
  virtual bool usesMemoryPatch() const = 0;
  virtual int memoryPatchAddressA() const = 0;
  virtual bool swapsApoModeAtSessionStart() const = 0;
  virtual bool skipsArpDataSavedReset() const = 0;
  virtual bool reservedSwitch14() const = 0;
  virtual int memoryPatchAddressB() const = 0;
  virtual bool hasHighKeyFollow() const = 0;
  virtual bool hasAudioVolume() const = 0;
  virtual bool reservedSwitch18() const = 0;
  virtual bool hasFineMasterEq() const = 0;
  virtual bool hasDamperNoiseLevel() const = 0;
  virtual bool hasPedalToggleMode() const = 0;
  virtual bool hasExtraAssignTargets() const = 0;
  virtual bool hasMidiRxFilter() const = 0;
  virtual bool hasEditFlags() const = 0;
  virtual bool hasAdditionalSpec() const = 0;

  // The model switches under the names the editor screens use; each is the
  // switch above with the same polarity (one answer per model).
  // True only on Ld520v0110Info: the zone unit leaves ARPDATA_SAVED alone.
  bool keepsZoneArpDataSaved() const { return skipsArpDataSavedReset(); }
  bool hasExtendedEqFrequencies() const { return hasFineMasterEq(); }
  bool hasDamperNoiseVolume() const { return hasDamperNoiseLevel(); }
  bool hasExtendedAssignTargets() const { return hasExtraAssignTargets(); }
  virtual QPair<quint32, quint32> revisionRange() const = 0;
  virtual QString modelName() const = 0;
  virtual QString resourceDir() const = 0;
  virtual QList<int> lcdProgressWeights() const = 0;
  virtual int phraseMemorySize() const = 0;
  virtual int phraseItemSizeLimit() const = 0;
  virtual QString windowIconPath() const = 0;
  virtual QString keyboardImagePath() const = 0;
  virtual QString largeKeyboardImagePath() const = 0;
  virtual QString emptyResourceDir() const = 0;

  // ----- area table (a category without a row gives the all-zero row)
  const QList<AreaTableRow> &areaTable() const { return m_areaTable; }
  AreaTableRow areaTableRow(const DataCategory *category) const;
  int areaCount(const DataCategory *category) const;
  int firstAreaNumber(const DataCategory *category) const;
  // firstArea + areaCount - 1; -1 for a category without a row.
  int lastAreaNumber(const DataCategory *category) const;
  int dataVersion(const DataCategory *category) const;
  // dataVersion of the category of a PS category (user index 0).
  int dataVersionOfPsCategory(int psCategory) const;
  // -1 unless the category is the phrase category: then phraseItemSizeLimit.
  int maxItemSize(const DataCategory *category) const;
  // -1 unless the category is the phrase category: then phraseMemorySize.
  int memoryCapacity(const DataCategory *category) const;
  // (category key, areaCount) per row, in table order.
  QList<QPair<QString, int>> areaCountsByKey() const;
  // The rows regrouped by their category's dataKind, input order kept within
  // a kind.
  static QList<AreaTableRow> groupRowsByDataKind(const QList<AreaTableRow> &rows);

  // ----- resource lists of the model folder
  // Lines of ":/" + resourceDir + "/" + the category's preset name list.
  QStringList presetNames(const DataCategory *category) const;
  // Tone number at position index of the category's list; -1 outside it.
  int toneNumberOf(int psCategory, int index) const;
  // toneNumberOf(category's psCategory, number) when requestedPsCategory is
  // 3 (TONE), else number.
  int toneNumberFor(const DataCategory *category, int number, int requestedPsCategory) const;
  // 5, 6 or 9; 0 for a number not in the tone-area table.
  int psCategoryOfTone(int toneNumber) const;
  // Position of the number in its category's list; 0 when not in the table.
  int indexOfTone(int toneNumber) const;

  // ----- keyboard display images of whole-keyboard transfers
  QList<int> lcdProgressPoints() const;
  QStringList lcdProgressImagePaths(bool save) const;
  QList<QByteArray> lcdProgressImages(bool save) const;

protected:
  explicit KeyboardInfo(QObject *parent = nullptr);

  QList<AreaTableRow> m_areaTable;
};

// The main model description; defines every operation.
class Ld520Info : public KeyboardInfo {
public:
  static const Ld520Info *instance();

  QString areaLabel(int psCategory, int memoryType, int number) const override;
  int drumToneOffset() const override { return 420; }
  int melodyToToneNumber(int number) const override { return number; }
  int toneToMelodyNumber(int number) const override { return number; }
  QString emptyToneTemplatePath(int area) const override;
  QString styleSheet(const QString &selector) const override;
  bool reservedSwitch7() const override { return false; }
  bool reservedSwitch8() const override { return false; }
  bool reservedSwitch9() const override { return false; }
  bool usesMemoryPatch() const override { return false; }
  int memoryPatchAddressA() const override { return 0; }
  bool swapsApoModeAtSessionStart() const override { return true; }
  bool skipsArpDataSavedReset() const override { return false; }
  bool reservedSwitch14() const override { return false; }
  int memoryPatchAddressB() const override { return 0; }
  bool hasHighKeyFollow() const override { return true; }
  bool hasAudioVolume() const override { return true; }
  bool reservedSwitch18() const override { return true; }
  bool hasFineMasterEq() const override { return true; }
  bool hasDamperNoiseLevel() const override { return true; }
  bool hasPedalToggleMode() const override { return true; }
  bool hasExtraAssignTargets() const override { return true; }
  bool hasMidiRxFilter() const override { return true; }
  bool hasEditFlags() const override { return false; }
  bool hasAdditionalSpec() const override { return false; }
  QPair<quint32, quint32> revisionRange() const override { return {1u, 0x8ABCu}; }
  QString modelName() const override { return QStringLiteral("RT-9K   "); }
  QString resourceDir() const override { return QStringLiteral("520"); }
  QList<int> lcdProgressWeights() const override;
  int phraseMemorySize() const override;
  int phraseItemSizeLimit() const override { return 8226; }
  QString windowIconPath() const override { return QStringLiteral(":/images/windowicon_47x.png"); }
  QString keyboardImagePath() const override { return QStringLiteral(":/images/keyboard_520.png"); }
  QString largeKeyboardImagePath() const override { return QStringLiteral(":/images/kbdbig_520.png"); }
  QString emptyResourceDir() const override { return resourceDir(); }

protected:
  explicit Ld520Info(QObject *parent = nullptr);
};

// Firmware revisions 0x8ABD to 0x8ABF.
class Ld520v0100Info : public Ld520Info {
public:
  static const Ld520v0100Info *instance();

  bool usesMemoryPatch() const override { return true; }
  int memoryPatchAddressA() const override { return 0x27DC79E0; }
  bool reservedSwitch14() const override { return true; }
  int memoryPatchAddressB() const override { return 0x27DC7AEC; }
  bool hasHighKeyFollow() const override { return false; }
  bool hasAudioVolume() const override { return false; }
  bool reservedSwitch18() const override { return false; }
  bool hasFineMasterEq() const override { return false; }
  bool hasDamperNoiseLevel() const override { return false; }
  bool hasPedalToggleMode() const override { return false; }
  bool hasExtraAssignTargets() const override { return false; }
  bool hasMidiRxFilter() const override { return false; }
  QPair<quint32, quint32> revisionRange() const override { return {0x8ABDu, 0x8ABFu}; }
  QString emptyResourceDir() const override { return QStringLiteral("520"); }

protected:
  explicit Ld520v0100Info(QObject *parent = nullptr);
};

// Firmware revisions from 0x8AC0; data version 4.
class Ld520v0110Info : public Ld520Info {
public:
  static const Ld520v0110Info *instance();

  bool swapsApoModeAtSessionStart() const override { return false; }
  bool skipsArpDataSavedReset() const override { return true; }
  bool hasEditFlags() const override { return true; }
  bool hasAdditionalSpec() const override { return true; }
  QPair<quint32, quint32> revisionRange() const override { return {0x8AC0u, 0xFFFFFFFFu}; }
  QString emptyResourceDir() const override { return resourceDir() + QStringLiteral("v0110"); }

protected:
  explicit Ld520v0110Info(QObject *parent = nullptr);
};

// Another model name, revisions 0 and 1.
class Ld470Info : public Ld520Info {
public:
  static const Ld470Info *instance();

  QPair<quint32, quint32> revisionRange() const override { return {0u, 1u}; }
  QString modelName() const override { return QStringLiteral("RT-770G"); }
  QString emptyResourceDir() const override { return QStringLiteral("520"); }

protected:
  explicit Ld470Info(QObject *parent = nullptr);
};

} // namespace data
} // namespace lorb
} // namespace kiv
