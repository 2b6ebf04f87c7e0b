#pragma once
// The MIDI messages of the controller test panel, built from plain values so
// they can be checked without the window.  Channels are nibbles 0..15; data
// values are put in as they come (the panel's controls keep them in range).

#include <QByteArray>
#include <QList>
#include <QString>

namespace kiv {
namespace ted {
namespace gui {
namespace ctlmsg {

QByteArray noteOn(int channel, int note, int velocity);
// "9x nn 00" when zeroVelocityNoteOn, else "8x nn vv".
QByteArray noteOff(int channel, int note, bool zeroVelocityNoteOn, int velocity);
QByteArray controlChange(int channel, int controller, int value);
QByteArray programChange(int channel, int program);
QByteArray channelPressure(int channel, int value);
QByteArray polyPressure(int channel, int note, int value);
// value -8192..8191, centre 0.
QByteArray pitchBend(int channel, int value);

// Controller numbers the panel uses.
enum Controller {
  DataEntryMsb = 0x06,
  DataEntryLsb = 0x26,
  NrpnLsb = 0x62,
  NrpnMsb = 0x63,
  RpnLsb = 0x64,
  RpnMsb = 0x65,
};

// The parameter number (MSB, LSB) of the RPN and NRPN choices, by item.
int rpnMsb(int item);
int rpnLsb(int item);
int nrpnMsb(int item);
int nrpnLsb(int item);
// The two messages selecting the RPN / NRPN of a list item.
QList<QByteArray> rpnSelect(int channel, int item);
QList<QByteArray> nrpnSelect(int channel, int item);

// Universal real-time device control (device 7F).
QByteArray masterVolume(int value);
QByteArray masterBalance(int value);
// value -99..99 cents.
QByteArray masterFineTune(int value);
// value -24..24 semitones.
QByteArray masterCoarseTune(int value);
// Global parameter control of the reverb (slot 01 01) and chorus (01 02).
QByteArray reverbParameter(int parameter, int value);
QByteArray chorusParameter(int parameter, int value);
QByteArray reverbSendAll(int type, int time);
QByteArray chorusSendAll(int type, int rate, int depth, int feedback, int sendToReverb);

// GS reset to the device of the GS reset list's item: items 0..30 are the
// devices 00..1E, the last item ("7F BroadCast") is device 7F.
QByteArray gsReset(int item);
int gsResetDevice(int item);
// 0: General MIDI System Off, 1: GM1 System On, 2: GM2 System On.
QByteArray gmSystem(int level);

// The manual message sender's line.
// The text after the user's edit: the last character kept (hex digit, made
// upper case) or removed, then a blank after a completed pair.
QString manualSenderEdited(const QString &text);
// Backspace on a non-empty line: removes a pair with its blank, or a single
// last digit; leaves a line ending in a pair without blank as it is.
QString manualSenderBackspace(const QString &text);
// Return: a single last digit becomes "0d ".
QString manualSenderCompleted(const QString &text);
// The bytes of a completed line: one per group of two hexadecimal digits
// and a blank (a shorter last group is dropped); empty when any group is
// anything else.
QByteArray manualSenderBytes(const QString &text);

} // namespace ctlmsg
} // namespace gui
} // namespace ted
} // namespace kiv
