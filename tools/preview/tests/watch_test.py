#!/usr/bin/env python3
"""A skin author's loop: zvk-preview --watch draws the picture again after each save.

    python3 watch_test.py PREVIEW KIT SCRATCH [--wine WINE_RUN]

Copies the starter kit KIT to SCRATCH/skin and starts the preview on it from SCRATCH, with
--watch and --watch-limit 3 (through the build's wine-run.sh for the Windows program). Once the first
picture is written: the needle is cut off, as a half-copied file, and the picture must be
drawn again without it, saying so; the needle comes back, and the picture must be the first
one again; a file the plugin does not read changes, and nothing is drawn; the background goes,
and the picture is drawn without it. Each redraw is one line, "redrew watch.png (WxH) in N
ms: FILE: NOTE", naming only the file that changed. The preview must then end by itself.
Prints "N passed, M failed" and exits 1 on a failure.
"""
import argparse
import os
import queue
import shutil
import subprocess
import sys
import threading
import time

TIMEOUT = 120  # seconds for any one step: Wine's first start can be slow


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("preview")
    parser.add_argument("kit")
    parser.add_argument("scratch")
    parser.add_argument("--wine")
    args = parser.parse_args()

    shutil.rmtree(args.scratch, ignore_errors=True)
    skin = os.path.join(args.scratch, "skin")
    shutil.copytree(args.kit, skin)
    out = os.path.join(args.scratch, "watch.png")
    # The folder and the picture named from where the command starts, as an author types them.
    command = ([os.path.abspath(args.wine)] if args.wine else []) + [
        os.path.abspath(args.preview), "--custom", "skin", "--rpm", "0.5", "--speed", "90",
        "--watch", "--watch-limit", "3", "--out", "watch.png"]
    preview = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True, stdin=subprocess.DEVNULL, cwd=args.scratch)
    lines = queue.Queue()
    threading.Thread(target=lambda: [lines.put(l.rstrip("\r\n")) for l in preview.stdout]
                     + [lines.put(None)], daemon=True).start()

    failures, checks = [], 0
    seen = []

    def check(ok, what):
        nonlocal checks
        checks += 1
        if not ok:
            failures.append(what)
            print("FAILED: " + what)

    def read_until(prefix):
        """The lines up to and with the first that starts with `prefix`, or None."""
        got, deadline = [], time.time() + TIMEOUT
        while time.time() < deadline:
            try:
                line = lines.get(timeout=max(0.1, deadline - time.time()))
            except queue.Empty:
                break
            if line is None:
                break
            print(line)
            seen.append(line)
            got.append(line)
            if line.startswith(prefix):
                return got
        return None

    def picture():
        with open(out, "rb") as f:
            return f.read()

    try:
        first = read_until("watching ")
        check(first is not None and any(l.startswith("wrote ") for l in first),
              "no first picture before watching")
        if first is None:
            return report(failures, checks)
        original = picture()
        needle = os.path.join(skin, "custom_needle.png")
        with open(needle, "rb") as f:
            whole = f.read()

        steps = [
            # what the author does, what the redraw must say, how the picture must compare
            ("the needle cut off", lambda: open(needle, "wb").write(whole[:4000]),
             "custom_needle.png: not loaded, cut off", "differs"),
            ("the needle whole again", lambda: open(needle, "wb").write(whole),
             "custom_needle.png: loaded", "same"),
            ("notes beside the skin, then the background gone",
             lambda: (open(os.path.join(skin, "notes.txt"), "w").write("not an image"),
                      time.sleep(1.0), os.remove(os.path.join(skin, "custom_background.png"))),
             "custom_background.png: missing, so that layer is left out", "differs"),
        ]
        for name, act, says, compare in steps:
            act()
            got = read_until("redrew ")
            check(got is not None, f"{name}: no redraw")
            if got is None:
                break
            check(len(got) == 1 and got[0].startswith("redrew watch.png (") and " ms: " in got[0],
                  f"{name}: the redraw is not one line \"redrew watch.png (WxH) in N ms: ...\": {got}")
            changed = got[-1].partition(" ms: ")[2]
            check(changed == says, f"{name}: the redraw names \"{changed}\", not \"{says}\"")
            now = picture()
            check((now == original) == (compare == "same"),
                  f"{name}: the picture {'differs from' if compare == 'same' else 'is'} the first")
        try:
            code = preview.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, f"the preview did not end by itself after three redraws (exit {code})")
        check(sum(l.startswith("redrew ") for l in seen) == 3,
              "not three redraws: the notes file alone must not draw one")
    finally:
        if preview.poll() is None:
            preview.kill()
            preview.wait()
    return report(failures, checks)


def report(failures, checks):
    print(f"{checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
