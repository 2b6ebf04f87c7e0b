#pragma once
// Reader of the user tone files (".QTN", ".QDR", ".QLT") that the tone-file
// writers produce: tests the header, the directory and the body checksum,
// deciphers the waves and hands over the parameter-set images, the waves,
// the drum file's extra DRUM image and the trailer's source lines.
//
// It lives beside the writers because it shares their wave cipher.

#include "lb/source/file/vdfile.h"

#include <QStringList>

#include <memory>

namespace kiv {
namespace lorb {
namespace file {

class QpnFile : public VdFile {
public:
  QpnFile();
  ~QpnFile() override;

  // Largest tone file the reader takes in: a tone holds at most 256 waves
  // (wave indexes are 8-bit) of at most 786,432 PCM bytes each, so a valid
  // file can be far larger than any other data file of the keyboard.
  static constexpr qint64 kMaxToneFileSize = 256 * 1024 * 1024;

  // Tone files' own size limit for read() and load(): a larger file gives 3
  // without being read.
  qint64 maxFileSize() const override { return kMaxToneFileSize; }

  void adoptModelVersion() override { m_version = 2; }
  // 0 read; 3 malformed (magic or model tag, header version, a directory
  // or size that does not fit, checksum, a short block); 6 the magic is
  // right but the leading version byte is not 1.
  FileError parse(const QByteArray &image) override;
  // Tone files are written by the tone-file writers only: refused (2).
  FileError build(QByteArray &out) override;
  bool versionMatchesModel() const override { return m_version == 2; }

  // The incoming blocks ordered by categories(); others (waves too) dropped.
  void setBlocks(const BlockList &blocks) override;
  // The file's entries in directory order: parameter-set images, and for
  // category 15 the wave's deciphered 16-bit mono PCM without its identifier.
  BlockList blocks() const override { return m_entries; }
  int kind() const override { return 1; }
  QVariant versionValue() const override { return QVariant(uint(m_version)); }
  void setVersion(unsigned version) override { m_version = version; }

  // The trailer's lines, one per source: "name/L", "name/R" or "name/M".
  QStringList sourceLines() const { return m_sourceLines; }
  // The drum file's extra DRUM image; empty for the other kinds.
  BlockList extraBlocks() const { return m_extraBlocks; }
  virtual QList<int> categories() const = 0;
  int layoutKind() const { return 1; }
  int tableSize(int n) const { return 8 + 8 * n; }
  QByteArray payload() const;
  QByteArray table() const;

  // The first 8 bytes of a tone file of this class with the given model tag.
  QByteArray taggedMagic(const QByteArray &tag) const;
  // The wave's PCM: the block without its 16-byte identifier, deciphered.
  static QByteArray decipherWave(const QByteArray &chunk);

protected:
  virtual void parseTail(const QByteArray &image, qint64 offset);
  void readSourceLines(const QByteArray &image, qint64 offset);

  BlockList m_extraBlocks;
  quint32 m_version = 2;
  BlockList m_entries;
  QStringList m_sourceLines;
};

class QpnMelodyFile : public QpnFile {
public:
  QString typeName() const override { return QStringLiteral("Melody Tone File"); }
  QString typeLetters() const override { return QStringLiteral("QTN"); }
  QList<int> categories() const override { return {3, 5}; }
  int mainCategory() const override { return 5; }
};

class QpnDrumFile : public QpnFile {
public:
  QString typeName() const override { return QStringLiteral("Drum Tone File"); }
  QString typeLetters() const override { return QStringLiteral("QDR"); }
  QList<int> categories() const override { return {3, 6}; }
  int mainCategory() const override { return 6; }

protected:
  void parseTail(const QByteArray &image, qint64 offset) override;
};

class QpnLayerToneFile : public QpnFile {
public:
  QString typeName() const override { return QStringLiteral("TesselLayer Tone File"); }
  QString typeLetters() const override { return QStringLiteral("QLT"); }
  QList<int> categories() const override { return {3, 9}; }
  int mainCategory() const override { return 9; }
};

// A reader for PS category 5 (melody), 6 (drum) or 9 (Tessel Layer); empty otherwise.
std::shared_ptr<QpnFile> createQpnFile(int psCategory);

} // namespace file
} // namespace lorb
} // namespace kiv
