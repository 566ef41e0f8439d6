#!/usr/bin/env python3
"""Compiles every source a unity build joins on its own, for its syntax only (-fsyntax-only), with
the very flags, include paths and precompiled header of its target, so that a source that leans
on what an earlier source of its unit declared or included (a using-declaration, a helper, a
header) is named: it would not compile with -DKELMORA_UNITY=OFF, nor once the units are cut
differently.

    CompileAlone.py BUILD UNITS [JOBS] [--since COMMIT|all] [--result FILE | --reuse FILE]
                    [--sources all|program|none]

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

Every run of the test command compiles all of them (397 sources, about 600 core-seconds on two
cores), at the lowest priority: begun beside the build (below), they take the processor time the
build, and then the tests, leave. --sources program (else $KELMORA_ALONE_SOURCES, else "all")
compiles the program's sources only: those of every target but the tests' and the benchmarks'
(the targets the tests/ and bench/ folders' CMake files define, whose objects lie under the
build's tests/ and bench/). CI takes that (.ci/run): a test source costs about twice a program
source, and together they are some 3 1/2 of the 5 minutes the check takes on two cores.
--sources none compiles nothing and says so ("compile alone: left out"), which the test reports as
skipped: CI takes that (.ci/run), where the program's sources alone cost about 170 core-seconds,
some 1 1/2 of its minutes on two cores.

COMMIT is --since, else $KELMORA_ALONE_SINCE, else "all": every source. With a commit, only the
sources that differ from it (committed or not) and those that include a header that does are
compiled, and all of them where the precompiled header or a CMake file differs.
Prints one finding per source with the compiler's first errors and fails when there is any.

The compiles need the configured tree only (its compile commands, units and precompiled headers'
texts; clang makes its own precompiled headers), not the built one, so scripts/test.sh starts them
as soon as the build is configured, beside the build, with --result FILE: the outcome is written
to FILE when they end (and nothing where clang is missing: the build's compiler needs the build's
own precompiled headers). The test SourcesCompileAlone then runs with --reuse FILE
(the build's compile-alone.json): it waits for that run to end and says its outcome, unless a source,
header or CMake file of the tree, or the build's compile commands or units, changed after that run
began, or it was run with other settings; then, and where there is no such run, it compiles them
itself.
"""

import concurrent.futures
import contextlib
import glob
import io
import json
import os
import re
import select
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
# The build's folders of the targets that are not the program's: the tests' and the benchmarks'.
NOT_PROGRAM_FOLDERS = ("tests", "bench")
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
    argument list with the output and the source left out, and its working folder; the command
    that compiles each precompiled header, by the header the targets include; and the targets that
    are not the program's (their objects lie in the build's tests/ or bench/ folder)."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    commands = {}
    headers = {}
    not_program = set()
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
        folder = os.path.relpath(os.path.join(e["directory"], out), build).replace(os.sep, "/")
        if folder.split("/", 1)[0] in NOT_PROGRAM_FOLDERS:
            not_program.add(m.group(1))
    return commands, headers, not_program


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


def take_option(argv, name):
    """ARGV without --NAME VALUE, and the value (None where it is not given)."""
    if name not in argv:
        return argv, None
    at = argv.index(name)
    return argv[:at] + argv[at + 2:], argv[at + 1]


def source_root(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return line.split("=", 1)[1].strip()
    return None


# What a compile reads from the source tree, and the files of the build that say what is compiled.
READ_ENDINGS = (".h", ".hpp", ".hxx", ".cpp", ".cxx", ".cc", ".inc", ".cmake", "CMakeLists.txt")


def changed_after(build, began):
    """A file the compiles read or that says what they compile, changed after BEGAN; None if none."""
    root = source_root(build)
    looked = [os.path.join(build, "compile_commands.json")]
    looked += glob.glob(os.path.join(build, "**", "cmake_pch.hxx"), recursive=True)
    looked += glob.glob(os.path.join(build, "**", "Unity", "unity_*.cxx"), recursive=True)
    for folder, folders, files in os.walk(root):
        # Not the build trees (this one, the sanitizers'), nor .git.
        folders[:] = [d for d in folders if not d.startswith(".")
                      and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))]
        looked += [os.path.join(folder, f) for f in files if f.endswith(READ_ENDINGS)]
    for path in looked:
        try:
            if os.stat(path).st_mtime > began:
                return path
        except FileNotFoundError:
            continue
    return None


def wait_for(running):
    """Waits for the run whose process RUNNING names (its pid) to end, if it still runs."""
    try:
        with open(running, encoding="utf-8") as f:
            pid = int(f.read().split()[0])
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            if b"CompileAlone.py" not in f.read():
                return
        fd = os.pidfd_open(pid)
    except (OSError, ValueError, IndexError):
        return
    try:
        select.select([fd], [], [])
    finally:
        os.close(fd)


def reused(build, settings, result):
    """The outcome of the run begun beside the build (--result RESULT) with the same SETTINGS, once
    it has ended: (output, code); None where there is none, or it is no longer the tree's."""
    wait_for(result + ".running")
    try:
        with open(result, encoding="utf-8") as f:
            kept = json.load(f)
    except (OSError, ValueError):
        return None
    if kept.get("settings") != settings:
        print("the compiles begun beside the build ran with other settings: compiled again")
        return None
    changed = changed_after(build, kept["began"])
    if changed:
        print(f"{os.path.relpath(changed, source_root(build))} changed after the compiles begun beside the build "
              "began: compiled again")
        return None
    return kept["output"], kept["code"]


def main(argv):
    argv, since = take_option(argv, "--since")
    argv, result = take_option(argv, "--result")
    argv, reuse = take_option(argv, "--reuse")
    argv, sources = take_option(argv, "--sources")
    sources = sources or os.environ.get("KELMORA_ALONE_SOURCES") or "all"
    if sources not in ("all", "program", "none"):
        print(f"--sources {sources}: all, program or none", file=sys.stderr)
        return 2
    if sources == "none":
        print("compile alone: left out here (KELMORA_ALONE_SOURCES=none); the test command run without it "
              "compiles every joined source on its own")
        return 0
    since = since or os.environ.get("KELMORA_ALONE_SINCE", "all")
    if since == "all":
        since = None
    if len(argv) < 3:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    build = argv[1]
    settings = {"build": os.path.realpath(build), "units": os.path.realpath(argv[2]), "since": since,
                "clang": os.environ.get("KELMORA_ALONE_CLANG", CLANG), "sources": sources}
    if reuse:
        kept = reused(build, settings, reuse)
        if kept:
            output, code = kept
            print(output, end="")
            print("(compiled beside the build, which scripts/test.sh began as soon as it was configured)")
            return code
        return run(argv, since, sources)
    if not result:
        return run(argv, since, sources)
    # Beside the build: the outcome goes to RESULT, for the test to say.
    for stale in (result, result + ".running"):
        if os.path.exists(stale):
            os.remove(stale)
    if not shutil.which(settings["clang"] or "-"):
        print("no clang: the test compiles them after the build")
        return 0
    # Less a little: a file's time is the kernel's coarse clock, which may lag this one by a tick.
    began = time.time() - 0.01
    with open(result + ".running", "w", encoding="utf-8") as f:
        f.write(f"{os.getpid()}\n")
    try:
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = run(argv, since, sources)
        with open(result + ".new", "w", encoding="utf-8") as f:
            json.dump({"settings": settings, "began": began, "code": code, "output": out.getvalue()}, f)
        os.replace(result + ".new", result)
        print(out.getvalue(), end="")
    finally:
        os.remove(result + ".running")
    return code


def run(argv, since, sources):
    build, units = argv[1], argv[2]
    jobs = int(argv[3]) if len(argv) > 3 else len(os.sched_getaffinity(0))
    root = None
    commands, headers, not_program = target_commands(build)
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
        if sources == "program" and target in not_program:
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
    # A build by clang (the sanitizers') already has clang's precompiled headers, made with the very
    # flags of its sources: its own commands serve as they stand, warnings off.
    if work and all(os.path.basename(w[2][0]).startswith("clang") for w in work):
        clang = None
        compiler = os.path.basename(work[0][2][0])
        work = [(t, p, args + ["-w"], d) for t, p, args, d in work]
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
        print(f"{len(findings)} source(s) that do not compile on their own (docs/house-checks.md).")
        return 1
    which = f"changed since {since}" if changed is not None else "every joined one"
    if sources == "program":
        which += " of the program's targets (the tests' and the benchmarks' left out)"
    print(f"compile alone: ok ({len(work)} sources, {which} but the {len(openers)} that open a unit, {jobs} at once, "
          f"{compiler}, {time.monotonic() - start:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
