#!/usr/bin/env python3
"""Writes the parameter-list CSV templates (ParameterList_<name>.csv.tmpl)
from the compiled-in C-source templates (ps_<name>.c.tmpl).

Every "$$blocks|ITEM|index$$" placeholder of a C template becomes one cell
of the CSV template, written as the tag "<blocks|ITEM|index>" that the
parameter-list export fills from a parameter-set file.  Layout:

  line 1: the category's display name, then empty cells
  line 2: group names over the columns they head
  line 3: column names, starting with FILE-# and FILE-NAME
  line 4+: one line per block of the outermost block level (one line when
           no item has blocks); items without blocks stand in the first line

Placeholders of items the parameter schema does not name (some C templates
keep a few for the keyboard's own use) get no column: no parameter-set file
holds a value for them.

A column is one item at one element index and one set of inner block
numbers; name items (names ending in _NAME with several elements) take one
column whose tag ends in TEXT and reads as text.  Every cell is followed by
a comma.

Usage: make_parameter_list_templates.py [repository root]
"""
import os
import re
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..')
SRC = os.path.join(ROOT, 'resources', 'teddata', 'tmpl')
OUT = os.path.join(ROOT, 'resources', 'teddata', 'paramlist')
NAMES = os.path.join(ROOT, 'lb', 'source', 'midi', 'ps', 'psnames_table.cpp')

PLACEHOLDER = re.compile(r'\$\$([^$|]*)\|([A-Z0-9_]+)\|([0-9]+)\$\$')
TAG = re.compile(r'^<[|:\-#_0-9A-Z]+>$')

# The one template whose text is fixed; the script checks it reproduces it.
WAVEDATA = ("WaveData,,,,\n"
            ",,info,,\n"
            "FILE-#,FILE-NAME,address,size,\n"
            "<|WAVEDATA_FILE-#|0>,<|WAVEDATA_FILE-NAME|0>,<|WAVEDATA_INFO_ADDRESS|0>,<|WAVEDATA_INFO_SIZE|0>,\n")


def schema_names():
    with open(NAMES, encoding='ascii') as fh:
        return set(re.findall(r'"([A-Z0-9_]+)", // [0-9]+', fh.read()))


def build(text, known):
    display = re.match(r'\{ //(\w+)', text).group(1)
    prefix = display.upper() + '_'
    keys = [k for k in PLACEHOLDER.findall(text) if k[1] in known]
    indexes = {}
    for blocks, item, index in keys:
        indexes.setdefault(item, set()).add(int(index))
    is_text = {item: item.endswith('_NAME') and len(ix) > 1 for item, ix in indexes.items()}

    columns = []        # (inner blocks, item, index or 'TEXT')
    seen = set()
    rows = {}           # outer block (or None) -> {column: tag}
    for blocks, item, index in keys:
        numbers = blocks.split(':') if blocks else []
        outer = int(numbers[0]) if numbers else None
        inner = tuple(numbers[1:])
        idx = 'TEXT' if is_text[item] else index
        column = (bool(numbers), inner, item, idx)
        if column not in seen:
            seen.add(column)
            columns.append(column)
        tag = '<%s|%s|%s>' % (blocks, item, idx)
        assert TAG.match(tag), tag
        rows.setdefault(outer, {})[column] = tag

    outers = sorted(o for o in rows if o is not None)
    row_count = (outers[-1] + 1) if outers else 1

    groups, names = [], []
    for _, inner, item, idx in columns:
        assert item.startswith(prefix), (item, prefix)
        words = item[len(prefix):].lower().split('_')
        group, name = (words[0], '_'.join(words[1:])) if len(words) > 1 else ('', words[0])
        name += ''.join('[%s]' % b for b in inner)
        if idx != 'TEXT' and len(indexes[item]) > 1:
            name += '[%s]' % idx
        groups.append(group)
        names.append(name)

    cells = len(columns) + 2
    lines = [[display] + [''] * (cells - 1)]
    head = ['', '']
    last = None
    for g in groups:
        head.append(g if g != last else '')
        last = g
    lines.append(head)
    lines.append(['FILE-#', 'FILE-NAME'] + names)
    for r in range(row_count):
        line = ['<|%sFILE-#|0>' % prefix, '<|%sFILE-NAME|0>' % prefix]
        for column in columns:
            blocked = column[0]
            if blocked:
                line.append(rows.get(r, {}).get(column, ''))
            else:
                line.append(rows[None][column] if r == 0 else '')
        lines.append(line)
    return display, ''.join(''.join(c + ',' for c in l) + '\n' for l in lines)


def main():
    os.makedirs(OUT, exist_ok=True)
    made = []
    known = schema_names()
    for f in sorted(os.listdir(SRC)):
        m = re.match(r'ps_(\w+)\.c\.tmpl$', f)
        if not m:
            continue
        with open(os.path.join(SRC, f), encoding='ascii') as fh:
            display, csv = build(fh.read(), known)
        assert display.lower() == m.group(1), (display, f)
        if display == 'WaveData':
            assert csv == WAVEDATA, csv
        name = 'ParameterList_%s.csv.tmpl' % m.group(1)
        with open(os.path.join(OUT, name), 'w', encoding='ascii', newline='\n') as fh:
            fh.write(csv)
        made.append(name)
    print('%d templates written to %s' % (len(made), OUT))


if __name__ == '__main__':
    main()
