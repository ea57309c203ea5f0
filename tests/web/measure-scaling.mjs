// How the screen looks when the window leaves it no whole number of device pixels per game
// pixel, scaled by the nearest device pixels or smoothly (a benchmark, not a test). For each
// window it shows NUMEROS's game screen and compares what Chromium draws with the ideal
// picture at that size: each game pixel a square of its scale, its edge pixels shaded by the
// share of them it covers. The figure is the mean difference of a colour channel (0-255,
// 0 exact), over the whole screen and over the panel's words.
//
//   node tests/web/measure-scaling.mjs        (KOVA_SITE: the site, default build-web/site)
import { launchBrowser, openAtMenu, serveSite, startGame } from './support.mjs';

// [what, viewport, device pixel ratio, touch, fill the window]
const WINDOWS = [
  ['a desktop', { width: 1366, height: 768 }, 1, false, false],
  ['a small window', { width: 500, height: 400 }, 1, false, false],
  ['a phone upright', { width: 412, height: 915 }, 2.625, true, false],
  ['a phone upright', { width: 500, height: 915 }, 2.625, true, false],
  ['a phone sideways', { width: 915, height: 412 }, 2.625, true, false],
  ['another sideways', { width: 844, height: 390 }, 3, true, false],
  ['a desktop, filled', { width: 1500, height: 900 }, 1, false, true],
];

// Runs in the page: the difference of `shot` (the canvas as shown, in device pixels) from
// the ideal picture of the canvas's pixels at that size, and the game columns shown.
async function compare({ png, panel }) {
  const canvas = document.getElementById('screen');
  const box = canvas.getBoundingClientRect();
  const source = canvas.getContext('2d').getImageData(0, 0, 720, 400).data;
  const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))], { type: 'image/png' }));
  const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
  context.drawImage(bitmap, 0, 0);
  // The canvas lies on whole device pixels (the page places it so).
  const [left, top] = [Math.round(box.left * devicePixelRatio), Math.round(box.top * devicePixelRatio)];
  const [width, height] = [Math.round(box.width * devicePixelRatio), Math.round(box.height * devicePixelRatio)];
  const shot = context.getImageData(left, top, width, height).data;
  // The share of each game line in each device line, along one axis.
  const shares = (device, game) => Array.from({ length: device }, (_, at) => {
    const from = (at * game) / device, to = ((at + 1) * game) / device;
    const parts = [];
    for (let line = Math.floor(from); line < Math.min(game, Math.ceil(to)); line++) {
      parts.push([line, (Math.min(to, line + 1) - Math.max(from, line)) * (device / game)]);
    }
    return parts;
  });
  const across = shares(width, 720), down = shares(height, 400);
  let all = 0, count = 0, words = 0, wordCount = 0;
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const ideal = [0, 0, 0];
      for (const [row, rowShare] of down[y]) {
        for (const [column, columnShare] of across[x]) {
          const i = (row * 720 + column) * 4;
          for (let c = 0; c < 3; c++) ideal[c] += source[i + c] * rowShare * columnShare;
        }
      }
      const i = (y * width + x) * 4;
      let off = 0;
      for (let c = 0; c < 3; c++) off += Math.abs(shot[i + c] - ideal[c]) / 3;
      all += off;
      count++;
      const gameX = (x / width) * 720, gameY = (y / height) * 400;
      if (gameX >= panel.x && gameX < panel.x + panel.width && gameY >= panel.y && gameY < panel.y + panel.height) {
        words += off;
        wordCount++;
      }
    }
  }
  return { width, height, all: all / count, words: words / wordCount };
}

// A browser of its own for each window, at its ratio for real: DevTools' emulation of a
// ratio paints a canvas at times a device pixel off (its figures are marked "emulated").
// The window's frame takes 87 pixels of its height here; headless windows are at least 500
// pixels wide, so a narrower one is emulated.
const server = await serveSite();
console.log('| window | device pixels per game pixel | screen (CSS px) | scaling | off, whole screen | off, panel words |');
console.log('|---|---|---|---|---|---|');
try {
  for (const [what, viewport, ratio, touch, fill] of WINDOWS) {
    const emulated = viewport.width < 500;
    const browser = await launchBrowser(emulated ? [] : [`--force-device-scale-factor=${ratio}`, `--window-size=${viewport.width},${viewport.height + 87}`]);
    try {
      const context = await browser.newContext(emulated ? { viewport, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch }
        : { viewport: null, hasTouch: touch });
      if (fill) await context.addInitScript(() => localStorage.setItem('kova.llenar', '1'));
      const { page } = await openAtMenu(context, server.url);
      if (touch) await page.evaluate(() => document.dispatchEvent(new PointerEvent('pointerdown', { pointerType: 'touch' })));
      await startGame(page, false);
      const inner = await page.evaluate(() => [innerWidth, innerHeight]);
      const box = await page.locator('#screen').boundingBox();
      const scale = (box.width * ratio) / 720;
      for (const smooth of [false, true]) {
        await page.evaluate((on) => document.getElementById('screen').classList.toggle('smooth', on), smooth);
        await page.waitForTimeout(100);
        const png = (await page.screenshot()).toString('base64');
        // The panel's words: columns 60 to 80, rows 6 to 16 (Anterior, Siguiente...).
        const panel = { x: 59 * 9, y: 5 * 16, width: 21 * 9, height: 11 * 16 };
        const result = await page.evaluate(compare, { png, panel });
        console.log(`| ${what}, ${inner[0]} x ${inner[1]} at ${ratio}${emulated ? ' (emulated)' : ''} | ${scale.toFixed(3)} | ${box.width.toFixed(0)} x ${box.height.toFixed(0)} | ${smooth ? 'smooth' : 'nearest'} | ${result.all.toFixed(1)} | ${result.words.toFixed(1)} |`);
      }
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
