// The browser's hint figures, measured in headless Chromium against the built site (a
// benchmark, not a test): page weight at load with hints on; the deal to the first COLORES
// and NUMEROS hint on an empty storage, and their ratio; P to the first hint from storage;
// P to a later hint drawn; keys while the NUMEROS table is built; the longest task on the
// page's thread meanwhile; what the score alone gets ready; and the memory of the page's
// processes once it is in use.
//
//   node tests/web/measure-hints.mjs        (KOVA_SITE: the site, default build-web/site)
//   node tests/web/measure-hints.mjs --write docs/performance.md
//
// With --write it also puts its table into that file, between the lines
// <!-- measure-hints.mjs: begin --> and <!-- measure-hints.mjs: end -->.
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { gzipSync } from 'node:zlib';
import { launchBrowser, menuShown, openAtMenu, serveSite, startGame, waitForScreen } from './support.mjs';

const LATER_HINTS = 20;
const writeTo = process.argv[2] === '--write' ? process.argv[3] : null;
const BEGIN = '<!-- measure-hints.mjs: begin -->', END = '<!-- measure-hints.mjs: end -->';
// Where the table goes in `text`, checked before the run as well as after it.
function tableSpan(text) {
  const from = text.indexOf(BEGIN), to = text.indexOf(END);
  if (from < 0 || to < from) throw new Error(`${writeTo}: no ${BEGIN} ... ${END}`);
  return { from: from + BEGIN.length, to };
}
if (process.argv[2] === '--write' && !writeTo) throw new Error('--write needs a file');
if (writeTo) tableSpan(readFileSync(writeTo, 'utf8'));
const loadAtStart = loadavg()[0];
const panel = (screen, row) => screen.text(row, 60, 21).trimEnd();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const max = (values) => Math.max(...values);
const ms = (value) => (value === undefined || !Number.isFinite(value) ? "none" : `${value.toFixed(1)} ms`);
const kib = (bytes) => (bytes / 1024).toFixed(1);
const mib = (value) => `${value.toFixed(0)} MiB`;

// Resident memory of this run's Chromium renderer processes (the page and its worker live
// there): the descendants of this node process only, not other browsers on the machine.
// `ui` marks the renderer of the browser's own interface, which holds no page.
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
      const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!ours(pid) || !command.includes('--type=renderer')) continue;
      const memory = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
      processes.push({ pid, ui: command.includes('--top-chrome-webui'), rss: field(memory, 'Rss') / 1024, pss: field(memory, 'Pss') / 1024,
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

// Every frame the program presents, timed in the page, and every task on the page's thread
// over 50 ms (the browser's long tasks), from the page's start.
function timeFrames() {
  window.kovaFrames = [];
  window.kovaLongTasks = [];
  new PerformanceObserver((list) => window.kovaLongTasks.push(...list.getEntries().map((task) => ({
    start: task.startTime, duration: task.duration })))).observe({ type: 'longtask', buffered: true });
  const watch = setInterval(() => {
    const page = window.Module?.kovaPage;
    if (!page) return;
    clearInterval(watch);
    const present = page.present;
    page.present = function (...args) {
      window.kovaFrames.push(performance.now());
      return present.apply(this, args);
    };
  }, 1);
}

// From the menu into the game and P at once: the game's first frame to the frame that shows
// the hint (the last one drawn before the hint is read off the canvas), in milliseconds.
async function dealToFirstHint(page, colours) {
  const before = await page.evaluate(() => window.kovaFrames.length);
  await startGame(page, colours);
  await page.keyboard.press('p');
  await waitForScreen(page, 80, (screen) => panel(screen, 10).startsWith('faltan '), 'a hint', 300000);
  const frames = await page.evaluate((from) => window.kovaFrames.slice(from), before);
  return { deal: frames[0], ms: frames.at(-1) - frames[0] };
}

// The longest task on the page's thread since `from` (page time), and how many went over 50 ms.
const longTasks = (page, from) => page.evaluate((since) => {
  const tasks = window.kovaLongTasks.filter((task) => task.start + task.duration >= since);
  return { count: tasks.length, longest: Math.max(0, ...tasks.map((task) => task.duration)) };
}, from);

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
// process of this run. The page's (with its worker) is the largest of those that hold pages
// (the others are spare ones), and it returns that one.
async function showMemory(page, what) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('HeapProfiler.collectGarbage');
  await cdp.detach();
  await page.waitForTimeout(500);
  const heap = await page.evaluate(() => Module.HEAPU8.length / 1048576);
  console.log(`memory ${what}: the program's heap ${heap.toFixed(0)} MiB; renderer processes:`);
  const processes = rendererMegabytes();
  for (const p of processes) {
    console.log(`  ${p.pid}: ${p.rss.toFixed(0)} MiB resident, ${p.pss.toFixed(0)} MiB proportional, ${p.private.toFixed(0)} MiB private` +
      `${p.ui ? ' (the browser\'s interface)' : ''}`);
  }
  const pages = processes.filter((p) => !p.ui);
  if (!pages.length) throw new Error(`no page's renderer process found for the memory ${what}`);
  return { heap, page: pages.reduce((a, b) => (b.private > a.private ? b : a)) };
}

// The figures of this run, gathered for the table.
const figures = {};

// The table of docs/performance.md, from this run's figures.
function table() {
  const name = (path) => (path === '/' ? 'index.html' : path.replace(/^\//, ''));
  const files = [...figures.sizes].sort((a, b) => b[1].gzip - a[1].gzip)
    .map(([path, size]) => `${name(path)} ${kib(size.gzip)}`).join(', ');
  const total = [...figures.sizes.values()].reduce((sum, size) => sum + size.gzip, 0);
  const seconds = (value, digits) => `${(value / 1000).toFixed(digits)} s`;
  const later = (values) => `${ms(median(values))} (${ms(max(values))})`;
  const memory = ({ heap, page }) =>
    `${mib(page.private)} private, ${mib(page.pss)} proportional (${mib(page.rss)} resident, mostly the browser's shared code); the program's heap ${mib(heap)}`;
  const rows = [
    ['page weight at load, gzip, hints on', `${kib(total)} KiB: ${files}`, '300 KB'],
    ['COLORES, empty storage: the deal to the first hint (P at once)', seconds(figures.colourFirst, 2), '2 s'],
    ['NUMEROS, empty storage: the deal to the first hint (P at once)',
      `${seconds(figures.numberedFirst, 2)}, ${(figures.numberedFirst / figures.colourFirst).toFixed(1)} times COLORES's`,
      '8 times COLORES\'s'],
    ['NUMEROS, empty storage: the deal to the table ready', seconds(figures.tableReady, 1), '20 s'],
    ['NUMEROS, tables in storage: P to the first hint', seconds(figures.storedFirst, 2), ''],
    ['longest task on the page\'s thread, NUMEROS from the deal until the table has come and 20 hints from it',
      `${ms(figures.numberedTasks.longest)}, ${figures.numberedTasks.count} tasks over 50 ms`, '50 ms'],
    ['the score alone (hints off), a NUMEROS game on an empty storage: hint tables asked for, storage used after 10 s (the service worker\'s copy of the site included)',
      `${figures.scoreAlone.requested}, ${(figures.scoreAlone.usage / 1048576).toFixed(1)} MiB`, 'none, 0 MB'],
    ['the same: longest task on the page\'s thread in those 10 s', `${ms(figures.scoreTasks.longest)}, ${figures.scoreTasks.count} over 50 ms`, '50 ms'],
    [`later hints, P to the canvas drawn, median (worst of ${LATER_HINTS})`,
      `COLORES ${later(figures.colourLater)}, NUMEROS ${later(figures.numberedLater)}`, '50 ms'],
    ['keys while the NUMEROS table is built, key to the canvas drawn, median (worst)',
      `${later(figures.duringBuild)}, ${figures.duringBuild.length} keys`, 'as idle'],
    ['memory with NUMEROS hints: the page\'s renderer process', memory(figures.withHints), '150 MB'],
    ['the same without hints', memory(figures.withoutHints), ''],
  ];
  const when = `Measured ${new Date().toISOString().slice(0, 10)}, one run, load average ${loadAtStart.toFixed(1)} at its start and ` +
    `${loadavg()[0].toFixed(1)} at its end, on ${cpus().length} cores.`;
  return [when, '', '| figure | measured | bound |', '|---|---|---|', ...rows.map((row) => `| ${row.join(' | ')} |`)].join('\n');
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
  figures.sizes = sizes;

  // An empty storage, a context of its own for each puzzle: the game straight from the menu, P at once.
  const colourContext = await browser.newContext();
  await colourContext.addInitScript(timeFrames);
  let { page } = await openAtMenu(colourContext, server.url, ['--pistas']);
  figures.colourFirst = (await dealToFirstHint(page, true)).ms;
  console.log(`COLORES, empty storage: the deal to the first hint ${ms(figures.colourFirst)}`);
  const colourLater = figures.colourLater = await laterHints(page, LATER_HINTS);
  console.log(`COLORES, later hints (P to canvas drawn): median ${ms(median(colourLater))}, max ${ms(max(colourLater))}`);
  await colourContext.close();

  const fresh = await browser.newContext();
  await fresh.addInitScript(timeFrames);
  ({ page } = await openAtMenu(fresh, server.url, ['--pistas']));
  const numbered = await dealToFirstHint(page, false);
  figures.numberedFirst = numbered.ms;
  console.log(`NUMEROS, empty storage: the deal to the first hint ${ms(figures.numberedFirst)}` +
    ` (${(figures.numberedFirst / figures.colourFirst).toFixed(1)} times COLORES's)`);

  // While the NUMEROS table is built: keys every 250 ms, their time to the canvas drawn.
  await page.evaluate(() => (window.kovaPage.stats.keyToFrame.length = 0));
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
  figures.tableReady = await page.evaluate(() => performance.now()) - numbered.deal;
  await page.keyboard.press('p');
  await waitForScreen(page, 80, (screen) => panel(screen, 10).startsWith('faltan '), 'a hint', 120000);
  figures.duringBuild = duringBuild;
  console.log(`NUMEROS, empty storage: the deal to the table ready ${ms(figures.tableReady)} (keys pressed meanwhile)`);
  console.log(`keys while the table is built (key to canvas drawn): median ${ms(median(duringBuild))}, max ${ms(max(duringBuild))} (${duringBuild.length} keys)`);
  const numberedLater = figures.numberedLater = await laterHints(page, LATER_HINTS);
  console.log(`NUMEROS, later hints (P to canvas drawn): median ${ms(median(numberedLater))}, max ${ms(max(numberedLater))}`);
  figures.numberedTasks = await longTasks(page, numbered.deal);
  console.log(`NUMEROS, the deal to the later hints: longest task on the page's thread ${ms(figures.numberedTasks.longest)}` +
    ` (${figures.numberedTasks.count} over 50 ms)`);
  await page.waitForTimeout(2000);  // the worker has gone; its memory with it
  figures.withHints = await showMemory(page, 'with NUMEROS hints');
  await page.close();

  // A later visit: both tables from storage.
  ({ page } = await openAtMenu(fresh, server.url, ['--pistas']));
  await startGame(page, false);
  figures.storedFirst = await firstHint(page);
  console.log(`NUMEROS, tables in storage: P to the first hint ${ms(figures.storedFirst)}`);
  await page.close();
  await fresh.close();
  await context.close();

  // The score alone, hints off: what it gets ready for a NUMEROS game (its optimum is
  // asked for at the first second).
  const scoreContext = await browser.newContext();
  await scoreContext.addInitScript(timeFrames);
  ({ page } = await openAtMenu(scoreContext, server.url, ['--marcador']));
  const scoreDeal = await page.evaluate(() => performance.now());
  await startGame(page, false);
  await page.waitForTimeout(10000);
  figures.scoreTasks = await longTasks(page, scoreDeal);
  figures.scoreAlone = await page.evaluate(async () => ({
    requested: window.kovaHints.tables.requested ? (window.kovaHints.tables.requested(0) ? 'asked for' : 'none')
      : ((await indexedDB.databases()).length ? 'asked for' : 'none'),
    usage: (await navigator.storage.estimate()).usage,
  }));
  console.log(`the score alone, NUMEROS: hint tables ${figures.scoreAlone.requested}, storage used ${figures.scoreAlone.usage} bytes;` +
    ` longest task ${ms(figures.scoreTasks.longest)} (${figures.scoreTasks.count} over 50 ms)`);
  await scoreContext.close();

  // The same game without hints, in a browser of its own, for comparison.
  const plain = await launchBrowser();
  try {
    ({ page } = await openAtMenu(plain.context, server.url));
    await startGame(page, false);
    await page.waitForTimeout(2000);
    figures.withoutHints = await showMemory(page, 'of NUMEROS without hints, another browser');
  } finally {
    await plain.close();
  }
} finally {
  await browser.close();
  await server.close();
}

if (writeTo) {
  const text = readFileSync(writeTo, 'utf8');
  const { from, to } = tableSpan(text);
  writeFileSync(writeTo, `${text.slice(0, from)}\n${table()}\n${text.slice(to)}`);
  console.log(`table written to ${writeTo}`);
}
