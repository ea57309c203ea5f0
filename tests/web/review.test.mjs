// The review of a solve on the page: with the score, R on the solved banner opens it; its
// marks fall on the moves after which kova-solve finds the cross no closer, its totals are
// the moves made and kova-solve's optimum, the text twin reads it; "Compartir" after the
// solve gives the review's link (?partida=CODE&jugadas=MOVES), which opens the same review.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { TABLES_WAIT_MS, hasText, openKova, run, siteAndBrowser, waitForScreen } from './support.mjs';

const KEYS = { 'x-': 'ArrowLeft', 'x+': 'ArrowRight', 'y+': 'ArrowUp', 'y-': 'ArrowDown' };
const REVERSE = { 'x-': 'x+', 'x+': 'x-', 'y+': 'y-', 'y-': 'y+' };

const site = siteAndBrowser();
const panel = (screen, row) => screen.text(row, 60, 21).trimEnd();
const rows = (screen, count) => Array.from({ length: count }, (_, row) => screen.text(row + 1));

test('a solve reviewed on the page, and the link of its review', async (t) => {
  const terminal = process.env.KOVA_TERMINAL;
  const solver = process.env.KOVA_SOLVE ?? (terminal && join(dirname(terminal), 'kova-solve'));
  if (!solver) {
    t.skip('KOVA_SOLVE (or KOVA_TERMINAL) not set: no solver to play the deal with');
    return;
  }
  const cache = mkdtempSync(join(tmpdir(), 'kova-review-web-'));
  // kova-solve's last line (a solve, or the code): empty for the ordered cross.
  const solve = async (...args) =>
    (await run(solver, args, { env: { ...process.env, XDG_CACHE_HOME: cache } })).replace(/\n$/, '').split('\n').at(-1);
  const context = await site.browser.newContext();
  try {
    // A COLORES deal, kova-solve's solve of it, and the same with a detour after its first
    // move; kova-solve's distance after every move played.
    const code = await solve('--colours', '--code', 'x+', 'y+', 'x-', 'y-', 'x-', 'y+', 'x+', 'y-');
    const optimal = (await solve('--deal', code)).split(' ');
    const toDeal = optimal.map((move) => REVERSE[move]).reverse();
    let x = 1;
    for (const move of [...toDeal, optimal[0]]) x += move === 'x+' ? 1 : move === 'x-' ? -1 : 0;
    const detour = x < 2 ? 'x+' : 'x-';
    const played = [optimal[0], detour, REVERSE[detour], ...optimal.slice(1)];
    const distances = [];
    for (let k = 0; k <= played.length; k++) {
      distances.push((await solve('--colours', ...toDeal, ...played.slice(0, k))).split(' ').filter(Boolean).length);
    }
    const marked = played.map((_, k) => k + 1).filter((k) => distances[k] >= distances[k - 1]);

    await context.addInitScript(() => { navigator.share = async (data) => { window.kovaShared = data.url; }; });
    const { page, errors } = await openKova(context, `${site.server.url}?arg=--marcador&partida=${code}`);
    await waitForScreen(page, 80, (screen) => panel(screen, 2) === 'movimientos 0', 'the deal');
    for (const move of played) await page.keyboard.press(KEYS[move]);
    await waitForScreen(page, 80, (screen) => hasText(screen, 'R E S U E L T O'), 'the solved banner');
    const banner = await waitForScreen(page, 80, (screen) => panel(screen, 22) === `m\xa1nimo ${optimal.length} (+2)`,
                                       'the optimum', TABLES_WAIT_MS);
    assert.equal(panel(banner, 10), 'Repaso');
    await page.keyboard.press('r');
    const totals = `movimientos ${played.length}   m\xa1nimo ${optimal.length} (+2)   no acercan ${marked.length}`;
    const reviewed = await waitForScreen(page, 80, (screen) => screen.text(24).includes(totals), 'the review', TABLES_WAIT_MS);
    assert.match(reviewed.text(24), /tiempo \d+:\d\d/);
    assert.equal(panel(reviewed, 4), `COLORES ${code}`);
    const width = Math.min(3, Math.floor(50 / (played.length + 1)));
    for (let k = 1; k <= played.length; k++) {
      const under = reviewed.text(19, 7 + width * k + Math.floor(width / 2), 1);
      assert.equal(under, marked.includes(k) ? '\x1e' : ' ', `the mark under move ${k} (distances ${distances})`);
    }
    const twin = await page.locator('#twin-screen').textContent();
    assert.match(twin, /Repaso de COLORES/);
    assert.match(twin, new RegExp(`movimientos ${played.length}, mínimo ${optimal.length} \\(\\+2\\), no acercan ${marked.length}`));

    await page.locator('#share').click();
    const link = await page.waitForFunction(() => window.kovaShared).then((handle) => handle.jsonValue());
    assert.equal(link, `${site.server.url}?partida=${code}&jugadas=${played.join('')}`);
    const shared = await openKova(context, link);
    const again = await waitForScreen(shared.page, 80, (screen) => screen.text(24).includes(totals), 'the shared review', TABLES_WAIT_MS);
    assert.deepEqual(rows(again, 23), rows(reviewed, 23), 'the link shows the same review');
    assert.doesNotMatch(again.text(24), /tiempo/, 'a link has no time');
    assert.deepEqual([...errors, ...shared.errors], []);
  } finally {
    await context.close();
    rmSync(cache, { recursive: true, force: true });
  }
});

test('a review link that cannot be played says why above the menu, and the address drops it', async () => {
  const context = await site.browser.newContext();
  try {
    const { page, errors } = await openKova(context, `${site.server.url}?partida=3MYG-54JA&jugadas=x+y-`);
    await waitForScreen(page, 40, (screen) => screen.text(14, 17, 3) === 'FIN', 'the main menu');
    assert.match(await page.locator('#address-note').textContent(),
                 /los movimientos no resuelven la partida 3MYG-54JA: el código y los movimientos no casan/);
    assert.equal(new URL(page.url()).search, '');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
