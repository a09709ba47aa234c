#!/usr/bin/env python3
"""Builds the release zip twice and checks what a player gets.

    python3 tests/dist/check_dist.py --asi build/win64/ZVKgauge.asi --work DIR
            [--preview FILE --licences FILE] [--objdump x86_64-w64-mingw32-objdump]

Checks: the two zips are the same bytes; the list of files; the sample settings file is
the repository's with Windows line ends; the player's README names and explains every
entry at the zip's root and says how to uninstall; the guide in the zip has no broken link,
shows only pictures packed with it and names no path or make target of a checkout; the
plugin in the zip imports only the host's eight functions and KERNEL32, USER32, msvcrt and
ole32 (of which the three calls that reach the system's image decoder), takes its clock from
the performance counter and not from GetTickCount, exports nothing and is stripped, its
symbols in ZVKgauge.asi.debug beside the build's; the plugin and the preview carry no PE time
stamp (tests/dist/reproducible.py builds them in two clones and compares). Prints "N passed,
M failed" and exits 1 on a failure.
"""
import argparse
import io
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "dist"))
from make_dist import commit_time  # noqa: E402  the packer's own idea of the commit's time
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
import generate  # noqa: E402  the guide's two variants
import plugin_tables  # noqa: E402  the skin table: the built-in images' files, the kit's
sys.path.insert(0, os.path.join(ROOT, "tests", "docs"))
import check_links  # noqa: E402
HOST_IMPORTS = {
    "?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z",
    "?scriptWait@@YAXK@Z",
    "?nativeInit@@YAX_K@Z",
    "?nativePush64@@YAX_K@Z",
    "?nativeCall@@YAPEA_KXZ",
    "?createTexture@@YAHPEBD@Z",
    "?drawTexture@@YAXHHHHMMMMMMMMMMMM@Z",
    "?getGameVersion@@YA?AW4eGameVersion@@XZ",
}
SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "msvcrt.dll", "ole32.dll"}
# The image decoder is reached through COM alone, its GUIDs written in the source: no
# windowscodecs.dll, and of ole32 only these.
OLE32_IMPORTS = {"CoInitializeEx", "CoUninitialize", "CoCreateInstance"}
GUIDE = "custom-skin/README.md"
# Words of a checkout that mean nothing to a player holding the zip.
CHECKOUT_WORDS = re.compile(r"\bmake (?:test|dist|demo|preview|art|plugin|bench|fuzz|soak|setup|clean)\b"
                            r"|\b(?:tools|docs|build|src)/|\.py\b|\bcmake\b|\bgit\b")
KIT = plugin_tables.player_files()


def build(args, out):
    cmd = [sys.executable, os.path.join(ROOT, "tools", "dist", "make_dist.py"), "--asi", args.asi,
           "--out", out]
    if args.preview:
        cmd += ["--preview", args.preview, "--extra", "zvk-preview-licences.txt=" + args.licences]
    return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout.strip()


def pe_tables(objdump, data):
    """The imports as {dll: [names]} and the number of exported names of a PE file."""
    with tempfile.NamedTemporaryFile(suffix=".dll", delete=False) as f:
        f.write(data)
        path = f.name
    try:
        text = subprocess.run([objdump, "-p", path], check=True, capture_output=True,
                              text=True).stdout
    finally:
        os.unlink(path)
    imports, dll = {}, None
    for line in text.splitlines():
        m = re.match(r"\s*DLL Name: (\S+)", line)
        if m:
            dll = m.group(1)
            imports[dll] = []
            continue
        m = re.match(r"\s*[0-9a-f]+\s+\d+\s+(\S+)", line)
        if dll and m:
            imports[dll].append(m.group(1))
        if not line.strip():
            dll = None
    m = re.search(r"\[Name Pointer/Ordinal\] Table\s+([0-9a-fA-F]+)", text)
    exported = int(m.group(1), 16) if m else 0
    return imports, exported


def pe_time_stamp(data):
    """The COFF header's TimeDateStamp of a PE file: 0 when the build kept the clock out."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    return struct.unpack_from("<I", data, pe + 8)[0] if data[pe:pe + 4] == b"PE\0\0" else None


def section_names(objdump, data):
    """The section headers of a PE file, as objdump lists them."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "file")
        with open(path, "wb") as f:
            f.write(data)
        return subprocess.run([objdump, "-h", path], check=True, capture_output=True,
                              text=True).stdout


def sections(readme):
    """The player's README by its headings (a line of capitals over a line of dashes)."""
    found, title = {}, None
    lines = readme.replace("\r\n", "\n").split("\n")
    for i, line in enumerate(lines):
        if i + 1 < len(lines) and re.fullmatch(r"-{3,}", lines[i + 1]) and line.isupper():
            title = line
            found[title] = ""
        elif title and not re.fullmatch(r"-{3,}", line):
            found[title] += line + "\n"
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--asi", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--preview")
    ap.add_argument("--licences", help="the preview's font licences, shipped beside it")
    ap.add_argument("--objdump", default="x86_64-w64-mingw32-objdump")
    args = ap.parse_args()

    failures, checks = [], 0

    def check(ok, what):
        nonlocal checks
        checks += 1
        if not ok:
            failures.append(what)
            print("FAILED:", what)

    first = build(args, os.path.join(args.work, "a"))
    second = build(args, os.path.join(args.work, "b"))
    with open(first, "rb") as f:
        zip_bytes = f.read()
    with open(second, "rb") as f:
        check(f.read() == zip_bytes, "two builds of one commit give the same zip")
    version = open(os.path.join(ROOT, "VERSION")).read().strip()
    check(os.path.basename(first) == f"ZVKgauge-{version}.zip", "the zip is named by VERSION")

    z = zipfile.ZipFile(io.BytesIO(zip_bytes))
    names = z.namelist()
    want = ["ZVKgauge.asi", "ZVKgauge.ini", "README.txt", "LICENSE", "CHANGELOG.md"] + sorted(
        ["custom-skin/README.md"] + ["custom-skin/" + k for k in KIT + list(generate.GUIDE_PICTURES)] +
        ["custom-skin/Rally/" + k for k in os.listdir(generate.RALLY_DIR)])
    if args.preview:
        want += ["zvk-preview.exe", "zvk-preview-licences.txt"]
    check(names == want, f"the files of the zip: {names}")
    when = time.gmtime(commit_time())[:6]
    when = when[:5] + (when[5] // 2 * 2,)  # zip times have two-second steps
    check(all(i.date_time == when for i in z.infolist()), "every entry carries the commit's time")

    ini = open(os.path.join(ROOT, "tools", "dist", "ZVKgauge.ini"), "rb").read()
    check(z.read("ZVKgauge.ini") == ini.replace(b"\n", b"\r\n"),
          "the sample settings file is the repository's, with Windows line ends")
    readme = z.read("README.txt").decode()
    check(f"ZVK:Speedometer {version}" in readme and "@VERSION@" not in readme,
          "the player's README names the version")
    check("copy only ZVKgauge.asi" in readme, "the README says an upgrade copies only the .asi")
    parts = sections(readme)
    listed = {m.group(1) for m in re.finditer(r"^(\S+)  ", parts.get("IN THIS ZIP", ""), re.M)}
    for root in sorted({name.split("/")[0] for name in names}):
        check(root in listed, f"README.txt's IN THIS ZIP names and explains {root}")
    uninstall = parts.get("UNINSTALL", "")
    for what in ["ZVKgauge.asi", "ZVKgauge.ini", "ZVKgauge.log", "custom_ZVKgauge"]:
        check(what in uninstall, f"README.txt's UNINSTALL says what to do with {what}")
    # The files the plugin writes, by the skin table: the first and the last of the numbers.
    numbers = sorted(int(re.fullmatch(r"ZVKgauge_rc(\d+)\.temp", i.file).group(1))
                     for i in plugin_tables.built_in_images())
    files = f"ZVKgauge_rc{numbers[0]}.temp to ZVKgauge_rc{numbers[-1]}.temp"
    check(numbers == list(range(1, len(numbers) + 1)) and files in " ".join(readme.split())
          and "rewritten at" in readme,
          f"README.txt says what the {len(numbers)} .temp files are ({files})")

    guide = z.read(GUIDE).decode()
    in_zip = set(names) | {name.rsplit("/", 1)[0] for name in names if "/" in name}
    def anchors(path):
        return check_links.headings(z.read(path).decode()) if path in names else set()

    bad = check_links.broken(guide, GUIDE, in_zip.__contains__, anchors)
    check(not bad, f"the zipped guide's links all lead into the zip: {bad}")
    pictures = [target for _, target, image in check_links.links(guide) if image]
    check(pictures and all("/" not in p and "custom-skin/" + p in names for p in pictures),
          f"every picture the zipped guide shows is packed beside it: {pictures}")
    found = sorted({m.group(0) for m in CHECKOUT_WORDS.finditer(guide)})
    check(not found, f"the zipped guide names nothing of a checkout: {found}")
    check("zvk-preview.exe" in guide, "the zipped guide names zvk-preview.exe")
    with open(os.path.join(ROOT, "docs", "custom-skin", "README.md"), encoding="utf-8") as f:
        check(f.read() == generate.guide(), "docs/custom-skin/README.md is the generator's "
              "(python3 tools/art/generate.py --guide writes it)")
    check(z.read("ZVKgauge.asi") == open(args.asi, "rb").read(), "the plugin is the build's")
    asi = z.read("ZVKgauge.asi")
    # The version resource's string: its name, NUL and padding, then the value, in UTF-16.
    field = re.escape("FileVersion".encode("utf-16-le")) + rb"(?:\x00\x00)+" + re.escape(
        version.encode("utf-16-le"))
    check(re.search(field, asi) is not None, "the plugin's file properties name the version")

    imports, exported = pe_tables(args.objdump, z.read("ZVKgauge.asi"))
    host = imports.pop("ScriptHookV.dll", [])
    check(set(host) == HOST_IMPORTS, f"the host imports: {sorted(host)}")
    others = {d.lower() for d in imports}
    check(others <= SYSTEM_DLLS, f"other imports only {sorted(SYSTEM_DLLS)}: {sorted(others)}")
    ole32 = {name for d, names in imports.items() if d.lower() == "ole32.dll" for name in names}
    check(ole32 == OLE32_IMPORTS, f"of ole32 only {sorted(OLE32_IMPORTS)}: {sorted(ole32)}")
    # Time comes from the performance counter: GetTickCount moves in steps of about 15.6 ms,
    # and a plugin that still imported it would be timed by it somewhere.
    kernel = {f for d, names in imports.items() if d.lower() == "kernel32.dll" for f in names}
    check({"QueryPerformanceCounter", "QueryPerformanceFrequency"} <= kernel,
          "the clock from the performance counter")
    check("GetTickCount" not in kernel and "GetTickCount64" not in kernel,
          "no import of GetTickCount")
    check(exported == 0, f"nothing exported, found {exported} names")
    check(pe_time_stamp(asi) == 0, f"the plugin carries no time stamp: {pe_time_stamp(asi)}")
    # The symbols stay beside the zip, in the build's ZVKgauge.asi.debug: the plugin in the zip
    # carries none, the debug file holds them, and no entry of the zip is one.
    check(not any(n.endswith(".debug") for n in z.namelist()), "no debug file in the zip")
    check(".debug_" not in section_names(args.objdump, asi), "the plugin in the zip is stripped")
    debug = args.asi + ".debug"
    check(os.path.exists(debug) and ".debug_info" in section_names(args.objdump, open(debug, "rb").read()),
          "the plugin's symbols are in ZVKgauge.asi.debug beside it")
    if args.preview:
        imports, _ = pe_tables(args.objdump, z.read("zvk-preview.exe"))
        others = {d.lower() for d in imports}
        check(others <= SYSTEM_DLLS, f"the preview needs no DLL beside it: {sorted(others)}")
        stamp = pe_time_stamp(z.read("zvk-preview.exe"))
        check(stamp == 0, f"the preview carries no time stamp: {stamp}")

    print(f"dist: {checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
