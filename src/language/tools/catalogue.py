#!/usr/bin/env python3
"""The one reader of the translation catalogues (po/), run by the build.

    catalogue.py template FILE...
        The texts of the page's HTML and web manifest (FILE: an .html page or a .webmanifest,
        paths as in po/POTFILES.in), as a PO template for xgettext to join (scripts/po.sh).
    catalogue.py program CATALOGUE.po FUNCTION OUT.cpp
        A C++ source that defines `std::span<const CatalogueEntry> FUNCTION()`
        (language/catalogue.h): the translated texts of the programs, sorted by msgid.
    catalogue.py table CATALOGUE.po OUT
        The same texts as a file that the browser's program reads when its page loads it
        (language/catalogue.h, setEnglishCatalogue): each msgid and its translation, sorted,
        each ended by a NUL byte.
    catalogue.py page CATALOGUE.po LANGUAGE PAGE.html MANIFEST OUT.js OUT.webmanifest
        The page's texts in LANGUAGE for kova-text.js: its own texts keyed by their Spanish
        text, and where the texts of PAGE.html stand; and the web manifest in LANGUAGE.

A catalogue is read as gettext's msgattrib leaves it: only translated texts, nothing fuzzy
or obsolete. A text whose every place is in the page (src/web/page/) is the page's alone
and is left out of the programs; one with a place elsewhere is the programs'. A translator
comment that says "at most N columns" gives the text's room on the screen, which the tests
hold every translation to.

In HTML a text is what a reader sees or hears: the document's title, every text node
(white space made single) and the title and aria-label attributes, and the content of the
description meta. An element with <kbd> children is one text, its inner HTML, so that the
translation places the keys. What carries translate="no" (names, keys, the language list)
and texts without a letter are left out. The page finds them where this rule found them
(the places written for kova-text.js), so the rule is here alone.
"""

import html
import json
import os
import re
import subprocess
import sys
from html.parser import HTMLParser

PAGE = 'src/web/page/'
VOID = {'area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'source', 'track', 'wbr'}
RAW = {'script', 'style'}
ATTRIBUTES = ('title', 'aria-label')
ROOM = re.compile(r'at most ([0-9]+) columns')


def fail(message):
    sys.exit(f'catalogue.py: {message}')


# --- The catalogue -------------------------------------------------------------------------

class Entry:
    def __init__(self):
        self.comments = []    # the translator's (#.), one string per line
        self.references = []  # file or file:line (#:)
        self.flags = []
        self.context = None
        self.msgid = None
        self.msgstr = None
        self.plural = False

    def key(self):
        # As gettext keys a text with a context: the context, byte 4, the msgid.
        return self.msgid if self.context is None else f'{self.context}\x04{self.msgid}'

    def in_page_only(self):
        return bool(self.references) and all(reference.startswith(PAGE) for reference in self.references)

    def in_page(self):
        return any(reference.startswith(PAGE) for reference in self.references)

    def columns(self):
        found = ROOM.search(''.join(self.comments))
        return int(found.group(1)) if found else 0


ESCAPES = {'n': '\n', 't': '\t', 'r': '\r', 'a': '\a', 'b': '\b', 'f': '\f', 'v': '\v', '"': '"', '\\': '\\'}


def unquote(literal, where):
    # One quoted PO string, its C escapes undone.
    if len(literal) < 2 or literal[0] != '"' or literal[-1] != '"':
        fail(f'{where}: not a quoted string: {literal}')
    text, i, body = [], 0, literal[1:-1]
    while i < len(body):
        if body[i] == '\\' and i + 1 < len(body):
            if body[i + 1] not in ESCAPES:
                fail(f'{where}: an escape this reader does not know: {literal}')
            text.append(ESCAPES[body[i + 1]])
            i += 2
        else:
            text.append(body[i])
            i += 1
    return ''.join(text)


def read_catalogue(path):
    """The translated entries of a PO file, as msgattrib keeps them, less the header."""
    msgattrib = os.environ.get('MSGATTRIB', 'msgattrib')
    try:
        kept = subprocess.run([msgattrib, '--translated', '--no-fuzzy', '--no-obsolete', '--no-wrap', path],
                              capture_output=True, text=True, encoding='utf-8', check=False)
    except FileNotFoundError:
        fail(f'{msgattrib} not found (Debian\'s gettext)')
    if kept.returncode != 0:
        fail(f'{msgattrib} refused {path}: {kept.stderr.strip()}')
    entries, entry, field = [], Entry(), None

    def finish():
        nonlocal entry, field
        if entry.msgid:  # the header's msgid is empty
            entries.append(entry)
        entry, field = Entry(), None

    for number, line in enumerate(kept.stdout.split('\n'), 1):
        where = f'{path} (as msgattrib writes it):{number}'
        if not line.strip():
            finish()
        elif line.startswith('#.'):
            entry.comments.append(line[2:])
        elif line.startswith('#:'):
            entry.references.extend(line[2:].split())
        elif line.startswith('#,'):
            entry.flags.extend(flag.strip() for flag in line[2:].split(','))
        elif line.startswith('#'):
            pass
        elif line.startswith('"'):
            if field is None:
                fail(f'{where}: a continuation with nothing to continue')
            if field != 'plural':
                setattr(entry, field, getattr(entry, field) + unquote(line, where))
        else:
            keyword, _, value = line.partition(' ')
            if keyword == 'msgctxt':
                entry.context, field = unquote(value, where), 'context'
            elif keyword == 'msgid':
                entry.msgid, field = unquote(value, where), 'msgid'
            elif keyword == 'msgstr':
                entry.msgstr, field = unquote(value, where), 'msgstr'
            elif keyword == 'msgid_plural' or keyword.startswith('msgstr['):
                # Plural forms, which the programs do not use: the entry is left out.
                entry.plural, field = True, 'plural'
            else:
                fail(f'{where}: not a line this reader knows: {line}')
    finish()
    return [each for each in entries if not each.plural and each.msgstr]


# --- The programs' table ------------------------------------------------------------------

def cpp_string(text):
    # A C++ literal of the text's UTF-8 bytes: printable ASCII as it is, any other byte as a
    # three-digit octal escape (which no following digit can lengthen).
    out = []
    for byte in text.encode('utf-8'):
        character = chr(byte)
        if character in '"\\?':
            out.append('\\' + character)
        elif 32 <= byte < 127:
            out.append(character)
        else:
            out.append(f'\\{byte:03o}')
    return '"' + ''.join(out) + '"'


def program_entries(catalogue):
    return sorted((entry for entry in read_catalogue(catalogue) if not entry.in_page_only()),
                  key=lambda entry: entry.key().encode('utf-8'))


def write_program(catalogue, function, output):
    entries = program_entries(catalogue)
    rows = ''.join(f'    {{{cpp_string(entry.key())}, {cpp_string(entry.msgstr)}, {entry.columns()}}},\n'
                   for entry in entries)
    write_if_changed(output,
                     f'// Generated from {shown_path(catalogue)} by src/language/tools/catalogue.py: translate there.\n'
                     '#include "language/catalogue.h"\n\n'
                     'namespace kova {\n\n'
                     'namespace {\n\n'
                     f'constexpr CatalogueEntry kEntries[] = {{\n{rows}}};\n\n'
                     '}  // namespace\n\n'
                     f'std::span<const CatalogueEntry> {function}() {{ return kEntries; }}\n\n'
                     '}  // namespace kova\n')


def write_table(catalogue, output):
    entries = program_entries(catalogue)
    if any('\0' in entry.key() or '\0' in entry.msgstr for entry in entries):
        fail(f'{catalogue}: a text with a NUL byte')
    write_if_changed(output, ''.join(f'{entry.key()}\0{entry.msgstr}\0' for entry in entries))


# --- The page -----------------------------------------------------------------------------

def single(text):
    return ' '.join(text.split())


def has_letter(text):
    return any(character.isalpha() for character in text)


class Element:
    def __init__(self, tag, attributes, line, parent):
        self.tag = tag
        self.attributes = dict(attributes)
        self.line = line
        self.parent = parent
        self.children = []  # Element or (text, line)

    def elements(self):
        return [child for child in self.children if isinstance(child, Element)]

    def inner_html(self):
        # As a browser serialises it (innerHTML), which is what kova-text.js compares.
        parts = []
        for child in self.children:
            if isinstance(child, Element):
                attributes = ''.join(f' {name}="{html.escape(value or "", quote=True)}"'
                                     for name, value in child.attributes.items())
                parts.append(f'<{child.tag}{attributes}>')
                if child.tag not in VOID:
                    parts.append(child.inner_html() + f'</{child.tag}>')
            else:
                parts.append(html.escape(child[0], quote=False).replace('\u00a0', '&nbsp;'))
        return ''.join(parts)

    def place(self):
        """Where the page finds this element: the id of it or of its nearest ancestor with
        one (None: the document's root element), then the indices of element children down
        from there."""
        path, element = [], self
        while not element.attributes.get('id') and element.parent is not None and element.parent.parent is not None:
            path.append(element.parent.elements().index(element))
            element = element.parent
        return element.attributes.get('id'), path[::-1]


class Tree(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Element('#document', [], 1, None)
        self.open = [self.root]

    def handle_starttag(self, tag, attributes):
        element = Element(tag, attributes, self.getpos()[0], self.open[-1])
        self.open[-1].children.append(element)
        if tag not in VOID:
            self.open.append(element)

    def handle_startendtag(self, tag, attributes):
        self.open[-1].children.append(Element(tag, attributes, self.getpos()[0], self.open[-1]))

    def handle_endtag(self, tag):
        for depth in range(len(self.open) - 1, 0, -1):
            if self.open[depth].tag == tag:
                del self.open[depth:]
                return

    def handle_data(self, data):
        self.open[-1].children.append((data, self.getpos()[0]))


class Template:
    def __init__(self):
        self.entries = {}  # msgid -> [references, comments], in order of appearance

    def add(self, msgid, reference, comment):
        references, comments = self.entries.setdefault(msgid, [[], []])
        if reference not in references:
            references.append(reference)
        if comment not in comments:
            comments.append(comment)

    def write(self, out):
        out.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n')
        for msgid, (references, comments) in self.entries.items():
            out.write('\n')
            for comment in comments:
                out.write(f'#. {comment}\n')
            out.write(f'#: {" ".join(references)}\n')
            if '%' in msgid:
                out.write('#, no-c-format\n')
            out.write(f'msgid {quote(msgid)}\nmsgstr ""\n')


def quote(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n').replace('\t', '\\t') + '"'


def described(element, ancestors):
    # The element by its tag and the id of the nearest element that has one, for translators.
    named = next((each for each in [element, *reversed(ancestors)] if each.attributes.get('id')), None)
    where = f'<{element.tag}>'
    if named is element:
        where = f'<{element.tag} id="{element.attributes["id"]}">'
    elif named is not None:
        where += f' in <{named.tag} id="{named.attributes["id"]}">'
    return where


def html_texts(path, found):
    """Calls found(text, line, comment, element, what) for each text of the page at `path`,
    in document order; `what` is the attribute that holds it, 'html' for an element's inner
    HTML, or the text's number among the element's text nodes that have a letter."""
    tree = Tree()
    with open(path, encoding='utf-8') as source:
        tree.feed(source.read())
    tree.close()

    def visit(element, ancestors):
        if element.attributes.get('translate') == 'no' or element.tag in RAW:
            return
        where = described(element, ancestors)
        for name in ATTRIBUTES:
            value = single(element.attributes.get(name) or '')
            if has_letter(value):
                found(value, element.line, f'Page: the {name} of {where}.', element, name)
        if element.tag == 'meta' and element.attributes.get('name') == 'description':
            found(single(element.attributes.get('content') or ''), element.line,
                  'Page: the description that search engines and link previews show.', element, 'content')
        if any(isinstance(child, Element) and child.tag == 'kbd' for child in element.children):
            found(single(element.inner_html()), element.line,
                  f'Page: a passage of {where}, in HTML: keep each <kbd> mark around its key.', element, 'html')
            return
        lettered = 0
        for child in element.children:
            if isinstance(child, Element):
                visit(child, [*ancestors, element])
            elif has_letter(child[0]):
                comment = 'Page: the document\'s title.' if element.tag == 'title' else f'Page: the text of {where}.'
                found(single(child[0]), child[1], comment, element, lettered)
                lettered += 1

    visit(tree.root, [])


def manifest_description(path):
    with open(path, encoding='utf-8') as source:
        return json.load(source)['description']


def write_template(paths):
    template = Template()
    for path in paths:
        if path.endswith('.webmanifest'):
            # The name is the game's in every language.
            template.add(manifest_description(path), path, 'Page: the description of the installed page (its web manifest).')
        else:
            html_texts(path, lambda text, line, comment, element, what, path=path:
                       template.add(text, f'{path}:{line}', comment))
    template.write(sys.stdout)


def write_page(catalogue, language, page, manifest_file, module, manifest_out):
    entries = read_catalogue(catalogue)
    texts = [[entry.msgid, entry.msgstr] for entry in entries if entry.in_page() and entry.context is None]
    places = []

    def place(text, line, comment, element, what):
        anchor, path = element.place()
        places.append({'id': anchor, 'path': path, 'what': what})

    html_texts(page, place)
    rows = ''.join(f'  {compact(pair)},\n' for pair in texts)
    place_rows = ''.join(f'  {compact(each)},\n' for each in places)
    write_if_changed(module,
                     f'// The page\'s own texts in {language}: made by the build from {shown_path(catalogue)}\n'
                     '// (src/language/tools/catalogue.py); translate there.\n'
                     '// TEXTS: each text, keyed by its Spanish text with its white space made single.\n'
                     f'export const TEXTS = new Map([\n{rows}]);\n'
                     '// PLACES: where the texts of index.html stand: the element (by the id of it or of\n'
                     '// its nearest ancestor with one, null for the root element, then the indices of\n'
                     '// element children down from there) and what of it holds the text (an attribute,\n'
                     '// "html" for its inner HTML, or a number: that of its text nodes with a letter).\n'
                     f'export const PLACES = [\n{place_rows}];\n')

    with open(manifest_file, encoding='utf-8') as source:
        manifest = json.load(source)
    translated = {entry.msgid: entry.msgstr for entry in entries}
    manifest['lang'] = language
    manifest['description'] = translated.get(manifest['description'], manifest['description'])
    write_if_changed(manifest_out, json.dumps(manifest, indent=2, ensure_ascii=False) + '\n')


# --- Output -------------------------------------------------------------------------------

def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(',', ':'))


def shown_path(path):
    # The catalogue as the source tree names it (po/en.po), whatever the build's own path.
    parts = os.path.normpath(path).split(os.sep)
    return '/'.join(parts[-2:])


def write_if_changed(path, text):
    # Leaves an unchanged file alone, so that what depends on it is not built again.
    try:
        with open(path, encoding='utf-8') as old:
            if old.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path + '.new', 'w', encoding='utf-8', newline='\n') as new:
        new.write(text)
    os.replace(path + '.new', path)


def main(arguments):
    command = arguments[0] if arguments else ''
    if command == 'template' and len(arguments) >= 2:
        write_template(arguments[1:])
    elif command == 'program' and len(arguments) == 4:
        write_program(*arguments[1:])
    elif command == 'table' and len(arguments) == 3:
        write_table(*arguments[1:])
    elif command == 'page' and len(arguments) == 7:
        write_page(*arguments[1:])
    else:
        fail('usage: catalogue.py template FILE... | program CATALOGUE.po FUNCTION OUT.cpp | table CATALOGUE.po OUT | '
             'page CATALOGUE.po LANGUAGE PAGE.html MANIFEST OUT.js OUT.webmanifest')


if __name__ == '__main__':
    main(sys.argv[1:])
