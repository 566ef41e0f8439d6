#!/usr/bin/env python3
# Lists the functions of C++ sources longer than a number of lines (100 unless given), longest
# first: python3 scripts/long-functions.py [folder or file] [lines]. A function counts from the
# line its declaration starts on to the line of its closing brace, lambdas inside it included;
# comments and strings are blanked before the braces are matched.
import re, sys, os

def strip(src):
    out = []
    i, n = 0, len(src)
    while i < n:
        c = src[i]
        if src.startswith('//', i):
            j = src.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i)); i = j
        elif src.startswith('/*', i):
            j = src.find('*/', i + 2); j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', src[i:j])); i = j
        elif c == 'R' and src.startswith('R"', i) and not (src[i-1].isalnum() or src[i-1] == '_') and re.match(r'R"([^(\s"]*)\(', src[i:i+20]):
            m = re.match(r'R"([^(\s"]*)\(', src[i:i+20])
            end = src.find(')' + m.group(1) + '"', i)
            j = end + len(m.group(1)) + 2
            out.append(re.sub(r'[^\n]', ' ', src[i:j])); i = j
        elif c in '"\'':
            if c == "'" and i > 0 and src[i-1].isdigit() and src[i+1:i+2].isalnum():  # digit separator 1'000
                out.append(' '); i += 1; continue
            j = i + 1
            while j < n and src[j] != c:
                j += 2 if src[j] == '\\' else 1
            out.append(c + ' ' * (j - i - 1) + c); i = j + 1
        else:
            out.append(c); i += 1
    return ''.join(out)

def functions(path):
    src = strip(open(path, encoding='utf-8', errors='replace').read())
    res = []
    stack = []  # kinds of open braces: 'scope' (namespace/class) or 'func' or 'other'
    start = 0   # index where the current declaration started
    i = 0
    while i < len(src):
        c = src[i]
        if c == '{':
            head = src[start:i]
            kind = 'other'
            if all(k == 'scope' for k in stack):
                h = head.strip()
                if re.search(r'\b(namespace|class|struct|union|enum)\b[^()]*$', h) or h.startswith('extern'):
                    kind = 'scope'
                elif ')' in h and not re.search(r'=\s*$', h):
                    kind = 'func'
            if kind == 'func':
                # find matching brace
                depth, j = 0, i
                while j < len(src):
                    if src[j] == '{': depth += 1
                    elif src[j] == '}':
                        depth -= 1
                        if depth == 0: break
                    j += 1
                s = start + (len(head) - len(head.lstrip()))
                l0 = src.count('\n', 0, s) + 1
                l1 = src.count('\n', 0, j) + 1
                m = re.search(r'([~\w:]+(?:operator\s*\S+)?)\s*\(', head)
                name = m.group(1) if m else head.strip()[:40]
                res.append((l1 - l0 + 1, name, l0))
                i = j + 1; start = i
                continue
            stack.append(kind); start = i + 1
        elif c == '}':
            if stack: stack.pop()
            start = i + 1
        elif c == ';' and all(k == 'scope' for k in stack):
            start = i + 1
        elif c == '#' and all(k == 'scope' for k in stack):
            # preprocessor line
            j = src.find('\n', i)
            while j > 0 and src[j-1] == '\\': j = src.find('\n', j + 1)
            j = len(src) if j < 0 else j
            if src[start:i].strip() == '': start = j + 1
            i = j; continue
        elif c == ':' and all(k == 'scope' for k in stack) and re.search(r'\b(public|private|protected|signals|slots|Q_SLOTS)\s*$', src[start:i]):
            start = i + 1
        i += 1
    return res

limit = int(sys.argv[2]) if len(sys.argv) > 2 else 100
root = sys.argv[1] if len(sys.argv) > 1 else 'src'
found = []
walk = [(os.path.dirname(root), None, [os.path.basename(root)])] if os.path.isfile(root) else os.walk(root)
for d, _, fs in walk:
    for f in sorted(fs):
        if f.endswith(('.cpp', '.h')):
            p = os.path.join(d, f)
            for n, name, line in functions(p):
                if n > limit: found.append((n, p, line, name))
for n, p, line, name in sorted(found, reverse=True):
    print(f'{n:5d} {p}:{line} {name}')
print(f'{len(found)} functions over {limit} lines')
