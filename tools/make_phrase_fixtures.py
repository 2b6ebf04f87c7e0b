#!/usr/bin/python3
"""Makes the Standard MIDI File fixtures of the phrase converter tests with
mido (Debian package python3-mido), so the converter is tested on files
written by another tool.  Run once; the files are committed:

    /usr/bin/python3 tools/make_phrase_fixtures.py tests/fixtures/phrase

mido writes channel messages with running status.
"""
import os
import sys

import mido
from mido import Message, MetaMessage, MidiFile, MidiTrack


def track_of(events):
    """A track from (absolute tick, message) pairs, in time order."""
    track = MidiTrack()
    now = 0
    for tick, msg in sorted(events, key=lambda e: e[0]):
        track.append(msg.copy(time=tick - now))
        now = tick
    return track


def multitrack(path):
    """Format 1, 480 ticks per quarter: a conductor track with two tempos and
    a change from 4/4 to 3/4 at measure 3; a scale and a long note on
    channel 1, a controller track for channel 1 and four notes on channel 2."""
    f = MidiFile(type=1, ticks_per_beat=480)
    conductor = [
        (0, MetaMessage('track_name', name='Multi Track')),
        (0, MetaMessage('time_signature', numerator=4, denominator=4)),
        (0, MetaMessage('set_tempo', tempo=500000)),
        (1920, MetaMessage('set_tempo', tempo=400000)),
        (3840, MetaMessage('time_signature', numerator=3, denominator=4)),
        (3840, MetaMessage('end_of_track')),
    ]
    scale = [(0, Message('program_change', channel=0, program=5)),
             (0, Message('control_change', channel=0, control=7, value=100))]
    # Eight quarter notes; note on with velocity 0 ends each, so the whole
    # run shares one running status.
    for i, key in enumerate([60, 62, 64, 65, 67, 69, 71, 72]):
        scale.append((i * 480, Message('note_on', channel=0, note=key, velocity=80 + i)))
        scale.append((i * 480 + 480, Message('note_on', channel=0, note=key, velocity=0)))
    # A long note over the two 3/4 measures, with a bend inside it.
    scale.append((3840, Message('note_on', channel=0, note=48, velocity=100)))
    scale.append((4320, Message('pitchwheel', channel=0, pitch=1000)))
    scale.append((6720, Message('note_on', channel=0, note=48, velocity=0)))
    scale.append((6720, MetaMessage('end_of_track')))
    controls = [
        (0, Message('sysex', data=[0x7E, 0x7F, 0x09, 0x01])),
        (960, Message('control_change', channel=0, control=64, value=127)),
        (1440, Message('control_change', channel=0, control=64, value=0)),
        (2000, Message('control_change', channel=0, control=120, value=0)),
        (2400, MetaMessage('end_of_track')),
    ]
    other = []
    for i, key in enumerate([36, 38, 40, 41]):
        other.append((i * 960, Message('note_on', channel=1, note=key, velocity=90)))
        other.append((i * 960 + 240, Message('note_off', channel=1, note=key, velocity=64)))
    other.append((3840, MetaMessage('end_of_track')))
    for events in (conductor, scale, controls, other):
        f.tracks.append(track_of(events))
    f.save(path)


def format0(path):
    """Format 0, 96 ticks per quarter, 6/8, all on channel 3: eighth notes
    released with velocity 40, a velocity prefix before the fourth note and
    a pitch bend; a track name longer than 12 characters."""
    f = MidiFile(type=0, ticks_per_beat=96)
    events = [
        (0, MetaMessage('track_name', name='Format Zero Song Name')),
        (0, MetaMessage('time_signature', numerator=6, denominator=8)),
        (0, MetaMessage('set_tempo', tempo=600000)),
    ]
    for i, key in enumerate([64, 67, 71]):
        events.append((i * 48, Message('note_on', channel=2, note=key, velocity=70)))
        events.append((i * 48 + 40, Message('note_off', channel=2, note=key, velocity=40)))
    events.append((144, Message('control_change', channel=2, control=88, value=5)))
    events.append((144, Message('note_on', channel=2, note=76, velocity=110)))
    events.append((200, Message('pitchwheel', channel=2, pitch=-2000)))
    events.append((288, Message('note_off', channel=2, note=76, velocity=64)))
    events.append((576, MetaMessage('end_of_track')))
    f.tracks.append(track_of(events))
    f.save(path)


def longnote(path):
    """Format 1, 480 ticks per quarter: one note held for 400 quarter notes,
    longer than the 15-bit gate holds, then a short one 300 clocks later."""
    f = MidiFile(type=1, ticks_per_beat=480)
    f.tracks.append(track_of([
        (0, MetaMessage('time_signature', numerator=4, denominator=4)),
        (0, MetaMessage('end_of_track')),
    ]))
    f.tracks.append(track_of([
        (0, Message('note_on', channel=0, note=60, velocity=100)),
        (192000, Message('note_off', channel=0, note=60, velocity=64)),
        (193500, Message('note_on', channel=0, note=62, velocity=100)),
        (193980, Message('note_off', channel=0, note=62, velocity=64)),
        (193980, MetaMessage('end_of_track')),
    ]))
    f.save(path)


def channel2(path):
    """Format 1, 480 ticks per quarter: a conductor track and a melody whose
    notes, controllers and bend are all on channel 2, so converting it with
    channel 1 selected finds nothing on that channel."""
    f = MidiFile(type=1, ticks_per_beat=480)
    f.tracks.append(track_of([
        (0, MetaMessage('track_name', name='Channel Two')),
        (0, MetaMessage('time_signature', numerator=4, denominator=4)),
        (1920, MetaMessage('end_of_track')),
    ]))
    melody = [(0, Message('control_change', channel=1, control=7, value=90))]
    for i, key in enumerate([60, 64, 67, 72]):
        melody.append((i * 480, Message('note_on', channel=1, note=key, velocity=90)))
        melody.append((i * 480 + 400, Message('note_off', channel=1, note=key, velocity=64)))
    melody.append((960, Message('pitchwheel', channel=1, pitch=512)))
    melody.append((1920, MetaMessage('end_of_track')))
    f.tracks.append(track_of(melody))
    f.save(path)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else 'tests/fixtures/phrase'
    os.makedirs(folder, exist_ok=True)
    multitrack(os.path.join(folder, 'multitrack.mid'))
    format0(os.path.join(folder, 'format0.mid'))
    longnote(os.path.join(folder, 'longnote.mid'))
    channel2(os.path.join(folder, 'ch2.mid'))


if __name__ == '__main__':
    main()
