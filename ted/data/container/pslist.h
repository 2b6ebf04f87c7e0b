#pragma once
// Parameter-set name list: entry n names the file of parameter set n of one
// memory area of one category; "//NA" stands for a number without a set.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kiv {
namespace ted {
namespace data {

class PsList {
public:
  PsList() = default;
  explicit PsList(const QStringList &names) : names(names) {}

  // Replaces the list by the file's content.  Throws QFileDevice::ReadError
  // when the file cannot be opened (the list is then unchanged).
  void load(const QString &path);
  // Writes one entry per line; does nothing for a list read from a file with
  // comments, blank lines or groups.  Throws QFileDevice::WriteError when the
  // file cannot be opened for writing.
  void save(const QString &path) const;
  // Appends "//NA" entries up to `count`; a longer list is left as it is.
  void padTo(int count);
  // The most entries a list of the category is padded to: every set of
  // every memory area of the category.  A list size in the settings beyond
  // it would only add rows that address no set (and a huge one would take
  // the program's time and memory).
  static int capacity(int category);

  // The list named by the category's tone-editor setting of kind 1..5
  // (PresetList .. DwlList); the single entry "/ERROR" when it cannot be read.
  static PsList fromSettings(int category, int keyKind);
  static PsList presetList(int category);
  static PsList userList(int category);
  static PsList preset2List(int category);
  static PsList workList(int category);
  static PsList dwlList(int category);
  static PsList forMemoryType(int category, int memoryType);
  // Absolute number of the first set of the memory area (index 0..4).
  static int firstNumber(int category, int memoryTypeIndex);

  QStringList names;
  bool hasExtraLines = false;
  // (index of the group's first entry, group name), in file order.
  QList<QPair<int, QString>> groups;
};

} // namespace data
} // namespace ted
} // namespace kiv
