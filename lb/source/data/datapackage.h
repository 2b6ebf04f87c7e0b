#pragma once
// The older form of a data package: an ordered list of data files, each for
// one user area of one data category, stored as a small text file (".cpk"):
//
//   ORNAK MUSIC DATA PACKAGE 2010
//   KEYBOARD:<current model name, trimmed>
//   <category key>:<area>:<path relative to the data folder>   one per element
//
// It holds file names only.  Paths read from a list file must stay inside the
// data folder they are resolved against: absolute paths, drive letters and
// ".." are refused like any other bad line.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kiv {
namespace lorb {
namespace data {

class DataCategory;
class KeyboardInfo;

struct DataPackageElement {
  const DataCategory *category = nullptr; // not owned; compared by pointer
  QString path;                           // relative to the data folder
  int areaNum = -1;                       // user area, from 0

  DataPackageElement() = default;
  DataPackageElement(const DataCategory *c, int area, const QString &p)
      : category(c), path(p), areaNum(area) {}
};

class DataPackage : public QObject {
  Q_OBJECT
public:
  explicit DataPackage(QObject *parent = nullptr);
  ~DataPackage() override;

  // The texts of the list file.
  static QString fileExtension();
  static QString headerLine();
  static QString keyboardPrefix();

  const QList<DataPackageElement> &elements() const { return m_elements; }
  QString keyboardName() const { return m_keyboardName; }

  int indexOf(const DataCategory *category, int areaNum) const;
  int indexOf(const DataPackageElement &element) const;
  bool contains(const DataCategory *category, int areaNum) const;
  // Elements whose category has the given category's key, in list order.
  QList<DataPackageElement> elementsOf(const DataCategory *category) const;

  static bool find(const QList<DataPackageElement> &elements, const DataCategory *category,
                   int areaNum, DataPackageElement *out);
  // One string per user area of the category on the model, filled with the
  // path of the first element of that area (elements are not filtered by
  // category).
  static QStringList pathsByArea(const QList<DataPackageElement> &elements,
                                 const DataCategory *category, const KeyboardInfo *model);
  // The element's list-file line; empty without a category.
  static QString elementLine(const DataPackageElement &element);
  // One list-file line against the current model; *element is changed only
  // on success.
  static bool parseElementLine(const QString &line, DataPackageElement *element);

public slots:
  // Writes the list file; false when it cannot be written completely.
  bool save(const QString &filePath);
  // Reads a list file and replaces the elements; false (nothing changed) for
  // an unreadable file or a wrong header.
  bool load(const QString &filePath);
  // Replaces the element of the same category and area, or appends.
  void append(const kiv::lorb::data::DataPackageElement &element);
  void remove(const kiv::lorb::data::DataCategory *category, int areaNum);
  void clear();
  void copyFrom(const kiv::lorb::data::DataPackage *other);

private:
  QList<DataPackageElement> m_elements;
  QString m_keyboardName;
};

} // namespace data
} // namespace lorb
} // namespace kiv
