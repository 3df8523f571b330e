# One picture the generator makes: its frame name, the image, what it is for, and, for pictures meant
# to be stretched, the nine-slice centre that layouts should use.
from dataclasses import dataclass
from typing import Optional, Tuple

from PIL import Image


@dataclass
class Frame:
    name: str                 # sprite-frame name, e.g. "game_card_back.png"
    image: Image.Image        # RGBA, one pixel per design unit
    desc: str                 # what it is for (goes into tools/art/frames.md)
    center: Optional[Tuple[int, int, int, int]] = None  # nine-slice centre x, y, w, h (frame pixels)
    trim: bool = True         # allow trimming of transparent borders in the sheet
    rotate: bool = False      # store turned 90 degrees clockwise whatever the packer prefers

    @property
    def size(self):
        return self.image.size
