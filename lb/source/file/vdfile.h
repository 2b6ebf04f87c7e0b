#pragma once
// The keyboard's data files: a little-endian header and the parameter-set
// images of one item.
//
// Kind 0 (one image), 28-byte header:
//   0 lead byte 0x00 | 1 type letters (3) | 4 "F" | 5 three zero bytes |
//   8 kind 0 | 12 CRC-32 of the body | 16 data version | 20 PS category |
//   24 body length | 28 body
// Kind 1 (several images), n entries:
//   0 the same 8 magic bytes | 8 kind 1 | 12 CRC-32 of everything from
//   24 + 8n | 16 data version | 20 n | 24 + 8i {category, length} | images
// All numbers are unsigned 32-bit little-endian; the CRC is zlib's crc32.

#include "lb/source/file/abstractfile.h"
#include "lb/source/midi/ps/ps.h"

#include <QList>
#include <QPair>
#include <QVariant>

namespace kiv {
namespace lorb {
namespace file {

// A PS category and its parameter-set image.
using Block = QPair<int, QByteArray>;
using BlockList = QList<Block>;

class VdFile : public AbstractFile {
public:
  void adoptModelVersion() override;
  bool versionMatchesModel() const override;

  virtual void setBlocks(const BlockList &blocks) = 0;
  virtual BlockList blocks() const = 0;
  virtual int kind() const = 0;
  virtual QString typeLetters() const = 0;
  // The PS category whose data version governs the file.
  virtual int mainCategory() const = 0;
  virtual QVariant versionValue() const = 0;
  virtual void setVersion(unsigned version) = 0;

  // The incoming blocks ordered by a category list: for each category the
  // first block of it not taken before; other and surplus blocks dropped.
  static BlockList orderedByCategories(const BlockList &incoming, const QList<int> &categories);
  // Whether two category lists hold the same categories, order aside.
  static bool sameCategories(QList<int> a, QList<int> b);
  // zlib CRC-32 started from 0.
  static quint32 bodyCrc(const QByteArray &bytes);
  // The u32 at offset; only the bytes present are combined (none gives 0).
  static quint32 u32At(const QByteArray &image, qint64 offset);

  // The current model's data version for mainCategory.
  unsigned modelVersion() const;

protected:
  // The 8 bytes of offsets 0 to 7.
  QByteArray magic() const;
  // Magic, kind and CRC-32 of body: the first 16 bytes of any data file.
  QByteArray headerStart(const QByteArray &body) const;
  // 0 when the version is the model's; a version 3 file is taken as version
  // 4 when the model wants 4; else 3.
  FileError checkVersion();
};

class Vd0File : public VdFile {
public:
  FileError parse(const QByteArray &image) override;
  FileError build(QByteArray &out) override;
  int headerSize() const override { return 28; }
  void setBlocks(const BlockList &blocks) override;
  BlockList blocks() const override;
  int kind() const override { return 0; }
  int mainCategory() const override { return psCategory(); }
  QVariant versionValue() const override { return QVariant(uint(m_version)); }
  void setVersion(unsigned version) override { m_version = version; }
  int layoutKind() const { return 0; }
  virtual int psCategory() const = 0;

protected:
  quint32 m_version = 0;
};

class Vd1File : public VdFile {
public:
  FileError parse(const QByteArray &image) override;
  // Refuses (3) a block list whose categories are not the class's: such a
  // file would fail its own parse.
  FileError build(QByteArray &out) override;
  int headerSize() const override { return 32 + 8 * categories().size(); }
  void setBlocks(const BlockList &blocks) override;
  BlockList blocks() const override { return m_blocks; }
  int kind() const override { return 1; }
  QVariant versionValue() const override { return QVariant(uint(m_version)); }
  void setVersion(unsigned version) override { m_version = version; }
  int layoutKind() const { return 1; }
  // The PS categories of the blocks, in file order.
  virtual QList<int> categories() const = 0;

protected:
  quint32 m_version = 0;
  BlockList m_blocks;
};

class VdMelodyDataFile : public Vd0File {
public:
  QString typeName() const override { return QStringLiteral("Melody tone File"); }
  QString typeLetters() const override { return QStringLiteral("QTN"); }
  int psCategory() const override { return sysex::PS::TONE; }
};

class VdDrumDataFile : public Vd1File {
public:
  QString typeName() const override { return QStringLiteral("Drum Tone File"); }
  QString typeLetters() const override { return QStringLiteral("QDR"); }
  QList<int> categories() const override { return {sysex::PS::TONE, sysex::PS::DRUM}; }
  int mainCategory() const override { return sysex::PS::DRUM; }
};

class VdLayerToneDataFile : public Vd1File {
public:
  QString typeName() const override { return QStringLiteral("Tessel Layer Tone File"); }
  QString typeLetters() const override { return QStringLiteral("QLT"); }
  QList<int> categories() const override { return {sysex::PS::TONE, sysex::PS::LAYERTONE}; }
  int mainCategory() const override { return sysex::PS::LAYERTONE; }
};

class VdPerformanceDataFile : public Vd0File {
public:
  QString typeName() const override { return QStringLiteral("Stage Setting File"); }
  QString typeLetters() const override { return QStringLiteral("QPF"); }
  int psCategory() const override { return sysex::PS::PATCH; }
};

class VdPhraseDataFile : public Vd0File {
public:
  QString typeName() const override { return QStringLiteral("Phrase File"); }
  QString typeLetters() const override { return QStringLiteral("QPH"); }
  int psCategory() const override { return sysex::PS::PHRASEDIR; }
};

class VdSongDataFile : public Vd0File {
public:
  QString typeName() const override { return QStringLiteral("Song Sequencer File"); }
  QString typeLetters() const override { return QStringLiteral("QSQ"); }
  int psCategory() const override { return sysex::PS::SONGDIR; }
};

class VdArpeggioDataFile : public Vd0File {
public:
  QString typeName() const override { return QStringLiteral("Arpeggio File"); }
  QString typeLetters() const override { return QStringLiteral("QAR"); }
  int psCategory() const override { return sysex::PS::ARPEGGIODIR; }
};

class VdSettingDataFile : public Vd0File {
public:
  QString typeName() const override { return QStringLiteral("Setting File"); }
  QString typeLetters() const override { return QStringLiteral("QST"); }
  int psCategory() const override { return sysex::PS::SPEC; }
};

} // namespace file
} // namespace lorb
} // namespace kiv
