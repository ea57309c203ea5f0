// The browser's hint figures, measured in headless Chromium against the built site (a
// benchmark, not a test): page weight at load with hints on, P to the first COLORES and
// NUMEROS hint on an empty storage and from storage, P to a later hint drawn, keys while
// the NUMEROS table is built, and the memory of the page's processes once it is in use.
//
//   node tests/web/measure-hints.mjs        (KOVA_SITE: the site, default build-web/site)
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { launchBrowser, menuShown, openAtMenu, serveSite, startGame, waitForScreen } from './support.mjs';

const LATER_HINTS = 20;
const panel = (screen, row) => screen.text(row, 60, 21).trimEnd();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const max = (values) => Math.max(...values);
const ms = (value) => `${value.toFixed(1)} ms`;

// Resident memory of this run's Chromium renderer processes (the page and its worker live
// there): the descendants of this node process only, not other browsers on the machine.
function rendererMegabytes() {
  const parents = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      parents.set(Number(pid), Number(readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ')[1]));
    } catch {
      // the process ended meanwhile
    }
  }
  const ours = (pid) => {
    for (let at = pid; at > 1; at = parents.get(at) ?? 1) if (at === process.pid) return true;
    return false;
  };
  const field = (text, name) => Number(new RegExp(`${name}:\\s+(\\d+)`).exec(text)[1]);
  const processes = [];
  for (const pid of parents.keys()) {
    try {
      if (!ours(pid) || !readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      const memory = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      processes.push({ pid, rss: field(memory, 'Rss') / 1024, pss: field(memory, 'Pss') / 1024,
                       private: (field(memory, 'Private_Clean') + field(memory, 'Private_Dirty')) / 1024 });
    } catch {
      // the process ended meanwhile
    }
  }
  return processes;
}

// P to the hint on the canvas, polled every 50 ms or so.
async function firstHint(page) {
  const start = Date.now();
  await page.keyboard.press('p');
  await waitForScreen(page, 80, (screen) => panel(screen, 10).startsWith('faltan '), 'a hint', 120000);
  return Date.now() - start;
}

// P to the canvas drawn, from the page's own key timing, with the tables in memory: an
// arrow, then P, `count` times.
async function laterHints(page, count) {
  await page.evaluate(() => (window.kovaPage.stats.keyToFrame.length = 0));
  const times = [];
  for (let i = 0; i < count; i++) {
    await page.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowLeft');
    await page.waitForTimeout(60);
    const before = await page.evaluate(() => window.kovaPage.stats.keyToFrame.length);
    await page.keyboard.press('p');
    await page.waitForFunction((n) => window.kovaPage.stats.keyToFrame.length > n, before);
    times.push(await page.evaluate(() => window.kovaPage.stats.keyToFrame.at(-1)));
  }
  return times;
}

// The page's memory once its garbage is collected: the program's heap, and every renderer
// process of this run (the page's is the largest).
async function showMemory(page, what) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  await cdp.detach();
  await page.waitForTimeout(500);
  const heap = await page.evaluate(() => Module.HEAPU8.length / 1048576);
  console.log(`memory ${what}: the program's heap ${heap.toFixed(0)} MiB; renderer processes:`);
  for (const p of rendererMegabytes()) {
    console.log(`  ${p.pid}: ${p.rss.toFixed(0)} MiB resident, ${p.pss.toFixed(0)} MiB proportional, ${p.private.toFixed(0)} MiB private`);
  }
}

const server = await serveSite();
const browser = await launchBrowser();
try {
  // Page weight at load, with hints on (the worker and its module come at once).
  const sizes = new Map();
  const context = await browser.newContext();
  const first = await context.newPage();
  first.on('response', async (response) => {
    const body = await response.body().catch(() => null);
    if (body) sizes.set(new URL(response.url()).pathname, { raw: body.length, gzip: gzipSync(body, { level: 6 }).length });
  });
  await first.goto(`${server.url}?arg=--pistas`);
  await first.waitForFunction(() => window.kovaPage.stats.firstFrame !== null);
  await first.waitForTimeout(3000);
  await first.close();
  const total = [...sizes.values()].reduce((sum, size) => sum + size.gzip, 0);
  console.log('page weight at load with hints on (gzip -6):');
  for (const [path, size] of sizes) console.log(`  ${path.padEnd(18)} ${String(size.raw).padStart(7)} B  ${String(size.gzip).padStart(7)} B gzip`);
  console.log(`  total ${(total / 1024).toFixed(1)} KiB`);

  // An empty storage: COLORES straight from the menu, then NUMEROS.
  const fresh = await browser.newContext();
  let { page } = await openAtMenu(fresh, server.url, ['--pistas']);
  await startGame(page, true);
  console.log(`COLORES, empty storage: P to the first hint ${ms(await firstHint(page))}`);
  const colourLater = await laterHints(page, LATER_HINTS);
  console.log(`COLORES, later hints (P to canvas drawn): median ${ms(median(colourLater))}, max ${ms(max(colourLater))}`);
  await page.keyboard.press('Escape');
  await waitForScreen(page, 40, menuShown, 'the main menu');
  await startGame(page, false);

  // While the NUMEROS table is built: keys every 250 ms, their time to the canvas drawn.
  await page.evaluate(() => (window.kovaPage.stats.keyToFrame.length = 0));
  const numberedStart = Date.now();
  await page.keyboard.press('p');
  const duringBuild = [];
  for (let i = 0; ; i++) {
    const shown = await page.evaluate(() => window.kovaHints.tables.poll(0));
    if (shown === 1 || shown === 2) break;
    const before = await page.evaluate(() => window.kovaPage.stats.keyToFrame.length);
    await page.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowDown');
    await page.waitForFunction((n) => window.kovaPage.stats.keyToFrame.length > n, before);
    duringBuild.push(await page.evaluate(() => window.kovaPage.stats.keyToFrame.at(-1)));
    await page.waitForTimeout(250);
  }
  await page.keyboard.press('p');
  await waitForScreen(page, 80, (screen) => panel(screen, 10).startsWith('faltan '), 'a hint', 120000);
  console.log(`NUMEROS, empty storage: P to the first hint ${ms(Date.now() - numberedStart)} (keys pressed meanwhile)`);
  console.log(`keys while the table is built (key to canvas drawn): median ${ms(median(duringBuild))}, max ${ms(max(duringBuild))} (${duringBuild.length} keys)`);
  const numberedLater = await laterHints(page, LATER_HINTS);
  console.log(`NUMEROS, later hints (P to canvas drawn): median ${ms(median(numberedLater))}, max ${ms(max(numberedLater))}`);
  await page.waitForTimeout(2000);  // the worker has gone; its memory with it
  await showMemory(page, 'with NUMEROS hints');
  await page.close();

  // A later visit: both tables from storage.
  ({ page } = await openAtMenu(fresh, server.url, ['--pistas']));
  await startGame(page, false);
  console.log(`NUMEROS, tables in storage: P to the first hint ${ms(await firstHint(page))}`);
  await page.close();
  await fresh.close();
  await context.close();

  // The same game without hints, in a browser of its own, for comparison.
  const plain = await launchBrowser();
  try {
    ({ page } = await openAtMenu(plain.context, server.url));
    await startGame(page, false);
    await page.waitForTimeout(2000);
    await showMemory(page, 'of NUMEROS without hints, another browser');
  } finally {
    await plain.close();
  }
} finally {
  await browser.close();
  await server.close();
}
