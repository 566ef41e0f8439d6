#!/usr/bin/env python3
"""The file layer is the program's one door to its files. No code outside it (src/platform/os)
writes, removes, renames, cuts or opens a file by name itself, names an output file, opens a
database file or runs another program: every file leaves the program through the layer.

The check reads what the compiled program calls, not how a source spells it. Each object the build
compiled below a folder (the build's compile_commands.json names them; one not built, and one
without a line table, is a finding) is read by objdump: the relocations of its code (every call of
a symbol, every address taken of one, every text read, read from the ELF file itself), and, for
the functions that reach a door or read an SQL word, the disassembly with the line table, which
says for each call which file's code makes it (a large section is disassembled only from the first
such function to the last). So an alias, a member declared in a header, a macro, a
function pointer, a temporary or an inlined template is seen as the compiler sees it: by the
symbol it reaches.

A function is the program's when some of its code comes from a source below SRC; the file layer's
when its code comes from SRC/platform/os and no other source of SRC; else a library's (a template
or inline function of Qt or the standard library, instantiated in the object), or, defined global,
another tree's (a build tool's main), which is neither. A library's function
that reaches a door is a door itself (std::optional<QPdfWriter>::emplace, std::make_unique<QProcess>).
A program function's reference of a door is a finding, unless the line table gives the reference to
the file layer's own code (a function of the layer inlined there).
A door's address that data holds (a table of function pointers, a pointer initialized to unlink)
is a finding of the object, named by the data symbol it lies in (no line table says whose data is
whose; an exception names that symbol as its function).

What no object shows, and the check cannot see: a door found by a name at run time (dlsym,
QMetaObject::invokeMethod by a method's name), a system call made by inline assembly, a virtual
call through a base class (QIODevice::open on a device the file layer made: the layer named its
file, and the layer decides), and an SQL word the program builds from characters at run time.

The doors (DOORS below): the system's calls that open a file by name or make, remove, rename, link,
cut or grow one, or change its mode or owner (every open, open64, openat, creat, fopen: their flags
decide whether they write, so each needs an exception), syscall, and the calls that run a program
(system, popen, the exec family, posix_spawn, QProcess, QDesktopServices::openUrl); Qt's file
devices made on a name and their removals, renames, copies, links and cuts, QDir's and
QFileSystemModel's (and its setReadOnly, which lets a view rename, move and remove), QSaveFile,
QTemporaryFile, QTemporaryDir, QLockFile, QSettings, QImageWriter, QTextDocumentWriter,
QNetworkDiskCache, the file and colour dialogs (Qt's settings file; QFileDialog::saveFileContent
writes what it chose), QLocalServer::listen (a socket file), a picture saved by name, a QPdfWriter
on a name, QPrinter::setOutputFileName and the print engine (its
PPK_OutputFileName), the print dialogs (their print to file); std::filesystem's writes and the file
streams; the database engine's opens (sqlite3_open and its kin) and its file system (sqlite3_vfs).

What no symbol shows: a statement that makes or opens a database file by a name of its own
(VACUUM INTO, ATTACH). Every text a program function reads as the object holds it (a string
literal, UTF-8 or UTF-16) is read: one that holds the word VACUUM or ATTACH is a finding, so a
statement split over two literals or built by arg() is caught by the part that remains. Such a word
in a text of the object that no function reads is a finding of the object.

Each finding names the source and line of the reference, the function (demangled, as objdump -C
names it) and the call (the symbol, or "VACUUM"/"ATTACH"). What a function may do all the same is
listed beside the check (cmake/FileDoors.txt, one line each: "function | call | reason"): an
exception holds for that one call in that one function. An exception without a reason, one that
meets no finding any more, and one whose reason names a qualified name ("A::B", "::name") the
program neither defines nor calls are findings of their own.

    CheckFileDoors.py SRC EXCEPTIONS COMPILE_COMMANDS OBJECTS_UNDER

Prints one line per finding and fails when there is any; else says how many objects and functions
it read and how long it took.
"""

import bisect
import concurrent.futures
import json
import os
import re
import struct
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from CppStrip import finish  # noqa: E402

FILE_LAYER = "platform/os/"

OPENS = "opens a file by name (its flags decide whether it writes)"
MAKES = "makes a file or folder"
REMOVES = "removes a file or folder"
RENAMES = "renames, copies or links a file"
CUTS = "cuts or grows a file"
CHANGES = "changes a file's mode, owner or times"
RUNS = "runs a program"
OUTPUT = "names an output file"
ENGINE = "opens a database file through the engine"
READS = "reads a file by name"
ENGINE_PROPERTIES = "reaches the print engine, whose properties name an output file"

# The system's calls, by their exact symbol.
SYSTEM_DOORS = {}
for names, what in (
    ("open open64 __open_2 __open64_2 openat openat64 __openat_2 __openat64_2 creat creat64 fopen fopen64 freopen "
     "freopen64 name_to_handle_at open_by_handle_at", OPENS),
    ("mkstemp mkstemp64 mkostemp mkostemp64 mkstemps mkstemps64 mkostemps mkostemps64 mkdtemp tmpfile tmpfile64 "
     "mkdir mkdirat mkfifo mkfifoat mknod mknodat __xmknod __xmknodat", MAKES),
    ("unlink unlinkat remove rmdir", REMOVES),
    ("rename renameat renameat2 link linkat symlink symlinkat copy_file_range", RENAMES),
    ("truncate truncate64 ftruncate ftruncate64 fallocate fallocate64 posix_fallocate posix_fallocate64", CUTS),
    ("chmod fchmod fchmodat lchmod chown fchown lchown fchownat utime utimes lutimes futimes futimesat futimens "
     "utimensat", CHANGES),
    ("syscall", "makes a system call by its number"),
    ("system popen execl execlp execle execv execvp execvpe execve execveat fexecve posix_spawn posix_spawnp", RUNS),
    ("sqlite3_open sqlite3_open_v2 sqlite3_open16", ENGINE),
    ("sqlite3_vfs_find sqlite3_vfs_register", "reaches the engine's own file system"),
):
    for name in names.split():
        SYSTEM_DOORS[name] = what

# Qt's and the standard library's, by the demangled symbol.
FS = r"std::(?:experimental::)?filesystem::(?:v1::)?(?:__cxx11::)?"
NAME = (r"(?:QString const&|char const\*|wchar_t const\*|std::(?:__cxx11::)?basic_string"
        r"|std::(?:experimental::)?filesystem)")
SYMBOL_DOORS = [(re.compile(pattern), what) for pattern, what in (
    (r"^QFile::QFile\(QString const&", OPENS),
    (r"^QFile::setFileName\(", OPENS),
    (r"^QFile::(?:remove|moveToTrash)\(", REMOVES),
    (r"^QFile::(?:rename|copy|link)\(", RENAMES),
    (r"^QFile(?:Device)?::resize\(", CUTS),
    (r"^QFile(?:Device)?::(?:setPermissions|setFileTime)\(", CHANGES),
    (r"^QDir::(?:remove|removeRecursively|rmdir|rmpath)\(", REMOVES),
    (r"^QDir::(?:mkdir|mkpath)\(", MAKES),
    (r"^QDir::rename\(", RENAMES),
    (r"^QFileSystemModel::(?:remove|rmdir)\(", REMOVES),
    (r"^QFileSystemModel::mkdir\(", MAKES),
    (r"^(QSaveFile|QTemporaryFile|QTemporaryDir|QLockFile|QSettings|QImageWriter|QTextDocumentWriter|QNetworkDiskCache)"
     r"::\1\(", "makes a file of its own"),
    (r"^QTemporaryFile::createNativeFile\(", MAKES),
    (r"^(QFileDialog|QColorDialog)::\1\(", "makes a dialog that writes Qt's settings file"),
    (r"^QFileDialog::get\w+\(", "makes a dialog that writes Qt's settings file"),
    (r"^QColorDialog::getColor\(", "makes a dialog that writes Qt's settings file"),
    (r"^QFileDialog::saveFileContent\(", "asks for a file name and writes the file"),
    (r"^QFileSystemModel::setReadOnly\(", "lets a view rename, move and remove the files it shows"),
    (r"^QLocalServer::listen\(QString const&", "makes a socket file by name"),
    (r"^(?:QImage|QPixmap|QPicture|QBitmap)::save\(QString const&", "saves a picture by name"),
    (r"^QPdfWriter::QPdfWriter\(QString const&", OUTPUT),
    (r"^QPrinter::setOutputFileName\(", OUTPUT),
    (r"^QPrinter::(?:printEngine|paintEngine|setEngines)\(", ENGINE_PROPERTIES),
    (r"^typeinfo for QPrintEngine$", ENGINE_PROPERTIES),
    (r"^(QPrintDialog|QPrintPreviewDialog)::\1\(", "makes a print dialog with a print to file of its own"),
    (r"^QProcess::(?:QProcess|start\w*|execute)\(", RUNS),
    (r"^QDesktopServices::openUrl\(", RUNS),
    (r"^" + FS + r"(?:remove|remove_all)\(", REMOVES),
    (r"^" + FS + r"(?:rename|copy|copy_file|copy_symlink|create_hard_link|create_symlink|create_directory_symlink)\(",
     RENAMES),
    (r"^" + FS + r"(?:create_directory|create_directories)\(", MAKES),
    (r"^" + FS + r"resize_file\(", CUTS),
    (r"^" + FS + r"(?:permissions\(|last_write_time\([^,]*,)", CHANGES),
    (r"^std::(?:__cxx11::)?basic_(?:o|)fstream<.*?> >::(?:basic_\w+|open)\(" + NAME, "writes a file through a stream"),
    (r"^std::(?:__cxx11::)?basic_ifstream<.*?> >::(?:basic_ifstream|open)\(" + NAME, READS),
    (r"^std::basic_filebuf<.*?> >::open\(", OPENS),
    (r"^std::__basic_file<[^>]*>::(?:open|sys_open)\(", OPENS),
)]

SQL_WORDS = re.compile(r"(?<![A-Za-z0-9_])(VACUUM|ATTACH)(?![A-Za-z0-9_])", re.IGNORECASE)

FUNCTION = re.compile(r"^[0-9a-f]+ <(.*)>:$")
ROW = re.compile(r"^(\S.*?):(\d+)(?: \(discriminator \d+\))?$")
RELOCATION = re.compile(r"^\s+[0-9a-f]+: (R_\w+)\s+(.*?)$")
ADDEND = re.compile(r"^(.*?)(?:([+-])0x([0-9a-f]+))?$")
CLONE = re.compile(r"(?: \[clone [^\]]*\])+$")
PC_RELATIVE = ("R_X86_64_PC32", "R_X86_64_PLT32", "R_X86_64_GOTPCREL", "R_X86_64_GOTPCRELX", "R_X86_64_REX_GOTPCRELX")


def door_of(symbol):
    """What a reference of the symbol does to files, or None."""
    if symbol in SYSTEM_DOORS:
        return SYSTEM_DOORS[symbol]
    for pattern, what in SYMBOL_DOORS:
        if pattern.search(symbol):
            return what
    return None


def elf_data(path):
    """An ELF object's sections that hold data ({name: [bytes, ...]}, PROGBITS), its symbols that
    stand in them ({name: (section name, value)}: a string's local label .LC9, a named constant),
    the (mangled) names of the functions it defines with their binding, the relocations of each code section
    ({section: [(type, symbol name or section name, addend, whether it reads data, offset)]}; a
    symbol that stands in a data section is given as that section, its value added to the addend),
    and where each function of a section begins and ends ({section: [(start, end)]})."""
    with open(path, "rb") as f:
        data = f.read()
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)
    headers = [struct.unpack_from("<IIQQQQIIQQ", data, shoff + k * shentsize) for k in range(shnum)]

    def text(table, at):
        start = headers[table][4] + at
        return data[start:data.index(b"\0", start)].decode("utf-8", "replace")

    names = [text(shstrndx, h[0]) for h in headers]
    sections = {}
    for k, (_, kind, _, _, offset, size, *_) in enumerate(headers):
        if kind == 1:  # SHT_PROGBITS
            sections.setdefault(names[k], []).append(data[offset:offset + size])
    symbols, functions, table, ranges = {}, [], [], {}
    for _, kind, _, _, offset, size, link, _, _, entsize in headers:
        if kind != 2:  # SHT_SYMTAB
            continue
        for name, info, _, shndx, value, size_of in struct.iter_unpack("<IBBHQQ", data[offset:offset + size]):
            spelled = text(link, name) if name else ""
            if info & 0xF == 3 and 0 < shndx < shnum:  # STT_SECTION
                table.append((names[shndx], 0))
                continue
            in_data = 0 < shndx < shnum and headers[shndx][1] == 1
            if in_data and names[shndx].startswith((".rodata", ".data.rel.ro")):
                table.append((names[shndx], value))
            else:
                table.append((spelled, None))
            if spelled and in_data:
                symbols.setdefault(spelled, (names[shndx], value))
                if info & 0xF == 2:  # STT_FUNC
                    functions.append((spelled, info >> 4))
                    ranges.setdefault(names[shndx], []).append((value, value + max(size_of, 1)))
    relocations = {}
    for _, kind, _, _, offset, size, _, target, _, _ in headers:
        if kind != 4 or names[target].startswith((".debug", ".eh_frame", ".note", ".comment")):  # SHT_RELA
            continue
        # The relocations of data (a table of function pointers, an initializer's pointer) are kept
        # under the data section's name with a mark: no line table says whose they are.
        entries = relocations.setdefault(names[target] if names[target].startswith(".text")
                                         else "data:" + names[target], [])
        for at, info, addend in struct.iter_unpack("<QQq", data[offset:offset + size]):
            name, value = table[info >> 32] if (info >> 32) < len(table) else ("", None)
            entries.append((info & 0xFFFFFFFF, name, addend + (value or 0), value is not None, at))
    return sections, symbols, functions, relocations, ranges


def text_at(section, blob, offset):
    """The text that starts at offset, and where it ends: UTF-16 up to a zero code unit in a section
    of 2-byte strings (u"" literals, QStringLiteral) or where it looks so elsewhere, else bytes up
    to a zero byte (a merged section of 1-byte strings holds no other)."""
    if offset < 0 or offset >= len(blob):
        return "", offset
    wide = ".str2." in section or (".str1." not in section and offset + 3 < len(blob) and blob[offset] != 0
                                   and blob[offset + 1] == 0 and blob[offset + 3] == 0)
    if wide:
        end = offset
        while end + 1 < len(blob) and blob[end:end + 2] != b"\0\0":
            end += 2
        return blob[offset:end].decode("utf-16-le", "replace"), end + 2
    end = blob.find(b"\0", offset)
    end = end if end >= 0 else len(blob)
    return blob[offset:end].decode("utf-8", "replace"), end + 1


def string_reference(kind, name, sign, amount, symbols):
    """The section and offset of the data a relocation reads (a string literal, a table), or None."""
    offset = (int(amount, 16) if amount else 0) * (-1 if sign == "-" else 1)
    if name in symbols and symbols[name][0].startswith((".rodata", ".data.rel.ro")):
        name, offset = symbols[name][0], offset + symbols[name][1]
    if not name.startswith((".rodata", ".data.rel.ro")):
        return None
    return name, offset + (4 if kind in PC_RELATIVE else 0)


PC_RELATIVE_TYPES = {2, 4, 9, 41, 42}  # R_X86_64_PC32, PLT32, GOTPCREL, GOTPCRELX, REX_GOTPCRELX


def survey_object(path):
    """What each code section of one object reaches, read from its relocations alone (quick):
    {section: ({mangled symbol: [offsets]}, [offsets of texts read that hold an SQL word],
    [(start, end) of its functions])}; the SQL words of its texts that no code reads, [(section,
    offset, word)]; the mangled names of the functions it defines; and whether it has a line
    table."""
    sections, symbols, defined, relocations, ranges = elf_data(path)
    reach, covered, tables = {}, set(), []
    for section, entries in relocations.items():
        if section.startswith("data:"):
            # A door's address stored in data is called through it where no relocation of code
            # names the door: the data is a finding of its own, named by the symbol it lies in.
            section = section[len("data:"):]
            owners = sorted((value, name) for name, (where, value) in symbols.items()
                            if where == section and not name.startswith("."))
            for _, name, _, is_data, at in entries:
                if name and not is_data and not name.startswith("."):
                    k = bisect.bisect_right(owners, (at, "\uffff")) - 1
                    tables.append((section, at, owners[k][1] if k >= 0 else "", name))
            continue
        reached, sql = {}, []
        for kind, name, addend, is_data, at in entries:
            if is_data:
                offset = addend + (4 if kind in PC_RELATIVE_TYPES else 0)
                for blob in sections.get(name, []):
                    text, end = text_at(name, blob, offset)
                    if SQL_WORDS.search(text):
                        sql.append(at)
                    covered.add((name, offset, end))
            elif name and not name.startswith("."):
                reached.setdefault(name, []).append(at)
        reach[section] = (reached, sql, sorted(ranges.get(section, [])))
    loose = []
    for name, blobs in sections.items():
        if not name.startswith(".rodata"):
            continue
        for blob in blobs:
            texts = [(blob.decode("latin-1"), 1, 0), (blob.decode("utf-16-le", "replace"), 2, 0),
                     (blob[1:].decode("utf-16-le", "replace"), 2, 1)]
            for text, width, shift in texts:
                for m in SQL_WORDS.finditer(text):
                    at = m.start() * width + shift
                    if not any(n == name and start <= at < end for n, start, end in covered):
                        loose.append((name, at, m.group(1).upper()))
    return reach, loose, defined, ".debug_line" in sections, tables


def read_object(path, wanted, src):
    """[(function, [(file, line)], [(kind, target, file, line, own)])] of the functions in the
    wanted code of one object, read from its disassembly with line table and relocations: wanted
    is [(section, (start, end) or None for the whole section)].
    kind is "symbol" (target its demangled name) or "text" (target the SQL word a text read there
    holds); own is the last row of the function before the reference that lies in a source below
    SRC, (file, line) or None."""
    # One objdump for the whole sections, one for each part of a section (an address range holds
    # for every section of its run).
    whole = [section for section, span in wanted if span is None]
    runs = [["-j", section, f"--start-address={span[0]:#x}", f"--stop-address={span[1]:#x}"]
            for section, span in wanted if span is not None]
    if whole:
        runs.append([a for section in whole for a in ("-j", section)])
    out = "\n".join(subprocess.run(["objdump", "-drlC", "--no-show-raw-insn"] + run + [path], capture_output=True,
                                   text=True, errors="replace").stdout for run in runs)
    sections, symbols, _, _, _ = elf_data(path)
    functions = []
    current = None
    row, own = ("", 0), None
    for line in out.splitlines():
        if not line:
            continue
        if line[0].isspace():
            if "R_X86_64_" not in line:
                continue  # an instruction
            m = RELOCATION.match(line)
            if not m or current is None:
                continue
            a = ADDEND.match(m.group(2))
            data = string_reference(m.group(1), a.group(1), a.group(2), a.group(3), symbols)
            if data:
                for blob in sections.get(data[0], []):
                    for word in SQL_WORDS.findall(text_at(data[0], blob, data[1])[0]):
                        current[2].append(("text", word.upper(), row[0], row[1], own))
            elif not a.group(1).startswith("."):
                current[2].append(("symbol", a.group(1), row[0], row[1], own))
            continue
        m = FUNCTION.match(line)
        if m:
            current = (CLONE.sub("", m.group(1)), [], [])
            functions.append(current)
            row, own = ("", 0), None
            continue
        m = ROW.match(line)
        if m and current is not None:
            row = (m.group(1), int(m.group(2)))
            current[1].append(row)
            if any(row[0].startswith(s) for s in src) and not any(row[0].startswith(s + FILE_LAYER) for s in src):
                own = row
    return functions


def base_name(function):
    """A demangled function's qualified name without its parameters and template arguments
    ("Connection::Impl::OpenHandle")."""
    text = function.replace("(anonymous namespace)", "{anonymous}")
    depth, cut = 0, len(text)
    for k, c in enumerate(text):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth <= 0 and not text[:k].endswith("operator"):
            cut = k
            break
    text = text[:cut]
    out, depth = [], 0
    for c in text:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out).strip()


def objects_below(compile_commands, under):
    """The objects the build compiles below the folder, as compile_commands.json names them (a
    precompiled header is none)."""
    with open(compile_commands, encoding="utf-8") as f:
        entries = json.load(f)
    result = []
    for entry in entries:
        output = entry.get("output")
        if not output:
            m = re.search(r"(?:^|\s)-o\s+(\S+)", entry.get("command", ""))
            output = m.group(1) if m else None
        if not output:
            continue
        path = os.path.normpath(os.path.join(entry["directory"], output))
        if path.endswith(".o") and path.startswith(os.path.normpath(under) + os.sep):
            result.append(path)
    return sorted(set(result))


def read_exceptions(path):
    """[(line, function, call, reason)] of the exceptions file: its lines but blank ones and
    comments, each cut at its first two "|" (a demangled name holds none)."""
    with open(path, encoding="utf-8") as f:
        numbered = [(number, raw.strip()) for number, raw in enumerate(f, 1)]
    result = []
    for number, line in numbered:
        if line and not line.startswith("#"):
            function, call, reason = ([p.strip() for p in line.split("|", 2)] + ["", ""])[:3]
            result.append((number, function, call, reason))
    return result


def main(argv):
    if len(argv) != 5:
        print(__doc__)
        return 2
    started = time.monotonic()
    src, exceptions_path, compile_commands, under = argv[1:]
    spellings = sorted({os.path.normpath(os.path.abspath(src)) + os.sep, os.path.realpath(src) + os.sep})
    src = os.path.realpath(src) + os.sep
    layer = src + FILE_LAYER
    findings = []
    objects = objects_below(compile_commands, under)
    missing = [o for o in objects if not os.path.exists(o)]
    findings += [f"{o}: not built: the check reads the compiled program (build it first)" for o in missing]
    if not objects:
        findings.append(f"{under}: no object of the build lies here")
    present = [o for o in objects if os.path.exists(o)]
    workers = max(1, min(len(present), len(os.sched_getaffinity(0))))
    pool = concurrent.futures.ProcessPoolExecutor(max_workers=workers)
    surveys = dict(zip(present, pool.map(survey_object, present)))

    def place(path):
        real = os.path.realpath(path) if path.startswith("/") else path
        if real.startswith(layer):
            return "layer"
        return "program" if real.startswith(src) else "library"

    mangled = set()
    for obj, (reach, loose, defined, lines, tables) in surveys.items():
        if reach and not lines:
            findings.append(f"{os.path.relpath(obj, under)}: has no line table: the check cannot tell whose code is "
                            "whose (build with -g1)")
        for symbols, _, _ in reach.values():
            mangled.update(symbols)
        mangled.update(name for name, _ in defined)
        mangled.update(name for _, _, owner, target in tables for name in (owner, target) if name)
        for section, offset, word in loose:
            findings.append(f"{os.path.relpath(obj, under)}: a text in {section}+{offset:#x} that no function reads "
                            f"holds {word} (a statement that names a database file) [{word}]")
    mangled = sorted(mangled)
    spelled = subprocess.run(["c++filt"], input="\n".join(mangled) + "\n", capture_output=True, text=True).stdout
    demangle = dict(zip(mangled, spelled.splitlines()))
    known = {base_name(name) for name in demangle.values()}
    # A function of another tree (a build tool's, STB_GLOBAL) is neither the program's nor a library's
    # template or inline function (weak or local): it is no door.
    strong = {demangle.get(name, name) for _, _, defined, _, _ in surveys.values()
              for name, bind in defined if bind == 1}
    reaches = {obj: {section: {demangle.get(t, t): at for t, at in symbols.items()}
                     for section, (symbols, _, _) in reach.items()} for obj, (reach, _, _, _, _) in surveys.items()}

    def span(offsets, functions_of):
        """The part of a section that holds the functions of the offsets (a large section is read
        in part), or None for the whole section."""
        if len(functions_of) < 8:
            return None
        starts = [f[0] for f in functions_of]
        holding = []
        for o in offsets:
            k = bisect.bisect_right(starts, o) - 1
            if k < 0 or not functions_of[k][0] <= o < functions_of[k][1]:
                return None
            holding.append(functions_of[k])
        return min(f[0] for f in holding), max(f[1] for f in holding)

    # Only the code sections that reach a door or read an SQL word are disassembled with their line
    # table. A library's function that reaches a door is a door itself: the sections that reach it
    # are read in the next round.
    places, functions, doors, read = {}, [], {}, {}
    while True:
        wanted = {}
        for obj, (reach, _, _, _, _) in surveys.items():
            for section, (_, sql, functions_of) in reach.items():
                done = read.get((obj, section), [])
                if None in done:
                    continue
                offsets = list(sql)
                for target, at in reaches[obj][section].items():
                    if door_of(target) or target in doors:
                        offsets += at
                offsets = [o for o in offsets if not any(a <= o < b for a, b in done)]
                if offsets:
                    part = span(offsets, functions_of)
                    wanted.setdefault(obj, []).append((section, part))
                    read.setdefault((obj, section), []).append(part)
        if not wanted:
            break
        objs = sorted(wanted)
        found = pool.map(read_object, objs, [wanted[o] for o in objs], [spellings] * len(objs))
        for obj, functions_of in zip(objs, found):
            for name, rows, references in functions_of:
                for file, _ in rows:
                    if file not in places:
                        places[file] = place(file)
                kinds = {places[f] for f, _ in rows}
                where = "program" if "program" in kinds else "layer" if "layer" in kinds else "library"
                if where == "library" and name in strong:
                    where = "other"
                functions.append((obj, name, where, rows, references))
        changed = True
        while changed:
            changed = False
            for _, name, where, _, references in functions:
                if where != "library" or name in doors:
                    continue
                for kind, target, *_ in references:
                    what = (door_of(target) or doors.get(target)) if kind == "symbol" else None
                    if what:
                        doors[name] = what
                        changed = True
                        break
    pool.shutdown()

    scopes = set()
    for name in known:
        name = name.replace("{anonymous}::", "")
        parts = name.split("::")
        for k in range(len(parts)):
            for j in range(k + 1, len(parts) + 1):
                scopes.add("::".join(parts[k:j]))

    exceptions = read_exceptions(exceptions_path)
    excepted = {(function, call) for _, function, call, reason in exceptions if reason}
    met = set()
    seen, order = {}, {}
    for obj, name, where, rows, references in functions:
        if where != "program":
            continue
        for kind, target, file, line, own in references:
            if kind == "symbol":
                what = door_of(target) or doors.get(target)
            else:
                what = "names a database file in a statement"
            if not what or places.get(file) == "layer":
                continue
            key = (name, target)
            if key in excepted:
                met.add(key)
                continue
            if key not in seen:
                own = own or next(((f, n) for f, n in rows if places[f] == "program"), None)
                shown = f"{os.path.relpath(os.path.realpath(own[0]), src)}:{own[1]}" if own else obj
                seen[key] = f"{shown}: {what} ({target}) in {name} outside the file layer"
                order[key] = (shown.rsplit(":", 1)[0], int(shown.rsplit(":", 1)[1]) if own else 0, seen[key])
    for obj, (_, _, _, _, tables) in surveys.items():
        for section, at, owner, target in tables:
            target = demangle.get(target, target)
            what = door_of(target) or doors.get(target)
            if not what:
                continue
            owner = demangle.get(owner, owner) or f"{section}+{at:#x}"
            key = (owner, target)
            if key in excepted:
                met.add(key)
            elif key not in seen:
                seen[key] = (f"{os.path.relpath(obj, under)}: {what} ({target}) through the address {owner} holds "
                             f"in {section}, outside the file layer")
                order[key] = (os.path.relpath(obj, under), at, seen[key])
    findings += [seen[key] for key in sorted(seen, key=lambda k: order[k])]
    for number, function, call, reason in exceptions:
        where = f"{os.path.basename(exceptions_path)}:{number}"
        if not reason:
            findings.append(f"{where}: the exception of {function} [{call}] gives no reason")
            continue
        if (function, call) not in met:
            findings.append(f"{where}: the exception of {function} [{call}] meets nothing there any more")
        for named in re.findall(r"(?<![\w:])((?:::)?(?:[A-Za-z_]\w*::)*~?[A-Za-z_]\w*)", reason):
            if "::" not in named or named.startswith("std::"):
                continue
            if named.lstrip(":") not in scopes:
                findings.append(f"{where}: the reason of {function} [{call}] names {named}, which the program "
                                "neither defines nor calls")
    seconds = time.monotonic() - started
    return finish(findings, f"finding(s): files pass the file layer ({FILE_LAYER}) only (cmake/CheckFileDoors.py).",
                  f"file doors: ok ({len(present)} objects, {len(functions)} functions read whole, "
                  f"{len(met)} exception(s), {seconds:.1f} s)")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
