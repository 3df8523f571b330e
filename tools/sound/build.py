#!/usr/bin/python3
# Synthesises the game's fourteen sound effects and encodes them to res/music/*.mp3 with lame, each
# peaking near -3 dBFS after encoding; then measures every file and writes the table into
# docs/assets.md. Run through tools/art/build.sh (or alone: /usr/bin/python3 tools/sound/build.py).
import math
import os
import re
import subprocess
import sys
import tempfile
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

import synth as s  # noqa: E402

OUT = os.path.join(ROOT, "res", "music")
PEAK_DB = -3.0


def rng(seed):
    return np.random.default_rng(seed)


def button_click():
    r = rng(1)
    x = s.tone(1320, 0.07, ((1, 1.0), (2.1, 0.25)), tau=0.012, attack=0.0008)
    x = s.place(x, s.bandpass(s.noise(0.006, r), 5200, 1.0) * 0.5 * s.exp_env(s.n_of(0.006), 0.0015), 0)
    return s.finish(s.lowpass(x, 7000), fade_out=0.02)


def card_deal(seed, slide, centre, slap_at, thump_f):
    r = rng(seed)
    n = s.n_of(slide)
    swish = s.lowpass(s.bandpass(s.noise(slide, r), centre, 0.9), 9000)
    env = np.linspace(0, 1, n) ** 1.6
    x = swish * env * 0.5
    slap = s.lowpass(s.noise(0.05, r), 5200) * s.exp_env(s.n_of(0.05), 0.008)
    x = s.place(x, slap * 1.2, slap_at)
    x = s.place(x, s.thump(thump_f, 0.08, 0.6), slap_at)
    return s.finish(x, fade_out=0.03)


def card_transition_start():
    """A riffle: the deck shuffled, flicks crowding together and thinning out."""
    r = rng(4)
    x = s.silence(0.55)
    count = 26
    for i in range(count):
        u = i / (count - 1)
        at = 0.02 + 0.42 * (u ** 0.9)
        g = math.sin(math.pi * min(1.0, u * 1.05)) ** 0.6 * 0.8 + 0.2
        x = s.place(x, s.card_flick(r, r.uniform(2600, 3800), 0.028, g), at)
    bed = s.bandpass(s.noise(0.5, r), 2400, 0.7) * np.hanning(s.n_of(0.5)) * 0.25
    x = s.place(x, bed, 0.02)
    return s.finish(x, fade_out=0.06)


def card_transition_end():
    """The riffle closing up and the deck squared on the felt."""
    r = rng(5)
    x = s.silence(0.5)
    times = [0.0, 0.05, 0.09, 0.125, 0.155, 0.18, 0.2, 0.215]
    for i, at in enumerate(times):
        x = s.place(x, s.card_flick(r, 3000 - i * 80, 0.03, 0.6 + 0.05 * i), at)
    x = s.place(x, s.thump(150, 0.12, 1.0), 0.25)
    x = s.place(x, s.lowpass(s.noise(0.06, r), 2500) * s.exp_env(s.n_of(0.06), 0.012) * 0.8, 0.25)
    return s.finish(x, fade_out=0.08)


def cards_recycle():
    """Used cards swept back to the shoe: a falling swish with a few card edges in it."""
    r = rng(6)
    dur = 0.7
    n = s.n_of(dur)
    sweep = s.sweep_bandpass(s.noise(dur, r), 5500, 1100, 1.1)
    env = np.sin(np.linspace(0, math.pi, n)) ** 1.5
    x = sweep * env * 0.9
    for at in (0.08, 0.17, 0.27, 0.36, 0.44):
        x = s.place(x, s.card_flick(r, r.uniform(2500, 3500), 0.03, 0.5), at)
    return s.finish(x, fade_out=0.1)


def chip_move():
    r = rng(7)
    x = s.chip_clack(r, 1.0, 1.0, 0.1)
    x = s.place(x, s.chip_clack(r, 1.04, 0.45, 0.08), 0.045)
    return s.finish(np.concatenate([x, s.silence(0.04)]), fade_out=0.03)


def chips_cluster(seed, dur, count, spread, gain_decay=0.6):
    r = rng(seed)
    x = s.silence(dur)
    for i in range(count):
        u = (i / max(1, count - 1))
        at = spread * (u ** 1.4) + r.uniform(0, 0.012)
        g = (1.0 - gain_decay * u) * r.uniform(0.7, 1.0)
        x = s.place(x, s.chip_clack(r, r.uniform(0.9, 1.15), g, 0.09), at)
    return x


def chips_move():
    x = chips_cluster(8, 0.72, 15, 0.5)
    return s.finish(x, fade_out=0.1)


def few_chips_move():
    x = chips_cluster(10, 0.36, 4, 0.2, 0.3)
    return s.finish(x, fade_out=0.06)


def chips_to_winner():
    r = rng(9)
    x = chips_cluster(11, 1.0, 12, 0.45, 0.4) * 0.8
    # a rising glint: the pot is yours
    for i, f in enumerate((1568, 1976, 2349, 3136)):
        x = s.place(x, s.bell(f, 0.35, 0.6) * 0.28, 0.32 + i * 0.07)
    x = s.place(x, s.sparkle(r, 0.5, 8, 3000, 6000, 0.12), 0.45)
    return s.finish(x, fade_out=0.15)


def dealer_blackjack_insurance():
    """An attention chime, two notes twice: the dealer shows an ace."""
    x = s.silence(0.85)
    for i, (f, at) in enumerate(((988, 0.0), (784, 0.16), (988, 0.32), (784, 0.48))):
        g = 1.0 if i < 2 else 0.7
        x = s.place(x, s.bell(f, 0.4, 0.8) * g, at)
    x = s.place(x, s.tone(392, 0.8, ((1, 0.3), (2, 0.1)), tau=0.5, attack=0.03) * 0.5, 0.0)
    return s.finish(x, fade_out=0.12)


def _mellow(freq, dur, sag=0.0):
    t = s.seconds(dur)
    tone = s.tone(freq, dur, ((1, 1.0), (2, 0.45), (3, 0.25), (4, 0.12)), tau=dur * 0.7, attack=0.012,
                  vibrato=0.004 if dur > 0.3 else 0.0, glide=freq * (1 - sag) if sag else None)
    return s.lowpass(tone, 2200)


def game_lose():
    x = s.silence(1.15)
    notes = ((392.0, 0.0, 0.22), (329.6, 0.2, 0.22), (261.6, 0.4, 0.7))
    for i, (f, at, d) in enumerate(notes):
        x = s.place(x, _mellow(f, d, 0.03 if i == 2 else 0.0) * (1.0 if i < 2 else 1.1), at)
    x = s.place(x, _mellow(196.0, 0.7) * 0.35, 0.4)
    return s.finish(x, fade_out=0.25)


def game_win():
    r = rng(12)
    x = s.silence(1.25)
    for i, f in enumerate((523.3, 659.3, 784.0, 1046.5)):
        x = s.place(x, s.bell(f, 0.9 - i * 0.1, 1.0) * (0.8 + 0.1 * i), i * 0.085)
    for f in (523.3, 659.3, 784.0):
        x = s.place(x, s.bell(f, 0.85, 0.6) * 0.35, 0.34)
    x = s.place(x, s.sparkle(r, 0.8, 14, 2800, 6200, 0.14), 0.3)
    return s.finish(x, fade_out=0.3)


def player_21():
    r = rng(13)
    x = s.silence(0.75)
    gl = s.tone(700, 0.12, ((1, 1.0), (2, 0.3)), tau=0.2, attack=0.005, glide=1900) * 0.35
    x = s.place(x, s.fade(gl, 0.005, 0.03), 0.0)
    for i, f in enumerate((1568.0, 1975.5, 2349.3)):
        x = s.place(x, s.bell(f, 0.6, 0.9) * 0.7, 0.1 + i * 0.03)
    x = s.place(x, s.sparkle(r, 0.5, 9, 3500, 7000, 0.15), 0.15)
    return s.finish(x, fade_out=0.18)


# The order is the game's sound table (identifiers 0 to 13).
EFFECTS = [
    ("button_click.mp3", button_click, "button press: a soft wooden tock"),
    ("card_deal_1.mp3", lambda: card_deal(2, 0.13, 3400, 0.12, 190), "a card slides and lands"),
    ("card_deal_2.mp3", lambda: card_deal(3, 0.09, 4200, 0.085, 230), "a card slides and lands, variant"),
    ("card_transition_end.mp3", card_transition_end, "the riffle closes, the deck is squared"),
    ("card_transition_start.mp3", card_transition_start, "a riffle shuffle as the table opens"),
    ("cards_recycle.mp3", cards_recycle, "used cards swept back to the shoe"),
    ("chip_move.mp3", chip_move, "one chip placed or taken back"),
    ("chips_move.mp3", chips_move, "a handful of chips"),
    ("chips_to_winner.mp3", chips_to_winner, "chips pushed to the winner with a glint"),
    ("dealer_blackjack_insurance.mp3", dealer_blackjack_insurance, "attention chime: insurance is offered"),
    ("few_chips_move.mp3", few_chips_move, "three or four chips"),
    ("game_lose.mp3", game_lose, "loss sting: three falling notes"),
    ("game_win.mp3", game_win, "win flourish: rising bells and sparkle"),
    ("player_21.mp3", player_21, "bright chime for 21 or five cards"),
]


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(s.RATE)
        w.writeframes(pcm.tobytes())


def read_wav(path):
    with wave.open(path, "rb") as w:
        n, ch = w.getnframes(), w.getnchannels()
        data = np.frombuffer(w.readframes(n), dtype="<i2").astype(np.float64) / 32768.0
    return data.reshape(-1, ch)[:, 0] if ch > 1 else data


def encode(wav, mp3):
    subprocess.run(["lame", "--quiet", "-m", "m", "-b", "128", "-q", "2", "--noreplaygain", wav, mp3],
                   check=True)


def decoded_peak(mp3, tmp):
    out = os.path.join(tmp, "dec.wav")
    subprocess.run(["lame", "--quiet", "--decode", mp3, out], check=True)
    return float(np.max(np.abs(read_wav(out))))


def build_one(name, fn, tmp):
    """Encodes the effect at the gain whose decoded MP3 peaks closest to PEAK_DB. Encoding moves
    the peak of sharp transients unevenly, so a few gains near the estimate are tried."""
    x = fn()
    wav = os.path.join(tmp, name.replace(".mp3", ".wav"))
    mp3 = os.path.join(OUT, name)
    target = 10 ** (PEAK_DB / 20.0)

    def trial(gain):
        write_wav(wav, x * gain)
        encode(wav, mp3)
        return decoded_peak(mp3, tmp)

    first = trial(1.0)
    estimate = target / first
    best_gain, best_err = 1.0, abs(20 * math.log10(first / target))
    for k in range(-4, 5):
        if best_err < 0.1:
            break
        g = estimate * (1 + 0.012 * k)
        err = abs(20 * math.log10(trial(g) / target))
        if err < best_err:
            best_gain, best_err = g, err
    trial(best_gain)
    return len(x) / s.RATE


def sox_stat(path):
    """Length and peak as sox reports them ("sox f.mp3 -n stat")."""
    res = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True)
    text = res.stderr
    length = re.search(r"Length \(seconds\):\s+([0-9.]+)", text)
    amp = re.search(r"Maximum amplitude:\s+([-0-9.]+)", text)
    amn = re.search(r"Minimum amplitude:\s+([-0-9.]+)", text)
    if res.returncode != 0 or not (length and amp and amn):
        return None
    peak = max(abs(float(amp.group(1))), abs(float(amn.group(1))))
    return float(length.group(1)), 20 * math.log10(peak)


def update_docs(rows):
    doc = os.path.join(ROOT, "docs", "assets.md")
    table = ["| # | file | length (s) | peak (dBFS) | what it is |", "|---|---|---|---|---|"]
    for i, (name, length, peak, desc) in enumerate(rows):
        table.append("| %d | `%s` | %.3f | %.1f | %s |" % (i, name, length, peak, desc))
    block = "<!-- sounds:begin -->\n" + "\n".join(table) + "\n<!-- sounds:end -->"
    if not os.path.exists(doc):
        return
    with open(doc, encoding="utf-8") as f:
        text = f.read()
    if "<!-- sounds:begin -->" in text:
        text = re.sub(r"<!-- sounds:begin -->.*?<!-- sounds:end -->", lambda m: block, text, flags=re.S)
        with open(doc, "w", encoding="utf-8") as f:
            f.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    rows = []
    with tempfile.TemporaryDirectory() as tmp:
        for name, fn, desc in EFFECTS:
            dur = build_one(name, fn, tmp)
            st = sox_stat(os.path.join(OUT, name))
            if st is None:
                peak = 20 * math.log10(decoded_peak(os.path.join(OUT, name), tmp))
                st = (dur, peak)
            rows.append((name, st[0], st[1], desc))
            print("%-32s %6.3f s  peak %5.1f dBFS" % (name, st[0], st[1]))
    update_docs(rows)


if __name__ == "__main__":
    main()
