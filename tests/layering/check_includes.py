#!/usr/bin/env python3
"""Fails when an include between the plugin's folders runs upward or closes a cycle.

    python3 tests/layering/check_includes.py [SRC]        (default: src beside tests/)
    python3 tests/layering/check_includes.py --self-test  (shows both faults are caught)

The rooms of src/, from the top down: a file may include its own room and any room below
it, never one above. A folder that is not in the order is a fault too, so a new room gets
its place before it gets code.
"""
import os
import re
import sys
import tempfile

ORDER = ["main", "menu", "timing", "gauge", "telemetry", "host", "state", "settings", "log", "platform"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def edges(src):
    """(room, file, included room) for every include of another room under src."""
    found = []
    for room in sorted(os.listdir(src)):
        folder = os.path.join(src, room)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            if not name.endswith((".h", ".cpp", ".S")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                for other in INCLUDE.findall(f.read()):
                    if other != room and os.path.isdir(os.path.join(src, other)):
                        found.append((room, f"{room}/{name}", other))
    return found


def cycle(graph):
    """One cycle of rooms in `graph` (room -> set of rooms), or None."""
    state = {}

    def visit(room, path):
        state[room] = "open"
        for other in sorted(graph.get(room, ())):
            if state.get(other) == "open":
                return path[path.index(other):] + [other]
            if other not in state:
                found = visit(other, path + [other])
                if found:
                    return found
        state[room] = "done"
        return None

    for room in sorted(graph):
        if room not in state:
            found = visit(room, [room])
            if found:
                return found
    return None


def check(src):
    faults = []
    rooms = [r for r in sorted(os.listdir(src)) if os.path.isdir(os.path.join(src, r))]
    for room in rooms:
        if room not in ORDER:
            faults.append(f"src/{room}/ has no place in the order of rooms ({' -> '.join(ORDER)})")
    graph = {}
    for room, file, other in edges(src):
        graph.setdefault(room, set()).add(other)
        if room in ORDER and other in ORDER and ORDER.index(other) < ORDER.index(room):
            faults.append(f"src/{file} includes {other}/: {other} lies above {room}")
    loop = cycle(graph)
    if loop:
        faults.append("the folders form a cycle: " + " -> ".join(loop))
    return faults


def self_test():
    """A tree with an upward include and a cycle must fail; one that keeps the order must not."""
    with tempfile.TemporaryDirectory() as src:
        def put(path, text):
            os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
            with open(os.path.join(src, path), "w") as f:
                f.write(text)

        put("gauge/skin.cpp", '#include "host/draw.h"\n#include "state/hud_state.h"\n')
        put("host/draw.h", '#include "state/hud_state.h"\n')
        put("state/hud_state.h", "#pragma once\n")
        clean = check(src)
        put("state/hud_state.h", '#include "gauge/skin.h"\n')  # upward, and a cycle
        broken = check(src)
    ok = not clean and any("lies above" in f for f in broken) and any("cycle" in f for f in broken)
    print("self-test: a clean tree passes, an upward include and a cycle fail:",
          "yes" if ok else "NO", *broken, sep="\n  ")
    return 0 if ok else 1


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    faults = check(src)
    for fault in faults:
        print("layering:", fault)
    if not faults:
        print("layering: every include runs downward:", " -> ".join(ORDER))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
