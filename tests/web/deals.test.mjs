// Deals named in the page's address, as the terminal's --partida and --distancia: the board
// of ?partida=CODE is the position kova-solve gives for that code, a mistyped code shows the
// terminal's message, and a ?distancia=N deal lies exactly N moves away by kova-solve.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { menuShown, openKova, pictureRows, run, siteAndBrowser, startGame, waitForScreen } from './support.mjs';

const TABLE_TIMEOUT = 90000;  // the NUMEROS table takes some ten seconds to build here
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

test('?partida=CODE deals that position at once; Esc leads to the menu; a mistyped code is refused', async (t) => {
  const code = solver ? (await solve('--codigo x+ y+ x- y- x-')).trim() : '3KRG-XKF4';
  const context = await site.browser.newContext();
  try {
    const { page, errors } = await openKova(context, `${site.server.url}?arg=--no-title&partida=${code.toLowerCase()}`);
    const screen = await waitForScreen(page, 80, gameShown, 'the deal', 30000);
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
    assert.deepEqual(errors, []);

    const typo = await openKova(context, `${site.server.url}?partida=${code.slice(0, 8)}Z`);
    await typo.page.waitForSelector('#message', { state: 'visible' });
    assert.match(await typo.page.textContent('#message'), /c\u00f3digo de partida.*no es v\u00e1lido/);
  } finally {
    await context.close();
  }
});

test('?distancia=N deals NUMEROS exactly N moves from the goal, by kova-solve', async (t) => {
  const distance = 1 + Math.floor(Math.random() * 44);
  const context = await site.browser.newContext();
  try {
    const { page, errors } = await openKova(context, `${site.server.url}?arg=--no-title&distancia=${distance}`);
    await waitForScreen(page, 40, menuShown, 'the main menu', 30000);
    // The ordered cross stands until the tables are there; then the deal, and the note goes.
    const ordered = pictureRows(await startGame(page, false)).join();
    const screen = await waitForScreen(page, 80, (shown) => gameShown(shown) && shown.text(10, 60, 13) !== 'calculando...' &&
                                       pictureRows(shown).join() !== ordered, 'the deal', TABLE_TIMEOUT);
    if (solver) {
      const output = await solve('--grid -', pictureRows(screen));
      assert.match(output, new RegExp(`^Movimientos hasta la posici\u00f3n ordenada: ${distance}$`, 'm'), `distance ${distance}`);
    } else {
      t.diagnostic('KOVA_SOLVE (or KOVA_TERMINAL) not set: the distance is not checked against kova-solve');
    }
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('"Partida del día" deals the day\'s NUMEROS position, as kova-solve --partida hoy gives it', async (t) => {
  const context = await site.browser.newContext();
  try {
    const { page, errors } = await openKova(context, `${site.server.url}?arg=--no-title&idioma=es`);
    await waitForScreen(page, 40, menuShown, 'the menu', 30000);
    const link = page.locator('#today');
    assert.equal(await link.textContent(), 'Partida del día');
    assert.equal(await link.getAttribute('href'), `${site.server.url}?partida=hoy&idioma=es`);
    await Promise.all([page.waitForNavigation(), link.click()]);
    // The title, then the menu, whose choice picks the puzzle.
    await page.keyboard.press('Escape');
    await waitForScreen(page, 40, menuShown, 'the menu after the title', 30000);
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
    const again = await waitForScreen(named.page, 80, gameShown, 'the deal by its code', 30000);
    assert.deepEqual(pictureRows(again), pictureRows(screen));
    assert.deepEqual([...errors, ...named.errors], []);
  } finally {
    await context.close();
  }
});
