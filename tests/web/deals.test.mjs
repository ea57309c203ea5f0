// Deals named in the page's address, as the terminal's --partida and --distancia: the board
// of ?partida=CODE is the position kova-solve gives for that code, dealt without the title;
// a mistyped code is said in an alert over the menu; a ?distancia=N deal lies exactly N
// moves away by kova-solve, the farthest too.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { TABLES_WAIT_MS, menuShown, openKova, pictureRows, run, siteAndBrowser, startGame, waitForScreen } from './support.mjs';

const site = siteAndBrowser();
const terminal = process.env.KOVA_TERMINAL;
const solver = process.env.KOVA_SOLVE ?? (terminal && join(dirname(terminal), 'kova-solve'));


async function solve(args, input = []) {
  const cache = mkdtempSync(join(tmpdir(), 'kova-deals-web-'));
  try {
    return await run('sh', ['-c', `printf '%s\\n' "$@" | "${solver}" ${args}`, 'rows', ...input],
                     { env: { ...process.env, XDG_CACHE_HOME: cache } });
  } finally {
    rmSync(cache, { recursive: true, force: true });
  }
}

const gameShown = (screen) => screen.text(8, 60, 7) === 'NUMEROS';

// Records, from the page's start, each state of the program that data-program tells:
// 'pausing' is the title's.
async function recordStates(context) {
  await context.addInitScript(() => {
    window.kovaStates = [];
    document.addEventListener('DOMContentLoaded', () => {
      const canvas = document.getElementById('screen');
      new MutationObserver(() => window.kovaStates.push(canvas.dataset.program)).observe(canvas, { attributeFilter: ['data-program'] });
    });
  });
}
const states = (page) => page.evaluate(() => window.kovaStates);
// The program came to wait for a key without a pause of the title on the way.
const straightIn = (seen) => seen.includes('waiting') && !seen.includes('pausing');

test('?partida=CODE deals that position at once, without the title; Esc leads to the menu', async (t) => {
  const code = solver ? (await solve('--codigo x+ y+ x- y- x-')).trim() : '3KRG-XKF4';
  const context = await site.browser.newContext();
  try {
    await recordStates(context);
    const { page, errors } = await openKova(context, `${site.server.url}?partida=${code.toLowerCase()}`);
    const screen = await waitForScreen(page, 80, gameShown, 'the deal');
    assert.ok(straightIn(await states(page)), `no title: ${await states(page)}`);
    if (solver) {
      const picture = (await solve(`--partida ${code}`)).split('\n').slice(1, 7);
      assert.deepEqual(pictureRows(screen), picture);
    } else {
      t.diagnostic('KOVA_SOLVE (or KOVA_TERMINAL) not set: the position is not checked against kova-solve');
    }
    await page.keyboard.press('Escape');
    await waitForScreen(page, 40, menuShown, 'the menu');
    // The page can ask for the code of the last deal, to share it or deal it again.
    assert.equal(await page.evaluate(() => {
      let text = '';
      for (let at = window.Module._kova_web_deal_code(); window.Module.HEAPU8[at]; at++) text += String.fromCharCode(window.Module.HEAPU8[at]);
      return text;
    }), code);
    // A plain visit plays the title as ever.
    const plain = await openKova(context, site.server.url);
    await waitForScreen(plain.page, 40, menuShown, 'the menu after the title');
    assert.ok((await states(plain.page)).includes('pausing'), 'the title played');
    assert.deepEqual([...errors, ...plain.errors], []);
  } finally {
    await context.close();
  }
});

test('a mistyped ?partida= code: an alert that names the fault, the menu at once as the way on', async () => {
  const context = await site.browser.newContext();
  try {
    await recordStates(context);
    // I is no character of the codes.
    const { page, errors } = await openKova(context, `${site.server.url}?partida=3KRG-XKFI&idioma=es`);
    await waitForScreen(page, 40, menuShown, 'the menu');
    const alert = page.getByRole('alert');
    assert.equal(await alert.count(), 1);
    const said = await alert.textContent();
    assert.match(said, /^No se puede jugar la partida del enlace: el c\u00f3digo de partida \u00ab3KRG-XKFI\u00bb lleva \u00abI\u00bb/);
    assert.match(said, /Elige un juego en el men\u00fa\.$/);
    assert.ok(await page.locator('#address-note').isVisible());
    // No command-line advice, and no title: the menu takes keys at once.
    assert.doesNotMatch(await page.locator('body').innerText(), /--help|Pruebe/);
    assert.ok(await page.locator('#message').isHidden());
    assert.ok(straightIn(await states(page)), 'no title');
    // The address drops the code: a reload plays as ever.
    assert.deepEqual([...new URL(page.url()).searchParams.keys()], ['idioma']);
    // The way on: a game; the alert goes with it.
    await startGame(page, false);
    await page.waitForFunction(() => document.getElementById('address-note').hidden);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('?distancia=N deals NUMEROS exactly N moves from the goal, by kova-solve; the farthest from their fetched list', async (t) => {
  // Any distance, then one of the farthest two, whose positions the page fetches when asked.
  const distances = [1 + Math.floor(Math.random() * 44), 43 + Math.floor(Math.random() * 2)];
  const context = await site.browser.newContext();
  try {
    for (const distance of distances) {
      const { page, errors } = await openKova(context, `${site.server.url}?arg=--no-title&distancia=${distance}`);
      await waitForScreen(page, 40, menuShown, 'the main menu');
      // The ordered cross stands until the tables are there; then the deal, and the note goes.
      const ordered = pictureRows(await startGame(page, false)).join();
      const screen = await waitForScreen(page, 80, (shown) => gameShown(shown) && shown.text(10, 60, 13) !== 'calculando...' &&
                                         pictureRows(shown).join() !== ordered, 'the deal', TABLES_WAIT_MS);
      if (solver) {
        const output = await solve('--grid -', pictureRows(screen));
        assert.match(output, new RegExp(`^Movimientos hasta la posici\u00f3n ordenada: ${distance}$`, 'm'), `distance ${distance}`);
      } else {
        t.diagnostic('KOVA_SOLVE (or KOVA_TERMINAL) not set: the distance is not checked against kova-solve');
      }
      assert.deepEqual(errors, []);
      await page.close();
    }
  } finally {
    await context.close();
  }
});

test('"Partida del día" deals the day\'s NUMEROS position, as kova-solve --partida hoy gives it', async (t) => {
  const context = await site.browser.newContext();
  try {
    await recordStates(context);
    const { page, errors } = await openKova(context, `${site.server.url}?arg=--no-title&idioma=es`);
    await waitForScreen(page, 40, menuShown, 'the menu');
    const link = page.locator('#today');
    assert.equal(await link.textContent(), 'Partida del día');
    assert.equal(await link.getAttribute('href'), `${site.server.url}?partida=hoy&idioma=es`);
    await Promise.all([page.waitForNavigation(), link.click()]);
    // Straight to the menu, without the title: its choice picks the puzzle.
    await waitForScreen(page, 40, menuShown, 'the menu');
    assert.ok(straightIn(await states(page)), `no title: ${await states(page)}`);
    const screen = await startGame(page, false);
    const code = await page.evaluate(() => {
      let text = '';
      for (let at = window.Module._kova_web_deal_code(); window.Module.HEAPU8[at]; at++) text += String.fromCharCode(window.Module.HEAPU8[at]);
      return text;
    });
    if (solver) {
      const picture = (await solve('--partida hoy')).split('\n').slice(1, 7);
      assert.deepEqual(pictureRows(screen), picture);
    } else {
      t.diagnostic('KOVA_SOLVE (or KOVA_TERMINAL) not set: the position is not checked against kova-solve');
    }
    // The same deal as its code names.
    const named = await openKova(context, `${site.server.url}?arg=--no-title&partida=${code}`);
    const again = await waitForScreen(named.page, 80, gameShown, 'the deal by its code');
    assert.deepEqual(pictureRows(again), pictureRows(screen));
    assert.deepEqual([...errors, ...named.errors], []);
  } finally {
    await context.close();
  }
});
