#!/usr/bin/env python3
"""Checks the rule of the unity build: the sources of one target are joined into a few large
compiles, in an order that follows their names, so

  - no two sources of one target may hold the same file-local name: a name in an anonymous
    namespace, or a function or variable declared `static` (or a `const` variable) outside any
    class or function; and
  - no source may open a namespace outside a function (`using namespace X;` at namespace scope)
    nor bring a name of one in (`using X::Y;`, `using enum E;`) at file scope or in an anonymous
    namespace: either reaches every source joined after it, which then compiles in the unit and
    not on its own. A using-directive or using-declaration inside a function is fine, and so is
    one inside a named namespace that no other source of the target opens (the module's own); a
    header's using-declaration inside a named namespace is part of what that namespace offers
    (CsEstimateLayoutKit).

A source that keeps such a name for a reason of its own is compiled alone
(SKIP_UNITY_BUILD_INCLUSION) and is left out of the first check.

    CheckUnityNames.py ROOT UNITS [PREFIX...]

UNITS lists the sources of every target, one a line: "target<TAB>path<TAB>how", how being
joined, alone (compiled on its own) or header (checked for namespaces opened only), the path
relative to ROOT (the build writes it: unity-sources.txt, cmake/UnitySources.cmake). With
PREFIXes, the opened namespaces are looked for only in the sources whose paths start with one
(src/: the program's). Prints one line per finding and fails when there is any.
"""

import os
import re
import sys
from collections import defaultdict

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from CppStrip import finish, skip_angles, skip_balanced, strip_preprocessor, tokens  # noqa: E402,F401
from UnitySources import read_units  # noqa: E402

CLASS_KEYS = {"class", "struct", "union"}
# Words that stand before a declared name without being it.
SPECIFIERS = {
    "static", "inline", "constexpr", "consteval", "constinit", "const", "volatile", "extern",
    "thread_local", "mutable", "unsigned", "signed", "typename", "auto", "friend", "explicit",
    "virtual", "noexcept", "override", "final",
}


class Scanner:
    """Walks the declarations at namespace scope of one source."""

    def __init__(self, toks):
        self.toks = toks
        self.names = []  # (qualified name, line, kind)
        self.directives = []  # (namespace, line, the named namespaces it stands in)
        self.declarations = []  # (name, line, the named namespaces it stands in, in an anonymous one)
        self.opened = set()  # the named namespaces the source opens

    def run(self):
        self.scope(0, len(self.toks), [], False)

    def scope(self, i, end, path, anonymous):
        """The declarations of one namespace body, toks[i:end]."""
        toks = self.toks
        while i < end:
            kind, v, line = toks[i]
            if v == ";":
                i += 1
                continue
            if v == "namespace" or (v == "inline" and i + 1 < end and toks[i + 1][1] == "namespace"):
                if v == "inline":
                    i += 1
                j = i + 1
                name = []
                while j < end and toks[j][1] not in ("{", "=", ";"):
                    if toks[j][0] == "ident":
                        name.append(toks[j][1])
                    j += 1
                if j < end and toks[j][1] == "{":
                    close = skip_balanced(toks, j, "{", "}")
                    if name:
                        self.opened.add("::".join(path + name))
                        self.scope(j + 1, close - 1, path + name, anonymous)
                    else:
                        self.scope(j + 1, close - 1, path, True)
                    i = close
                else:  # a namespace alias
                    if name and anonymous:
                        self.names.append(("::".join(path + name[:1]), line, "namespace alias"))
                    i = j + 1
                continue
            if v == "extern" and i + 1 < end and toks[i + 1][0] == "literal":
                j = i + 2
                if j < end and toks[j][1] == "{":
                    close = skip_balanced(toks, j, "{", "}")
                    self.scope(j + 1, close - 1, path, anonymous)
                    i = close
                    continue
            i = self.declaration(i, end, path, anonymous)

    def declaration(self, i, end, path, anonymous):
        """Reads one declaration from toks[i]; records its name when it is file-local. Returns the
        index past it."""
        toks = self.toks
        start = i
        head = []  # the tokens outside braces, up to the end of the declaration
        is_function = False
        while i < end:
            v = toks[i][1]
            if v == ";":
                i += 1
                break
            if v == "namespace" and i > start and toks[i - 1][1] != "using":
                break  # after a macro call without a semicolon
            if v == "{":
                before = [t[1] for t in head]
                close = skip_balanced(toks, i, "{", "}")
                head.append(("body", "{}", toks[i][2], i))
                i = close
                if self.is_function_body(before):
                    is_function = True
                    break
                continue
            if v == "(":
                close = skip_balanced(toks, i, "(", ")")
                head.append(("group", "()", toks[i][2], i))
                i = close
                continue
            if v == "[":
                close = skip_balanced(toks, i, "[", "]")
                head.append(("group", "[]", toks[i][2], i))
                i = close
                continue
            if v == "[[":
                i = skip_balanced(toks, i, "[[", "]]")
                continue
            head.append(toks[i] + (i,))
            i += 1
        if head:
            self.record(head, path, anonymous, is_function)
        return max(i, start + 1)

    @staticmethod
    def is_function_body(before):
        """A brace after a parameter list (and no '=' before it) ends a function definition; a
        brace of a class, an enum or an initializer is followed by the rest of its declaration."""
        if not before:
            return False
        if before[0] in CLASS_KEYS or before[0] in ("enum", "typedef", "using"):
            return False
        if "=" in before:
            return False
        return "()" in before

    def record(self, head, path, anonymous, is_function):
        words = [t[1] for t in head]
        line = head[0][2]
        # template <...>: drop the parameter list.
        while words and words[0] == "template":
            k = 1
            if k < len(words) and words[k] == "<":
                depth = 0
                while k < len(words):
                    if words[k] == "<":
                        depth += 1
                    elif words[k] == ">":
                        depth -= 1
                    elif words[k] == ">>":
                        depth -= 2
                    k += 1
                    if depth <= 0:
                        break
            words = words[k:]
            head = head[k:]
        if not words:
            return
        first = words[0]
        if first == "using":
            if len(words) > 1 and words[1] == "namespace":
                target = "".join(words[2:])
                self.directives.append((target, line, "::".join(path)))
                return
            if len(words) > 2 and words[2] == "=":
                if anonymous:
                    # The same alias in two sources is one declaration made twice.
                    self.add(path, words[1] + "=" + "".join(words[3:]), line, "type alias")
                return
            # A using-declaration (using X::Y;, using enum E;) names an entity declared elsewhere in
            # the scope that holds it, for every source joined after it there.
            self.declarations.append(("".join(words[1:]).replace("enum", "enum "), line, "::".join(path), anonymous))
            return
        if first in ("static_assert", "friend"):
            return
        if first == "typedef":
            if anonymous:
                names = [w for w in words if re.match(r"[A-Za-z_]\w*$", w)]
                if names:
                    self.add(path, names[-1], line, "type alias")
            return
        if first in CLASS_KEYS or first == "enum":
            self.record_type(head, words, path, anonymous, line)
            return
        self.record_object(words, path, anonymous, line, is_function)

    def record_type(self, head, words, path, anonymous, line):
        k = 1
        scoped = False
        if words[0] == "enum" and k < len(words) and words[k] in CLASS_KEYS:
            scoped = True
            k += 1
        name = None
        while k < len(words) and words[k] not in ("{}", ":", ";"):
            if re.match(r"[A-Za-z_]\w*$", words[k]) and words[k] not in ("final", "alignas"):
                name = words[k]
            if words[k] == "::":
                name = None  # a member class defined outside its class
                return
            k += 1
        has_body = "{}" in words
        if name and anonymous:
            self.add(path, name, line, "type")
        if words[0] == "enum" and not scoped and has_body and anonymous:
            body_at = head[words.index("{}")][3]
            close = skip_balanced(self.toks, body_at, "{", "}")
            for e in self.enumerators(body_at + 1, close - 1):
                self.add(path, e[0], e[1], "enumerator")
        # Variables declared after the body (struct { ... } x;).
        if has_body:
            rest = words[words.index("{}") + 1:]
            names = [w for w in rest if re.match(r"[A-Za-z_]\w*$", w)]
            if names and (anonymous or "static" in words[:1]):
                self.add(path, names[0], line, "variable")

    def enumerators(self, i, end):
        toks = self.toks
        result = []
        expect = True
        while i < end:
            v = toks[i][1]
            if v in "([{":
                i = skip_balanced(toks, i, v, {"(": ")", "[": "]", "{": "}"}[v])
                continue
            if expect and toks[i][0] == "ident":
                result.append((v, toks[i][2]))
                expect = False
            elif v == ",":
                expect = True
            i += 1
        return result

    def record_object(self, words, path, anonymous, line, is_function):
        # The declared name: the word before the first '()', '=', '[]', '{}' or ',' at the top,
        # outside template argument lists.
        depth = 0
        name_at = None
        for k, w in enumerate(words):
            if w == "<" and k > 0 and re.match(r"[A-Za-z_]\w*$", words[k - 1]):
                depth += 1
                continue
            if w == ">" and depth > 0:
                depth -= 1
                continue
            if w == ">>" and depth > 0:
                depth = max(0, depth - 2)
                continue
            if depth:
                continue
            if w in ("()", "=", "[]", "{}", ",") or k == len(words) - 1:
                name_at = k - 1 if w in ("()", "=", "[]", "{}", ",") else k
                break
        if name_at is None or name_at < 0:
            return
        name = words[name_at]
        if not re.match(r"[A-Za-z_]\w*$", name) or name in SPECIFIERS:
            return
        if name_at > 0 and words[name_at - 1] in ("::", "operator", "~"):
            return  # a member defined outside its class, an operator
        if name_at > 0 and words[name_at - 1] == "operator":
            return
        before = words[:name_at]
        if not before:
            return  # a macro call (Q_DECLARE_METATYPE(...)) or a constructor-like statement
        is_call = name_at + 1 < len(words) and words[name_at + 1] == "()"
        local = anonymous or "static" in before
        if not local and not is_call and "extern" not in before and "inline" not in before:
            # A namespace-scope const variable is local to its source as well.
            if "constexpr" in before:
                local = True
            elif "const" in before:
                last_const = max(k for k, w in enumerate(before) if w == "const")
                stars = [k for k, w in enumerate(before) if w in ("*", "&")]
                local = not stars or last_const > max(stars)
        if local:
            self.add(path, name, line, "function" if is_call and is_function else "name")

    def add(self, path, name, line, kind):
        self.names.append(("::".join(path + [name]), line, kind))


def scan(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    scanner = Scanner(tokens(strip_preprocessor(text)))
    scanner.run()
    return scanner


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().split("\n\n")[-2], file=sys.stderr)
        return 2
    root, units, prefixes = argv[1], argv[2], tuple(argv[3:]) or ("",)
    targets = defaultdict(list)
    for target, path, how in read_units(units):
        targets[target].append((path, how))

    findings = []
    scanned = {}
    reported = set()
    for target in sorted(targets):
        owners = defaultdict(list)  # name -> [(path, line)]
        for path, how in targets[target]:
            if path not in scanned:
                scanned[path] = scan(f"{root}/{path}")
            s = scanned[path]
            if how != "joined":
                continue
            seen = set()
            for key, line, _kind in s.names:
                name, _, alias = key.partition("=")
                if name not in seen:
                    seen.add(name)
                    owners[name].append((path, line, alias))
        for name in sorted(owners):
            where = owners[name]
            for a in range(len(where)):
                for b in range(a + 1, len(where)):
                    if where[a][2] and where[a][2] == where[b][2]:
                        continue  # the same alias declared twice
                    findings.append(
                        f"{where[a][0]}:{where[a][1]} and {where[b][0]}:{where[b][1]}: both hold the file-local "
                        f"name {name} ({target})")
        # A using-directive reaches the sources joined after it wherever they stand in the
        # namespace that holds it: at the top (or in an anonymous namespace) every one of them, in
        # a named namespace those that open that namespace too. In a header, every includer.
        def opened_elsewhere(path, inside):
            """Another joined source of the target that opens the namespace too, or None."""
            return next((p for p, h in targets[target] if h == "joined" and p != path and inside in scanned[p].opened),
                        None)

        def report(path, line, text):
            """One finding per line of a source, however many targets join it."""
            reported.add((path, line))
            findings.append(f"{path}:{line}: {text}")

        for path, how in targets[target]:
            if not path.startswith(prefixes):
                continue
            for ns, line, inside in scanned[path].directives:
                if (path, line) in reported:
                    continue
                if not inside:
                    report(path, line, f"opens namespace {ns} outside a function (using namespace)")
                elif how == "header":
                    report(path, line, f"opens namespace {ns} in namespace {inside} of a header")
                elif how == "joined" and (other := opened_elsewhere(path, inside)):
                    report(path, line, f"opens namespace {ns} inside namespace {inside}, which {other} opens too "
                                       f"({target})")
            # A using-declaration reaches as far: at the top or in an anonymous namespace every
            # source joined after it (and every includer of a header), in a named namespace the
            # sources that open it too. Inside a header's named namespace it is part of what that
            # namespace offers its includers.
            for name, line, inside, anonymous in scanned[path].declarations:
                if (path, line) in reported:
                    continue
                if not inside:
                    where = "into an anonymous namespace" if anonymous else "in at file scope"
                    report(path, line, f"brings {name} {where} (using-declaration)")
                elif how == "joined" and (other := opened_elsewhere(path, inside)):
                    report(path, line, f"brings {name} into namespace {inside}, which {other} opens too "
                                       f"({target})")
    return finish(findings, "finding(s) against the unity build's rule (docs/house-checks.md).",
                  f"unity names: ok ({len(scanned)} sources)")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
