// The browser version's figures, measured in headless Chromium against the built site (a
// benchmark, not a test): page weight gzip-compressed, load to the first title frame, key
// event to the changed canvas, the processor time of all the browser's processes while idle
// at the menu before any key and after beeps, and a save on top of a large kova.txt.
//
//   node tests/web/measure.mjs                       (KOVA_SITE: the site, default build-web/site)
//   node tests/web/measure.mjs --write docs/performance.md
//
// With --write it also puts its table into that file, between the lines
// <!-- measure.mjs: begin --> and <!-- measure.mjs: end -->.
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { gzipSync } from 'node:zlib';
import { join } from 'node:path';
import { SITE, launchBrowser, menuShown, openKova, serveSite, waitForScreen } from './support.mjs';

const LOADS = 5;
const KEY_PRESSES = 40;
const IDLE_SECONDS = 10;
const LARGE_FILE = 3_000_000;  // characters already stored when saving

const writeTo = process.argv[2] === '--write' ? process.argv[3] : null;
const kib = (bytes) => (bytes / 1024).toFixed(1);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const max = (values) => Math.max(...values);

// Processor seconds used so far by one browser: the process whose command line holds
// `marker` and all its descendants (renderers, the GPU and audio utility processes, zygotes).
function browserSeconds(marker) {
  const processes = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      const cmdline = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      processes.set(pid, { parent: fields[1], ticks: Number(fields[11]) + Number(fields[12]), marked: cmdline.includes(marker) });
    } catch {
      // the process ended meanwhile
    }
  }
  const ours = (pid) => {
    for (let at = processes.get(pid); at; at = processes.get(at.parent)) if (at.marked) return true;
    return false;
  };
  let ticks = 0;
  for (const [pid, process] of processes) if (ours(pid)) ticks += process.ticks;
  return ticks / 100;  // USER_HZ
}
const server = await serveSite();
const browser = await launchBrowser();
try {
  // Page weight: every response the page loads, compressed as a web server would (gzip -6).
  const sizes = new Map();
  const first = await browser.context.newPage();
  first.on('response', async (response) => {
    const body = await response.body().catch(() => null);
    if (body) sizes.set(new URL(response.url()).pathname, { raw: body.length, gzip: gzipSync(body, { level: 6 }).length });
  });
  await first.goto(server.url);
  await first.waitForFunction(() => window.kovaPage.stats.firstFrame !== null);
  await first.close();

  // The first visit as the server sees it, the service worker's fetches included: every
  // body sent, until the worker is ready (it keeps the whole site).
  const sent = [];
  const counting = await serveSite(SITE, sent);
  const visit = await browser.newContext();
  const visitor = await visit.newPage();
  await visitor.goto(counting.url);
  await visitor.waitForFunction(() => window.kovaPage.stats.firstFrame !== null);
  await visitor.evaluate(() => navigator.serviceWorker.ready);
  await visit.close();
  await counting.close();
  const sentPath = (path) => (path === '/' ? '/index.html' : path);
  var firstVisit = {
    gzip: sent.reduce((sum, body) => sum + gzipSync(readFileSync(join(SITE, sentPath(body.path))), { level: 6 }).length, 0),
    files: sent.length,
    twice: [...new Set(sent.map((body) => sentPath(body.path)).filter((path, i, all) => all.indexOf(path) !== i))],
  };
  console.log(`first visit: ${firstVisit.files} bodies sent, ${(firstVisit.gzip / 1024).toFixed(1)} KiB gzip; sent twice: ${firstVisit.twice.join(', ') || 'none'}`);

  // Load to the first title frame, from the start of the navigation.
  const loads = [];
  for (let i = 0; i < LOADS; i++) {
    const { page } = await openKova(browser.context, server.url);
    await page.waitForFunction(() => window.kovaPage.stats.firstFrame !== null);
    loads.push(await page.evaluate(() => window.kovaPage.stats.firstFrame));
    await page.close();
  }

  // Key event to the changed canvas: to the drawing, and to the next animation frame, which
  // is the frame that shows it.
  const { page } = await openKova(browser.context, server.url);
  await waitForScreen(page, 40, menuShown, 'the main menu', 30000);
  await page.evaluate(() => {
    const kova = window.kovaPage;
    const present = kova.present;
    window.keyToFrame = [];
    kova.present = (...args) => {
      const keyTime = kova.stats.lastKeyTime;
      present(...args);
      if (keyTime !== null) requestAnimationFrame(() => window.keyToFrame.push(performance.now() - keyTime));
    };
    kova.stats.keyToFrame.length = 0;
  });
  for (let i = 0; i < KEY_PRESSES; i++) {
    await page.keyboard.press(i % 2 ? 'ArrowUp' : 'ArrowDown');
    await page.waitForTimeout(30);
  }
  const toDrawing = await page.evaluate(() => window.kovaPage.stats.keyToFrame);
  const toFrame = await page.evaluate(() => window.keyToFrame);

  await page.close();

  var total = [...sizes.values()].reduce((sum, size) => sum + size.gzip, 0);
  var weights = sizes;
  console.log('page weight (gzip -6):');
  for (const [path, size] of sizes) console.log(`  ${path.padEnd(16)} ${String(size.raw).padStart(7)} B  ${String(size.gzip).padStart(7)} B gzip`);
  console.log(`  total ${(total / 1024).toFixed(1)} KiB`);
  // The first visit's service worker fetches the whole site to keep it: every file.
  var site = 0;
  for (const file of readdirSync(SITE, { recursive: true, withFileTypes: true })) {
    if (file.isFile()) site += gzipSync(readFileSync(join(file.parentPath ?? file.path, file.name)), { level: 6 }).length;
  }
  console.log(`  the whole site, as the service worker keeps it: ${(site / 1024).toFixed(1)} KiB gzip`);
  var figures = { loads, toDrawing, toFrame };
  console.log(`load to first title frame: median ${median(loads).toFixed(1)} ms, max ${max(loads).toFixed(1)} ms (${LOADS} loads)`);
  console.log(`key to canvas drawn: median ${median(toDrawing).toFixed(2)} ms, max ${max(toDrawing).toFixed(2)} ms (${toDrawing.length} keys)`);
  console.log(`key to next animation frame: median ${median(toFrame).toFixed(2)} ms, max ${max(toFrame).toFixed(2)} ms`);
} finally {
  await browser.close();
}

// Idle, side by side: three browsers of their own started together, each with one page: the
// menu before any key, the menu after beeps (`beepAtMenu`), and a page that runs nothing.
// The processor time of all of each browser's processes and each page's main-thread task
// time are taken over the same IDLE_SECONDS, since Chromium has start-up work of its own
// some 25 to 40 s after it starts, which a browser measured alone at another time would
// count for one page and not for the other.
async function openIdle(url, settle) {
  const marker = `--kova-measure=${process.pid}-${Math.random().toString(36).slice(2)}`;
  const browser = await launchBrowser([marker]);
  const page = await browser.context.newPage();
  await page.goto(url);
  await settle(page);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskDuration = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((metric) => metric.name === 'TaskDuration').value;
  return { marker, page, browser, taskDuration };
}

async function idleSideBySide(url) {
  const atMenu = (page) => waitForScreen(page, 40, menuShown, 'the main menu', 30000);
  const idle = await Promise.all([
    openIdle(url, atMenu),
    openIdle(url, async (page) => {
      await atMenu(page);
      await beepAtMenu(page);
    }),
    openIdle(`${url}font-COPYING.txt`, async () => {}),
  ]);
  try {
    const before = await Promise.all(idle.map(async (one) => ({ tasks: await one.taskDuration(), cpu: browserSeconds(one.marker) })));
    const wallBefore = Date.now();
    await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
    const wall = (Date.now() - wallBefore) / 1000;
    const figures = await Promise.all(idle.map(async (one, i) => ({
      tasks: (100 * ((await one.taskDuration()) - before[i].tasks)) / wall,
      browser: (100 * (browserSeconds(one.marker) - before[i].cpu)) / wall,
    })));
    const [noKey, afterBeeps, blank] = figures;
    return { noKey, afterBeeps, blank, audio: await idle[1].page.evaluate(() => window.kovaPage.audioState?.() ?? 'unknown') };
  } finally {
    await Promise.all(idle.map((one) => one.browser.close()));
  }
}

// Six refused keys at the menu: six beeps asked for, four rung (one at once, three waiting),
// then the sound left to end: the last tone ends within a second, and the page closes the
// suspended output three seconds later.
async function beepAtMenu(page) {
  for (let i = 0; i < 6; i++) await page.keyboard.press('x');
  await page.waitForTimeout(5000);
}

// A save on top of LARGE_FILE stored characters: the time of the append in the page (as the
// page counts it), or what went wrong.
async function largeSave(url) {
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(`${url}?arg=--no-title`);
    await waitForScreen(page, 40, menuShown, 'the main menu', 30000);
    await page.evaluate((length) => localStorage.setItem('kova.txt', 'x'.repeat(length)), LARGE_FILE);
    for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) await page.keyboard.press(key);
    await page.waitForTimeout(500);
    await page.keyboard.press('g');
    await page.waitForTimeout(300);
    await page.keyboard.press('Enter');
    const started = Date.now();
    await page.waitForFunction((length) => localStorage.getItem('kova.txt').length > length || window.kovaPage.stats.saves?.length > 0,
      LARGE_FILE, { timeout: 10000 }).catch(() => {});
    const wall = Date.now() - started;
    const saved = await page.evaluate((length) => localStorage.getItem('kova.txt').length > length, LARGE_FILE);
    const inPage = await page.evaluate(() => window.kovaPage.stats.saves?.[0] ?? null);
    return { saved, inPage, wall, errors };
  } finally {
    await browser.close();
  }
}

const idle = await idleSideBySide(server.url);
const save = await largeSave(server.url);
await server.close();
const percent = (value) => `${value.toFixed(2)} % of a core`;
const shown = (figures) => `main-thread tasks ${percent(figures.tasks)}, all browser processes ${percent(figures.browser)}`;
console.log(`idle at the menu, ${IDLE_SECONDS} s side by side:`);
console.log(`  before any key: ${shown(idle.noKey)}`);
console.log(`  after beeps:    ${shown(idle.afterBeeps)} (sound output ${idle.audio})`);
console.log(`  a page that runs nothing: ${shown(idle.blank)}`);
console.log(`save on ${LARGE_FILE} stored characters: ${save.saved ? 'saved' : 'NOT saved'}` +
  `${save.inPage !== null ? `, append ${save.inPage.toFixed(1)} ms in the page` : ''}, ${save.wall} ms to storage` +
  `${save.errors.length ? `; errors: ${save.errors.join('; ')}` : ''}`);

// The table of docs/performance.md, from this run's figures.
function table() {
  const name = (path) => (path === '/' ? 'index.html' : path.replace(/^\//, ''));
  const files = [...weights].sort((a, b) => b[1].gzip - a[1].gzip)
    .map(([path, size]) => `${name(path)} ${kib(size.gzip)}`).join(', ');
  const ms = (values, digits) => `${median(values).toFixed(digits)} ms (worst ${max(values).toFixed(digits)} ms)`;
  const cpu = (value) => `${value.toFixed(2)} %`;
  const rows = [
    ['page weight, gzip', `${kib(total)} KiB: ${files}`, '300 KB'],
    ['the whole site, as the service worker keeps it (adds the hint tables\' worker, sw.js, the manifest, the icons, the font\'s licence)', `${kib(site)} KiB`, ''],
    ['the first visit as the server sends it, the page and its service worker', `${kib(firstVisit.gzip)} KiB in ${firstVisit.files} files; ` +
      `sent twice: ${firstVisit.twice.map((path) => name(path)).join(', ') || 'none'}`, 'each file once'],
    [`navigation start to the first title frame drawn, median of ${LOADS}`, ms(figures.loads, 0), '500 ms'],
    [`key event to the canvas drawn, median of ${figures.toDrawing.length} (worst)`, ms(figures.toDrawing, 1), ''],
    ['key event to the next animation frame, median (worst)', ms(figures.toFrame, 1), 'one frame, 17 ms'],
    ['idle at the menu before any key: all browser processes', `${cpu(idle.noKey.browser)} of a core (a page that runs nothing: ${cpu(idle.blank.browser)})`, '1 %'],
    ['idle at the menu after beeps: all browser processes', `${cpu(idle.afterBeeps.browser)} of a core (sound output ${idle.audio})`, 'no more than before any key'],
    ['idle at the menu: main-thread tasks, before and after beeps', `${cpu(idle.noKey.tasks)} and ${cpu(idle.afterBeeps.tasks)}`, ''],
    [`a save on ${(LARGE_FILE / 1e6).toFixed(0)} million stored characters`, save.saved && save.inPage !== null ? `${save.inPage.toFixed(0)} ms in the page (the record appended under the lock)` : 'NOT saved', ''],
  ];
  const when = `Measured ${new Date().toISOString().slice(0, 10)}, load average ${loadavg()[0].toFixed(1)} on ${cpus().length} cores.`;
  return [when, '', '| figure | measured | bound |', '|---|---|---|', ...rows.map((row) => `| ${row.join(' | ')} |`)].join('\n');
}

if (writeTo) {
  const begin = '<!-- measure.mjs: begin -->', end = '<!-- measure.mjs: end -->';
  const text = readFileSync(writeTo, 'utf8');
  const from = text.indexOf(begin), to = text.indexOf(end);
  if (from < 0 || to < from) throw new Error(`${writeTo}: no ${begin} ... ${end}`);
  writeFileSync(writeTo, `${text.slice(0, from + begin.length)}\n${table()}\n${text.slice(to)}`);
  console.log(`table written to ${writeTo}`);
}
