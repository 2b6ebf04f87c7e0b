#pragma once
// Parameter-set C-source templates and the writer that fills them: each
// template is the C initialiser of one parameter set in which every value
// stands as a placeholder "$$" + key + "$$".

#include "lb/source/midi/ps/ps.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace kiv {
namespace ted {
namespace data {

class PsDataContainer;

// The whole resource ":/tmpl/ps_<name>.c.tmpl" (the category's display name
// in lower case); empty when there is none.
QByteArray readPsSourceTemplate(kiv::lorb::sysex::PS::Category category);

// A template cut once into literal text and placeholder keys:
// literals[0] key[0] literals[1] ... key[n-1] literals[n].  The keys include
// those of the members placed without an id ("$$=" + key + "$$"), which
// the category's parameter key list leaves out.
struct PsSourceTemplate {
  QStringList literals;
  QStringList keys;
};
// The category's template, split (cached; templates are compiled in).
const PsSourceTemplate &splitPsSourceTemplate(kiv::lorb::sysex::PS::Category category);
// Splits any template text the same way.
PsSourceTemplate splitPsSourceTemplateText(const QString &text);

// Fills a split template from a container in one left-to-right pass: every
// placeholder becomes the item's number as an unsigned 32-bit decimal
// (tone-name characters as 32, the tone data version as 1).
QString fillPsSourceTemplate(const PsSourceTemplate &tmpl,
                             const PsDataContainer *container);

// Writes C source for the listed parameter-set files to the device, which it
// opens (write-only) and closes.  storageMode: 0 plain, 1 const with the
// section attribute outside WIN32, other values const with the attribute.
// wholeFile false writes only the per-file entries.  Throws the device's
// error text (QString) when it cannot be opened.
void writePsSource(kiv::lorb::sysex::PS::Category category,
                   kiv::lorb::sysex::PS::MemType memoryType,
                   const QStringList &paths, QIODevice *device,
                   int storageMode, bool wholeFile);
void writePsSourceFiles(kiv::lorb::sysex::PS::Category category,
                        kiv::lorb::sysex::PS::MemType memoryType,
                        const QStringList &paths, QIODevice *device,
                        int storageMode);
void writePsSourceFiles(kiv::lorb::sysex::PS::Category category,
                        kiv::lorb::sysex::PS::MemType memoryType,
                        const QString &path, QIODevice *device,
                        int storageMode);

} // namespace data
} // namespace ted
} // namespace kiv
