#!/usr/bin/env python3
"""A skin author's loop: zvk-preview --watch draws the picture again after each save.

    python3 watch_test.py PREVIEW KIT SCRATCH [--wine WINE_RUN]

Copies the starter kit KIT to SCRATCH/skin and starts the preview on it from SCRATCH, with
--watch and --watch-limit 3 (through the build's wine-run.sh for the Windows program). Once the first
picture is written: the needle is cut off, as a half-copied file, and the picture must be
drawn again without it, saying so; the needle comes back, and the picture must be the first
one again; the needle's compressed data gets a bit error, every chunk CRC right, and the
picture is drawn without it (on Windows the preview says the image does not decode, as the
game's decoder refuses it; on Linux, where the decode is not made, it says "loaded" and the
renderer warns that it cannot draw the file); a file
the plugin does not read changes, and nothing is drawn; the background goes, and the picture
is drawn without it. Each redraw is one line, "redrew watch.png (WxH) in N
ms: FILE: NOTE", naming only the file that changed. The preview must then end by itself.
Prints "N passed, M failed" and exits 1 on a failure.
"""
import argparse
import os
import queue
import shutil
import struct
import subprocess
import sys
import threading
import time
import zlib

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
        "--watch", "--watch-limit", "4", "--out", "watch.png"]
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

        decoded = ("custom_needle.png: not loaded, it does not decode (the image data is damaged)"
                   if args.wine else "custom_needle.png: loaded")
        steps = [
            # what the author does, what the redraw must say, how the picture must compare,
            # whether the renderer must warn it cannot draw a file
            ("the needle cut off", lambda: open(needle, "wb").write(whole[:4000]),
             "custom_needle.png: not loaded, cut off", "differs", False),
            ("the needle whole again", lambda: open(needle, "wb").write(whole),
             "custom_needle.png: loaded", "same", False),
            # Of the same size as the whole needle: a second later, as the Windows program
            # sees file times to the second.
            ("the needle's stream damaged",
             lambda: (time.sleep(1.1), open(needle, "wb").write(damaged(whole))),
             decoded, "differs", not args.wine),
            ("notes beside the skin, then the background gone",
             lambda: (open(os.path.join(skin, "notes.txt"), "w").write("not an image"),
                      time.sleep(1.0), os.remove(os.path.join(skin, "custom_background.png"))),
             "custom_background.png: missing, so that layer is left out", "differs", False),
        ]
        for name, act, says, compare, warns in steps:
            act()
            got = read_until("redrew ")
            check(got is not None, f"{name}: no redraw")
            if got is None:
                break
            # The renderer may warn first of a file it cannot draw itself (on Linux, the
            # damaged needle that the image check alone let through).
            warnings = [l for l in got[:-1] if l.startswith("zvk-preview: warning: ")]
            check(len(got) - len(warnings) == 1 and got[-1].startswith("redrew watch.png (")
                  and " ms: " in got[-1],
                  f"{name}: the redraw is not one line \"redrew watch.png (WxH) in N ms: ...\": {got}")
            if warns:
                check(any("not drawn" in w for w in warnings),
                      f"{name}: no warning that the renderer could not draw it: {got}")
            changed = got[-1].partition(" ms: ")[2]
            check(changed == says, f"{name}: the redraw names \"{changed}\", not \"{says}\"")
            now = picture()
            check((now == original) == (compare == "same"),
                  f"{name}: the picture {'differs from' if compare == 'same' else 'is'} the first")
        try:
            code = preview.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, f"the preview did not end by itself after four redraws (exit {code})")
        check(sum(l.startswith("redrew ") for l in seen) == 4,
              "not four redraws: the notes file alone must not draw one")
    finally:
        if preview.poll() is None:
            preview.kill()
            preview.wait()
    return report(failures, checks)


def damaged(png):
    """The PNG with its first deflate block of the type deflate does not have (a bit error in
    the stream) and that chunk's CRC made right, as tests/png_samples.h damages one."""
    at = 8
    while at + 12 <= len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        if kind == b"IDAT":
            data = bytearray(png[at + 8:at + 8 + length])
            data[2] |= 0x06
            crc = struct.pack(">I", zlib.crc32(kind + bytes(data)))
            return png[:at + 8] + bytes(data) + crc + png[at + 12 + length:]
        at += 12 + length
    raise ValueError("no image data")


def report(failures, checks):
    print(f"{checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
