#!/usr/bin/env python3
"""The file layer is the program's one door to its files. No source outside it (src/platform/os)
writes a file or names an output file itself: every file leaves the program through the checked
replace (FileSystem::FileReplacer and what is built on it) or the layer's own opens of the
program's files (OpenOwnFile, AppendToOwnFile, OwnTempFile). And no source reads a file by name
past the layer's regular-file, non-blocking open (FileSystem::OpenFileToRead, ReadFileWhole), so
that a named pipe or a folder in a data folder never holds the program nor passes for a file.

Each finding names the source, its line and what it does there. Every source of the program is
read, whatever its ending (.cpp, .h, .hpp, .cc, .inc, ...), and what a name is (a buffer in
memory, a file, a picture) is read per function: a name declared in one function says nothing of
the same name in another. The body of a macro is read as code where it stands (a macro that opens
a file to write is a finding where it is defined), and a macro the file layer defines is a finding
wherever another source uses it:

  writes   a file device opened to write, append or read and write (QFile::open with WriteOnly,
           Append, ReadWrite, Truncate or NewOnly; a QBuffer is memory, not a file), and a file
           device opened with a mode the check cannot read (a variable, a number); QSaveFile,
           QTemporaryFile, QTemporaryDir, QLockFile, QSettings, QImageWriter, QTextDocumentWriter,
           QNetworkDiskCache (files of their own); QFileDialog and QColorDialog made outside the
           layer (they write Qt's settings file as they close; FileDialogs::NewDialog makes one
           that cannot); std::ofstream, std::fstream, their basic_ forms and std::filebuf;
           fopen, freopen or fdopen to write; a picture saved by name (save with a file name:
           QImage, QPixmap, a widget's grab(); one saved into a QBuffer writes no file); the
           system's own calls that make, remove, rename, link or cut files or folders or open one
           by descriptor (open, openat, creat, mkstemp and its kin, rename, link, symlink,
           truncate, ftruncate, unlink, remove, rmdir, mkdir, mkfifo: written "::name" or
           "std::name", and bare where they are called; open, openat and creat written bare where
           their flags write or make a file), std::filesystem's copies, renames, links and
           removals, QFile::rename, copy, link, resize, remove and moveToTrash, and a rename,
           copy, link, resize, remove, mkdir or mkpath (and their kin) of a QFile or QDir object;
           a call of std::filesystem under another name of the namespace ("namespace fs =
           std::filesystem"), its create_directory and create_directories; an open whose flags
           come in a variable; a call that writes named without being called (a function pointer,
           a macro: "= ::unlink"); syscall; a QDir answered by QDir::current() and its kin or by a
           QFileInfo's dir(), and a QFileSystemModel, removing, renaming or making files;
  commands a command run through the shell (popen, system), and a program run without it (QProcess,
           the exec family, posix_spawn);
  SQL      a statement text that makes or opens a database file by a name of its own (VACUUM INTO,
           ATTACH), whatever connection runs it;
  outputs  QPrinter::setOutputFileName; a QPdfWriter made on a file name, also through make_unique
           or make_shared (one made on a device, "&buffer", writes no file); a print dialog (QPrintDialog, QPrintPreviewDialog: their
           "print to file");
  engine   a database file opened by the engine itself (sqlite3_open and its kin);
  reads    a file device opened by name to read (one made from a Qt resource, ":/...", is part of
           the program; one opened on a descriptor the layer gave, "open(fd, ...)", passed it);
           std::ifstream; fopen to read; a picture read by name (QImage, QPixmap, QImageReader,
           QMovie or QIcon made from a file name or path, or their load).

The sources are read as every check of the build reads them (cmake/CppStrip.py).

Each finding names the function it stands in (qualified as its definition writes it; "file scope"
outside every function). What a source may do all the same is listed beside the check
(cmake/FileDoors.txt, one line each: "source | function | call | reason", the source relative to
SRC, the function as the finding names it and the call as the finding names it in parentheses, or
its kind in brackets where it names none): an exception holds for that call in that function only,
never for a whole source. An exception without a reason, and one that meets no finding any more,
are findings of their own.

    CheckFileDoors.py SRC EXCEPTIONS

Prints one line per finding and fails when there is any.
"""

import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from CppStrip import defined_macros, finish, keep_macro_bodies, skip_balanced, tokens  # noqa: E402

FILE_LAYER = "platform/os/"

WRITE_MODES = {"WriteOnly", "Append", "ReadWrite", "Truncate", "NewOnly"}
OWN_FILES = {"QSaveFile", "QTemporaryFile", "QTemporaryDir", "QLockFile", "QSettings", "QImageWriter",
             "QTextDocumentWriter", "QNetworkDiskCache"}
# Qt's dialogs that keep state of their own in Qt's settings file as they close (the file layer
# makes them: FileDialogs::NewDialog).
STATE_DIALOGS = {"QFileDialog", "QColorDialog"}
# What a file device's open mode may be made of; an open with none of them has a mode this check
# cannot read (a variable).
MODES = {"WriteOnly", "Append", "ReadWrite", "Truncate", "NewOnly", "ReadOnly", "Text", "Unbuffered", "ExistingOnly",
         "NotOpen"}
PRINT_DIALOGS = {"QPrintDialog", "QPrintPreviewDialog"}
PICTURES = {"QImage", "QPixmap", "QImageReader", "QMovie", "QIcon"}
# Pictures that save themselves into a file by name.
SAVED_PICTURES = {"QImage", "QPixmap", "QBitmap", "QPicture"}
ENGINE_OPENS = {"sqlite3_open", "sqlite3_open_v2", "sqlite3_open16"}
# System calls that make, rename or link files, or open one by descriptor: written "::name(" or
# "std::name(" (the mkstemp kin also bare, as they have no other meaning).
SYSTEM_CALLS = {"open", "openat", "creat", "rename", "renameat", "renameat2", "link", "linkat", "symlink",
                "symlinkat", "truncate", "ftruncate", "unlink", "unlinkat", "remove", "rmdir", "mkdir", "mkdirat",
                "mkfifo", "mknod"}
# The same written bare ("unlink(path)"): findings as calls, not where a declaration names them.
BARE_CALLS = SYSTEM_CALLS - {"open", "openat"}
# Commands run through the shell.
COMMANDS = {"popen", "system"}
# Programs run without the shell: the exec family and the spawns (a call), and Qt's QProcess (made
# or called). syscall reaches every system call by its number.
EXEC_CALLS = {"execl", "execlp", "execle", "execv", "execvp", "execvpe", "execve", "execveat", "fexecve",
              "posix_spawn", "posix_spawnp"}
# SQL that makes or opens a database file by a name of its own, through any connection.
SQL_FILES = re.compile(r"\bVACUUM\b[^;]*\bINTO\b|(?<![A-Za-z_])ATTACH\b", re.IGNORECASE)
# Calls that answer a QDir: QDir::current() and its kin, and a QFileInfo's dir().
QDIR_MAKERS = {"current", "home", "root", "temp"}
QDIR_MEMBERS = {"dir", "absoluteDir"}
# Objects whose members remove, rename or make files and folders.
FILE_OBJECTS = {"QFile", "QDir", "QFileSystemModel"}
# File streams of the standard library besides the plain ones: findings of their kind.
STREAM_KINDS = {"ofstream": "std::ofstream", "fstream": "std::ofstream", "wofstream": "std::ofstream",
                "wfstream": "std::ofstream", "basic_ofstream": "std::ofstream", "basic_fstream": "std::ofstream",
                "ifstream": "std::ifstream", "wifstream": "std::ifstream", "basic_ifstream": "std::ifstream",
                "filebuf": "std::filebuf", "wfilebuf": "std::filebuf", "basic_filebuf": "std::filebuf",
                "stdio_filebuf": "std::filebuf"}
# Opens written bare ("open(path, O_WRONLY)"): findings where their flags write or make a file.
BARE_OPENS = {"open", "open64", "openat", "creat"}
WRITE_FLAGS = {"O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND", "O_TMPFILE"}
# std::filesystem's calls that write: the distinctive ones under any namespace alias, the others
# after "filesystem::".
FILESYSTEM_WRITES = {"copy_file", "copy_symlink", "create_hard_link", "create_symlink", "create_directory_symlink",
                     "resize_file", "remove_all", "create_directory", "create_directories"}
FILESYSTEM_PLAIN = {"copy", "rename", "remove"}
# Members of a QFile or QDir object that rename, copy, link or cut a file.
FILE_MEMBERS = {"rename", "copy", "link", "resize", "remove", "removeRecursively", "rmdir", "rmpath", "mkdir",
                "mkpath", "moveToTrash"}
TEMP_MAKERS = {"mkstemp", "mkostemp", "mkstemps", "mkostemps", "mkdtemp"}
QFILE_STATICS = {"rename", "copy", "link", "resize", "moveToTrash", "remove"}
# What a declaration's type may stand before a name: a call of that name is no call there.
DECLARATION_ENDS = {"*", "&", "&&", ">", "~"}
# A source of the program: its headers and sources, whatever their ending.
SOURCE_ENDINGS = (".cpp", ".h", ".hpp", ".hh", ".hxx", ".cc", ".cxx", ".c", ".inc", ".ipp", ".tpp", ".inl", ".def",
                  ".ixx", ".cppm", ".tcc")
CONTAINERS = {"namespace", "class", "struct", "union", "enum", "extern"}
PATHISH = re.compile(r"file|path", re.IGNORECASE)


def literal_text(value):
    """The text of a string literal token without its prefix and quotes."""
    m = re.match(r'(?:u8|u|U|L)?"(.*)"$', value, re.DOTALL)
    return m.group(1) if m else ""


def is_resource(tok_list):
    """Whether the first string literal among the tokens names a Qt resource (":/...")."""
    for kind, value, _ in tok_list:
        if kind == "literal" and value.lstrip("u8UL").startswith('"'):
            return literal_text(value).startswith(":/") or literal_text(value).startswith("qrc:")
    return False


def arguments(toks, i):
    """The top-level arguments of the call whose '(' is toks[i], each a list of tokens, and the
    index past the ')'."""
    end = skip_balanced(toks, i, "(", ")")
    args, current, depth = [], [], 0
    for tok in toks[i + 1:end - 1]:
        v = tok[1]
        if v in "([{":
            depth += 1
        elif v in ")]}":
            depth -= 1
        if v == "," and depth == 0:
            args.append(current)
            current = []
        else:
            current.append(tok)
    if current or args:
        args.append(current)
    return args, end


def function_scopes(toks):
    """For every token, the index of the '{' of the function body that holds it (-1 outside every
    function: at namespace or class level). A brace group outside a function is a function's body
    unless its head (back to the last ';', '{' or '}', outside parentheses) holds a namespace,
    class, struct, union, enum or extern, or an '=' (an initialiser)."""
    scope = [-1] * len(toks)
    i = 0
    while i < len(toks):
        if toks[i][1] != "{":
            i += 1
            continue
        j, depth, container = i - 1, 0, False
        while j >= 0 and not (depth == 0 and toks[j][1] in (";", "{", "}")):
            v = toks[j][1]
            if v == ")":
                depth += 1
            elif v == "(":
                depth -= 1
            elif depth == 0 and (v == "=" or (v in CONTAINERS and toks[j - 1][1] not in ("<", ","))):
                container = True
            j -= 1
        if container:
            i += 1
            continue
        end = skip_balanced(toks, i, "{", "}")
        for k in range(i, end):
            scope[k] = i
        i = end
    return scope


def function_name(toks, brace):
    """The qualified name of the function whose body opens at toks[brace] ("Connection::Open"), or
    "file scope" for brace -1 and for a body whose head names none."""
    if brace < 0:
        return "file scope"
    j, depth = brace - 1, 0
    while j >= 0:
        v = toks[j][1]
        if v == ")":
            depth += 1
        elif v == "(":
            depth -= 1
        elif depth == 0 and v in (";", "{", "}"):
            break
        j -= 1
    head = toks[j + 1:brace]
    # A constructor's initialisers after its ":" are no part of its name.
    depth = 0
    for k, tok in enumerate(head):
        if tok[1] in ("(", "[", "{"):
            depth += 1
        elif tok[1] in (")", "]", "}"):
            depth -= 1
        elif tok[1] == ":" and depth == 0 and k > 0 and head[k - 1][1] == ")":
            head = head[:k]
            break
    # The parameter list is the last "(" at depth 0 after a name (a macro's body before it, kept
    # as code, is not the function).
    depth, opening = 0, []
    for k, tok in enumerate(head):
        if tok[1] == "(":
            if depth == 0:
                opening.append(k)
            depth += 1
        elif tok[1] == ")":
            depth -= 1
    for k in reversed(opening):
        if k > 0 and head[k - 1][0] == "ident" and head[k - 1][1] not in ("decltype", "alignas", "noexcept",
                                                                            "requires", "__attribute__"):
            names, m = [head[k - 1][1]], k - 2
            if m >= 0 and head[m][1] == "~":
                names[0], m = "~" + names[0], m - 1
            while m >= 1 and head[m][1] == "::" and head[m - 1][0] == "ident":
                names.insert(0, head[m - 1][1])
                m -= 2
            return "::".join(names)
    return "file scope"


def call_of(key, what):
    """What an exception names of a finding: the call in the last parentheses of its text
    ("::unlink", "QFile::remove", "sqlite3_open_v2"), else its kind ("QFile write")."""
    m = re.search(r"\(([^()]*(?:\(\)[^()]*)*)\)$", what)
    return m.group(1) if m else key


class Declared:
    """Names declared with one of the types (a variable, a member, a pointer, a smart pointer to
    one: "QBuffer pdf", "QBuffer *in", "std::unique_ptr<QBuffer> in"), each seen in the function
    that declares it, or everywhere in the source where it is declared outside a function: what a
    name is, is read per function, never from another function's declaration of the same name."""

    def __init__(self, kind_names, toks, scope):
        self.scope = scope
        self.at = {}
        for i, (kind, value, _) in enumerate(toks):
            if kind != "ident" or value not in kind_names:
                continue
            j = i + 1
            while j < len(toks) and toks[j][1] in ("*", "&", ">", "const"):
                j += 1
            if j < len(toks) and toks[j][0] == "ident":
                self.at[(scope[j], toks[j][1])] = (value, j)

    def holds(self, name, i):
        """Whether the name, met at token i, is one of these."""
        return (self.scope[i], name) in self.at or (-1, name) in self.at

    def items(self):
        return [(name, kind_at) for (_, name), kind_at in self.at.items()]


def scan(text, layer_macros=frozenset()):
    """(line, finding key, what) for every use in one source. layer_macros: the macros the file
    layer defines, which no source outside it may use."""
    toks = tokens(keep_macro_bodies(text))
    scope = function_scopes(toks)
    buffers = Declared({"QBuffer"}, toks, scope)
    pictures = Declared(PICTURES, toks, scope)
    files = Declared(FILE_OBJECTS | {"QFileDevice"}, toks, scope)
    # Other names of std::filesystem: "namespace fs = std::filesystem;".
    fs_names = {"filesystem"}
    for i in range(len(toks) - 4):
        if toks[i][1] == "namespace" and toks[i + 1][0] == "ident" and toks[i + 2][1] == "=":
            j = i + 3
            while j < len(toks) and toks[j][1] != ";":
                j += 1
            if toks[j - 1][1] == "filesystem":
                fs_names.add(toks[i + 1][1])
    drawings = Declared(SAVED_PICTURES, toks, scope)
    # File devices made from a Qt resource: "QFile f(QStringLiteral(":/db/Kelmora.sql"))".
    resources = set()
    for name, (_, at) in Declared({"QFile"}, toks, scope).items():
        if at + 1 < len(toks) and toks[at + 1][1] in ("(", "{"):
            closing = ")" if toks[at + 1][1] == "(" else "}"
            end = skip_balanced(toks, at + 1, toks[at + 1][1], closing)
            if is_resource(toks[at + 1:end]):
                resources.add((scope[at], name))
    findings = []
    at = [0]

    def add(line, key, what):
        findings.append((line, key, what, function_name(toks, scope[at[0]]), call_of(key, what)))

    for i, (kind, value, line) in enumerate(toks):
        at[0] = i
        if kind == "literal" and SQL_FILES.search(value):
            sql = "VACUUM INTO" if re.search(r"VACUUM", value, re.IGNORECASE) else "ATTACH"
            add(line, "SQL file", f"names a database file in a statement ({sql})")
            continue
        if kind != "ident":
            continue
        before = toks[i - 1][1] if i > 0 else ""
        before2 = toks[i - 2][1] if i > 1 else ""
        # "X::name": a member of a class or namespace X, not the system's ("::name", "std::name").
        qualified = i > 1 and toks[i - 2][0] == "ident" and before2 != "return"
        after = toks[i + 1][1] if i + 1 < len(toks) else ""
        if before == "class" or before == "struct":
            continue  # a declaration of the name, not a use
        if value in layer_macros:
            add(line, "file layer macro", f"uses the file layer's macro {value}")
        elif value == "open" and before in (".", "->") and after == "(":
            scan_open(toks, i, buffers, files, resources, scope, add)
        elif value == "save" and before in (".", "->") and after == "(" and receiver_of(toks, i, drawings,
                                                                                         SAVED_PICTURES):
            args, _ = arguments(toks, i + 1)
            first = [t[1] for t in args[0]] if args else []
            into_buffer = bool(first) and buffers.holds(first[-1], i) and first[0] in ("&", first[-1])
            if first and not into_buffer:
                add(line, "picture write", f"saves a picture by name ({receiver_of(toks, i, drawings, SAVED_PICTURES)}"
                                           f".save)")
        elif value in FILE_MEMBERS and before in (".", "->") and after == "(" and receiver_of(
                toks, i, files, FILE_OBJECTS):
            args, _ = arguments(toks, i + 1)
            if args or value in ("remove", "removeRecursively", "moveToTrash"):
                add(line, "system call", f"{MEMBER_DOES.get(value, 'renames, links or cuts a file')} "
                                         f"({receiver_of(toks, i, files, FILE_OBJECTS)}.{value})")
        elif value in BARE_OPENS and after == "(" and before not in (".", "->", "::"):
            args, _ = arguments(toks, i + 1)
            flags = args[2 if value == "openat" else 1] if len(args) > (2 if value == "openat" else 1) else []
            if value == "creat" or {t[1] for arg in args for t in arg} & WRITE_FLAGS:
                add(line, "system call", f"opens a file to write ({value})")
            elif flags and is_bare_call(toks, i) and not any(t[1].startswith("O_") for t in flags):
                add(line, "system call", f"opens a file with flags this check cannot read ({value})")
        elif value in SYSTEM_CALLS and before == "::" and after != "(" and (before2 == "std" or not qualified):
            add(line, "system call", f"names the call that {CALL_DOES.get(value, 'makes, renames or links a file')} "
                                     f"without calling it ({'std' if before2 == 'std' else ''}::{value})")
        elif value in BARE_CALLS and before in ("&", "=") and after in (";", ",", ")"):
            add(line, "system call", f"names the call that {CALL_DOES.get(value, 'makes, renames or links a file')} "
                                     f"without calling it ({value})")
        elif value == "syscall" and after == "(" and (before == "::" or is_bare_call(toks, i)):
            add(line, "system call", "makes a system call by its number (syscall)")
        elif value == "QProcess":
            add(line, "command", "runs a program (QProcess)")
        elif value in EXEC_CALLS and after == "(" and (before == "::" or is_bare_call(toks, i)):
            add(line, "command", f"runs a program ({value})")
        elif value in BARE_CALLS and after == "(" and is_bare_call(toks, i):
            add(line, "system call", f"{CALL_DOES.get(value, 'makes, renames or links a file')} ({value})")
        elif after == "(" and before == "::" and (value in FILESYSTEM_WRITES or
                                                  (value in FILESYSTEM_PLAIN and before2 in fs_names)):
            add(line, "system call", f"writes through std::filesystem ({value})")
        elif value in COMMANDS and after == "(" and before not in (".", "->") and (
                before != "::" or before2 == "std" or not qualified) and (before == "::" or is_bare_call(toks, i)):
            add(line, "command", f"runs a command through the shell ({value})")
        elif value in OWN_FILES:
            add(line, value, f"makes a file of its own ({value})")
        elif value in STATE_DIALOGS and makes_object(toks, i):
            add(line, value, f"makes a dialog that writes Qt's settings file ({value})")
        elif value in STREAM_KINDS:
            key = STREAM_KINDS[value]
            does = "reads" if key == "std::ifstream" else "writes"
            add(line, key, f"{does} a file through std::{value}")
        elif value in ("fopen", "freopen", "fdopen", "fopen64") and after == "(":
            args, _ = arguments(toks, i + 1)
            mode = next((literal_text(t[1]) for t in reversed(args[-1] if args else []) if t[0] == "literal"), "")
            if set(mode) & set("wa+"):
                add(line, "fopen write", f"opens a file with {value} to write")
            else:
                add(line, "fopen read", f"opens a file with {value} to read")
        elif value == "setOutputFileName":
            add(line, "setOutputFileName", "names an output file (QPrinter::setOutputFileName)")
        elif value == "QPdfWriter" and before == "<" and before2 in ("make_unique", "make_shared"):
            if after == ">" and i + 3 < len(toks) and toks[i + 2][1] in ("(", "{") and toks[i + 3][1] not in ("&", ")"):
                add(line, "QPdfWriter on a file", f"makes a QPdfWriter on a file name ({before2})")
        elif value == "QPdfWriter":
            j = i + 1
            if j < len(toks) and toks[j][0] == "ident":
                j += 1  # the variable's name
            if j < len(toks) and toks[j][1] in ("(", "{") and j + 1 < len(toks) and toks[j + 1][1] != "&":
                add(line, "QPdfWriter on a file", "makes a QPdfWriter on a file name")
        elif value in PRINT_DIALOGS and after not in ("*", "&", ">", ","):
            add(line, "print dialog", f"opens a print dialog ({value}) with a file output of its own")
        elif value in ENGINE_OPENS and after == "(":
            add(line, "sqlite3_open", f"opens a database file through the engine ({value})")
        elif value in TEMP_MAKERS and after == "(" and before not in (".", "->"):
            add(line, "system call", f"makes a file ({value})")
        elif value in SYSTEM_CALLS and after == "(" and before == "::" and (before2 == "std" or not qualified):
            add(line, "system call", f"{CALL_DOES.get(value, 'makes, renames or links a file')} "
                                     f"({'std' if before2 == 'std' else ''}::{value})")
        elif value in QFILE_STATICS and before == "::" and before2 in ("QFile", "QDir") and after == "(":
            add(line, "system call", f"{MEMBER_DOES.get(value, 'renames, links or cuts a file')} "
                                     f"({before2}::{value})")
        elif value in PICTURES and after != "::":
            j = i + 1
            if j < len(toks) and toks[j][0] == "ident":
                j += 1
            if j < len(toks) and toks[j][1] in ("(", "{"):
                closing = ")" if toks[j][1] == "(" else "}"
                end = skip_balanced(toks, j, toks[j][1], closing)
                inside = toks[j + 1:end - 1]
                if picture_from_file(inside):
                    add(line, "picture read", f"reads a picture by name ({value})")
        elif value == "load" and before in (".", "->") and after == "(" and pictures.holds(toks[i - 2][1], i):
            args, _ = arguments(toks, i + 1)
            if args and picture_from_file(args[0]):
                add(line, "picture read", f"reads a picture by name ({toks[i - 2][1]}.load)")
    return findings


# What a call of the system does, as a finding says it.
CALL_DOES = {"open": "opens a file", "openat": "opens a file", "creat": "opens a file", "truncate": "cuts a file",
             "ftruncate": "cuts a file", "unlink": "removes a file", "unlinkat": "removes a file",
             "remove": "removes a file", "rmdir": "removes a folder", "mkdir": "makes a folder",
             "mkdirat": "makes a folder", "mkfifo": "makes a file", "mknod": "makes a file"}
# What a member of a QFile or QDir does.
MEMBER_DOES = {"copy": "copies a file", "remove": "removes a file", "removeRecursively": "removes a folder",
               "rmdir": "removes a folder", "rmpath": "removes a folder", "moveToTrash": "removes a file",
               "mkdir": "makes a folder", "mkpath": "makes a folder"}


def is_bare_call(toks, i):
    """Whether the name at toks[i], followed by '(', is called there unqualified: not a member
    (".", "->", "::" before it) and not declared (a type or a declarator's "*", "&" before it)."""
    before = toks[i - 1] if i > 0 else ("punct", "", 0)
    if before[1] in (".", "->", "::") or before[1] in DECLARATION_ENDS:
        return False
    return before[0] != "ident" or before[1] in ("return", "co_return", "throw", "else", "do")


def makes_object(toks, i):
    """Whether the class named at toks[i] is made there: an object declared ("QFileDialog dlg"),
    a temporary ("QFileDialog(...)"), a "new", a make_unique or make_shared, or a static call
    that makes one ("QFileDialog::getSaveFileName(...)")."""
    after = toks[i + 1][1] if i + 1 < len(toks) else ""
    before = toks[i - 1][1] if i > 0 else ""
    if before == "new" or (before == "<" and i > 1 and toks[i - 2][1] in ("make_unique", "make_shared")):
        return True
    if after == "::" and i + 2 < len(toks) and toks[i + 2][1].startswith("get"):
        return True
    if before in ("::", "<", ",", "(") and after not in ("(", "{"):
        return False  # a pointer's or a cast's type, a template argument
    return (i + 1 < len(toks) and toks[i + 1][0] == "ident") or after in ("(", "{")


def scan_open(toks, i, buffers, files, resources, scope, add):
    """The finding of a file device's open at toks[i] ("x.open(" or "x->open("), if any."""
    line = toks[i][2]
    receiver = toks[i - 2][1] if i > 1 else ""
    if buffers.holds(receiver, i):
        return
    if toks[i - 2][0] != "ident":
        receiver = "a file device"
    args, _ = arguments(toks, i + 1)
    used = {t[1] for arg in args for t in arg}
    if used & WRITE_MODES:
        add(line, "QFile write", f"opens {receiver} to write")
    elif "ReadOnly" in used and args and "ReadOnly" in {t[1] for t in args[0]}:
        if (scope[i], receiver) not in resources and (-1, receiver) not in resources:
            add(line, "QFile read", f"opens {receiver} by name to read")
    elif args and not used & MODES:
        add(line, "QFile write", f"opens {receiver} with a mode this check cannot read")


def receiver_of(toks, i, names, kinds):
    """The receiver of the member call whose name is toks[i] (after "." or "->") when it is one of
    the names declared with a kind of interest, a temporary of such a kind ("QDir()"), or, for
    pictures, the result of a call ("grab()"): its text, else ""."""
    j = i - 2
    if j < 0:
        return ""
    if names.holds(toks[j][1], i):
        return toks[j][1]
    if toks[j][1] != ")":
        return ""
    depth = 0
    while j >= 0:
        if toks[j][1] == ")":
            depth += 1
        elif toks[j][1] == "(":
            depth -= 1
            if depth == 0:
                break
        j -= 1
    made = toks[j - 1][1] if j > 0 else ""
    if made in kinds:
        return made + "()"
    # QDir::current() and its kin, and a QFileInfo's dir(), answer a QDir.
    if "QDir" in kinds and j > 2 and made in QDIR_MAKERS and toks[j - 2][1] == "::" and toks[j - 3][1] == "QDir":
        return f"QDir::{made}()"
    if "QDir" in kinds and j > 1 and made in QDIR_MEMBERS and toks[j - 2][1] in (".", "->"):
        return made + "()"
    # A call's result (a widget's grab(), a picture's scaled()) is a picture only where pictures
    # are asked about.
    if kinds is SAVED_PICTURES and j > 0 and toks[j - 1][0] == "ident":
        return made + "()"
    return ""


def picture_from_file(inside):
    """Whether the tokens of a picture's making name a file: a string literal that is no resource,
    or a name or call that speaks of a file or path (imageFile, filePath(...))."""
    for kind, value, _ in inside:
        if kind == "literal" and value.lstrip("u8UL").startswith('"'):
            text = literal_text(value)
            if not (text.startswith(":/") or text.startswith("qrc:")):
                return True
        if kind == "ident" and PATHISH.search(value):
            return True
    return False


def read_exceptions(path):
    """[(line, source, function, call, reason)] of the exceptions file: its lines but blank ones
    and comments, each cut at its first three "|"."""
    with open(path, encoding="utf-8") as f:
        numbered = [(number, raw.strip()) for number, raw in enumerate(f, 1)]
    result = []
    for number, line in numbered:
        if line and not line.startswith("#"):
            source, function, call, reason = ([p.strip() for p in line.split("|", 3)] + ["", "", ""])[:4]
            result.append((number, source, function, call, reason))
    return result


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    src, exceptions_path = argv[1], argv[2]
    exceptions = read_exceptions(exceptions_path)
    excepted = {(source, function, call) for _, source, function, call, reason in exceptions if reason}
    met = set()
    findings = []
    scanned = 0
    sources = []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                path = os.path.join(root, name)
                sources.append((os.path.relpath(path, src).replace(os.sep, "/"), path))
    texts = {}
    for rel, path in sources:
        with open(path, encoding="utf-8") as f:
            texts[rel] = f.read()
    # A macro of the file layer may do what only the layer does: it stays there.
    layer_macros = frozenset(m for rel, text in texts.items() if rel.startswith(FILE_LAYER)
                             for m in defined_macros(text))
    for rel, _ in sources:
        if rel.startswith(FILE_LAYER):
            continue
        scanned += 1
        for line, key, what, function, call in scan(texts[rel], layer_macros):
            if (rel, function, call) in excepted:
                met.add((rel, function, call))
                continue
            findings.append(f"{rel}:{line}: {what} in {function} outside the file layer [{key}]")
    for number, source, function, call, reason in exceptions:
        where = f"{os.path.basename(exceptions_path)}:{number}"
        if not reason:
            findings.append(f"{where}: the exception of {source} {function} [{call}] gives no reason")
        elif (source, function, call) not in met:
            findings.append(f"{where}: the exception of {source} {function} [{call}] meets nothing there any more")
    return finish(findings, f"finding(s): files pass the file layer ({FILE_LAYER}) only (cmake/CheckFileDoors.py).",
                  f"file doors: ok ({scanned} sources, {len(met)} exception(s))")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
