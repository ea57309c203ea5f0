// The page's language: ?idioma= in its address, else the browser's preferred languages,
// else Spanish; arg=--idioma= wins over both.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { siteAndBrowser } from './support.mjs';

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
