#!/usr/bin/python3
"""Draws the game's icons (assets/Icon/*.png) in one style: a rounded badge with a vertical
gradient in the icon's family colour, a dark rim, and a light glyph made of simple shapes.

Run from the repository root after changing a glyph: /usr/bin/python3 tools/gen_icons.py
(Debian's python3-pil). The output is committed; the game only reads the PNG files.

To add an icon, add a line to ICONS: name -> (family, glyph, glyph colour). Glyphs are the
functions named glyph_*; each draws into a 512x512 canvas (drawn large, then scaled down to
SIZE for smooth edges).
"""

import math
import os
import sys

from PIL import Image, ImageDraw

SIZE = 128
BIG = 512
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Icon")

# Badge colours (top, bottom) per family.
FAMILIES = {
    "gold": ((255, 206, 84), (214, 134, 22)),
    "gem": ((110, 210, 255), (36, 110, 214)),
    "red": ((255, 122, 107), (178, 40, 48)),
    "green": ((130, 220, 120), (36, 140, 70)),
    "purple": ((196, 140, 255), (104, 52, 190)),
    "steel": ((120, 138, 170), (52, 62, 88)),
    "teal": ((100, 224, 206), (20, 128, 124)),
    "orange": ((255, 170, 90), (200, 90, 30)),
    # Near white, for pictures the screens tint (runes by quality, skill books by tier).
    "silver": ((255, 255, 255), (196, 200, 212)),
}
RIM = (22, 26, 38)
INK = (255, 255, 255)
DARK = (40, 36, 48)


def badge(family):
    top, bottom = FAMILIES[family]
    img = Image.new("RGBA", (BIG, BIG), (0, 0, 0, 0))
    grad = Image.new("RGBA", (BIG, BIG))
    gd = ImageDraw.Draw(grad)
    for y in range(BIG):
        t = y / (BIG - 1)
        gd.line([(0, y), (BIG, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    mask = Image.new("L", (BIG, BIG), 0)
    ImageDraw.Draw(mask).rounded_rectangle([16, 16, BIG - 16, BIG - 16], radius=96, fill=255)
    rim = Image.new("L", (BIG, BIG), 0)
    ImageDraw.Draw(rim).rounded_rectangle([4, 4, BIG - 4, BIG - 4], radius=104, fill=255)
    img.paste(RIM + (255,), (0, 0), rim)
    img.paste(grad, (0, 0), mask)
    # A soft highlight over the upper half.
    shine = Image.new("L", (BIG, BIG), 0)
    ImageDraw.Draw(shine).rounded_rectangle([40, 36, BIG - 40, BIG // 2], radius=80, fill=46)
    img.paste((255, 255, 255, 255), (0, 0), shine)
    return img


def poly(d, pts, fill, outline=DARK, width=14):
    d.polygon(pts, fill=fill)
    d.line(pts + [pts[0]], fill=outline, width=width, joint="curve")


def circle(d, cx, cy, r, fill, outline=DARK, width=14):
    d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=fill, outline=outline, width=width)


def star_points(cx, cy, r_out, r_in, n=5, turn=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def rotated(pts, cx, cy, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in pts]


# --- Glyphs: each draws on d in colour `ink` -------------------------------------------------

def glyph_coin(d, ink):
    circle(d, 256, 256, 150, ink)
    circle(d, 256, 256, 105, None, outline=DARK, width=10)
    d.rectangle([236, 186, 276, 326], fill=DARK)


def glyph_gem(d, ink):
    poly(d, [(256, 110), (390, 220), (256, 410), (122, 220)], ink)
    d.line([(122, 220), (390, 220)], fill=DARK, width=10)
    d.line([(200, 220), (256, 410), (312, 220)], fill=DARK, width=8)


def glyph_target(d, ink):
    circle(d, 256, 256, 150, ink)
    circle(d, 256, 256, 95, (220, 60, 60))
    circle(d, 256, 256, 40, ink)


def glyph_key(d, ink):
    circle(d, 190, 256, 90, ink)
    circle(d, 190, 256, 36, DARK, outline=DARK, width=2)
    poly(d, [(270, 230), (420, 230), (420, 282), (270, 282)], ink)
    poly(d, [(350, 282), (386, 282), (386, 340), (350, 340)], ink)


def glyph_pill(d, ink):
    pts = [(150, 200), (300, 130), (380, 230), (230, 330)]
    d.line([(180, 330), (340, 180)], fill=DARK, width=140)
    d.line([(180, 330), (340, 180)], fill=ink, width=112)
    d.line([(180, 330), (262, 255)], fill=(230, 70, 70), width=112)
    circle(d, 180, 330, 56, (230, 70, 70), outline=(230, 70, 70), width=1)
    circle(d, 340, 180, 56, ink, outline=ink, width=1)
    del pts


def glyph_drop(d, ink):
    poly(d, [(256, 96), (356, 260), (330, 360), (256, 400), (182, 360), (156, 260)], ink)
    circle(d, 256, 300, 100, ink, outline=ink, width=1)
    d.arc([156, 200, 356, 400], 0, 180, fill=DARK, width=14)


def glyph_card(d, ink):
    poly(d, [(170, 110), (350, 110), (350, 400), (170, 400)], ink)
    poly(d, star_points(260, 255, 70, 30), (150, 90, 230), outline=(150, 90, 230), width=2)


def arrow_shape(d, ink, head=(255, 255, 255)):
    pts = [(140, 372), (330, 182)]
    d.line(pts, fill=DARK, width=48)
    d.line(pts, fill=ink, width=26)
    poly(d, rotated([(330, 140), (392, 120), (372, 182)], 0, 0, 0), head)
    poly(d, [(92, 372), (140, 324), (172, 356), (124, 420)], ink)


def glyph_arrow(d, ink):
    arrow_shape(d, ink)


def glyph_bow(d, ink):
    d.arc([120, 100, 400, 412], 110, 250, fill=DARK, width=52)
    d.arc([120, 100, 400, 412], 110, 250, fill=ink, width=30)
    top = (212, 116)
    bottom = (212, 396)
    d.line([top, bottom], fill=INK, width=10)
    d.line([(212, 256), (420, 256)], fill=DARK, width=30)
    d.line([(212, 256), (420, 256)], fill=INK, width=14)
    poly(d, [(420, 226), (460, 256), (420, 286)], INK)


def glyph_ring(d, ink):
    circle(d, 256, 290, 120, None, outline=DARK, width=60)
    circle(d, 256, 290, 120, None, outline=ink, width=36)
    poly(d, [(256, 100), (320, 160), (256, 220), (192, 160)], (120, 220, 255))


def glyph_blade(d, ink):
    poly(d, [(256, 80), (300, 150), (290, 330), (222, 330), (212, 150)], ink)
    poly(d, [(160, 330), (352, 330), (352, 364), (160, 364)], (240, 190, 80))
    poly(d, [(238, 364), (274, 364), (274, 440), (238, 440)], (150, 90, 50))


def glyph_hourglass(d, ink):
    poly(d, [(160, 110), (352, 110), (352, 140), (160, 140)], (240, 190, 80))
    poly(d, [(160, 372), (352, 372), (352, 402), (160, 402)], (240, 190, 80))
    poly(d, [(186, 140), (326, 140), (266, 256), (326, 372), (186, 372), (246, 256)], ink)
    poly(d, [(216, 372), (296, 372), (256, 310)], (240, 190, 80), width=6)


def glyph_wing(d, ink):
    for i, (dx, dy, length) in enumerate([(0, 0, 240), (20, 60, 200), (40, 120, 150)]):
        poly(d, [(140 + dx, 150 + dy), (140 + dx + length, 110 + dy + i * 20), (150 + dx + length - 20, 170 + dy + i * 10),
                 (150 + dx, 210 + dy)], ink)
    d.line([(140, 140), (140, 380)], fill=DARK, width=20)


def glyph_bowl(d, ink):
    for cx, cy in [(200, 210), (256, 180), (312, 210)]:
        circle(d, cx, cy, 54, (255, 220, 90))
    poly(d, [(110, 250), (402, 250), (360, 380), (152, 380)], ink)
    d.line([(130, 290), (382, 290)], fill=DARK, width=10)


def glyph_hand(d, ink):
    circle(d, 250, 180, 90, None, outline=ink, width=16)
    circle(d, 250, 180, 50, None, outline=ink, width=12)
    poly(d, [(226, 180), (274, 180), (274, 300), (330, 300), (330, 420), (226, 420)], ink)


def glyph_swords(d, ink):
    for angle in (45, -45):
        pts = rotated([(240, 90), (272, 90), (272, 360), (240, 360)], 256, 256, angle)
        poly(d, pts, ink)
        guard = rotated([(196, 330), (316, 330), (316, 356), (196, 356)], 256, 256, angle)
        poly(d, guard, (240, 190, 80))


def glyph_coins(d, ink):
    for y in (330, 280, 230):
        d.ellipse([150, y - 40, 362, y + 40], fill=ink, outline=DARK, width=12)
    circle(d, 256, 160, 70, ink)
    d.rectangle([244, 120, 268, 200], fill=DARK)


def glyph_play(d, ink):
    poly(d, [(110, 140), (402, 140), (402, 350), (110, 350)], (40, 44, 60), outline=DARK)
    poly(d, [(220, 180), (320, 245), (220, 310)], ink)
    d.line([(200, 400), (312, 400)], fill=DARK, width=24)


def glyph_paw(d, ink):
    circle(d, 256, 310, 86, ink)
    for cx, cy in [(150, 210), (212, 150), (300, 150), (362, 210)]:
        circle(d, cx, cy, 44, ink)


def glyph_arrows(d, ink):
    for off in (-60, 0, 60):
        pts = [(150 + off, 380), (310 + off, 160)]
        d.line(pts, fill=DARK, width=36)
        d.line(pts, fill=ink, width=18)
        poly(d, [(290 + off, 130), (350 + off, 120), (330 + off, 180)], INK, width=10)


def glyph_bolt(d, ink):
    poly(d, [(290, 80), (160, 290), (250, 290), (210, 430), (360, 210), (266, 210)], ink)


def glyph_burst(d, ink):
    poly(d, star_points(256, 256, 170, 80, n=8, turn=-90), ink)
    circle(d, 256, 256, 50, (255, 90, 70))


def glyph_coin2(d, ink):
    circle(d, 210, 240, 110, ink)
    circle(d, 310, 290, 110, ink)
    d.rectangle([296, 230, 324, 350], fill=DARK)


def glyph_star(d, ink):
    poly(d, star_points(256, 270, 170, 72), ink)


def glyph_speaker(d, ink):
    poly(d, [(120, 210), (200, 210), (290, 130), (290, 382), (200, 302), (120, 302)], ink)
    d.arc([250, 170, 400, 342], -50, 50, fill=ink, width=24)


def glyph_gift(d, ink):
    poly(d, [(130, 230), (382, 230), (382, 410), (130, 410)], ink)
    poly(d, [(110, 180), (402, 180), (402, 240), (110, 240)], ink)
    d.rectangle([236, 180, 276, 410], fill=(230, 70, 70))
    circle(d, 210, 150, 40, None, outline=(230, 70, 70), width=20)
    circle(d, 302, 150, 40, None, outline=(230, 70, 70), width=20)


def glyph_tower(d, ink):
    poly(d, [(190, 170), (322, 170), (342, 420), (170, 420)], ink)
    for x in (170, 230, 290):
        poly(d, [(x, 120), (x + 52, 120), (x + 52, 176), (x, 176)], ink)
    poly(d, [(232, 330), (280, 330), (280, 420), (232, 420)], DARK, outline=DARK, width=2)


def glyph_tree(d, ink):
    poly(d, [(236, 330), (276, 330), (276, 430), (236, 430)], (150, 90, 50))
    poly(d, [(256, 80), (380, 260), (132, 260)], ink)
    poly(d, [(256, 170), (400, 350), (112, 350)], ink)


def glyph_person(d, ink):
    circle(d, 256, 180, 76, ink)
    poly(d, [(140, 420), (160, 300), (352, 300), (372, 420)], ink)


def glyph_book(d, ink):
    poly(d, [(130, 140), (256, 170), (256, 400), (130, 370)], ink)
    poly(d, [(382, 140), (256, 170), (256, 400), (382, 370)], ink)


def glyph_lock(d, ink, shut=True):
    d.arc([180, 100, 332, 260], 180, 360 if shut else 300, fill=DARK, width=48)
    d.arc([180, 100, 332, 260], 180, 360 if shut else 300, fill=ink, width=28)
    if shut:
        d.line([(180, 180), (180, 240)], fill=ink, width=28)
    d.line([(332, 180), (332, 240)], fill=ink, width=28)
    poly(d, [(150, 230), (362, 230), (362, 410), (150, 410)], ink)
    circle(d, 256, 310, 26, DARK, outline=DARK, width=2)


def glyph_unlock(d, ink):
    glyph_lock(d, ink, shut=False)


def glyph_rune(d, ink, inner):
    """A rune stone (a hexagon with a carved mark); `inner` draws the mark."""
    poly(d, [(256, 92), (396, 172), (396, 340), (256, 420), (116, 340), (116, 172)], None, width=18)
    inner(d, ink)


def glyph_rune_atk(d, ink):
    glyph_rune(d, ink, lambda d, ink: poly(d, [(256, 140), (290, 300), (256, 380), (222, 300)], ink, width=10))


def glyph_rune_bj(d, ink):
    def mark(d, ink):
        circle(d, 256, 256, 96, None, outline=ink, width=26)
        circle(d, 256, 256, 30, ink, outline=ink, width=2)
    glyph_rune(d, ink, mark)


def glyph_rune_bjval(d, ink):
    glyph_rune(d, ink, lambda d, ink: poly(d, star_points(256, 256, 120, 50, n=6), ink, width=10))


def glyph_rune_finatk(d, ink):
    glyph_rune(d, ink, lambda d, ink: poly(d, [(280, 130), (190, 280), (250, 280), (226, 390), (322, 226), (262, 226)], ink, width=10))


def glyph_eyes(d, cx, cy, gap, r):
    for x in (cx - gap, cx + gap):
        circle(d, x, cy, r, INK, outline=DARK, width=8)
        circle(d, x, cy, r // 2, DARK, outline=DARK, width=1)


def glyph_dragon(d, ink):
    # A flying dragon: spread wings over a round head.
    poly(d, [(256, 250), (110, 130), (140, 230), (90, 250), (180, 310)], ink)
    poly(d, [(256, 250), (402, 130), (372, 230), (422, 250), (332, 310)], ink)
    circle(d, 256, 300, 92, ink)
    glyph_eyes(d, 256, 290, 38, 22)


def glyph_horned(d, ink):
    # An ugly dragon: a broad head with two horns and a toothy grin.
    poly(d, [(170, 200), (140, 90), (230, 170)], ink)
    poly(d, [(342, 200), (372, 90), (282, 170)], ink)
    circle(d, 256, 280, 128, ink)
    glyph_eyes(d, 256, 250, 52, 26)
    poly(d, [(196, 330), (316, 330), (296, 370), (216, 370)], DARK, width=6)
    for x in (226, 256, 286):
        poly(d, [(x - 12, 330), (x + 12, 330), (x, 352)], INK, width=4)


def glyph_snake(d, ink):
    # A coiled snake: an S of thick strokes and a head at its top.
    d.arc([150, 230, 350, 410], 200, 520, fill=DARK, width=70)
    d.arc([150, 230, 350, 410], 200, 520, fill=ink, width=46)
    d.arc([180, 110, 320, 250], 90, 330, fill=DARK, width=60)
    d.arc([180, 110, 320, 250], 90, 330, fill=ink, width=38)
    circle(d, 330, 150, 48, ink)
    glyph_eyes(d, 330, 140, 18, 12)


def glyph_twohead(d, ink):
    # Two heads on long necks over one body.
    d.ellipse([136, 310, 376, 440], fill=ink, outline=DARK, width=14)
    for cx, tilt in ((170, -1), (342, 1)):
        d.line([(256 + tilt * 40, 330), (cx, 200)], fill=DARK, width=64)
        d.line([(256 + tilt * 40, 330), (cx, 200)], fill=ink, width=40)
        circle(d, cx, 170, 70, ink)
        glyph_eyes(d, cx, 164, 24, 14)


GOLDISH = (255, 236, 160)
CARVED = (70, 74, 92)

ICONS = {
    # Resources (IdleTools::GetIconByResType and the panels' prices).
    "currency_gold_s": ("gold", "coin", GOLDISH),
    "currency_diamond_s": ("gem", "gem", (220, 248, 255)),
    "Item_1023": ("red", "target", INK),
    "key_pet": ("green", "key", GOLDISH),
    "key_tower": ("steel", "key", GOLDISH),
    "key_rebirth": ("purple", "pill", INK),
    "res_jinghua": ("purple", "drop", (240, 220, 255)),
    "res_kahun": ("teal", "card", INK),
    # Arrows, one colour per kind.
    "arrow_1": ("steel", "arrow", (235, 235, 235)),
    "arrow_2": ("red", "arrow", (255, 220, 210)),
    "arrow_3": ("green", "arrow", (220, 255, 200)),
    "arrow_4": ("purple", "arrow", (240, 220, 255)),
    "arrow_5": ("gold", "arrow", (255, 250, 210)),
    "arrow_6": ("gem", "arrow", (220, 248, 255)),
    "arrow_7": ("orange", "arrow", (255, 236, 210)),
    # Weapons (artifacts), in catalogue order.
    "weapon_1": ("orange", "bow", GOLDISH),
    "weapon_2": ("gem", "ring", GOLDISH),
    "weapon_3": ("red", "blade", (235, 240, 250)),
    "weapon_4": ("teal", "hourglass", (240, 250, 255)),
    "weapon_5": ("green", "wing", INK),
    "weapon_6": ("gold", "bowl", (200, 120, 40)),
    "weapon_7": ("purple", "bow", (230, 210, 255)),
    # Achievements.
    "cj_click": ("gem", "hand", INK),
    "cj_kill": ("red", "swords", (235, 240, 250)),
    "cj_money": ("gold", "coins", GOLDISH),
    "cj_ad": ("teal", "play", INK),
    "cj_pet": ("green", "paw", INK),
    "cj_arrow": ("orange", "arrows", (255, 240, 220)),
    # Boosts, ads and buttons of the main screen.
    "boost_speed": ("gem", "bolt", (255, 240, 120)),
    "boost_damage": ("red", "burst", (255, 230, 120)),
    "boost_money": ("gold", "coin2", GOLDISH),
    "ad_video": ("teal", "play", INK),
    "review_star": ("gold", "star", (255, 250, 220)),
    "sound": ("steel", "speaker", INK),
    "daily_gift": ("red", "gift", INK),
    "challenge_tower": ("steel", "tower", (230, 230, 240)),
    "challenge_forest": ("green", "tree", (200, 255, 190)),
    # The menu.
    "menu_arrows": ("orange", "arrows", (255, 240, 220)),
    "menu_pets": ("green", "paw", INK),
    "menu_roster": ("teal", "book", INK),
    "menu_weapons": ("purple", "bow", (240, 220, 255)),
    "menu_shop": ("gold", "coins", GOLDISH),
    "menu_achievements": ("gem", "star", INK),
    "menu_daily": ("red", "gift", INK),
    "menu_challenges": ("steel", "tower", INK),
    "menu_account": ("teal", "person", INK),
    # Pet skills, one per attribute, near white: the pet screen tints them by book tier.
    "petskill_1": ("silver", "bolt", CARVED),
    "petskill_2": ("silver", "blade", CARVED),
    "petskill_3": ("silver", "target", CARVED),
    "petskill_4": ("silver", "burst", CARVED),
    "petskill_5": ("silver", "arrows", CARVED),
    # Runes by the attribute they feed (fw_ + insType), near white: tinted by quality.
    "fw_1": ("silver", "rune_atk", CARVED),
    "fw_2": ("silver", "rune_bj", CARVED),
    "fw_3": ("silver", "rune_bjval", CARVED),
    "fw_5": ("silver", "rune_finatk", CARVED),
    # Pet kinds (pet_ + PetType).
    "pet_1": ("red", "dragon", (255, 214, 190)),
    "pet_2": ("green", "horned", (214, 250, 190)),
    "pet_3": ("teal", "snake", (200, 250, 240)),
    "pet_4": ("orange", "twohead", (255, 232, 200)),
    "equip_attr_lock": ("steel", "lock", GOLDISH),
    "equip_attr_open": ("green", "unlock", INK),
}


def draw(name, family, glyph, ink):
    img = badge(family)
    d = ImageDraw.Draw(img)
    globals()["glyph_" + glyph](d, ink)
    img = img.resize((SIZE, SIZE), Image.LANCZOS)
    img.save(os.path.join(OUT, name + ".png"), optimize=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    only = set(sys.argv[1:])
    for name, (family, glyph, ink) in ICONS.items():
        if not only or name in only:
            draw(name, family, glyph, ink)
    print(f"wrote {len(only) or len(ICONS)} icons to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
