/*
 * Keeps an ordered list of data files in memory, each entry tied to one area of one category, and
 * turns it into list-file text and back. save() passes each element through elementLine(); load()
 * passes each line through parseElementLine(), which checks it against the area table of the
 * current keyboard model, so the model set at load time decides which lines survive. Edits locate
 * an entry with indexOf() by category pointer and area number.
 */
#include "lb/source/data/datapackage.h"

#include "lb/source/data/datacategory.h"
#include "lb/source/data/keyboardinfo.h"
#include "lb/source/etc/checkedfilewriter.h"
#include "lb/source/etc/filenamerules.h"

#include <QFile>
#include <QTextStream>

namespace kiv {
namespace lorb {
namespace data {

DataPackage::DataPackage(QObject *parent) : QObject(parent) {}

DataPackage::~DataPackage() = default;

QString DataPackage::fileExtension() { return tr(".cpk"); }
QString DataPackage::headerLine() { return tr("ORNAK MUSIC DATA PACKAGE 2010"); }
QString DataPackage::keyboardPrefix() { return tr("KEYBOARD:"); }

int DataPackage::indexOf(const DataCategory *category, int areaNum) const {
  for (int i = 0; i < m_elements.size(); ++i)
    if (m_elements.at(i).category == category && m_elements.at(i).areaNum == areaNum)
      return i;
  return -1;
}

int DataPackage::indexOf(const DataPackageElement &element) const {
  return indexOf(element.category, element.areaNum);
}

bool DataPackage::contains(const DataCategory *category, int areaNum) const {
  return indexOf(category, areaNum) != -1;
}

QList<DataPackageElement> DataPackage::elementsOf(const DataCategory *category) const {
  QList<DataPackageElement> out;
  if (!category)
    return out;
  // Keys are compared here, not pointers as in indexOf(), so a different category object with the
  // same key also matches.
  for (const DataPackageElement &e : m_elements)
    if (e.category && e.category->categoryKey() == category->categoryKey())
      out.append(e);
  return out;
}

bool DataPackage::find(const QList<DataPackageElement> &elements, const DataCategory *category,
                       int areaNum, DataPackageElement *out) {
  for (const DataPackageElement &e : elements) {
    if (e.category == category && e.areaNum == areaNum) {
      if (out)
        *out = e;
      return true;
    }
  }
  return false;
}

QStringList DataPackage::pathsByArea(const QList<DataPackageElement> &elements,
                                     const DataCategory *category, const KeyboardInfo *model) {
  QStringList paths;
  const int count = model ? model->areaCount(category) : 0;
  for (int i = 0; i < count; ++i)
    paths.append(QString());
  // The area number is used directly as the list index. Elements outside 0 to count - 1 are
  // skipped, and a path already filled in is not overwritten by a later element.
  for (const DataPackageElement &e : elements)
    if (e.areaNum >= 0 && e.areaNum < count && paths.at(e.areaNum).isEmpty())
      paths[e.areaNum] = e.path;
  return paths;
}

QString DataPackage::elementLine(const DataPackageElement &element) {
  if (!element.category)
    return QString();
  return QStringLiteral("%1:%2:%3")
      .arg(element.category->categoryKey())
      .arg(element.areaNum)
      .arg(element.path);
}

bool DataPackage::parseElementLine(const QString &line, DataPackageElement *element) {
  // Exactly three fields are needed, so a path with a colon of its own is refused: "K:5:C:/x"
  // splits into four.
  const QStringList fields = line.split(QLatin1Char(':'), Qt::KeepEmptyParts);
  if (fields.size() != 3)
    return false;
  bool isNumber = false;
  const int area = fields.at(1).toInt(&isNumber);
  if (!isNumber)
    return false;
  const KeyboardInfo *model = KeyboardInfo::currentOrDefault();
  if (!model)
    return false;
  for (const AreaTableRow &row : model->areaTable()) {
    if (!row.category || row.category->categoryKey() != fields.at(0))
      continue;
    // The first row with this key decides, and a bad area or path ends the search. With 20 areas,
    // 19 passes and 20 is refused.
    const QString &path = fields.at(2);
    // The path is resolved against the data folder: it must stay inside it.
    if (area < 0 || area >= row.areaCount || !etc::isContainedRelativePath(path))
      return false;
    if (element)
      *element = DataPackageElement(row.category, area, path);
    return true;
  }
  return false;
}

bool DataPackage::save(const QString &filePath) {
  const KeyboardInfo *model = KeyboardInfo::currentOrDefault();
  QStringList lines;
  lines << headerLine() << keyboardPrefix() + (model ? model->modelName().trimmed() : QString());
  // An element without a category becomes an empty line, which load() drops because it has one
  // field, not three.
  for (const DataPackageElement &e : m_elements)
    lines << elementLine(e);
  // Local 8-bit text matches the "System" codec that load() reads with; the two must change
  // together.
  QByteArray bytes;
  for (const QString &line : lines)
    bytes += line.toLocal8Bit() + '\n';
  return etc::writeFileChecked(filePath, bytes);
}

bool DataPackage::load(const QString &filePath) {
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return false;
  QTextStream in(&file);
  in.setCodec("System"); // the local 8-bit code page
  if (in.readLine() != headerLine())
    return false;
  const QString second = in.readLine();
  if (!second.contains(keyboardPrefix()))
    return false;
  // The first change to the object comes after both header checks, so a failed load keeps the old
  // name and list. The name is stored without being compared to the current model.
  m_keyboardName = second.mid(keyboardPrefix().size());
  m_elements.clear();
  while (!in.atEnd()) {
    DataPackageElement element;
    // A refused line is skipped and the load still succeeds. Elements bypass append(), so repeated
    // areas stay in the list and indexOf() finds the first.
    if (parseElementLine(in.readLine(), &element))
      m_elements.append(element);
  }
  return true;
}

void DataPackage::append(const DataPackageElement &element) {
  // Replacing in place keeps the element's position, and so its line order in the saved file.
  const int at = indexOf(element);
  if (at >= 0)
    m_elements[at] = element;
  else
    m_elements.append(element);
}

void DataPackage::remove(const DataCategory *category, int areaNum) {
  const int at = indexOf(category, areaNum);
  if (at >= 0)
    m_elements.removeAt(at);
}

void DataPackage::clear() { m_elements.clear(); }

void DataPackage::copyFrom(const DataPackage *other) {
  if (!other || other == this)
    return;
  m_keyboardName = other->m_keyboardName;
  m_elements = other->m_elements;
}

} // namespace data
} // namespace lorb
} // namespace kiv
