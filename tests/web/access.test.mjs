// The options for players who see the screen another way, in the browser: COLORES's marks
// with ?arg=--simbolos, legible text with ?arg=--contraste, and a browser set to reduce
// motion: the program is given --sin-parpadeo, the title stands still and the comment
// prompt's mark stays shown.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  hasText, openAtMenu, openKova, openStudy, readScreen, startGame, waitForScreen, siteAndBrowser,
} from './support.mjs';

const site = siteAndBrowser();

test('--simbolos marks the colour groups and their patches', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url, ['--simbolos']);
  const screen = await startGame(page, true);
  // Spades on blue, diamonds on brown, hearts on red in white; clubs on green in black.
  const patches = [[8, 16, 6, 15, 1], [8, 34, 4, 15, 6], [17, 16, 3, 15, 4], [17, 34, 5, 0, 2]];
  for (const [row, column, code, fg, bg] of patches) {
    for (const at of [column, column + 1]) assert.deepEqual(screen.cell(row, at), { code, fg, bg }, `patch at ${row},${at}`);
  }
  // The label places of the 6 x 6 field: the twelve pieces and, in the corners, the patches.
  let marked = 0;
  for (let row = 5; row <= 20; row += 3) {
    for (let column = 10; column <= 40; column += 6) {
      const cell = screen.cell(row, column);
      if ([3, 4, 5, 6].includes(cell.code)) marked++;
    }
  }
  assert.equal(marked, 16, 'every piece and every patch carries a mark');
  assert.deepEqual(errors, []);
  await page.close();
});

test('--contraste shows the hot keys in white', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url, ['--contraste']);
  const screen = await startGame(page, false);
  assert.deepEqual(screen.cell(13, 60), { code: 'A'.charCodeAt(0), fg: 15, bg: 1 });
  assert.deepEqual(screen.cell(7, 60), { code: 'o'.charCodeAt(0), fg: 15, bg: 1 });
  assert.equal(screen.cell(13, 61).fg, 7);
  assert.deepEqual(errors, []);
  await page.close();
});

// The prompt's mark, sampled for `ms`: how often it was seen and how often not.
async function sampleMark(page, ms) {
  const seen = { shown: 0, hidden: 0 };
  const end = Date.now() + ms;
  while (Date.now() < end) {
    const screen = await readScreen(page, 80);
    if (screen.cell(23, 14).code === 0x5f) seen.shown++;
    else seen.hidden++;
    await new Promise((resolve) => setTimeout(resolve, 40));
  }
  return seen;
}

async function openPrompt(page) {
  await openStudy(page);
  await page.keyboard.press('g');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador:'), 'the comment prompt');
}

test('reduced motion: a still title and a steady prompt mark', async () => {
  const context = await site.browser.newContext({ reducedMotion: 'reduce' });
  const { page, errors } = await openKova(context, site.server.url);
  const caption = (screen) => screen.cells.findIndex((_, row) => /K O V A/.test(screen.text(row + 1)));
  const first = await waitForScreen(page, 40, (screen) => caption(screen) >= 0, 'the title');
  const at = first.text(caption(first) + 1);
  // Read again while the title lasts (it gives way to the menu after its hold, which a
  // loaded machine may reach soon after the first look).
  const looks = [at];
  for (const until = Date.now() + 800; Date.now() < until; ) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    const later = await readScreen(page, 40);
    if (later.text(14, 17, 3) === 'FIN') break;
    looks.push(later.text(caption(first) + 1));
  }
  assert.ok(looks.length >= 2, 'the title was seen only once');
  assert.deepEqual(looks, looks.map(() => at), 'the title stands still');
  assert.ok((await page.evaluate(() => window.Module.arguments)).includes('--sin-parpadeo'));
  await waitForScreen(page, 40, (screen) => screen.text(14, 17, 3) === 'FIN', 'the menu');
  await openPrompt(page);
  const seen = await sampleMark(page, 1200);
  assert.equal(seen.hidden, 0, `the mark blinks: ${JSON.stringify(seen)}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('without reduced motion the prompt mark blinks', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url);
  await openPrompt(page);
  const seen = await sampleMark(page, 1200);
  assert.ok(seen.hidden > 0 && seen.shown > 0, `the mark does not blink: ${JSON.stringify(seen)}`);
  assert.deepEqual(errors, []);
  await page.close();
});
