// The page's language: ?idioma= in its address, else the browser's preferred languages,
// else Spanish; arg=--idioma= wins over both.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { SITE, siteAndBrowser, waitForScreen } from './support.mjs';

const site = siteAndBrowser();

// The text the page shows for --help (or a faulty argument) with `query`, in a browser
// that prefers `locale`.
async function helpShown(locale, query) {
  const context = await site.browser.newContext({ locale });
  const page = await context.newPage();
  await page.goto(`${site.server.url}?${query}`);
  await page.waitForSelector('#message', { state: 'visible' });
  const shown = await page.textContent('#message');
  await context.close();
  return shown;
}

test('the language comes from ?idioma=, then from the browser, then Spanish', async () => {
  // [browser's locale, address, start of the text shown]
  const cases = [
    ['es-ES', 'arg=--help', 'Uso: kova'],
    ['en-US', 'arg=--help', 'Usage: kova'],
    ['fr-FR', 'arg=--help', 'Uso: kova'],
    ['en-GB', 'idioma=es&arg=--help', 'Uso: kova'],
    ['es-ES', 'idioma=en&arg=--help', 'Usage: kova'],
    ['es-ES', 'idioma=es&arg=--idioma=en&arg=--help', 'Usage: kova'],
    ['en-US', 'idioma=fr', 'kova: unknown language "fr"'],
    ['es-ES', 'arg=--bogus&idioma=en', 'kova: unknown option "--bogus"'],
    ['es-ES', 'arg=--language=en&arg=--no-blink&arg=--help', 'Usage: kova'],
  ];
  for (const [locale, query, start] of cases) {
    const shown = await helpShown(locale, query);
    assert.ok(shown.startsWith(start), `${locale} ?${query}: ${shown.slice(0, 60)}`);
  }
});

test('the game itself speaks the chosen language: the menu and a game panel', async () => {
  // [browser's locale, address, the menu's first and last entries, the panel's line of NUMEROS]
  const cases = [
    ['en-US', 'arg=--no-title', 'NUMBERS', 'QUIT', 'NUMBERS'],
    ['es-ES', 'arg=--no-title&idioma=en', 'NUMBERS', 'QUIT', 'NUMBERS'],
    ['en-GB', 'arg=--no-title&idioma=es', 'NUMEROS', 'FIN', 'NUMEROS'],
  ];
  for (const [locale, query, first, last, panel] of cases) {
    const context = await site.browser.newContext({ locale });
    const page = await context.newPage();
    await page.goto(`${site.server.url}?${query}`);
    await waitForScreen(page, 40, (screen) => screen.text(10, 17, first.length) === first && screen.text(14, 17, last.length) === last,
      `${locale} ?${query}: the menu`);
    await page.keyboard.press('Enter');
    await waitForScreen(page, 80, (screen) => screen.text(8, 60, panel.length) === panel, `${locale} ?${query}: the panel`);
    await context.close();
  }
});

// The page's own texts around the screen, as a reader sees them.
async function pageTexts(locale, query) {
  const context = await site.browser.newContext({ locale });
  try {
    const page = await context.newPage();
    await page.goto(`${site.server.url}?${query}`);
    await waitForScreen(page, 40, (screen) => screen.text(14, 17, 3) !== '', 'the menu');
    const texts = await page.evaluate(() => ({
      lang: document.documentElement.lang,
      title: document.title,
      controls: [...document.querySelectorAll('#bar nav a, #bar nav button, #bar label')].map((control) => control.firstChild.textContent.trim()),
      titles: [...document.querySelectorAll('#bar [title]')].map((control) => control.title),
      notes: [...['kept-note', 'turn', 'ended-text'].map((id) => document.getElementById(id)),
        ...document.querySelectorAll('#about h2, #about p, #about dt, #about dd')].map((element) => element.textContent.replace(/\s+/g, ' ').trim()),
      labels: ['twin', 'screen', 'touch-keys'].map((id) => document.getElementById(id).getAttribute('aria-label')),
    }));
    await page.locator('#symbols').click();
    await page.locator('#hints').click();
    texts.pressed = [await page.locator('#symbols').textContent(), await page.locator('#hints').textContent()];
    return texts;
  } finally {
    await context.close();
  }
}

test('the page\'s own texts follow the language: Spanish by default, English as asked or preferred', async () => {
  const spanish = await pageTexts('es-ES', 'arg=--no-title');
  assert.equal(spanish.lang, 'es');
  assert.equal(spanish.title, 'Kova: el rompecabezas de la cruz deslizante');
  assert.ok(spanish.controls.includes('Compartir') && spanish.controls.includes('Partida del día'), spanish.controls.join('|'));
  assert.deepEqual(spanish.labels, ['La pantalla en texto', 'Pantalla de Kova', 'Teclas']);
  assert.ok(spanish.notes[2].startsWith('Kova ha terminado.'));
  assert.deepEqual(spanish.pressed, ['Símbolos: sí', 'Pistas: sí']);

  for (const [locale, query] of [['es-ES', 'arg=--no-title&idioma=en'], ['en-US', 'arg=--no-title']]) {
    const english = await pageTexts(locale, query);
    const where = `${locale} ?${query}`;
    assert.equal(english.lang, 'en', where);
    assert.equal(english.title, 'Kova: the sliding cross puzzle', where);
    assert.ok(english.controls.includes('Share') && english.controls.includes('Game of the day'), english.controls.join('|'));
    // Every control, title, note and label is translated, but for names that are the same
    // in both languages.
    spanish.controls.forEach((text, i) => {
      if (text !== 'kova.txt') assert.notEqual(english.controls[i], text, `${where}: control ${text}`);
    });
    spanish.titles.forEach((text, i) => assert.notEqual(english.titles[i], text, `${where}: title ${text}`));
    spanish.notes.forEach((text, i) => assert.notEqual(english.notes[i], text, `${where}: note ${text.slice(0, 30)}`));
    assert.ok(english.notes.some((text) => text.startsWith('↑ ↓ and Enter choose')), `${where}: the keys of the controls' text`);
    assert.deepEqual(english.labels, ['The screen as text', 'Kova\'s screen', 'Keys'], where);
    assert.deepEqual(english.pressed, ['Symbols: on', 'Hints: on'], where);
  }
});

// Every text a reader meets in the document, found as the page finds its texts: text nodes
// and the title, aria-label and description attributes; an element with <kbd> keys as its
// inner HTML; nothing under translate="no", and not the twin, which the program fills.
function documentTexts() {
  const single = (text) => text.replace(/\s+/g, ' ').trim();
  const texts = [];
  const add = (text) => {
    if (/\p{L}/u.test(text)) texts.push(single(text));
  };
  const visit = (element) => {
    if (element.getAttribute('translate') === 'no' || ['SCRIPT', 'STYLE'].includes(element.tagName) ||
        ['twin-screen', 'twin-news'].includes(element.id)) return;
    for (const name of ['title', 'aria-label']) if (element.hasAttribute(name)) add(element.getAttribute(name));
    if (element.matches('meta[name="description"]')) add(element.content);
    if ([...element.children].some((child) => child.tagName === 'KBD')) return add(element.innerHTML);
    for (const node of element.childNodes) {
      if (node.nodeType === Node.ELEMENT_NODE) visit(node);
      else if (node.nodeType === Node.TEXT_NODE) add(node.textContent);
    }
    return undefined;
  };
  visit(document.documentElement);
  return texts;
}

async function textsOnPage(query) {
  const context = await site.browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(`${site.server.url}?${query}`);
    await waitForScreen(page, 40, (screen) => screen.text(14, 17, 3) !== '', 'the menu');
    return await page.evaluate(documentTexts);
  } finally {
    await context.close();
  }
}

test('no Spanish text is left on the English page but those the catalogue gives as the same', async () => {
  const { TEXTS } = await import(pathToFileURL(join(SITE, 'kova-text-en.js')).href);
  const spanish = await textsOnPage('arg=--no-title');
  // The catalogue holds every text of the Spanish page: the extraction and the page agree.
  assert.deepEqual(spanish.filter((text) => !TEXTS.has(text)), []);
  const left = new Set(spanish);
  const english = await textsOnPage('arg=--no-title&idioma=en');
  assert.equal(english.length, spanish.length);
  assert.deepEqual(english.filter((text) => left.has(text) && TEXTS.get(text) !== text), []);
  // The modes are named as the English menu names them.
  assert.deepEqual(english.filter((text) => /\b(NUMEROS|COLORES|ESTUDIO|AYUDA)\b/.test(text)), []);
});

test('before the program runs, and when it cannot load, the page speaks its language', async () => {
  // [address, the loading line, the error when kova.wasm is missing]
  const cases = [
    ['', 'Cargando Kova…', 'No se pudo cargar kova.wasm. Comprueba la conexión y vuelve a cargar la página.'],
    ['idioma=en', 'Loading Kova…', 'Could not load kova.wasm. Check the connection and load the page again.'],
  ];
  for (const [query, loading, error] of cases) {
    const context = await site.browser.newContext();
    await context.route('**/kova.wasm', (route) => route.fulfill({ status: 404 }));
    const page = await context.newPage();
    await page.goto(`${site.server.url}?${query}`);
    await page.waitForSelector('#load-error', { state: 'visible' });
    assert.equal(await page.textContent('#loading'), loading, query);
    assert.equal(await page.textContent('#load-error'), error, query);
    await context.close();
  }
});

test('the English page links an English web manifest; the Spanish one keeps its own', async () => {
  // [address, manifest, its language, its description]
  const cases = [
    ['arg=--no-title', 'manifest.webmanifest', 'es', 'Rompecabezas de doce piezas en una cruz cuyos dos brazos se deslizan.'],
    ['arg=--no-title&idioma=en', 'manifest-en.webmanifest', 'en', 'A puzzle of twelve pieces in a cross whose two arms slide.'],
  ];
  for (const [query, file, lang, description] of cases) {
    const context = await site.browser.newContext();
    const page = await context.newPage();
    await page.goto(`${site.server.url}?${query}`);
    await page.waitForFunction(() => document.documentElement.lang !== '' && window.kovaText);
    const href = await page.getAttribute('link[rel="manifest"]', 'href');
    assert.equal(href, file, query);
    const manifest = await (await page.request.get(new URL(href, site.server.url).href)).json();
    assert.deepEqual([manifest.name, manifest.lang, manifest.description], ['Kova', lang, description], query);
    await context.close();
  }
});
