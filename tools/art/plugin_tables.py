"""Reads the plugin's own tables from its headers, as they stand, so that no fact of the
plugin is written a second time in Python.

    import plugin_tables
    skins = plugin_tables.skins()          # src/gauge/skin_table.h
    layout = plugin_tables.layout()        # src/gauge/gauge_layout.h
    facts = plugin_tables.render_facts()   # tools/preview/render_facts.h

skins() gives each gauge of the skin table in its order: its id (load_skin_id, 0 for the
aircraft dial), label, name and images, each (layer, resource, file): a built-in image's
resource id and the file it is written to in custom_ZVKgauge, or resource 0 and the player's
file. The table keeps one brace per image and per gauge so that this reader stays small; it
fails, naming the file, when the table no longer reads so.

layout() gives each row of the gauges' layout by its name: a text as its centre's offset dx,
its top A + B x scale and its size C x scale + D, each as (A, B) and (C, D), worked out from
the shape the plugin computes it in; a box as its centre's (A, B), width and height (both
times the scale); a needle's turn as (rest, slope, offset); and each plain number.
render_facts() gives the preview's plain numbers about the game's drawing.
"""
import collections
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

Skin = collections.namedtuple("Skin", "id label name images")
TextSpot = collections.namedtuple("TextSpot", "dx top size")
BoxSpot = collections.namedtuple("BoxSpot", "top width height")
NeedleTurn = collections.namedtuple("NeedleTurn", "rest slope offset")
Image = collections.namedtuple("Image", "layer resource file")

_GAUGE = re.compile(r'\{(\d+), (?:"([^"]*)"|nullptr), "(\w+)", \w+, \{(.*?)\}\},', re.S)
_IMAGE = re.compile(r'\{Layer::(\w+), (\d+), "([^"]+)"\}')


def _read(*parts, root=ROOT):
    path = os.path.join(root, *parts)
    with open(path, encoding="utf-8") as f:
        return path, f.read()


def skins(root=ROOT):
    path, text = _read("src", "gauge", "skin_table.h", root=root)
    start = text.find("skinTable[] = {")
    end = text.find("// clang-format on", start)
    if start < 0 or end < 0:
        raise ValueError(f"{path}: no skinTable between its clang-format marks")
    body = text[start:end]
    found = [Skin(int(m.group(1)), m.group(2), m.group(3),
                  [Image(layer, int(resource), file) for layer, resource, file in _IMAGE.findall(m.group(4))])
             for m in _GAUGE.finditer(body)]
    if not found or sum(len(s.images) for s in found) != len(_IMAGE.findall(body)):
        raise ValueError(f"{path}: the skin table does not read as one brace per gauge and image")
    return found


def built_in_images(root=ROOT):
    """Every built-in image, in the order the plugin writes and loads them."""
    return [i for s in skins(root) for i in s.images if i.resource]


def player_files(root=ROOT):
    """The Custom skin's files, in the order the plugin reads them."""
    return [i.file for s in skins(root) for i in s.images if not i.resource]


def _number(text):
    """A C++ constant of literals: 0.5f, -0.069f, 16.0f / 9.0f."""
    text = text.strip()
    if not re.fullmatch(r"[-+0-9.f /*()]+", text):
        raise ValueError(f"not a number: {text!r}")
    return float(eval(re.sub(r"(?<=[0-9.])f\b", "", text), {"__builtins__": {}}))


# A text's top or a box's centre, A + B x scale, for each shape the plugin computes it in
# (gauge_layout.h's Top), from its `at` and `by`.
_TOPS = {
    "Fixed": lambda at, by: (at, 0.0),
    "LessGrowth": lambda at, by: (at + by, -by),
    "PlusGrowth": lambda at, by: (at - by, by),
    "Slope": lambda at, by: (at, by),
    "SlopeLessBy": lambda at, by: (at - by, by),
}
_ROW = re.compile(r"constexpr (TextSpot|BoxSpot|NeedleTurn) (\w+) =\s*\{([^}]*)\};")
_FLOATS = re.compile(r"^constexpr float ((?:\w+ = [^,;]+,?\s*)+);", re.M)


def layout(root=ROOT):
    path, text = _read("src", "gauge", "gauge_layout.h", root=root)
    rows = {}
    for kind, name, values in _ROW.findall(text):
        v = [x.strip() for x in values.split(",")]
        if kind == "TextSpot":
            rows[name] = TextSpot(_number(v[0]), _TOPS[v[1].removeprefix("Top::")](_number(v[2]), _number(v[3])),
                                  (_number(v[4]), _number(v[5])))
        elif kind == "BoxSpot":
            rows[name] = BoxSpot(_TOPS[v[0].removeprefix("Top::")](_number(v[1]), _number(v[2])),
                                 _number(v[3]), _number(v[4]))
        else:
            rows[name] = NeedleTurn(*(_number(x) for x in v))
    for declarations in _FLOATS.findall(text):
        for declaration in declarations.split(","):
            name, _, value = declaration.partition("=")
            rows[name.strip()] = _number(value)
    if not rows:
        raise ValueError(f"{path}: no layout rows")
    return rows


def render_facts(root=ROOT):
    _, text = _read("tools", "preview", "render_facts.h", root=root)
    return {name: _number(value) for name, value in re.findall(r"constexpr float (\w+) = ([^;]+);", text)}
