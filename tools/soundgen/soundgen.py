#!/usr/bin/env python3
"""Synthesizes the game's sounds, 16-bit PCM mono at 22050 Hz, into
content/audio/ (or the folder given as the first argument):

  - one WAV per sound type (the two music loops and the effects the sound
    controller plays),
  - the character kit's sounds (footsteps, a shot per gun, reload, dry fire,
    weapon ready and change, sights up and down, bullet impact, grenade
    blast, death),
  - the enemy soldier's shot and the templates' sounds (two explosion
    blasts, the helicopter's rotor and the jet's engine loops).

Every file is checked before it is written: the peak stays below 0 dBFS,
there is no DC offset, the loudness (RMS) is in a sensible range, a one-shot
ends in silence and a loop's last sample leads into its first. A sound
outside those limits stops the run with its name and the failing value.

Python 3 standard library only. Deterministic: every run writes the same
bytes (each sound has its own seed, taken from its name, so editing one
leaves the others alone).

    python3 tools/soundgen/soundgen.py [output-folder]
"""

import math
import os
import random
import struct
import sys
import wave
import zlib

RATE = 22050
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- helpers

def samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * samples(seconds)


def mix_into(dst, src, start_seconds=0.0, gain=1.0):
    """Adds src into dst from start_seconds on, growing dst when needed."""
    start = samples(start_seconds)
    end = start + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, s in enumerate(src):
        dst[start + i] += s * gain
    return dst


def mix_wrap(dst, src, start_seconds=0.0, gain=1.0):
    """Adds src into the loop dst from start_seconds on; what runs past the
    end comes back in at the start, so tails carry over the loop point."""
    n = len(dst)
    start = samples(start_seconds)
    for i, s in enumerate(src):
        dst[(start + i) % n] += s * gain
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


def add(*signals_and_gains):
    """Sum of (signal, gain) pairs, as long as the shortest signal."""
    n = min(len(s) for s, _ in signals_and_gains)
    out = [0.0] * n
    for sig, g in signals_and_gains:
        for i in range(n):
            out[i] += sig[i] * g
    return out


def osc(freq, seconds, shape="sine", phase=0.0):
    """freq may be a number or a function of time (seconds) for sweeps."""
    n = samples(seconds)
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
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(seconds))]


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


def burst(rng, seconds, centre, q, tail):
    """A band of noise that dies away: clicks, rustles, grit."""
    return apply(bandpass(noise(seconds, rng), centre, q), decay(samples(seconds), tail))


def echo(signal, delay_seconds, gain, cutoff):
    """The signal plus one darker, later copy (a distant wall)."""
    out = list(signal) + [0.0] * samples(delay_seconds)
    mix_into(out, lowpass(signal, cutoff), delay_seconds, gain)
    return out


# ---------------------------------------------------------------- finishing

def finish_effect(signal, peak):
    """A one-shot as shipped: a 1 ms fade-in and a 10 ms fade-out so it
    starts and ends without a click, no DC (a 20 Hz high-pass, then what is
    left taken out under a window that is zero at both ends, which a short
    sound needs) and the given peak."""
    sig = highpass(signal, 20.0)
    n = len(sig)
    fin = min(n, samples(0.001))
    fout = min(n, samples(0.010))
    for i in range(fin):
        sig[i] *= i / fin
    for i in range(fout):
        sig[n - 1 - i] *= i / fout
    window = [0.5 - 0.5 * math.cos(TAU * i / (n - 1)) for i in range(n)]
    c = sum(sig) / sum(window)
    return normalize([s - c * w for s, w in zip(sig, window)], peak)


def finish_loop(signal, peak):
    """A loop as shipped: the mean taken out (a constant shift keeps the
    seam) and the given peak."""
    mean = sum(signal) / len(signal)
    return normalize([s - mean for s in signal], peak)


def seamless(render, seconds, fade=0.08, preroll=0.1):
    """A loop of `seconds` from render(total seconds), which may hold noise:
    the part rendered past the end is cross-faded into the start, so the
    last sample runs on into the first. Tones whose period divides the loop
    length pass through unchanged."""
    n = samples(seconds)
    f = samples(fade)
    pre = samples(preroll)
    x = render((n + f + pre) / RATE)[pre:]
    out = x[:n]
    for i in range(f):
        w = i / f
        out[i] = x[i] * w + x[n + i] * (1.0 - w)
    return out


# ---------------------------------------------------------------- drums

def kick(rng, seconds=0.3):
    sig = osc(lambda t: 45.0 + 110.0 * math.exp(-t * 30.0), seconds)
    return apply(sig, decay(samples(seconds), seconds * 0.93))


def snare(rng):
    body = apply(osc(190.0, 0.18), decay(samples(0.18), 0.08))
    hiss = apply(highpass(noise(0.18, rng), 1200.0), decay(samples(0.18), 0.16))
    return add((body, 0.5), (hiss, 0.7))


def hat(rng, seconds=0.05):
    return apply(highpass(noise(seconds, rng), 5000.0), decay(samples(seconds), seconds * 0.8))


def tom(rng, hz):
    sig = osc(lambda t: hz * (1.0 + 0.5 * math.exp(-t * 25.0)), 0.25)
    return apply(sig, decay(samples(0.25), 0.2))


def crash(rng):
    return apply(highpass(noise(1.6, rng), 3000.0), decay(samples(1.6), 1.5))


# ---------------------------------------------------------------- music

def pad_chord(semis, seconds, cutoff=1200.0):
    """Detuned saws per chord tone, slow attack and release, darkened."""
    out = silence(seconds + 0.6)
    for s in semis:
        for detune in (-0.08, 0.08):
            v = tone(note_hz(s + detune), seconds + 0.6, "saw", 0.35, 0.6, 0.12)
            mix_into(out, v)
    return lowpass(out, cutoff)


def main_menu(rng):
    """Calm and tense, A minor at 100 bpm, four bars (9.6 s): a pad over
    Am - F - C - G, an arpeggio, a bass on the bar and a soft heartbeat."""
    bpm = 100.0
    beat = 60.0 / bpm
    bar = 4 * beat
    out = silence(4 * bar)
    chords = [(-12, -9, -5), (-16, -12, -9), (-9, -5, -2), (-14, -10, -7)]
    roots = [-24, -28, -21, -26]
    for b, (chord, root) in enumerate(zip(chords, roots)):
        t = b * bar
        mix_wrap(out, pad_chord(chord, bar), t)
        mix_wrap(out, lowpass(tone(note_hz(root), bar * 0.95, "triangle", 0.02, 0.4, 0.5), 600.0), t)
        arp = [chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[1] + 12]
        for i in range(8):
            semis = arp[i % 4] + (12 if i == 6 else 0)
            note = tone(note_hz(semis), beat * 0.45, "sine", 0.004, 0.2, 0.22)
            mix_wrap(out, note, t + i * beat / 2.0)
        for beat_in_bar in (0, 2):
            mix_wrap(out, lowpass(kick(rng, 0.4), 400.0), t + beat_in_bar * beat, 0.45)
    return finish_loop(out, 0.7)


def game_play(rng):
    """Driving, E minor at 150 bpm, eight bars (12.8 s): a bass ostinato
    and drums throughout, chord stabs, a lead in the second half and a tom
    fill that leads back into the start."""
    bpm = 150.0
    beat = 60.0 / bpm
    bar = 4 * beat
    out = silence(8 * bar)
    eighth = beat / 2.0
    bass = [-29, -29, -17, -29, -29, -26, -29, -24]
    stabs = [(-17, -10), (-17, -10), (-21, -14), (-19, -12)]  # E5 E5 C5 D5 power chords
    lead = [-5, None, -2, None, 0, -2, -5, None, -7, None, -5, None, -2, None, -9, None,
            -5, None, -2, None, 3, 2, 0, None, -2, None, -5, None, -7, None, None, None]
    for b in range(8):
        t0 = b * bar
        shift = 0 if b % 4 < 2 else (-4 if b % 4 == 2 else -2)  # Em Em C D
        for i in range(8):
            n = tone(note_hz(bass[i] + shift), eighth * 0.8, "saw", 0.004, 0.04, 0.4)
            mix_wrap(out, lowpass(n, 900.0), t0 + i * eighth)
        low, high = stabs[b % 4]
        for at in (0.0, 1.5 * beat, 3.0 * beat):
            chord = add((osc(note_hz(low), beat * 0.35, "square"), 0.15),
                        (osc(note_hz(high), beat * 0.35, "square"), 0.12))
            stab = apply(lowpass(chord, 1800.0), envelope(len(chord), 0.004, 0.08))
            mix_wrap(out, stab, t0 + at)
        if b >= 4:
            for i in range(8):
                semis = lead[((b - 4) * 8 + i) % len(lead)]
                if semis is not None:
                    n = tone(note_hz(semis), eighth * 0.9, "triangle", 0.005, 0.06, 0.3)
                    mix_wrap(out, lowpass(n, 3000.0), t0 + i * eighth)
        for k in range(4):
            t = t0 + k * beat
            mix_wrap(out, kick(rng), t, 0.9)
            if k in (1, 3) and not (b == 7 and k == 3):
                mix_wrap(out, snare(rng), t, 0.6)
            mix_wrap(out, hat(rng), t + eighth, 0.3)
            mix_wrap(out, hat(rng, 0.03), t, 0.15)
        if b == 0:
            mix_wrap(out, crash(rng), t0, 0.25)
    for i, hz in enumerate((220.0, 180.0, 140.0, 110.0)):  # the fill, the last beat
        mix_wrap(out, tom(rng, hz), 8 * bar - beat + i * beat / 4.0, 0.55)
    return finish_loop(out, 0.7)


# ---------------------------------------------------------------- effects

def siren(rng):
    sig = osc(lambda t: 650.0 + 280.0 * math.sin(TAU * 0.75 * t - math.pi / 2.0), 2.0, "triangle")
    return finish_effect(apply(sig, envelope(len(sig), 0.05, 0.2)), 0.85)


def click(rng):
    sig = apply(osc(2200.0, 0.03, "square"), decay(samples(0.03), 0.02))
    return finish_effect(lowpass(sig, 6000.0), 0.6)


def gunshot(rng, seconds, body_hz, bright, tail):
    """A crack of bright noise over a falling thump."""
    n = samples(seconds)
    crack = apply(lowpass(noise(seconds, rng), bright), decay(n, tail))
    thump = apply(osc(lambda t: body_hz * (1.0 + 2.0 * math.exp(-t * 40.0)), seconds), decay(n, tail * 0.6))
    snap = apply(highpass(noise(seconds, rng), 3000.0), decay(n, 0.015))
    return add((crack, 0.8), (thump, 0.6), (snap, 0.5))


def rocket_fire(rng):
    n = samples(1.2)
    hiss = lowpass(noise(1.2, rng), lambda t: 400.0 + 3000.0 * math.exp(-t * 2.5))
    rumble = lowpass(noise(1.2, rng), 120.0)
    sig = add((hiss, 0.8), (rumble, 2.5))
    return finish_effect(apply(sig, apply(envelope(n, 0.02, 0.5), decay(n, 1.4))), 0.85)


def cover(rng):
    n = samples(0.25)
    cloth = apply(bandpass(noise(0.25, rng), 900.0, 0.8), decay(n, 0.2))
    thud = apply(osc(80.0, 0.25), decay(n, 0.12))
    return finish_effect(add((cloth, 1.0), (thud, 0.7)), 0.7)


def next_beep(rng):
    out = tone(note_hz(3), 0.12, "sine", 0.005, 0.04)
    mix_into(out, tone(note_hz(10), 0.16, "sine", 0.005, 0.08), 0.12)
    return finish_effect(out, 0.5)


def random_fire(rng):
    out = silence(0.9)
    t = 0.0
    for _ in range(5):
        shot = gunshot(rng, 0.25, rng.uniform(90.0, 140.0), rng.uniform(2500.0, 4500.0), 0.15)
        mix_into(out, shot, t, rng.uniform(0.5, 1.0))
        t += rng.uniform(0.1, 0.17)
    return finish_effect(out[: samples(0.9)], 0.85)


def slide(rng):
    n = samples(0.55)
    grit = bandpass(noise(0.55, rng), lambda t: 1500.0 - 1200.0 * t, 1.2)
    return finish_effect(apply(grit, envelope(n, 0.03, 0.25)), 0.7)


def whoosh(rng, seconds, low, high):
    n = samples(seconds)
    sig = bandpass(noise(seconds, rng), lambda t: low + (high - low) * math.sin(math.pi * t / seconds), 1.5)
    return apply(sig, envelope(n, seconds * 0.4, seconds * 0.5))


def jump(rng):
    out = whoosh(rng, 0.35, 300.0, 1600.0)
    grunt = apply(bandpass(osc(130.0, 0.15, "saw"), 600.0, 2.0), envelope(samples(0.15), 0.01, 0.08))
    mix_into(out, grunt, 0.02, 0.8)
    return finish_effect(out, 0.75)


def warning(rng):
    out = []
    for i in range(6):
        mix_into(out, tone(880.0 if i % 2 == 0 else 660.0, 0.18, "square", 0.005, 0.02, 0.6), i * 0.2)
    return finish_effect(lowpass(out, 4000.0), 0.45)


def chime(freq, seconds):
    n = samples(seconds)
    sig = [0.0] * n
    for k, g in ((1.0, 1.0), (2.76, 0.4), (5.4, 0.2)):
        sig = add((sig, 1.0), (osc(freq * k, seconds), g))
    return apply(sig, decay(n, seconds))


def level_complete(rng):
    out = []
    for i, semis in enumerate((3, 7, 10, 15)):  # C major arpeggio up
        mix_into(out, chime(note_hz(semis), 1.0), i * 0.14)
    return finish_effect(out, 0.75)


def level_fail(rng):
    out = []
    for i, semis in enumerate((3, 2, 0, -4)):  # falling, minor
        mix_into(out, tone(note_hz(semis - 12), 0.45, "triangle", 0.01, 0.2), i * 0.3)
    return finish_effect(lowpass(out, 2500.0), 0.75)


def voice(rng, syllables):
    """A buzzing voice: a sawtooth with a little vibrato through two formant
    filters per syllable (pitch Hz, first and second formant Hz, seconds)."""
    out = []
    t = 0.0
    for pitch, f1, f2, seconds in syllables:
        n = samples(seconds)
        src = osc(lambda x, p=pitch: p * (1.0 + 0.03 * math.sin(TAU * 5.5 * x)), seconds, "saw")
        grit = add((src, 1.0), (noise(seconds, rng), 0.15))
        a = bandpass(grit, f1, 5.0)
        b = bandpass(grit, f2, 6.0)
        syl = apply(add((a, 1.0), (b, 0.6)), envelope(n, 0.02, 0.06))
        mix_into(out, syl, t)
        t += seconds + 0.04
    return out


def start_fire_officer(rng):
    # Three shouted syllables over the radio, falling in pitch: "o - pen -
    # FIRE", band-limited like a handset, with the squelch as the key lifts.
    sig = voice(rng, [(150.0, 500.0, 900.0, 0.2), (140.0, 550.0, 1700.0, 0.18), (170.0, 700.0, 1200.0, 0.42)])
    radio = bandpass(highpass(sig, 300.0), 1400.0, 0.6)
    squelch = apply(highpass(noise(0.08, rng), 2000.0), envelope(samples(0.08), 0.005, 0.05))
    out = normalize(radio, 1.0)
    mix_into(out, squelch, len(out) / RATE + 0.02, 0.25)
    return finish_effect(out, 0.85)


# ---------------------------------------------------------------- kit sounds

def footstep(rng, pitch):
    n = samples(0.16)
    tap = apply(bandpass(noise(0.16, rng), 500.0 * pitch, 1.0), decay(n, 0.1))
    thud = apply(osc(70.0 * pitch, 0.16), decay(n, 0.06))
    return finish_effect(add((tap, 1.0), (thud, 0.8)), 0.6)


def shot(rng, seconds, body_hz, bright, tail, echo_gain=0.0):
    sig = gunshot(rng, seconds, body_hz, bright, tail)
    if echo_gain > 0.0:
        sig = echo(sig, 0.18, echo_gain, 1500.0)
    return finish_effect(sig, 0.9)


def rocket_launch(rng):
    # The launcher's pop, then the motor's hiss falling away down range.
    n = samples(0.9)
    pop = apply(osc(lambda t: 60.0 * (1.0 + 1.5 * math.exp(-t * 30.0)), 0.9), decay(n, 0.25))
    hiss = apply(bandpass(noise(0.9, rng), lambda t: 2800.0 - 2000.0 * t, 0.8),
                 apply(envelope(n, 0.03, 0.4), decay(n, 1.2)))
    return finish_effect(add((pop, 0.9), (hiss, 1.4)), 0.9)


def enemy_gunshot(rng):
    # The enemy's rifle as the player hears it, tens of metres off: darker
    # than the player's own guns, with the crack's echo off the buildings.
    sig = gunshot(rng, 0.4, 100.0, 2200.0, 0.24)
    return finish_effect(echo(sig, 0.22, 0.35, 1200.0), 0.9)


def reload_sound(rng):
    out = silence(0.7)
    mix_into(out, normalize(burst(rng, 0.06, 2500.0, 3.0, 0.05)), 0.05)
    mix_into(out, normalize(burst(rng, 0.08, 1800.0, 3.0, 0.06)), 0.35, 0.9)
    mix_into(out, lowpass(apply(osc(2200.0, 0.03, "square"), decay(samples(0.03), 0.02)), 6000.0), 0.55, 0.7)
    return finish_effect(out[: samples(0.7)], 0.7)


def empty_click(rng):
    return finish_effect(burst(rng, 0.05, 3200.0, 4.0, 0.03), 0.5)


def metal_click(rng, centre, ring_hz):
    """A latch or slide stop: a hard tick with a short metal ring."""
    n = samples(0.06)
    tick = burst(rng, 0.06, centre, 3.0, 0.02)
    ring = apply(osc(ring_hz, 0.06), decay(n, 0.04))
    return add((normalize(tick), 1.0), (ring, 0.35))


def weapon_ready(rng):
    # Drawn and made ready: a cloth pull, the slide back, the slide home.
    out = silence(0.45)
    mix_into(out, whoosh(rng, 0.14, 500.0, 1400.0), 0.0, 0.5)
    mix_into(out, metal_click(rng, 2200.0, 3300.0), 0.16, 0.8)
    mix_into(out, metal_click(rng, 3000.0, 4100.0), 0.29, 1.0)
    return finish_effect(out[: samples(0.45)], 0.7)


def weapon_change(rng):
    # One gun away, the other out: a quick cloth sweep and a latch.
    out = silence(0.35)
    mix_into(out, whoosh(rng, 0.2, 400.0, 1800.0), 0.0, 0.7)
    mix_into(out, metal_click(rng, 2600.0, 3700.0), 0.2, 0.9)
    return finish_effect(out[: samples(0.35)], 0.65)


def sights(rng, up):
    # Raising the gun to the eye (a rising rustle and a soft tick) or
    # lowering it (a falling rustle).
    n = samples(0.18)
    lo, hi = (700.0, 1900.0) if up else (1900.0, 700.0)
    rustle = apply(bandpass(noise(0.18, rng), lambda t: lo + (hi - lo) * t / 0.18, 1.5),
                   envelope(n, 0.03, 0.12))
    out = normalize(rustle, 1.0)
    if up:
        mix_into(out, metal_click(rng, 3500.0, 4600.0), 0.11, 0.35)
    return finish_effect(out[:n], 0.5)


def impact(rng):
    # A round striking sand or concrete: a crack, a dull thud, scattering grit.
    out = silence(0.25)
    mix_into(out, apply(highpass(noise(0.015, rng), 4000.0), decay(samples(0.015), 0.01)), 0.0, 1.0)
    mix_into(out, burst(rng, 0.12, 320.0, 1.2, 0.07), 0.0, 2.0)
    mix_into(out, burst(rng, 0.22, 2600.0, 1.0, 0.14), 0.01, 0.5)
    return finish_effect(out[: samples(0.25)], 0.7)


def blast(rng, seconds, boom_hz, rumble_hz, tail, crackle):
    """An explosion: a hard crack, a falling low boom, a rumble that dies
    away, and debris pattering in the tail."""
    n = samples(seconds)
    crack = apply(highpass(noise(seconds, rng), 1500.0), decay(n, 0.05))
    boom = apply(osc(lambda t: boom_hz * (0.5 + 1.5 * math.exp(-t * 12.0)), seconds), decay(n, tail * 0.6))
    rumble = apply(lowpass(lowpass(noise(seconds, rng), rumble_hz), rumble_hz), decay(n, tail))
    out = add((crack, 0.6), (boom, 0.9), (normalize(rumble), 0.9))
    for _ in range(crackle):
        at = rng.uniform(0.15, seconds * 0.7)
        grain = burst(rng, 0.03, rng.uniform(1500.0, 4000.0), 2.0, 0.015)
        mix_into(out, normalize(grain), at, rng.uniform(0.03, 0.1) * math.exp(-at * 2.0))
    return out[:n]


def grenade_blast(rng):
    # The grenade's own report: sharper and higher than the burst's boom it
    # plays with, the body in the mids.
    sig = blast(rng, 0.8, 110.0, 600.0, 0.45, 8)
    return finish_effect(sig, 0.9)


def explosion(rng, variant):
    if variant == 1:
        return finish_effect(blast(rng, 1.4, 70.0, 300.0, 1.1, 14), 0.9)
    return finish_effect(blast(rng, 1.4, 55.0, 220.0, 1.25, 10), 0.9)


def death(rng, drown=False):
    if drown:
        out = []
        for i in range(7):
            f = rng.uniform(300.0, 700.0)
            bubble = tone(lambda t, f0=f: f0 * (1.0 + 3.0 * t), 0.09, "sine", 0.005, 0.05)
            mix_into(out, bubble, i * 0.11, rng.uniform(0.4, 0.9))
        return finish_effect(lowpass(out, 2000.0), 0.7)
    sig = voice(rng, [(180.0, 700.0, 1100.0, 0.25), (120.0, 600.0, 1000.0, 0.45)])
    return finish_effect(lowpass(sig, 2500.0), 0.8)


# ---------------------------------------------------------------- aircraft loops

def helicopter_rotor(rng):
    """Two seconds of rotor: twelve blade slaps (6 a second) on a low
    chop, the tail rotor's buzz and the turbine's whine. Every tone's period
    divides the loop, the noise is cross-faded over the seam."""
    def render(seconds):
        n = samples(seconds)
        chop = lowpass(lowpass(noise(seconds, rng), 350.0), 350.0)
        slap = []
        for i in range(n):
            phase = (i * 6.0 / RATE) % 1.0
            slap.append(0.05 + math.exp(-phase * 6.0))
        body = apply(normalize(chop), slap)
        thump = apply(osc(48.0, seconds), slap)
        buzz = lowpass(osc(31.0, seconds, "saw"), 250.0)
        whine = osc(1510.0, seconds)
        return add((body, 1.0), (thump, 0.5), (buzz, 0.08), (whine, 0.02))
    return finish_loop(seamless(render, 2.0), 0.8)


def jet_engine(rng):
    """Two seconds of jet: a deep roar, the exhaust's hiss and the
    compressor's whine with a slow waver."""
    def render(seconds):
        roar = lowpass(lowpass(noise(seconds, rng), 500.0), 700.0)
        hiss = bandpass(noise(seconds, rng), 3000.0, 0.7)
        whine = osc(lambda t: 3150.0 + 12.0 * math.sin(TAU * 0.5 * t), seconds)
        harmonic = osc(6300.0, seconds)
        rumble = lowpass(lowpass(noise(seconds, rng), 90.0), 90.0)
        return add((normalize(roar), 1.0), (normalize(hiss), 0.35), (whine, 0.05), (harmonic, 0.015),
                   (normalize(rumble), 0.6))
    return finish_loop(seamless(render, 2.0), 0.8)


# ---------------------------------------------------------------- the list

# Kinds: "loop" files repeat (music, engines), "effect" files play once.
# The sound types come first, by type number (game/audio/SoundType.h order);
# content/audio/GameSounds.cpp names the same files.
SOUND_TYPES = [
    ("music_mainmenu", "loop", main_menu),
    ("music_gameplay", "loop", game_play),
    ("aircraft_siren", "effect", siren),
    ("click", "effect", click),
    ("rocket_fire", "effect", rocket_fire),
    ("cover", "effect", cover),
    ("next", "effect", next_beep),
    ("random_fire", "effect", random_fire),
    ("slide", "effect", slide),
    ("jump", "effect", jump),
    ("warning", "effect", warning),
    ("level_complete", "effect", level_complete),
    ("level_fail", "effect", level_fail),
    ("start_fire_officer", "effect", start_fire_officer),
]

KIT_SOUNDS = [
    ("kit_footstep1", "effect", lambda r: footstep(r, 1.0)),
    ("kit_footstep2", "effect", lambda r: footstep(r, 1.15)),
    ("kit_footstep3", "effect", lambda r: footstep(r, 0.9)),
    ("kit_gunshot_pistol", "effect", lambda r: shot(r, 0.3, 140.0, 4000.0, 0.18)),
    ("kit_gunshot_shotgun", "effect", lambda r: shot(r, 0.5, 80.0, 2500.0, 0.35, 0.25)),
    ("kit_gunshot_mp5", "effect", lambda r: shot(r, 0.22, 170.0, 5000.0, 0.12)),
    ("kit_gunshot_ak47", "effect", lambda r: shot(r, 0.4, 95.0, 3000.0, 0.26)),
    ("kit_gunshot_m4", "effect", lambda r: shot(r, 0.35, 120.0, 4200.0, 0.22)),
    ("kit_gunshot_sniper", "effect", lambda r: shot(r, 0.7, 70.0, 5000.0, 0.5, 0.35)),
    ("kit_gunshot_rocket", "effect", rocket_launch),
    ("kit_reload", "effect", reload_sound),
    ("kit_empty_click", "effect", empty_click),
    ("kit_ready", "effect", weapon_ready),
    ("kit_change", "effect", weapon_change),
    ("kit_sights_up", "effect", lambda r: sights(r, True)),
    ("kit_sights_down", "effect", lambda r: sights(r, False)),
    ("kit_impact", "effect", impact),
    ("kit_grenade_blast", "effect", grenade_blast),
    ("kit_death", "effect", lambda r: death(r, False)),
    ("kit_death_drown", "effect", lambda r: death(r, True)),
]

TEMPLATE_SOUNDS = [
    ("enemy_gunshot", "effect", enemy_gunshot),
    ("explosion1", "effect", lambda r: explosion(r, 1)),
    ("explosion2", "effect", lambda r: explosion(r, 2)),
    ("helicopter_rotor", "loop", helicopter_rotor),
    ("jet_engine", "loop", jet_engine),
]

ALL_SOUNDS = SOUND_TYPES + KIT_SOUNDS + TEMPLATE_SOUNDS


# ---------------------------------------------------------------- checks and output

# Limits every file must meet (the same ones the game's tests read back).
PEAK_MIN_DBFS = -12.0   # audible
PEAK_MAX_DBFS = -0.1    # never at full scale
RMS_MIN_DBFS = -36.0
RMS_MAX_DBFS = -6.0
DC_MAX = 0.002          # of full scale
END_MAX = 0.01          # a one-shot's last sample, of full scale


def quantize(signal):
    return [int(round(max(-1.0, min(1.0, s)) * 32767.0)) for s in signal]


def dbfs(x):
    return 20.0 * math.log10(max(x, 1e-9))


def check_levels(name, kind, pcm):
    """The file's levels; stops the run with the first limit it breaks."""
    n = len(pcm)
    peak = max(abs(v) for v in pcm) / 32767.0
    mean = sum(pcm) / n / 32767.0
    rms = math.sqrt(sum(v * v for v in pcm) / n) / 32767.0
    problems = []
    if not PEAK_MIN_DBFS <= dbfs(peak) <= PEAK_MAX_DBFS:
        problems.append(f"peak {dbfs(peak):.1f} dBFS")
    if not RMS_MIN_DBFS <= dbfs(rms) <= RMS_MAX_DBFS:
        problems.append(f"RMS {dbfs(rms):.1f} dBFS")
    if abs(mean) > DC_MAX:
        problems.append(f"DC offset {mean:.4f}")
    if kind == "effect" and abs(pcm[-1]) / 32767.0 > END_MAX:
        problems.append(f"ends at {pcm[-1]}")
    if kind == "loop":
        steps = sorted(abs(pcm[i + 1] - pcm[i]) for i in range(n - 1))
        seam = abs(pcm[0] - pcm[-1])
        if seam > steps[int(0.99 * (len(steps) - 1))]:
            problems.append(f"seam step {seam} is larger than 99% of the steps inside")
    if problems:
        sys.exit(f"soundgen: {name}: " + ", ".join(problems))
    return f"peak {dbfs(peak):6.1f} dBFS  RMS {dbfs(rms):6.1f} dBFS  DC {mean:+.4f}"


def write_wav(path, pcm):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack(f"<{len(pcm)}h", *pcm))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "content", "audio")
    out_dir = os.path.normpath(out_dir)
    os.makedirs(out_dir, exist_ok=True)
    total = 0
    for name, kind, make in ALL_SOUNDS:
        rng = random.Random(zlib.crc32(name.encode("ascii")))
        pcm = quantize(make(rng))
        report = check_levels(name, kind, pcm)
        path = os.path.join(out_dir, name + ".wav")
        write_wav(path, pcm)
        size = os.path.getsize(path)
        total += size
        print(f"{name:22s} {kind:6s} {len(pcm) / RATE:5.2f} s {size:7d} bytes  {report}")
    print(f"total {total} bytes")


if __name__ == "__main__":
    main()
