#pragma once
// Operations on a whole parameter-set container: read or write every item
// of the category key list, send whole sets as byte images, list texts that
// are no value name, and ask the keyboard where each item lies.

#include "ted/data/container/pskeyboardlink.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kiv {
namespace ted {
namespace data {

class PsDataContainer;

// Where in the keyboard's memory a container's set goes.
struct BulkSendItem {
  PsDataContainer *container = nullptr;
  int memoryType = 0;
  int dataNumber = 0;
};

// Reads every key of the category key list from the keyboard into the
// container, each in its item's range, then settles a DSP block's long
// entries as a bulk receive does (PsDataContainer::settleDspLongEntries).
// Stops at the first read that brings no value and returns false.
bool receiveAllParameters(PsDataContainer *container, int memoryType,
                          int dataNumber);
void sendParameters(PsDataContainer *container, const QStringList &keys,
                    bool firstSend);
void sendAllParameters(PsDataContainer *container);
// Status of the bulk transfer (0 success); 1 without any transfer when the
// list is empty, an image is empty or a set's category has no byte image
// (hasByteImage).
int bulkSend(const QList<BulkSendItem> &items,
             const PsKeyboardLink::Options &options = PsKeyboardLink::Options());
int bulkSendOne(PsDataContainer *container, int memoryType, int dataNumber,
                const PsKeyboardLink::Options &options = PsKeyboardLink::Options());
QList<QPair<QString, QString>> invalidNamedValues(const PsDataContainer *container);
// The items of the category key list, each once, whose stored text is a
// name that no present value list of the item gives (the developer's list
// is missing, or no longer names it), with that text.  Such a value stands
// for no number: a set image or C source would carry the item's default in
// its place, and an item-by-item send leaves it out.
QList<QPair<QString, QString>> unlistedNames(const PsDataContainer *container);
QStringList probeBitPlacement(kiv::lorb::sysex::PS::Category category);

} // namespace data
} // namespace ted
} // namespace kiv
