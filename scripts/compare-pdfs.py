#!/usr/bin/env python3
"""Compares every PDF under two artifact folders by its words and their places (pdftotext -bbox),
to see what a change moves on paper: keep the build/artifacts/ of a run before it, run the tests
again and compare.

    python3 scripts/compare-pdfs.py BASE NEW [--words] [--tolerance PT]

Prints one line per PDF that differs: NEW (only in NEW), GONE (only in BASE), PAGES (page count
changed) and MOVED (the pages whose words or places differ); nothing for identical files. The
print queue's files (printed/<Test>-job_<n>.pdf) are paired by their test and their order, since
the job numbers depend on the order the tests ran in (each run of scripts/print-system.sh starts
with an empty printed/). With --words each moved page lists its words that differ: "-" as in
BASE, "+" as in NEW, with their boxes in points and the height (about the size the word prints
at). --tolerance takes places that differ by at most that many points as
equal (0 by default: positions are compared to a tenth of a point).
"""
import argparse
import glob
import os
import re
import subprocess
from collections import defaultdict

WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>')


def pages(path):
    out = subprocess.run(['pdftotext', '-bbox', path, '-'], capture_output=True, text=True).stdout
    return [[(float(a), float(b), float(c), float(d), w) for a, b, c, d, w in WORD.findall(p)]
            for p in re.split(r'<page ', out)[1:]]


def listing(root):
    """Relative paths of the PDFs under root, the print queue's renamed to <Test>#<order>."""
    names, jobs = {}, defaultdict(list)
    for path in glob.glob(os.path.join(root, '**', '*.pdf'), recursive=True):
        rel = os.path.relpath(path, root)
        m = re.match(r'(.*)-job_(\d+)\.pdf$', rel)
        if m:
            jobs[m.group(1)].append((int(m.group(2)), path))
        else:
            names[rel] = path
    for test, found in jobs.items():
        for order, (_, path) in enumerate(sorted(found)):
            names['%s#%d.pdf' % (test, order + 1)] = path
    return names


def same(a, b, tol):
    return a[4] == b[4] and all(abs(x - y) <= tol + 0.05 for x, y in zip(a[:4], b[:4]))


def differing(pb, pm, tol):
    """The words of one page that only BASE or only NEW holds (each word paired once)."""
    left = list(pm)
    gone = []
    for w in pb:
        for i, m in enumerate(left):
            if same(w, m, tol):
                del left[i]
                break
        else:
            gone.append(w)
    return gone, left


def show(sign, w):
    return '    %s %-24s x %6.1f-%6.1f  y %6.1f-%6.1f  h %4.1f' % (sign, w[4], w[0], w[2], w[1], w[3], w[3] - w[1])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('base')
    ap.add_argument('new')
    ap.add_argument('--words', action='store_true')
    ap.add_argument('--tolerance', type=float, default=0.0)
    args = ap.parse_args()
    base, new = listing(args.base), listing(args.new)
    for name in sorted(set(base) | set(new)):
        if name not in new:
            print('GONE ', name)
            continue
        if name not in base:
            print('NEW  ', name)
            continue
        pb, pm = pages(base[name]), pages(new[name])
        if len(pb) != len(pm):
            print('PAGES', name, len(pb), '->', len(pm))
        moved = []
        for i in range(min(len(pb), len(pm))):
            gone, came = differing(pb[i], pm[i], args.tolerance)
            if gone or came:
                moved.append((i + 1, gone, came))
        if not moved:
            continue
        print('MOVED', name, 'pages', [m[0] for m in moved], 'of', len(pb))
        if args.words:
            for page, gone, came in moved:
                print('  page', page)
                for w in gone:
                    print(show('-', w))
                for w in came:
                    print(show('+', w))


if __name__ == '__main__':
    main()
