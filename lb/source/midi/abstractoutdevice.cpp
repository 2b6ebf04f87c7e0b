#include "lb/source/midi/abstractoutdevice.h"

namespace kiv {
namespace lorb {
namespace midi {

AbstractOutDevice::AbstractOutDevice(const OutDeviceInfo &info, QObject *parent)
    : QObject(parent), m_info(info) {}

AbstractOutDevice::~AbstractOutDevice() = default;

} // namespace midi
} // namespace lorb
} // namespace kiv
