// A game kept when the page goes away: a reload in the middle of ESTUDIO with its prompt
// open and a tab closed in NUMEROS both come back on the same canvas, and go on as they
// would have; a page hidden while the storage is full says that its game is not kept.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  hasText, openAtMenu, openKova, openStudy, readScreen, startGame, waitForProgram, waitForScreen, siteAndBrowser,
} from './support.mjs';

const site = siteAndBrowser();

const same = (a) => (b) => JSON.stringify(a.cells) === JSON.stringify(b.cells);
async function press(page, ...keys) {
  for (const key of keys) await page.keyboard.press(key);
  await waitForProgram(page);
}

test('a reload in ESTUDIO with the prompt open returns into the same screen, and the study goes on', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url);
  await page.evaluate(() => localStorage.clear());
  await openStudy(page);
  await press(page, 'ArrowRight', 'ArrowUp', 'ArrowLeft', 'a', 'g', 'x', 'y');
  const before = await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador: xy'), 'the comment');
  await page.reload();
  await waitForScreen(page, 80, same(before), 'the same study after the reload');
  assert.equal(await page.evaluate(() => localStorage.getItem('kova.partida')), null, 'taken up, then gone');
  await press(page, 'Enter', 'a');
  const record = await page.evaluate(() => localStorage.getItem('kova.txt'));
  assert.match(record, /\r\nOperador:xy\r\n[^]*\r\nEJE\r\nx\+\r\ny\+\r\n\r\n/);
  const back = await readScreen(page, 80);
  assert.equal(back.text(6, 59, 10), ' 1    x+  ');
  assert.equal(back.text(7, 59, 10), ' '.repeat(10));
  await press(page, 's', 's');
  assert.equal((await readScreen(page, 80)).text(8, 59, 10), ' 3    x-  ');
  await press(page, 'Escape');  // left with Esc: not kept when the page closes
  await waitForScreen(page, 40, (screen) => hasText(screen, 'FIN'), 'the menu');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a tab closed in NUMEROS returns in the next one; Esc leaves it and it is gone', async () => {
  const { context } = site.browser;
  const { page } = await openAtMenu(context, site.server.url);
  await page.evaluate(() => localStorage.clear());
  await startGame(page, false);
  await press(page, 'ArrowLeft', 'ArrowUp', 'ArrowRight', 'a');
  const before = await readScreen(page, 80);
  await press(page, 's');
  const after = await readScreen(page, 80);
  await press(page, 'a');
  await page.close({ runBeforeUnload: true });
  const next = await openKova(context, `${site.server.url}?arg=--no-title`, { keptGame: true });
  await waitForScreen(next.page, 80, same(before), 'the same game in the next tab');
  await press(next.page, 's');
  await waitForScreen(next.page, 80, same(after), 'S as in the first tab');
  await press(next.page, 'Escape');
  await waitForScreen(next.page, 40, (screen) => hasText(screen, 'FIN'), 'the menu');
  await next.page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
  assert.equal(await next.page.evaluate(() => localStorage.getItem('kova.partida')), null);
  assert.deepEqual(next.errors, []);
  await next.page.close();
});

test('hidden with the storage full, the page says the game is not kept, and keeps what it had', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url);
  await page.evaluate(() => localStorage.clear());
  await startGame(page, true);
  await press(page, 'ArrowDown');
  const hide = (state) => page.evaluate((visibility) => {
    Object.defineProperty(document, 'visibilityState', { value: visibility, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
  await hide('hidden');
  const kept = await page.evaluate(() => localStorage.getItem('kova.partida'));
  assert.match(kept, /^SAVEFILE:12:kova-partida\nVERSION:1:3\nMODE:7:COLORES\n.*\nCHECK:8:[0-9A-F]{8}\n$/s);
  assert.equal(await page.isHidden('#kept-note'), true);
  await hide('visible');
  assert.equal(await page.evaluate(() => localStorage.getItem('kova.partida')), null, 'dropped when shown again');
  // Fill the storage, then hide the page again: the note, and kova.txt as it was.
  await page.evaluate(() => {
    localStorage.setItem('kova.txt', 'antes\r\n');
    const chunk = 'x'.repeat(1 << 20);
    for (let i = 0; ; i++) {
      try {
        localStorage.setItem(`relleno${i}`, chunk);
      } catch (error) {
        break;
      }
    }
    for (let size = 1 << 19; size > 0; size >>= 1) {
      try {
        localStorage.setItem(`relleno-${size}`, 'x'.repeat(size));
      } catch (error) {
        // that much did not fit
      }
    }
  });
  await press(page, 'ArrowLeft');
  await hide('hidden');
  assert.equal(await page.isVisible('#kept-note'), true);
  assert.equal(await page.evaluate(() => localStorage.getItem('kova.partida')), null);
  assert.equal(await page.evaluate(() => localStorage.getItem('kova.txt')), 'antes\r\n');
  await page.evaluate(() => localStorage.clear());
  assert.deepEqual(errors, []);
  await page.close();
});
