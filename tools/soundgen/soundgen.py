#!/usr/bin/env python3
"""Synthesizes the game's sounds: one WAV per sound type (two music loops
and the effects) and the character kit's sounds, 16-bit PCM mono at
22050 Hz, into content/audio/ (or the folder given as the first argument).

Python 3 standard library only. Deterministic: every run writes the same
bytes, so regenerating leaves the committed files unchanged unless this
script changed.

    python3 tools/soundgen/soundgen.py [output-folder]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- helpers

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(dst, src, start_seconds=0.0, gain=1.0):
    """Adds src into dst from start_seconds on, growing dst when needed."""
    start = int(round(start_seconds * RATE))
    end = start + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, s in enumerate(src):
        dst[start + i] += s * gain
    return dst


def envelope(n, attack, release, hold_level=1.0):
    """Linear attack, flat hold, linear release (seconds); n samples."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(n):
        if i < a:
            v = i / a
        elif i >= n - r:
            v = max(0.0, (n - i) / r)
        else:
            v = 1.0
        out.append(v * hold_level)
    return out


def decay(n, seconds):
    """Exponential fall to about -60 dB after `seconds`."""
    k = math.log(1000.0) / max(seconds * RATE, 1.0)
    return [math.exp(-k * i) for i in range(n)]


def apply(signal, env):
    return [s * e for s, e in zip(signal, env)]


def osc(freq, seconds, shape="sine", phase=0.0):
    """freq may be a number or a function of time (seconds) for sweeps."""
    n = int(round(seconds * RATE))
    out = []
    p = phase
    for i in range(n):
        f = freq(i / RATE) if callable(freq) else freq
        p += f / RATE
        x = p - math.floor(p)
        if shape == "sine":
            v = math.sin(TAU * x)
        elif shape == "square":
            v = 1.0 if x < 0.5 else -1.0
        elif shape == "saw":
            v = 2.0 * x - 1.0
        else:  # triangle
            v = 4.0 * abs(x - 0.5) - 1.0
        out.append(v)
    return out


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def lowpass(signal, cutoff):
    """One-pole low-pass; cutoff in Hz, number or function of time."""
    out = []
    y = 0.0
    for i, x in enumerate(signal):
        c = cutoff(i / RATE) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-TAU * c / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - l for x, l in zip(signal, low)]


def bandpass(signal, centre, q):
    """Biquad band-pass (constant peak gain); centre in Hz, number or function."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(signal):
        f = centre(i / RATE) if callable(centre) else centre
        w = TAU * f / RATE
        alpha = math.sin(w) / (2.0 * q)
        a0 = 1.0 + alpha
        b0 = alpha / a0
        b2 = -alpha / a0
        a1 = -2.0 * math.cos(w) / a0
        a2 = (1.0 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def normalize(signal, peak=0.85):
    top = max((abs(s) for s in signal), default=0.0)
    if top <= 0.0:
        return signal
    return [s * peak / top for s in signal]


def note_hz(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def tone(freq, seconds, shape="sine", attack=0.005, release=0.05, gain=1.0):
    sig = osc(freq, seconds, shape)
    return apply(sig, envelope(len(sig), attack, release, gain))


# ---------------------------------------------------------------- drums

def kick(rng):
    n = int(0.3 * RATE)
    sig = osc(lambda t: 45.0 + 110.0 * math.exp(-t * 30.0), 0.3)
    return apply(sig, decay(n, 0.28))


def snare(rng):
    body = apply(osc(190.0, 0.18), decay(int(0.18 * RATE), 0.08))
    hiss = apply(highpass(noise(0.18, rng), 1200.0), decay(int(0.18 * RATE), 0.16))
    return [0.5 * b + 0.7 * h for b, h in zip(body, hiss)]


def hat(rng):
    return apply(highpass(noise(0.05, rng), 5000.0), decay(int(0.05 * RATE), 0.04))


# ---------------------------------------------------------------- music

def music_loop(bpm, bars, bass_line, arp, drums, rng, lead_shape="triangle"):
    """A loop of whole bars in 4/4; every note ends inside the loop so the
    end joins the start without a click."""
    beat = 60.0 / bpm
    length = bars * 4 * beat
    out = silence(length)
    step = beat / 2.0  # eighth notes
    steps = bars * 8
    for i in range(steps):
        t = i * step
        b = bass_line[i % len(bass_line)]
        if b is not None:
            mix_into(out, tone(note_hz(b), step * 0.9, "saw", 0.005, 0.04, 0.35), t)
        a = arp[i % len(arp)]
        if a is not None:
            mix_into(out, lowpass(tone(note_hz(a), step * 0.8, lead_shape, 0.005, 0.08, 0.3), 3000.0), t)
    if drums:
        for i in range(bars * 4):
            t = i * beat
            mix_into(out, kick(rng), t, 0.9)
            if i % 2 == 1:
                mix_into(out, snare(rng), t, 0.6)
            mix_into(out, hat(rng), t + beat / 2.0, 0.35)
    out = out[: int(round(length * RATE))]
    return normalize(out, 0.7)


def main_menu(rng):
    # A minor, calm: A2 .. E3 bass, arpeggio over Am - F - C - G.
    bass = [-24, None, -24, None, -28, None, -28, None, -21, None, -21, None, -26, None, -26, None]
    arp = [0, 3, 7, 12, 7, 3, -4, 0, 3, 7, 3, 0, -2, 2, 5, 2]
    return music_loop(96, 2, bass, arp, False, rng, "sine")


def game_play(rng):
    # Driving: E minor ostinato with drums.
    bass = [-29, -29, -17, -29, -29, -26, -29, -24]
    arp = [-5, None, -2, None, 0, -2, None, -5, -7, None, -5, None, -2, None, -9, None]
    return music_loop(128, 2, bass, arp, True, rng, "square")


# ---------------------------------------------------------------- effects

def siren(rng):
    sig = osc(lambda t: 650.0 + 280.0 * math.sin(TAU * 0.75 * t - math.pi / 2.0), 2.0, "triangle")
    return normalize(apply(sig, envelope(len(sig), 0.05, 0.2)))


def click(rng):
    sig = apply(osc(2200.0, 0.03, "square"), decay(int(0.03 * RATE), 0.02))
    return normalize(lowpass(sig, 6000.0), 0.6)


def gunshot(rng, seconds=0.35, body_hz=110.0, bright=3500.0, tail=0.25):
    n = int(seconds * RATE)
    crack = apply(lowpass(noise(seconds, rng), bright), decay(n, tail))
    thump = apply(osc(lambda t: body_hz * (1.0 + 2.0 * math.exp(-t * 40.0)), seconds), decay(n, tail * 0.6))
    return normalize([0.8 * c + 0.6 * t for c, t in zip(crack, thump)], 0.9)


def rocket_fire(rng):
    n = int(1.2 * RATE)
    hiss = lowpass(noise(1.2, rng), lambda t: 400.0 + 3000.0 * math.exp(-t * 2.5))
    rumble = lowpass(noise(1.2, rng), 120.0)
    sig = [h * 0.8 + r * 2.5 for h, r in zip(hiss, rumble)]
    return normalize(apply(sig, apply(envelope(n, 0.02, 0.5), decay(n, 1.4))))


def cover(rng):
    n = int(0.25 * RATE)
    cloth = apply(bandpass(noise(0.25, rng), 900.0, 0.8), decay(n, 0.2))
    thud = apply(osc(80.0, 0.25), decay(n, 0.12))
    return normalize([c + 0.7 * t for c, t in zip(cloth, thud)], 0.7)


def next_beep(rng):
    out = tone(note_hz(3), 0.12, "sine", 0.005, 0.04)
    mix_into(out, tone(note_hz(10), 0.16, "sine", 0.005, 0.08), 0.12)
    return normalize(out, 0.7)


def random_fire(rng):
    out = silence(0.9)
    t = 0.0
    for _ in range(5):
        mix_into(out, gunshot(rng, 0.25, rng.uniform(90.0, 140.0), rng.uniform(2500.0, 4500.0), 0.15), t,
                 rng.uniform(0.5, 1.0))
        t += rng.uniform(0.1, 0.17)
    return normalize(out[: int(0.9 * RATE)], 0.85)


def slide(rng):
    n = int(0.55 * RATE)
    grit = bandpass(noise(0.55, rng), lambda t: 1500.0 - 1200.0 * t, 1.2)
    return normalize(apply(grit, envelope(n, 0.03, 0.25)), 0.7)


def whoosh(rng, seconds, low, high):
    n = int(seconds * RATE)
    sig = bandpass(noise(seconds, rng), lambda t: low + (high - low) * math.sin(math.pi * t / seconds), 1.5)
    return apply(sig, envelope(n, seconds * 0.4, seconds * 0.5))


def jump(rng):
    out = whoosh(rng, 0.35, 300.0, 1600.0)
    grunt = apply(bandpass(osc(130.0, 0.15, "saw"), 600.0, 2.0), envelope(int(0.15 * RATE), 0.01, 0.08))
    mix_into(out, grunt, 0.02, 0.8)
    return normalize(out, 0.75)


def warning(rng):
    out = []
    for i in range(6):
        mix_into(out, tone(880.0 if i % 2 == 0 else 660.0, 0.18, "square", 0.005, 0.02, 0.6), i * 0.2)
    return normalize(lowpass(out, 4000.0), 0.7)


def chime(freq, seconds):
    n = int(seconds * RATE)
    sig = [0.0] * n
    for k, g in ((1.0, 1.0), (2.76, 0.4), (5.4, 0.2)):
        part = osc(freq * k, seconds)
        sig = [s + g * p for s, p in zip(sig, part)]
    return apply(sig, decay(n, seconds))


def level_complete(rng):
    out = []
    for i, semis in enumerate((3, 7, 10, 15)):  # C major arpeggio up
        mix_into(out, chime(note_hz(semis), 1.0), i * 0.14)
    return normalize(out, 0.75)


def level_fail(rng):
    out = []
    for i, semis in enumerate((3, 2, 0, -4)):  # falling, minor
        mix_into(out, tone(note_hz(semis - 12), 0.45, "triangle", 0.01, 0.2), i * 0.3)
    return normalize(lowpass(out, 2500.0), 0.75)


def voice(rng, syllables):
    """A buzzing voice: a sawtooth with a little vibrato through two formant
    filters per syllable (pitch Hz, first and second formant Hz, seconds)."""
    out = []
    t = 0.0
    for pitch, f1, f2, seconds in syllables:
        n = int(seconds * RATE)
        src = osc(lambda x, p=pitch: p * (1.0 + 0.03 * math.sin(TAU * 5.5 * x)), seconds, "saw")
        grit = [s + 0.15 * r for s, r in zip(src, noise(seconds, rng))]
        a = bandpass(grit, f1, 5.0)
        b = bandpass(grit, f2, 6.0)
        syl = apply([x + 0.6 * y for x, y in zip(a, b)], envelope(n, 0.02, 0.06))
        mix_into(out, syl, t)
        t += seconds + 0.04
    return out


def start_fire_officer(rng):
    # Three shouted syllables, falling in pitch: "o - pen - FIRE".
    sig = voice(rng, [(150.0, 500.0, 900.0, 0.2), (140.0, 550.0, 1700.0, 0.18), (170.0, 700.0, 1200.0, 0.42)])
    return normalize(lowpass(sig, 3500.0), 0.85)


# ---------------------------------------------------------------- kit sounds

def footstep(rng, pitch):
    n = int(0.16 * RATE)
    tap = apply(bandpass(noise(0.16, rng), 500.0 * pitch, 1.0), decay(n, 0.1))
    thud = apply(osc(70.0 * pitch, 0.16), decay(n, 0.06))
    return normalize([a + 0.8 * b for a, b in zip(tap, thud)], 0.6)


def reload_sound(rng):
    out = silence(0.7)
    mix_into(out, normalize(apply(bandpass(noise(0.06, rng), 2500.0, 3.0), decay(int(0.06 * RATE), 0.05))), 0.05)
    mix_into(out, normalize(apply(bandpass(noise(0.08, rng), 1800.0, 3.0), decay(int(0.08 * RATE), 0.06))), 0.35,
             0.9)
    mix_into(out, click(rng), 0.55, 1.2)
    return normalize(out[: int(0.7 * RATE)], 0.7)


def empty_click(rng):
    sig = apply(bandpass(noise(0.05, rng), 3200.0, 4.0), decay(int(0.05 * RATE), 0.03))
    return normalize(sig, 0.5)


def death(rng, drown=False):
    if drown:
        out = []
        for i in range(7):
            f = rng.uniform(300.0, 700.0)
            bubble = tone(lambda t, f0=f: f0 * (1.0 + 3.0 * t), 0.09, "sine", 0.005, 0.05)
            mix_into(out, bubble, i * 0.11, rng.uniform(0.4, 0.9))
        return normalize(lowpass(out, 2000.0), 0.7)
    sig = voice(rng, [(180.0, 700.0, 1100.0, 0.25), (120.0, 600.0, 1000.0, 0.45)])
    return normalize(lowpass(sig, 2500.0), 0.8)


# File names by sound type number (game/audio/SoundType.h order).
SOUND_TYPES = [
    ("music_mainmenu", main_menu),
    ("music_gameplay", game_play),
    ("aircraft_siren", siren),
    ("click", click),
    ("rocket_fire", rocket_fire),
    ("cover", cover),
    ("next", next_beep),
    ("random_fire", random_fire),
    ("slide", slide),
    ("jump", jump),
    ("warning", warning),
    ("level_complete", level_complete),
    ("level_fail", level_fail),
    ("start_fire_officer", start_fire_officer),
]

KIT_SOUNDS = [
    ("kit_footstep1", lambda r: footstep(r, 1.0)),
    ("kit_footstep2", lambda r: footstep(r, 1.15)),
    ("kit_footstep3", lambda r: footstep(r, 0.9)),
    ("kit_gunshot_pistol", lambda r: gunshot(r, 0.3, 140.0, 4000.0, 0.18)),
    ("kit_gunshot_rifle", lambda r: gunshot(r, 0.35, 110.0, 3500.0, 0.22)),
    ("kit_gunshot_shotgun", lambda r: gunshot(r, 0.5, 80.0, 2500.0, 0.35)),
    ("kit_gunshot_sniper", lambda r: gunshot(r, 0.7, 70.0, 5000.0, 0.5)),
    ("kit_reload", reload_sound),
    ("kit_empty_click", empty_click),
    ("kit_death", lambda r: death(r, False)),
    ("kit_death_drown", lambda r: death(r, True)),
]


def write_wav(path, samples):
    frames = bytearray()
    for s in samples:
        v = int(round(max(-1.0, min(1.0, s)) * 32767.0))
        frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content", "audio")
    out_dir = os.path.normpath(out_dir)
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    for index, (name, make) in enumerate(SOUND_TYPES + KIT_SOUNDS):
        rng = random.Random(1000 + index)  # own seed per sound: editing one leaves the others alone
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, make(rng))
        total += os.path.getsize(path)
        print(f"{path}: {os.path.getsize(path)} bytes")
    print(f"total {total} bytes")


if __name__ == "__main__":
    main()
