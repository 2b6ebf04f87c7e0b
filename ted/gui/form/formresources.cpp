/*
 * Gives the form code a one-time registration of its images, a settings lookup that tolerates
 * absent settings, and a whole-file write that throws on failure.
 */
#include "ted/gui/form/formresources.h"

#include "ted/data/delegates/toneeditorsettings.h"

#include "lb/source/etc/checkedfilewriter.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>

// Q_INIT_RESOURCE must be used at global namespace.
static void initFormResources() { Q_INIT_RESOURCE(vq_tedgui_form); }

namespace kiv {
namespace ted {
namespace gui {

void ensureFormResources() {
  // Several callers may ask for the images, even from different threads; call_once runs the
  // registration once.
  static std::once_flag once;
  std::call_once(once, initFormResources);
}

QVariant formSetting(const QString &key) {
  kiv::ted::data::ToneEditorSettings *s = kiv::ted::data::ToneEditorSettings::instance();
  return s ? s->value(key) : QVariant();
}

void writeWholeFile(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QString error;
  // The thrown object is a plain QString, so a handler for std::exception does not catch it.
  if (!kiv::lorb::etc::writeFileChecked(path, bytes, &error))
    throw error;
}

} // namespace gui
} // namespace ted
} // namespace kiv
