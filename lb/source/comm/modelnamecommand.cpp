/*
 * Reads the model name in a single step and finishes; while the device is not ready, a step
 * changes nothing.
 */
#include "lb/source/comm/modelnamecommand.h"

namespace kiv {
namespace lorb {
namespace comm {

ModelNameCommand::ModelNameCommand(midi::DeviceHandler *deviceHandler, QObject *parent)
    : SystemParameterCommand(deviceHandler, parent) {}

void ModelNameCommand::step() {
  if (!isDeviceReady())
    return;
  m_name = readModelName();
  finish();
}

} // namespace comm
} // namespace lorb
} // namespace kiv
