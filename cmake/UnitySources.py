"""What the build writes about its unity units, read once for the checks of the unity build
(CheckUnityNames.py, CompileAlone.py)."""

import glob
import os
import re


def read_units(path):
    """The lines of unity-sources.txt (cmake/UnitySources.cmake), in order: (target, path, how),
    how being joined, alone or header, the path relative to the source tree."""
    units = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line:
                target, source, how = line.split("\t")
                units.append((target, source, how))
    return units


UNIT_INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
# A unit of a target: <build>/<dir>/CMakeFiles/<target>.dir/Unity/unity_<n>_cxx.cxx
UNIT_TARGET = re.compile(r"CMakeFiles/([^/]+)\.dir/Unity/[^/]+$")


def unit_openers(build, root):
    """The sources that open a unity unit of the build (the first each unit includes), as
    (target, path relative to ROOT): nothing of the unit stands before them, so the build compiles
    them as they would compile on their own."""
    openers = set()
    for unit in glob.glob(os.path.join(build, "**", "Unity", "unity_*.cxx"), recursive=True):
        with open(unit, encoding="utf-8") as f:
            first = UNIT_INCLUDE.search(f.read())
        target = UNIT_TARGET.search(unit.replace(os.sep, "/"))
        if first and target:
            openers.add((target.group(1), os.path.relpath(first.group(1), root)))
    return openers
