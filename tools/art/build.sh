#!/bin/sh
# Rebuilds every generated asset in res/ (sprite sheets, property lists, loose pictures, title parts,
# font copy, sound effects, the screen layouts in res/csb/, the sample promotion site in
# tools/promo-site/) plus tools/art/frames.md, docs/contact-sheet.png, the desktop icon
# (tools/desktop/blackjack.png) and the tables in docs/assets.md. Needs only Debian packages:
# python3-cairo, python3-pil, python3-numpy, fonts-dejavu-core, lame, sox (libsox-fmt-mp3 for the MP3
# measurements).
set -eu
cd "$(dirname "$0")/../.."
# Debian's interpreter, not a pyenv or venv one that lacks the Debian modules.
PY=/usr/bin/python3
export PYTHONDONTWRITEBYTECODE=1
"$PY" tools/art/build.py
"$PY" tools/art/coach_art.py
"$PY" tools/art/icon.py
"$PY" tools/sound/build.py
"$PY" tools/art/layouts.py
"$PY" tools/art/promo_site.py
