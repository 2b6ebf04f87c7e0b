#pragma once
// The values of one single-parameter read, one int per element in element
// order.  Travels in a QVariant under the name
// "kiv::ted::comm::IprExecuteCommandResult".

#include <QMetaType>
#include <QVector>

namespace kiv {
namespace ted {
namespace comm {

using IprExecuteCommandResult = QVector<int>;

} // namespace comm
} // namespace ted
} // namespace kiv
