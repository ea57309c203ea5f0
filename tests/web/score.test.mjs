// The score in the browser: ?arg=--marcador shows the moves and the time on the panel; a
// NUMEROS deal solved with kova-solve's moves (and two more) on an empty storage shows
// kova-solve's optimum beside the banner, from the search alone (with hints off no hint
// table is got ready or kept), and the game's line is kept in the page's history.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { TABLES_WAIT_MS, hasText, openAtMenu, pictureRows, run, siteAndBrowser, startGame, waitForScreen } from './support.mjs';

const KEYS = { 'x-': 'ArrowLeft', 'x+': 'ArrowRight', 'y+': 'ArrowUp', 'y-': 'ArrowDown' };

const site = siteAndBrowser();
const panel = (screen, row) => screen.text(row, 60, 21).trimEnd();


test('NUMEROS with the score: kova-solve\'s optimum beside the banner, the game in the history', async (t) => {
  const terminal = process.env.KOVA_TERMINAL;
  const solver = process.env.KOVA_SOLVE ?? (terminal && join(dirname(terminal), 'kova-solve'));
  if (!solver) {
    t.skip('KOVA_SOLVE (or KOVA_TERMINAL) not set: no solver to play the deal with');
    return;
  }
  const context = await site.browser.newContext();
  const cache = mkdtempSync(join(tmpdir(), 'kova-score-web-'));
  try {
    const { page, errors, beeps } = await openAtMenu(context, site.server.url, ['--marcador']);
    const dealtAt = Date.now();
    const dealt = await startGame(page, false);
    assert.equal(panel(dealt, 2), 'movimientos 0');
    assert.equal(panel(dealt, 3), 'tiempo 0:00');
    const output = await run('sh', ['-c', `printf '%s\\n' "$@" | "${solver}" --grid -`, 'grid', ...pictureRows(dealt)],
                             { env: { ...process.env, XDG_CACHE_HOME: cache } });
    const moves = output.trimEnd().split('\n').at(-1).split(' ').filter(Boolean);
    // The clock goes on by itself (kova-solve may have taken a while to build its tables).
    await waitForScreen(page, 80, (screen) => /^tiempo \d+:\d\d$/.test(panel(screen, 3)) && panel(screen, 3) !== 'tiempo 0:00',
                        'the clock going on');
    for (const key of ['ArrowLeft', 'ArrowRight', ...moves.map((move) => KEYS[move])]) await page.keyboard.press(key);
    await waitForScreen(page, 80, (screen) => hasText(screen, 'R E S U E L T O'), 'the solved banner');
    const solved = await waitForScreen(page, 80, (screen) => /^m\xa1nimo \d+/.test(panel(screen, 22)),
                                       'the optimum', TABLES_WAIT_MS);
    t.diagnostic(`deal to the optimum shown: ${Date.now() - dealtAt} ms (empty storage, the search alone)`);
    assert.equal(panel(solved, 2), `movimientos ${moves.length + 2}`);
    assert.equal(panel(solved, 22), `m\xa1nimo ${moves.length} (+2)`);
    assert.equal(panel(solved, 24), 'resueltas 1');
    const [, minutes, secondsPart] = /^tiempo (\d+):(\d\d)$/.exec(panel(solved, 3));
    const seconds = Number(minutes) * 60 + Number(secondsPart);
    const code = /partida (\S+)/.exec(panel(dealt, 4))[1];
    const history = await page.evaluate(() => localStorage.getItem('kova.historial'));
    const line = new RegExp(`^fecha,juego,partida,origen,minimo,movimientos,tiempo_ms,pistas,resuelta\r\n` +
      `\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ,NUMEROS,${code},azar,${moves.length},${moves.length + 2},(\\d+),0,si\r\n$`).exec(history);
    assert.ok(line, history);
    assert.equal(Math.floor(Number(line[1]) / 1000), seconds, 'the time shown');
    assert.equal(await page.evaluate(() => localStorage.getItem('kova.marcador')), null, '1.3.0\'s results are never written');
    assert.equal(await page.evaluate(() => window.kovaHints.tables.requested(0)), false, 'no hint table asked for');
    // (The history's appends keep their serial numbers in a database of the page's own.)
    const databases = await page.evaluate(async () => (await indexedDB.databases()).map((db) => db.name));
    assert.deepEqual(databases.filter((name) => name !== 'kova'), [], 'no table kept');
    assert.equal(await beeps(), 0);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    rmSync(cache, { recursive: true, force: true });
  }
});

test('the "Marcador" control turns the score on from the next game and is remembered', async () => {
  const context = await site.browser.newContext();
  try {
    let { page, errors } = await openAtMenu(context, site.server.url);
    assert.equal(await page.getAttribute('#score', 'aria-pressed'), 'false');
    let game = await startGame(page, true);
    assert.equal(panel(game, 2), '', 'no score without the control');
    await page.click('#score');
    assert.equal(await page.getAttribute('#score', 'aria-pressed'), 'true');
    assert.equal(await page.textContent('#score'), 'Marcador: s\u00ed');
    await page.keyboard.press('Escape');
    await waitForScreen(page, 40, (screen) => screen.text(14, 17, 3) === 'FIN', 'the main menu');
    game = await startGame(page, true);
    assert.equal(panel(game, 2), 'movimientos 0', 'the next game shows the score');
    assert.deepEqual(errors, []);
    await page.close();

    ({ page, errors } = await openAtMenu(context, site.server.url));
    assert.equal(await page.getAttribute('#score', 'aria-pressed'), 'true', 'remembered');
    game = await startGame(page, false);
    assert.equal(panel(game, 3), 'tiempo 0:00');
    await page.click('#score');
    assert.equal(await page.evaluate(() => localStorage.getItem('kova.marcador.activo')), null);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
