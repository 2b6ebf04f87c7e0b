// The keys of the C-source templates against the schema: every key whose
// item has an id fits the item (element index, block levels), and the
// PATCH template's keys count as the screens rely on: 21,068 keys of items
// with an id (1,008 of them part items) and 544 more of six items that the
// structure places but the schema gives no id.

#include "lb/source/midi/ps/ps.h"
#include "lb/source/midi/ps/psattrib.h"
#include "lb/source/midi/ps/psnames.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/data/container/psstructcodec.h"
#include "tests/support/testmain.h"

#include <QRegularExpression>

namespace PS = kiv::lorb::sysex::PS;
using kiv::ted::data::PsDataContainer;

class TestTemplateKeys : public QObject {
  Q_OBJECT
private slots:
  void keysWithAnIdFitTheirItem() {
    int categoriesWithTemplate = 0;
    for (const PS::CategoryInfo &info : PS::allCategoryInfos()) {
      const PS::Category category = info.category;
      const QStringList keys = kiv::ted::data::parameterKeys(category);
      if (keys.isEmpty())
        continue;
      ++categoriesWithTemplate;
      PsDataContainer c(category);
      for (const QString &key : keys) {
        if (!c.hasItemId(key))
          continue;
        int id = 0;
        kiv::lorb::sysex::BlockNumber blocks;
        uint index = 0;
        c.parseKey(key, &id, &blocks, &index);
        const PsParameterAttrib &a = PsGetParameterAttrib(category, id);
        QVERIFY2(index < a.count, qPrintable(key));
        QVERIFY2(blocks.size() == a.blockCounts.size(), qPrintable(key));
        for (int level = 0; level < blocks.size(); ++level)
          QVERIFY2(blocks.at(level) < a.blockCounts[level], qPrintable(key));
      }
    }
    QVERIFY(categoriesWithTemplate > 0);
  }

  void patchKeysCountAsTheScreensRelyOn() {
    const QStringList keys = kiv::ted::data::parameterKeys(PS::PATCH);
    QCOMPARE(keys.size(), 21612);
    PsDataContainer c(PS::PATCH);
    QStringList named;
    QMap<QString, int> withoutId;
    for (const QString &key : keys) {
      if (c.hasItemId(key))
        named << key;
      else
        ++withoutId[key.section(QLatin1Char('|'), 1, 1)];
    }
    // Every element of every block of every named item, once.
    int schemaKeys = 0;
    for (int id : PS::parameterIdList(PS::PATCH)) {
      const PsParameterAttrib &a = PsGetParameterAttrib(PS::PATCH, id);
      schemaKeys += a.count * a.blockCounts.instanceCount();
    }
    QCOMPARE(schemaKeys, 21068);
    QCOMPARE(named.size(), schemaKeys);
    QCOMPARE(QSet<QString>(named.begin(), named.end()).size(), schemaKeys);
    const QMap<QString, int> expected{
        {QStringLiteral("PATCH_DRUM_INSTRUMENTS_SPLITS_RANGE_TOP"), 512},
        {QStringLiteral("PATCH_PART_DSP_BYPASS"), 16},
        {QStringLiteral("PATCH_TONE_ADDITIONAL_PORTAMENTO_ONOFF"), 4},
        {QStringLiteral("PATCH_TONE_ADDITIONAL_RESERVED_0"), 4},
        {QStringLiteral("PATCH_TONE_ADDITIONAL_RESERVED_3"), 4},
        {QStringLiteral("PATCH_TONE_ADDITIONAL_RESERVED_4"), 4},
    };
    QCOMPARE(withoutId, expected);
    // The mixer's local keys: the part items' keys go, the others stay.
    const QRegularExpression part(QStringLiteral("^[\\d\\:]*\\|PATCH_PART_[A-Z0-9_]+\\|\\d+"));
    int partKeys = 0;
    for (const QString &key : named)
      if (part.match(key).hasMatch())
        ++partKeys;
    QCOMPARE(partKeys, 1008);
    QCOMPARE(named.size() - partKeys, 20060);
  }
};

VQ_TEST_MAIN_CORE(TestTemplateKeys)
#include "tst_templatekeys.moc"
