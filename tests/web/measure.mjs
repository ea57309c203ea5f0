// The browser version's figures, measured in headless Chromium against the built site (a
// benchmark, not a test): page weight gzip-compressed, load to the first title frame, key
// event to the changed canvas, and the renderer's processor time while idle at the menu.
//
//   node tests/web/measure.mjs        (KOVA_SITE: the site, default build-web/site)
import { readFileSync, readdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { launchBrowser, openKova, serveSite, waitForScreen } from './support.mjs';

const LOADS = 5;
const KEY_PRESSES = 40;
const IDLE_SECONDS = 20;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const max = (values) => Math.max(...values);
const menuShown = (screen) => screen.text(8, 18, 4) === 'KOVA' && screen.text(14, 17, 3) === 'FIN';

// Processor seconds used so far by Chromium's renderer processes (utime + stime).
function rendererSeconds() {
  let ticks = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // the process ended meanwhile
    }
  }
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

  const total = [...sizes.values()].reduce((sum, size) => sum + size.gzip, 0);
  console.log('page weight (gzip -6):');
  for (const [path, size] of sizes) console.log(`  ${path.padEnd(16)} ${String(size.raw).padStart(7)} B  ${String(size.gzip).padStart(7)} B gzip`);
  console.log(`  total ${(total / 1024).toFixed(1)} KiB`);
  console.log(`load to first title frame: median ${median(loads).toFixed(1)} ms, max ${max(loads).toFixed(1)} ms (${LOADS} loads)`);
  console.log(`key to canvas drawn: median ${median(toDrawing).toFixed(2)} ms, max ${max(toDrawing).toFixed(2)} ms (${toDrawing.length} keys)`);
  console.log(`key to next animation frame: median ${median(toFrame).toFixed(2)} ms, max ${max(toFrame).toFixed(2)} ms`);
} finally {
  await browser.close();
}

// Idle: a browser of its own with the one page, which waits `settle` first; the processor
// time of all renderer processes and the page's main-thread task time over IDLE_SECONDS.
async function idle(url, settle) {
  const browser = await launchBrowser();
  try {
    const page = await browser.context.newPage();
    await page.goto(url);
    await settle(page);
    await page.waitForTimeout(2000);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const taskDuration = async () =>
      (await cdp.send('Performance.getMetrics')).metrics.find((metric) => metric.name === 'TaskDuration').value;
    const taskBefore = await taskDuration();
    const cpuBefore = rendererSeconds();
    const wallBefore = Date.now();
    await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
    const wall = (Date.now() - wallBefore) / 1000;
    return {
      tasks: (100 * ((await taskDuration()) - taskBefore)) / wall,
      renderer: (100 * (rendererSeconds() - cpuBefore)) / wall,
    };
  } finally {
    await browser.close();
  }
}

const atMenu = await idle(server.url, (page) => waitForScreen(page, 40, menuShown, 'the main menu', 30000));
const blank = await idle(`${server.url}font-COPYING.txt`, async () => {});
await server.close();
const percent = (value) => `${value.toFixed(2)} % of a core`;
console.log(`idle at the menu (${IDLE_SECONDS} s): main-thread tasks ${percent(atMenu.tasks)}, renderer processes ${percent(atMenu.renderer)}`);
console.log(`a page that runs nothing, for comparison: main-thread tasks ${percent(blank.tasks)}, renderer processes ${percent(blank.renderer)}`);
