// Hints in the browser, played as a player would: the page's control turns them on, COLORES
// and NUMEROS are played to the solved banner by following the hints alone, every distance
// one less than the one before; the first NUMEROS hint comes at once from the search, with
// no long task on the page's thread, and is kova-solve's and the table's; the tables kept
// in the browser's storage are loaded again, or rebuilt when damaged.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import {
  TABLES_WAIT_MS, hasText, openAtMenu as openSiteAtMenu, pictureRows, readScreen, run, siteAndBrowser, startGame, waitForProgram, waitForScreen,
} from './support.mjs';

const ARROWS = { 0x18: 'ArrowUp', 0x19: 'ArrowDown', 0x1a: 'ArrowRight', 0x1b: 'ArrowLeft' };

const site = siteAndBrowser();

const panel = (screen, row) => screen.text(row, 60, 21).trimEnd();

const openAtMenu = (context, args) => openSiteAtMenu(context, site.server.url, args);

// Where the page's tables of a puzzle came from: 'built' or 'storage', one a table.
const origins = (page, colours) => page.evaluate((puzzle) => window.kovaHints.tables.origins(puzzle), colours ? 1 : 0);

// Presses P and waits for the answer: the distance on row 10, the arrow to press on row 11.
// `notes` collects what the panel said while the tables were being got ready.
async function askHint(page, notes = []) {
  await page.keyboard.press('p');
  const screen = await waitForScreen(page, 80, (shown) => {
    if (panel(shown, 10) === 'calculando...') notes.push(panel(shown, 11));
    return panel(shown, 10).startsWith('faltan ');
  }, 'a hint', TABLES_WAIT_MS);
  const distance = Number(panel(screen, 10).slice('faltan '.length));
  const key = ARROWS[screen.cell(11, 66).code];
  assert.ok(key, `row 11 names a key: ${JSON.stringify(panel(screen, 11))}`);
  return { distance, key, screen };
}

// Follows the hints to the solved banner; each hint must be exactly one move closer.
async function playByHints(page, first) {
  let { distance, key } = first;
  for (let moves = distance; moves > 0; moves--) {
    await page.keyboard.press(key);
    if (moves === 1) break;
    await waitForScreen(page, 80, (screen) => panel(screen, 10) === '', 'the hint cleared by the move');
    const next = await askHint(page);
    assert.equal(next.distance, moves - 1, 'each move of the hints brings the goal one move closer');
    ({ key } = next);
  }
  await waitForScreen(page, 80, (screen) => hasText(screen, 'R E S U E L T O'), 'the solved banner');
}


test('the control turns hints on; COLORES is played to the banner by its hints alone', async () => {
  const context = await site.browser.newContext();
  try {
    const { page, errors } = await openAtMenu(context);
    const control = page.locator('#hints');
    assert.equal(await control.textContent(), 'Pistas: no');
    await control.click();
    assert.equal(await control.textContent(), 'Pistas: sí');
    assert.deepEqual(new URL(page.url()).searchParams.getAll('arg'), ['--no-title', '--pistas']);

    const screen = await startGame(page, true);
    assert.equal(screen.text(16, 60, 5), 'Pista');
    const notes = [];
    const first = await askHint(page, notes);
    assert.ok(first.distance > 0);
    await playByHints(page, first);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('the control in the middle of a game: the P key comes at once and hints in that game, said to a screen reader too', async () => {
  const context = await site.browser.newContext();
  try {
    const { page, errors } = await openAtMenu(context);
    await startGame(page, true);
    await page.keyboard.press('p');
    await waitForProgram(page);
    assert.equal(panel(await readScreen(page, 80), 10), '', 'no hints yet: P does nothing');

    await page.locator('#hints').click();
    await waitForScreen(page, 80, (screen) => screen.text(16, 60, 5) === 'Pista', 'the P key on the panel');
    assert.match(await page.locator('#twin-news').textContent(), /^Pistas: sí\. La tecla P da una pista/);
    const first = await askHint(page);
    assert.ok(first.distance > 0, 'a hint for the game in progress');

    // Off again: the key goes with the hint, and P does nothing.
    await page.locator('#hints').click();
    await waitForScreen(page, 80, (screen) => screen.text(16, 60, 5) === '     ' && panel(screen, 10) === '', 'the key and the hint gone');
    assert.equal(await page.locator('#twin-news').textContent(), 'Pistas: no.');
    await page.keyboard.press('p');
    await waitForProgram(page);
    assert.equal(panel(await readScreen(page, 80), 10), '');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// The key of the first move of kova-solve's solution of the screen's position, and its length.
async function solveWithKovaSolve(solver, screen, cache) {
  const output = await run('sh', ['-c', `printf '%s\\n' "$@" | "${solver}" --grid -`, 'grid', ...pictureRows(screen)],
                           { env: { ...process.env, XDG_CACHE_HOME: cache } });
  const distance = Number(/^Movimientos hasta la posici\u00f3n ordenada: (\d+)$/m.exec(output)[1]);
  const first = output.trimEnd().split('\n').at(-1).split(' ').filter(Boolean)[0];
  return { distance, key: { 'x-': 'ArrowLeft', 'x+': 'ArrowRight', 'y+': 'ArrowUp', 'y-': 'ArrowDown' }[first] };
}

test('NUMEROS hints at once from the search, then from the table: the same answers, kova-solve\'s, to the banner', async (t) => {
  const terminal = process.env.KOVA_TERMINAL;
  const solver = process.env.KOVA_SOLVE ?? (terminal && join(dirname(terminal), 'kova-solve'));
  const context = await site.browser.newContext();
  const cache = mkdtempSync(join(tmpdir(), 'kova-hints-web-'));
  try {
    await context.addInitScript(() => {
      window.kovaLongTasks = [];
      new PerformanceObserver((list) => window.kovaLongTasks.push(...list.getEntries().map((task) => ({
        start: task.startTime, duration: task.duration })))).observe({ type: 'longtask', buffered: true });
    });
    const { page, errors } = await openAtMenu(context, ['--pistas']);
    const dealt = await startGame(page, false);
    const asked = await page.evaluate(() => performance.now());
    const first = await askHint(page);
    const answered = await page.evaluate(() => performance.now());
    assert.deepEqual(await origins(page, false), [], 'the first hint came before the table');
    const long = await page.evaluate(({ from, to }) => window.kovaLongTasks.filter((task) => task.start + task.duration > from && task.start < to),
                                     { from: asked, to: answered });
    assert.deepEqual(long, [], 'no long task on the page\'s thread during the first hint');
    if (solver) {
      const solved = await solveWithKovaSolve(solver, dealt, cache);
      assert.deepEqual({ distance: first.distance, key: first.key }, solved, 'the first hint is kova-solve\'s');
    } else {
      t.diagnostic('KOVA_SOLVE (or KOVA_TERMINAL) not set: the first hint is not checked against kova-solve');
    }

    // Once the table has come, P on the same position: the table's hint is the search's.
    await page.waitForFunction(() => window.kovaHints.tables.poll(0) !== 0, null, { timeout: TABLES_WAIT_MS });
    await page.keyboard.press('p');
    await page.waitForFunction(() => window.kovaHints.tables.poll(0) === 2);
    const fromTable = await askHint(page);
    assert.deepEqual(await origins(page, false), ['built']);
    assert.deepEqual({ distance: fromTable.distance, key: fromTable.key }, { distance: first.distance, key: first.key });
    await playByHints(page, first);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
    rmSync(cache, { recursive: true, force: true });
  }
});

test('a page that cannot start the tables\' worker says there are no hints, and P beeps', async () => {
  const context = await site.browser.newContext();
  try {
    await context.addInitScript(() => {
      window.Worker = function () { throw new Error('no workers here'); };
    });
    const { page, errors, beeps } = await openAtMenu(context, ['--pistas']);
    await startGame(page, true);
    await page.keyboard.press('p');
    await waitForScreen(page, 80, (screen) => panel(screen, 10) === 'sin tablas de pistas', 'the note on the panel');
    await page.keyboard.press('p');  // asked again: the same note and another beep
    await page.waitForFunction(() => window.kovaBeeps >= 2);
    assert.equal(await beeps(), 2);
    assert.equal(panel(await readScreen(page, 80), 10), 'sin tablas de pistas');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// Flips one byte of the table `name` kept in the page's IndexedDB.
function damageStoredTable(page, name) {
  return page.evaluate((table) => new Promise((resolve, reject) => {
    const open = indexedDB.open('kova-tablas');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction('tablas', 'readwrite').objectStore('tablas');
      const read = store.get(table);
      read.onsuccess = () => {
        const bytes = new Uint8Array(read.result);
        bytes[bytes.length >> 1] ^= 0x40;
        const write = store.put(bytes.buffer, table);
        write.onsuccess = () => resolve(true);
        write.onerror = () => reject(write.error);
      };
      read.onerror = () => reject(read.error);
    };
  }), name);
}


test('a later visit loads the tables from storage; a damaged one is built again, never used', async () => {
  const context = await site.browser.newContext();
  try {
    // The first visit builds the COLORES table and keeps it; the second loads it.
    let kova = await openAtMenu(context, ['--pistas']);
    await startGame(kova.page, true);
    await askHint(kova.page);
    assert.deepEqual(await origins(kova.page, true), ['built']);
    await kova.page.close();
    kova = await openAtMenu(context, ['--pistas']);
    await startGame(kova.page, true);
    await askHint(kova.page);
    assert.deepEqual(await origins(kova.page, true), ['storage']);

    // Damaged in storage, it is built again, and the hints are as exact as before.
    await damageStoredTable(kova.page, 'colores');
    await kova.page.close();
    kova = await openAtMenu(context, ['--pistas']);
    await startGame(kova.page, true);
    const first = await askHint(kova.page);
    assert.deepEqual(await origins(kova.page, true), ['built']);
    await playByHints(kova.page, first);
    assert.deepEqual(kova.errors, []);
  } finally {
    await context.close();
  }
});
