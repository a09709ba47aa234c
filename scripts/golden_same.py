#!/usr/bin/env python3
"""Whether two golden traces hold the same lines, whatever their layout: for a commit that
only rewrites how a golden file is laid out, run against the file before it.

    scripts/golden_same.py OLD.json NEW.json    # or: --git REV FILE...
"""
import json
import subprocess
import sys


def same(old_text, new_text, name):
    old, new = json.loads(old_text), json.loads(new_text)
    if old == new:
        print(f"{name}: the same {len(new)} lines")
        return True
    for i, (a, b) in enumerate(zip(old, new)):
        if a != b:
            print(f"{name}: line {i + 1} differs")
            return False
    print(f"{name}: {len(old)} lines before, {len(new)} now")
    return False


def main(argv):
    if len(argv) >= 3 and argv[0] == "--git":
        rev, files = argv[1], argv[2:]
        pairs = [(subprocess.run(["git", "show", f"{rev}:{f}"], check=True, capture_output=True,
                                 text=True).stdout, open(f).read(), f) for f in files]
    elif len(argv) == 2:
        pairs = [(open(argv[0]).read(), open(argv[1]).read(), argv[1])]
    else:
        sys.exit(__doc__)
    return 0 if all([same(*p) for p in pairs]) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
