// The page around the game in headless Chromium: the screen's size in device pixels, the
// loading line and load errors, options in the address, the sound at rest and its mute
// control, the page's own text and links, and the site kept for playing offline.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  SITE, hasText, menuShown, openAtMenu, openKova, run, serveSite, waitForScreen, siteAndBrowser,
} from './support.mjs';

const site = siteAndBrowser();

// The shown canvas and the room it had, in CSS pixels, and the device pixel ratio.
const measureScreen = (page) => page.evaluate(() => {
  const box = document.getElementById('screen').getBoundingClientRect();
  const bar = document.getElementById('bar').offsetHeight;
  return { width: box.width, height: box.height, ratio: devicePixelRatio, roomWidth: innerWidth, roomHeight: innerHeight - bar };
});

test('the screen takes a whole number of device pixels per game pixel, or the room on dense screens', async () => {
  // [viewport, device pixel ratio, touch, device pixels per game pixel ('room': fills the room)]
  const cases = [
    [{ width: 1500, height: 900 }, 1, false, 2],
    [{ width: 1500, height: 900 }, 1.25, false, 2],
    [{ width: 1200, height: 800 }, 1.5, false, 2],
    [{ width: 700, height: 500 }, 1.25, false, 1],
    [{ width: 1500, height: 900 }, 2, false, 4],
    [{ width: 1280, height: 800 }, 3, false, 5],
    [{ width: 412, height: 860 }, 2, true, 1],  // a phone upright: 720 of its 824 device pixels
    [{ width: 412, height: 915 }, 2.625, true, 'room'],  // 720 of 1081 would be too few: its width
    [{ width: 390, height: 844 }, 3, true, 'room'],
    [{ width: 860, height: 412 }, 2, true, 'room'],  // on its side: the height beside the keys
    [{ width: 500, height: 400 }, 1, false, 'room'],  // less than one device pixel: shrunk to fit
  ];
  for (const [viewport, ratio, touch, expected] of cases) {
    const context = await site.browser.newContext({ viewport, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch });
    const page = await context.newPage();
    await page.goto(`${site.server.url}?arg=--no-title`);
    await page.waitForFunction(() => window.kovaPage.stats.firstFrame !== null);
    const shown = await measureScreen(page);
    const what = `${viewport.width} x ${viewport.height} at ${ratio}: ${JSON.stringify(shown)}`;
    const perGamePixel = (shown.width * shown.ratio) / 720;
    assert.ok(Math.abs(shown.width / shown.height - 720 / 400) < 0.01, `${what}: the screen's shape`);
    if (expected === 'room') {
      const fills = Math.abs(shown.width - shown.roomWidth) < 1 || shown.height > 0.9 * (shown.roomHeight - 120);
      assert.ok(fills && shown.width <= shown.roomWidth + 0.5, `${what}: fills the room`);
    } else {
      assert.ok(Math.abs(perGamePixel - expected) < 0.001, `${what}: ${perGamePixel} device pixels per game pixel`);
    }
    await context.close();
  }
});

test('a resize or a zoom sets the size anew', async () => {
  const context = await site.browser.newContext({ viewport: { width: 1500, height: 900 } });
  const page = await context.newPage();
  await page.goto(`${site.server.url}?arg=--no-title`);
  await page.waitForFunction(() => window.kovaPage.stats.firstFrame !== null);
  await page.setViewportSize({ width: 800, height: 600 });
  await page.waitForFunction(() => document.getElementById('screen').getBoundingClientRect().width === 720);
  // Browser zoom of 150 % in a window of 1200 x 900 device pixels: 800 x 600 CSS pixels at a
  // ratio of 1.5, where 720 device pixels are 480 CSS pixels.
  await page.setViewportSize({ width: 1200, height: 900 });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 800, height: 600, deviceScaleFactor: 1.5, mobile: false });
  await page.waitForFunction(() => Math.abs(document.getElementById('screen').getBoundingClientRect().width - 480) < 0.01);
  await context.close();
});

test('a slow load shows a loading line; a file that fails is named in load-error', async () => {
  for (const file of ['kova.wasm', 'kova.js', 'glyphs.bin']) {
    const context = await site.browser.newContext();
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await context.route(`**/${file}`, async (route) => {
      await held;
      await route.abort();
    });
    const page = await context.newPage();
    await page.goto(site.server.url, { waitUntil: 'domcontentloaded' });
    assert.match(await page.locator('#loading').textContent(), /Cargando/);
    assert.ok(await page.isVisible('#loading'), `${file}: loading shown`);
    release();
    await page.waitForSelector('#load-error', { state: 'visible' });
    assert.match(await page.textContent('#load-error'), new RegExp(`No se pudo cargar ${file.replace('.', '\\.')}`));
    assert.ok(!(await page.isVisible('#loading')), `${file}: the loading line gone`);
    await context.close();
  }
});

test('options in the address: an unknown one shows the terminal\'s line and nothing starts; --help, --version', async () => {
  const terminal = process.env.KOVA_TERMINAL;
  const terminalSays = async (args) => {
    if (!terminal) return null;
    return run('sh', ['-c', `"$0" "$@" 2>&1; true`, terminal, ...args]);
  };
  const cases = [
    [['--no-title', '--bogus'], /opci\u00f3n desconocida.*--bogus/, true],
    [['--help'], /--no-title/, false],
    [['--version'], /^kova \S+$/, false],
  ];
  for (const [args, pattern, error] of cases) {
    const { page, errors } = await openKova(site.browser.context, `${site.server.url}?${args.map((arg) => `arg=${arg}`).join('&')}`);
    await page.waitForSelector('#message', { state: 'visible' });
    const shown = await page.textContent('#message');
    assert.match(shown, pattern);
    const expected = await terminalSays(args);
    if (expected !== null) assert.equal(shown, expected.replace(/\n$/, ''), `${args}: as the terminal prints it`);
    assert.equal(await page.evaluate(() => document.getElementById('message').classList.contains('error')), error);
    assert.ok(!(await page.isVisible('#screen')), `${args}: no game`);
    assert.equal(await page.evaluate(() => window.kovaPage.stats.firstFrame), null, `${args}: nothing drawn`);
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('the sound is suspended between beeps; the mute control silences them, remembered', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url);
  const audioState = () => page.evaluate(() => window.kovaPage.audioState());
  await page.keyboard.press('x');  // refused at the menu: a beep
  await page.waitForFunction(() => window.kovaPage.stats.rings.length === 1);
  await page.waitForFunction(() => window.kovaPage.audioState() === 'suspended', null, { timeout: 2000 });
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.kovaPage.audioState() === 'running', null, { timeout: 2000, polling: 5 });
  await page.waitForFunction(() => window.kovaPage.audioState() === 'suspended', null, { timeout: 2000 });

  await page.click('#mute');
  assert.equal(await page.getAttribute('#mute', 'aria-pressed'), 'true');
  await page.evaluate(() => {
    window.kovaMuted = [];
    document.getElementById('screen').addEventListener('beep', (event) => window.kovaMuted.push(event.detail));
  });
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.kovaMuted.length === 1);
  assert.deepEqual(await page.evaluate(() => window.kovaMuted[0]), { rung: false, muted: true });
  await page.waitForTimeout(100);
  assert.notEqual(await audioState(), 'running', 'muted: no sound at all');
  // The key went to the game, not to the button: the menu still shows.
  await waitForScreen(page, 40, menuShown, 'the menu');
  await page.reload();
  assert.equal(await page.getAttribute('#mute', 'aria-pressed'), 'true', 'remembered');
  await page.click('#mute');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the page says what Kova is, in Spanish; Tab reaches its links and leaves, the game keeps its keys', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url);
  assert.equal(await page.title(), 'Kova: el rompecabezas de la cruz deslizante');
  assert.match(await page.getAttribute('meta[name="description"]', 'content'), /rompecabezas/);
  assert.equal(await page.textContent('h1'), 'KOVA');
  assert.match(await page.textContent('#about p'), /doce piezas/);
  for (const control of ['Teclado', 'Ratón', 'Pantalla táctil']) assert.ok(await page.isVisible(`#about dt:text-is("${control}")`), control);

  // From the game, Tab goes through the links and comes back to the game.
  await page.focus('#screen');
  const visited = [];
  for (let i = 0; i < 12; i++) {
    await page.keyboard.press('Tab');
    visited.push(await page.evaluate(() => document.activeElement.id || document.activeElement.textContent));
  }
  for (const id of ['kova-txt', 'kova-txt-clear', 'mute', 'fullscreen']) assert.ok(visited.includes(id), `${id} reached: ${visited}`);
  assert.ok(visited.includes('screen'), `back to the game: ${visited}`);
  // A link with the focus: the arrows still play; Enter is the link's own.
  await page.focus('#fullscreen');
  await page.keyboard.press('ArrowDown');
  await waitForScreen(page, 40, (screen) => screen.cell(11, 18).bg === 7, 'COLORES highlighted');
  await page.focus('#mute');
  await page.keyboard.press('Enter');
  assert.equal(await page.getAttribute('#mute', 'aria-pressed'), 'true', 'Enter pressed the button');
  await page.waitForTimeout(200);
  await waitForScreen(page, 40, menuShown, 'still the menu');
  await page.keyboard.press('Enter');
  assert.deepEqual(errors, []);
  await page.close();
});

test('installable and offline: manifest, icons, favicon; the site plays without a network; a new version replaces it', async (t) => {
  const root = mkdtempSync(join(tmpdir(), 'kova-site-'));
  t.after(() => rmSync(root, { recursive: true, force: true }));
  cpSync(SITE, root, { recursive: true });
  const own = await serveSite(root);
  t.after(() => own.close());
  const context = await site.browser.newContext();
  t.after(() => context.close());

  const { page, errors } = await openAtMenu(context, own.url);
  const manifest = await (await page.request.get(new URL(await page.getAttribute('link[rel="manifest"]', 'href'), own.url).href)).json();
  assert.equal(manifest.lang, 'es');
  assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512' && icon.purpose === 'maskable'));
  const icons = [...manifest.icons.map((icon) => [icon.src, icon.sizes]), [await page.getAttribute('link[rel="icon"]', 'href'), '32x32']];
  for (const [src, sizes] of icons) {
    const png = await (await page.request.get(new URL(src, own.url).href)).body();
    assert.equal(png.subarray(1, 4).toString(), 'PNG', src);
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, sizes, src);
  }

  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  await waitForScreen(page, 40, menuShown, 'the menu offline');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Siguiente'), 'NUMEROS offline');
  assert.ok(await page.evaluate(() => fetch('font-COPYING.txt').then((response) => response.ok)), 'every file kept');

  // A new version of the site, rebuilt: the next visit shows it.
  await context.setOffline(false);
  const index = join(root, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('<h1>KOVA</h1>', '<h1>KOVA 2</h1>'));
  await run(process.execPath, [new URL('../../src/web/tools/make-service-worker.mjs', import.meta.url).pathname,
    new URL('../../src/web/page/sw.js', import.meta.url).pathname, root]);
  await page.reload();
  assert.equal(await page.textContent('h1'), 'KOVA 2');
  await page.waitForFunction(async () => (await caches.keys()).length === 1 &&
    (await (await caches.open((await caches.keys())[0])).match('index.html').then((response) => response.text())).includes('KOVA 2'));
  await context.setOffline(true);
  await page.reload();
  assert.equal(await page.textContent('h1'), 'KOVA 2', 'the new version offline');
  assert.deepEqual(errors, []);
});
