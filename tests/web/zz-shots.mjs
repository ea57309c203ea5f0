import { launchBrowser, serveSite } from './support.mjs';
const server = await serveSite();
const browser = await launchBrowser();
const cases = [['desktop', { width: 1500, height: 900 }, 1, false], ['phone', { width: 412, height: 915 }, 2.625, true], ['phone-landscape', { width: 915, height: 412 }, 2.625, true], ['desktop-125', { width: 1536, height: 864 }, 1.25, false]];
for (const [name, viewport, ratio, touch] of cases) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: ratio, hasTouch: touch, isMobile: touch });
  const page = await context.newPage();
  await page.goto(`${server.url}?arg=--no-title`);
  await page.waitForFunction(() => window.kovaPage.stats.firstFrame !== null);
  await page.waitForTimeout(300);
  console.log(name, await page.evaluate(() => { const b = document.getElementById('screen').getBoundingClientRect(); return [b.x, b.y, b.width, b.height, innerWidth, innerHeight, devicePixelRatio]; }));
  await page.screenshot({ path: `/tmp/i22/${name}.png` });
  if (name === 'desktop') await page.screenshot({ path: `/tmp/i22/${name}-full.png`, fullPage: true });
  await context.close();
}
await browser.close(); await server.close();
