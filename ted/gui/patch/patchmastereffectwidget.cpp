#include "ted/gui/patch/patchmastereffectwidget.h"

#include "lb/source/data/keyboardinfo.h"
#include "ted/data/container/psitemstringtable.h"
#include "ui_patchmastereffectwidget.h"

namespace kiv {
namespace ted {
namespace gui {

namespace PS = kiv::lorb::sysex::PS;

namespace {

const BindingRow kRows[] = {
    // control          item                        id
    {"comAttack",       "PATCH_MAS_LIM_ATTACK",     195, {}},
    {"comLevel",        "PATCH_MAS_LIM_LEVEL",      194, {}},
    {"comRatio",        "PATCH_MAS_LIM_RATIO",      193, {}},
    {"comThreshold",    "PATCH_MAS_LIM_THRESHOLD",  192, {}},
    {"comRelease",      "PATCH_MAS_LIM_RELEASE",    196, {}},
    {"comPosition",     "PATCH_COMP_POSITION",      11,  {}},
    {"EQLowGain",       "PATCH_MAS_EQ_LOW_GAIN",    161, {}},
    {"EQMid1Gain",      "PATCH_MAS_EQ_MID1_GAIN",   163, {}},
    {"EQMid2Gain",      "PATCH_MAS_EQ_MID2_GAIN",   165, {}},
    {"EQHighGain",      "PATCH_MAS_EQ_HIGH_GAIN",   167, {}},
    {"EQInputLevel",    "PATCH_MAS_EQ_INPUT",       168, {}},
    {"EQOutputLevel",   "PATCH_MAS_EQ_OUTPUT",      169, {}},
    {"EQLowFrequency",  "PATCH_MAS_EQ_LOW_FREQ",    160, {}},
    {"EQMid1Frequency", "PATCH_MAS_EQ_MID1_FREQ",   162, {}},
    {"EQMid2Frequency", "PATCH_MAS_EQ_MID2_FREQ",   164, {}},
    {"EQHighFrequency", "PATCH_MAS_EQ_HIGH_FREQ",   166, {}},
};

struct Frequency {
  const char *name;
  int code;
};

// The long lists in ascending frequency; the frequencies of the short lists
// keep their codes, the added ones take the codes after them.
const Frequency kLowLong[] = {{"50Hz", 3},   {"63Hz", 4},   {"80Hz", 5},  {"100Hz", 6},
                              {"125Hz", 7},  {"160Hz", 8},  {"200Hz", 0}, {"250Hz", 9},
                              {"315Hz", 10}, {"400Hz", 1},  {"500Hz", 11}, {"630Hz", 12},
                              {"800Hz", 2}};
const Frequency kMidLong[] = {{"100Hz", 8},  {"125Hz", 9},  {"160Hz", 10}, {"200Hz", 11},
                              {"250Hz", 12}, {"315Hz", 13}, {"400Hz", 14}, {"500Hz", 15},
                              {"630Hz", 16}, {"800Hz", 17}, {"1.0kHz", 0}, {"1.3kHz", 1},
                              {"1.6kHz", 2}, {"2.0kHz", 3}, {"2.5Hz", 4},  {"3.2kHz", 5},
                              {"4.0kHz", 6}, {"5.0kHz", 7}, {"6.3kHz", 18}, {"8.0kHz", 19}};
const Frequency kHighLong[] = {{"2.0kHz", 3}, {"2.5kHz", 4}, {"3.2kHz", 5}, {"4.0kHz", 6},
                               {"5.0kHz", 7}, {"6.0kHz", 0}, {"8.0kHz", 1}, {"10kHz", 2},
                               {"13kHz", 8},  {"16kHz", 9}};

template <int N> void registerCoded(const char *item, const Frequency (&list)[N]) {
  QStringList names;
  QList<int> codes;
  for (const Frequency &f : list) {
    names << QLatin1String(f.name);
    codes << f.code;
  }
  kiv::ted::data::PsItemStringTable::registerList(PS::PATCH, item, names, codes);
}

} // namespace

const BindingRow *PatchMasterEffectWidget::bindingRows(int *count) {
  if (count)
    *count = int(sizeof(kRows) / sizeof(kRows[0]));
  return kRows;
}

PatchMasterEffectWidget::PatchMasterEffectWidget(QWidget *parent)
    : EditorWidgetBase(parent), ui(new Ui::PatchMasterEffectWidget) {
  ui->setupUi(this);
}

PatchMasterEffectWidget::~PatchMasterEffectWidget() { delete ui; }

void PatchMasterEffectWidget::setupParts() {
  int count = 0;
  const BindingRow *rows = bindingRows(&count);
  bindRows(this, rows, count);
  // A frequency box is at least 80 pixels wide and, now that it holds its
  // names, wide enough to show the longest of them whole ("10.0kHz" does
  // not fit 80 pixels in every font).
  for (QComboBox *box : {static_cast<QComboBox *>(ui->EQLowFrequency),
                         static_cast<QComboBox *>(ui->EQMid1Frequency),
                         static_cast<QComboBox *>(ui->EQMid2Frequency),
                         static_cast<QComboBox *>(ui->EQHighFrequency)})
    box->setMinimumWidth(qMax(box->minimumWidth(), box->sizeHint().width()));
}

void PatchMasterEffectWidget::reloadSpecialListItems() {
  using kiv::ted::data::PsItemStringTable;
  PsItemStringTable::registerList(PS::PATCH, "PATCH_COMP_POSITION",
                                  {QStringLiteral("Pre EQ"), QStringLiteral("Post EQ")});
  // Rebuilt at every list reload, so the lists follow the model current now.
  if (kiv::lorb::data::KeyboardInfo::currentOrDefault()->hasExtendedEqFrequencies()) {
    registerCoded("PATCH_MAS_EQ_LOW_FREQ", kLowLong);
    registerCoded("PATCH_MAS_EQ_MID1_FREQ", kMidLong);
    registerCoded("PATCH_MAS_EQ_MID2_FREQ", kMidLong);
    registerCoded("PATCH_MAS_EQ_HIGH_FREQ", kHighLong);
    return;
  }
  PsItemStringTable::registerList(
      PS::PATCH, "PATCH_MAS_EQ_LOW_FREQ",
      {QStringLiteral("200Hz"), QStringLiteral("400Hz"), QStringLiteral("800Hz")});
  const QStringList mid{QStringLiteral("1.0kHz"), QStringLiteral("1.3kHz"),
                        QStringLiteral("1.6kHz"), QStringLiteral("2.0kHz"),
                        QStringLiteral("2.5kHz"), QStringLiteral("3.2kHz"),
                        QStringLiteral("4.0kHz"), QStringLiteral("5.0kHz")};
  PsItemStringTable::registerList(PS::PATCH, "PATCH_MAS_EQ_MID1_FREQ", mid);
  PsItemStringTable::registerList(PS::PATCH, "PATCH_MAS_EQ_MID2_FREQ", mid);
  PsItemStringTable::registerList(
      PS::PATCH, "PATCH_MAS_EQ_HIGH_FREQ",
      {QStringLiteral("6.0kHz"), QStringLiteral("8.0kHz"), QStringLiteral("10.0kHz")});
}

} // namespace gui
} // namespace ted
} // namespace kiv
