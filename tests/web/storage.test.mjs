// kova.txt in the browser's storage under load: two pages saving at the same instant, and a
// save on top of a stored file of millions of characters.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  hasText, openAtMenu, openStudy, pasteText, waitForScreen, siteAndBrowser,
} from './support.mjs';

const site = siteAndBrowser();

const promptShown = (screen) => hasText(screen, 'Operador:');

// Opens the comment prompt and fills in `comment`, ready for Enter.
async function fillComment(page, comment) {
  await page.keyboard.press('g');
  await waitForScreen(page, 80, promptShown, 'the comment prompt');
  await pasteText(page, comment);
  await waitForScreen(page, 80, (screen) => hasText(screen, `Operador: ${comment}`), `the comment ${comment}`);
}

// Presses Enter in the page at the wall-clock moment `at` (ms), to the millisecond.
const enterAt = (page, at) => page.evaluate((moment) => new Promise((resolve) => {
  setTimeout(() => {
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
    resolve();
  }, Math.max(0, moment - Date.now()));
}), at);

const closed = (page) => waitForScreen(page, 80, (screen) => !promptShown(screen), 'the prompt closed');

test('two pages saving at the same instant, 20 times each, keep all 40 records whole', async () => {
  const pages = [];
  for (let i = 0; i < 2; i++) {
    const { page, errors } = await openAtMenu(site.browser.context, site.server.url);
    await openStudy(page);
    pages.push({ page, errors, name: 'AB'[i] });
  }
  await pages[0].page.evaluate(() => localStorage.removeItem('kova.txt'));
  const rounds = 20;
  for (let round = 0; round < rounds; round++) {
    const comment = (name) => `${name}${String(round).padStart(2, '0')}`;
    await Promise.all(pages.map(({ page, name }) => fillComment(page, comment(name))));
    const at = Date.now() + 150;
    await Promise.all(pages.map(({ page }) => enterAt(page, at)));
    await Promise.all(pages.map(({ page }) => closed(page)));
  }
  const stored = await pages[0].page.evaluate(() => localStorage.getItem('kova.txt'));
  const comments = [...stored.matchAll(/\r\nOperador:(\w+)\r\n/g)].map((match) => match[1]).sort();
  const expected = pages.flatMap(({ name }) => Array.from({ length: rounds }, (_, round) => `${name}${String(round).padStart(2, '0')}`)).sort();
  assert.deepEqual(comments, expected);
  // Each record whole: its first line right after the one before, none cut into another.
  const records = stored.split(/(?=\r\nOperador:)/).length;
  assert.equal(records, 2 * rounds + 1);
  for (const { page, errors } of pages) {
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('a save on top of 3 million stored characters appends, keeps them as they are, or fails cleanly', async (t) => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url);
  // Characters of no byte of the file's own (above U+00FF) among them, and one that is
  // 0x1A modulo 256, which must not be taken for the end-of-file mark; the last line is not
  // ended, so the record starts on a line of its own.
  const head = 'antes \u0100\u20ac\u011a\r\n';  // 11 characters
  const size = 3_000_000;
  await page.evaluate(([start, length]) => {
    localStorage.setItem('kova.txt', start + 'x'.repeat(length - start.length - 4) + '\u011afin');
  }, [head, size]);
  await openStudy(page);
  await page.keyboard.press('ArrowRight');
  await fillComment(page, 'grande');
  const started = Date.now();
  await page.keyboard.press('Enter');
  await closed(page);
  t.diagnostic(`saved in ${Date.now() - started} ms (key to the prompt closed)`);
  const result = await page.evaluate((length) => {
    const stored = localStorage.getItem('kova.txt');
    return { length: stored.length, head: stored.slice(0, 13), end: stored.slice(length - 4, length), rest: stored.slice(length) };
  }, size);
  assert.equal(result.head, head + 'xx');
  assert.equal(result.end, '\u011afin', 'the stored file kept to its last character');
  assert.match(result.rest, /^\r\n(.*\r\n)*Operador:grande\r\n/, 'the record after it, on a line of its own');

  // A storage that cannot take another record: the save-failure notice, nothing changed.
  const before = await page.evaluate(() => localStorage.getItem('kova.txt').length);
  await page.evaluate(() => {
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === 'kova.txt' && value.length > this.getItem(key).length) throw new DOMException('full', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
  });
  await fillComment(page, 'lleno');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'No se pudo guardar KOVA.TXT'), 'the save-failure notice');
  assert.equal(await page.evaluate(() => localStorage.getItem('kova.txt').length), before);
  assert.deepEqual(errors, []);
  await page.close();
});
