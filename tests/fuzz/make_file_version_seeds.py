#!/usr/bin/env python3
"""Writes the file-version parser's seeds into tests/fuzz/corpus/file_version: version
resources as the MinGW resource compiler lays them out for real executables (with their
string tables), and damaged copies of one. Run again only to change the seeds; they are
committed.

    python3 tests/fuzz/make_file_version_seeds.py
"""
import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "file_version")
RC = """1 VERSIONINFO
FILEVERSION {commas}
PRODUCTVERSION {commas}
FILEOS 0x40004
FILETYPE 0x1
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "040904B0"
        BEGIN
            VALUE "FileVersion", "{dots}"
            VALUE "ProductName", "A game"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x409, 1200
    END
END
"""


def version_block(dots):
    """The VS_VERSIONINFO bytes windres makes for `dots`, taken out of its .res file."""
    with tempfile.TemporaryDirectory() as tmp:
        rc, res = os.path.join(tmp, "v.rc"), os.path.join(tmp, "v.res")
        with open(rc, "w") as f:
            f.write(RC.format(commas=dots.replace(".", ","), dots=dots))
        subprocess.run(["x86_64-w64-mingw32-windres", "-O", "res", rc, res], check=True)
        data = open(res, "rb").read()
    at = 32  # the empty resource that opens every .res file
    while at < len(data):
        size, header = struct.unpack_from("<II", data, at)
        kind = struct.unpack_from("<HH", data, at + 8)
        if kind == (0xFFFF, 16):  # RT_VERSION
            return data[at + header:at + header + size]
        at += (header + size + 3) & ~3
    raise SystemExit("no version resource in windres's output")


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = {}
    for dots in ["1.0.3586.0", "1.0.2944.0", "1.0.889.19", "65535.65535.65535.65535"]:
        seeds["windres_" + dots.replace(".", "_") + ".bin"] = version_block(dots)
    good = seeds["windres_1_0_3586_0.bin"]
    seeds["cut_in_fixed_info.bin"] = good[:60]
    seeds["cut_in_key.bin"] = good[:20]
    seeds["bad_signature.bin"] = good[:40] + b"\x00" + good[41:]
    seeds["zero_value_length.bin"] = good[:2] + b"\x00\x00" + good[4:]
    seeds["length_past_the_end.bin"] = b"\xff\x7f" + good[2:]
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print("wrote %d seeds to %s" % (len(seeds), OUT))


if __name__ == "__main__":
    main()
