// How the screen looks when the window leaves it no whole number of device pixels per game
// pixel, scaled by the nearest device pixels or smoothly (a benchmark, not a test). For each
// window it shows NUMEROS's game screen and compares what Chromium draws with the ideal
// picture at that size (differenceFromIdeal in support.mjs): the mean difference of a colour
// channel (0-255, 0 exact), over the whole screen and over the panel's words.
//
//   node tests/web/measure-scaling.mjs        (KOVA_SITE: the site, default build-web/site)
import { differenceFromIdeal, launchBrowser, openAtMenu, serveSite, startGame } from './support.mjs';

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
        const result = await differenceFromIdeal(page);
        console.log(`| ${what}, ${inner[0]} x ${inner[1]} at ${ratio}${emulated ? ' (emulated)' : ''} | ${scale.toFixed(3)} | ${box.width.toFixed(0)} x ${box.height.toFixed(0)} | ${smooth ? 'smooth' : 'nearest'} | ${result.all.toFixed(1)} | ${result.words.toFixed(1)} |`);
      }
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
