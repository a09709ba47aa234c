#!/usr/bin/env python3
"""Draws every gauge image from its constants, as SVG, and rasterises it.

    python3 tools/art/generate.py        (or: make art)

Writes the sixteen embedded images into resources/, the review pictures into docs/, and
the starter kit for Custom skin authors into docs/custom-skin/. Needs rsvg-convert
(librsvg2-bin) and optipng; Python's standard library only.

Every image is square with its pivot at the centre; every needle points straight up. A
needle drawn at rotation r (turns, clockwise from 12 o'clock) points at r * 360 degrees,
so each dial mark is placed at the rotation the plugin gives the needle for that reading.
Geometry is in a 1000 x 1000 box centred on the pivot, whatever the pixel size.
"""
import base64
import math
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESOURCES = os.path.join(ROOT, "resources")
DOCS = os.path.join(ROOT, "docs")
KIT = os.path.join(DOCS, "custom-skin")
FONT = "DejaVu Sans"

# ---- Constants the pictures must agree with ------------------------------------------

# Needle rotation (turns) at rest and settled at full revolutions, per tachometer.
TACHO = {
    "vantor": {"rest": 10.8 / 143 + 0.618, "full": (100 - 0.3 / 0.1924) / 143 + 0.618, "marks": 9,
               "idle": (20 - 0.3 / 0.1924) / 143 + 0.618},
    "mirel": {"rest": 11.2 / 130 + 0.579, "full": (100 - 0.3 / 0.1924) / 130 + 0.579, "marks": 10,
              "idle": (20 - 0.3 / 0.1924) / 130 + 0.579},
    "modern": {"rest": 10.5 / 108.5 + 0.4, "full": (100 - 0.3 / 0.1924) / 108.5 + 0.4, "marks": 10,
               "idle": (20 - 0.3 / 0.1924) / 108.5 + 0.4},
}
# The airspeed needle turns once per 110 m/s: v km/h lies at v / 396 turn.
AIRSPEED_TURN_PER_KMH = 1 / 396.0

# Screen layout: the gauge spans 0.17 of the screen width; on a 16:9 screen a vertical
# screen fraction is worth 9/16 of a horizontal one. Box units: 1000 per image side.
GAUGE = 0.17


def box_x(dx):
    return dx / GAUGE * 1000


def box_y(dy):
    return dy * 9 / 16 / GAUGE * 1000


def text_height(scale):
    # The game's font 0 at text scale 1.0 is about 0.036 of the screen height tall.
    return box_y(0.036 * scale)


# Vantor texts and backing rectangles, relative to the gauge centre, at scale 1.0.
VANTOR_GEAR_RECT = (0.0, box_y(-0.05), box_x(0.023), box_y(0.035))
VANTOR_SPEED_RECT = (0.0, 0.0, box_x(0.065), box_y(0.059))
VANTOR_LABEL_TOP = box_y(0.03)
# Mirel speed digits: top of the line 0.061 below the centre, text scale 0.85.
MIREL_DIGITS_TOP = box_y(0.061)
MIREL_DIGITS_HEIGHT = text_height(0.85)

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
    <linearGradient id="well" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#111"/></linearGradient>
    {glow(14)}"""
    gx, gy, gw, gh = VANTOR_GEAR_RECT
    sx, sy, sw, sh = VANTOR_SPEED_RECT
    body = [
        '<circle r="496" fill="url(#face)"/>',
        f'<circle r="494" fill="none" stroke="{p["rim"]}" stroke-width="6"/>',
        # The dark arc under the health bar.
        f'<path d="{arc_path(HEALTH_R0 - 8, HEALTH_R1 + 6, HEALTH_FROM - 0.012, HEALTH_TO + 0.012)}" '
        'fill="#050505" stroke="#000" stroke-width="3"/>',
        # The two cut-outs the readouts sit in.
        rounded_rect(gx, gy, gw + 34, gh + 30, 18, 'fill="url(#well)" stroke="#000" stroke-width="4"'),
        rounded_rect(sx, sy, sw + 40, sh + 36, 26, 'fill="url(#well)" stroke="#000" stroke-width="4"'),
    ]
    if night:
        body.insert(1, '<circle r="492" fill="url(#night)"/>')
        body.append(f'<circle r="470" fill="none" stroke="{p["night"]}" stroke-width="10" '
                    'stroke-opacity="0.7" filter="url(#glow)"/>')
    return svg("".join(body), defs)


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
            x, y = polar(315, turn)
            parts.append(text(x, y, str(i // 5), 74, colour))
        else:
            parts.append(line(408, 440, turn, 6, colour))
    # The arc the ticks stand on, red past the red line.
    t_red = tacho_turn("vantor", p["redline"])
    parts.append(f'<path d="{arc_path(440, 448, tacho_turn("vantor", 0), t_red)}" fill="{p["tick"]}"/>')
    parts.append(f'<path d="{arc_path(440, 452, t_red, tacho_turn("vantor", marks))}" fill="{p["red"]}"/>')
    gx, gy, gw, gh = VANTOR_GEAR_RECT
    sx, sy, sw, sh = VANTOR_SPEED_RECT
    frame = f'fill="none" stroke="{p["frame"]}" stroke-width="7"'
    parts.append(rounded_rect(gx, gy, gw + 18, gh + 16, 12, frame))
    parts.append(rounded_rect(sx, sy, sw + 22, sh + 20, 18, frame))
    parts.append(text(0, 230, "x1000 rpm", 34, p["tick"], weight="normal"))
    ex, ey = polar(300, 0.40)
    parts.append(engine_symbol(ex, ey, 95, p["red"]))
    return svg("".join(parts), glow(4))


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


def vantor_needle(p):
    # A short tip above the centre, at the tick ring, with a soft glow.
    path = "M0,-452 L15,-300 L0,-280 L-15,-300 Z"
    return svg(f'<path d="{path}" fill="{p["needle"]}" filter="url(#glow)"/>'
               f'<path d="M0,-440 L5,-310 L-5,-310 Z" fill="#fff" fill-opacity="0.55"/>', glow(8))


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
    {glow(9)}"""
    parts = ['<circle r="470" fill="url(#face)"/>',
             '<circle r="462" fill="none" stroke="#1e8cff" stroke-width="6" filter="url(#glow)"/>']
    marks = TACHO["mirel"]["marks"]
    for i in range(marks * 10 + 1):
        turn = tacho_turn("mirel", i / 10)
        hot = i >= 80
        colour = "#ff3048" if hot else "#4fb4ff"
        if i % 10 == 0:
            parts.append(line(360, 430, turn, 13, colour, 'filter="url(#glow)"'))
            x, y = polar(300, turn)
            parts.append(text(x, y, str(i // 10), 70, "#dff2ff", extra='filter="url(#glow)"'))
        elif i % 5 == 0:
            parts.append(line(385, 430, turn, 8, colour))
        else:
            parts.append(line(405, 430, turn, 4, colour))
    parts.append(text(0, -150, unit, 58, "#7cc8ff", extra='filter="url(#glow)"'))
    parts.append(text(0, -95, "x1000 rpm", 30, "#5a8fc0", weight="normal"))
    # The translucent box the speed digits are drawn in.
    cy = MIREL_DIGITS_TOP + MIREL_DIGITS_HEIGHT / 2
    parts.append(rounded_rect(0, cy, 330, MIREL_DIGITS_HEIGHT + 70, 30,
                              'fill="#1e8cff" fill-opacity="0.16" stroke="#4fb4ff" '
                              'stroke-opacity="0.8" stroke-width="5"'))
    return svg("".join(parts), defs)


def mirel_needle():
    defs = """<linearGradient id="n" x1="0" y1="1" x2="0" y2="0">
      <stop offset="0" stop-color="#ffffff"/><stop offset="0.55" stop-color="#ffffff"/>
      <stop offset="0.62" stop-color="#ff2030"/><stop offset="1" stop-color="#ff2030"/></linearGradient>
      <radialGradient id="hub"><stop offset="0" stop-color="#333"/><stop offset="1" stop-color="#000"/></radialGradient>""" + glow(6)
    return svg('<path d="M0,-425 L11,-40 L0,60 L-11,-40 Z" fill="url(#n)" filter="url(#glow)"/>'
               '<circle r="58" fill="url(#hub)" stroke="#222" stroke-width="6"/>'
               '<circle r="14" fill="#555"/>', defs)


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
    parts = ['<circle r="470" fill="#0a0c10" fill-opacity="0.55"/>']
    marks = TACHO["modern"]["marks"]
    for i in range(marks * 4 + 1):
        f = i / (marks * 4)
        turn = tacho_turn("modern", i / 4)
        colour = modern_colour(f)
        if i % 4 == 0:
            parts.append(line(380, 445, turn, 16, colour, 'filter="url(#glow)"'))
            x, y = polar(322, turn)
            parts.append(text(x, y, str(i // 4), 60, "#f4f4f4"))
        else:
            parts.append(line(405, 445, turn, 8, colour))
    # The engine symbol marks where the scale starts, inside the ring below the centre.
    ex, ey = polar(220, TACHO["modern"]["rest"])
    parts.append(engine_symbol(ex, ey, 80, "#fa1464"))
    return svg("".join(parts), glow(5))


def modern_needle():
    return svg('<rect x="-7" y="-450" width="14" height="70" rx="6" fill="#ffe020" filter="url(#glow)"/>'
               '<rect x="-5" y="-380" width="10" height="45" rx="4" fill="#30e070"/>', glow(5))


# ---- Airspeed: km/h from 40 to 340, long white needle --------------------------------------

def airspeed_dial():
    defs = """<radialGradient id="face" cx="0" cy="0" r="500" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#23272d"/><stop offset="0.9" stop-color="#0e1013"/>
      <stop offset="1" stop-color="#000"/></radialGradient>"""
    parts = ['<circle r="496" fill="url(#face)"/>',
             '<circle r="486" fill="none" stroke="#5a6068" stroke-width="10"/>']
    for v in range(40, 341, 10):
        turn = v * AIRSPEED_TURN_PER_KMH
        if v % 20 == 0:
            parts.append(line(360, 450, turn, 14, "#f2f2f2"))
        else:
            parts.append(line(400, 450, turn, 7, "#cfcfcf"))
        if v % 40 == 0:
            x, y = polar(285, turn)
            parts.append(text(x, y, str(v), 66, "#ffffff"))
    # Green arc over the normal range, white band where it ends.
    parts.append(f'<path d="{arc_path(452, 470, 100 * AIRSPEED_TURN_PER_KMH, 260 * AIRSPEED_TURN_PER_KMH)}" fill="#2fbf4f"/>')
    parts.append(f'<path d="{arc_path(452, 470, 260 * AIRSPEED_TURN_PER_KMH, 340 * AIRSPEED_TURN_PER_KMH)}" fill="#e8c020"/>')
    # The labels sit above the centre, clear of the numerals.
    parts.append(text(0, -165, "KM/H", 60, "#dddddd"))
    parts.append(text(0, -105, "AIRSPEED", 38, "#8a9098", weight="normal"))
    return svg("".join(parts), defs)


def airspeed_needle():
    return svg('<path d="M0,-440 L16,-60 L10,110 L-10,110 L-16,-60 Z" fill="#f6f6f6" stroke="#222" stroke-width="4"/>'
               '<circle r="46" fill="#111" stroke="#666" stroke-width="6"/>', "")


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


# The embedded images: resource id, file under resources/, pixel size, drawing.
IMAGES = [
    (101, "vantor_background.png", 1416, lambda: vantor_background(VANTOR)),
    (102, "vantor_skeleton.png", 1416, lambda: vantor_skeleton(VANTOR)),
    (103, "vantor_health_0.png", 1417, lambda: health_bar(VANTOR, 0)),
    (104, "vantor_health_1.png", 1417, lambda: health_bar(VANTOR, 1)),
    (105, "vantor_health_2.png", 1417, lambda: health_bar(VANTOR, 2)),
    (106, "vantor_health_3.png", 1417, lambda: health_bar(VANTOR, 3)),
    (107, "vantor_health_4.png", 1417, lambda: health_bar(VANTOR, 4)),
    (108, "vantor_needle.png", 1416, lambda: vantor_needle(VANTOR)),
    (109, "vantor_background_night.png", 1417, lambda: vantor_background(VANTOR, night=True)),
    (110, "mirel_dial_mph.png", 1417, lambda: mirel_dial("MPH")),
    (111, "mirel_needle.png", 1417, mirel_needle),
    (112, "mirel_dial_metric.png", 1417, lambda: mirel_dial("KM/H")),
    (113, "modern_dial.png", 1417, modern_dial),
    (114, "modern_needle.png", 1417, modern_needle),
    (115, "airspeed_dial.png", 600, airspeed_dial),
    (116, "airspeed_needle.png", 600, airspeed_needle),
]

KIT_IMAGES = [
    ("custom_background.png", lambda: vantor_background(KIT_PALETTE)),
    ("custom_background_night.png", lambda: vantor_background(KIT_PALETTE, night=True)),
    ("custom_skeleton.png", lambda: vantor_skeleton(KIT_PALETTE)),
    ("custom_needle.png", lambda: vantor_needle(KIT_PALETTE)),
] + [(f"custom_health_{n}.png", (lambda n=n: lambda: health_bar(KIT_PALETTE, n))()) for n in range(5)]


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


def write_guide():
    t = TACHO["vantor"]
    px = lambda v: 708 + v * 1.416  # box units to pixels of a 1416-pixel image
    rows = ["| reading | needle rotation | degrees clockwise from 12 o'clock |", "|---|---|---|",
            f"| engine off | {t['rest']:.4f} turn | {t['rest'] * 360 % 360:.1f} |"]
    for r in (0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0):
        turn = (100 * r - 0.3 / 0.1924) / 143 + 0.618
        rows.append(f"| {r:.1f} | {turn:.4f} turn | {turn * 360 % 360:.1f} |")
    gx, gy, gw, gh = VANTOR_GEAR_RECT
    sx, sy, sw, sh = VANTOR_SPEED_RECT
    guide = f"""# Drawing a Custom skin

Pick "Custom" in the menu and the gauge draws nine images of yours from the folder
`custom_ZVKgauge` in the game folder. This folder holds a complete example: copy its nine
PNG files there, start the game, and change them to your taste.

![The example skin](../custom-kit.png)

## The files

| file | layer |
|---|---|
| `custom_background.png` | background, lowest |
| `custom_background_night.png` | background while the lights are on (night light setting) |
| `custom_skeleton.png` | scale face, above the background |
| `custom_health_0.png` … `custom_health_4.png` | health bar: 0 is a wreck, 4 is undamaged |
| `custom_needle.png` | needle, on top |

A file that is missing, or that is not a PNG, is left out (that layer is simply not
shown); when the background, the scale face and the needle are all missing, the gauge
shows a hint instead. Changes take effect the next time the game starts.

## The rules

- **Square PNG images**, 8-bit RGBA with transparency. The examples are 1416 × 1416
  pixels; the game shows the gauge about 330 pixels wide on a 1920 × 1080 screen, so draw
  strokes and numbers bold enough to read four times smaller. Any size from 1 to 8192
  pixels a side loads.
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

## Where the texts fall

The gauge draws three texts over your images (pixel positions in a 1416-pixel image,
on a 16:9 screen at the default size; they scale with your image):

| text | where |
|---|---|
| gear (red, e.g. "3", "N", "R", "P") | centred at x {px(0):.0f}, top near y {px(box_y(-0.069)):.0f} |
| speed digits | centred at x {px(0):.0f}, top near y {px(box_y(-0.03)):.0f} |
| unit ("km/h", "mph", "m/s") | centred at x {px(0):.0f}, top near y {px(box_y(0.03)):.0f} |

The Custom skin draws no dark boxes behind the texts: leave calm, dark areas there, as
the example does (gear box about {gw * 1.416:.0f} × {gh * 1.416:.0f} pixels centred at
({px(gx):.0f}, {px(gy):.0f}); speed box about {sw * 1.416:.0f} × {sh * 1.416:.0f} pixels centred at
({px(sx):.0f}, {px(sy):.0f})).

These images were made by `tools/art/generate.py`; change its palette to make your own
variant the same way.
"""
    with open(os.path.join(KIT, "README.md"), "w") as f:
        f.write(guide)


def main():
    for tool in ("rsvg-convert", "optipng"):
        if not shutil.which(tool):
            sys.exit(f"generate.py: {tool} missing; run scripts/setup.sh")
    os.makedirs(RESOURCES, exist_ok=True)
    os.makedirs(KIT, exist_ok=True)
    for _, name, size, draw in IMAGES:
        render(draw(), size, os.path.join(RESOURCES, name))
    for name, draw in KIT_IMAGES:
        render(draw(), 1416, os.path.join(KIT, name))
    with open(os.path.join(RESOURCES, "ZVKgauge.rc"), "w") as f:
        f.write("// The gauge images, embedded under type PNG. Written by tools/art/generate.py.\n")
        for rid, name, _, _ in IMAGES:
            f.write(f'{rid} PNG "{name}"\n')
    write_guide()
    with tempfile.TemporaryDirectory() as tmp:
        review(tmp)


if __name__ == "__main__":
    main()
