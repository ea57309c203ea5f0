// The page's own texts in the program's language. They are written in Spanish, in
// index.html and in the scripts, as the game shows its own, and are texts of the program's
// catalogue (po/): kova-text-en.js, which the build makes from po/en.po, gives each its
// English form, keyed by the Spanish text with its white space made single.
// `translatePage()` changes the texts, titles and labels of the document once, at the
// start, loading the English texts for an English page only; `pageText(spanish)` gives a text that a script shows later, and N_() marks one
// that a script keeps to show later. A text missing from the catalogue stays Spanish.
//
// The texts of the document are found as src/web/tools/page-texts.py extracts them: the
// title, every text node, the title and aria-label attributes, the description meta; an
// element with <kbd> children is one text, its inner HTML; nothing under translate="no".

const ATTRIBUTES = ['title', 'aria-label'];
const MANIFESTS = { en: 'manifest-en.webmanifest' };

let language = 'es';
let ENGLISH = new Map();

const single = (text) => text.replace(/\s+/g, ' ').trim();

// `spanish` in the page's language, with `values` in place of its %s in turn.
export function pageText(spanish, ...values) {
  const shown = (language === 'en' && ENGLISH.get(single(spanish))) || spanish;
  return values.reduce((text, value) => text.replace('%s', () => value), shown);
}

// Marks a text for the catalogue where it is written; pageText() translates it where shown.
export const N_ = (spanish) => spanish;

function translateElement(element) {
  if (element.getAttribute('translate') === 'no' || element.tagName === 'SCRIPT' || element.tagName === 'STYLE') return;
  for (const name of ATTRIBUTES) {
    if (element.hasAttribute(name)) element.setAttribute(name, pageText(element.getAttribute(name)));
  }
  if (element.tagName === 'META' && element.getAttribute('name') === 'description') {
    element.setAttribute('content', pageText(element.getAttribute('content')));
  }
  if ([...element.children].some((child) => child.tagName === 'KBD')) {
    const markup = ENGLISH.get(single(element.innerHTML));
    if (markup) element.innerHTML = markup;
    return;
  }
  for (const node of element.childNodes) {
    if (node.nodeType === Node.ELEMENT_NODE) translateElement(node);
    else if (node.nodeType === Node.TEXT_NODE && single(node.textContent)) {
      const english = ENGLISH.get(single(node.textContent));
      if (english) node.textContent = node.textContent.replace(/\S(.*\S)?/s, english);
    }
  }
}

// Puts the page's texts in `chosen` ('es' or 'en'): every text and title of the document,
// and the web manifest an installed page takes its name from; resolves once they are.
export async function translatePage(chosen) {
  language = chosen;
  window.kovaText = pageText;
  document.documentElement.lang = chosen;
  if (chosen === 'es') return;
  try {
    ENGLISH = (await import('./kova-text-en.js')).TEXTS;
  } catch (error) {
    console.error('kova-text-en.js:', error);  // the page's own texts stay Spanish
    return;
  }
  translateElement(document.documentElement);
  const manifest = document.querySelector('link[rel="manifest"]');
  if (manifest && MANIFESTS[chosen]) manifest.setAttribute('href', MANIFESTS[chosen]);
}
