#!/usr/bin/env python3
"""zvk-sim empties its work folder before a run, so it must never take a folder of anyone
else's: a copied `--workdir .` would otherwise empty a checkout.

    python3 tests/e2e/work_folder_test.py WINE_RUN ZVK_SIM PLUGIN SCRATCH

Runs the driver (under Wine, through the build's wine-run.sh) on a table of folders and
checks what it did with each; then runs it with every path relative to the folder it was
started in and the default --source. Prints "N passed, M failed" and exits 1 on a failure.
"""
import os
import shutil
import subprocess
import sys

MARK = "zvk-sim-work-folder.txt"


def write(path, text="x"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def listing(folder):
    """Every file under `folder`, relative to it, links not followed."""
    found = []
    for top, dirs, files in os.walk(folder):
        for name in files + [d for d in dirs if os.path.islink(os.path.join(top, d))]:
            found.append(os.path.relpath(os.path.join(top, name), folder))
    return sorted(found)


# Each case: how to lay out the scratch folder, whether the run may go on, and what must
# hold afterwards. `run` is the work folder, `outside` a folder beside it.
def missing(run, outside):
    pass


def empty(run, outside):
    os.makedirs(run)


def foreign(run, outside):
    write(os.path.join(run, "notes.txt"), "mine")
    write(os.path.join(run, "src", "main.cpp"), "int main() {}")


def foreign_only_folder(run, outside):
    os.makedirs(os.path.join(run, "empty-subfolder"))


def marked_with_leftovers(run, outside):
    write(os.path.join(run, MARK))
    write(os.path.join(run, "ZVKgauge.log"), "an earlier run")
    write(os.path.join(run, "custom_ZVKgauge", "ZVKgauge_rc1.temp"), "an earlier run")
    read_only = os.path.join(run, "ZVKgauge.ini")
    write(read_only, "[ZVKgauge]")
    os.chmod(read_only, 0o444)


def marked_with_link(run, outside):
    write(os.path.join(run, MARK))
    write(os.path.join(outside, "keep.txt"), "not the run's")
    os.symlink(outside, os.path.join(run, "link"))


def a_file(run, outside):
    write(run, "a file where the folder should be")


CASES = [
    # name, layout, whether the run goes on, what its refusal says, files there after it,
    # files gone after it
    ("a missing folder is made and marked", missing, True, None, [MARK, "ZVKgauge.log"], []),
    ("an empty folder is marked", empty, True, None, [MARK, "ZVKgauge.log"], []),
    ("a folder of someone else's is refused and left whole", foreign, False,
     "it holds files and is no work folder of zvk-sim", ["notes.txt", "src/main.cpp"], [MARK]),
    ("a folder holding only a folder is not empty", foreign_only_folder, False,
     "is no work folder of zvk-sim", [], [MARK]),
    ("a marked folder is emptied and used again", marked_with_leftovers, True, None,
     [MARK, "ZVKgauge.log"], ["ZVKgauge.ini"]),
    ("a link in a marked folder is not followed", marked_with_link, None, None, [], []),
    ("a file in the folder's place is refused", a_file, False, "is a file", [], []),
]


def run_sim(wine_run, sim, args, cwd):
    result = subprocess.run([wine_run, sim] + args, cwd=cwd, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, timeout=300)
    return result.returncode, result.stdout


def main():
    wine_run, sim, plugin, scratch = [os.path.abspath(a) for a in sys.argv[1:5]]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    failures, checks = [], 0

    def check(ok, what):
        nonlocal checks
        checks += 1
        if not ok:
            failures.append(what)
            print("FAILED: " + what)

    for i, (name, layout, succeeds, message, there, gone) in enumerate(CASES):
        case = os.path.join(scratch, f"case{i}")
        run, outside = os.path.join(case, "run"), os.path.join(case, "outside")
        os.makedirs(case)
        layout(run, outside)
        code, output = run_sim(wine_run, sim, ["--plugin", plugin, "--workdir", run,
                                               "--frames", "1"], case)
        if succeeds is None:
            # Wine cannot remove a link to a folder, and the run stops naming it; Windows
            # removes the link. Either way what it points at stays.
            check(os.path.exists(os.path.join(outside, "keep.txt")),
                  f"{name}: the linked folder's file is gone")
            check(code == 0 or "link stays" in output, f"{name}: exit {code}: {output}")
            continue
        if succeeds:
            check(code == 0, f"{name}: exit {code}: {output}")
        else:
            check(code != 0, f"{name}: the run went on")
            check(message in output, f"{name}: no \"{message}\" in: {output}")
            check(f"case{i}\\run" in output, f"{name}: the message does not name the folder: "
                  f"{output}")
        have = listing(run) if os.path.isdir(run) else []
        for want in there:
            check(want in have, f"{name}: {want} is not there ({have})")
        for unwanted in gone:
            check(unwanted not in have, f"{name}: {unwanted} is there ({have})")
        if "ZVKgauge.log" in have:
            with open(os.path.join(run, "ZVKgauge.log")) as f:
                check("an earlier run" not in f.read(), f"{name}: the log is an earlier run's")

    # Every path relative to the folder the command starts in, and --source left out: the
    # scenario's files are found there, and the trace and the work folder land there.
    start = os.path.join(scratch, "start")
    os.makedirs(os.path.join(start, "out"))
    shutil.copy(plugin, os.path.join(start, "plugin.asi"))
    write(os.path.join(start, "data", "seed.txt"), "seeded from the start folder")
    write(os.path.join(start, "s.json"), """{
  "frames": 2,
  "files": {"seed.txt": {"copyOf": "data/seed.txt"}},
  "expect": [{"file": "seed.txt", "sameAs": "data/seed.txt"}]
}""")
    code, output = run_sim(wine_run, sim, ["--plugin", "plugin.asi", "--scenario", "s.json",
                                           "--workdir", "run", "--trace", "out/t.jsonl"], start)
    check(code == 0, f"relative paths: exit {code}: {output}")
    # The scenario's one expectation and the check every run makes of the sprites.
    check("2 passed, 0 failed" in output, f"relative paths: the check did not pass: {output}")
    check(os.path.isfile(os.path.join(start, "run", "seed.txt")),
          "relative paths: the scenario's file is not in the work folder")
    trace = os.path.join(start, "out", "t.jsonl")
    check(os.path.isfile(trace) and os.path.getsize(trace) > 0,
          "relative paths: no trace in the start folder's out/")

    print(f"{checks - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
