/*
 * Registers the compiled-in Qt resource on the first call; later calls do nothing.
 */
#include "ted/data/container/bintempresources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initBintempQrc() { Q_INIT_RESOURCE(vq_teddata_bintemp); }

void vqInitBintempResources() {
  static std::once_flag once;
  std::call_once(once, initBintempQrc);
}
