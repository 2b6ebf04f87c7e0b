// The keys of the C-source templates against the schema: every key whose
// item has an id fits the item (element index, block levels), and each
// category's template names exactly the instances of its items.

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

  // Each category's template names every element of every block of every
  // item with an id exactly once, and nothing else: the C source, the
  // bit-placement table asked from the keyboard (one line per placeholder),
  // send-all and receive-all all walk these keys.  The counts are the
  // instances of the category's items (element count times blocks).  The DSP
  // template alone also names the fields its structure places under six
  // names without an id (nine keys), which the DSP setting's image carries.
  void templateNamesTheItemsOfItsCategory_data() {
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("keys");
    QTest::addColumn<int>("withoutId");
    const QList<QPair<PS::Category, int>> counts{
        {PS::SYSTEM, 459},     {PS::SETUP, 16},          {PS::PATCH, 21068},     {PS::TONE, 263},
        {PS::PIANO, 4129},     {PS::MELODY, 63},         {PS::DRUM, 16532},      {PS::LMPIANO, 12321},
        {PS::LMMELODY, 295},   {PS::LAYERTONE, 476},     {PS::VERSATILE, 309},   {PS::DRAWBAR, 20},
        {PS::SPLIT, 389},      {PS::INST, 71},           {PS::WAVEPARAM, 49},    {PS::WAVEDATA, 2},
        {PS::DSP, 66},         {PS::KEYSCANNER, 1766},   {PS::SCALETUNE, 13},    {PS::STRETCHTUNE, 704},
        {PS::EXTTBL, 256},     {PS::TABLE, 128},         {PS::TONESTRETCHTUNE, 88}, {PS::SMF, 14},
        {PS::ARPEGGIODIR, 18}, {PS::PHRASEDIR, 18},      {PS::SONGDIR, 18},      {PS::LCDCONTROLLER, 385},
        {PS::SPEC, 77},        {PS::RESONATOR, 903},     {PS::ARTICULATIONLFO, 6}, {PS::TONESETTING, 14},
        {PS::DEVELOPMENT, 11}};
    QCOMPARE(counts.size(), PS::allCategoryInfos().size());
    for (const auto &c : counts)
      QTest::newRow(qPrintable(PS::categoryInfo(c.first).name))
          << int(c.first) << c.second << (c.first == PS::DSP ? 9 : 0);
  }
  void templateNamesTheItemsOfItsCategory() {
    QFETCH(int, category);
    QFETCH(int, keys);
    QFETCH(int, withoutId);
    const PS::Category cat = PS::Category(category);
    const QStringList templateKeys = kiv::ted::data::parameterKeys(cat);
    PsDataContainer c(cat);
    QSet<QString> named;
    int others = 0;
    for (const QString &key : templateKeys) {
      if (!c.hasItemId(key)) {
        ++others;
        continue;
      }
      QVERIFY2(!named.contains(key), qPrintable(key + " twice"));
      named.insert(key);
    }
    QCOMPARE(others, withoutId);
    QCOMPARE(named.size(), keys);
    // The same number as the items' own records give.
    int instances = 0;
    for (int id : PS::parameterIdList(cat)) {
      const PsParameterAttrib &a = PsGetParameterAttrib(cat, id);
      instances += int(a.count) * a.blockCounts.instanceCount();
    }
    QCOMPARE(instances, keys);
  }

  // Of the PATCH template's 21,068 keys, 1,008 are part keys (21 items for
  // each of the 48 parts); the mixer's local keys are the other 20,060.
  void patchPartKeys() {
    const QStringList keys = kiv::ted::data::parameterKeys(PS::PATCH);
    QCOMPARE(keys.size(), 21068);
    const QRegularExpression part(QStringLiteral("^[\\d\\:]*\\|PATCH_PART_[A-Z0-9_]+\\|\\d+"));
    QMap<QString, int> perItem;
    for (const QString &key : keys)
      if (part.match(key).hasMatch())
        ++perItem[key.section(QLatin1Char('|'), 1, 1)];
    QCOMPARE(perItem.size(), 21);
    for (auto it = perItem.cbegin(); it != perItem.cend(); ++it)
      QVERIFY2(it.value() == 48, qPrintable(it.key()));
    QVERIFY(!perItem.contains(QStringLiteral("PATCH_PART_DSP_BYPASS")));
  }
};

VQ_TEST_MAIN_CORE(TestTemplateKeys)
#include "tst_templatekeys.moc"
