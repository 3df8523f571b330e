#!/usr/bin/python3
# Writes the ten screen layouts in res/csb/ (our JSON layout format, docs/layout-format.md) from one
# place, so that every screen shares the same font, text colours and button habits. Run on its own
# (`/usr/bin/python3 tools/art/layouts.py`) or through tools/art/build.sh.
import json
import os
import sys

from PIL import ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "res", "csb")
FONT_FILE = os.path.join(ROOT, "res", "fonts", "aparajb.ttf")

W, H = 1280, 720

# ---- the house style ------------------------------------------------------------------------------

FONT = "aparajb.ttf"
CREAM = [255, 244, 214, 255]
GOLD = [255, 214, 102, 255]
WHITE = [255, 255, 255, 255]
SLOT_GREEN = [0, 142, 1, 255]
INK = [44, 18, 6, 255]          # outline of texts over busy pictures
FELT_INK = [8, 46, 24, 255]     # outline of texts on the felt
SHADE = [0, 0, 0]

_measure_cache = {}


def text_width(s, size):
    """Width in design units of one line of `s` in the game's font (PIL measures as SDL_ttf does)."""
    f = _measure_cache.get(size)
    if f is None:
        f = _measure_cache[size] = ImageFont.truetype(FONT_FILE, int(size))
    return f.getlength(s)


# ---- node constructors ----------------------------------------------------------------------------

def _num(v):
    """Whole numbers as integers, others to one decimal, so the files read cleanly."""
    if isinstance(v, float):
        v = round(v, 1)
        return int(v) if v.is_integer() else v
    return v


def _node(type_, name=None, pos=None, children=None, **props):
    n = {"type": type_}
    if name:
        n["name"] = name
    if pos is not None:
        n["position"] = [_num(v) for v in pos]
    for k, v in props.items():
        if v is not None:
            n[k] = v
    if children:
        n["children"] = children
    return n


def frame(name):
    return {"frame": name}


def file_(name):
    return {"file": name}


def node(name=None, pos=(0, 0), children=None, **kw):
    return _node("Node", name, pos, children, **kw)


def armature(name, armature_name, animation, pos, **kw):
    return _node("Armature", name, pos, None, armature=armature_name, animation=animation, **kw)


def sprite(name, image, pos, children=None, **kw):
    return _node("Sprite", name, pos, children, image=image, **kw)


def scale9(name, image, pos, size, caps, children=None, **kw):
    return _node("Scale9Sprite", name, pos, children, image=image, size=list(size), capInsets=list(caps), **kw)


def image(name, picture, pos, children=None, size=None, caps=None, **kw):
    extra = {}
    if size is not None:
        extra["size"] = list(size)
    if caps is not None:
        extra["scale9Enabled"] = True
        extra["capInsets"] = list(caps)
    return _node("ImageView", name, pos, children, image=picture, **extra, **kw)


def text(name, s, pos, size, color=CREAM, outline=None, children=None, **kw):
    t = {"text": s, "font": FONT, "fontSize": size, "textColor": list(color)}
    if outline is not None:
        t["outline"] = {"color": list(outline[0]), "width": outline[1]}
    return _node("Text", name, pos, children, **t, **kw)


def button(name, normal, pos, children=None, pressed=None, zoom=1.0, **kw):
    b = {"normal": normal}
    if pressed is not None:
        b["pressed"] = pressed
    b["pressedZoom"] = zoom
    return _node("Button", name, pos, children, **b, **kw)


def layout(name, pos, size, children=None, **kw):
    return _node("Layout", name, pos, children, size=list(size), **kw)


def shelter(name, pos=(0, 0), opacity=150):
    """A full-screen dim that swallows every touch that reaches it."""
    return layout(name, pos, (W, H), backgroundColor=SHADE, backgroundOpacity=opacity, touchEnabled=True)


def root(children):
    return {"version": 1, "root": node("root", (0, 0), children, size=[W, H])}


# ---- shared pieces --------------------------------------------------------------------------------

STAT_GROUPS = [
    ("totalTime", "Total Time", "00:00:00"),
    ("totalBet", "Total Bet", "$0"),
    ("highestCash", "Highest Cash", "$2000"),
    ("averageBet", "Average Bet", "$0"),
    ("winRatio", "Win Ratio", "0.0%"),
    ("blackjackRatio", "Blackjack Ratio", "0.0%"),
    ("surrenderRatio", "Surrender Ratio", "0.0%"),
    ("splitRatio", "Split Ratio", "0.0%"),
    ("doubledownRatio", "Double Down Ratio", "0.0%"),
    ("pushRatio", "Push Ratio", "0.0%"),
    ("bestWinStreak", "Best Win Streak", "0"),
    ("highestWinCash", "Highest Win", "$0"),
]


STAT_ROW_W = 400


def stat_group(group, caption, value, pos, caption_size=21, value_size=24):
    """One statistic row: icon, caption on the left, the value right-aligned in numText."""
    return image(group, frame("dialog_stat_row.png"), pos, size=(STAT_ROW_W, 56), caps=(56, 14, 280, 28), children=[
        sprite("icon", frame("dialog_stat_icon_%s.png" % group), (28, 28)),
        text("caption", caption, (60, 28), caption_size, CREAM, anchor=[0, 0.5]),
        text("numText", value, (STAT_ROW_W - 16, 28), value_size, GOLD, anchor=[1, 0.5]),
    ])


def stat_grid(x_left, x_right, y_top, step):
    rows = []
    for i, (group, caption, value) in enumerate(STAT_GROUPS):
        col, row = i % 2, i // 2
        rows.append(stat_group(group, caption, value, (x_left if col == 0 else x_right, y_top - row * step)))
    return rows


def back_button(pos):
    """Round button face with an upright arrow; the screens flip both for the pressed look."""
    return button("backButton", frame("dialog_round_button.png"), pos,
                  children=[sprite("icon", frame("dialog_icon_back.png"), (48, 48))])


# ---- the table ------------------------------------------------------------------------------------

# Fixed by the table code: cards stand on circles of radius 200 around (640, 210) for the dealer and
# (640, -50) for the player; new cards leave the shoe, lost chips fly to the tray.
PLAYER_CENTRE = (640, -50)
SHOE = (1210, 440)
TRAY = (134, 510)
# Chosen here, so that nothing the table shows covers the felt's printing or another display at any
# moment of a game (tests/table checks the boxes):
# - the count displays stand in the band between the player's card tops (y 352) and the dealer's
#   card bottoms (y 405): the player's just right of the hand's top, its banner running right of it
#   and short of the shoe; the split hands' at x 380 and 800, which is where they are dealt;
# - the dealer's slot stands left of the dealer's cards, above the printed house rules;
# - the bet spot lies top right, between the dealer's cards and the shoe, more than 150 units from
#   every rack chip (closer, a release on the rack would take a chip back instead of betting one);
#   the bet text sits under it, and the chips dealt go to the player's display + (-180, -110), left
#   of the player's cards;
# - the house rules are printed on the felt left of the hands (backgrounds.RULES_BOX).
PLAYER_DISPLAY = (700, 378)
DEALER_SLOT = (430, 500)
COUNT_Y = 378
SPLIT_X = (380, 800)
BET_SPOT = (950, 510)
BET_TEXT = (950, 392)
RACK = (640, 86)
BANNER_FONT = 18
WIN_POPUP = (232, 196)
LEVEL_UP = (1030, 500)
SLOT_HOME = (90, 0)


def count_slot(name, pos, value="0"):
    return sprite(name, frame("game_slot.png"), pos, children=[
        sprite("frame", frame("game_slot_green_frame.png"), (29, 31)),
        text("numText", value, (29, 31), 30, SLOT_GREEN),
    ])


def count_display(name, pos, bar_scale, visible=True):
    """A hand's value: its light (21 and five cards), the result banner and the slot over the banner's
    left end. The table shrinks a split hand's banner to 0.7 and the slot then covers a little more of
    its text, so the split banners' text leans right."""
    lean = [0.5, 0.5] if bar_scale == 1.0 else [0.44, 0.5]
    return node(name, pos, visible=visible, children=[
        sprite("light", frame("game_count_light.png"), SLOT_HOME, visible=False),
        image("bar", frame("game_result_bar.png"), (100, 0), size=(200, 58), caps=(30, 14, 140, 30),
              anchor=[0, 0.5], scale=bar_scale, visible=False, children=[
                  text("text", "You Won!", (95, 29), BANNER_FONT, WHITE, outline=(INK, 2), anchor=lean),
              ]),
        count_slot("slot", SLOT_HOME),
    ])


def game_scene():
    game_node = node("gameNode", (0, 0), size=[W, H], children=[
        node("chipNode", RACK, z=1, children=[
            scale9("rack", frame("game_chip_rack.png"), (0, 0), (900, 136), (40, 30, 920, 70)),
        ]),
        text("betChipMoneyNumText", "$0", BET_TEXT, 36, GOLD, outline=(FELT_INK, 3), visible=False),
        count_display("playerPokerCountNode", PLAYER_DISPLAY, 1.0, visible=False) | {"z": 3},
        count_slot("computerPokerCountSlot", DEALER_SLOT) | {"z": 3, "visible": False},
        node("splitNode", (0, 0), z=3, visible=False, children=[
            count_display("pokerCountNode1", (SPLIT_X[0], COUNT_Y), 0.7),
            count_display("pokerCountNode2", (SPLIT_X[1], COUNT_Y), 0.7),
            sprite("arrow", frame("game_split_arrow.png"), (SPLIT_X[0], 430), visible=False),
        ]),
        sprite("showHand", frame("game_show_hand.png"), (PLAYER_CENTRE[0], 260), opacity=0, z=4),
        sprite("getAllChips", frame("game_get_all_chips.png"), BET_SPOT, scale=0, z=4),
    ])
    return root([
        sprite("bg", file_("bg_table.png"), (W / 2, H / 2), children=[
            sprite("chipTray", frame("game_chip_tray.png"), TRAY),
            sprite("betSpot", frame("game_bet_spot.png"), BET_SPOT, scale=0.9),
            sprite("shoe", frame("game_shoe.png"), SHOE),
            game_node,
        ]),
    ])


# The key each action button answers to, shown small and quiet under the pill (on the rail for the
# bottom row) once a keyboard has been used in the run; the insurance answers have theirs beside
# them, as the screen's edge is right under them.
ACTION_W = 176                 # the action buttons' pictures (tools/art/function_art.py)
ANSWER_W, ANSWER_H = 150, 70   # the insurance answers'
KEY_CAPTION_SIZE = 18
KEY_CAPTION_OPACITY = 170


def key_caption(s, pos):
    return text("keyText", s, pos, KEY_CAPTION_SIZE, CREAM, outline=(INK, 1), opacity=KEY_CAPTION_OPACITY,
                visible=False)


def function_layer():
    action = [("dealButton", "deal", (1180, 86), "ENTER"),
              ("surrenderButton", "surrender", (258, 58), "R"),
              ("doubleButton", "double", (450, 58), "D"),
              ("hitButton", "hit", (640, 58), "H"),
              ("standButton", "stand", (830, 58), "S"),
              ("splitButton", "split", (1022, 58), "P")]
    return root([
        image("topBar", frame("function_top_bar.png"), (W / 2, H - 46), children=[
            button("homeButton", frame("function_button_home.png"), (52, 46)),
            button("soundButton", frame("function_button_sound.png"), (138, 46), children=[
                sprite("ban", frame("function_icon_ban.png"), (38, 38), visible=False),
            ]),
            sprite("levelBadge", frame("function_level_bg.png"), (230, 46)),
            text("levelText", "1", (230, 44), 26, INK[:3] + [255]),
            sprite("levelTrack", frame("function_level_bar_bg.png"), (270, 46), anchor=[0, 0.5]),
            node("progressBarPosNode", (274, 46)),
            image("moneyBar", frame("function_money_bar.png"), (700, 46), size=(200, 54), caps=(64, 12, 108, 30),
                  children=[text("numText", "2,000", (130, 27), 28, WHITE, outline=(INK, 2))]),
            button("shopButton", frame("function_button_shop.png"), (1228, 46)),
        ]),
        node("gameButtonNode", (0, 0), children=[
            button(name, frame("function_button_%s.png" % pic), pos, visible=False,
                   children=[key_caption(key, (ACTION_W / 2, -1))])
            for name, pic, pos, key in action
        ]),
        node("buyInsuranceNode", (W / 2, 0), visible=False, children=[
            image("bar", frame("function_insurance_bar.png"), (0, 112), size=(620, 64), caps=(22, 20, 196, 24)),
            text("text", "Do you use $50 to buy insurance?", (0, 112), 26, CREAM),
            button("yesButton", frame("function_button_yes.png"), (-100, 40),
                   children=[key_caption("Y", (-12, ANSWER_H / 2))]),
            button("noButton", frame("function_button_no.png"), (100, 40),
                   children=[key_caption("N", (ANSWER_W + 12, ANSWER_H / 2))]),
        ]),
        # The win pop-up stands on the felt left of the player's hand, below the printed rules, so the
        # winning cards and their banner stay in sight (it never shows after a split, whose first
        # hand lies there); the level-up bonus shows top right, over the bet spot (empty once the
        # cards are dealt), clear of both split hands and of the win pop-up.
        node("winNode", WIN_POPUP, visible=False, children=[
            sprite("light", frame("function_win_light.png"), (0, 0)),
            sprite("bg", frame("function_win_bg.png"), (0, 0), children=[
                text("numText", "$100", (200, 60), 40, GOLD, outline=(INK, 3)),
            ]),
        ]),
        sprite("levelUpBar", frame("function_levelup_bar.png"), LEVEL_UP, visible=False, children=[
            text("text1", "Level 2 Bouns:", (260, 82), 30, CREAM, outline=(INK, 2)),
            text("text2", "$200", (260, 48), 32, GOLD, outline=(INK, 2)),
        ]),
        sprite("noBlackjackBar", frame("function_noblackjack_bar.png"), (W / 2, 500), visible=False),
    ])


def close_game_dialog_layer():
    pw, ph = 920, 604
    bx, by = W / 2, 356
    return root([
        image("bg", frame("dialog_panel.png"), (bx, by), size=(pw, ph), caps=(60, 60, 60, 60), children=[
            shelter("shelter", (-(bx - pw / 2), -(by - ph / 2)), 160) | {"z": -1},
            sprite("title", frame("dialog_title_quit.png"), (pw / 2, ph - 14)),
            text("text", "Sure You Want to Quit? (Cash:$2,000)", (pw / 2, ph - 92), 30, CREAM,
                 hAlign="center", wrapWidth=820),
            *stat_grid(pw / 2 - 210, pw / 2 + 210, ph - 160, 60),
            button("yesButton", frame("dialog_button_yes.png"), (pw / 2 - 150, 62), zoom=1.05),
            button("noButton", frame("dialog_button_no.png"), (pw / 2 + 150, 62), zoom=1.05),
        ]),
    ])


# ---- the menu screens -----------------------------------------------------------------------------

def loading_scene():
    # The sheets are not loaded yet while this shows: pictures by file only.
    return root([
        sprite("bg", file_("bg_loading.png"), (W / 2, H / 2), children=[
            sprite("loadingBarBg", file_("loading_bar_bg.png"), (W / 2, 150)),
            _node("LoadingBar", "loadingBar", (W / 2, 150), image=file_("loading_bar.png"), percent=0,
                  direction="left"),
            text("loadingText", "Shuffling the cards...", (W / 2, 98), 26, CREAM, outline=(INK, 2)),
        ]),
    ])


def round_button(name, icon, pos, extra=(), **kw):
    return button(name, frame("home_round_button.png"), pos, children=[
        sprite("icon", frame(icon), (52, 52)), *extra], **kw)


MENU_X = 1204


def home_scene():
    setting = (MENU_X, 646)
    menu = [("statisticsButton", "home_icon_statistics.png", (MENU_X, 530)),
            ("moreGameButton", "home_icon_more_game.png", (MENU_X, 418)),
            ("soundButton", "home_icon_sound.png", (MENU_X, 306)),
            ("helpButton", "home_icon_help.png", (MENU_X, 194))]
    menu_buttons = []
    for name, icon, pos in menu:
        extra = [sprite("ban", frame("home_icon_ban.png"), (52, 52), visible=False)] if name == "soundButton" else []
        # Hidden and transparent, as the screen leaves them when it closes the menu.
        menu_buttons.append(round_button(name, icon, pos, extra, visible=False, opacity=0))
    daily = (W / 2, 392)
    return root([
        sprite("bg", file_("bg_home.png"), (W / 2, H / 2), children=[
            # The title animation, loaded by the loading screen; its looping "idle" plays at once.
            armature("homeTitle", "homeTitle", "idle", (W / 2, 468), anchor=[0.5, 0.5]),
            sprite("shopLight", frame("home_shop_light.png"), (210, 236)),
            button("shopButton", frame("home_shop_button.png"), (210, 236)),
            button("onlineButton", frame("home_online_button.png"), (1040, 236)),
            button("startButton", frame("home_play_button_normal.png"), (W / 2, 214), children=[
                sprite("light", frame("home_play_light.png"), (200, 70), z=-1),
                sprite("icon", frame("home_play_icon.png"), (80, 70)),
            ]),
            round_button("gameCenterButton", "home_icon_game_center.png", (76, 646)),
            node("functionNode", (0, 0), visible=False, children=[
                # Drops from the setting button: the opened menu reads as one column under it.
                scale9("shelter", frame("home_shelter.png"), (MENU_X, 418), (132, 576), (45, 45, 50, 50), opacity=0),
                *menu_buttons,
            ]),
            # After the menu, so that it stays on top of the opened column and the buttons fly out from
            # under it.
            round_button("settingButton", "home_icon_setting.png", setting),
            node("dailyRewardsNode", (0, 0), visible=False, children=[
                shelter("dim", (0, 0), 140),
                sprite("light", frame("home_daily_light.png"), daily),
                sprite("panel", frame("home_daily_bg.png"), daily),
                # The amount sits on the panel's plate, 119 above the panel's bottom edge.
                text("text", "$2,000", (daily[0], daily[1] - 180 + 119), 52, GOLD, outline=(INK, 3)),
                button("collectButton", frame("home_collect_button.png"), (W / 2, daily[1] - 200)),
            ]),
        ]),
    ])


def shop_scene():
    tiles_y = 370
    gap = (W - 300 - 3 * 250) / 5
    video_x = gap + 150
    buy_x = [gap * (i + 2) + 300 + 250 * i + 125 for i in range(3)]
    prices = ["$0.99", "$2.99", "$7.99"]
    content_size = 28
    content = "Waiting      secs to get $100 bonus."
    gap_x = text_width("Waiting ", content_size) + text_width("     ", content_size) / 2
    buys = [button("buy%dButton" % (i + 1), frame("shop_buy%d_button.png" % (i + 1)), (buy_x[i], tiles_y), children=[
        text("priceText", prices[i], (125, 51), 30, WHITE, outline=(INK, 2)),
    ]) for i in range(3)]
    return root([
        image("bg", file_("bg_menu.png"), (W / 2, H / 2), touchEnabled=True, children=[
            image("topBar", frame("shop_top_bar.png"), (W / 2, H - 48), children=[
                sprite("title", frame("shop_title.png"), (W / 2, 48)),
                image("moneyBar", frame("shop_money_bar.png"), (30, 48), size=(220, 58), caps=(66, 14, 124, 30),
                      anchor=[0, 0.5], children=[text("numText", "$2,000", (140, 29), 28, WHITE, outline=(INK, 2))]),
                button("closeButton", frame("shop_close_button.png"), (W - 58, 48)),
            ]),
            sprite("videoLight", frame("shop_video_light.png"), (video_x, tiles_y)),
            button("videoButton", frame("shop_video_button.png"), (video_x, tiles_y), children=[
                text("numText", "+$1,000", (150, 51), 32, GOLD, outline=(INK, 2)),
            ]),
            *buys,
            image("freeNode", frame("shop_free_bg.png"), (W / 2, 164), size=(660, 84), caps=(30, 20, 580, 44),
                  visible=False, children=[
                      text("contentText", content, (330, 42), content_size, CREAM, children=[
                          text("timeText", "30", (round(gap_x, 1), 17), content_size, GOLD),
                      ]),
                  ]),
            button("moreGameButton", frame("shop_more_game_button.png"), (W / 2, 64)),
        ]),
    ])


def statistics_scene():
    pw, ph = 1000, 600
    return root([
        sprite("backdrop", file_("bg_menu.png"), (W / 2, H / 2)),
        image("shelter", frame("dialog_panel.png"), (W / 2, 340), size=(pw, ph), caps=(60, 60, 60, 60), children=[
            sprite("title", frame("dialog_title_statistics.png"), (pw / 2, ph - 6)),
            back_button((34, ph - 34)),
            *stat_grid(pw / 2 - 215, pw / 2 + 215, ph - 110, 72),
            # The bottom line: the note under the left column, the coach's switch under the right.
            text("footer", "Every hand you play counts, split hands twice.", (pw / 2 - 215, 58), 18, CREAM,
                 opacity=170, wrapWidth=320, hAlign="center"),
            coach_row((pw / 2 + 215, 58)),
        ]),
    ])


SWITCH_W, SWITCH_H = 84, 40  # coach_switch_on.png / _off.png (tools/art/coach_art.py)


def coach_row(pos):
    """A row like a statistic's, holding the coach's switch where the value would be. The switch is a
    button whose face is the track; the screen moves its knob and swaps the track for on and off."""
    return image("coachRow", frame("dialog_stat_row.png"), pos, size=(STAT_ROW_W, 56), caps=(56, 14, 280, 28),
                 children=[
                     sprite("icon", file_("coach_icon.png"), (28, 28)),
                     text("caption", "Strategy Coach", (60, 28), 21, CREAM, anchor=[0, 0.5]),
                     button("coachSwitch", file_("coach_switch_off.png"), (STAT_ROW_W - 16 - SWITCH_W / 2, 28),
                            children=[sprite("knob", file_("coach_switch_knob.png"), (20, 19))]),
                 ])


# Help pages: a heading, a picture and a paragraph each; pages 1 and 2 carry the animated pieces.
PAGE_W, PAGE_H = 700, 566
HAND_ANCHOR = [round(43 / 110, 3), round(134 / 140, 3)]   # the fingertip


def help_hand(pos, rotation):
    return sprite("hand", frame("help_hand_normal.png"), pos, anchor=HAND_ANCHOR, rotation=rotation, z=5,
                  children=[sprite("circle", frame("help_hand_circle.png"), (43, 134), visible=False)])


def page_panel():
    return scale9("panel", frame("help_page_bg.png"), (PAGE_W / 2, PAGE_H / 2), (PAGE_W - 24, PAGE_H - 6),
                  (60, 60, 60, 60))


def heading(s):
    return text("heading", s, (PAGE_W / 2, PAGE_H - 42), 32, GOLD, outline=(INK, 2))


def paragraph(s, y=236, size=20):
    return text("body", s, (PAGE_W / 2, y), size, CREAM, anchor=[0.5, 1], wrapWidth=PAGE_W - 84, hAlign="left")


def caption(name, s, pos, width, size=20, color=CREAM):
    return text(name, s, pos, size, color, wrapWidth=width, hAlign="center", outline=(FELT_INK, 2))


def art_page(n, title, body, extra=(), art_y=378, art_scale=0.8, body_y=236):
    return layout("page%d" % n, (0, 0), (PAGE_W, PAGE_H), children=[
        page_panel(),
        heading(title),
        sprite("art", frame("help_page%d_art.png" % n), (PAGE_W / 2, art_y), scale=art_scale),
        *extra,
        paragraph(body, body_y),
    ])


# What the pages teach. Page 1's pieces are placed for its demonstration: the hand presses at
# (209, 242), swipes to (574, 242), then holds on the bet at (408, 451) while "get" grows there,
# and the six chips gather around "slot" and go back to the rack.
HELP_TEXTS = {
    2: ("Double Tap",
        "During your turn, double-tap anywhere on the table to HIT: you take one more card.\n"
        "Before a game, with no chips on the table, double-tap to repeat the bet of your last game."),
    3: ("Beat the Dealer",
        "Get closer to 21 than the dealer without going over. An ace counts 1 or 11; J, Q and K "
        "count 10.\nHIT takes another card, STAND keeps your hand. Over 21 is BUST and loses at once.\n"
        "The dealer draws to 16 and stands on every 17."),
    4: ("Payouts",
        "A win pays 1 to 1.\nBLACKJACK, an ace and a ten-value card as your first two cards, pays 3 to 2 "
        "and always wins.\nFIVE DRAGONS, five cards at 21 or less, pays 2 to 1.\n"
        "A tie is a PUSH: your bet comes back."),
    5: ("Double Down and Split",
        "DOUBLE: on your first two cards, double your bet and take exactly one more card.\n"
        "SPLIT: two cards of the same value (10, J, Q and K are all equal) become two hands, each with "
        "its own bet. You may split once a game and double each split hand."),
    6: ("Insurance and Surrender",
        "INSURANCE: when the dealer shows an ace, you may pay half your bet. If the dealer has "
        "blackjack, your bet comes back; if not, the insurance is lost.\n"
        "SURRENDER: on your first two cards, give up the hand and take half your bet back."),
    7: ("Five Dragons and Rewards",
        "FIVE DRAGONS: five cards at 21 or less pay 2 to 1, but a dealer who draws five cards without "
        "busting beats four cards or fewer.\n"
        "LEVELS: every win earns experience; each new level, up to 30, pays level x $100.\n"
        "REWARDS: a daily bonus that grows with each day in a row, a free bonus in the shop when you "
        "are broke, and videos that pay level x $1,000."),
}


# The keys, on the last page's foot: three columns of key and what it does, laid out by the font's
# own widths so every column's keys line up on their right and their actions on their left.
HELP_KEYS = [
    [("1 - 6", "bet a chip"), ("Backspace", "take it back"), ("A", "bet again"), ("Enter, Space", "deal")],
    [("H", "hit"), ("S", "stand"), ("D", "double"), ("P", "split")],
    [("R", "surrender"), ("Y / N", "insurance"), ("F1", "coach on/off"), ("Esc", "back, quit"),
     ("Enter", "close a dialog")],
]
KEYS_TOP, KEYS_STEP, KEYS_SIZE = 130, 21, 18


def key_table(columns, top, step, size):
    gap, spacing = 8, 30
    widths = [(max(text_width(k, size) for k, _ in col), max(text_width(a, size) for _, a in col))
              for col in columns]
    total = sum(kw + gap + aw for kw, aw in widths) + spacing * (len(columns) - 1)
    x = (PAGE_W - total) / 2
    nodes = [text("keysHeading", "ON A KEYBOARD", (PAGE_W / 2, top + step + 2), size + 1, GOLD, outline=(INK, 1))]
    for c, (col, (kw, aw)) in enumerate(zip(columns, widths)):
        for r, (key, action) in enumerate(col):
            y = top - r * step
            nodes.append(text("key%d%d" % (c + 1, r + 1), key, (x + kw, y), size, GOLD, anchor=[1, 0.5]))
            nodes.append(text("keyAction%d%d" % (c + 1, r + 1), action, (x + kw + gap, y), size, CREAM,
                              anchor=[0, 0.5]))
        x += kw + gap + aw + spacing
    return nodes


def help_scene():
    slot = (408, 451)
    chips = ["1", "5", "10", "50", "100", "500"]
    page1 = layout("page1", (0, 0), (PAGE_W, PAGE_H), children=[
        page_panel(),
        text("heading", "Placing a Bet", (168, PAGE_H - 58), 30, GOLD, outline=(INK, 2)),
        caption("introText", "Build your bet, then press DEAL.", (168, PAGE_H - 118), 270, 19),
        sprite("slot", frame("help_slot.png"), slot),
        sprite("get", frame("help_get.png"), slot, scale=0),
        caption("holdText", "Tap the bet to take the last chip back. Hold it for a second to take "
                "them all back.", (584, 451), 178, 19),
        sprite("line", frame("help_line.png"), (391, 242), opacity=0),
        sprite("arrow", frame("help_arrow.png"), (391, 242), opacity=0, scale=0.7),
        caption("swipeText", "Swipe fast across the table to bet ALL IN!", (391, 286), 560, 21, GOLD),
        *[sprite("chip%d" % (k + 1), frame("game_chip_%s.png" % chips[k]), (82 + 70 * k, 62), scale=0.56)
          for k in range(6)],
        caption("tapText", "Tap a chip in the rack to bet it.", (580, 62), 200, 19),
        help_hand((209, 242), 20),
    ])
    page2 = art_page(2, *HELP_TEXTS[2], extra=[help_hand((212, 414), 35)])
    pages = [page1, page2] + [art_page(n, *HELP_TEXTS[n]) for n in range(3, 7)]
    # The last page keeps a smaller picture and its paragraph higher, so that the keys fit at its foot.
    pages.append(art_page(7, *HELP_TEXTS[7], extra=key_table(HELP_KEYS, KEYS_TOP, KEYS_STEP, KEYS_SIZE),
                          art_y=444, art_scale=0.42, body_y=366))
    dots = [sprite("dot%d" % (i + 1), frame("help_dot_select.png" if i == 0 else "help_dot.png"),
                   ((i - 3) * 34, 0)) for i in range(7)]
    return root([
        sprite("bg", file_("bg_menu.png"), (W / 2, H / 2), children=[
            sprite("title", frame("help_title.png"), (W / 2, H - 52)),
            back_button((72, H - 62)),
            _node("PageView", "pageView", (290, 44), children=pages, size=[PAGE_W, PAGE_H]),
            node("dotNode", (W / 2, 22), children=dots),
        ]),
    ])


def more_game_scene():
    line_w, line_h = 1200, 250
    # bg takes every touch: over the shop, nothing of the shop below may be reached through the list.
    return root([
        image("bg", file_("bg_menu.png"), (W / 2, H / 2), touchEnabled=True, children=[
            scale9("listPanel", frame("more_game_list_bg.png"), (W / 2, 312), (1250, 600), (60, 60, 60, 60)),
            _node("ListView", "AppListView", (40, 22), size=[line_w, 580], gravity="left", bounce=True, children=[
                layout("contentLayout", (0, 0), (line_w, line_h), children=[
                    layout("lineLayout", (0, 0), (line_w, 2), backgroundColor=[154, 154, 154]),
                ]),
            ]),
            layout("topBarLayout", (0, H - 100), (W, 100), children=[
                image("topBar", frame("more_game_top_bar.png"), (W / 2, 50)),
                sprite("title", frame("more_game_title.png"), (W / 2, 50)),
                button("backButton", frame("more_game_back_button.png"), (104, 50)),
            ]),
        ]),
    ])


def app_push_dialog_layer():
    pw, ph = 580, 460
    return root([
        shelter("shelterLayer", (0, 0), 170),
        image("bg", frame("dialog_panel.png"), (W / 2, H / 2), size=(pw, ph), caps=(60, 60, 60, 60), children=[
            sprite("title", frame("dialog_title_blank.png"), (pw / 2, ph - 4), scale=0.86, children=[
                text("caption", "TRY OUR NEW GAME", (280, 54), 32, CREAM, outline=(INK, 2)),
            ]),
            sprite("iconFrame", frame("dialog_icon_frame.png"), (pw / 2, 268)),
            sprite("appIcon", frame("dialog_icon_placeholder.png"), (pw / 2, 268)),
            text("nameText", "", (pw / 2, 162), 30, GOLD, hAlign="center", wrapWidth=pw - 80),
            button("playButton", frame("dialog_button_play.png"), (pw / 2, 74)),
            button("closeButton", frame("dialog_close_button.png"), (pw - 16, ph - 16)),
        ]),
    ])


LAYOUTS = {
    "loadingScene": loading_scene,
    "homeScene": home_scene,
    "gameScene": game_scene,
    "functionLayer": function_layer,
    "closeGameDialogLayer": close_game_dialog_layer,
    "shopScene": shop_scene,
    "statisticsScene": statistics_scene,
    "helpScene": help_scene,
    "moreGameScene": more_game_scene,
    "appPushDialogLayer": app_push_dialog_layer,
}


# ---- writing --------------------------------------------------------------------------------------

def _dump(value, indent):
    pad = "  " * indent
    if isinstance(value, dict):
        scalar = {k: v for k, v in value.items() if k != "children"}
        head = ", ".join("%s: %s" % (json.dumps(k), json.dumps(v, ensure_ascii=False)) for k, v in scalar.items())
        if "children" not in value:
            return "{ " + head + " }"
        kids = ",\n".join(pad + "    " + _dump(c, indent + 2) for c in value["children"])
        return "{ " + head + ",\n" + pad + "  \"children\": [\n" + kids + "\n" + pad + "  ] }"
    return json.dumps(value, ensure_ascii=False)


def write(name, doc):
    body = _dump(doc["root"], 1)
    # The note lives inside the JSON, so standard JSON tools read the file as it is.
    note = "%s: generated by tools/art/layouts.py; edit that file, not this one." % name
    text_ = "{\n  \"note\": " + json.dumps(note) + ",\n  \"version\": 1,\n  \"root\": " + body + "\n}\n"
    json.loads(text_)  # must stay plain JSON
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
        f.write(text_)


def main():
    for name, make in LAYOUTS.items():
        write(name, make())
    print("layouts: %d files in res/csb/" % len(LAYOUTS))


if __name__ == "__main__":
    sys.exit(main())
