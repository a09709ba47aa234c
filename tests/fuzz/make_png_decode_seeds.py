#!/usr/bin/env python3
"""Writes the damaged image streams into tests/fuzz/corpus/png_decode: PNG files whose every
chunk is whole with a right CRC, and whose compressed image data is broken in one way each,
the faults only a decoder finds. `make test` replays them under Wine through the plugin's
own decode path (tests/wine/image_decode_test.cpp), which must refuse every one. Run again
only to change the seeds; they are committed.

    python3 tests/fuzz/make_png_decode_seeds.py
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "png_decode")
SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def header(width, height, depth=8, colour=6, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace))


def png(width, height, stream, depth=8, colour=6, interlace=0, before=b""):
    return SIGNATURE + header(width, height, depth, colour, interlace) + before + \
        chunk(b"IDAT", stream) + chunk(b"IEND", b"")


def rows(width, height, bytes_per_pixel=4, filter_type=0):
    """Scanlines of a smooth picture with some noise, so that deflate makes dynamic Huffman
    blocks with long matches, as a paint program's file has."""
    out = bytearray()
    for y in range(height):
        out.append(filter_type)
        for x in range(width):
            for c in range(bytes_per_pixel):
                out.append((x * 3 + y * 5 + c * 40 + (x * y * 7 + c) % 13) & 0xFF)
    return bytes(out)


def flipped(data, at, count=4):
    b = bytearray(data)
    for i in range(at, at + count):
        b[i] ^= 0xFF
    return bytes(b)


def stored(raw, lengths_ok=True):
    """One stored deflate block in a zlib stream; its NLEN wrong unless lengths_ok."""
    n = len(raw)
    nlen = (~n & 0xFFFF) if lengths_ok else (~n & 0xFFFF) ^ 0x0100
    return b"\x78\x01" + bytes([1]) + struct.pack("<HH", n, nlen) + raw + \
        struct.pack(">I", zlib.adler32(raw))


def seeds():
    w = h = 48
    raw = rows(w, h)
    good = zlib.compress(raw, 9)
    half = len(good) // 2
    s = {}
    # The deflate data itself.
    s["flipped_early.png"] = png(w, h, flipped(good, 6))
    s["flipped_middle.png"] = png(w, h, flipped(good, half))
    s["flipped_late.png"] = png(w, h, flipped(good, len(good) - 12))
    s["block_type_3.png"] = png(w, h, good[:2] + bytes([good[2] | 0x06]) + good[3:])
    s["stored_lengths_disagree.png"] = png(w, h, stored(raw, lengths_ok=False))
    s["zlib_header_check_fails.png"] = png(w, h, b"\x78\x9d" + good[2:])
    s["zlib_not_deflate.png"] = png(w, h, b"\x79\x9c" + good[2:])
    s["zlib_preset_dictionary.png"] = png(w, h, b"\x78\xbb" + good[2:])
    s["adler_wrong.png"] = png(w, h, good[:-1] + bytes([good[-1] ^ 0x01]))
    # The stream cut short: in the middle, before its checksum, in two chunks of which the
    # second is missing.
    s["stream_cut_half.png"] = png(w, h, good[:half])
    s["stream_cut_before_adler.png"] = png(w, h, good[:-4])
    s["stream_only_header.png"] = png(w, h, good[:2])
    s["second_chunk_missing.png"] = SIGNATURE + header(w, h) + chunk(b"IDAT", good[:half]) + \
        chunk(b"IEND", b"")
    s["empty_image_data.png"] = png(w, h, b"")
    # Whole streams that do not hold the image the header names.
    s["rows_missing.png"] = png(w, h, zlib.compress(raw[: len(raw) - 5 * (w * 4 + 1)], 9))
    s["filter_type_9.png"] = png(w, h, zlib.compress(rows(w, h, filter_type=9), 9))
    s["rgba16_rows_missing.png"] = png(16, 16, zlib.compress(rows(16, 8, 8), 9), depth=16)
    s["interlaced_passes_missing.png"] = png(w, h, zlib.compress(raw[: len(raw) // 3], 9),
                                             interlace=1)
    grey = rows(w, h, 2)
    s["grey_alpha_flipped.png"] = png(w, h, flipped(zlib.compress(grey, 9), 40), colour=4)
    palette = chunk(b"PLTE", bytes(range(48))) + chunk(b"tRNS", b"\x00\x80")
    indices = b"".join(b"\x00" + bytes((x + y) % 16 for x in range(w)) for y in range(h))
    s["palette_flipped.png"] = png(w, h, flipped(zlib.compress(indices, 9), 20), colour=3,
                                   before=palette)
    return s


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in sorted(seeds().items()):
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)
    print(f"wrote {len(seeds())} seeds into {os.path.relpath(OUT)}")


if __name__ == "__main__":
    main()
