"""The reading of C++ sources that the build's checks share (CheckUnityNames.py,
tests/scripts/stale_save_writers.py; CheckFileDoors.py reads the compiled objects and takes only
finish): the preprocessor lines blanked, the text cut into
tokens without comments and blanks, each with its line, and the walk over balanced groups. One
reading, so that no check reads a source another way than the others."""

import re

TOKEN = re.compile(
    r"""
    (?P<ws>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\((?:.|\n)*?\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
  | (?P<char>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
  | (?P<ident>[A-Za-z_][A-Za-z_0-9]*)
  | (?P<number>\.?[0-9](?:[0-9A-Za-z_.']|[eEpP][+-])*)
  | (?P<punct>::|->|\[\[|\]\]|.)
    """,
    re.VERBOSE | re.DOTALL,
)

def strip_preprocessor(text):
    """Blanks the preprocessor lines (with their continuations), keeping the line numbers."""
    out = []
    continued = False
    for line in text.split("\n"):
        if continued or line.lstrip().startswith("#"):
            continued = line.endswith("\\")
            out.append("")
        else:
            out.append(line)
    return "\n".join(out)


def tokens(text):
    """(kind, text, line) for every token that is not a comment or blank: kind "ident", "punct"
    or "literal"."""
    line = 1
    result = []
    for m in TOKEN.finditer(text):
        kind = m.lastgroup if m.lastgroup != "delim" else "raw"
        if m.group("raw") is not None:
            kind = "raw"
        value = m.group(0)
        if kind not in ("ws", "comment"):
            result.append((kind if kind in ("ident", "punct") else "literal", value, line))
        line += value.count("\n")
    return result


def blank_literals(text):
    """The text with its comments and its string and character literals blanked (each character
    a space, line ends kept, so every offset and line stays where it was), and the string
    literals' texts with their offsets: (blanked text, [(offset, text between the quotes)]); a raw
    string's text is what stands between its delimiters."""
    out = []
    literals = []
    for m in TOKEN.finditer(text):
        value = m.group(0)
        if m.group("comment") is None and m.group("raw") is None and m.group("string") is None \
                and m.group("char") is None:
            out.append(value)
            continue
        if m.group("raw") is not None:
            literals.append((m.start(), value[value.index("(") + 1:-len(m.group("delim")) - 2]))
        elif m.group("string") is not None:
            literals.append((m.start(), value[value.index('"') + 1:-1]))
        out.append(re.sub(r"[^\n]", " ", value))
    return "".join(out), literals


def skip_balanced(toks, i, opening, closing):
    """The index past the group that opens at toks[i]."""
    depth = 0
    while i < len(toks):
        v = toks[i][1]
        if v == opening:
            depth += 1
        elif v == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_angles(toks, i):
    """The index past the template argument list that opens at toks[i] ('<')."""
    depth = 0
    while i < len(toks):
        v = toks[i][1]
        if v in "([{":
            i = skip_balanced(toks, i, v, {"(": ")", "[": "]", "{": "}"}[v])
            continue
        if v == "<":
            depth += 1
        elif v == ">":
            depth -= 1
        elif v == ">>":
            depth -= 2
        i += 1
        if depth <= 0:
            return i
    return i


def finish(findings, failure, success):
    """Prints the findings, then their count and failure, or success when there is none; the exit
    status of a check."""
    for f in findings:
        print(f)
    if findings:
        print(f"{len(findings)} {failure}")
        return 1
    print(success)
    return 0
