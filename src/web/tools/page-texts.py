#!/usr/bin/env python3
"""The texts of the page's HTML and web manifest, as a PO template for xgettext to join.

    python3 page-texts.py FILE...   (FILE: an .html page or a .webmanifest, paths as in
                                     po/POTFILES.in; the template goes to standard output)

In HTML a text is what a reader sees or hears: the document's title, every text node
(white space made single) and the title and aria-label attributes, and the content of the
description meta. An element with <kbd> children is one text, its inner HTML, so that the
translation places the keys. What carries translate="no" (names, keys, the language list)
and texts without a letter are left out. kova-text.js finds the texts in the document by
the same rules, so the two must change together. Of a manifest, its description.
"""

import html
import json
import sys
from html.parser import HTMLParser

VOID = {'area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'source', 'track', 'wbr'}
RAW = {'script', 'style'}
ATTRIBUTES = ('title', 'aria-label')


def single(text):
    return ' '.join(text.split())


def has_letter(text):
    return any(character.isalpha() for character in text)


class Element:
    def __init__(self, tag, attributes, line):
        self.tag = tag
        self.attributes = dict(attributes)
        self.line = line
        self.children = []  # Element or (text, line)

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


class Tree(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Element('#document', [], 1)
        self.open = [self.root]

    def handle_starttag(self, tag, attributes):
        element = Element(tag, attributes, self.getpos()[0])
        self.open[-1].children.append(element)
        if tag not in VOID:
            self.open.append(element)

    def handle_startendtag(self, tag, attributes):
        self.open[-1].children.append(Element(tag, attributes, self.getpos()[0]))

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


def place(element, ancestors):
    # The element by its tag and the id of the nearest element that has one.
    named = next((each for each in [element, *reversed(ancestors)] if each.attributes.get('id')), None)
    where = f'<{element.tag}>'
    if named is element:
        where = f'<{element.tag} id="{element.attributes["id"]}">'
    elif named is not None:
        where += f' in <{named.tag} id="{named.attributes["id"]}">'
    return where


def html_texts(path, template):
    tree = Tree()
    with open(path, encoding='utf-8') as source:
        tree.feed(source.read())
    tree.close()

    def visit(element, ancestors):
        if element.attributes.get('translate') == 'no' or element.tag in RAW:
            return
        where = place(element, ancestors)
        for name in ATTRIBUTES:
            value = single(element.attributes.get(name) or '')
            if has_letter(value):
                template.add(value, f'{path}:{element.line}', f'Page: the {name} of {where}.')
        if element.tag == 'meta' and element.attributes.get('name') == 'description':
            template.add(single(element.attributes.get('content') or ''), f'{path}:{element.line}',
                         'Page: the description that search engines and link previews show.')
        if any(isinstance(child, Element) and child.tag == 'kbd' for child in element.children):
            template.add(single(element.inner_html()), f'{path}:{element.line}',
                         f'Page: a passage of {where}, in HTML: keep each <kbd> mark around its key.')
            return
        for child in element.children:
            if isinstance(child, Element):
                visit(child, [*ancestors, element])
            elif has_letter(child[0]):
                comment = 'Page: the document\'s title.' if element.tag == 'title' else f'Page: the text of {where}.'
                template.add(single(child[0]), f'{path}:{child[1]}', comment)

    visit(tree.root, [])


def manifest_texts(path, template):
    with open(path, encoding='utf-8') as source:
        manifest = json.load(source)
    # The name is the game's in every language.
    template.add(manifest['description'], path, 'Page: the description of the installed page (its web manifest).')


def main(paths):
    template = Template()
    for path in paths:
        if path.endswith('.webmanifest'):
            manifest_texts(path, template)
        else:
            html_texts(path, template)
    template.write(sys.stdout)


if __name__ == '__main__':
    main(sys.argv[1:])
