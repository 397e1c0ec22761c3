#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes panel.svg, the front-panel picture that the window paints under its controls.

The picture is generated rather than drawn by hand because most of it is placed from the controls' own
geometry (in twips, 15 to the pixel): the pad surrounds, the pan-lamp lines, the fader slots, the square
transport buttons. Edit this file, then run it:  python3 assets/make_panel_svg.py > assets/panel.svg
The build renders the committed SVG; a test checks that it matches what this script writes.
"""
import math
import sys

SANS = "Liberation Sans"
LOGO = "DejaVu Sans"

INK = "#1c1e21"
SOFT_INK = "#5a5f66"
RED_INK = "#c62828"
BEZEL_INK = "#c9ced6"


def px(twips):
    """Twips to picture pixels: the window lays controls out at 15 twips per pixel."""
    return twips / 15.0


def f(v):
    """Short, stable number text so that the SVG diffs cleanly."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


class Svg:
    def __init__(self):
        self.parts = []

    def add(self, text):
        self.parts.append(text)

    def rect(self, x0, y0, x1, y1, fill="none", stroke=None, sw=1, rx=0, extra=""):
        s = f'<rect x="{f(x0)}" y="{f(y0)}" width="{f(x1 - x0)}" height="{f(y1 - y0)}"'
        if rx:
            s += f' rx="{f(rx)}"'
        s += f' fill="{fill}"'
        if stroke:
            s += f' stroke="{stroke}" stroke-width="{f(sw)}"'
        self.add(s + extra + "/>")

    def line(self, x0, y0, x1, y1, stroke=INK, sw=1, extra=""):
        self.add(f'<line x1="{f(x0)}" y1="{f(y0)}" x2="{f(x1)}" y2="{f(y1)}" stroke="{stroke}" '
                 f'stroke-width="{f(sw)}"{extra}/>')

    def path(self, d, fill="none", stroke=INK, sw=1, extra=""):
        s = f'<path d="{d}" fill="{fill}"'
        if stroke:
            s += f' stroke="{stroke}" stroke-width="{f(sw)}"'
        self.add(s + extra + "/>")

    def circle(self, cx, cy, r, fill, stroke=None, sw=1, extra=""):
        s = f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"'
        if stroke:
            s += f' stroke="{stroke}" stroke-width="{f(sw)}"'
        self.add(s + extra + "/>")

    def text(self, x, y, s, size=7, weight="bold", anchor="middle", fill=INK, family=SANS, spacing=0):
        attrs = (f'x="{f(x)}" y="{f(y)}" font-family="{family}" font-size="{f(size)}" '
                 f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}"')
        if spacing:
            attrs += f' letter-spacing="{f(spacing)}"'
        s = s.replace("&", "&amp;").replace("<", "&lt;")
        self.add(f"<text {attrs}>{s}</text>")

    def group(self, name):
        self.add(f'<g id="{name}">')

    def end(self):
        self.add("</g>")


DEFS = """<defs>
  <linearGradient id="panelFace" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#f3f4f5"/>
  </linearGradient>
  <linearGradient id="strip" x1="0" y1="0" x2="1" y2="0">
    <stop offset="0" stop-color="#24272b"/><stop offset="0.5" stop-color="#33363b"/>
    <stop offset="1" stop-color="#24272b"/>
  </linearGradient>
  <pattern id="perforation" width="6" height="6" patternUnits="userSpaceOnUse">
    <circle cx="1.5" cy="1.5" r="1.25" fill="#0b0c0d"/><circle cx="1.5" cy="2.1" r="0.9" fill="#4a4e55" opacity="0.5"/>
    <circle cx="4.5" cy="4.5" r="1.25" fill="#0b0c0d"/><circle cx="4.5" cy="5.1" r="0.9" fill="#4a4e55" opacity="0.5"/>
  </pattern>
  <linearGradient id="bezel" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#34373d"/><stop offset="0.12" stop-color="#202226"/>
    <stop offset="1" stop-color="#141518"/>
  </linearGradient>
  <linearGradient id="screen" x1="0" y1="0" x2="0.3" y2="1">
    <stop offset="0" stop-color="#2f6fe0"/><stop offset="1" stop-color="#1a47a8"/>
  </linearGradient>
  <linearGradient id="glass" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#ffffff" stop-opacity="0.16"/>
    <stop offset="0.45" stop-color="#ffffff" stop-opacity="0.04"/>
    <stop offset="0.46" stop-color="#ffffff" stop-opacity="0"/>
  </linearGradient>
  <linearGradient id="slot" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#0d0e10"/><stop offset="1" stop-color="#3a3d43"/>
  </linearGradient>
  <linearGradient id="plate" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#e6e8eb"/><stop offset="1" stop-color="#f4f5f6"/>
  </linearGradient>
  <radialGradient id="screw" cx="0.35" cy="0.3" r="0.8">
    <stop offset="0" stop-color="#f4f5f7"/><stop offset="0.6" stop-color="#a9adb3"/>
    <stop offset="1" stop-color="#6c7076"/>
  </radialGradient>
  <radialGradient id="knob" cx="0.4" cy="0.35" r="0.75">
    <stop offset="0" stop-color="#5b5f66"/><stop offset="0.7" stop-color="#2a2c30"/>
    <stop offset="1" stop-color="#18191c"/>
  </radialGradient>
  <radialGradient id="wheel" cx="0.4" cy="0.35" r="0.8">
    <stop offset="0" stop-color="#f2f3f5"/><stop offset="0.55" stop-color="#c3c7cd"/>
    <stop offset="1" stop-color="#8d9299"/>
  </radialGradient>
  <radialGradient id="dish" cx="0.6" cy="0.65" r="0.7">
    <stop offset="0" stop-color="#e9ebee"/><stop offset="1" stop-color="#b3b8bf"/>
  </radialGradient>
  <linearGradient id="redKey" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#e8453c"/><stop offset="1" stop-color="#b71c1c"/>
  </linearGradient>
  <linearGradient id="blackKey" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#2c2e32"/><stop offset="1" stop-color="#0b0c0d"/>
  </linearGradient>
  <linearGradient id="cap" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="#cfd3d8"/><stop offset="0.5" stop-color="#9aa0a7"/>
    <stop offset="1" stop-color="#c4c8cd"/>
  </linearGradient>
  <filter id="shadow" x="-5%" y="-5%" width="110%" height="110%">
    <feGaussianBlur stdDeviation="2.5"/>
  </filter>
  <clipPath id="panelClip"><rect x="140" y="115" width="745" height="560" rx="12"/></clipPath>
</defs>"""


def screw(svg, cx, cy, angle):
    svg.circle(cx, cy + 0.6, 4.6, "#000000", extra=' opacity="0.25"')
    svg.circle(cx, cy, 4.3, "url(#screw)", stroke="#5d6167", sw=0.6)
    a = math.radians(angle)
    dx, dy = 3.0 * math.cos(a), 3.0 * math.sin(a)
    svg.line(cx - dx, cy - dy, cx + dx, cy + dy, stroke="#4a4e54", sw=1.1)


def vent(svg, x0, x1, y0, y1, count):
    """A row of vertical slots through the face, with the lower lip catching the light."""
    w = 5.0
    pitch = (x1 - x0 - w) / (count - 1)
    for i in range(count):
        x = x0 + i * pitch
        svg.rect(x, y0, x + w, y1, fill="url(#slot)", rx=2.5)
        svg.line(x + 1.2, y1 + 0.6, x + w - 1.2, y1 + 0.6, stroke="#ffffff", sw=0.8)


def panel_body(svg):
    svg.group("panel")
    svg.rect(140, 118, 885, 678, fill="#000000", rx=12, extra=' opacity="0.22" filter="url(#shadow)"')
    svg.rect(140, 115, 885, 675, fill="url(#panelFace)", rx=12)
    # Dark perforated side strips, part of the case, from the lower edge of the top section down.
    svg.add('<g clip-path="url(#panelClip)">')
    for x0, x1 in ((140, 162), (863, 885)):
        svg.rect(x0, 245, x1, 675, fill="url(#strip)")
        svg.rect(x0 + 3, 250, x1 - 3, 670, fill="url(#perforation)")
        inner = x1 if x0 == 140 else x0
        svg.line(inner, 245, inner, 675, stroke="#111214", sw=1)
        svg.line(x0, 245.5, x1, 245.5, stroke="#55595f", sw=1)
    svg.add("</g>")
    svg.rect(140.5, 115.5, 884.5, 674.5, stroke="#b9bdc3", sw=1, rx=11.5)
    svg.line(152, 116.5, 873, 116.5, stroke="#ffffff", sw=1)
    for cx, cy, a in ((153, 128, 30), (872, 128, 110), (151, 262, 75), (874, 262, 15),
                      (151, 658, 140), (874, 658, 60)):
        screw(svg, cx, cy, a)
    svg.end()


def vents_and_logo(svg):
    svg.group("vents")
    vent(svg, 160, 280, 145, 185, 12)
    vent(svg, 655, 825, 144, 160, 16)
    # Seat of the minimise key (Command27 at 12480, 2160, 375 x 165) and its legend.
    svg.rect(px(12480) - 2.5, px(2160) - 2.5, px(12480 + 375) + 2.5, px(2160 + 165) + 2.5, fill="#2a2d31", rx=2)
    svg.text(px(12480 + 375 / 2), 166, "Min", size=7, weight="normal")
    svg.end()

    svg.group("logo")
    for r in range(4):
        for c in range(4):
            fill = "#e0662a" if (r, c) == (0, 3) else "#17807f"
            svg.rect(160 + c * 7, 200 + r * 7, 165.5 + c * 7, 205.5 + r * 7, fill=fill, rx=1)
    svg.text(193, 215, "SIXTEEN", size=16, family=LOGO, anchor="start", spacing=1.2)
    svg.text(194, 228, "PAD SAMPLER", size=7, weight="normal", anchor="start", fill=SOFT_INK, spacing=2.6)
    svg.line(160, 233.5, 285, 233.5, stroke="#17807f", sw=1)
    svg.text(160, 242, "4 x 4 PERFORMANCE PADS", size=6, weight="normal", anchor="start", fill=SOFT_INK, spacing=0.8)
    svg.end()


def display(svg):
    svg.group("display")
    svg.rect(294, 127, 636, 276, fill="url(#bezel)", rx=8)
    svg.rect(294.5, 127.5, 635.5, 275.5, stroke="#0a0a0b", sw=1, rx=7.5)
    svg.line(302, 128.5, 628, 128.5, stroke="#5a5e65", sw=1)
    # The screen holds the volume bars: x 5400 + 200 i, from y 3500 up to 3500 - 10 x volume.
    x0, x1, y0, y1 = 346, 584, 163, 237
    svg.rect(x0 - 1.5, y0 - 1.5, x1 + 1.5, y1 + 1.5, fill="#08090a", rx=3.5)
    svg.rect(x0, y0, x1, y1, fill="url(#screen)", rx=2.5)
    for level in (25, 50, 75, 100):
        y = px(3500 - 10 * level)
        svg.line(x0 + 4, y, x1 - 4, y, stroke="#9cc0ff", sw=0.6, extra=' stroke-dasharray="1.5 2.5" opacity="0.45"')
    svg.rect(x0, y0, x1, y1, fill="url(#glass)", rx=2.5)
    svg.text(x0, 158, "VOLUME", size=7, anchor="start", fill=BEZEL_INK, spacing=1.2)
    for level, label in ((100, "100"), (50, "50"), (0, "0")):
        y = px(3500 - 10 * level)
        svg.line(x0 - 5, y, x0 - 2, y, stroke="#8a9099", sw=0.8)
        svg.text(x0 - 7, y + 2.3, label, size=6, weight="normal", anchor="end", fill="#8a9099")
    # Minutes and seconds of the recording clock, over Label4 (7440, 3840, 1935 x 255).
    svg.text(532, 251, "M", size=7, fill=BEZEL_INK)
    svg.text(572, 251, "S", size=7, fill=BEZEL_INK)
    # The dark strip that carries Label1 (left) and Label4 (right), RECORD between them.
    svg.rect(300, 254, 630, 274, fill="#09090a", rx=3)
    svg.text(460.5, 267.5, "RECORD", size=7.5, fill="#e0463c", spacing=1)
    svg.end()


def pan_settings(svg):
    svg.group("pan_settings")
    svg.rect(654.5, 177.5, 844.5, 253.5, fill="#fafafa", stroke="#2a2c30", sw=1, rx=3)
    svg.rect(706, 174, 793, 182, fill="#ffffff")
    svg.text(749.5, 180.6, "PAN SETTINGS", size=7.5, spacing=1)
    # One line per pan lamp (Shape1, 45 x 105 twips), under the lamp's bottom edge and as long as its travel of
    # 200 twips either way; a tick marks the rest position.
    # Lines sit on whole pixel rows, the row where the lamp's bottom edge falls, so that they print sharp.
    tops = (2870, 3045, 3215, 3385)
    for r, top in enumerate(tops):
        y = round(px(top + 105)) + 0.5
        for c in range(4):
            left = 10250 + 650 * c
            svg.line(math.floor(px(left - 200)), y, math.ceil(px(left + 45 + 200)), y, stroke="#2a2c30", sw=1)
            mid = px(left + 22.5)
            svg.line(mid, y + 0.5, mid, y + 2.5, stroke="#2a2c30", sw=0.8)
            if c == 0:
                svg.text(px(left - 200) - 3, y + 1.8, str(4 * r + 1), size=5, weight="normal", anchor="end",
                         fill=SOFT_INK)
    for c in range(4):
        left = 10250 + 650 * c
        svg.text(px(left - 200), 244, "L", size=5.5, weight="normal", fill=SOFT_INK)
        svg.text(px(left + 245), 244, "R", size=5.5, weight="normal", fill=SOFT_INK)
    svg.end()


def knob(svg, cx, cy):
    for i in range(11):
        a = math.radians(135 + i * 27)
        svg.line(cx + 19 * math.cos(a), cy + 19 * math.sin(a), cx + 22 * math.cos(a), cy + 22 * math.sin(a),
                 stroke=INK, sw=0.8)
    svg.circle(cx, cy + 1.2, 16.5, "#000000", extra=' opacity="0.25"')
    svg.circle(cx, cy, 16, "url(#knob)", stroke="#0f1012", sw=0.8)
    svg.circle(cx, cy, 11, "none", stroke="#44474d", sw=0.8)
    a = math.radians(-90 - 40)
    svg.line(cx + 4 * math.cos(a), cy + 4 * math.sin(a), cx + 14 * math.cos(a), cy + 14 * math.sin(a),
             stroke="#f2f2f2", sw=1.6, extra=' stroke-linecap="round"')


def fader_slot(svg, left, top, width, height):
    """The plate and groove printed under a vertical slider; the groove sits on the slider's centre line."""
    x0, y0, x1, y1 = px(left), px(top), px(left + width), px(top + height)
    cx = (x0 + x1) / 2
    svg.rect(x0 + 1.5, y0 - 1.5, x1 - 1.5, y1 + 1.5, fill="url(#plate)", stroke="#c2c6cb", sw=0.8, rx=3)
    svg.rect(cx - 2.5, y0 + 5, cx + 2.5, y1 - 5, fill="url(#slot)", rx=2.5)
    for i in range(11):
        y = y0 + 9 + i * (y1 - y0 - 18) / 10
        w = 4 if i % 5 == 0 else 2.5
        svg.line(x0 + 3, y, x0 + 3 + w, y, stroke=SOFT_INK, sw=0.7)
        svg.line(x1 - 3 - w, y, x1 - 3, y, stroke=SOFT_INK, sw=0.7)


def left_columns(svg):
    svg.group("background_looping")
    svg.text(229.5, 263.5, "BACKGROUND LOOPING", size=7.5, spacing=0.5)
    svg.line(172, 266.5, 287, 266.5, stroke=INK, sw=0.8)
    columns = ((172, 229, 2760, "LOOP #1", "MASTER", 2760), (233, 287, 3720, "LOOP #2", "PAD", 3600))
    for x0, x1, button_left, loop, foot, slider_left in columns:
        cx = (x0 + x1) / 2
        svg.rect(x0 + 0.5, 270.5, x1 - 0.5, 571.5, fill="#f1f2f4", stroke="#cdd1d6", sw=1, rx=4)
        svg.text(cx, 297, loop, size=7)
        # Seat of the background pad (bCommand1 / bCommand2, 375 x 195 at top 4560).
        bx0, bx1 = px(button_left), px(button_left + 375)
        svg.rect(bx0 - 2, px(4560) - 2, bx1 + 2, px(4560 + 195) + 2, fill="#34373c", rx=2)
        knob(svg, cx, 358)
        # Both sliders: 555 x 2295 twips with tops at 6000.
        fader_slot(svg, slider_left, 6000, 555, 2295)
        svg.text(px(slider_left + 555 / 2), 565, foot, size=7)
    svg.text(229.5, 584, "VOLUME", size=7.5, spacing=1.5)
    svg.end()


def power(svg):
    svg.group("power")
    # Command18 ("I/O", 3000, 9000, 735 x 375) stands on this seat, above its legend.
    svg.rect(px(3000) - 3, px(9000) - 3, px(3735) + 3, px(9375) + 3, fill="#2c2f34", rx=3)
    svg.circle(191, 612.5, 2.2, "#d32f2f", stroke="#7f1d1d", sw=0.6)
    svg.text(224.5, 638, "POWER", size=7.5, spacing=1)
    svg.end()


def pad_area(svg):
    svg.group("pad_area")
    svg.rect(311, 317, 619, 625, fill="#0b0b0c", rx=3)
    svg.rect(312.5, 318.5, 617.5, 623.5, stroke="#2a2b2e", sw=1, rx=2.5)
    lefts = (5040, 6000, 7080, 8040)
    tops = (5160, 6240, 7320, 8400)
    for top in tops:
        for left in lefts:
            # A raised rim round each pad (855 x 855 twips), and the line its loop label and check box stand on.
            svg.rect(px(left) - 2.5, px(top) - 2.5, px(left + 855) + 2.5, px(top + 855) + 2.5, fill="#17181a",
                     stroke="#303236", sw=1, rx=3)
    svg.text(315, 325.5, "Select PAD for PAN / Vol", size=6.5, anchor="start", fill="#e9e9e9")
    svg.text(615, 325.5, "Select PAD forLooping", size=6.5, anchor="end", fill="#e9e9e9")
    # Brackets from the legends to the first row's option button (left) and check box (right).
    opt_y = px(5160 + 600 + 105)
    svg.path(f"M 325 328.5 H 318.5 V {f(opt_y)} H 331", stroke="#e9e9e9", sw=1)
    chk_top, chk_bottom = px(5160 - 240), px(5160 + 15)
    svg.path(f"M 606 {f(chk_top + 0.5)} H 612.5 V {f(chk_bottom)} H 605", stroke="#e9e9e9", sw=1)
    svg.end()


def file_selectors(svg):
    svg.group("file_selector_pads")
    svg.text(692.5, 305, "FILE SELECTOR", size=7, spacing=0.6)
    svg.text(692.5, 314, "for PAD assignment", size=6.5, weight="normal")
    # The empty frame round the 4 x 4 sample pickers (Command21: 375 x 210 at 9480 + 480 c, 4800 + 360 r).
    x0, y0 = px(9480) - 5.5, px(4800) - 2.5
    x1, y1 = px(9480 + 3 * 480 + 375) + 5.5, px(4800 + 3 * 360 + 210) + 5.5
    svg.rect(x0, y0, x1, y1, fill="#f6f7f8", stroke="#24262a", sw=1.2, rx=2)
    svg.rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2, stroke="#c9cdd2", sw=0.6, rx=1)
    svg.end()

    svg.group("jog_wheel")
    cx, cy = 811, 350
    svg.circle(cx, cy + 1.5, 39, "#000000", extra=' opacity="0.2" filter="url(#shadow)"')
    svg.circle(cx, cy, 38.5, "url(#wheel)", stroke="#6b7077", sw=0.8)
    for i in range(72):
        a = math.radians(i * 5)
        svg.line(cx + 34.5 * math.cos(a), cy + 34.5 * math.sin(a), cx + 38 * math.cos(a), cy + 38 * math.sin(a),
                 stroke="#7d828a", sw=0.7)
    svg.circle(cx, cy, 31, "url(#dish)", stroke="#9aa0a8", sw=0.8)
    svg.circle(cx + 15, cy - 15, 6, "#aeb3ba", stroke="#8a9098", sw=0.7)
    svg.circle(cx, cy, 3, "#9aa0a8")
    svg.text(cx, 404, "FILE SELECTOR", size=7, spacing=0.6)
    svg.text(cx, 413.5, "for BKgnd assignment", size=6.5, weight="normal")
    svg.end()


def group_and_mix(svg):
    svg.group("group_buttons")
    # Command17, Command20 (375 wide) and Command19 (495 wide), all with tops at 6240.
    for left, width, legend in ((9480, 375, "Loop ALL"), (10200, 375, "UNDO"), (10800, 495, "Play ALL")):
        svg.text(px(left + width / 2), 444.5, legend, size=6.5)
    svg.end()

    svg.group("mix_fader")
    svg.text(660.5, 462, "Volume", size=7, weight="normal")
    # The small fader under the four mix keys: < 9480, ^ and v 9720, > 10080, tops 7080, 615 high in all.
    x0, y0, x1, y1 = px(9480) - 3, px(7080) - 3, px(10335) + 3, px(7695) + 3
    svg.rect(x0, y0, x1, y1, fill="url(#plate)", stroke="#b9bdc2", sw=0.8, rx=3)
    cx = px(9720 + 375 / 2)
    svg.rect(cx - 2, y0 + 2, cx + 2, y1 - 2, fill="url(#slot)", rx=2)
    svg.rect(643, 481, 682, 504, fill="url(#cap)", stroke="#6f747b", sw=0.8, rx=2)
    svg.line(645, 492.5, 680, 492.5, stroke="#ffffff", sw=1.2)
    for i, ch in enumerate("PAN"):
        svg.text(700, 479 + 12 * i, ch, size=7.5)
    # The pan scale: Line2 runs along y 7320 from 10680 to 12720, and the marker Label2 (135 wide) slides
    # between Left 10640 and 12640.
    y = px(7320)
    svg.rect(px(10640) - 2, y - 3.5, px(12640 + 135) + 2, y + 3.5, fill="#e7e9ec", stroke="#a9aeb5", sw=1, rx=3.5)
    for balance, label in ((-100, "L"), (-50, ""), (0, "C"), (50, ""), (100, "R")):
        mx = px(11640 + 10 * balance + 67.5)
        svg.line(mx, px(7200 + 255) + 1.5, mx, px(7200 + 255) + (5 if label else 3.5), stroke=INK, sw=0.8)
        if label:
            svg.text(mx, px(7455) + 12, label, size=6)
    svg.end()


def transport(svg):
    svg.group("transport")
    svg.rect(633.5, 525.5, 851.5, 626.5, fill="#eef0f2", stroke="#c4c8cd", sw=1, rx=4)
    # Five columns on the pitch of the square keys; rec (9600) is the first and stop (12240) the fifth.
    centres = [px(9600 + 495 / 2) + i * (px(12240) - px(9600)) / 4 for i in range(5)]
    for cx in centres:
        svg.rect(cx - 11, 540, cx + 11, 550, fill="url(#blackKey)", rx=2)
        svg.line(cx - 9, 540.8, cx + 9, 540.8, stroke="#5d6168", sw=0.6)
    # STEP and BAR each name a pair of keys: a rule spans the pair, broken by the legend.
    for first, legend, half in ((0, "STEP", 13), (3, "BAR", 10)):
        mid = (centres[first] + centres[first + 1]) / 2
        svg.line(centres[first] - 10, 533.5, mid - half, 533.5, stroke=INK, sw=0.6)
        svg.line(mid + half, 533.5, centres[first + 1] + 10, 533.5, stroke=INK, sw=0.6)
        svg.line(centres[first] - 10, 533.2, centres[first] - 10, 537, stroke=INK, sw=0.6)
        svg.line(centres[first + 1] + 10, 533.2, centres[first + 1] + 10, 537, stroke=INK, sw=0.6)
        svg.text(mid, 536, legend, size=6.5, spacing=0.8)
    svg.text(centres[2], 536, "GOTO", size=6.5, spacing=0.8)
    svg.text(centres[2], 576, "RECORD", size=7.5, spacing=1.5)
    svg.line(642, 573.5, 720, 573.5, stroke=INK, sw=0.7)
    svg.line(769, 573.5, 843, 573.5, stroke=INK, sw=0.7)
    svg.text(centres[0], 588.5, "REC", size=6.5, fill=RED_INK)
    svg.text(centres[4], 588.5, "STOP", size=6.5)
    y0, y1 = px(8880), px(8880 + 375)
    for i, cx in enumerate(centres):
        x0, x1 = cx - 33 / 2, cx + 33 / 2
        svg.rect(x0 - 1, y0 - 1, x1 + 1, y1 + 1.5, fill="#0a0a0b", rx=2.5)
        svg.rect(x0, y0, x1, y1, fill="url(#redKey)" if i < 2 else "url(#blackKey)", rx=2)
        svg.line(x0 + 2, y0 + 0.5, x1 - 2, y0 + 0.5, stroke="#ffffff", sw=0.6, extra=' opacity="0.3"')
    svg.end()


def main():
    svg = Svg()
    svg.add('<?xml version="1.0" encoding="UTF-8"?>')
    svg.add("<!-- Generated by make_panel_svg.py in this folder: edit that script, not this file. -->")
    svg.add('<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="800" viewBox="0 0 1000 800">')
    svg.add(DEFS)
    svg.rect(0, 0, 1000, 800, fill="#ffffff")
    panel_body(svg)
    vents_and_logo(svg)
    display(svg)
    pan_settings(svg)
    left_columns(svg)
    power(svg)
    pad_area(svg)
    file_selectors(svg)
    group_and_mix(svg)
    transport(svg)
    svg.add("</svg>")
    sys.stdout.write("\n".join(svg.parts) + "\n")


if __name__ == "__main__":
    main()
