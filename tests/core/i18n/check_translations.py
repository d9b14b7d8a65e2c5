#!/usr/bin/env python3
"""Checks that every English source text the program passes to translation has a German entry.

  check_translations.py <source folder> <de-DE list>

The texts are collected from the source: the literal text of each call of translate() or of one
of the helpers that pass their text on to it (WRAPPERS below), and the
translatable fields of the tables that the program translates row by row (TABLES below). The first-run wizard's texts are German already and
are left out, and so are texts without a letter (" (", "%"). Prints each text without an entry,
with its file, and fails when there is one.
"""

import os
import re
import sys

# The translation function and the helpers that translate their one argument; the last argument is
# the source text.
WRAPPERS = ('translate', 'shared', 'dialogText', 'ExportText', 'TextExportText', 'WindowText')
CALLS = re.compile(r'(?<![\w.>])(?:::)?(?:' + '|'.join(WRAPPERS) + r')\s*\(')
# Files whose source texts are German (the settings library and its wizard).
GERMAN_SOURCES = ('core/settings/',)
# Tables translated row by row: file, table name, translatable field positions (None: the whole
# row is one text).
TABLES = [
    ('ui/logic/main_actions.cpp', 'kActions', (1, 2)),
    ('ui/logic/main_actions.cpp', 'kMenus', (0,)),
    ('ui/logic/main_actions.cpp', 'kDataMenu', (1,)),
    ('ui/logic/main_actions.cpp', 'kFileMenu', (1,)),
    ('ui/logic/main_actions.cpp', 'kControlMenu', (1,)),
    ('ui/logic/main_actions.cpp', 'kSettingsMenu', (1,)),
    ('ui/logic/main_actions.cpp', 'kApplicationMenu', (1,)),
    ('ui/logic/main_actions.cpp', 'kToolbar', (1,)),
    ('core/model/result_codes.cpp', 'kResultMessages', (1,)),
    ('instrument/error_texts.cpp', 'kErrorTexts', (1,)),
    ('core/model/records.cpp', 'kComponentTypeNames', None),
    ('modules/transmitter_editor.cpp', 'kTransmitterFields', (1, 6)),
    ('modules/analogue_input_editor.cpp', 'kAnalogueInputFields', (1, 6)),
    ('modules/pulser_editor.cpp', 'kPulserFields', (1, 6)),
    ('modules/calculator_editor.cpp', 'kCalculatorFields', (1, 6)),
    ('modules/regulator_editor.cpp', 'kRegulatorFields', (1, 6)),
    ('modules/status_input_editor.cpp', 'kStatusInputFields', (1, 6)),
]
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def unescape(text):
    """The text of a C++ string literal's contents (the escapes the sources use)."""
    escapes = {'n': '\n', 't': '\t', 'r': '\r', '"': '"', '\\': '\\', "'": "'"}
    return re.sub(r'\\(.)', lambda m: escapes.get(m.group(1), m.group(1)), text)


def split_top(text, opening):
    """The parts of text separated by commas outside brackets and string literals."""
    parts, depth, current, i = [], 0, [], opening
    while i < len(text):
        c = text[i]
        if c == '"':
            end = LITERAL.match(text, i).end()
            current.append(text[i:end])
            i = end
            continue
        if c in '([{':
            depth += 1
        elif c in ')]}':
            if depth == 0:
                parts.append(''.join(current))
                return parts, i
            depth -= 1
        if c == ',' and depth == 0:
            parts.append(''.join(current))
            current = []
        else:
            current.append(c)
        i += 1
    raise ValueError('unbalanced brackets')


def literal_text(argument):
    """The text of an argument made of string literals only (in QStringLiteral or not)."""
    argument = re.sub(r'^\s*(QStringLiteral|QString::fromUtf8|QString::fromLatin1)\s*\(', '',
                      argument.strip())
    argument = argument.rstrip(') \n')
    if not re.fullmatch(r'(\s*(u8)?"(?:[^"\\]|\\.)*")+\s*', argument):
        return None
    return unescape(''.join(LITERAL.findall(argument)))


def sources(root):
    for folder, dirs, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        top = relative.split(os.sep)[0]
        if relative != '.' and (top in ('tests', 'bench', 'fuzz', 'tools') or
                                top.startswith(('build', '.'))):
            dirs[:] = []
            continue
        for name in sorted(files):
            if name.endswith(('.cpp', '.h')):
                yield os.path.normpath(os.path.join(relative, name))


def called_texts(root):
    for path in sources(root):
        if path.startswith(GERMAN_SOURCES):
            continue
        text = open(os.path.join(root, path), encoding='utf-8').read()
        for call in CALLS.finditer(text):
            arguments, _ = split_top(text, call.end())
            source = literal_text(arguments[-1]) if arguments else None
            if source and re.search(r'[^\W\d_]', source):
                yield path, source


def table_texts(root):
    for path, table, fields in TABLES:
        text = open(os.path.join(root, path), encoding='utf-8').read()
        start = re.search(r'\b' + table + r'\s*\[[^\]]*\]\s*=\s*\{', text)
        if not start:
            raise SystemExit(f'{path}: table {table} not found')
        rows, _ = split_top(text, start.end())
        for row in rows:
            row = row.strip()
            if fields is None:
                values = [row]
            elif row.startswith('{'):
                cells, _ = split_top(row, 1)
                values = [cells[i] for i in fields if i < len(cells)]
            else:
                continue  # a named row such as a separator
            for value in values:
                source = literal_text(value)
                if source:
                    yield path, source


def german_entries(list_file):
    entries = set()
    for line in open(list_file, encoding='utf-8'):
        fields = line.rstrip('\n').split('\t')
        if len(fields) == 4 and fields[0] == 'de-DE' and fields[3]:
            entries.add(fields[2].replace('\\t', '\t').replace('\\n', '\n').replace(
                '\\r', '\r').replace('\\\\', '\\'))
    return entries


def main():
    root, list_file = sys.argv[1], sys.argv[2]
    entries = german_entries(list_file)
    missing = sorted({(path, source) for path, source in
                      [*called_texts(root), *table_texts(root)] if source not in entries})
    for path, source in missing:
        print(f'{path}: no de-DE entry for "{source}"')
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
