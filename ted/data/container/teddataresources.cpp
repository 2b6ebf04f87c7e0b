/*
 * Registers the resource data from global scope, because Q_INIT_RESOURCE cannot be used inside a
 * namespace.
 */
#include "ted/data/container/teddataresources.h"

#include <QtGlobal>

#include <mutex>

static void initTedDataQrc() { Q_INIT_RESOURCE(vq_teddata); }

void vqInitTedDataResources() {
  static std::once_flag once;
  std::call_once(once, initTedDataQrc);
}
