// The page's controls for the program's options and for deals: each remembered in the
// page's storage and given to the program at the start, and told to the running program;
// "Compartir" shares, copies or shows a link to the deal in progress, "Otra vez" deals it
// again; the language list; a click on a control leaves the keys to the game.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { TABLES_WAIT_MS, menuShown, openAtMenu, openKova, startGame, waitForProgram, waitForScreen, siteAndBrowser } from './support.mjs';

const site = siteAndBrowser();

const programArguments = (page) => page.evaluate(() => window.Module.arguments);

// The code of the program's last deal, as the page reads it.
const shownCode = (page) => page.evaluate(() => {
  let text = '';
  for (let at = window.Module._kova_web_deal_code(); window.Module.HEAPU8[at]; at++) text += String.fromCharCode(window.Module.HEAPU8[at]);
  return text;
});

test('Símbolos and Contraste: remembered, given to the program, and on from the next game', async () => {
  const context = await site.browser.newContext();
  try {
    const { page, errors } = await openAtMenu(context, site.server.url);
    // [button, its word, the program's option]
    const controls = [['#symbols', 'Símbolos', '--simbolos'], ['#contrast', 'Contraste', '--contraste']];
    for (const [button, word] of controls) {
      const control = page.locator(button);
      assert.equal(await control.textContent(), `${word}: no`);
      await control.click();
      assert.equal(await control.textContent(), `${word}: sí`);
      assert.equal(await control.getAttribute('aria-pressed'), 'true');
    }
    // At once, without a reload: COLORES with its marks and the hot keys in white.
    const screen = await startGame(page, true);
    assert.equal(screen.cell(8, 16).code, 6, 'the blue patch carries its mark');
    assert.deepEqual(screen.cell(13, 60), { code: 'A'.charCodeAt(0), fg: 15, bg: 1 });
    assert.deepEqual(errors, []);

    // Remembered: the next visit starts with them.
    const again = await openAtMenu(context, site.server.url);
    assert.deepEqual(await programArguments(again.page), ['--no-title', '--simbolos', '--contraste']);
    assert.equal(await again.page.locator('#symbols').getAttribute('aria-pressed'), 'true');
    await again.page.locator('#symbols').click();
    const third = await openAtMenu(context, site.server.url);
    assert.deepEqual(await programArguments(third.page), ['--no-title', '--contraste']);
    assert.deepEqual([...errors, ...again.errors, ...third.errors], []);
  } finally {
    await context.close();
  }
});

test('without a control on, the program is given only the address\'s options', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url, ['--pistas']);
  assert.deepEqual(await programArguments(page), ['--no-title', '--pistas']);
  const screen = await startGame(page, true);
  assert.notEqual(screen.cell(8, 16).code, 6, 'no marks');
  assert.deepEqual(screen.cell(13, 60), { code: 'A'.charCodeAt(0), fg: 0, bg: 1 }, 'the hot key in black');
  assert.deepEqual(errors, []);
  await page.close();
});

// The board's part of the screen, to compare two deals.
const boardRows = (screen) => Array.from({ length: 19 }, (_, row) => screen.text(row + 3, 1, 50)).join('\n');

test('distancia: the next deals lie exactly that far; remembered; a deal in the address wins', async () => {
  const context = await site.browser.newContext();
  try {
    const { page, errors } = await openAtMenu(context, site.server.url, ['--pistas']);
    await page.locator('#distance').selectOption('5');
    await startGame(page, true);
    // The deal comes once the tables are there; then P tells how far it lies.
    await waitForScreen(page, 80, (screen) => screen.text(10, 60, 13) !== 'calculando...', 'the deal', TABLES_WAIT_MS);
    await page.keyboard.press('p');
    await waitForScreen(page, 80, (screen) => /^faltan +5 *$/.test(screen.text(10, 60, 21)), 'five moves left', TABLES_WAIT_MS);

    const again = await openAtMenu(context, site.server.url);
    assert.deepEqual(await programArguments(again.page), ['--no-title', '--distancia=5']);
    assert.equal(await again.page.locator('#distance').inputValue(), '5');
    const code = await (async () => {
      await startGame(again.page, false);
      return shownCode(again.page);
    })();
    // A link to a deal is that deal, whatever distance is remembered.
    const named = await openKova(context, `${site.server.url}?arg=--no-title&partida=${code}`);
    await waitForScreen(named.page, 80, (screen) => screen.text(8, 60, 7) === 'NUMEROS', 'the named deal');
    assert.deepEqual(await programArguments(named.page), ['--no-title']);
    await named.page.locator('#distance').selectOption('');
    const third = await openAtMenu(context, site.server.url);
    assert.deepEqual(await programArguments(third.page), ['--no-title']);
    assert.deepEqual([...errors, ...again.errors, ...named.errors, ...third.errors], []);
  } finally {
    await context.close();
  }
});

test('Compartir: the share sheet, else the clipboard, else the link shown; the link deals the same; the note goes with its deal', async () => {
  // [what the browser has, set up before the page loads]
  const cases = [
    ['share', () => { navigator.share = async (data) => { window.kovaShared = data.url; }; }],
    ['clipboard', () => { Object.defineProperty(navigator, 'share', { value: undefined }); }],
    ['neither', () => {
      Object.defineProperty(navigator, 'share', { value: undefined });
      navigator.clipboard.writeText = () => Promise.reject(new DOMException('refused', 'NotAllowedError'));
    }],
  ];
  for (const [kind, setUp] of cases) {
    const context = await site.browser.newContext();
    try {
      await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.server.url });
      await context.addInitScript(setUp);
      const { page, errors } = await openAtMenu(context, site.server.url);
      await page.locator('#share').click();
      assert.match(await page.locator('#deal-note').textContent(), /Aún no hay partida/, `${kind}: before a deal`);
      const dealt = await startGame(page, false);
      const code = await shownCode(page);
      assert.match(code, /^[0-9A-Z]{4}-[0-9A-Z]{4}$/);
      await page.locator('#share').click();
      const link = `${site.server.url}?partida=${code}`;
      if (kind === 'share') {
        assert.equal(await page.evaluate(() => window.kovaShared), link);
      } else if (kind === 'clipboard') {
        await page.waitForFunction(() => /copiado/.test(document.getElementById('deal-note').textContent));
        assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
      } else {
        await page.waitForFunction(() => document.querySelector('#deal-note a'));
        assert.equal(await page.locator('#deal-note a').getAttribute('href'), link);
      }
      if (kind === 'clipboard') {
        // The note goes with its deal: the menu after Esc, and the next deal, say nothing of it.
        await page.keyboard.press('Escape');
        await waitForScreen(page, 40, menuShown, 'the menu');
        await waitForProgram(page);
        assert.ok(await page.locator('#deal-note').isHidden(), 'the note is gone at the menu');
        await startGame(page, false);
        assert.ok(await page.locator('#deal-note').isHidden(), 'no note on the next deal');
      }
      if (kind === 'neither') {
        const shared = await openKova(context, link);
        const screen = await waitForScreen(shared.page, 80, (shown) => shown.text(8, 60, 7) === 'NUMEROS', 'the shared deal');
        assert.equal(boardRows(screen), boardRows(dealt), 'the link deals the same position');
        assert.deepEqual(shared.errors, []);
      }
      assert.deepEqual(errors, [], kind);
    } finally {
      await context.close();
    }
  }
});

test('Otra vez deals the last deal again, at once', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url);
  const first = await startGame(page, true);
  const code = await shownCode(page);
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Escape');
  await Promise.all([page.waitForNavigation(), page.locator('#again').click()]);
  const again = await waitForScreen(page, 80, (screen) => screen.text(8, 60, 7) === 'COLORES', 'the deal again');
  assert.equal(boardRows(again), boardRows(first));
  assert.equal(await shownCode(page), code);
  assert.deepEqual(new URL(page.url()).searchParams.getAll('arg'), ['--no-title']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the language list takes a choice once it is made: Enter or leaving the list, never an arrow alone; Esc puts it back', async () => {
  const context = await site.browser.newContext({ locale: 'es-ES' });
  try {
    const { page, errors } = await openAtMenu(context, site.server.url);
    const list = page.locator('#language');
    const address = page.url();
    await list.focus();
    await page.keyboard.press('ArrowDown');
    assert.equal(await list.inputValue(), 'en');
    await page.keyboard.press('Escape');
    assert.equal(await list.inputValue(), 'es', 'Esc puts it back');
    // The arrows move through the list; the page stays as it is until Enter.
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowDown');
    await waitForProgram(page);
    assert.equal(page.url(), address, 'an arrow alone starts nothing');
    await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
    assert.equal(new URL(page.url()).searchParams.get('idioma'), 'en');
    await waitForScreen(page, 40, (screen) => screen.text(10, 17, 7) === 'NUMBERS', 'the menu in English');
    // Leaving the list takes what it shows.
    await list.focus();
    await page.keyboard.press('ArrowUp');
    await Promise.all([page.waitForNavigation(), page.keyboard.press('Tab')]);
    assert.equal(new URL(page.url()).searchParams.get('idioma'), 'es');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a click on a bar control gives the keys back to the game at once: Enter right after it is the game\'s', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url);
  // The focus where the controls' own click handlers leave it, before any later task runs.
  await page.evaluate(() => document.addEventListener('click', () => (window.kovaFocusAfterClick = document.activeElement.id)));
  for (const control of ['#share', '#symbols', '#fill']) {
    await page.locator(control).click();
    assert.equal(await page.evaluate(() => window.kovaFocusAfterClick), 'screen', control);
    if (control !== '#share') await page.locator(control).click();  // back as it was
  }
  await page.locator('#share').click();
  await page.keyboard.press('Enter');
  await waitForScreen(page, 80, (screen) => screen.text(8, 60, 7) === 'NUMEROS', 'the game');
  assert.deepEqual(errors, []);
  await page.close();
});

test('the language list: remembered over the browser\'s, the page starts again in it, the twin speaks it', async () => {
  const context = await site.browser.newContext({ locale: 'es-ES' });
  try {
    const { page, errors } = await openAtMenu(context, site.server.url);
    assert.equal(await page.locator('#language').inputValue(), 'es');
    await Promise.all([page.waitForNavigation(), page.locator('#language').selectOption('en')]);
    assert.equal(new URL(page.url()).searchParams.get('idioma'), 'en');
    await waitForScreen(page, 40, (screen) => screen.text(10, 17, 7) === 'NUMBERS', 'the menu in English');
    await page.waitForFunction(() => document.getElementById('twin').lang === 'en');
    assert.equal(await page.locator('#twin-news').textContent(), 'Menu KOVA. NUMBERS, 1 of 5', 'the twin in English');
    await page.keyboard.press('Enter');
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    await page.waitForFunction(() => document.getElementById('twin-news').textContent === 'beep');

    // Remembered: a visit without ?idioma= speaks English too, in a browser that prefers Spanish.
    const again = await openKova(context, `${site.server.url}?arg=--no-title`);
    await waitForScreen(again.page, 40, (screen) => screen.text(10, 17, 7) === 'NUMBERS', 'English again');
    assert.equal(await again.page.locator('#language').inputValue(), 'en');
    // An address that asks for Spanish wins.
    const asked = await openKova(context, `${site.server.url}?arg=--no-title&idioma=es`);
    await waitForScreen(asked.page, 40, (screen) => screen.text(10, 17, 7) === 'NUMEROS', 'Spanish as asked');
    assert.equal(await asked.page.locator('#twin').getAttribute('lang'), 'es');
    assert.deepEqual([...errors, ...again.errors, ...asked.errors], []);
  } finally {
    await context.close();
  }
  // Nothing chosen: the browser's language.
  const english = await site.browser.newContext({ locale: 'en-US' });
  try {
    const { page } = await openKova(english, `${site.server.url}?arg=--no-title`);
    await waitForScreen(page, 40, (screen) => screen.text(10, 17, 7) === 'NUMBERS', 'the browser\'s English');
    assert.equal(await page.locator('#language').inputValue(), 'en');
  } finally {
    await english.close();
  }
});
