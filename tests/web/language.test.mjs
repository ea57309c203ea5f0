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
