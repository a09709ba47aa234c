"""Reads the plugin's own tables from its headers, as they stand, so that no fact of the
plugin is written a second time in Python.

    import plugin_tables
    skins = plugin_tables.skins()          # src/gauge/skin_table.h

skins() gives each gauge of the skin table in its order: its id (load_skin_id, 0 for the
aircraft dial), label, name and images, each (layer, resource, file): a built-in image's
resource id and the file it is written to in custom_ZVKgauge, or resource 0 and the player's
file. The table keeps one brace per image and per gauge so that this reader stays small; it
fails, naming the file, when the table no longer reads so.
"""
import collections
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

Skin = collections.namedtuple("Skin", "id label name images")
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
