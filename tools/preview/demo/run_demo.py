#!/usr/bin/env python3
"""Draws the demo pictures: runs the real plugin under Wine on scripted drives and renders
chosen frames of each run with zvk-preview (make demo).

    python3 tools/preview/demo/run_demo.py [--only RUN ...]

demo.json beside this file says what to draw: the skins (settings and files), the drives
(a scenario and the frames to take from it), the runs (a drive with each of some skins at
one screen size, the world's aspect set to match), and the sheets made of the frames,
which land in docs/demo/. Each run is rendered as soon as it has run, from its own folder.
Frames go to build/demo/frames/, where the texts fall at each screen shape to
docs/demo/text-placement.txt.
"""
import argparse
import json
import os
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


def expand_runs(demo):
    """Each run line with each of its skins: (id, drive, skin or None, size, line)."""
    runs = []
    for line in demo["runs"]:
        for skin in line.get("skins", [None]):
            name = skin or line["drive"]
            if line.get("tag"):
                name += "-" + line["tag"]
            runs.append((name, demo["drives"][line["drive"]], skin, line["size"], line))
    return runs


def scenario_for(demo, drive, skin, size):
    with open(os.path.join(HERE, drive["scenario"])) as f:
        scenario = json.load(f)
    if skin:
        scenario["settings"] = scenario.get("settings", ["[ZVKgauge]"]) + demo["skins"][skin]["settings"]
        scenario.setdefault("files", {}).update(demo["skins"][skin].get("files", {}))
    # The plugin passes the screen's aspect to every texture: the world's must match the
    # picture's, or the gauge comes out stretched.
    scenario.setdefault("world", {})["aspect"] = size[0] / size[1]
    return scenario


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
    placement = []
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
            measure = line.get("measure") and crop == "gauge"
            if measure:
                command.append("--measure")
            for shot in group:
                file = os.path.join(WORK, "frames", f"{name}-{shot['shot']}.png")
                command += ["--shot", f"{shot['frame']}:{file}"]
                shots[f"{name}/{shot['shot']}"] = (file, shot.get("caption", ""))
            out = run(command, log)
            if measure:
                placement.append(f"{name} at {size[0]}x{size[1]}:\n" +
                                 "".join(l + "\n" for l in out.splitlines() if l.startswith('"')))
        print(f"demo: {name:<14} {size[0]}x{size[1]}: run {t1 - t0:.1f} s, render {time.time() - t1:.1f} s")

    if placement:
        with open(os.path.join(DOCS, "text-placement.txt"), "w") as f:
            f.write("Where each skin's texts fall at 16:9 and at the wide and narrow screens\n"
                    "(zvk-preview --measure, on the cruise at 90 km/h in fourth gear):\n"
                    "the ink's box on screen, how much of it shows through the art above it, its place\n"
                    "in the art's own pixels, and the see-through cut-out around it with the room left.\n\n")
            f.write("\n".join(placement))

    if args.only:
        return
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
    print(f"demo: wrote {len(demo['sheets'])} pictures to docs/demo in {time.time() - started:.0f} s")
    for item in demo.get("todo", []):
        print("demo: still to come:", item)


if __name__ == "__main__":
    main()
