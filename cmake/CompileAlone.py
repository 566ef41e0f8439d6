#!/usr/bin/env python3
"""Compiles every source a unity build joins on its own, for its syntax only (-fsyntax-only), with
the very flags, include paths and precompiled header of its target, so that a source that leans
on what an earlier source of its unit declared or included (a using-declaration, a helper, a
header) is named: it would not compile with -DKELMORA_UNITY=OFF, nor once the units are cut
differently.

    CompileAlone.py BUILD UNITS [JOBS] [--since COMMIT|all]

BUILD is a configured and built tree (its compile_commands.json gives each target's command, its
Unity/ folders the units), UNITS the list of sources per target the configure step writes
(unity-sources.txt: "target<TAB>path<TAB>how"). Only joined sources are compiled here: a source
compiled alone is compiled so by the build already, and so is the source that opens a unit
(nothing stands before it). JOBS compiles run at once (the cores it may use by default), each at
the lowest priority, so that the check takes the processor time the tests beside it leave.

The compiles are clang's where it is installed (CLANG below, or $KELMORA_ALONE_CLANG; empty: the
build's own compiler). GCC redoes, in every source, the template instantiations its precompiled
header left pending: some 1 1/4 core-seconds a program source and 3 1/2 a test source, most of
it that. Clang makes its own copy of each precompiled header once, from the build's command for
it, with those instantiations done (-fpch-instantiate-templates), and then costs about a third of
a second a program source and one second a test source. Only errors count: the warnings are the
build's to name.

Every run of the test command compiles all of them (384 sources, about 330 core-seconds). The
test SourcesCompileAlone starts first and takes the processor time the other tests leave, and
scripts/test.sh gives CTest one slot more than the cores for it: on two cores the tests leave
about a quarter of the processor idle, so the check lengthens the tests' part of the run by some
2 1/2 minutes.

COMMIT is --since, else $KELMORA_ALONE_SINCE, else "all": every source. With a commit, only the
sources that differ from it (committed or not) and those that include a header that does are
compiled, and all of them where the precompiled header or a CMake file differs.
Prints one finding per source with the compiler's first errors and fails when there is any.
"""

import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from UnitySources import read_units, unit_openers  # noqa: E402

# The object a command writes: <build>/<dir>/CMakeFiles/<target>.dir/<...>.o
TARGET_OF_OUTPUT = re.compile(r"CMakeFiles/([^/]+)\.dir/")
# The clang the test packages install (scripts/install-deps.sh --test).
CLANG = "clang++-16"
# The header CMake writes for a target's precompiled header; the build compiles it from <it>.cxx.
PCH_HEADER = "cmake_pch.hxx"


def without_output(args, source, directory):
    """A compile command's arguments without its output, its dependency file and its source."""
    kept = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a == source or os.path.join(directory, a) == source:
            continue
        kept.append(a)
    return kept


def target_commands(build):
    """The compile command of each target (any one of its compiles: they share their flags), as an
    argument list with the output and the source left out, and its working folder; and the
    command that compiles each precompiled header, by the header the targets include."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    commands = {}
    headers = {}
    for e in entries:
        args = e.get("arguments") or shlex.split(e["command"])
        out = e.get("output")
        if out is None and "-o" in args:
            out = args[args.index("-o") + 1]
        if e["file"].endswith(PCH_HEADER + ".cxx"):
            kept = without_output(args, e["file"], e["directory"])
            header = e["file"][:-len(".cxx")]
            # "-x c++-header -include <header>": the header alone is compiled, as a header.
            kept = [a for i, a in enumerate(kept) if a != header and not (a == "-include" and i + 1 < len(kept)
                                                                         and kept[i + 1] == header)]
            headers[header] = ([a for a in kept if a not in ("-x", "c++-header")], e["directory"])
            continue
        m = TARGET_OF_OUTPUT.search(out or "")
        if not m or m.group(1) in commands or not e["file"].endswith((".cpp", ".cxx")):
            continue
        commands[m.group(1)] = (without_output(args, e["file"], e["directory"]), e["directory"])
    return commands, headers


def clang_header(clang, header, command, pch):
    """Clang's own precompiled header PCH from the build's command for HEADER; a finding where clang
    cannot make it."""
    args, directory = command
    done = subprocess.run([clang] + args[1:] + ["-w", "-fpch-instantiate-templates", "-x", "c++-header", header,
                                                "-o", pch], cwd=directory, capture_output=True, text=True,
                          preexec_fn=lambda: os.nice(19))
    if done.returncode != 0:
        return f"{header}: clang does not compile the precompiled header:\n    " + "\n    ".join(
            done.stderr.splitlines()[:5])
    return None


def for_clang(clang, args, pchs):
    """A source's compile command for clang: its precompiled header is clang's copy, warnings off."""
    out = [clang]
    i = 1
    while i < len(args):
        if args[i] == "-include" and i + 1 < len(args) and args[i + 1] in pchs:
            out += ["-include-pch", pchs[args[i + 1]]]
            i += 2
            continue
        out.append(args[i])
        i += 1
    return out + ["-w"]


def compile_alone(root, job):
    target, path, args, directory = job
    full = os.path.join(root, path)
    done = subprocess.run(args + ["-fsyntax-only", full], cwd=directory, capture_output=True, text=True,
                          preexec_fn=lambda: os.nice(19))
    if done.returncode == 0:
        return None
    errors = [l for l in done.stderr.splitlines() if ": error: " in l or ": fatal error: " in l]
    return f"{path} ({target}) does not compile on its own:\n    " + "\n    ".join(
        (errors or done.stderr.splitlines())[:5])


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def changed_since(root, commit):
    """The files that differ from the commit, relative to ROOT; None where everything counts."""
    done = subprocess.run(["git", "-C", root, "diff", "--name-only", commit, "--", "."], capture_output=True,
                          text=True)
    if done.returncode != 0:
        print(f"no commit {commit} to compare with (a shallow clone?): every source is compiled")
        return None
    changed = set(done.stdout.split())
    if any(p == "cmake/pch.h" or p.endswith(("CMakeLists.txt", ".cmake")) for p in changed):
        return None
    return changed


def touched(root, path, changed):
    """The source differs, or includes a header that does."""
    if path in changed:
        return True
    with open(os.path.join(root, path), encoding="utf-8") as f:
        includes = INCLUDE.findall(f.read())
    headers = [c for c in changed if c.endswith(".h")]
    return any(h == i or h.endswith("/" + i) for i in includes for h in headers)


def main(argv):
    since = os.environ.get("KELMORA_ALONE_SINCE", "all")
    if "--since" in argv:
        at = argv.index("--since")
        since = argv[at + 1]
        argv = argv[:at] + argv[at + 2:]
    if since == "all":
        since = None
    if len(argv) < 3:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    build, units = argv[1], argv[2]
    jobs = int(argv[3]) if len(argv) > 3 else len(os.sched_getaffinity(0))
    root = None
    commands, headers = target_commands(build)
    work = []
    missing = set()
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                root = line.split("=", 1)[1].strip()
    openers = unit_openers(build, root)
    for target, path, how in read_units(units):
        if how != "joined" or not path.endswith(".cpp") or (target, path) in openers:
            continue
        if target not in commands:
            missing.add(target)
            continue
        work.append((target, path) + commands[target])
    changed = changed_since(root, since) if since else None
    if changed is not None:
        work = [w for w in work if touched(root, w[1], changed)]
    findings = [f"{t}: no compile command in {build}/compile_commands.json (built?)" for t in sorted(missing)]
    start = time.monotonic()
    clang_name = os.environ.get("KELMORA_ALONE_CLANG", CLANG)
    clang = shutil.which(clang_name) if clang_name else None
    compiler = os.path.basename(clang) if clang else "the build's compiler"
    if clang_name and not clang:
        compiler += f" ({clang_name} not found)"
    with tempfile.TemporaryDirectory(prefix="compile-alone-") as into, \
            concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        if clang and work:
            wanted = sorted({a for w in work for a in w[2]} & set(headers))
            pchs = {h: os.path.join(into, f"{i}.pch") for i, h in enumerate(wanted)}
            unmade = [f for f in pool.map(lambda h: clang_header(clang, h, headers[h], pchs[h]), wanted) if f]
            findings += unmade
            work = [] if unmade else [(t, p, for_clang(clang, args, pchs), d) for t, p, args, d in work]
        for finding in pool.map(lambda job: compile_alone(root, job), work):
            if finding:
                findings.append(finding)
    for f in findings:
        print(f)
    if findings:
        print(f"{len(findings)} source(s) that do not compile on their own (README, Test).")
        return 1
    which = f"changed since {since}" if changed is not None else "every joined one"
    print(f"compile alone: ok ({len(work)} sources, {which} but the {len(openers)} that open a unit, {jobs} at once, "
          f"{compiler}, {time.monotonic() - start:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
