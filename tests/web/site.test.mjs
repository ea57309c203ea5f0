// The page around the game in headless Chromium: the screen's size in device pixels, the
// loading line and load errors, options in the address, the sound at rest and its mute
// control, the page's own text and links, and the site kept for playing offline.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  SITE, differenceFromIdeal, hasText, launchBrowser, menuShown, openAtMenu, openKova, readScreen, run, serveSite, startGame,
  waitForProgram, waitForScreen, siteAndBrowser,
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

// Waits until the browser has placed the canvas on the device pixels the page meant
// (devicePixelContentBoxSize), after the page's corrections of its rounding; under an
// emulated ratio, which reports CSS pixels there, until it has said where it placed it.
function screenPlaced(page, emulated = false) {
  return page.waitForFunction((reportsCss) => {
    const { meant, shown } = window.kovaPage.stats.screenPixels();
    return shown !== null && (reportsCss || (shown.width === meant.width && shown.height === meant.height));
  }, emulated);
}

// Paints every game pixel of the canvas with its own colour (its column and row in the red,
// green and blue), takes a screenshot in device pixels and counts, along the screen's
// middle row and middle column, how many device pixels show each game column and row.
async function devicePixelsPerGameLine(page, ratio) {
  const box = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const context = canvas.getContext('2d');
    const image = context.createImageData(720, 400);
    for (let y = 0; y < 400; y++) {
      for (let x = 0; x < 720; x++) {
        const i = (y * 720 + x) * 4;
        image.data.set([x & 0xff, y & 0xff, (x >> 8) << 6 | (y >> 8) << 5 | 16, 255], i);
      }
    }
    context.putImageData(image, 0, 0);
    const { x, y, width, height } = canvas.getBoundingClientRect();
    return { x, y, width, height };
  });
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ({ png, box, ratio }) => {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], { type: 'image/png' }));
    const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const gamePixel = (x, y) => {
      const i = (y * bitmap.width + x) * 4;
      if ((data[i + 2] & 31) !== 16) return null;  // the border, or a blend of it
      return { x: data[i] | (data[i + 2] >> 6) << 8, y: data[i + 1] | ((data[i + 2] >> 5) & 1) << 8 };
    };
    const columns = new Array(720).fill(0), rows = new Array(400).fill(0);
    const middleRow = Math.floor((box.y + box.height / 2) * ratio), middleColumn = Math.floor((box.x + box.width / 2) * ratio);
    // The canvas's device pixels and one more each side; no further, where the page's own
    // text may happen to read as a game pixel.
    const from = (at) => Math.max(0, Math.floor(at * ratio) - 1);
    const to = (at, size) => Math.min(size, Math.ceil(at * ratio) + 1);
    for (let x = from(box.x); x < to(box.x + box.width, bitmap.width); x++) {
      const shown = gamePixel(x, middleRow);
      if (shown) columns[shown.x]++;
    }
    for (let y = from(box.y); y < to(box.y + box.height, bitmap.height); y++) {
      const shown = gamePixel(middleColumn, y);
      if (shown) rows[shown.y]++;
    }
    return { columns, rows, perGamePixel: (box.width * ratio) / 720 };
  }, { png, box, ratio });
}

// At a ratio of 1.25, 1.5, 2.625 and 3, upright and sideways, with touch keys and without:
// every game row and column takes the same number of device pixels (a whole scale), or the
// whole numbers either side (the room, two device pixels a game pixel or more), with no seam, and the browser says the canvas takes
// the device pixels the page meant (devicePixelContentBoxSize). A browser of its own for
// each ratio, at that ratio for real: DevTools' emulation of a ratio paints a canvas at
// times a device pixel off where a real screen of that ratio does not. Headless windows are
// at least 500 pixels wide, so upright is 500 x 915.
const SEAM_WINDOWS = [
  [{ width: 500, height: 915 }, true],
  [{ width: 915, height: 412 }, true],
  [{ width: 1366, height: 768 }, false],
];

test('every game row and column takes whole device pixels, evenly, at fractional ratios', async () => {
  for (const ratio of [1.25, 1.5, 2.625, 3]) {
    for (const [window, touch] of SEAM_WINDOWS) {
      // The window's frame takes 87 pixels of its height here.
      const browser = await launchBrowser([`--force-device-scale-factor=${ratio}`, `--window-size=${window.width},${window.height + 87}`]);
      try {
        const context = await browser.newContext({ viewport: null, hasTouch: touch });
        const page = await context.newPage();
        await page.goto(`${site.server.url}?arg=--no-title`);
        await page.waitForFunction(() => window.kovaPage.stats.firstFrame !== null);
        if (touch) await page.evaluate(() => document.dispatchEvent(new PointerEvent('pointerdown', { pointerType: 'touch' })));
        await screenPlaced(page);
        const shown = await page.evaluate(() => ({ ...window.kovaPage.stats.screenPixels(), inner: [innerWidth, innerHeight, devicePixelRatio] }));
        const { columns, rows, perGamePixel } = await devicePixelsPerGameLine(page, ratio);
        const what = `${JSON.stringify(shown.inner)}${touch ? ' with touch keys' : ''} (${perGamePixel.toFixed(3)} device pixels per game pixel)`;
        assert.deepEqual(shown.shown, shown.meant, `${what}: the canvas's device pixels`);
        // Below two, off a whole number, the screen is scaled smoothly (the next test).
        if (await page.evaluate(() => document.getElementById('screen').classList.contains('smooth'))) {
          assert.ok(perGamePixel < 2 && !Number.isInteger(Math.round(perGamePixel * 1000) / 1000), `${what}: smooth`);
          continue;
        }
        const allowed = Number.isInteger(Math.round(perGamePixel * 1000) / 1000)
          ? [Math.round(perGamePixel)] : [Math.floor(perGamePixel), Math.ceil(perGamePixel)];
        for (const [name, counts] of [['column', columns], ['row', rows]]) {
          const wrong = counts.map((count, line) => [line, count]).filter(([, count]) => !allowed.includes(count));
          assert.deepEqual(wrong.slice(0, 5), [], `${what}: game ${name}s [line, device pixels] off ${allowed}`);
        }
      } finally {
        await browser.close();
      }
    }
  }
});

test('off a whole scale and below two device pixels a game pixel, the screen is scaled smoothly and keeps every stroke', async () => {
  // [viewport, device pixel ratio, touch, smooth]
  const cases = [
    [{ width: 500, height: 400 }, 1, false, true],  // 0.69 device pixels a game pixel
    [{ width: 412, height: 915 }, 2.625, true, true],  // 1.5
    [{ width: 1366, height: 768 }, 1, false, false],  // 1
    [{ width: 915, height: 412 }, 2.625, true, false],  // 2
    [{ width: 844, height: 390 }, 3, true, false],  // 2.5
  ];
  for (const [viewport, ratio, touch, smooth] of cases) {
    const context = await site.browser.newContext({ viewport, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch });
    try {
      const { page } = await openAtMenu(context, site.server.url);
      const rendering = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).imageRendering);
      assert.equal(rendering, smooth ? 'auto' : 'pixelated', `${viewport.width} x ${viewport.height} at ${ratio}`);
    } finally {
      await context.close();
    }
  }
  // At 500 x 400 the panel's words keep their strokes: by the nearest device pixels, 220 of
  // the 720 game columns would not show, and "Siguiente" read "Rigmiente".
  const context = await site.browser.newContext({ viewport: { width: 500, height: 400 } });
  try {
    const { page } = await openAtMenu(context, site.server.url);
    await startGame(page, false);
    const { words } = await differenceFromIdeal(page);
    assert.ok(words < 1, `the panel's words ${words.toFixed(2)} off their ideal picture (by the nearest pixels: 1.7)`);
  } finally {
    await context.close();
  }
});

// DevTools' emulation of a ratio, as the other tests and screenshots use it, lays pages out
// in sixty-fourths of a CSS pixel: there the page's own placement keeps these even.
test('under an emulated ratio too: the desktop at 1.25 and 1.5, a phone sideways at 1.25', async () => {
  for (const [viewport, ratio, touch] of [[{ width: 1200, height: 800 }, 1.5, false], [{ width: 1366, height: 768 }, 1.25, false], [{ width: 915, height: 412 }, 1.25, true]]) {
    const context = await site.browser.newContext({ viewport, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch });
    const page = await context.newPage();
    await page.goto(`${site.server.url}?arg=--no-title`);
    await page.waitForFunction(() => window.kovaPage.stats.firstFrame !== null);
    await screenPlaced(page, true);
    const { columns, rows, perGamePixel } = await devicePixelsPerGameLine(page, ratio);
    const what = `${viewport.width} x ${viewport.height} at ${ratio}`;
    assert.equal(perGamePixel, Math.round(perGamePixel), `${what}: a whole scale`);
    for (const [name, counts] of [['column', columns], ['row', rows]]) {
      const wrong = counts.map((count, line) => [line, count]).filter(([, count]) => count !== perGamePixel);
      assert.deepEqual(wrong.slice(0, 5), [], `${what}: game ${name}s [line, device pixels] off ${perGamePixel}`);
    }
    await context.close();
  }
});

test('a phone upright says it is best sideways and gives large keys; sideways, neither', async () => {
  for (const [viewport, upright] of [[{ width: 412, height: 915 }, true], [{ width: 915, height: 412 }, false]]) {
    const context = await site.browser.newContext({ viewport, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(`${site.server.url}?arg=--no-title`);
    await page.waitForFunction(() => window.kovaPage.stats.firstFrame !== null);
    const shown = await page.evaluate(() => {
      const keys = [...document.querySelectorAll('#touch-keys button')].map((button) => button.getBoundingClientRect());
      const turn = document.getElementById('turn');
      return {
        keyHeight: Math.min(...keys.map((box) => box.height)),
        keysBottom: Math.max(...keys.map((box) => box.bottom)),
        turn: turn.checkVisibility() ? turn.getBoundingClientRect() : null,
        text: turn.textContent,
        screen: document.getElementById('screen').getBoundingClientRect().bottom,
      };
    });
    const what = `${viewport.width} x ${viewport.height}: ${JSON.stringify(shown)}`;
    if (upright) {
      assert.match(shown.text, /de lado/);
      assert.ok(shown.turn && shown.turn.top >= shown.keysBottom && shown.turn.bottom <= viewport.height, `${what}: the note in the room below`);
      assert.ok(shown.keyHeight >= 48, `${what}: keys at least 48 px tall`);
    } else {
      assert.equal(shown.turn, null, `${what}: no note`);
    }
    await context.close();
  }
});

// What a player can reach of the page's controls: each in sight, in the window and not
// covered, with its box in CSS pixels.
const reachableControls = (page) => page.evaluate(() => [...document.querySelectorAll('#controls :is(a, button, select)')]
  .filter((control) => !control.closest('[hidden]'))
  .map((control) => {
    const box = control.getBoundingClientRect();
    const middle = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
    return {
      name: control.id || control.textContent.trim(),
      width: box.width,
      height: box.height,
      seen: control.checkVisibility() && box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight &&
        (middle === control || control.contains(middle) || middle?.contains(control)),
    };
  }));

test('small windows: every control of the bar behind its menu button and in sight; touch targets of 44 px; the arrows as arrows', async () => {
  // [viewport, device pixel ratio, touch, behind a menu button]
  const cases = [
    [{ width: 915, height: 412 }, 2.625, true, true],
    [{ width: 412, height: 915 }, 2.625, true, true],
    [{ width: 500, height: 400 }, 1, false, true],
    [{ width: 1366, height: 768 }, 1, false, false],
    [{ width: 1024, height: 768 }, 2, true, false],
  ];
  for (const [viewport, ratio, touch, behindMenu] of cases) {
    const what = `${viewport.width} x ${viewport.height}${touch ? ', touch' : ''}`;
    const context = await site.browser.newContext({ viewport, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch });
    try {
      const { page, errors } = await openAtMenu(context, site.server.url);
      const menu = page.locator('#menu');
      assert.equal(await menu.isVisible(), behindMenu, `${what}: the menu button`);
      if (behindMenu) {
        assert.ok((await reachableControls(page)).every((control) => !control.seen), `${what}: the controls wait behind the button`);
        await menu.click();
        assert.equal(await menu.getAttribute('aria-expanded'), 'true');
      }
      const controls = await reachableControls(page);
      assert.equal(controls.length, 17, `${what}: ${controls.map((control) => control.name)}`);
      assert.deepEqual(controls.filter((control) => !control.seen).map((control) => control.name), [], `${what}: out of sight`);
      if (touch) {
        const keys = await page.evaluate(() => [...document.querySelectorAll('#touch-keys button, #menu')]
          .filter((button) => button.checkVisibility())
          .map((button) => ({ name: button.dataset.key ?? button.id, ...button.getBoundingClientRect().toJSON() })));
        const small = [...controls, ...keys].filter((target) => target.width < 44 || target.height < 44);
        assert.deepEqual(small.map((target) => `${target.name} ${target.width}x${target.height}`), [], `${what}: touch targets under 44 px`);
        // Up above down, left and right beside down.
        const at = Object.fromEntries(keys.map((key) => [key.name, { x: key.x + key.width / 2, y: key.y + key.height / 2 }]));
        const { ArrowUp: up, ArrowDown: down, ArrowLeft: left, ArrowRight: right } = at;
        assert.ok(Math.abs(up.x - down.x) < 1 && up.y < down.y, `${what}: up above down ${JSON.stringify(at)}`);
        assert.ok(Math.abs(left.y - down.y) < 1 && Math.abs(right.y - down.y) < 1 && left.x < down.x && down.x < right.x,
          `${what}: left and right beside down ${JSON.stringify(at)}`);
      }
      if (behindMenu) {
        // Esc closes the menu, the focus back on its button; the game does not see it.
        await page.locator('#sound').focus();
        await page.keyboard.press('Escape');
        assert.equal(await menu.getAttribute('aria-expanded'), 'false');
        assert.equal(await page.evaluate(() => document.activeElement.id), 'menu');
        assert.ok((await reachableControls(page)).every((control) => !control.seen), `${what}: closed`);
        await waitForProgram(page);
        assert.ok(menuShown(await readScreen(page, 40)), `${what}: the game's menu still there`);
      }
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  }
});

test('a note under the bar comes and goes without moving the screen', async () => {
  for (const [viewport, ratio, touch] of [[{ width: 1366, height: 768 }, 1, false], [{ width: 915, height: 412 }, 2.625, true]]) {
    const context = await site.browser.newContext({ viewport, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch });
    try {
      const { page } = await openAtMenu(context, site.server.url);
      const where = () => page.evaluate(() => document.getElementById('screen').getBoundingClientRect().toJSON());
      const before = await where();
      if (touch) await page.locator('#menu').click();
      await page.locator('#share').click();  // before any deal: a note that says so
      assert.ok(await page.locator('#deal-note').isVisible());
      assert.deepEqual(await where(), before, `${viewport.width} x ${viewport.height}: the note moved the screen`);
    } finally {
      await context.close();
    }
  }
});

test('"Llenar la ventana" fills the window, remembered; without it, whole device pixels', async () => {
  const context = await site.browser.newContext({ viewport: { width: 1366, height: 768 } });
  const page = await context.newPage();
  await page.goto(`${site.server.url}?arg=--no-title`);
  await page.waitForFunction(() => window.kovaPage.stats.firstFrame !== null);
  assert.equal((await measureScreen(page)).width, 720, 'one device pixel per game pixel by default');
  assert.equal(await page.textContent('#fill'), 'Llenar la ventana');
  await page.click('#fill');
  assert.equal(await page.getAttribute('#fill', 'aria-pressed'), 'true');
  const filled = await measureScreen(page);
  assert.ok(Math.abs(filled.height - filled.roomHeight) < 1 || Math.abs(filled.width - filled.roomWidth) < 1, `fills: ${JSON.stringify(filled)}`);
  assert.ok(filled.width > 1200, `fills: ${JSON.stringify(filled)}`);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the keys back to the game');
  await page.reload();
  await page.waitForFunction(() => window.kovaPage.stats.firstFrame !== null);
  assert.equal(await page.getAttribute('#fill', 'aria-pressed'), 'true', 'remembered');
  assert.deepEqual(await measureScreen(page), filled);
  await page.click('#fill');
  assert.equal((await measureScreen(page)).width, 720, 'back to whole device pixels');
  await context.close();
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
    [['--help'], /--sin-titulo/, false],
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

test('the sound is suspended between beeps; the sound control silences them, remembered, its words and state agreeing', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url);
  const audioState = () => page.evaluate(() => window.kovaPage.audioState());
  await page.keyboard.press('x');  // refused at the menu: a beep
  await page.waitForFunction(() => window.kovaPage.stats.rings.length === 1);
  await page.waitForFunction(() => window.kovaPage.audioState() === 'suspended');
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.kovaPage.audioState() === 'running', null, { polling: 5 });
  await page.waitForFunction(() => window.kovaPage.audioState() === 'suspended');

  // A toggle pressed while the sound is on, as its words say.
  const control = async () => [await page.textContent('#sound'), await page.getAttribute('#sound', 'aria-pressed')];
  assert.deepEqual(await control(), ['Sonido: sí', 'true']);
  await page.click('#sound');
  assert.deepEqual(await control(), ['Sonido: no', 'false']);
  await page.evaluate(() => {
    window.kovaMuted = [];
    document.getElementById('screen').addEventListener('beep', (event) => window.kovaMuted.push(event.detail));
  });
  await page.keyboard.press('x');
  await page.waitForFunction(() => window.kovaMuted.length === 1);
  assert.deepEqual(await page.evaluate(() => window.kovaMuted[0]), { rung: false, muted: true });
  await waitForProgram(page);
  assert.notEqual(await audioState(), 'running', 'muted: no sound at all');
  // The key went to the game, not to the button: the menu still shows.
  await waitForScreen(page, 40, menuShown, 'the menu');
  await page.reload();
  assert.deepEqual(await control(), ['Sonido: no', 'false'], 'remembered');
  await page.click('#sound');
  assert.deepEqual(await control(), ['Sonido: sí', 'true']);
  assert.deepEqual(errors, []);
  await page.close();
});

// A browser's first audio output holds the page's thread while the browser starts its sound
// service: the page opens one and closes it at once while the program waits, so that the
// first key does not pay for it.
test('one sound output is opened and closed before any key, none kept; the first key opens the speaker\'s', async () => {
  const context = await site.browser.newContext();
  try {
    await context.addInitScript(() => {
      window.kovaOutputs = [];
      const Output = window.AudioContext;
      window.AudioContext = class extends Output {
        constructor(...options) {
          super(...options);
          window.kovaOutputs.push(this);
        }
      };
    });
    const { page, errors } = await openAtMenu(context, site.server.url);
    const outputs = () => page.evaluate(() => window.kovaOutputs.map((output) => output.state));
    await page.waitForFunction(() => window.kovaOutputs.length > 0 && window.kovaOutputs[0].state === 'closed')
      .catch(async () => assert.fail(`no output opened and closed before the first key: ${JSON.stringify(await outputs())}`));
    await waitForProgram(page);
    assert.deepEqual(await outputs(), ['closed']);
    assert.equal(await page.evaluate(() => window.kovaPage.audioState()), 'none', 'nothing kept');
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => window.kovaPage.audioState() === 'suspended');
    assert.deepEqual(await outputs(), ['closed', 'suspended']);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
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
  for (let i = 0; i < 24; i++) {
    await page.keyboard.press('Tab');
    visited.push(await page.evaluate(() => document.activeElement.id || document.activeElement.textContent));
  }
  for (const id of ['kova-txt', 'kova-txt-clear', 'sound', 'fill', 'fullscreen']) assert.ok(visited.includes(id), `${id} reached: ${visited}`);
  assert.ok(visited.includes('screen'), `back to the game: ${visited}`);
  assert.ok(!visited.includes('text-input'), `the hidden text input is out of the Tab order: ${visited}`);
  // The game's focus shows as a ring around the screen, outside its pixels.
  await page.focus('#screen');
  const ring = await page.evaluate(() => {
    const style = getComputedStyle(document.getElementById('screen'));
    return { style: style.outlineStyle, width: parseFloat(style.outlineWidth), offset: parseFloat(style.outlineOffset) };
  });
  assert.ok(ring.style !== 'none' && ring.width >= 2 && ring.offset >= 0, `a ring outside the screen: ${JSON.stringify(ring)}`);
  const box = await page.locator('#screen').boundingBox();
  const beside = await page.screenshot({ clip: { x: box.x - 4, y: box.y + 20, width: 4, height: 1 } });
  const framed = await page.screenshot({ clip: { x: box.x + 10, y: box.y + 20, width: 1, height: 1 } });
  assert.notDeepEqual(beside, await (async () => {
    await page.evaluate(() => document.getElementById('screen').blur());
    return page.screenshot({ clip: { x: box.x - 4, y: box.y + 20, width: 4, height: 1 } });
  })(), 'the ring is seen beside the screen');
  assert.deepEqual(await page.screenshot({ clip: { x: box.x + 10, y: box.y + 20, width: 1, height: 1 } }), framed, 'the game\'s pixels are not covered');
  await page.focus('#screen');
  // A link with the focus: the arrows still play; Enter is the link's own.
  await page.focus('#fullscreen');
  await page.keyboard.press('ArrowDown');
  await waitForScreen(page, 40, (screen) => screen.cell(11, 18).bg === 7, 'COLORES highlighted');
  await page.focus('#sound');
  await page.keyboard.press('Enter');
  assert.equal(await page.getAttribute('#sound', 'aria-pressed'), 'false', 'Enter pressed the button');
  await waitForProgram(page);
  await waitForScreen(page, 40, menuShown, 'still the menu');
  await page.keyboard.press('Enter');
  assert.deepEqual(errors, []);
  await page.close();
});

test('installable and offline: manifest, icons, favicon; the site plays without a network; a new version replaces it', async (t) => {
  const root = mkdtempSync(join(tmpdir(), 'kova-site-'));
  t.after(() => rmSync(root, { recursive: true, force: true }));
  cpSync(SITE, root, { recursive: true });
  const sent = [];
  const own = await serveSite(root, sent);
  t.after(() => own.close());
  const context = await site.browser.newContext();
  t.after(() => context.close());

  // The service worker keeps what the page fetched without fetching it again.
  const { page, errors } = await openAtMenu(context, own.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const paths = sent.map((body) => (body.path === '/' ? '/index.html' : body.path));
  assert.deepEqual(paths.filter((path, i) => paths.indexOf(path) !== i), [], 'no file sent twice on the first visit');
  assert.ok(paths.includes('/kova-tables.wasm'), 'the files the page did not need are kept too');

  const manifest = await (await page.request.get(new URL(await page.getAttribute('link[rel="manifest"]', 'href'), own.url).href)).json();
  assert.equal(manifest.lang, 'es');
  assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512' && icon.purpose === 'maskable'));
  const icons = [...manifest.icons.map((icon) => [icon.src, icon.sizes]), [await page.getAttribute('link[rel="icon"]', 'href'), '32x32']];
  for (const [src, sizes] of icons) {
    const png = await (await page.request.get(new URL(src, own.url).href)).body();
    assert.equal(png.subarray(1, 4).toString(), 'PNG', src);
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, sizes, src);
  }

  await context.setOffline(true);
  await page.reload();
  await waitForScreen(page, 40, menuShown, 'the menu offline');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Siguiente'), 'NUMEROS offline');
  assert.ok(await page.evaluate(() => fetch('font-COPYING.txt').then((response) => response.ok)), 'every file kept');
  // The English page too, with its own texts and manifest: it returns into the game kept.
  await page.goto(`${own.url}?idioma=en`);
  await waitForScreen(page, 80, (screen) => screen.text(8, 60, 7) === 'NUMBERS', 'NUMEROS in English offline');
  assert.equal(await page.title(), 'Kova: the sliding cross puzzle');
  const englishManifest = await page.evaluate((href) => fetch(href).then((response) => response.json()),
    await page.getAttribute('link[rel="manifest"]', 'href'));
  assert.equal(englishManifest.lang, 'en');

  // A new version of the site, rebuilt: the next visit shows it.
  await context.setOffline(false);
  const index = join(root, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('>KOVA</h1>', '>KOVA 2</h1>'));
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

test('the touch keys: the keyboard key\'s symbol as large as the letters of the others', async () => {
  const context = await site.browser.newContext({ viewport: { width: 915, height: 412 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(`${site.server.url}?arg=--no-title`);
  await page.waitForFunction(() => window.kovaPage.stats.firstFrame !== null);
  // The white of a label, inside the button's frame: its height and width in device pixels.
  const ink = async (key) => {
    const png = (await page.locator(`#touch-keys button[data-key="${key}"]`).screenshot()).toString('base64');
    return page.evaluate(async (data) => {
      const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], { type: 'image/png' }));
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      let top = Infinity, bottom = -1, left = Infinity, right = -1;
      for (let y = 0; y < bitmap.height; y++) {
        for (let x = 0; x < bitmap.width; x++) {
          const i = (y * bitmap.width + x) * 4;
          if (pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200) {
            top = Math.min(top, y); bottom = Math.max(bottom, y); left = Math.min(left, x); right = Math.max(right, x);
          }
        }
      }
      return { height: bottom - top + 1, width: right - left + 1 };
    }, png);
  };
  const letter = await ink('a');
  const keyboard = await ink('keyboard');
  assert.ok(keyboard.height >= 0.8 * letter.height && keyboard.width >= letter.width,
    `the keyboard symbol ${JSON.stringify(keyboard)} against the letter A ${JSON.stringify(letter)}`);
  await context.close();
});
