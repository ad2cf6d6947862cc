#!/usr/bin/env python3
"""Synthesises the app's sound effects into content/assets/sounds/.

All sounds are made here from sine sweeps, envelopes and filtered noise, so
they are original to the project. Output: 16-bit PCM mono WAV, 22050 Hz.
The noise is seeded, so every run writes the same files.
Usage: python3 content/tools/make_sounds.py
"""

import math
import os
import random
import struct
import wave

RATE = 22050
OUT_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def frames(seconds):
    return int(seconds * RATE)


def envelope(n, attack, decay_rate):
    """Fast linear attack (seconds), then exponential decay (per second)."""
    a = max(1, frames(attack))
    return [(i / a) if i < a else math.exp(-decay_rate * (i - a) / RATE) for i in range(n)]


def sweep(n, f0, f1, curve=1.0):
    """Sine whose frequency glides from f0 to f1; curve < 1 glides early."""
    out, phase = [], 0.0
    for i in range(n):
        t = (i / max(1, n - 1)) ** curve
        phase += 2 * math.pi * (f0 + (f1 - f0) * t) / RATE
        out.append(math.sin(phase))
    return out


def noise(n, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1.0, 1.0) for _ in range(n)]


def bandpass(signal, centre, q=1.5):
    """Zero-delay-feedback state-variable band-pass (stable for any setting);
    centre may be a number or a per-sample list."""
    ic1 = ic2 = 0.0
    k = 1.0 / q
    out = []
    for i, x in enumerate(signal):
        fc = centre[i] if isinstance(centre, list) else centre
        g = math.tan(math.pi * min(fc, 0.45 * RATE) / RATE)
        a1 = 1.0 / (1.0 + g * (g + k))
        a2 = g * a1
        a3 = g * a2
        v3 = x - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2 * v1 - ic1
        ic2 = 2 * v2 - ic2
        out.append(v1 * k)   # unity gain at the centre
    return out


def lowpass(signal, cutoff):
    a = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y, out = 0.0, []
    for x in signal:
        y += a * (x - y)
        out.append(y)
    return out


def mix(*signals):
    n = max(len(s) for s in signals)
    return [sum(s[i] for s in signals if i < len(s)) for i in range(n)]


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def scale(signal, k):
    return [x * k for x in signal]


def write(name, signal, peak=0.7):
    # short fades against clicks at the ends, then normalise
    fade = frames(0.004)
    signal = list(signal)
    for i in range(min(fade, len(signal))):
        signal[i] *= i / fade
        signal[-1 - i] *= i / fade
    top = max(abs(x) for x in signal) or 1.0
    data = b"".join(struct.pack("<h", int(round(x / top * peak * 32767))) for x in signal)
    path = os.path.join(OUT_DIR, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    print(f"{name}: {len(signal) / RATE:.2f} s, {os.path.getsize(path)} bytes")


def fill():
    """A soft bloop: a rounded tone that bends upwards, like a drop landing."""
    n = frames(0.32)
    tone = mix(sweep(n, 260, 720, curve=0.5), scale(sweep(n, 520, 1440, curve=0.5), 0.18))
    write("fill.wav", mul(tone, envelope(n, 0.012, 11)), peak=0.6)


def stamp():
    """A cheerful pop followed by a short springy boing."""
    n = frames(0.5)
    pop = mul(bandpass(noise(frames(0.03), 11), 1800, q=2), envelope(frames(0.03), 0.001, 140))
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 330 + 140 * math.exp(-9 * t) + 40 * math.sin(2 * math.pi * 13 * t) * math.exp(-6 * t)
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) + 0.25 * math.sin(2 * phase))
    boing = mul(out, envelope(n, 0.008, 7))
    write("stamp.wav", mix(scale(pop, 4.0), [0.0] * frames(0.01) + boing), peak=0.65)


def click():
    """A short, clean UI tap."""
    n = frames(0.07)
    tone = mul(sweep(n, 1500, 900), envelope(n, 0.001, 70))
    tick = mul(bandpass(noise(frames(0.01), 21), 3500, q=1.2), envelope(frames(0.01), 0.0005, 400))
    write("click.wav", mix(tone, scale(tick, 0.6)), peak=0.55)


def line():
    """A soft crayon scratch: band-passed noise that swells and fades."""
    n = frames(0.26)
    grain = bandpass(noise(n, 31), [2200 + 900 * math.sin(i / n * math.pi) for i in range(n)], q=0.9)
    shape = [math.sin(math.pi * i / n) ** 1.5 for i in range(n)]
    rasp = [1 + 0.35 * math.sin(2 * math.pi * 38 * i / RATE) for i in range(n)]
    write("line.wav", mul(mul(grain, shape), rasp), peak=0.35)


def undo():
    """A short reverse swoosh: the sound swells instead of fading."""
    n = frames(0.3)
    centre = [600 + 2400 * (i / n) ** 2 for i in range(n)]
    whoosh = bandpass(noise(n, 41), centre, q=1.1)
    rise = [(i / n) ** 2.2 for i in range(n)]
    tone = scale(mul(sweep(n, 900, 420), rise), 0.25)
    tail = frames(0.02)
    cut = [1.0] * (n - tail) + [1 - k / tail for k in range(tail)]
    write("undo.wav", mul(mix(mul(whoosh, rise), tone), cut), peak=0.5)


def clear():
    """A gentle sweep of a broom: noise whose band glides from high to low."""
    n = frames(0.75)
    centre = [3600 * math.exp(-2.6 * i / n) + 300 for i in range(n)]
    swish = bandpass(noise(n, 51), centre, q=0.8)
    shape = [math.sin(math.pi * min(1.0, i / (0.8 * n))) ** 0.8 * (1 - 0.6 * i / n) for i in range(n)]
    write("clear.wav", lowpass(mul(swish, shape), 5000), peak=0.45)


def page():
    """A paper flip: a quick crinkle, then a soft flap of air."""
    n = frames(0.3)
    crinkle = bandpass(noise(n, 61), 3800, q=0.8)
    rnd = random.Random(62)
    wobble, g = [], 1.0
    for _ in range(n):          # slowly wandering loudness, like paper creasing
        g += 0.02 * (rnd.uniform(0.3, 1.7) - g)
        wobble.append(g)
    first = [math.exp(-((i / RATE - 0.045) / 0.03) ** 2) for i in range(n)]
    flap = bandpass(noise(n, 63), 800, q=0.9)
    flap_env = [0.8 * math.exp(-((i / RATE - 0.15) / 0.05) ** 2) for i in range(n)]
    write("page.wav", mix(mul(mul(crinkle, wobble), first), mul(flap, flap_env)), peak=0.5)


def shutter():
    """A camera shutter: a sharp click, a brief rattle of the blades, a softer second click."""
    def burst(seconds, seed, centre, q, decay):
        n = frames(seconds)
        return mul(bandpass(noise(n, seed), centre, q=q), envelope(n, 0.0005, decay))

    def at(seconds, signal):
        return [0.0] * frames(seconds) + signal

    first = mix(burst(0.03, 71, 3000, 1.3, 180), scale(mul(sweep(frames(0.04), 220, 110), envelope(frames(0.04), 0.001, 90)), 0.5))
    n = frames(0.07)
    rattle = mul(bandpass(noise(n, 72), 1700, q=2.5), [0.35 * math.sin(math.pi * i / n) * (1 + 0.6 * math.sin(2 * math.pi * 90 * i / RATE)) for i in range(n)])
    second = mix(burst(0.025, 73, 2100, 1.2, 220), scale(mul(sweep(frames(0.03), 180, 100), envelope(frames(0.03), 0.001, 120)), 0.4))
    tail = [0.0] * frames(0.26)
    write("shutter.wav", mix(first, at(0.018, rattle), at(0.1, scale(second, 0.7)), tail), peak=0.6)


if __name__ == "__main__":
    os.makedirs(OUT_DIR, exist_ok=True)
    fill()
    stamp()
    click()
    line()
    undo()
    clear()
    page()
    shutter()
