#!/usr/bin/env python3
"""Packs what a player downloads: ZVKgauge-<version>.zip, the same bytes for the same commit.

    python3 tools/dist/make_dist.py --asi build/win64/ZVKgauge.asi --out dist
            [--preview build/win64/zvk-preview.exe] [--extra NAME=FILE ...]

The version comes from VERSION, every file time from the commit (git's commit time, or
SOURCE_DATE_EPOCH when set), and the entries are stored in a fixed order with fixed
attributes, so two builds of one commit give one zip. Texts for players get Windows line
ends. Prints the zip's path.
"""
import argparse
import os
import subprocess
import sys
import time
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
import generate  # noqa: E402  the guide's text, in its variant for the zip


def commit_time():
    if os.environ.get("SOURCE_DATE_EPOCH"):
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", ROOT, "log", "-1", "--format=%ct"], check=True,
                             capture_output=True, text=True).stdout.strip()
        return int(out)
    except (OSError, subprocess.CalledProcessError, ValueError):
        sys.exit("make_dist: no commit time (not a git checkout); set SOURCE_DATE_EPOCH")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def crlf(data):
    return data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")


def entries(asi, preview, extras, version, date):
    """(name in the zip, bytes), in the order a player reads them."""
    readme = read(os.path.join(ROOT, "tools", "dist", "README.txt"))
    readme = readme.replace(b"@VERSION@", version.encode()).replace(b"@DATE@", date.encode())
    out = [
        ("ZVKgauge.asi", read(asi)),
        ("ZVKgauge.ini", crlf(read(os.path.join(ROOT, "tools", "dist", "ZVKgauge.ini")))),
        ("README.txt", crlf(readme)),
        ("LICENSE", crlf(read(os.path.join(ROOT, "LICENSE")))),
        ("CHANGELOG.md", read(os.path.join(ROOT, "CHANGELOG.md"))),
    ]
    # The kit, with the player's guide and the pictures it shows beside it: the folder reads
    # whole without the repository around it.
    kit = os.path.join(ROOT, "docs", "custom-skin")
    folder = {name: read(os.path.join(kit, name)) for name in os.listdir(kit) if name.endswith(".png")}
    # The kit's second skin, a folder skin with its skin.ini, as a player copies it.
    for name in os.listdir(generate.RALLY_DIR):
        folder["Rally/" + name] = read(os.path.join(generate.RALLY_DIR, name))
    folder["README.md"] = generate.guide(for_zip=True).encode()
    for name, path in generate.GUIDE_PICTURES.items():
        folder[name] = read(os.path.join(ROOT, path))
    out += [("custom-skin/" + name, folder[name]) for name in sorted(folder)]
    if preview:
        out.append(("zvk-preview.exe", read(preview)))
    for extra in extras:
        name, _, path = extra.partition("=")
        out.append((name, read(path)))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--asi", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--preview")
    ap.add_argument("--extra", action="append", default=[], help="NAME=FILE, added as it is")
    args = ap.parse_args()

    version = read(os.path.join(ROOT, "VERSION")).decode().strip()
    stamp = commit_time()
    date = time.strftime("%Y-%m-%d", time.gmtime(stamp))
    # Zip times have two-second steps and no zone; 1980 is the earliest they hold.
    when = time.gmtime(max(stamp, 315532800))[:6]
    os.makedirs(args.out, exist_ok=True)
    path = os.path.join(args.out, f"ZVKgauge-{version}.zip")
    tmp = path + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        for name, data in entries(args.asi, args.preview, args.extra, version, date):
            info = zipfile.ZipInfo(name, date_time=when)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0  # the same attributes from any build machine
            info.external_attr = 0
            z.writestr(info, data, compresslevel=9)
    os.replace(tmp, path)
    print(path)


if __name__ == "__main__":
    main()
