#include "ted/gui/dsp/memorymonitorsupport.h"

#include "lb/source/gui/messagedialog.h"
#include "lb/source/gui/messagepresenter.h"
#include "ted/comm/keyboardcommunicatorted.h"
#include "ted/data/container/psdatacontainer.h"

#include <QHeaderView>
#include <QTableWidget>

namespace kiv {
namespace ted {
namespace gui {
namespace memmon {

namespace {
constexpr int kSystem = 0;   // SYSTEM category
constexpr int kWorkMemory = 3;
} // namespace

QString hexText(quint64 value, int digits) {
  return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

int decimalDigits(int n) { return QString::number(n).size(); }

quint32 hexValue(const QString &text) {
  bool ok = false;
  const quint32 v = text.trimmed().toUInt(&ok, 16);
  return ok ? v : 0;
}

bool hasCell(const QTableWidget *table, int row, int column) {
  return table->item(row, column) != nullptr;
}

bool hasRowHeader(const QTableWidget *table, int row) {
  return table->verticalHeaderItem(row) != nullptr;
}

void setCell(QTableWidget *table, int row, int column, const QString &text) {
  table->setItem(row, column, new QTableWidgetItem(text));
}

void setRowHeader(QTableWidget *table, int row, const QString &text) {
  table->setVerticalHeaderItem(row, new QTableWidgetItem(text));
}

void writeItem(kiv::ted::data::PsDataContainer *container, int id, quint32 value) {
  if (container)
    container->setIntValue(int(value), id, kiv::lorb::sysex::BlockNumber(), 0, true);
}

quint32 readItem(int id, bool *answered, int tries) {
  auto *communicator = kiv::ted::data::PsDataContainer::communicator();
  bool ok = false;
  int value = 0;
  for (int t = 0; t < tries && !ok && communicator; ++t)
    value = communicator->readParameter(kSystem, id, 0, 0, kiv::lorb::sysex::BlockNumber(),
                                        kWorkMemory, &ok);
  if (answered)
    *answered = ok;
  return ok ? quint32(value) : 0;
}

void warn(const QString &text) {
  kiv::lorb::gui::MessageBoxSpec spec;
  spec.icon = QMessageBox::Warning;
  spec.title = QStringLiteral("Caution");
  spec.text = text;
  spec.buttons = {QMessageBox::Ok};
  spec.defaultButton = QMessageBox::Ok;
  // Hold a reference: the presenter may be replaced while the box is open.
  const auto presenter = kiv::lorb::gui::MessageDialog::presenter();
  presenter->present(spec);
}

void inform(const QString &title, const QString &text) {
  kiv::lorb::gui::MessageBoxSpec spec;
  spec.icon = QMessageBox::Information;
  spec.title = title;
  spec.text = text;
  spec.buttons = {QMessageBox::Ok};
  spec.defaultButton = QMessageBox::Ok;
  // Hold a reference: the presenter may be replaced while the box is open.
  const auto presenter = kiv::lorb::gui::MessageDialog::presenter();
  presenter->present(spec);
}

QFont tableFont() {
  QFont font(QStringLiteral("MS Gothic"));
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

} // namespace memmon
} // namespace gui
} // namespace ted
} // namespace kiv
