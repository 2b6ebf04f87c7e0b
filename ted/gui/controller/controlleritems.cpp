/*
 * Builds the texts shown in the controller panel's lists, afresh on each call. Position carries
 * the meaning, so adding, dropping or moving an entry changes what is sent, not just what is read.
 * Plain number ranges and the effect types come from shared helpers, while the RPN and NRPN lists
 * are written out by hand and must stay in step with the functions that turn an item index into
 * parameter bytes.
 */
#include "ted/gui/controller/controlleritems.h"

#include <QHash>

namespace kiv {
namespace ted {
namespace gui {
namespace ctlitems {

namespace {

// Pads to two digits, so 10 gives "0A"; a larger number is not cut.
QString hex2(int v) { return QString::number(v, 16).toUpper().rightJustified(2, '0'); }

// Both ends are included, so 1 to 16 gives sixteen items; the list is empty when from is above to.
QStringList numbered(int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i)
    out << QString::number(i);
  return out;
}

// Sixteen named types, then "10".."7F".
QStringList effectTypes(const char *const names[16]) {
  QStringList out;
  for (int i = 0; i < 16; ++i)
    out << hex2(i) + ' ' + QLatin1String(names[i]);
  // Fills the list up to index 127, so that every value a MIDI data byte can hold has an item.
  for (int j = 16; j < 128; ++j)
    out << hex2(j);
  return out;
}

} // namespace

QStringList channels() { return numbered(1, 16); }

// "Off" takes index 0, which makes every later index equal to the number it shows.
QStringList monoModes() { return QStringList{QStringLiteral("Off")} + numbered(1, 16); }

// The numbers fill indexes 0 to 30, each one below its text, and the broadcast entry lands on
// index 31, the first one gsResetDevice turns into 7F.
QStringList gsResetDevices() { return numbered(1, 31) << QStringLiteral("7F BroadCast"); }

// Texts count from 1 but indexes from 0, so "001" stands at index 0, the program byte for the
// first program.
QStringList programs() {
  QStringList out;
  for (int i = 1; i <= 128; ++i)
    out << QString::number(i).rightJustified(3, '0');
  return out;
}

QStringList controllers() {
  static const struct {
    int number;
    const char *name;
  } named[] = {
      {0x00, "BankMSB"},      {0x01, "Mod"},          {0x02, "BreathCtrl"},    {0x04, "FootCtrl"},
      {0x05, "PortaTime"},    {0x06, "DataMSB"},      {0x07, "Volume"},        {0x08, "Balance"},
      {0x0A, "Pan"},          {0x0B, "Express"},      {0x0C, "FxCtrl1"},       {0x0D, "FxCtrl2"},
      {0x10, "GenCtrl1"},     {0x11, "GenCtrl2"},     {0x12, "GenCtrl3"},      {0x13, "GenCtrl4"},
      {0x20, "BankLSB"},      {0x21, "ModLSB"},       {0x22, "BreathLSB"},     {0x24, "FootCtrlLSB"},
      {0x25, "PortaTimeLSB"}, {0x26, "DataLSB"},      {0x27, "VolumeLSB"},     {0x28, "BalanceLSB"},
      {0x2A, "PanLSB"},       {0x2B, "ExpressLSB"},   {0x2C, "FxCtrl1LSB"},    {0x2D, "FxCtrl2LSB"},
      {0x30, "GenCtrl1LSB"},  {0x31, "GenCtrl2LSB"},  {0x32, "GenCtrl3LSB"},   {0x33, "GenCtrl4LSB"},
      {0x40, "Damper"},       {0x41, "Portamento"},   {0x42, "Sostenuto"},     {0x43, "Soft"},
      {0x44, "Legato"},       {0x45, "Hold2"},        {0x46, "SoundVari"},     {0x47, "HarmoInt"},
      {0x48, "Release"},      {0x49, "Attack"},       {0x4A, "Brightness"},    {0x4B, "DecayTime"},
      {0x4C, "VibRate"},      {0x4D, "VibDepth"},     {0x4E, "VibDelay"},      {0x4F, "SoundCtrl10"},
      {0x50, "GenCtrl5"},     {0x51, "GenCtrl6"},     {0x52, "GenCtrl7"},      {0x53, "GenCtrl8"},
      {0x54, "PortaCtrl"},    {0x58, "HiResoVel"},    {0x5B, "RevSendLv"},     {0x5C, "TremoloDepth"},
      {0x5D, "ChoSendLv"},    {0x5E, "CelesteDepth"}, {0x5F, "PhaserDepth"},   {0x60, "DataInc"},
      {0x61, "DataDec"},      {0x62, "NRPN LSB"},     {0x63, "NRPN MSB"},      {0x64, "RPN LSB"},
      {0x65, "RPN MSB"},
  };
  // The table has gaps, so it is looked up by number rather than by position. Numbers without a
  // name still get an item, such as "03 reserved", because skipping them would shift every later
  // index.
  QHash<int, QString> names;
  for (const auto &n : named)
    names.insert(n.number, QLatin1String(n.name));
  QStringList out;
  // Stops before 0x78, where MIDI's channel mode messages begin.
  for (int c = 0; c < 0x78; ++c)
    out << hex2(c) + ' ' + names.value(c, QStringLiteral("reserved"));
  return out;
}

QStringList notes() {
  static const char *const names[12] = {"C ", "C#", "D ", "D#", "E ", "F ",
                                        "F#", "G ", "G#", "A ", "A#", "B "};
  QStringList out;
  // Key 60 gives 60 % 12 = 0 and 60 / 12 - 1 = 4, hence "3C C  4". Note names and octaves are both
  // two characters wide, which keeps the texts equally long.
  for (int k = 0; k < 128; ++k)
    out << hex2(k) + ' ' + QLatin1String(names[k % 12]) +
               QString::number(k / 12 - 1).rightJustified(2, ' ');
  return out;
}

// rpnLsb returns the index itself for the first five entries and treats index 5 as the null
// parameter, so the order here is fixed.
QStringList rpns() {
  return {QStringLiteral("00-00 Bend"),    QStringLiteral("00-01 Fine"),    QStringLiteral("00-02 Coarse"),
          QStringLiteral("00-03 TunePrg"), QStringLiteral("00-04 TunD#nk"), QStringLiteral("7F-7F Null")};
}

// nrpnMsb and nrpnLsb rely on this order: indexes 0 and 1 are the filter entries, 2 to 14 the
// entries with low byte 40, and 15 the null parameter.
QStringList nrpns() {
  return {QStringLiteral("01-20 Filter Cutoff"), QStringLiteral("01-21 Filter Reso"),
          QStringLiteral("00-40 Dbar 16'"),      QStringLiteral("01-40 Dbar 5 1/3'"),
          QStringLiteral("02-40 Dbar 8'"),       QStringLiteral("03-40 Dbar 4'"),
          QStringLiteral("04-40 Dbar 2 1/3'"),   QStringLiteral("05-40 Dbar 2'"),
          QStringLiteral("06-40 Dbar 1 3/5'"),   QStringLiteral("07-40 Dbar 1 1/3'"),
          QStringLiteral("08-40 Dbar 1'"),       QStringLiteral("09-40 Dbar Click"),
          QStringLiteral("0A-40 Dbar 2nd Parc"), QStringLiteral("0B-40 Dbar 3rd Parc"),
          QStringLiteral("0C-40 Dbar Parc Decay"), QStringLiteral("7F-7F Null")};
}

QStringList reverbTypes() {
  // effectTypes receives only a pointer and reads sixteen entries, so the table must stay full.
  static const char *const names[16] = {"Room 1",  "Room 2",     "Room 3",     "Hall 1",
                                        "Hall 2",  "Plate 1",    "Delay",      "PanDelay",
                                        "Plate 2", "Plate 3",    "LrgRoom 1",  "LrgRoom 2",
                                        "Stadium 1", "Stadium 2", "Long Delay 1", "Long Delay 2"};
  return effectTypes(names);
}

QStringList chorusTypes() {
  static const char *const names[16] = {"Chorus 1",  "Chorus 2",  "Chorus 3",  "Chorus 4",
                                        "FBChorus",  "Flanger 1", "SDelay 1",  "SDelay 2",
                                        "SFChorus",  "BRChorus",  "DPChorus",  "Flanger 2",
                                        "Flanger 3", "Flanger 4", "SDelay 3",  "SDelay 4"};
  return effectTypes(names);
}

} // namespace ctlitems
} // namespace gui
} // namespace ted
} // namespace kiv
