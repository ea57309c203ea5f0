// Writes the page's texts in a language from its catalogue: a module for kova-text.js, the
// page's own texts (those the catalogue places in src/web/page/) keyed by their Spanish
// text, and the web manifest with its description in the language; and the program's
// catalogue for the page to load when the program speaks the language: every other
// translated entry, without its comments, as a PO file.
//
//   node make-page-text.mjs CATALOGUE.po MANIFEST LANGUAGE TEXT-MODULE.js MANIFEST-OUT PROGRAM-CATALOGUE.po
//
// The catalogue is one that scripts/po.sh keeps (msgmerge's output): an untranslated or
// fuzzy text is left out, so that the page shows it in Spanish.
import { readFileSync, writeFileSync } from 'node:fs';

const [catalogue, manifestFile, language, textModule, manifestOut, programCatalogue] = process.argv.slice(2);
const PAGE = 'src/web/page/';

// A PO string: the C escapes that gettext writes (\n, \t, \", \\) are JSON's too.
function unquote(literal, where) {
  if (/\\[^nt"\\]/.test(literal.replace(/\\\\/g, ''))) throw new Error(`${where}: an escape this reader does not know: ${literal}`);
  return JSON.parse(literal);
}

// The entries of a PO file: { msgid, msgstr, references, flags }; no plural or context forms.
function readCatalogue(file) {
  const entries = [];
  let entry = null;
  let field = null;
  const finish = () => {
    if (entry && entry.msgid !== undefined) entries.push(entry);
    entry = null;
    field = null;
  };
  readFileSync(file, 'utf8').split('\n').forEach((line, index) => {
    const where = `${file}:${index + 1}`;
    if (line.trim() === '') return finish();
    entry ??= { references: [], flags: [], msgid: undefined, msgstr: undefined };
    if (line.startsWith('#:')) entry.references.push(...line.slice(2).trim().split(/\s+/));
    else if (line.startsWith('#,')) entry.flags.push(...line.slice(2).split(',').map((flag) => flag.trim()));
    else if (line.startsWith('#')) return undefined;
    else if (/^(msgid|msgstr) "/.test(line)) {
      field = line.slice(0, line.indexOf(' '));
      entry[field] = unquote(line.slice(field.length + 1), where);
    } else if (line.startsWith('"') && field) entry[field] += unquote(line, where);
    else throw new Error(`${where}: not a line this reader knows: ${line}`);
    return undefined;
  });
  finish();
  return entries;
}

const entries = readCatalogue(catalogue);
const translated = new Map(entries
  .filter((entry) => entry.msgid !== '' && entry.msgstr && !entry.flags.includes('fuzzy'))
  .map((entry) => [entry.msgid, entry]));
const pageTexts = [...translated.values()].filter((entry) => entry.references.some((reference) => reference.startsWith(PAGE)));

writeFileSync(textModule,
  `// The page's own texts in ${language}, keyed by their Spanish text: made by the build from\n` +
  `// ${catalogue.split('/').slice(-2).join('/')} (src/web/tools/make-page-text.mjs); translate there.\n` +
  `export const TEXTS = new Map([\n${pageTexts.map((entry) => `  ${JSON.stringify([entry.msgid, entry.msgstr])},\n`).join('')}]);\n`);

// The program reads C escapes (\n, \t, \", \\): JSON's others must not occur.
const quoted = (text) => {
  const literal = JSON.stringify(text);
  if (/\\[^nt"\\]/.test(literal.replace(/\\\\/g, ''))) throw new Error(`${catalogue}: an escape the program does not read: ${literal}`);
  return literal;
};
const programTexts = [...translated.values()].filter((entry) => !entry.references.length ||
  entry.references.some((reference) => !reference.startsWith(PAGE)));
writeFileSync(programCatalogue,
  `# The program's texts in ${language}, made by the build from ${catalogue.split('/').slice(-2).join('/')}; translate there.\n\n` +
  programTexts.map((entry) => `msgid ${quoted(entry.msgid)}\nmsgstr ${quoted(entry.msgstr)}\n`).join('\n'));

const manifest = JSON.parse(readFileSync(manifestFile, 'utf8'));
manifest.lang = language;
manifest.description = translated.get(manifest.description)?.msgstr ?? manifest.description;
writeFileSync(manifestOut, `${JSON.stringify(manifest, null, 2)}\n`);
