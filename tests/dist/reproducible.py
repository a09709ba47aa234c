#!/usr/bin/env python3
"""Two builds of one commit in two folders give the same bytes.

    python3 tests/dist/reproducible.py --source REPO --work DIR [--preview] [--keep]

Clones the commit checked out in REPO into two folders of DIR at different paths and
depths, builds the plugin (and with --preview the skin preview) in each with the win64
preset, and compares ZVKgauge.asi, ZVKgauge.asi.debug, zvk-preview.exe and the release zip
made from them. Each PE file must carry no time stamp. The builds run without any compiler
cache the environment names (a cache hit from another path would hide a path in the
output) and with SOURCE_DATE_EPOCH set to the commit's time, as a copy without .git needs.
DIR is emptied first and removed after a pass unless --keep. Prints "N passed, M failed";
exits 1 on a failure and 77 (skipped) when REPO is no git checkout.
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import time

# Different lengths and depths, so a path that leaks into a file changes its size as well.
CLONES = [os.path.join("a", "ZVKgauge"), os.path.join("second-clone", "deeper", "zvk")]


def git(repo, *args):
    return subprocess.run(["git", "-C", repo, *args], check=True, capture_output=True,
                          text=True).stdout.strip()


def build_env(commit_time):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("CCACHE_") and not k.endswith("_COMPILER_LAUNCHER")}
    env["CCACHE_DISABLE"] = "1"
    env["SOURCE_DATE_EPOCH"] = str(commit_time)
    return env


def pe_time_stamp(data):
    """The COFF header's TimeDateStamp of a PE file, or None when it is no PE file."""
    if len(data) < 0x40 or data[:2] != b"MZ":
        return None
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return None
    return struct.unpack_from("<I", data, pe + 8)[0]


def differences(a, b, most=6):
    """Where two byte strings differ, as 'offset..offset' ranges, the first `most` of them."""
    ranges, start = [], None
    for i in range(max(len(a), len(b))):
        same = i < len(a) and i < len(b) and a[i] == b[i]
        if not same and start is None:
            start = i
        elif same and start is not None:
            ranges.append((start, i - 1))
            start = None
    if start is not None:
        ranges.append((start, max(len(a), len(b)) - 1))
    text = ", ".join(f"{s}" if s == e else f"{s}..{e}" for s, e in ranges[:most])
    return text + (f" and {len(ranges) - most} more" if len(ranges) > most else "")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--preview", action="store_true", help="build and compare zvk-preview.exe")
    ap.add_argument("--keep", action="store_true", help="keep DIR after a pass")
    args = ap.parse_args()

    try:
        commit = git(args.source, "rev-parse", "HEAD")
        commit_time = int(git(args.source, "log", "-1", "--format=%ct"))
    except (OSError, subprocess.CalledProcessError):
        print(f"reproducible: {args.source} is no git checkout: skipped")
        return 77

    shutil.rmtree(args.work, ignore_errors=True)
    env = build_env(commit_time)
    targets = ["ZVKgauge"] + (["zvk-preview"] if args.preview else [])
    files = ["ZVKgauge.asi", "ZVKgauge.asi.debug"] + (["zvk-preview.exe"] if args.preview else [])
    print(f"reproducible: commit {commit[:12]}, built twice: {' '.join(targets)}")
    if git(args.source, "status", "--porcelain", "--untracked-files=no"):
        print("reproducible: note: the clones build the commit, without the uncommitted changes")
    for clone in CLONES:
        where = os.path.join(args.work, clone)
        os.makedirs(os.path.dirname(where), exist_ok=True)
        subprocess.run(["git", "clone", "--quiet", "--shared", "--no-checkout", args.source, where],
                       check=True)
        git(where, "checkout", "--quiet", "--detach", commit)
        start = time.monotonic()
        for step in (["cmake", "--preset", "win64"],
                     ["cmake", "--build", "--preset", "win64", "--target", *targets]):
            run = subprocess.run(step, cwd=where, env=env, capture_output=True, text=True)
            if run.returncode != 0:
                print(run.stdout[-4000:] + run.stderr[-4000:])
                print(f"FAILED: {' '.join(step)} in {where}")
                return 1
        command = [sys.executable, os.path.join(where, "tools", "dist", "make_dist.py"), "--asi",
                   os.path.join(where, "build", "win64", "ZVKgauge.asi"), "--out",
                   os.path.join(where, "dist")]
        if args.preview:
            built = os.path.join(where, "build", "win64")
            command += ["--preview", os.path.join(built, "zvk-preview.exe"), "--extra",
                        "zvk-preview-licences.txt=" + os.path.join(built, "zvk-preview-licences.txt")]
        zip_path = subprocess.run(command, cwd=where, env=env, check=True, capture_output=True,
                                  text=True).stdout.strip()
        print(f"reproducible: {where}: configured and built in {time.monotonic() - start:.0f} s")

    failures, checks = [], 0

    def check(ok, what):
        nonlocal checks
        checks += 1
        if not ok:
            failures.append(what)
            print("FAILED:", what)

    first, second = (os.path.join(args.work, c) for c in CLONES)
    for name in files + [os.path.join("..", "..", "dist", os.path.basename(zip_path))]:
        with open(os.path.join(first, "build", "win64", name), "rb") as f:
            a = f.read()
        with open(os.path.join(second, "build", "win64", name), "rb") as f:
            b = f.read()
        shown = os.path.basename(name)
        check(a == b, f"{shown} is the same in both folders" if a == b else
              f"{shown} is the same in both folders: {len(a)} and {len(b)} bytes, differing at "
              f"bytes {differences(a, b)}")
        if name in files:
            stamp = pe_time_stamp(a)
            check(stamp == 0, f"{shown} carries no time stamp: {stamp}")
    print(f"reproducible: {checks - len(failures)} passed, {len(failures)} failed")
    if not failures and not args.keep:
        shutil.rmtree(args.work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
