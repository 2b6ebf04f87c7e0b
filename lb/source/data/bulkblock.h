#pragma once
// One item of a bulk transfer, passed by value in lists.  The data categories
// make them from data files; the bulk commands send and receive them.

#include <QByteArray>
#include <QList>
#include <QMetaType>

namespace kiv {
namespace lorb {
namespace comm {

struct BulkBlock {
  int category = 65; // a PS category; 65 is no category
  int memType = 5;   // a PS memory type; 5 is no memory type
  int number = 0;    // the area or data number
  QByteArray data;   // the image to send; empty in a receive request

  BulkBlock() = default;
  BulkBlock(int c, int m, int n, const QByteArray &d = QByteArray())
      : category(c), memType(m), number(n), data(d) {}
  bool operator==(const BulkBlock &o) const {
    return category == o.category && memType == o.memType && number == o.number && data == o.data;
  }
  bool operator!=(const BulkBlock &o) const { return !(*this == o); }
};

} // namespace comm
} // namespace lorb
} // namespace kiv

Q_DECLARE_METATYPE(kiv::lorb::comm::BulkBlock)
Q_DECLARE_METATYPE(QList<kiv::lorb::comm::BulkBlock>)
