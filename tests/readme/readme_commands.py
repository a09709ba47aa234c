#!/usr/bin/env python3
"""Runs the commands the READMEs give to be copied, as written, from the repository root.

    python3 tests/readme/readme_commands.py README.md ...

A command is the fenced block right after a line `<!-- readme-command: ... -->`; every
README named must hold exactly one. Each runs through bash in the repository root and must
exit 0. Prints "N passed, M failed" and exits 1 on a failure.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MARK = re.compile(r"^<!-- readme-command:.*-->\s*$")


def marked_commands(text):
    """The commands of the blocks after each mark, continuation lines joined."""
    lines = text.splitlines()
    commands = []
    for i, line in enumerate(lines):
        if not MARK.match(line):
            continue
        j = i + 1
        while j < len(lines) and not lines[j].strip():
            j += 1
        if j >= len(lines) or not lines[j].startswith("```"):
            commands.append(None)  # a mark without its block
            continue
        block = []
        for body in lines[j + 1:]:
            if body.startswith("```"):
                break
            block.append(body)
        commands.append("\n".join(block).strip())
    return commands


def main():
    failures, checks = [], 0
    for readme in sys.argv[1:]:
        with open(os.path.join(ROOT, readme)) as f:
            commands = marked_commands(f.read())
        checks += 1
        if len(commands) != 1 or not commands[0]:
            failures.append(f"{readme}: {len(commands)} marked commands, not one")
            continue
        command = commands[0]
        print(f"{readme}: $ {command}")
        result = subprocess.run(["bash", "-c", command], cwd=ROOT, stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, timeout=600)
        print(result.stdout)
        if result.returncode != 0:
            failures.append(f"{readme}: exit {result.returncode}")
    for f in failures:
        print("FAILED: " + f)
    print(f"{checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
