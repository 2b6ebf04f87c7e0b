/*
 * Builds the MIDI messages of the controller panel as raw bytes, and keeps the hand-typed
 * hexadecimal line in shape. Channel messages join a status byte with their data, and system
 * exclusive ones are wrapped by shared helpers that add header and end byte. Nothing is sent or
 * stored here. For typed text, the edit functions hold the line to groups of two digits and a
 * blank, which manualSenderBytes then demands before it gives any bytes.
 */
#include "ted/gui/controller/controllermessages.h"

#include <cmath>

namespace kiv {
namespace ted {
namespace gui {
namespace ctlmsg {

namespace {

// Only the low eight bits of each value are kept. Data values are not limited to 0 to 127, so
// callers must pass them in that range.
QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  out.reserve(int(values.size()));
  for (int v : values)
    out.append(char(v & 0xFF));
  return out;
}

// Channels count from 0, so channel 9 with base 0x90 gives 0x99.
int status(int base, int channel) { return base | (channel & 0x0F); }

// F0 7F 7F 04 <sub> ... F7
QByteArray deviceControl(std::initializer_list<int> body) {
  QByteArray out = bytes({0xF0, 0x7F, 0x7F, 0x04});
  out.append(bytes(body));
  out.append(char(0xF7));
  return out;
}

// Global parameter control header: sub-ID 05, path length 1, id width 1,
// value width 1, slot path 01 <slot>.
QByteArray globalParameter(int slot, std::initializer_list<int> pairs) {
  QByteArray out = bytes({0xF0, 0x7F, 0x7F, 0x04, 0x05, 0x01, 0x01, 0x01, 0x01, slot});
  out.append(bytes(pairs));
  out.append(char(0xF7));
  return out;
}

// Compares against ASCII ranges, so digits of other scripts are refused.
bool isHexDigit(QChar c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

QByteArray noteOn(int channel, int note, int velocity) {
  return bytes({status(0x90, channel), note, velocity});
}

// MIDI reads a note-on with velocity 0 as a note-off; in that form the release velocity is
// dropped.
QByteArray noteOff(int channel, int note, bool zeroVelocityNoteOn, int velocity) {
  if (zeroVelocityNoteOn)
    return bytes({status(0x90, channel), note, 0});
  return bytes({status(0x80, channel), note, velocity});
}

QByteArray controlChange(int channel, int controller, int value) {
  return bytes({status(0xB0, channel), controller, value});
}

QByteArray programChange(int channel, int program) { return bytes({status(0xC0, channel), program}); }

QByteArray channelPressure(int channel, int value) { return bytes({status(0xD0, channel), value}); }

QByteArray polyPressure(int channel, int note, int value) {
  return bytes({status(0xA0, channel), note, value});
}

// Takes -8192 to 8191 and sends the low seven bits first. A centred bend of 0 becomes 8192, sent
// as 00 40.
QByteArray pitchBend(int channel, int value) {
  const int w = value + 8192;
  return bytes({status(0xE0, channel), w & 0x7F, (w & 0x3F80) >> 7});
}

int rpnMsb(int item) { return item == 5 ? 0x7F : 0x00; }
int rpnLsb(int item) { return item == 5 ? 0x7F : item; }

int nrpnMsb(int item) {
  if (item == 0 || item == 1 || item == 3)
    return 0x01;
  if (item == 2)
    return 0x00;
  if (item == 15)
    return 0x7F;
  // Items 4 to 14 run from 02 to 0C; item 3 is 01 and was handled above.
  return item - 2;
}

int nrpnLsb(int item) {
  if (item == 0)
    return 0x20;
  if (item == 1)
    return 0x21;
  if (item == 15)
    return 0x7F;
  return 0x40;
}

// Only selects the parameter; a value takes effect through data entry messages sent afterwards.
// Item 5 selects the null parameter, so later data entry changes nothing.
QList<QByteArray> rpnSelect(int channel, int item) {
  return {controlChange(channel, RpnMsb, rpnMsb(item)), controlChange(channel, RpnLsb, rpnLsb(item))};
}

QList<QByteArray> nrpnSelect(int channel, int item) {
  return {controlChange(channel, NrpnMsb, nrpnMsb(item)),
          controlChange(channel, NrpnLsb, nrpnLsb(item))};
}

QByteArray masterVolume(int value) { return deviceControl({0x01, 0x00, value}); }

QByteArray masterBalance(int value) { return deviceControl({0x02, 0x00, value}); }

// For 50 cents the offset is 4096, so t is 12288 and the data bytes are 00 60.
QByteArray masterFineTune(int value) {
  // 8192 is A440; one cent is 8192/100 steps.
  const int t = 8192 + int(std::lround(value * 8192.0 / 100.0));
  return deviceControl({0x03, t & 0x7F, (t >> 7) & 0x7F});
}

// The value is in semitones around 0x40, so -12 sends 0x34.
QByteArray masterCoarseTune(int value) { return deviceControl({0x04, 0x00, 0x40 + value}); }

QByteArray reverbParameter(int parameter, int value) { return globalParameter(0x01, {parameter, value}); }

QByteArray chorusParameter(int parameter, int value) { return globalParameter(0x02, {parameter, value}); }

QByteArray reverbSendAll(int type, int time) { return globalParameter(0x01, {0x00, type, 0x01, time}); }

QByteArray chorusSendAll(int type, int rate, int depth, int feedback, int sendToReverb) {
  return globalParameter(0x02, {0x00, type, 0x01, rate, 0x02, depth, 0x03, feedback, 0x04, sendToReverb});
}

int gsResetDevice(int item) { return item >= 31 ? 0x7F : item; }

// The 0x41 before F7 is a checksum over address and value only (40 00 7F 00), so it holds for
// every device number.
QByteArray gsReset(int item) {
  return bytes({0xF0, 0x41, gsResetDevice(item), 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
}

// Level 0 turns General MIDI off, 1 selects GM1 and 2 GM2; other levels are clamped to the nearest
// of these.
QByteArray gmSystem(int level) {
  static const int subIds[] = {0x02, 0x01, 0x03};
  return bytes({0xF0, 0x7E, 0x7F, 0x09, subIds[qBound(0, level, 2)], 0xF7});
}

// Looks at the last character only. "F0 7e" becomes "F0 7E ", while "F0 7g" falls back to "F0 7".
// A finished line survives a second pass: its blank is chopped and then added again.
QString manualSenderEdited(const QString &text) {
  QString out = text;
  if (!out.isEmpty()) {
    const QChar last = out.at(out.size() - 1);
    if (!isHexDigit(last))
      out.chop(1);
    else
      out[out.size() - 1] = last.toUpper();
  }
  if (out.size() % 3 == 2)
    out.append(' ');
  return out;
}

// Behind a finished group the whole group goes, so "F0 7E " becomes "F0 "; a lone digit goes by
// itself.
QString manualSenderBackspace(const QString &text) {
  QString out = text;
  if (out.size() % 3 == 0)
    out.chop(3);
  else if (out.size() % 3 == 1)
    out.chop(1);
  return out;
}

// Pads a lone last digit to a full group, so "F0 7" becomes "F0 07 ".
QString manualSenderCompleted(const QString &text) {
  if (text.size() % 3 != 1)
    return text;
  QString out = text;
  out.insert(out.size() - 1, '0');
  out.append(' ');
  return out;
}

QByteArray manualSenderBytes(const QString &text) {
  // Only a line of "hh " groups is sent.  Pasted or mid-line edits can put
  // anything into the line; a group that is not two hexadecimal digits and
  // a blank would otherwise send a made-up byte (a pasted "-1" read as FF,
  // "F07E7F" as F0 E7), so such a line gives no bytes at all.
  QByteArray out;
  // One or two characters left over after the last full group are ignored, so a lone digit counts
  // only once manualSenderCompleted has padded it.
  const int count = text.size() / 3;
  for (int i = 0; i < count; ++i) {
    const QChar high = text.at(3 * i);
    const QChar low = text.at(3 * i + 1);
    if (!isHexDigit(high) || !isHexDigit(low) || text.at(3 * i + 2) != QLatin1Char(' '))
      return QByteArray();
    out.append(char(text.mid(3 * i, 2).toInt(nullptr, 16)));
  }
  return out;
}

} // namespace ctlmsg
} // namespace gui
} // namespace ted
} // namespace kiv
