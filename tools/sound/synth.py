# Small synthesis kit for the game's sound effects: noise and tones, envelopes, biquad filters and the
# building blocks (card flick, chip clack, bell) that the effects are made of. Mono, 44.1 kHz, floats.
import math

import numpy as np

RATE = 44100


def n_of(dur):
    """Samples in `dur` seconds."""
    return int(round(dur * RATE))


def seconds(n):
    return np.arange(n_of(n)) / RATE


def silence(dur):
    return np.zeros(n_of(dur))


def place(out, x, at):
    """Mixes x into out starting at `at` seconds (out grows if needed)."""
    i = int(round(at * RATE))
    end = i + len(x)
    if end > len(out):
        out = np.concatenate([out, np.zeros(end - len(out))])
    out[i:end] += x
    return out


def fade(x, fade_in=0.003, fade_out=0.02):
    """Raised-cosine fades at both ends, so no effect starts or stops with a click."""
    x = x.copy()
    n_in = max(1, n_of(fade_in))
    n_out = max(1, n_of(fade_out))
    n_in, n_out = min(n_in, len(x)), min(n_out, len(x))
    x[:n_in] *= 0.5 - 0.5 * np.cos(np.linspace(0, math.pi, n_in))
    x[len(x) - n_out:] *= 0.5 + 0.5 * np.cos(np.linspace(0, math.pi, n_out))
    return x


def exp_env(n, tau, attack=0.001):
    t = np.arange(n) / RATE
    env = np.exp(-t / tau)
    na = max(1, n_of(attack))
    env[:na] *= np.linspace(0, 1, na)
    return env


def noise(dur, rng):
    return rng.uniform(-1.0, 1.0, n_of(dur))


# ---- biquad filters (RBJ cookbook) ------------------------------------------------------------------

def _biquad(x, b0, b1, b2, a0, a1, a2):
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    y = np.empty_like(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, v
        y2, y1 = y1, out
        y[i] = out
    return y


def _coeffs(kind, f, q):
    w = 2 * math.pi * f / RATE
    cw, sw = math.cos(w), math.sin(w)
    alpha = sw / (2 * q)
    if kind == "lp":
        return ((1 - cw) / 2, 1 - cw, (1 - cw) / 2, 1 + alpha, -2 * cw, 1 - alpha)
    if kind == "hp":
        return ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2, 1 + alpha, -2 * cw, 1 - alpha)
    if kind == "bp":
        return (alpha, 0.0, -alpha, 1 + alpha, -2 * cw, 1 - alpha)
    raise ValueError(kind)


def lowpass(x, f, q=0.707):
    return _biquad(x, *_coeffs("lp", f, q))


def highpass(x, f, q=0.707):
    return _biquad(x, *_coeffs("hp", f, q))


def bandpass(x, f, q=1.0):
    return _biquad(x, *_coeffs("bp", f, q))


def sweep_bandpass(x, f0, f1, q=1.2, block=256):
    """A band-pass whose centre glides exponentially from f0 to f1 over the sound."""
    y = np.empty_like(x)
    state = [0.0, 0.0, 0.0, 0.0]
    n = len(x)
    for s in range(0, n, block):
        frac = s / max(1, n - 1)
        f = f0 * (f1 / f0) ** frac
        b0, b1, b2, a0, a1, a2 = _coeffs("bp", f, q)
        b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
        x1, x2, y1, y2 = state
        for i in range(s, min(n, s + block)):
            v = x[i]
            out = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1 = x1, v
            y2, y1 = y1, out
            y[i] = out
        state = [x1, x2, y1, y2]
    return y


# ---- building blocks --------------------------------------------------------------------------------

def tone(freq, dur, partials=((1, 1.0),), tau=None, attack=0.004, vibrato=0.0, vib_rate=5.5, glide=None):
    """Additive tone: partials are (ratio, gain); each higher partial decays faster."""
    t = seconds(dur)
    f = np.full_like(t, float(freq))
    if glide is not None:
        f = freq * (glide / freq) ** (t / dur)
    if vibrato:
        f = f * (1 + vibrato * np.sin(2 * math.pi * vib_rate * t))
    phase = 2 * math.pi * np.cumsum(f) / RATE
    out = np.zeros_like(t)
    for k, (ratio, gain) in enumerate(partials):
        env = exp_env(len(t), (tau or dur) / (1 + 0.6 * k), attack)
        out += gain * np.sin(ratio * phase) * env
    # every note dies away to silence before it ends, or its cut-off would click
    return fade(out, attack, min(0.06, dur * 0.35))


def bell(freq, dur, bright=1.0):
    """A soft metallic bell: a sine with gently inharmonic partials."""
    return tone(freq, dur, ((1, 1.0), (2.0, 0.35 * bright), (2.76, 0.22 * bright), (5.4, 0.08 * bright)),
                tau=dur * 0.38, attack=0.002)


def chip_clack(rng, pitch=1.0, gain=1.0, dur=0.09):
    """Two clay chips striking: a few short resonant modes over a noise tick."""
    n = n_of(dur)
    t = np.arange(n) / RATE
    out = np.zeros(n)
    for f, g, tau in ((2450, 0.8, 0.018), (3900, 0.6, 0.012), (5600, 0.35, 0.008), (7300, 0.2, 0.005)):
        ff = f * pitch * rng.uniform(0.97, 1.03)
        out += g * np.sin(2 * math.pi * ff * t + rng.uniform(0, 6.28)) * np.exp(-t / tau)
    tick = bandpass(noise(dur, rng), 4200 * pitch, 0.9) * np.exp(-t / 0.003)
    out += 1.6 * tick
    return out * gain


def card_flick(rng, centre=3200, dur=0.03, gain=1.0):
    """The edge of one card snapping past the thumb."""
    n = n_of(dur)
    t = np.arange(n) / RATE
    return bandpass(noise(dur, rng), centre, 1.4) * np.exp(-t / (dur * 0.25)) * gain


def thump(freq=170, dur=0.09, gain=1.0):
    t = seconds(dur)
    f = freq * (0.7 + 0.3 * np.exp(-t / 0.02))
    phase = 2 * math.pi * np.cumsum(f) / RATE
    return np.sin(phase) * exp_env(len(t), 0.025, 0.001) * gain


def sparkle(rng, dur=0.6, count=10, lo=2600, hi=5200, gain=0.3):
    out = silence(dur)
    for i in range(count):
        at = rng.uniform(0, dur * 0.75)
        f = rng.uniform(lo, hi)
        out = place(out, bell(f, 0.18, 0.4) * gain * rng.uniform(0.5, 1.0), at)
    return out[: n_of(dur)]


def finish(x, peak_db=-3.0, fade_in=0.002, fade_out=0.03, hp=35.0):
    x = highpass(x, hp, 0.6)
    x = fade(x, fade_in, fade_out)
    peak = np.max(np.abs(x))
    target = 10 ** (peak_db / 20.0)
    return x * (target / peak) if peak > 0 else x
