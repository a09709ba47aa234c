#!/usr/bin/env python3
"""Checks the links of every Markdown file of the repository.

    python3 tests/docs/check_links.py [--root DIR] [FILE.md ...]

A relative link or image must name a file or folder that exists, and an anchor into a
Markdown file (`#bench`, `README.md#tests`) one of its headings. Web addresses are not
fetched. Code (fenced blocks and `spans`) is skipped, since an example command is no link.
Without files it checks every Markdown file git knows of, tracked or new, under the root.
Prints each broken link as FILE:LINE: TARGET (why), then "N passed, M failed".

links(text) and broken(text, here, exists, headings) serve the release check as well, which
runs them on the guide inside the zip against the zip's own list of files.
"""
import argparse
import os
import posixpath
import re
import subprocess
import sys
from urllib.parse import unquote

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
CODE_SPAN = re.compile(r"(`+)(?:(?!\1).)+?\1", re.S)
# `](target)` ends every inline link and image, nested ones included; `![` starts an image.
INLINE = re.compile(r"(!?)\[((?:[^\[\]]|\[[^\]]*\]\([^)]*\)|\[[^\]]*\])*)\]\(\s*(<[^>\n]*>|[^)\s]*)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>\n]*>|\S+)", re.M)
HTML = re.compile(r"<(img|a|source)\b[^>]*?\b(src|href|srcset)\s*=\s*[\"']([^\"']*)[\"']", re.I)
SCHEME = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def without_fences(text):
    """The text with fenced code blocks blanked out, line numbers kept."""
    out, fence = [], None
    for line in text.split("\n"):
        m = FENCE.match(line)
        if fence:
            if m and m.group(1)[0] == fence[0] and len(m.group(1)) >= len(fence):
                fence = None
            out.append("")
        elif m:
            fence = m.group(1)
            out.append("")
        else:
            out.append(line)
    return "\n".join(out)


def without_code(text):
    """The text with code blocks and code spans blanked out, line numbers kept."""
    return CODE_SPAN.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), without_fences(text))


def links(text):
    """Every (line, target, is_image) of a Markdown text, in order."""
    plain = without_code(text)
    found = []

    def inline(start, end):
        for m in INLINE.finditer(plain, start, end):
            found.append((m.start(3), m.group(3), m.group(1) == "!"))
            inline(m.start(2), m.end(2))  # an image inside a link's text

    inline(0, len(plain))
    for m in REFERENCE.finditer(plain):
        found.append((m.start(1), m.group(1), False))
    for m in HTML.finditer(plain):
        for target in (m.group(3).split(",") if m.group(2).lower() == "srcset" else [m.group(3)]):
            found.append((m.start(3), target.split()[0] if target.split() else "", m.group(1).lower() != "a"))
    found.sort()
    return [(plain.count("\n", 0, at) + 1, target.strip("<>"), image) for at, target, image in found]


def slug(heading):
    """The anchor a Markdown heading gets: lower case, punctuation dropped, spaces to hyphens."""
    text = re.sub(r"`([^`]*)`", r"\1", heading.strip())
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"[^\w\- ]", "", text.lower())
    return text.replace(" ", "-")


def headings(text):
    """The anchors of a Markdown text's headings, with -1, -2 for repeated ones."""
    seen, anchors = {}, set()
    for line in without_fences(text).split("\n"):
        m = re.match(r"^ {0,3}#{1,6}\s+(.*?)\s*#*\s*$", line)
        if not m:
            continue
        base = slug(m.group(1))
        n = seen.get(base, 0)
        seen[base] = n + 1
        anchors.add(base if n == 0 else f"{base}-{n}")
    return anchors


def broken(text, here, exists, heading_of):
    """(line, target, why) for each link of `text` that does not resolve. `here` is the
    text's own path, relative to the root and with '/' between names; exists(path) says
    whether such a file or folder is there; heading_of(path) gives a Markdown file's anchors."""
    bad = []
    for line, target, _ in links(text):
        if not target:
            bad.append((line, target, "empty link"))
            continue
        if SCHEME.match(target) or target.startswith("//"):
            continue
        path, _, anchor = target.partition("#")
        path = unquote(path.split("?")[0])
        if path:
            base = "" if path.startswith("/") else posixpath.dirname(here)
            resolved = posixpath.normpath(posixpath.join(base, path.lstrip("/")))
            if resolved == ".." or resolved.startswith("../"):
                bad.append((line, target, "outside the tree"))
                continue
            if not exists(resolved):
                bad.append((line, target, "no such file"))
                continue
        else:
            resolved = here
        if anchor and resolved.lower().endswith(".md") and unquote(anchor).lower() not in heading_of(resolved):
            bad.append((line, target, "no such heading"))
    return bad


def markdown_files(root):
    try:
        out = subprocess.run(["git", "-C", root, "ls-files", "-co", "--exclude-standard", "--", "*.md"],
                             check=True, capture_output=True, text=True).stdout
        return sorted(name for name in out.splitlines() if os.path.isfile(os.path.join(root, name)))
    except (OSError, subprocess.CalledProcessError):
        # Not a checkout: every Markdown file outside the build's own folders.
        found = []
        for folder, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(".") and d not in ("build", "dist")]
            found += [os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/")
                      for f in files if f.endswith(".md")]
        return sorted(found)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=ROOT)
    ap.add_argument("files", nargs="*")
    args = ap.parse_args()
    root = os.path.abspath(args.root)

    def read(rel):
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            return f.read()

    def exists(rel):
        return os.path.exists(os.path.join(root, rel))

    def heading_of(rel):
        return headings(read(rel)) if os.path.isfile(os.path.join(root, rel)) else set()

    files = [os.path.relpath(os.path.abspath(f), root).replace(os.sep, "/") for f in args.files]
    files = files or markdown_files(root)
    passed = failed = 0
    for rel in files:
        text = read(rel)
        bad = broken(text, rel, exists, heading_of)
        for line, target, why in bad:
            print(f"{rel}:{line}: {target} ({why})")
        failed += len(bad)
        passed += len(links(text)) - len(bad)
    if not files:
        print("links: no Markdown file found")
        return 1
    print(f"links: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
