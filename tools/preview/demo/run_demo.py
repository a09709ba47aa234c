#!/usr/bin/env python3
"""Draws the demo pictures: runs the real plugin under Wine on scripted drives and renders
chosen frames of each run with zvk-preview (make demo).

    python3 tools/preview/demo/run_demo.py [--only RUN ...]

demo.json beside this file says what to draw: the skins (settings and files), the drives
(a scenario and the frames to take from it), the runs (a drive with each of some skins at
one screen size, the world's aspect set to match), and the sheets made of the frames,
which land in docs/demo/. Each run is rendered as soon as it has run, from its own folder.
Frames go to build/demo/frames/; where the texts fall on the art at each screen shape
(the runs marked "measure", and the airspeed dial at the same shapes), with the least of
each text that shows as the needle turns from rest to full and the needle's contrast
(zvk-preview --gauge --measure, the plugin's own code on the drive's "measure" scene), goes
to docs/demo/text-placement.txt.

A scenario may give "keyframes" instead of a change for every frame: each number written
with a decimal point runs in a straight line to the field's next keyframe; anything else,
the gear for one, holds until then. A shot may
take a range, {"frames": [FROM, TO], "shot": "f"}, one shot a frame (or every "step"th); a
shot with "onlyWith": "night" is taken only of skins marked "night" (those with night art:
on the others it would repeat the shot before it); "animations" joins the shots of one run,
or of several in turn, into an animated WebP (img2webp, Debian's webp).
"""
import argparse
import json
import math
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
WIN = os.path.join(ROOT, "build", "win64")
WORK = os.path.join(ROOT, "build", "demo")
DOCS = os.path.join(ROOT, "docs", "demo")


def fail(message):
    sys.exit("demo: " + message)


def run(command, log):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    with open(log, "a") as f:
        f.write("$ " + " ".join(command) + "\n" + result.stdout + "\n")
    if result.returncode != 0:
        fail(f"{os.path.basename(command[0])} failed ({result.returncode}); see {log}:\n"
             + result.stdout[-2000:])
    return result.stdout


def expand_shots(drive):
    """The drive's shots, a range of frames giving one shot a frame, named by its frame."""
    shots = []
    for shot in drive["shots"]:
        if "frames" in shot:
            first, last = shot["frames"]
            base = {k: v for k, v in shot.items() if k not in ("frames", "shot", "step")}
            shots += [dict(base, frame=n, shot=f"{shot['shot']}{n:03d}")
                      for n in range(first, last + 1, shot.get("step", 1))]
        else:
            shots.append(shot)
    return shots


def expand_keyframes(scenario):
    """Turns the scenario's keyframes into the driver's changes, one a frame where a value
    moves; the values of frame 0 go into the world the library loads into."""
    keyframes = scenario.pop("keyframes", [])
    if not keyframes:
        return
    world_at = {}  # frame -> {field: value}
    fields = {field for key in keyframes for field in key["world"]}
    for field in sorted(fields):
        points = [(key["frame"], key["world"][field]) for key in keyframes if field in key["world"]]
        for (f0, v0), (f1, v1) in zip(points, points[1:]):
            # A decimal point makes a value glide; whole numbers such as the gear step.
            numbers = all(isinstance(v, float) for v in (v0, v1))
            for f in range(f0, f1):
                value = round(v0 + (v1 - v0) * (f - f0) / (f1 - f0), 4) if numbers else v0
                world_at.setdefault(f, {})[field] = value
        world_at.setdefault(points[-1][0], {})[field] = points[-1][1]
    scenario.setdefault("world", {}).update(world_at.pop(0, {}))
    changes = {c["frame"]: c for c in scenario.get("changes", [])}
    last = dict(scenario["world"])
    for frame in sorted(world_at):
        moved = {k: v for k, v in world_at[frame].items() if last.get(k) != v}
        last.update(moved)
        if moved:
            changes.setdefault(frame, {"frame": frame}).setdefault("world", {}).update(moved)
    scenario["changes"] = [changes[f] for f in sorted(changes)]


def expand_runs(demo):
    """Each run line with each of its skins: (id, drive, skin or None, size, line)."""
    runs = []
    for line in demo["runs"]:
        for skin in line.get("skins", [None]):
            name = skin or line["drive"]
            if line.get("tag"):
                name += "-" + line["tag"]
            drive = dict(demo["drives"][line["drive"]])
            has = set(k for k, v in demo["skins"].get(skin, {}).items() if v is True)
            drive["shots"] = [shot for shot in expand_shots(drive)
                              if shot.get("onlyWith") is None or shot["onlyWith"] in has]
            runs.append((name, drive, skin, line["size"], line))
    return runs


def scenario_for(demo, drive, skin, size):
    with open(os.path.join(HERE, drive["scenario"])) as f:
        scenario = json.load(f)
    if skin:
        scenario["settings"] = scenario.get("settings", ["[ZVKgauge]"]) + demo["skins"][skin]["settings"]
        scenario.setdefault("files", {}).update(demo["skins"][skin].get("files", {}))
    expand_keyframes(scenario)
    # The plugin passes the screen's aspect to every texture: the world's must match the
    # picture's, or the gauge comes out stretched.
    scenario.setdefault("world", {})["aspect"] = size[0] / size[1]
    return scenario


# One line of zvk-preview --measure, for example
#   "~r~4": ink x 1624..1637 y 857..875 px, 100% shows; in the 768x768 art x 365..396 y 240..283;
#   cut-out x 1611..1653 y 847..881, room left 13 right 16 top 10 bottom 6 px
MEASURE_LINE = re.compile(
    r'^"(?P<text>.*)": ink x (?P<x0>-?\d+)\.\.(?P<x1>-?\d+) y (?P<y0>-?\d+)\.\.(?P<y1>-?\d+) px, '
    r'(?P<shows>\d+)% shows; (?:in the (?P<aw>\d+)x(?P<ah>\d+) art x (?P<ax0>-?\d+)\.\.(?P<ax1>-?\d+) '
    r'y (?P<ay0>-?\d+)\.\.(?P<ay1>-?\d+)|off the art); (?P<where>.*)$')
# ... and of its sweep of the needle:
#   "4": worst 100% shows, 45% of the way; 100% without the needle
#   needle contrast 4.8:1 at its worst position, 16% of the way (...)
SWEEP_LINE = re.compile(r'^"(?P<text>.*)": worst (?P<worst>\d+)% shows, (?P<at>\d+)% of the way; '
                        r'(?P<alone>\d+)% without the needle$')
CONTRAST_LINE = re.compile(r"^needle contrast (?P<ratio>[\d.]+):1 at its worst position, (?P<at>\d+)% of the way")
ROOM = re.compile(r"cut-out x (-?\d+)\.\.(-?\d+) y (-?\d+)\.\.(-?\d+), "
                  r"room left (-?\d+) right (-?\d+) top (-?\d+) bottom (-?\d+) px")
COLOUR_CODE = re.compile(r"~[a-z]~")


def read_gauge_measurement(output):
    """zvk-preview --gauge --measure's output: (placement lines, {text: sweep line}, contrast line)."""
    place, sweep, contrast, swept = [], {}, None, False
    for text in output.splitlines():
        if "over the needle's travel" in text:
            swept = True
        elif not swept and text.startswith('"'):
            m = MEASURE_LINE.match(text)
            if not m:
                fail(f"cannot read the renderer's measurement: {text}")
            place.append(m)
        elif swept and text.startswith('"'):
            m = SWEEP_LINE.match(text)
            if not m:
                fail(f"cannot read the renderer's sweep: {text}")
            sweep[m["text"]] = m
        elif swept and CONTRAST_LINE.match(text):
            contrast = CONTRAST_LINE.match(text)
    if not place or contrast is None:
        fail("the renderer measured nothing:\n" + output[-2000:])
    return place, sweep, contrast


def measure_gauge(preview, skin, size, scene, log):
    """The plugin's own frame of the scene for a skin (or "aircraft"), measured."""
    kits = {"custom": os.path.join(ROOT, "docs", "custom-skin"), "rally": os.path.join(ROOT, "docs", "custom-skin", "Rally")}
    gauge = ["--custom", kits[skin]] if skin in kits else ["--gauge", skin]
    out = os.path.join(WORK, "measure", f"{skin}-{size[0]}x{size[1]}.png")
    command = [preview] + gauge + ["--size", f"{size[0]}x{size[1]}", "--measure", "--out", out]
    command += [str(v) for v in scene]
    return read_gauge_measurement(run(command, log))


def text_role(text, roles):
    plain = COLOUR_CODE.sub("", text).strip()
    if plain.endswith(" km") or plain.endswith(" miles"):
        return "mileage"
    return roles.get(plain, "unit")


def where(m, holes):
    """The hole around the text's middle, lettered so that texts sharing one show it, and
    the ink's room in it (negative: the ink crosses the hole's edge by that much)."""
    room = ROOM.search(m["where"])
    if room:
        letter = holes.setdefault(room.groups()[:4], "ABCDEFGH"[len(holes)])
        return f"framed hole {letter}", "{:>4} {:>4} {:>4} {:>4}".format(*room.groups()[4:])
    if m["where"].startswith("in the open"):
        return "see-through, not framed", ""
    return "under opaque art", ""


def placement_table(placement, measure):
    shapes = {(16, 9): "16:9", (8, 5): "16:10", (64, 27): "21:9", (32, 9): "32:9", (16, 3): "48:9",
              (4, 3): "4:3", (5, 4): "5:4"}
    header = ("shape  gauge    text     ink on screen, px         alone  sweep  in the art's pixels        "
              "where                    room l/r/t/b px")
    lines = []
    for skin, size, (place, sweep, contrast) in placement:
        g = math.gcd(size[0], size[1])
        shape = shapes.get((size[0] // g, size[1] // g), f"{size[0]}x{size[1]}")
        holes = {}
        for m in place:
            role = text_role(m["text"], measure["texts"])
            hole, room = where(m, holes)
            ink = f"{m['x0']}..{m['x1']} x {m['y0']}..{m['y1']}"
            art = f"{m['ax0']}..{m['ax1']} x {m['ay0']}..{m['ay1']}" if m["aw"] else "off the art"
            swept = sweep.get(COLOUR_CODE.sub("", m["text"]))
            alone = f"{swept['alone']}%" if swept else "-"
            worst = f"{swept['worst']}%" if swept else "-"
            lines.append(f"{shape:<6} {skin:<8} {role:<8} {ink:<25} {alone:>5} {worst:>6}  "
                         f"{art:<26} {hole:<24} {room}".rstrip())
        lines.append(f"{shape:<6} {skin:<8} needle   contrast {contrast['ratio']}:1 at its worst, "
                     f"{contrast['at']}% of the way from rest to full")
        lines.append("")
    return (
        "Where each gauge's texts fall on its art, on every screen shape, and what the needle hides.\n"
        "Drawn by make demo (tools/preview/demo/run_demo.py) from zvk-preview --gauge --measure (the\n"
        f"plugin's own code) over the dusk street, on {measure['what']},\n"
        "at the default place and size.\n\n"
        "  ink on screen   the box of the text's ink in screen pixels (x0..x1 x y0..y1)\n"
        "  alone           how much of the ink shows through the art drawn above it, the needle aside\n"
        "  sweep           the least that shows with the needle anywhere from rest to full\n"
        "                  revolutions, in steps of 2 % (the airspeed dial's from standing to\n"
        "                  340 km/h)\n"
        "  in the art      the ink's box in the pixels of the gauge's lowest image\n"
        "  where           at the ink's middle: a see-through hole framed all round by art (a\n"
        "                  letter names each hole of a picture: texts with the same letter share\n"
        "                  one), a see-through region open to the outside, or opaque art over it\n"
        "  room            from the ink to the hole's edge (left, right, top, bottom); negative\n"
        "                  where the ink crosses the edge\n"
        "  needle contrast of the needle's pixels (alpha 0.5 and up), the tenth-worst in a hundred\n"
        "                  against the art under it, as a luminance ratio, at its worst position\n\n"
        + header + "\n\n" + "\n".join(lines).rstrip() + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--only", nargs="*", help="run ids to draw (default: all, and the sheets)")
    parser.add_argument("--preview", default=os.path.join(ROOT, "build", "native", "zvk-preview"))
    args = parser.parse_args()

    with open(os.path.join(HERE, "demo.json")) as f:
        demo = json.load(f)
    for need in [os.path.join(WIN, "zvk-sim.exe"), os.path.join(WIN, "ZVKgauge.asi"), args.preview]:
        if not os.path.exists(need):
            fail(f"{need} is missing: run make demo, which builds it")
    wine_run = os.path.join(WIN, "wine-run.sh")
    if not os.path.exists(os.path.join(WIN, "wineprefix", "system.reg")):
        subprocess.run([os.path.join(ROOT, "cmake", "wine-prefix.sh"), os.path.join(WIN, "wineprefix")],
                       check=True)

    for folder in ["scenarios", "runs", "traces", "frames", "measure"]:
        os.makedirs(os.path.join(WORK, folder), exist_ok=True)
    os.makedirs(DOCS, exist_ok=True)
    log = os.path.join(WORK, "demo.log")
    open(log, "w").close()

    shots = {}  # "run/shot" -> (file, caption), in the order drawn
    placement = []  # (gauge, size, its measurement)
    measure_about = None
    started = time.time()
    for name, drive, skin, size, line in expand_runs(demo):
        if args.only and name not in args.only:
            continue
        t0 = time.time()
        scenario = os.path.join(WORK, "scenarios", name + ".json")
        with open(scenario, "w") as f:
            json.dump(scenario_for(demo, drive, skin, size), f, indent=1)
        trace = os.path.join(WORK, "traces", name + ".jsonl")
        run([wine_run, os.path.join(WIN, "zvk-sim.exe"), "--plugin", os.path.join(WIN, "ZVKgauge.asi"),
             "--scenario", scenario, "--workdir", os.path.join(WORK, "runs", name), "--trace", trace,
             "--source", ROOT], log)
        t1 = time.time()
        # One call of the renderer per crop, so the textures are decoded once a run.
        groups = {}
        for shot in drive["shots"]:
            key = (shot.get("crop", "gauge"), shot.get("fit", 0))
            groups.setdefault(key, []).append(shot)
        for (crop, fit), group in groups.items():
            command = [args.preview, "--trace", trace, "--size", f"{size[0]}x{size[1]}", "--crop", crop]
            if fit:
                command += ["--fit", str(fit)]
            for shot in group:
                file = os.path.join(WORK, "frames", f"{name}-{shot['shot']}.png")
                command += ["--shot", f"{shot['frame']}:{file}"]
                shots[f"{name}/{shot['shot']}"] = (file, shot.get("caption", ""))
            run(command, log)
        if line.get("measure"):
            scene = drive["measure"]["scene"]
            placement.append((skin, size, measure_gauge(args.preview, skin, size, scene, log)))
            # The airspeed dial at the same shape, once.
            if skin == line["skins"][-1]:
                placement.append(("aircraft", size, measure_gauge(args.preview, "aircraft", size, scene, log)))
            measure_about = drive["measure"]
        print(f"demo: {name:<14} {size[0]}x{size[1]}: run {t1 - t0:.1f} s, render {time.time() - t1:.1f} s")

    # A partial run would leave the table with only its own rows.
    if args.only:
        return
    if placement:
        with open(os.path.join(DOCS, "text-placement.txt"), "w") as f:
            f.write(placement_table(placement, measure_about))
    for sheet in demo["sheets"]:
        if "shotsOf" in sheet:
            cells = [(file, caption) for key, (file, caption) in shots.items()
                     if key.split("/")[0] == sheet["shotsOf"]]
        else:
            cells = [(shots[key][0], caption) for key, caption in sheet["shots"]]
        command = [args.preview, "--sheet", os.path.join(DOCS, sheet["out"]),
                   "--columns", str(sheet.get("columns", 3))]
        if sheet.get("title"):
            command += ["--title", sheet["title"]]
        command += [f"{file}={caption}" for file, caption in cells]
        run(command, log)
    for animation in demo.get("animations", []):
        runs = animation["shotsOf"] if isinstance(animation["shotsOf"], list) else [animation["shotsOf"]]
        animate(animation, [file for run_name in runs for key, (file, _) in shots.items()
                            if key.split("/")[0] == run_name], log)
    pictures = len(demo["sheets"]) + len(demo.get("animations", []))
    print(f"demo: wrote {pictures} pictures to docs/demo in {time.time() - started:.0f} s")


def animate(animation, frames, log):
    """The frames as one looping animated WebP, each shown frameMs, the last holdLastMs;
    lossless, the renderer's pixels as they are, unless a lossy quality is given."""
    if not frames:
        fail(f"no frames for {animation['out']}: no run named {animation['shotsOf']}")
    out = os.path.join(DOCS, animation["out"])
    mode = ["-lossy", "-q", str(animation["quality"])] if "quality" in animation else ["-lossless"]
    command = ["img2webp", "-loop", "0", "-min_size"] + mode + ["-m", "6", "-d", str(animation["frameMs"])]
    command += frames[:-1]
    command += ["-d", str(animation.get("holdLastMs", animation["frameMs"])), frames[-1], "-o", out]
    run(command, log)
    size = os.path.getsize(out)
    limit = animation.get("maxBytes", 4 << 20)
    if size > limit:
        fail(f"{animation['out']} is {size} bytes, above its limit of {limit}: lower its quality or frames")
    print(f"demo: {animation['out']}: {len(frames)} frames, {size / 1024:.0f} KiB")


if __name__ == "__main__":
    main()
