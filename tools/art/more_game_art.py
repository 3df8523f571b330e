# The more-games list: its top bar and title, back button, the light list panel (names are grey text),
# the frame and stand-in behind each 133 x 133 icon, and the "new" badge.
import canvas as cv
import dialog_art
import function_art
import icons
import ui
from frame import Frame


def new_badge(w=46, h=26):
    """Shown at scale 1.5 at the top-right corner of an app's icon until it is tapped."""
    c = cv.Canvas(w, h)
    ctx = c.ctx
    cv.rounded_rect(ctx, 1, 1, w - 2, h - 2, 9)
    ctx.set_source(cv.vgrad(0, h, [(0, "#ff6a5f"), (1, "#c8101d")]))
    ctx.fill_preserve()
    cv.set_col(ctx, "#ffffff")
    ctx.set_line_width(2)
    ctx.stroke()
    cv.text_path(ctx, "NEW", 13.5, w / 2, h / 2, spacing=0.5)
    cv.set_col(ctx, "#ffffff")
    ctx.fill()
    return c.pil()


def icon_frame(d=149):
    c = cv.Canvas(d, d)
    ctx = c.ctx
    cv.rounded_rect(ctx, 3, 6, d - 6, d - 6, 28)
    cv.set_col(ctx, "#000000", 0.18)
    ctx.fill()
    cv.rounded_rect(ctx, 3, 3, d - 6, d - 6, 28)
    cv.set_col(ctx, "#ffffff")
    ctx.fill_preserve()
    cv.set_col(ctx, "#c9c2b3")
    ctx.set_line_width(2)
    ctx.stroke()
    return c.pil()


def back_button(w=150, h=72):
    return ui.pill(w, h, "wine", "BACK", icon=icons.icon("back", 34))


def frames():
    return [
        Frame("more_game_icon_new.png", new_badge(), "badge on an app not tapped yet (46 x 26, shown at 1.5)"),
        Frame("more_game_top_bar.png", function_art.top_bar(1280, 100), "topBarLayout background 1280 x 100",
              center=(40, 0, 1200, 100), trim=False),
        Frame("more_game_title.png", dialog_art.title_ribbon("MORE GAMES", 520, 96,
                                                             body=("#2f7fd6", "#123c7a")), "title ribbon"),
        Frame("more_game_back_button.png", back_button(), "backButton (150 x 72)"),
        Frame("more_game_list_bg.png", ui.panel(180, 180, radius=34, body=("#fffaf0", "#efe6d2")),
              "light list panel behind AppListView (names are grey), nine-slice centre (60, 60, 60, 60)",
              center=(60, 60, 60, 60), trim=False),
        Frame("more_game_icon_frame.png", icon_frame(), "white tile behind a 133 x 133 app icon"),
        Frame("more_game_icon_placeholder.png", dialog_art.icon_placeholder(133),
              "stand-in of 133 x 133 while an icon downloads"),
    ]
