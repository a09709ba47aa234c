#!/usr/bin/env python3
"""Draws every gauge image from its constants, as SVG, and rasterises it.

    python3 tools/art/generate.py        (or: make art)
    python3 tools/art/generate.py --guide    (only the guide's text, in an instant)

Writes the sixteen embedded images into resources/, the review pictures into docs/, and
the starter kit for Custom skin authors and its guide into docs/custom-skin/ (the release
packer takes the player's variant of the guide from guide()), and fails unless every
text a gauge draws falls where all its layers are clear, at every gauge size from 0.5 to
2.0. Needs rsvg-convert (librsvg2-bin), optipng and DejaVu Sans (fonts-dejavu-core);
Python's standard library only. How the gauges look in the game, texts and all, is drawn
by make demo from the real plugin (docs/demo/).

Every image is square with its pivot at the centre; every needle points straight up. A
needle drawn at rotation r (turns, clockwise from 12 o'clock) points at r * 360 degrees,
so each dial mark is placed at the rotation the plugin gives the needle for that reading.
Geometry is in a 1000 x 1000 box centred on the pivot, whatever the pixel size.
"""
import base64
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

import plugin_tables

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESOURCES = os.path.join(ROOT, "resources")
DOCS = os.path.join(ROOT, "docs")
KIT = os.path.join(DOCS, "custom-skin")
FONT = "DejaVu Sans"

# ---- Constants the pictures must agree with ------------------------------------------

# The plugin's layout (src/gauge/gauge_layout.h): where each gauge draws its texts and boxes,
# and how its needle turns.
LAYOUT = plugin_tables.layout()

# Needle rotation (turns) at rest and settled at full and at idle revolutions, per
# tachometer, as the plugin turns it; and how many numbered marks its scale has.
IDLE_REVOLUTIONS = 0.2  # the least reading the gauge takes for revolutions


def settled_turn(needle, revolutions):
    """Where the needle comes to rest at steady revolutions (0.2 to 1.0): a little short of
    them, by the smoothing's drift."""
    n = LAYOUT[needle]
    lag = LAYOUT["needleDrift"] / LAYOUT["needleSmoothing"]
    return (revolutions * LAYOUT["needleScale"] - lag) * n.slope + n.offset


def tacho(needle, marks):
    n = LAYOUT[needle]
    return {"rest": n.rest * n.slope + n.offset, "full": settled_turn(needle, 1.0), "marks": marks,
            "idle": settled_turn(needle, IDLE_REVOLUTIONS)}


TACHO = {"vantor": tacho("vantorNeedle", 9), "mirel": tacho("mirelNeedle", 10),
         "modern": tacho("modernNeedle", 10)}
# The airspeed needle turns straight from the speed: v km/h lies at v / 3.6 m/s.
AIRSPEED_TURN_PER_KMH = LAYOUT["airspeedTurnPerMetrePerSecond"] / 3.6

# Screen layout: the gauge spans gaugeSize of the screen width; on the layout's screen a
# vertical screen fraction is worth 1 / layoutAspect of a horizontal one. Box units: 1000 per
# image side.
GAUGE = LAYOUT["gaugeSize"]


def box_x(dx):
    return dx / GAUGE * 1000


def box_y(dy):
    return dy / LAYOUT["layoutAspect"] / GAUGE * 1000


# ---- Where the plugin draws its texts and rectangles ------------------------------------
# Every texture lies above the game's own rectangles and texts, so the art leaves a hole
# (or at most a light tint) wherever a text or a backing rectangle must show, and frames
# it. The places are the layout's (LAYOUT), as offsets from the gauge centre in screen
# fractions of a 16:9 screen; on any other shape the plugin multiplies the gauge's widths by
# (16/9) / aspect, so each text lands on the same place in the art.
#
# A text's top lies at posy + A + B x scale and its size is C x scale + D: each skin's layout
# gives its own A, B, C and D, so a text moves against the art as the gauge grows or shrinks.
# The holes hold every text at every scale the menu offers from 0.5 to 2.0.
#
# Font 0, per unit of text scale, in fractions of the screen height: its em and its first
# baseline below the text's top as the skin preview takes them (tools/preview/render_facts.h),
# and a cap height of 0.033; centred on x. These are estimates (the game's font is not at
# hand): change them there and here, and every hole and check follows.
FACTS = plugin_tables.render_facts()
FONT_EM, FONT_CAP, FONT_BASELINE = FACTS["emPerScaleH"], 0.033, FACTS["baselinePerScaleH"]
SCALES = [0.5 + 0.05 * i for i in range(31)]  # 0.5 to 2.0


class Text:
    """One text a gauge draws: its centre's offset from posx (dx), its top (A + B x scale
    below posy), its size (C x scale + D), and the widest text it shows: its width, and how
    far its letters rise above the baseline and hang below it, in em (capitals and digits
    rise a cap height; k, l, h and / rise a little higher; p and y hang)."""

    def __init__(self, name, dx, top, size, ems, rise=FONT_CAP / FONT_EM, hang=0.02):
        self.name, self.dx, self.top, self.size = name, dx, top, size
        self.ems, self.rise, self.hang = ems, rise, hang

    def ink(self, scale, margin=0.0):
        """The box the letters cover at a gauge scale, in box units (x0, y0, x1, y1) of an
        image that scale x GAUGE of a 16:9 screen's width spans, grown by `margin` em."""
        a, b = self.top
        c, d = self.size
        size = c * scale + d
        em = box_y(FONT_EM * size / scale)
        baseline = box_y((a + b * scale + FONT_BASELINE * size) / scale)
        half = self.ems * em / 2
        m = margin * em
        cx = box_x(self.dx / scale)
        return (cx - half - m, baseline - self.rise * em - m, cx + half + m, baseline + self.hang * em + m)

    def reach(self, margin=0.0):
        """The box the letters cover at some scale from 0.5 to 2.0."""
        boxes = [self.ink(s, margin) for s in SCALES]
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))


# A text under a layer shows through where the layer's alpha is at most CLEAR_ALPHA (0.05),
# so 95 % of its ink shows; its letters' box, grown by TEXT_MARGIN_EM on every side, must be
# clear so.
CLEAR_ALPHA = 12
TEXT_MARGIN_EM = 0.1
# Widest texts, in em: gear "15" (2 digits), speed "888" (3), "km/h", "KMH", "1234 miles".
GEAR_EMS, SPEED_EMS, UNIT_EMS, MILEAGE_EMS = 1.2, 1.7, 2.5, 4.9
LOWER_RISE, LOWER_HANG = 0.78, 0.22


def spot(name, row, ems, **letters):
    """The text the layout's row places."""
    s = LAYOUT[row]
    return Text(name, s.dx, s.top, s.size, ems, **letters)


def mileage(row):
    """The mileage counter's text, in digits and lower case."""
    return spot("mileage", row, MILEAGE_EMS, rise=LOWER_RISE)


VANTOR_TEXTS = [
    spot("gear", "vantorGear", GEAR_EMS),
    spot("speed", "vantorSpeed", SPEED_EMS),
    spot("unit", "vantorUnit", UNIT_EMS, rise=LOWER_RISE, hang=LOWER_HANG),  # "mph"
    mileage("vantorMileage"),
]
MIREL_TEXTS = [
    spot("gear", "mirelGear", GEAR_EMS),
    spot("speed", "mirelSpeed", SPEED_EMS),
    mileage("mirelMileage"),
]
MODERN_TEXTS = [
    spot("gear", "modernGear", GEAR_EMS),
    spot("speed", "modernSpeed", SPEED_EMS),
    spot("unit", "modernUnit", UNIT_EMS, rise=LOWER_RISE, hang=0.15),  # "m/s"
    mileage("modernMileage"),
]
AIRSPEED_TEXTS = [mileage("airspeedMileage")]


def across_scales(rect):
    """A rectangle (centre x, A + B x scale, width, height x scale) of the plugin's, in box
    units: the part it covers at every scale from 0.5 to 2.0."""
    cx, (a, b), w, h = rect
    tops = [box_y((a + b * s) / s - h / 2) for s in SCALES]
    bottoms = [box_y((a + b * s) / s + h / 2) for s in SCALES]
    top, bottom = max(tops), min(bottoms)
    return (box_x(cx), (top + bottom) / 2, box_x(w), bottom - top)


def box(row):
    """The layout's black backing box: centred on posx, A + B x scale, its size x scale."""
    b = LAYOUT[row]
    return (0.0, b.top, b.width, b.height)


# Vantor's black backing rectangles where they lie at every scale, centre and size in box
# units. The gear box slides against the art as the gauge grows; the speed box does not.
VANTOR_GEAR_RECT = across_scales(box("vantorGearBox"))
VANTOR_SPEED_RECT = across_scales(box("vantorSpeedBox"))


def inset(rect, by, r):
    cx, cy, w, h = rect
    return (cx, cy, w - 2 * by, h - 2 * by, r)


def gear_window():
    """Vantor's gear cut-out: the gear's letters at every scale, within the part of its
    backing box that covers them at every scale, so only the box's dark inside shows."""
    _, y0, _, y1 = VANTOR_TEXTS[0].reach(TEXT_MARGIN_EM)
    cx, cy, w, h = VANTOR_GEAR_RECT
    top, bottom = max(y0 - 6, cy - h / 2 + 3), min(y1 + 4, cy + h / 2)
    return (cx, (top + bottom) / 2, w - 8, bottom - top, 6)


# The holes, (centre x, centre y, width, height, corner radius) in box units. The two
# Vantor cut-outs sit a little inside their backing rectangles, so the rectangle's edge
# hides under the background and only its dark inside shows.
FRAME = 7  # width of the frames drawn around the holes, outside them
VANTOR_WINDOWS = [
    gear_window(),
    inset(VANTOR_SPEED_RECT, 4, 16),
    # The unit label hangs below the speed box; the two share the frame between them.
    (0, 150, 240, 98, 14),
    (0, 334, 460, 92, 18),  # mileage
]
MIREL_WINDOWS = [
    (0, -93, 132, 166, 18),  # gear: it comes down towards the hub as the gauge shrinks
    (0, 318.5, 300, 139, 10),  # speed digits
    (0, 432, 412, 82, 10),  # mileage, in the gap of the scale at the foot of the dial
]
MODERN_WINDOWS = [
    (0, -158, 140, 320, 10),  # the unit label, which rises from the digits as the gauge shrinks
    (0, 7, 480, 420, 16),  # the speed digits, which grow at small scales
    (0, 235, 244, 250, 24),  # the gear, which sinks as the gauge grows ...
    (0, 398, 402, 84, 16),  # ... and the mileage below it
]
AIRSPEED_WINDOWS = [(0, 334, 414, 94, 12)]

# The health arc, along the right edge: from `HEALTH_FROM` (top) to `HEALTH_TO` (bottom).
HEALTH_FROM, HEALTH_TO = 0.12, 0.30
HEALTH_R0, HEALTH_R1 = 460, 488


# ---- SVG helpers ---------------------------------------------------------------------

def polar(r, turn):
    a = 2 * math.pi * turn
    return r * math.sin(a), -r * math.cos(a)


def arc_path(r0, r1, t0, t1):
    """A ring segment between radii r0 < r1 from turn t0 to t1 (clockwise)."""
    large = 1 if (t1 - t0) % 1 > 0.5 else 0
    x0, y0 = polar(r1, t0)
    x1, y1 = polar(r1, t1)
    x2, y2 = polar(r0, t1)
    x3, y3 = polar(r0, t0)
    return (f"M{x0:.2f},{y0:.2f} A{r1},{r1} 0 {large} 1 {x1:.2f},{y1:.2f} "
            f"L{x2:.2f},{y2:.2f} A{r0},{r0} 0 {large} 0 {x3:.2f},{y3:.2f} Z")


def line(r0, r1, turn, width, colour, extra=""):
    x0, y0 = polar(r0, turn)
    x1, y1 = polar(r1, turn)
    return (f'<line x1="{x0:.2f}" y1="{y0:.2f}" x2="{x1:.2f}" y2="{y1:.2f}" '
            f'stroke="{colour}" stroke-width="{width}" stroke-linecap="round" {extra}/>')


def text(x, y, s, size, colour, weight="bold", anchor="middle", extra=""):
    return (f'<text x="{x:.2f}" y="{y:.2f}" font-family="{FONT}" font-size="{size}" '
            f'font-weight="{weight}" fill="{colour}" text-anchor="{anchor}" '
            f'dominant-baseline="central" {extra}>{s}</text>')


def rounded_rect(cx, cy, w, h, r, attrs):
    return (f'<rect x="{cx - w / 2:.2f}" y="{cy - h / 2:.2f}" width="{w:.2f}" height="{h:.2f}" '
            f'rx="{r}" {attrs}/>')


def svg(body, defs=""):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'viewBox="-500 -500 1000 1000">'
            f"<defs>{defs}</defs>{body}</svg>")


def window_rect(win, grow, attrs):
    cx, cy, w, h, r = win
    return rounded_rect(cx, cy, w + 2 * grow, h + 2 * grow, r + grow, attrs)


def holes_mask(mask_id, windows, grow=0):
    """A mask that keeps everything but the inside of the windows (grown by `grow`)."""
    cut = "".join(window_rect(w, grow, 'fill="#000"') for w in windows)
    return (f'<mask id="{mask_id}" maskUnits="userSpaceOnUse" x="-500" y="-500" width="1000" '
            f'height="1000"><rect x="-500" y="-500" width="1000" height="1000" fill="#fff"/>{cut}</mask>')


def clear_of_letters(r0, r1, turn, width, texts):
    """The inner radius from which a tick between r0 and r1 (and its round cap) keeps off
    the letters' boxes of the texts: r0 itself, or more for a tick that reaches into one."""
    boxes = [t.reach(TEXT_MARGIN_EM) for t in texts]
    half = width / 2

    def hits(r):
        x, y = polar(r, turn)
        return any(x0 - half < x < x1 + half and y0 - half < y < y1 + half for x0, y0, x1, y1 in boxes)

    start = r0
    while start < r1 and any(hits(r) for r in range(int(start), int(r1) + 1)):
        start += 1
    return start


def frames(mask_id, windows, colour, width=FRAME, extra="", filt=""):
    """Frames around the windows, wholly outside them: each window's stroke is twice the
    width and the windows cut away its inner half (after any glow), so a frame never eats
    into a hole and two windows that overlap get one outline. Returns (defs, body)."""
    strokes = "".join(window_rect(w, 0, f'fill="none" stroke="{colour}" stroke-width="{2 * width}" {extra}')
                      for w in windows)
    inner = f'<g filter="url(#{filt})">{strokes}</g>' if filt else strokes
    return holes_mask(mask_id, windows), f'<g mask="url(#{mask_id})">{inner}</g>'


GLOW = """<filter id="glow" x="-50%" y="-50%" width="200%" height="200%">
  <feGaussianBlur stdDeviation="{s}" result="b"/>
  <feMerge><feMergeNode in="b"/><feMergeNode in="SourceGraphic"/></feMerge></filter>"""


def glow(s):
    return GLOW.format(s=s)


def engine_symbol(x, y, size, colour):
    """A small engine outline: block, head, intake and exhaust stubs."""
    k = size / 100.0
    path = (f"M{-40*k},{-20*k} h{22*k} v{-10*k} h{24*k} v{10*k} h{18*k} l{10*k},{10*k} "
            f"h{10*k} v{-8*k} h{8*k} v{36*k} h{-8*k} v{-8*k} h{-10*k} l{-10*k},{14*k} "
            f"h{-40*k} l{-10*k},{-10*k} h{-14*k} v{-10*k} h{-8*k} v{12*k} h{-8*k} "
            f"v{-34*k} h{8*k} v{12*k} h{8*k} Z")
    return (f'<g transform="translate({x:.2f},{y:.2f})"><path d="{path}" fill="none" '
            f'stroke="{colour}" stroke-width="{7*k:.2f}" stroke-linejoin="round"/></g>')


# ---- Vantor: dark backing, scale 0 to 9, boxed readouts, health arc --------------------

def tacho_turn(skin, mark):
    t = TACHO[skin]
    return t["rest"] + (t["full"] - t["rest"]) * mark / t["marks"]


def vantor_background(p, night=False):
    defs = f"""
    <radialGradient id="face" cx="0" cy="0" r="500" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{p['face_in']}"/><stop offset="0.85" stop-color="{p['face_out']}"/>
      <stop offset="1" stop-color="#000"/></radialGradient>
    <radialGradient id="night" cx="0" cy="0" r="500" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{p['night']}" stop-opacity="0.55"/>
      <stop offset="0.7" stop-color="{p['night']}" stop-opacity="0.18"/>
      <stop offset="1" stop-color="{p['night']}" stop-opacity="0"/></radialGradient>
    {glow(14)}{holes_mask("holes", VANTOR_WINDOWS)}"""
    body = [
        '<circle r="496" fill="url(#face)"/>',
        f'<circle r="494" fill="none" stroke="{p["rim"]}" stroke-width="6"/>',
        # The dark arc under the health bar.
        f'<path d="{arc_path(HEALTH_R0 - 8, HEALTH_R1 + 6, HEALTH_FROM - 0.012, HEALTH_TO + 0.012)}" '
        'fill="#050505" stroke="#000" stroke-width="3"/>',
    ]
    if night:
        body.insert(1, '<circle r="492" fill="url(#night)"/>')
        body.append(f'<circle r="470" fill="none" stroke="{p["night"]}" stroke-width="10" '
                    'stroke-opacity="0.7" filter="url(#glow)"/>')
    # The cut-outs: the gear and speed boxes, which the skin's black rectangles fill from
    # below, and the places of the unit label and the mileage, where the world shows.
    return svg(f'<g mask="url(#holes)">{"".join(body)}</g>', defs)


def vantor_skeleton(p):
    parts = []
    marks = TACHO["vantor"]["marks"]
    for i in range(marks * 5 + 1):
        mark = i / 5
        turn = tacho_turn("vantor", mark)
        red = mark >= p["redline"]
        colour = p["red"] if red else p["tick"]
        if i % 5 == 0:
            parts.append(line(372, 440, turn, 14, colour))
            x, y = polar(VANTOR_NUMERALS_R, turn)
            parts.append(text(x, y, str(i // 5), 66, colour))
        else:
            parts.append(line(408, 440, turn, 6, colour))
    # The arc the ticks stand on, red past the red line.
    t_red = tacho_turn("vantor", p["redline"])
    parts.append(f'<path d="{arc_path(440, 448, tacho_turn("vantor", 0), t_red)}" fill="{p["tick"]}"/>')
    parts.append(f'<path d="{arc_path(440, 452, t_red, tacho_turn("vantor", marks))}" fill="{p["red"]}"/>')
    frame_defs, frame_body = frames("frame-cut", VANTOR_WINDOWS, p["frame"])
    parts.append(frame_body)
    # Between the unit label's hole and the mileage's, left and right of the centre.
    parts.append(text(-176, 243, "x1000 rpm", 34, p["tick"], weight="normal"))
    ex, ey = polar(300, 0.40)
    parts.append(engine_symbol(ex, ey, 95, p["red"]))
    return svg("".join(parts), glow(4) + frame_defs)


def health_bar(p, level):
    """Level 0 is the empty outline; 1 to 4 fill a quarter each, from the bottom."""
    outline = arc_path(HEALTH_R0, HEALTH_R1, HEALTH_FROM, HEALTH_TO)
    parts = []
    if level:
        span = (HEALTH_TO - HEALTH_FROM) * level / 4
        colour = p["health"][level]
        parts.append(f'<path d="{arc_path(HEALTH_R0, HEALTH_R1, HEALTH_TO - span, HEALTH_TO)}" '
                     f'fill="{colour}" filter="url(#glow)"/>')
    for q in range(1, 4):  # quarter marks
        t = HEALTH_FROM + (HEALTH_TO - HEALTH_FROM) * q / 4
        parts.append(line(HEALTH_R0, HEALTH_R1, t, 3, "#000"))
    parts.append(f'<path d="{outline}" fill="none" stroke="{p["frame"]}" stroke-width="6"/>')
    return svg("".join(parts), glow(5))


# The floating needles: each lies in a ring of its dial that holds no readout window, no
# numeral and no tick, so that over its whole travel it hides no text and stands on the dark
# face alone (its contrast, zvk-preview --measure, stays above 3:1 at every position). Its
# tip points at the ticks; the numerals sit inside the ring, the ticks outside it.
VANTOR_NUMERALS_R = 252
VANTOR_NEEDLE = (292, 370)  # from, to


def vantor_needle(p):
    r0, r1 = VANTOR_NEEDLE
    path = f"M0,-{r1} L22,-{r0 + 26} L0,-{r0} L-22,-{r0 + 26} Z"
    # A light edge, so it reads against the face and the red zone's ticks alike.
    return svg(f'<path d="{path}" fill="{p["needle"]}" stroke="#ffffff" stroke-width="5" '
               'stroke-linejoin="round"/>'
               f'<path d="M0,-{r1 - 14} L6,-{r0 + 26} L-6,-{r0 + 26} Z" fill="#fff" fill-opacity="0.6"/>')


VANTOR = {
    "face_in": "#262a30", "face_out": "#101215", "rim": "#3a3f47", "night": "#8a3cff",
    "tick": "#e8e8e8", "red": "#ff2a2a", "frame": "#bfc4cc", "needle": "#ff2020",
    "redline": 7, "health": {1: "#e02020", 2: "#f07a18", 3: "#e8d020", 4: "#38d050"},
}
# The starter kit for skin authors: the same layout in other colours.
KIT_PALETTE = {
    "face_in": "#1d3038", "face_out": "#0b1418", "rim": "#2f6070", "night": "#00b0ff",
    "tick": "#d8f6ff", "red": "#ff8a00", "frame": "#7fd8ee", "needle": "#ff8a00",
    "redline": 7.5, "health": {1: "#ff5a00", 2: "#ffa000", 3: "#ffe000", 4: "#40e0d0"},
}


# ---- Mirel: glowing blue dial 0 to 10 with its unit, long needle -------------------------

def mirel_dial(unit):
    defs = f"""
    <radialGradient id="face" cx="0" cy="0" r="500" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#06101e"/><stop offset="0.8" stop-color="#030812"/>
      <stop offset="1" stop-color="#000" stop-opacity="0"/></radialGradient>
    {glow(9)}{holes_mask("holes", MIREL_WINDOWS)}"""
    # The face has a hole for the gear text above the centre and one for the speed box
    # below it (the mileage falls on the digits there).
    parts = ['<circle r="470" fill="url(#face)"/>',
             '<circle r="462" fill="none" stroke="#1e8cff" stroke-width="6" filter="url(#glow)"/>']
    marks = TACHO["mirel"]["marks"]
    for i in range(marks * 10 + 1):
        turn = tacho_turn("mirel", i / 10)
        hot = i >= 80
        colour = "#ff3048" if hot else "#4fb4ff"
        if i % 10 == 0:
            parts.append(line(360, 430, turn, 13, colour, 'filter="url(#glow)"'))
            x, y = polar(MIREL_NUMERALS_R, turn)
            parts.append(text(x, y, str(i // 10), 60, "#dff2ff", extra='filter="url(#glow)"'))
        elif i % 5 == 0:
            parts.append(line(385, 430, turn, 8, colour))
        else:
            parts.append(line(405, 430, turn, 4, colour))
    # The unit and the scale's name sit between the hub and the speed box.
    parts.append(text(0, 125, unit, 58, "#7cc8ff", extra='filter="url(#glow)"'))
    parts.append(text(0, 182, "x1000 rpm", 30, "#5a8fc0", weight="normal"))
    # Everything but the frames is cut by the holes: the ring too, where the mileage's
    # window crosses it.
    parts = [f'<g mask="url(#holes)">{"".join(parts)}</g>']
    # The speed box: a faint blue tint over its hole, so it reads as glass, light enough
    # that the digits show whole.
    parts.append(window_rect(MIREL_WINDOWS[1], 0, 'fill="#1e8cff" fill-opacity="0.035"'))
    frame_defs, frame_body = frames("frame-cut", MIREL_WINDOWS, "#4fb4ff", width=5,
                                    extra='stroke-opacity="0.85"', filt="glow")
    parts.append(frame_body)
    return svg("".join(parts), defs + frame_defs)


# Mirel's needle floats between the numerals and the ticks, well clear of the gear window
# above the hub; no hub cap, which would cover the gear at small sizes.
MIREL_NUMERALS_R = 232
MIREL_NEEDLE = (272, 354)


def mirel_needle():
    r0, r1 = MIREL_NEEDLE
    defs = f"""<linearGradient id="n" gradientUnits="userSpaceOnUse" x1="0" y1="-{r0}" x2="0" y2="-{r1}">
      <stop offset="0" stop-color="#ffffff"/><stop offset="0.45" stop-color="#ffffff"/>
      <stop offset="0.55" stop-color="#ff2030"/><stop offset="1" stop-color="#ff2030"/></linearGradient>"""
    return svg(f'<path d="M0,-{r1} L13,-{r0 + 16} L0,-{r0} L-13,-{r0 + 16} Z" fill="url(#n)"/>', defs)


# ---- Modern: ring of coloured ticks from the bottom, thin marker --------------------------

def modern_colour(f):
    """Green through yellow to red along the scale."""
    stops = [(0.0, (40, 220, 120)), (0.6, (250, 220, 40)), (0.8, (255, 140, 30)), (1.0, (250, 20, 100))]
    for (f0, c0), (f1, c1) in zip(stops, stops[1:]):
        if f <= f1:
            k = (f - f0) / (f1 - f0)
            return "#%02x%02x%02x" % tuple(round(a + (b - a) * k) for a, b in zip(c0, c1))
    return "#fa1464"


def modern_dial():
    defs = glow(5) + holes_mask("holes", MODERN_WINDOWS)
    # The dark disc keeps the numerals readable; the texts show through its holes.
    parts = ['<circle r="470" fill="#0a0c10" fill-opacity="0.55" mask="url(#holes)"/>']
    marks = TACHO["modern"]["marks"]
    ticks = []
    for i in range(marks * 4 + 1):
        f = i / (marks * 4)
        turn = tacho_turn("modern", i / 4)
        colour = modern_colour(f)
        major = i % 4 == 0
        width = 16 if major else 8
        start = clear_of_letters(395 if major else 410, 445, turn, width, MODERN_TEXTS)
        # A tick wholly under the mileage's letters is left out, not left as a dot on them.
        if start < 445:
            ticks.append(line(start, 445, turn, width, colour, 'filter="url(#glow)"' if major else ""))
        # The 0 would sit on the mileage; the engine symbol marks the start instead. The
        # numerals stand out by the ticks, clear of the unit label's column under the 6.
        if major and i:
            x, y = polar(350, turn)
            parts.append(text(x, y, str(i // 4), 54, "#f4f4f4"))
    frame_defs, frame_body = frames("frame-cut", MODERN_WINDOWS, "#6c7686", width=5)
    parts.append(frame_body)
    # Over the frames: the tick of 1 crosses the mileage's frame. It would reach into the
    # corner of the mileage's letters, so it starts where they end; it keeps its angle.
    parts.extend(ticks)
    # The engine symbol in the gap of the scale, right of the mileage's frame.
    ex, ey = polar(395, 0.395)
    parts.append(engine_symbol(ex, ey, 70, "#fa1464"))
    return svg("".join(parts), defs + frame_defs)


# Modern's needle is a pointer outside the ring of ticks, its tip at their outer ends: at
# rest it points straight down, where the gear's and the mileage's windows fill the dial
# almost to the ticks, and the ring beyond them is the only place it can lie.
MODERN_NEEDLE = (449, 498)


def modern_needle():
    r0, r1 = MODERN_NEEDLE
    return svg(f'<path d="M0,-{r0} L20,-{r1} L-20,-{r1} Z" fill="#ffe020" stroke="#ffe020" '
               'stroke-width="4" stroke-linejoin="round"/>'
               f'<path d="M0,-{r0 + 14} L8,-{r1 - 4} L-8,-{r1 - 4} Z" fill="#30e070"/>')


# ---- Airspeed: km/h from 40 to 340, long white needle --------------------------------------

def airspeed_dial():
    defs = """<radialGradient id="face" cx="0" cy="0" r="500" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#23272d"/><stop offset="0.9" stop-color="#0e1013"/>
      <stop offset="1" stop-color="#000"/></radialGradient>"""
    defs += holes_mask("holes", AIRSPEED_WINDOWS) + holes_mask("clear", AIRSPEED_WINDOWS, grow=FRAME + 4)
    parts = ['<circle r="496" fill="url(#face)" mask="url(#holes)"/>',
             '<circle r="486" fill="none" stroke="#5a6068" stroke-width="10"/>']
    ticks = []
    for v in range(40, 341, 10):
        turn = v * AIRSPEED_TURN_PER_KMH
        if v % 20 == 0:
            ticks.append(line(360, 450, turn, 14, "#f2f2f2"))
        else:
            ticks.append(line(400, 450, turn, 7, "#cfcfcf"))
        if v % 40 == 0:
            # 200 lies at the bottom, over the mileage's hole: it moves in along its mark.
            x, y = polar(232 if v == 200 else 285, turn)
            parts.append(text(x, y, str(v), 66, "#ffffff"))
    # Ticks that would cross the mileage's hole stop at its frame, at their own angles.
    parts.append(f'<g mask="url(#clear)">{"".join(ticks)}</g>')
    # Green arc over the normal range, white band where it ends.
    parts.append(f'<path d="{arc_path(452, 470, 100 * AIRSPEED_TURN_PER_KMH, 260 * AIRSPEED_TURN_PER_KMH)}" fill="#1f8a3a"/>')
    parts.append(f'<path d="{arc_path(452, 470, 260 * AIRSPEED_TURN_PER_KMH, 340 * AIRSPEED_TURN_PER_KMH)}" fill="#a88400"/>')
    # The labels sit above the centre, clear of the numerals.
    parts.append(text(0, -165, "KM/H", 60, "#dddddd"))
    parts.append(text(0, -105, "AIRSPEED", 38, "#8a9098", weight="normal"))
    frame_defs, frame_body = frames("frame-cut", AIRSPEED_WINDOWS, "#5a6068", width=6)
    parts.append(frame_body)
    return svg("".join(parts), defs + frame_defs)


# The airspeed needle crosses the mileage's window at 200 km/h (straight down) unless it
# keeps outside the window's farthest corner: a pointer on the rim, its tip at the ticks'
# outer ends, over the coloured arc (dark enough that the white stands out on it).
AIRSPEED_NEEDLE = (452, 498)


def airspeed_needle():
    r0, r1 = AIRSPEED_NEEDLE
    return svg(f'<path d="M0,-{r0} L22,-{r1} L-22,-{r1} Z" fill="#f6f6f6" stroke="#f6f6f6" '
               'stroke-width="4" stroke-linejoin="round"/>', "")


# ---- Rendering -----------------------------------------------------------------------------

def render(svg_text, size, out):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
        src = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-f", "png",
                        "-o", out, src], check=True)
        force_rgba(out)
        subprocess.run(["optipng", "-quiet", "-o2", "-nc", "-nb", out], check=True)
    finally:
        os.unlink(src)


def force_rgba(path):
    """rsvg writes RGBA already; check it, since the plugin's images must be colour type 6."""
    with open(path, "rb") as f:
        head = f.read(26)
    if head[25] != 6 or head[24] != 8:
        sys.exit(f"{path}: not 8-bit RGBA")


def data_uri(path):
    # librsvg loads no file outside the SVG's own folder; data URIs always load.
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode()


def compose(layers, size, out, background="#2b3440"):
    """Stacks PNG layers, each (file, rotation in turns), over a backdrop, for review."""
    body = [f'<rect x="-500" y="-500" width="1000" height="1000" fill="{background}"/>']
    for path, rotation in layers:
        body.append(f'<image x="-500" y="-500" width="1000" height="1000" '
                    f'transform="rotate({rotation * 360:.3f})" xlink:href="{data_uri(path)}"/>')
    render_plain(svg("".join(body)), size, out)


def render_plain(svg_text, size, out, width=None):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg_text)
        src = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(width or size), "-h", str(size), "-f", "png",
                        "-o", out, src], check=True)
    finally:
        os.unlink(src)


def strip(cells, out, cell=360, labels=None):
    """Puts review cells side by side, each with an optional caption."""
    w = cell * len(cells)
    h = cell + (48 if labels else 0)
    body = [f'<rect width="{w}" height="{h}" fill="#1b2028"/>']
    for i, path in enumerate(cells):
        body.append(f'<image x="{i * cell}" y="0" width="{cell}" height="{cell}" xlink:href="{data_uri(path)}"/>')
        if labels:
            body.append(f'<text x="{i * cell + cell / 2}" y="{cell + 30}" font-family="{FONT}" '
                        f'font-size="22" fill="#d0d6de" text-anchor="middle">{labels[i]}</text>')
    doc = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'viewBox="0 0 {w} {h}">{"".join(body)}</svg>')
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(doc)
        src = f.name
    try:
        subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", out, src], check=True)
        subprocess.run(["optipng", "-quiet", "-o2", out], check=True)
    finally:
        os.unlink(src)


# The size the art is drawn at: the gauge is GAUGE of a 16:9 screen's width at scale 1.0
# (GAUGE x 16/9 of the height on any shape), 653 pixels on a 3840-wide screen, and a texture
# costs 4 bytes a pixel of video memory whatever the screen: 768 is sharp at scale 1.0 up to
# 3840 wide (and up to scale 1.7 at 2560) for 2.4 MB an image, where 1416 cost 8 MB.
ART = 768

# The embedded images, each for a gauge and layer of the plugin's skin table
# (src/gauge/skin_table.h), which gives its resource id: gauge, layer, file under resources/,
# pixel size, drawing.
IMAGES = [
    ("vantor", "Background", "vantor_background.png", ART, lambda: vantor_background(VANTOR)),
    ("vantor", "Skeleton", "vantor_skeleton.png", ART, lambda: vantor_skeleton(VANTOR)),
] + [("vantor", f"Health{n}", f"vantor_health_{n}.png", ART, (lambda n=n: lambda: health_bar(VANTOR, n))())
     for n in range(5)] + [
    ("vantor", "Needle", "vantor_needle.png", ART, lambda: vantor_needle(VANTOR)),
    ("vantor", "BackgroundNight", "vantor_background_night.png", ART,
     lambda: vantor_background(VANTOR, night=True)),
    ("mirel", "DialMph", "mirel_dial_mph.png", ART, lambda: mirel_dial("MPH")),
    ("mirel", "Needle", "mirel_needle.png", ART, mirel_needle),
    ("mirel", "DialMetric", "mirel_dial_metric.png", ART, lambda: mirel_dial("KM/H")),
    ("modern", "Dial", "modern_dial.png", ART, modern_dial),
    ("modern", "Needle", "modern_needle.png", ART, modern_needle),
    ("aircraft", "Dial", "airspeed_dial.png", 600, airspeed_dial),
    ("aircraft", "Needle", "airspeed_needle.png", 600, airspeed_needle),
]

# The starter kit, by the layer each of the Custom skin's files makes.
KIT_IMAGES = [
    ("Background", lambda: vantor_background(KIT_PALETTE)),
    ("BackgroundNight", lambda: vantor_background(KIT_PALETTE, night=True)),
    ("Skeleton", lambda: vantor_skeleton(KIT_PALETTE)),
    ("Needle", lambda: vantor_needle(KIT_PALETTE)),
] + [(f"Health{n}", (lambda n=n: lambda: health_bar(KIT_PALETTE, n))()) for n in range(5)]


# ---- The kit's second skin: a layout of its own, in a folder of its own ---------------------
# A 270-degree dial from the bottom (7:30 to 4:30 through 12), the gear beside the speed: the
# plugin places its texts and turns its needle by the skin.ini written beside the images (the
# keys of src/gauge/skin_ini.h), so its holes follow from those same numbers.
RALLY_DIR = os.path.join(KIT, "Rally")
RALLY_INI = [  # (key, value) in the file's order
    ("rest_angle", -135), ("full_angle", 135),
    ("speed_x", -0.012), ("speed_y", -0.05), ("speed_size", 0.85),
    ("gear_x", 0.038), ("gear_y", -0.042), ("gear_size", 0.5),
    ("unit_x", -0.012), ("unit_y", 0.01), ("unit_size", 0.4),
    ("mileage_y", 0.075), ("mileage_size", 0.45),
]
RALLY = dict(RALLY_INI)
RALLY_PALETTE = {
    "face_in": "#30261a", "face_out": "#120d08", "rim": "#6a5030", "tick": "#fff2dc",
    "red": "#ff3020", "frame": "#e8c080", "needle": "#ffd000", "redline": 7.5,
}


class AuthorText(Text):
    """A text that skin.ini places: its offsets and its size all grow with the gauge, so it
    keeps its place in the art at every scale."""

    def __init__(self, name, key, ems, **letters):
        super().__init__(name, RALLY.get(key + "_x", 0.0), (0.0, RALLY[key + "_y"]),
                         (RALLY[key + "_size"], 0.0), ems, **letters)

    def ink(self, scale, margin=0.0):
        x0, y0, x1, y1 = super().ink(scale, margin)
        shift = box_x(self.dx) - box_x(self.dx / scale)
        return (x0 + shift, y0, x1 + shift, y1)


RALLY_TEXTS = [
    AuthorText("gear", "gear", GEAR_EMS),
    AuthorText("speed", "speed", SPEED_EMS),
    AuthorText("unit", "unit", UNIT_EMS, rise=LOWER_RISE, hang=LOWER_HANG),
    AuthorText("mileage", "mileage", MILEAGE_EMS, rise=LOWER_RISE),
]


def rally_window(t, grow=10):
    x0, y0, x1, y1 = t.reach(TEXT_MARGIN_EM)
    return ((x0 + x1) / 2, (y0 + y1) / 2, x1 - x0 + 2 * grow, y1 - y0 + 2 * grow, 14)


RALLY_WINDOWS = [rally_window(t) for t in RALLY_TEXTS]


def rally_turn(value):
    """The needle's turn at needle value `value`, as the plugin turns it from the two angles:
    it rests at ZVK:Vantor's value."""
    rest = LAYOUT["vantorNeedle"].rest
    slope = (RALLY["full_angle"] - RALLY["rest_angle"]) / 360 / (LAYOUT["needleScale"] - rest)
    return value * slope + RALLY["rest_angle"] / 360 - rest * slope


RALLY_MARKS = 9
RALLY_REST = rally_turn(LAYOUT["vantorNeedle"].rest)
RALLY_FULL = rally_turn(LAYOUT["needleScale"] * 1.0 - LAYOUT["needleDrift"] / LAYOUT["needleSmoothing"])
RALLY_IDLE = rally_turn(LAYOUT["needleScale"] * IDLE_REVOLUTIONS - LAYOUT["needleDrift"] / LAYOUT["needleSmoothing"])


def rally_mark_turn(mark):
    return RALLY_REST + (RALLY_FULL - RALLY_REST) * mark / RALLY_MARKS


def rally_background(p):
    defs = f"""
    <radialGradient id="face" cx="0" cy="0" r="500" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{p['face_in']}"/><stop offset="0.85" stop-color="{p['face_out']}"/>
      <stop offset="1" stop-color="#000"/></radialGradient>{holes_mask("holes", RALLY_WINDOWS)}"""
    body = [
        '<circle r="496" fill="url(#face)"/>',
        f'<circle r="494" fill="none" stroke="{p["rim"]}" stroke-width="8"/>',
    ]
    return svg(f'<g mask="url(#holes)">{"".join(body)}</g>', defs)


def rally_skeleton(p):
    parts = []
    for i in range(RALLY_MARKS * 5 + 1):
        mark = i / 5
        turn = rally_mark_turn(mark)
        colour = p["red"] if mark >= p["redline"] else p["tick"]
        if i % 5 == 0:
            parts.append(line(clear_of_letters(390, 450, turn, 14, RALLY_TEXTS), 450, turn, 14, colour))
            x, y = polar(342, turn)
            parts.append(text(x, y, str(i // 5), 70, colour))
        else:
            parts.append(line(clear_of_letters(415, 450, turn, 6, RALLY_TEXTS), 450, turn, 6, colour))
    red_from = rally_mark_turn(p["redline"])
    parts.append(f'<path d="{arc_path(452, 462, red_from, RALLY_FULL)}" fill="{p["red"]}"/>')
    parts.append(f'<path d="{arc_path(452, 462, RALLY_REST, red_from)}" fill="{p["tick"]}" fill-opacity="0.5"/>')
    mask_defs, frame_body = frames("frames", RALLY_WINDOWS, p["frame"])
    # The hub, which the needle turns about.
    parts.append(f'<circle r="34" fill="{p["rim"]}" stroke="{p["frame"]}" stroke-width="4"/>')
    return svg(f'<g mask="url(#holes)">{"".join(parts)}</g>{frame_body}',
               holes_mask("holes", RALLY_WINDOWS) + mask_defs)


def rally_needle(p):
    return vantor_needle(p)


RALLY_IMAGES = [
    ("Background", lambda: rally_background(RALLY_PALETTE)),
    ("Skeleton", lambda: rally_skeleton(RALLY_PALETTE)),
    ("Needle", lambda: rally_needle(RALLY_PALETTE)),
]


def write_rally():
    os.makedirs(RALLY_DIR, exist_ok=True)
    for layer, draw in RALLY_IMAGES:
        render(draw(), ART, os.path.join(RALLY_DIR, kit_files()[layer]))
    with open(os.path.join(RALLY_DIR, "skin.ini"), "w", newline="\r\n") as f:
        f.write("; The kit's second skin: a 270-degree dial from the bottom, the gear beside the\n"
                "; speed. Written by tools/art/generate.py; the skin guide lists every key.\n[skin]\n")
        for key, value in RALLY_INI:
            f.write(f"{key}={value}\n")


def resource_ids():
    """Each image's resource id by its gauge and layer, from the skin table; every built-in
    image of the table must be one that this file draws."""
    ids = {(s.name, i.layer): i.resource for s in plugin_tables.skins() for i in s.images if i.resource}
    drawn = {(gauge, layer) for gauge, layer, _, _, _ in IMAGES}
    if set(ids) != drawn:
        sys.exit(f"generate.py: the skin table's images and IMAGES differ: {sorted(set(ids) ^ drawn)}")
    return ids


def kit_files():
    """The Custom skin's file for each layer, from the skin table."""
    return {i.layer: i.file for s in plugin_tables.skins() for i in s.images if not i.resource}


def review(tmp):
    r = lambda name: os.path.join(RESOURCES, name)
    k = lambda name: os.path.join(KIT, name)

    def cell(name, layers, bg="#2b3440"):
        out = os.path.join(tmp, name + ".png")
        compose(layers, 360, out, bg)
        return out

    def tacho(skin, base, needle, extra=(), night=None):
        t = TACHO[skin]
        cells = [cell(f"{skin}_{n}", base + [(needle, rot)] + list(extra))
                 for n, rot in (("rest", t["rest"]), ("idle", t["idle"]), ("full", t["full"]))]
        labels = ["engine off", "idle (0.2)", "full revolutions"]
        if night:
            cells.append(cell(f"{skin}_night", night + [(needle, t["idle"])] + list(extra)))
            labels.append("lights on")
        return cells, labels

    vantor_base = [(r("vantor_background.png"), 0), (r("vantor_skeleton.png"), 0)]
    cells, labels = tacho("vantor", vantor_base, r("vantor_needle.png"), [(r("vantor_health_4.png"), 0)],
                          night=[(r("vantor_background_night.png"), 0), (r("vantor_skeleton.png"), 0)])
    strip(cells, os.path.join(DOCS, "vantor.png"), labels=labels)
    health = [cell(f"health_{n}", vantor_base + [(r(f"vantor_health_{n}.png"), 0)]) for n in range(5)]
    strip(health, os.path.join(DOCS, "vantor-health.png"), cell=240,
          labels=[f"health {n}" for n in range(5)])
    cells, labels = tacho("mirel", [(r("mirel_dial_metric.png"), 0)], r("mirel_needle.png"))
    cells.append(cell("mirel_mph", [(r("mirel_dial_mph.png"), 0), (r("mirel_needle.png"), TACHO["mirel"]["idle"])]))
    strip(cells, os.path.join(DOCS, "mirel.png"), labels=labels + ["mph dial"])
    cells, labels = tacho("modern", [(r("modern_dial.png"), 0)], r("modern_needle.png"))
    strip(cells, os.path.join(DOCS, "modern.png"), labels=labels)
    air = [cell(f"air_{v}", [(r("airspeed_dial.png"), 0), (r("airspeed_needle.png"), v * AIRSPEED_TURN_PER_KMH)])
           for v in (0, 120, 300)]
    strip(air, os.path.join(DOCS, "airspeed.png"), labels=["standing", "120 km/h", "300 km/h"])
    kit_base = [(k("custom_background.png"), 0), (k("custom_skeleton.png"), 0)]
    cells, labels = tacho("vantor", kit_base, k("custom_needle.png"), [(k("custom_health_3.png"), 0)],
                          night=[(k("custom_background_night.png"), 0), (k("custom_skeleton.png"), 0)])
    strip(cells, os.path.join(DOCS, "custom-kit.png"), labels=labels)
    rally_base = [(os.path.join(RALLY_DIR, "custom_background.png"), 0),
                  (os.path.join(RALLY_DIR, "custom_skeleton.png"), 0)]
    rally_needle_file = os.path.join(RALLY_DIR, "custom_needle.png")
    cells = [cell(f"rally_{n}", rally_base + [(rally_needle_file, turn)])
             for n, turn in (("rest", RALLY_REST), ("idle", RALLY_IDLE), ("full", RALLY_FULL))]
    strip(cells, os.path.join(DOCS, "custom-kit-rally.png"), labels=["engine off", "idle (0.2)", "full revolutions"])


# ---- The check: every text of every gauge falls in a hole of every layer, at every scale -----

def read_alpha(path):
    """The alpha channel of an 8-bit RGBA PNG, as rows of bytes."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, []
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if (depth, colour) != (8, 6):
                sys.exit(f"{path}: not 8-bit RGBA")
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(idat))
    stride, prev, rows = width * 4, bytearray(width * 4), []
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b, c = prev[x], (prev[x - 4] if x >= 4 else 0)
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line[3::4]))
        prev = line
    return rows


def check_holes():
    """Fails unless every text's letters, with a margin, lie where every layer of its gauge
    (the needle aside, which turns) is clear at every scale from 0.5 to 2.0; prints the clear
    span around each text."""
    r = lambda name: os.path.join(RESOURCES, name)
    k = lambda name: os.path.join(KIT, name)
    vantor = [r("vantor_background.png"), r("vantor_background_night.png"), r("vantor_skeleton.png")] + \
             [r(f"vantor_health_{n}.png") for n in range(5)]
    kit = [k("custom_background.png"), k("custom_background_night.png"), k("custom_skeleton.png")] + \
          [k(f"custom_health_{n}.png") for n in range(5)]
    gauges = [(vantor, VANTOR_TEXTS), (kit, VANTOR_TEXTS),
              ([r("mirel_dial_mph.png"), r("mirel_dial_metric.png")], MIREL_TEXTS),
              ([r("modern_dial.png")], MODERN_TEXTS), ([r("airspeed_dial.png")], AIRSPEED_TEXTS),
              ([os.path.join(RALLY_DIR, "custom_background.png"), os.path.join(RALLY_DIR, "custom_skeleton.png")],
               RALLY_TEXTS)]
    failures = []
    print("clear span around each text, in pixels of the image (letters' box in brackets):")
    for layers, texts in gauges:
        for path in layers:
            alpha = read_alpha(path)
            n = len(alpha)
            px = lambda v: int(round((v + 500) * n / 1000))
            for t in texts:
                x0, y0, x1, y1 = (px(v) for v in t.reach(TEXT_MARGIN_EM))
                worst, wx, wy = max((alpha[y][x], x, y) for y in range(y0, y1) for x in range(x0, x1))
                # The clear span along the row and the column through the letters' centre.
                cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
                row, col = alpha[cy], bytes(alpha[y][cx] for y in range(n))
                clear = lambda line, at, step: next((i for i in range(at, -1 if step < 0 else n, step)
                                                     if line[i] > CLEAR_ALPHA), -1 if step < 0 else n)
                left, right = clear(row, cx, -1) + 1, clear(row, cx, 1)
                top, bottom = clear(col, cy, -1) + 1, clear(col, cy, 1)
                name = os.path.relpath(path, ROOT)
                if bottom - top < n:  # a layer with no hole near the text (the health bar) goes unlisted
                    print(f"  {name:44} {t.name:8} {right - left:4} x {bottom - top:3} at x {left}-{right}, "
                          f"y {top}-{bottom}  [{x1 - x0} x {y1 - y0} at x {x0}-{x1}, y {y0}-{y1}]  "
                          f"max alpha {worst}")
                if worst > CLEAR_ALPHA:
                    failures.append(f"{name}: the {t.name} text lies under alpha {worst} at ({wx}, {wy})")
    if failures:
        sys.exit("generate.py: texts hidden by the art:\n  " + "\n  ".join(failures))


# The guide comes in two variants from one text: the repository's, beside the kit in docs/,
# and the player's, which the release packer puts in the zip's custom-skin folder with its
# two pictures beside it and without the paths and make targets of a checkout.
GUIDE_PICTURES = {"guide-example.png": "docs/custom-kit.png", "guide-in-game.png": "docs/demo/custom.png",
                  "guide-rally.png": "docs/custom-kit-rally.png"}


# The guide's sections on skin folders and skin.ini: plain text (its paths hold backslashes).
SEVERAL_SKINS = r"""
## Several skins

Each folder inside `custom_ZVKgauge` that holds at least `custom_background.png` or
`custom_skeleton.png` is a skin of its own, named by the folder, with the same nine file
names. The files at the top of `custom_ZVKgauge` stay the skin "Custom", as before:

```
custom_ZVKgauge\custom_background.png ...       the skin "Custom"
custom_ZVKgauge\Dusk 270\custom_background.png   the skin "Dusk 270"
custom_ZVKgauge\Dusk 270\skin.ini                its layout (below)
custom_ZVKgauge\Neon\custom_skeleton.png ...      the skin "Neon"
```

The menu's Skins list then has a fifth entry, "Custom skins", with one line per folder,
sorted by name (at most nine). Choosing one saves `load_skin_id=4` and `custom_skin=Dusk
270` in `ZVKgauge.ini`; "Custom" saves `custom_skin=` again. You may also type the name
after `custom_skin=` by hand while the game runs: the next moment draws that skin.

- A folder's name may hold letters, digits, `-`, `_` and spaces between them, at most 16
  characters. Any other folder is left out, and the log says so:
  `custom skins: folder "my.skin" left out: a skin folder's name is letters, digits, '-',
  '_' and inner spaces, at most 16 characters`.
- Folders are looked for when the game starts (a new skin copied in while it runs shows at
  the next start): `custom skins: 2 folders in custom_ZVKgauge: Dusk 270, Neon`.
- A `custom_skin` that names no such folder draws "Custom", said once:
  `custom skin: custom_skin="Dusk" names no skin folder listed in custom_ZVKgauge: the
  Custom skin's own files are drawn`.
- A skin's images are checked and handed to the game the first time you choose it, and the
  log says what they cost: `custom skin "Dusk 270" loaded: 2 of its 9 images, 4.7 MB (its
  skin.ini read); the textures of this start now take 40.6 MB of video memory`. **The game
  has no way to free a texture**, so every folder skin you try in one session keeps its
  images in the graphics card's memory until the game restarts; choosing a skin again
  costs nothing more.

The kit's folder `Rally` is such a skin, with a layout of its own: copy the folder into
`custom_ZVKgauge` and choose Skins > Custom skins > Rally. Its dial sweeps 270 degrees from
the bottom, and its gear sits beside the speed:

![The kit's second skin, Rally](RALLY_PICTURE)

## Your own layout: skin.ini

A folder skin may carry `skin.ini` beside its images to say where its texts and boxes go
and how its needle turns. Every key is optional: a key left out keeps the Custom layout
(ZVK:Vantor's places, white texts, no boxes), so a folder without `skin.ini` draws exactly
as "Custom" does.

```ini
[skin]
; a 270-degree dial from the bottom, the gear beside the speed
rest_angle = -135
full_angle = 135
gear_x = 0.045
gear_y = -0.03
speed_x = -0.01
speed_y = -0.03
```

Places are offsets from the gauge's centre in fractions of a 16:9 screen at Scale 1.0,
right and down positive; an offset or size you give grows with the gauge (at Scale 2 an
offset of 0.05 is 0.1 of the screen). Each is a text's centre (x) and top (y). A value is a
plain number with a point: `0.5`, `-0.03`, `.25`; a comment may follow it (`0.5 ; why`).

| keys | what | default | range |
|---|---|---|---|
| `gear_x`, `gear_y` | the gear's place | -0.0007, -0.069 | -0.5 to 0.5 |
| `speed_x`, `speed_y` | the speed's place | -0.0011, -0.03 | -0.5 to 0.5 |
| `unit_x`, `unit_y` | the unit's place ("km/h", "mph", "m/s") | -0.002, 0.03 | -0.5 to 0.5 |
| `mileage_x`, `mileage_y` | the mileage counter's place | 0, 0.08 | -0.5 to 0.5 |
| `gear_size`, `speed_size`, `unit_size`, `mileage_size` | text sizes | 0.5, 0.85, 0.4, 0.5 | 0.1 to 3 |
| `gear_red`, `gear_green`, `gear_blue` (and `speed_…`, `unit_…`) | text colours | 255 each | 0 to 255, whole |
| `gear_box_x`, `gear_box_y` | a dark box behind the gear: its centre | 0, -0.05 | -0.5 to 0.5 |
| `gear_box_width`, `gear_box_height` | its size; giving either draws it | 0.023, 0.035 | 0 to 0.5 |
| `speed_box_x`, `speed_box_y` | a dark box behind the speed: its centre | 0, 0 | -0.5 to 0.5 |
| `speed_box_width`, `speed_box_height` | its size; giving either draws it | 0.065, 0.059 | 0 to 0.5 |
| `rest_angle` | the needle with the engine off, degrees clockwise from 12 o'clock | -110.3 | -720 to 720 |
| `full_angle` | the needle at needle value 100; at full revolutions it settles about 1.56 short of that (130.3 degrees with `rest_angle=-135`, `full_angle=135`) | 114.2 | -720 to 720, not `rest_angle` |

The gear's text carries the game's red colour code ("~r~") in front, as in every skin, and
the game draws a coded text in its code's colour: giving any of `gear_red`, `gear_green` and
`gear_blue` drops the code, so your colour shows (the other two stay 255). The needle's two angles are read off your art: a
270-degree sweep from the bottom, starting at 7:30 and ending at 4:30 through 12 o'clock,
is `rest_angle=-135` and `full_angle=135`; a needle that turns anticlockwise has the larger
angle first. The needle's image still points straight up.

Numbers are read the same on every Windows, whatever its language: write the decimal
point as a point. A line that cannot be taken keeps that key's default and is named in
`ZVKgauge.log` when the skin loads, each once:

```
custom skin "Dusk 270": skin.ini: speed_y="0,5" has a comma: write the decimal point as a point (0.5, not 0,5); its default is kept
custom skin "Dusk 270": skin.ini: gear_size=9 lies outside 0.1 to 3: its default is kept
custom skin "Dusk 270": skin.ini: needle_colour=3: no such key, ignored
custom skin "Dusk 270": skin.ini: full_angle=90 equals rest_angle: the needle would not move; its default is kept
```

A `skin.ini` that cannot be read at all is as if it were not there, and said so. Only the
`[skin]` section is read, and only numbers: nothing in it can name a file.

The preview reads it too: `zvk-preview.exe --custom "Dusk 270" --out skin.png` draws the
folder's layout and prints `skin.ini: read`, with each line it cannot take as the log names
it; with `--watch` a save of `skin.ini` draws the picture again, as a save of an image does.
A folder with neither `custom_background.png` nor `custom_skeleton.png` is no folder skin in
the game, only the top-level "Custom" skin if its files lie at the top of `custom_ZVKgauge`:
the preview draws it so, says so, and reads no `skin.ini` for it.
"""


def guide(for_zip=False):
    """The Custom skin guide's text: the repository's, or the one the release zip carries."""
    if for_zip:
        example, in_game, rally_picture = "guide-example.png", "guide-in-game.png", "guide-rally.png"
        copy = ("copy its files\nthere (the game reads only the nine `custom_*.png`; this guide and its "
                "two pictures do no\nharm there), start the game, and change the images to your taste.")
        holds = "This zip holds `zvk-preview.exe`"
        builds = ""
        made_by = ""
    else:
        example, in_game, rally_picture = "../custom-kit.png", "../demo/custom.png", "../custom-kit-rally.png"
        copy = "copy its nine\nPNG files there, start the game, and change them to your taste."
        holds = "The release zip holds `zvk-preview.exe`"
        builds = (" On Linux the same program builds with `make preview` (see "
                  "`tools/preview/README.md`).")
        made_by = ("\nThese images were made by `tools/art/generate.py`; change its palette to make your "
                   "own\nvariant the same way.\n")
    t = TACHO["vantor"]
    rows = ["| reading | needle rotation | degrees clockwise from 12 o'clock |", "|---|---|---|",
            f"| engine off | {t['rest']:.4f} turn | {t['rest'] * 360 % 360:.1f} |"]
    for r in (0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0):
        turn = settled_turn("vantorNeedle", r)
        rows.append(f"| {r:.1f} | {turn:.4f} turn | {turn * 360 % 360:.1f} |")
    px = lambda v: round(ART / 2 + v * ART / 1000)  # box units to pixels of the example's images

    def box(x0, y0, x1, y1):
        return f"x {px(x0)}–{px(x1)}, y {px(y0)}–{px(y1)}"

    def hole(win):
        cx, cy, w, h, _ = win
        return box(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)

    gear, speed, unit, mileage = VANTOR_TEXTS
    texts = [
        ("gear: red \"3\", \"N\", \"R\", \"P\", up to \"15\"", gear, VANTOR_WINDOWS[0]),
        ("speed: up to three digits, white (red when too fast)", speed, VANTOR_WINDOWS[1]),
        ("unit: \"km/h\", \"mph\" or \"m/s\"", unit, VANTOR_WINDOWS[2]),
        ("mileage, while the counter is on: \"12.5 km\", \"1.00 miles\"", mileage, VANTOR_WINDOWS[3]),
    ]
    text_rows = "\n".join(f"| {what} | {box(*t.reach(TEXT_MARGIN_EM))} | {hole(win)} |" for what, t, win in texts)
    text = f"""# Drawing a Custom skin

Pick "Custom" in the menu and the gauge draws nine images of yours from the folder
`custom_ZVKgauge` in the game folder. This folder holds a complete example: {copy}

![The example skin]({example})

## The files

| file | layer |
|---|---|
| `custom_background.png` | background, lowest |
| `custom_background_night.png` | background while the lights are on (night light setting) |
| `custom_skeleton.png` | scale face, above the background |
| `custom_health_0.png` … `custom_health_4.png` | health bar: 0 is a wreck, 4 is undamaged |
| `custom_needle.png` | needle, on top |

A file that is missing, that is not a whole PNG, or that does not decode is left out: that
layer is simply not drawn, and `ZVKgauge.log` in the game folder says why, for example
`custom skin: custom_needle.png refused: it does not decode (the image data is damaged;
decoder error 0x88982F60): save it again as PNG`. The game would close on an image it
cannot decode, so the plugin decodes each one with the system's own decoder first; a file
whose compressed pixels were damaged by a tool, a disk or a download can look whole to
every other check. Saving it again as PNG from your paint program mends it. Without a
night background the day background stays up while the lights are on. When the
background, the scale face and the needle are all missing, the gauge shows a hint
instead. Changes take effect the next time the game starts.

## The rules

- **Square PNG images**, 8-bit RGBA with transparency. Any size from 1 to 8192 pixels a
  side loads.
- **768 × 768 pixels is enough**, and the examples are that size. At Scale 1.0 the gauge
  is {GAUGE:g} of the screen's width wide on a 16:9 screen (on any other shape {GAUGE:g} × 16/9 of
  its height, as it keeps its shape): 326 pixels on 1920 × 1080, 435 on 2560 × 1440 and
  653 on 3840 × 2160. So 768 stays sharp at Scale 1.0 up to 3840 wide, and up to Scale 1.7
  at 2560; only above Scale 1.18 on a 3840-wide screen is it drawn larger than it is. A
  larger image looks no sharper, but costs more: the game keeps every image as an
  uncompressed texture in the graphics card's memory, 4 bytes a pixel, which players
  watch in the game's settings. One 768-pixel image takes 2.4 MB, a 1416-pixel one 8.0 MB,
  a 2048-pixel one 16.8 MB; the nine files 21.2 MB, 72.2 MB and 151 MB. `ZVKgauge.log`
  says at each start what yours cost: `textures: 16 built-in images, 35.9 MB of video
  memory; Custom skin: 9 images, 21.2 MB`.
- Draw strokes and numbers bold enough to read at about 330 pixels, less than half the
  size of the examples.
- **One layout for all nine**: every layer is drawn at the same place and size, one on
  top of the other.
- **The pivot is the image centre**: the needle turns about it.
- **The needle points straight up** (12 o'clock) in its image; the gauge turns it
  clockwise.

## Where the needle points

The needle follows the engine revolutions as a fraction of the maximum. Put the marks of
your scale where it settles:

{chr(10).join(rows)}

Marks 0 to 9 of the example lie evenly between "engine off" and 1.0.

## Where the texts fall: leave holes there

The game draws the gauge's texts first and your images above them. So a text shows only
where every one of your images is transparent: **leave a hole** (alpha 0, or at most a
faint tint, alpha under about 0.05) wherever a text falls, in the background, the night
background, the scale face and the health bars alike, and draw a frame around it on the
scale face so it still reads as a box. The Custom skin draws no dark boxes behind its
texts, so **the game's world shows through the holes**: the street, the sky, a sunlit
wall. The picture at the end of this section shows the example over a street.

Where the letters fall, in pixels of a {ART}-pixel image; for an image of another size,
scale the numbers. The boxes hold the letters, with a small margin, wherever the player
puts the gauge, at every size from 0.5 to 2.0 (the menu's Scale), and on every screen
shape: the gauge keeps its shape on wide and narrow screens, so the texts land on the same
pixels of your images on 16:9, 16:10, 21:9, 32:9 and 4:3 alike. The example's holes are a
little larger still:

| text | letters | the example's hole |
|---|---|---|
{text_rows}

Each is centred on the image's middle column (x {ART // 2}) or a few pixels left of it. The gear
moves a little against your image as the gauge grows or shrinks, which is why its box is
taller than one line of text. Below a size of 0.5
(the menu goes on down to nothing) the texts are not kept in their holes. The needle lies
above the texts as well; it hides them only while it passes over them. The hint that
appears when no files are found needs no hole: it is drawn only while the gauge has no
images.

![The example skin in the game, at rest, idling, near the red line, with the lights on and above top speed]({in_game})

## See your skin without the game

{holds}, which draws your skin with the plugin's own code in
a simulated game, so you need not start the game after every brush stroke. Put your nine
images in a folder and run, in a command window:

```
zvk-preview.exe --custom my-skin --out skin.png
```

`skin.png` shows six pictures at the default size on a 1920 x 1080 screen: the engine off,
idling and at full revolutions, by day and with the lights on, each with the gear, the
speed and the unit where the gauge draws them. It also says, file by file, whether the
game will load your image (`loaded`, `missing, so that layer is left out`, or what is
wrong with it, such as `cut off` for a half-copied file, or `it does not decode (the image
data is damaged)`: on Windows it decodes each image as the game does).

One picture instead: `--rpm 0.9 --speed 140 --gear 5 --night`; another screen:
`--size 2560x1080`; another size or place of the gauge: `--scale 0.5`, `--scale 2
--pos 0.85,0.6`; the mileage counter on: `--mileage 1234`; `--measure` prints how much of
each text shows through your images and how much room it has. Keep `zvk-preview-licences.txt` beside the program when you pass
it on.{builds}

## See it while you draw

Add `--watch` and the preview keeps going: each time you save one of the nine files, it
draws the picture again within a moment and says in one line which file changed and how
the game takes it. Ctrl+C ends it.

```
zvk-preview.exe --custom my-skin --rpm 0.9 --speed 140 --watch --out skin.png
```

```
  custom_background.png: loaded
  ...
wrote skin.png (410x367)
watching my-skin: a new picture whenever a file of the skin changes (Ctrl+C ends)
redrew skin.png (410x367) in 40 ms: custom_needle.png: loaded
redrew skin.png (410x367) in 35 ms: custom_skeleton.png: not loaded, cut off
```

Open `skin.png` in a picture viewer that shows a changed file anew, put it beside your
paint program, and save as often as you like: the picture follows. A file caught while
your paint program is still writing it shows as `cut off`; the next save draws it whole.
{SEVERAL_SKINS.replace("RALLY_PICTURE", rally_picture)}{made_by}"""
    return text


def write_guide():
    with open(os.path.join(KIT, "README.md"), "w") as f:
        f.write(guide())


def main():
    if sys.argv[1:] == ["--guide"]:
        write_guide()
        return
    for tool in ("rsvg-convert", "optipng"):
        if not shutil.which(tool):
            sys.exit(f"generate.py: {tool} missing; run scripts/setup.sh")
    os.makedirs(RESOURCES, exist_ok=True)
    os.makedirs(KIT, exist_ok=True)
    ids = resource_ids()
    for _, _, name, size, draw in IMAGES:
        render(draw(), size, os.path.join(RESOURCES, name))
    for layer, draw in KIT_IMAGES:
        render(draw(), ART, os.path.join(KIT, kit_files()[layer]))
    write_rally()
    with open(os.path.join(RESOURCES, "ZVKgauge.rc"), "w") as f:
        f.write("// The gauge images, embedded under type PNG. Written by tools/art/generate.py.\n")
        for gauge, layer, name, _, _ in IMAGES:
            f.write(f'{ids[gauge, layer]} PNG "{name}"\n')
    write_guide()
    with tempfile.TemporaryDirectory() as tmp:
        review(tmp)
    check_holes()


if __name__ == "__main__":
    main()
