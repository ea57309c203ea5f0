// The page's language: ?idioma= in its address, else the browser's preferred languages,
// else Spanish; arg=--idioma= wins over both.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteAndBrowser, waitForScreen } from './support.mjs';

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
    ['en-US', 'idioma=fr', 'kova: unknown language \u00abfr\u00bb'],
    ['es-ES', 'arg=--bogus&idioma=en', 'kova: unknown option \u00ab--bogus\u00bb'],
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
      `${locale} ?${query}: the menu`, 30000);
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
    await waitForScreen(page, 40, (screen) => screen.text(14, 17, 3) !== '', 'the menu', 30000);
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
