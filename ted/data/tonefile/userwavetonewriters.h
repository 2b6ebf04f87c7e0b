#pragma once
// The four tone-file writers, one per timbre kind.  Each gives the kind's
// magic, suffix and category list, and renumbers the references between the
// tone's own parameter sets: every reference to a user set becomes a number
// counted from the first USER number of the referenced category, in the
// order of the old numbers.

#include "ted/data/tonefile/userwavetonegenerator.h"

namespace kiv {
namespace ted {
namespace data {

// Rewrites one reference item of a list of sets (see the writers).
struct ReferenceRow {
  int category;            // category of the sets that hold the item
  const char *item;        // the item's name
  QVector<QVector<quint16>> blocks; // every block list the item is read at
  int referencedCategory;  // its first USER number is the base
  bool removeRepeats;      // distinct numbers only (else repeats kept)
};

// Applies a row to the sets; values below the base are left alone, compared unsigned.
void renumberReferences(UserWaveToneGenerator::SetList &sets, const ReferenceRow &row);

// The rows of the writers: MELODY, SPLIT, DRUM, INST and LAYERTONE.
const ReferenceRow &melodyReferenceRow();
const ReferenceRow &splitReferenceRow();
const ReferenceRow &drumReferenceRow();
const ReferenceRow &instReferenceRow();
const ReferenceRow &layerToneReferenceRow();

// First number of the USER area of a category.
int firstUserNumberOf(int category);

class UserWaveQtnGenerator : public UserWaveToneGenerator {
public:
  UserWaveQtnGenerator();
  ~UserWaveQtnGenerator() override;

protected:
  void fillCategories() override;
  QByteArray magic() const override;
  QString fileSuffix() const override;
  int firstUserNumber() const override;
  void buildBlocks(SetList &sets, int category) override;
  const ReferenceRule *referenceRule() const override;
};

// Writes exactly as the mono melody writer; a stereo tone differs only in
// the sets and sources it is given.
class UserWaveStereoQtnGenerator : public UserWaveToneGenerator {
public:
  UserWaveStereoQtnGenerator();
  ~UserWaveStereoQtnGenerator() override;

protected:
  void fillCategories() override;
  QByteArray magic() const override;
  QString fileSuffix() const override;
  int firstUserNumber() const override;
  void buildBlocks(SetList &sets, int category) override;
  const ReferenceRule *referenceRule() const override;
};

class UserWaveQdrGenerator : public UserWaveToneGenerator {
public:
  UserWaveQdrGenerator();
  ~UserWaveQdrGenerator() override;
  // Keeps the extra DRUM set whose image follows the body.
  void setExtraParameterSet(const QSharedPointer<PsDataContainer> &set) override;
  QSharedPointer<PsDataContainer> extraParameterSet() const { return m_extra; }

protected:
  void fillCategories() override;
  QByteArray magic() const override;
  QString fileSuffix() const override;
  int firstUserNumber() const override;
  void buildBlocks(SetList &sets, int category) override;
  const ReferenceRule *referenceRule() const override;
  void prepareContainer(PsDataContainer *set) override;
  void writeTrailer(QIODevice *device) override;
  // A drum file always carries the extra image: without an extra set the
  // write is refused (generate_error 2) before anything happens.
  void checkComplete() const override;

private:
  QSharedPointer<PsDataContainer> m_extra;
};

class UserWaveQltGenerator : public UserWaveToneGenerator {
public:
  UserWaveQltGenerator();
  ~UserWaveQltGenerator() override;

protected:
  void fillCategories() override;
  QByteArray magic() const override;
  QString fileSuffix() const override;
  int firstUserNumber() const override;
  void buildBlocks(SetList &sets, int category) override;
  const ReferenceRule *referenceRule() const override;
};

} // namespace data
} // namespace ted
} // namespace kiv
