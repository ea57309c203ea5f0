// The page's own texts in the program's language. They are written in Spanish, in
// index.html and in the scripts, as the game shows its own, and are texts of the program's
// catalogue (po/): kova-text-en.js, which the build makes from po/en.po, gives each its
// English form, keyed by the Spanish text with its white space made single.
// `translatePage()` changes the texts, titles and labels of the document once, at the
// start, loading the English texts for an English page only; `pageText(spanish)` gives a
// text that a script shows later, and N_() marks one that a script keeps to show later. A
// text missing from the catalogue stays Spanish.
//
// The texts of the document are found where the build found them in index.html for the
// catalogue (kova-text-en.js's PLACES, by src/language/tools/catalogue.py, the one place of
// that rule).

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

// The element of a place of PLACES, or null when the document has none there.
function placedElement({ id, path }) {
  let element = id === null ? document.documentElement : document.getElementById(id);
  for (const index of path) element = element?.children[index] ?? null;
  return element;
}

// Translates the text at `place`: an attribute, the element's inner HTML, or one of its text
// nodes with a letter.
function translatePlace(place) {
  const element = placedElement(place);
  if (!element) return;
  if (place.what === 'html') {
    const markup = ENGLISH.get(single(element.innerHTML));
    if (markup) element.innerHTML = markup;
  } else if (typeof place.what === 'number') {
    const node = [...element.childNodes]
      .filter((each) => each.nodeType === Node.TEXT_NODE && /\p{L}/u.test(each.textContent))[place.what];
    const english = node && ENGLISH.get(single(node.textContent));
    if (english) node.textContent = node.textContent.replace(/\S(.*\S)?/s, english);
  } else if (element.hasAttribute(place.what)) {
    element.setAttribute(place.what, pageText(element.getAttribute(place.what)));
  }
}

// Puts the page's texts in `chosen` ('es' or 'en'): every text and title of the document,
// and the web manifest an installed page takes its name from; resolves once they are.
export async function translatePage(chosen) {
  language = chosen;
  window.kovaText = pageText;
  document.documentElement.lang = chosen;
  if (chosen === 'es') return;
  let places;
  try {
    ({ TEXTS: ENGLISH, PLACES: places } = await import('./kova-text-en.js'));
  } catch (error) {
    console.error('kova-text-en.js:', error);  // the page's own texts stay Spanish
    return;
  }
  places.forEach(translatePlace);
  const manifest = document.querySelector('link[rel="manifest"]');
  if (manifest && MANIFESTS[chosen]) manifest.setAttribute('href', MANIFESTS[chosen]);
}
