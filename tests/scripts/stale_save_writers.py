#!/usr/bin/env python3
"""Every user action that writes rows is named in one registry, so that a new save path cannot
leave out the check of what its screen read (clsReadStamp) unnoticed.

    stale_save_writers.py SRC LIST CASES
    stale_save_writers.py --functions < FILES     (the functions of each file, see spans())

SRC is the source tree (src/), LIST the registry (tests/app/stalesaves/writers.txt), CASES the
folder of the table-driven stale-save test (tests/app/stalesaves/).

The scan reads every .cpp and .h under SRC with its comments taken out and its string literals
read whole (plain, prefixed u"" u8"" L"", raw R"x(...)x"), as the build's other checks read
sources (cmake/CppStrip.py), and splits it into functions (a
lambda belongs to the function it is written in). A function writes rows when its text holds:
  - a writing statement in a string literal, in any letter case: a literal that begins with
    INSERT, UPDATE, DELETE or REPLACE (also a statement built from parts, "UPDATE" + " [t] SET"),
    or that holds INSERT [OR …] INTO, REPLACE INTO, DELETE [*] FROM, UPDATE … SET or INTO (the
    SELECT … INTO of a copy); the SQL builder's GetSqlForInsert/Update/Delete;
  - a statement run on a connection or an engine handle: Execute( ExecuteScript( Run(<args>)
    (DataAccess::Run, or Run after a using-declaration), sqlite3_exec( sqlite3_backup_step(;
  - a call of a writing member: Save…, Delete…, Insert… (InsertRows), Update…, Upd…, Up<Upper>…,
    Restore…, Replace…, AutoSave, CopyData, Store;
  - a call of a function that the scan found writing in a file the registry exempts whole (a
    store): a store's member of any name (RestorePayments, UpdateID, …) is met at its callers;
  - a call of a free function the registry lists as a writer, in a function that begins the
    transaction around it (BeginTrans, InTransaction, SaveTransaction): that caller is the user
    action the connection's write watch names.

The registry holds one line per user action (a save, a delete, ▲/▼, an import, a restore, a
maintenance task), each on the function of the program that writes for it:
    covered  <path> <function> <case file>[,<case file>...] [-- what the clerk does]
    awaiting <path> <function> <case file> [-- what the clerk does]
    exempt   <path> <function> <reason>
    exempt   <path> * <reason>        every function of the file (a store): its writing members
                                      are met by name at their callers
    runner   <path> <reason>          the database layer: its functions run what they are given,
                                      the statement at the caller is what writes
    ignore   <member> <reason>        a member of a writing name that writes no rows (the
                                      settings file's SaveValue, a screen's Updated)
<function> is as the file defines it ("frmCustomer::cmdDel_Click", or a free function's name);
<path> is relative to SRC's parent; "#" starts a comment line. The check after the test run holds
every function from the test's call down to a write, so an exempt line may name a caller above a
writer that writes nothing itself (a close that saves through its question, the start-up chain):
its reason begins "calls <the function it calls>", and the function's text calls it. A lambda is
named by the function it is written in and a tag, "frmX::BuildControls[cmdSave]": a word that its
statement holds before it and no other lambda's of that function does (the button's member in a
connect, "singleShot"), so the name outlives edits above it and reads alike under every compiler. The check fails on a writing
function without its line, a line naming a file or function that writes nothing (or is gone), a
line without a case or reason, a second line for one function, a caller's line whose function
does not call what its reason names, a tag that names no lambda or several, and a case file (in CASES,
without ".cpp") that is not there or registers no case (KELMORA_STALE_SAVE_CASE or
KELMORA_STALE_SAVE_KEPT_CASE). An awaiting
line names the case file another branch brings: it is noted while the file is missing and fails
once the file is there, until the line is made covered.
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'cmake'))
from CppStrip import blank_literals  # noqa: E402


def strip(text):
    """The text with comments blanked, and its string literals: (code with literals blanked,
    [(offset, literal text)]), read as every check of the build reads sources."""
    return blank_literals(text)


HEAD = re.compile(r'(?:^|[\s*&>])((?:[A-Za-z_]\w*(?:<[^<>;{}()]*>)?::)*~?[A-Za-z_]\w*)\s*\((?:[^;{}]|\{\})*\)\s*'
                  r'(?:const|noexcept|override|final|mutable|->\s*[\w:<>&*\s]+|\s)*$')
NOT_FUNCTIONS = {'if', 'for', 'while', 'switch', 'catch', 'return', 'sizeof', 'decltype', 'do', 'else'}


def functions(code, heads=None):
    """[(name, start, end)] of the outermost functions in the blanked code (start: the opening
    brace). heads, a dict, is given where each function's head begins: its name's offset, by start."""
    found = []
    depth = 0
    inside = None  # (name, start, depth)
    last = 0
    for i, c in enumerate(code):
        if c in ';':
            last = i + 1
        elif c == '{':
            if inside is None:
                head = re.sub(r'\btemplate\s*<[^{};]*?>', ' ', code[last:i])
                m = HEAD.search(head)
                name = m.group(1) if m else None
                if name and name.split('::')[-1] not in NOT_FUNCTIONS and not re.search(
                        r'\b(class|struct|namespace|enum|union)\b', head[:m.start(1)] if m else head):
                    inside = (name, i, depth)
                    if heads is not None:
                        at = code.rfind(name, last, i)
                        heads[i] = at if at >= 0 else i
            depth += 1
            last = i + 1
        elif c == '}':
            depth -= 1
            last = i + 1
            if inside is not None and depth == inside[2]:
                found.append((inside[0], inside[1], i))
                inside = None
    return found


SQL_START = re.compile(r'^\s*(insert|update|delete|replace)\b', re.I)
SQL_ANY = re.compile(r'\b(insert\s+(or\s+\w+\s+)?into|replace\s+into|delete\s+(\*\s+)?from|update\s+\S+\s+set|into)\b',
                     re.I)
CALLS = re.compile(r'\bGetSqlFor(Insert|Update|Delete)\b|\bsqlite3_exec\s*\(|\bsqlite3_backup_step\s*\(|'
                   r'\bExecute(Script)?\s*\(|\bRun\s*\(\s*[^)\s]|\bInsertRows\s*\(')
MEMBERS = re.compile(r'(?:\.|->)\s*(Save\w*|Delete\w*|Insert\w*|Update\w*|Upd[A-Z]\w*|Up[A-Z]\w*|Restore\w*|'
                     r'Replace\w*|AutoSave|CopyData|Store)\s*\(')


def sites(code, literals, start, end, names, ignored=()):
    """What in code[start:end] writes: a list of short descriptions."""
    found = []
    for off, lit in literals:
        if start <= off < end and (SQL_START.search(lit) or SQL_ANY.search(lit)):
            found.append('"%s"' % lit.strip()[:40])
    body = code[start:end]
    for m in CALLS.finditer(body):
        found.append(m.group(0).strip())
    for m in MEMBERS.finditer(body):
        if m.group(1) not in ignored:
            found.append(m.group(1) + '(')
    if names:
        for m in re.finditer(r'\b([A-Za-z_]\w*)\s*\(', body):
            if m.group(1) in names and m.group(1) not in ignored:
                found.append(m.group(0).strip())
    return found


def scan(src):
    root = os.path.dirname(os.path.abspath(src))
    files = {}
    for base, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith(('.cpp', '.h')):
                path = os.path.join(base, name)
                rel = os.path.relpath(path, root).replace(os.sep, '/')
                with open(path, encoding='utf-8', errors='replace') as f:
                    code, literals = strip(f.read())
                files[rel] = (code, literals, functions(code))
    return root, files


LAMBDA_AFTER = re.compile(r'(?:[(,={;:?!&|]|\breturn)\s*$')
LAMBDA_HEAD = re.compile(r'\](?:\s*<[^<>{};]*>)?\s*(?:\((?:[^()]|\([^()]*\))*\))?\s*'
                         r'(?:mutable|constexpr|noexcept|->\s*[\w:<>&*\s]+?|\s)*\{')


def head(code, start, at):
    """The words of the statement a lambda introduced at code[at] stands in, before it (what an
    exempt line tags it by: "connect(cmdSave, &QPushButton::clicked, this, [this] {" gives
    connect cmdSave QPushButton clicked this); braces before it in the statement (another
    lambda's body) are passed over."""
    depth = 0
    words = []
    j = at - 1
    while j >= start:
        c = code[j]
        if c == '}':
            depth += 1
        elif c == '{':
            if depth == 0:
                break
            depth -= 1
        elif c == ';' and depth == 0:
            break
        if depth == 0:
            words.append(c)
        j -= 1
    return re.findall(r'[A-Za-z_]\w*', ''.join(reversed(words)))


def lambdas(code, start, end):
    """[(introducer, open brace, close brace)] of the lambdas written in code[start:end]."""
    found = []
    for i in range(start, end):
        if code[i] != '[' or not LAMBDA_AFTER.search(code[max(start, i - 16):i]):
            continue
        close = code.find(']', i)
        m = LAMBDA_HEAD.match(code, close) if 0 <= close < end else None
        if not m or '[' in code[i + 1:close]:
            continue
        depth = 0
        for j in range(m.end() - 1, end):
            depth += {'{': 1, '}': -1}.get(code[j], 0)
            if depth == 0:
                found.append((i, m.end() - 1, j))
                break
    return found


def spans():
    """--functions: for each source file named on the standard input (one a line), its functions
    as this scan splits them, one "file<TAB>first line<TAB>last line<TAB>name<TAB>kind" line each,
    kind "function" or "lambda" (a function's first line is the one its name stands on, a
    lambda's the one it is written on, its name the function it is written in; a lambda's line
    ends with a tab and the words of its statement before it, see head()): the check after the test run names the function of a place in the
    source by them, as the registry does, tells a lambda from the function around it, and finds
    the lambda an exempt line tags."""
    for path in sys.stdin.read().split('\n'):
        if not path:
            continue
        try:
            with open(path, encoding='utf-8', errors='replace') as f:
                code, _ = strip(f.read())
        except OSError:
            continue
        line = lambda at: code.count('\n', 0, at) + 1
        heads = {}
        for name, start, end in functions(code, heads):
            # A function begins at its head, where its name stands: the line tables place the code
            # of its entry and of a constructor's initialisers there, before its body.
            print('%s\t%d\t%d\t%s\tfunction' % (path, line(heads[start]), line(end), name))
            for at, _, close in lambdas(code, start, end):
                print('%s\t%d\t%d\t%s\tlambda\t%s' % (path, line(at), line(close), name,
                                                      ' '.join(head(code, start, at))))
    return 0


TAGGED = re.compile(r'^(?P<name>[^\[\]]+)\[(?P<tag>[A-Za-z_]\w*)\]$')
CALLS_NAMED = re.compile(r'^calls\s+(?P<callee>[A-Za-z_]\w*(?:::[A-Za-z_]\w*)*)')


def tagged(file, function):
    """The lambdas of function "Name[tag]" in a scanned file: [(introducer, close brace)] of every
    lambda written in a function of that name whose statement holds the word tag before it."""
    m = TAGGED.match(function)
    code, _, funcs = file
    found = []
    for name, start, end in funcs:
        if name != m.group('name'):
            continue
        for at, _, close in lambdas(code, start, end):
            if m.group('tag') in head(code, start, at):
                found.append((at, close))
    return found


def caller_findings(file, path, function, reason, where, ignored):
    """The findings of an exempt line on a function (or a lambda, "Name[tag]") that writes nothing
    itself: a caller above a writer (a close that saves through its question, the start-up chain),
    whose reason begins "calls <the function it calls>" and whose text calls it."""
    code, literals, funcs = file
    if '[' in function:
        if not TAGGED.match(function):
            return ['%s: %s %s tags no lambda: write "Name[word]", the word one of its statement before it '
                    '(the button\'s member, the timer)' % (where, path, function)]
        spans = tagged(file, function)
        if len(spans) != 1:
            return ['%s: %s %s tags %d lambdas: tag it by a word only its statement holds' %
                    (where, path, function, len(spans))]
        spans = [(spans[0][0], spans[0][1] + 1)]
        if sites(code, literals, spans[0][0], spans[0][1], None, ignored):
            return []
    else:
        spans = [(start, end) for name, start, end in funcs if name == function]
        if not spans:
            return ['%s: %s %s writes no rows (or is gone): take its line out' % (where, path, function)]
    m = CALLS_NAMED.match(reason)
    if not m:
        return ['%s: %s %s writes no rows: take its line out, or, for a caller of a writer, begin its reason '
                'with "calls <the function it calls>"' % (where, path, function)]
    callee = m.group('callee').split('::')[-1]
    call = re.compile(r'\b%s\s*\(' % re.escape(callee))
    if not any(call.search(code, start, end) for start, end in spans):
        return ['%s: %s %s does not call %s: take its line out, or name what it calls' %
                (where, path, function, callee)]
    return []


def main():
    if sys.argv[1:2] == ['--functions']:
        return spans()
    src, listing, cases = sys.argv[1:4]
    root, files = scan(src)
    failures = []
    lines = {}
    whole = {}
    ignored = {}
    runners = {}
    notes = []
    with open(listing, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith('#'):
                continue
            parts = text.split(None, 3)
            where = '%s:%d' % (listing, number)
            if parts[0] == 'ignore':
                if len(parts) < 3:
                    failures.append('%s: "ignore <member> <reason>" without a reason' % where)
                else:
                    ignored[parts[1]] = where
                continue
            if parts[0] == 'runner' and len(parts) >= 3:
                # The database layer: its functions run what they are given; the statement at
                # the caller is what writes.
                runners[parts[1]] = where
                lines[(parts[1], '*')] = ('runner', ' '.join(parts[2:]), where)
                continue
            if len(parts) < 3 or parts[0] not in ('covered', 'exempt', 'awaiting'):
                failures.append('%s: "%s" is neither "covered <path> <function> <cases>" nor "exempt <path> '
                                '<function> <reason>"' % (where, text))
                continue
            kind, path, function = parts[:3]
            rest = parts[3].strip() if len(parts) > 3 else ''
            key = (path, function)
            if key in lines:
                failures.append('%s: %s %s is listed twice' % (where, path, function))
                continue
            lines[key] = (kind, rest, where)
            if function == '*':
                whole[path] = where

    # Functions that write directly; then, through the stores exempted whole, their callers.
    writing = {}
    for rel, (code, literals, funcs) in files.items():
        for name, start, end in funcs:
            found = sites(code, literals, start, end, None, ignored)
            if found:
                writing.setdefault((rel, name), []).extend(found)
        covered_by_funcs = [(s, e) for _, s, e in funcs]
        outside = []
        for off, lit in literals:
            if not any(s <= off <= e for s, e in covered_by_funcs) and (SQL_START.search(lit) or SQL_ANY.search(lit)):
                outside.append('"%s"' % lit.strip()[:40])
        if outside:
            writing.setdefault((rel, '*'), []).extend(outside)
    # A function of a file exempted whole (a store, the database layer) that calls another such
    # function that writes writes too; the names of all of them are met at their callers.
    store_names = set()
    while True:
        before = len(store_names)
        for (rel, name), _ in list(writing.items()):
            if rel in whole and name != '*':
                short = name.split('::')[-1]
                if short not in ignored and not short.startswith('~') and len(short) > 3:
                    store_names.add(short)
        for rel in whole:
            if rel not in files:
                continue
            code, literals, funcs = files[rel]
            for name, start, end in funcs:
                found = [s for s in sites(code, '', start, end, store_names, ignored)
                         if s.split('(')[0].strip() in store_names and s.split('(')[0].strip() != name.split('::')[-1]]
                if found and (rel, name) not in writing:
                    writing[(rel, name)] = found
        if len(store_names) == before:
            break
    for rel, (code, literals, funcs) in files.items():
        if rel in whole or rel in runners:
            continue
        for name, start, end in funcs:
            found = [s for s in sites(code, '', start, end, store_names, ignored)
                     if s.split('(')[0].strip() in store_names]
            if found:
                writing.setdefault((rel, name), []).extend(found)

    # A free function the registry names as a writer writes for the caller that begins the
    # transaction around it (BeginTrans, InTransaction, SaveTransaction, through a lambda too):
    # that caller is the user action, with a line of its own.
    free_writers = set()
    for (path, function), (kind, _, _) in lines.items():
        if kind in ('covered', 'exempt', 'awaiting') and function != '*' and '::' not in function \
                and (path, function) in writing and function not in ignored and len(function) > 3:
            free_writers.add(function)
    begins = re.compile(r'\b(BeginTrans|InTransaction|SaveTransaction)\s*\(')
    for rel, (code, literals, funcs) in files.items():
        if rel in whole or rel in runners:
            continue
        for name, start, end in funcs:
            if not begins.search(code[start:end]):
                continue
            found = [s for s in sites(code, '', start, end, free_writers, ignored)
                     if s.split('(')[0].strip() in free_writers and s.split('(')[0].strip() != name.split('::')[-1]]
            if found:
                writing.setdefault((rel, name), []).extend(found)

    for (rel, name), found in sorted(writing.items()):
        if (rel, name) in lines or rel in whole or rel in runners:
            continue
        failures.append('%s: %s writes rows (%s) but is not in %s (covered by a stale-save case, or exempt with '
                        'a reason)' % (rel, name, ', '.join(sorted(set(found))[:3]), listing))

    for (path, function), (kind, rest, where) in sorted(lines.items(), key=lambda kv: kv[1][2]):
        if path not in files:
            failures.append('%s: %s is gone: take its line out' % (where, path))
            continue
        if kind == 'runner':
            continue
        if function == '*':
            if not any(rel == path for rel, _ in writing):
                failures.append('%s: %s writes no rows: take its line out' % (where, path))
        elif kind == 'exempt' and (('[' in function) or (path, function) not in writing):
            # A caller of a writer, or a lambda by its tag: held to calling what its reason names.
            failures.extend(caller_findings(files[path], path, function, rest, where, ignored))
        elif (path, function) not in writing:
            failures.append('%s: %s %s writes no rows (or is gone): take its line out' % (where, path, function))
        if kind == 'awaiting':
            case = rest.split('--')[0].strip()
            if not case or ',' in case:
                failures.append('%s: %s %s awaits no single case file' % (where, path, function))
            elif os.path.isfile(os.path.join(cases, case + '.cpp')):
                failures.append('%s: %s %s: case file %s.cpp is there now: make the line "covered"'
                                % (where, path, function, case))
            else:
                notes.append('%s: %s %s awaits its case file %s.cpp' % (where, path, function, case))
            continue
        if kind == 'covered':
            names = rest.split('--')[0].strip()
            if not names:
                failures.append('%s: %s %s names no case file' % (where, path, function))
                continue
            for case in names.split(','):
                case = case.strip()
                case_file = os.path.join(cases, case + '.cpp')
                ok = os.path.isfile(case_file)
                if ok:
                    with open(case_file, encoding='utf-8', errors='replace') as f:
                        text = f.read()
                        ok = 'KELMORA_STALE_SAVE_CASE(' in text or 'KELMORA_STALE_SAVE_KEPT_CASE(' in text
                if not ok:
                    failures.append('%s: %s %s: case file %s.cpp is not there or registers no case'
                                    % (where, path, function, case))
        elif not rest:
            failures.append('%s: %s %s is exempt without a reason' % (where, path, function))

    for line in notes:
        print('stale-save writers: note: ' + line)
    for line in failures:
        print('stale-save writers: ' + line)
    if failures:
        print('stale-save writers: %d finding(s)' % len(failures))
        return 1
    print('stale-save writers: ok (%d writing functions)' % len(writing))
    return 0


if __name__ == '__main__':
    sys.exit(main())
