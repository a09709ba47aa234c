#!/usr/bin/env python3
"""The link checker finds what is broken and passes what is not, on a small tree of names."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_links import broken, headings  # noqa: E402

TREE = {"README.md", "docs", "docs/a.png", "docs/guide.md", "docs/my pic.png", "tools"}
ANCHORS = {"README.md": {"bench", "build-and-test"}, "docs/guide.md": {"the-rules"}}

# (text, as the file, the targets reported broken)
CASES = [
    ("![x](a.png) [g](guide.md) [up](../README.md#bench)", "docs/guide.md", []),
    ("![x](b.png)", "docs/guide.md", ["b.png"]),
    ("![x](../a.png)", "docs/guide.md", ["../a.png"]),
    ("[t](../../outside.md)", "docs/guide.md", ["../../outside.md"]),
    ("[folder](tools) and [root](/docs/a.png)", "README.md", []),
    ("[sp](docs/my%20pic.png) [sp2](<docs/my pic.png>)", "README.md", []),
    ("[a link over\ntwo lines](docs/nope.png)", "README.md", ["docs/nope.png"]),
    ("[![inner](docs/gone.png)](docs/a.png)", "README.md", ["docs/gone.png"]),
    ("[b](#bench) [c](#nowhere) [d](docs/guide.md#the-rules) [e](docs/guide.md#rules)",
     "README.md", ["#nowhere", "docs/guide.md#rules"]),
    ("[web](https://example.org/x.png) [mail](mailto:a@b)", "README.md", []),
    ("`[code](gone.md)` and\n```\n![fence](gone.png)\n```\n~~~\n[t](x)\n~~~", "README.md", []),
    ("[ref]: docs/missing.md\n[ok]: docs/a.png", "README.md", ["docs/missing.md"]),
    ('<img src="docs/a.png"> <img src="docs/none.webp" alt="x">', "README.md", ["docs/none.webp"]),
    ("[empty]()", "README.md", [""]),
]


class CheckLinks(unittest.TestCase):
    def test_cases(self):
        for text, here, want in CASES:
            with self.subTest(text=text):
                found = broken(text, here, TREE.__contains__, lambda p: ANCHORS.get(p, set()))
                self.assertEqual([target for _, target, _ in found], want)

    def test_line_numbers(self):
        found = broken("one\n\n[x](gone.md)\n", "README.md", TREE.__contains__, lambda p: set())
        self.assertEqual(found, [(3, "gone.md", "no such file")])

    def test_heading_anchors(self):
        text = "# ZVK:Speedometer\n## Build and test\n## `make demo`, the pictures\n## Notes\n## Notes\n"
        self.assertEqual(headings(text), {"zvkspeedometer", "build-and-test", "make-demo-the-pictures",
                                          "notes", "notes-1"})


if __name__ == "__main__":
    unittest.main()
