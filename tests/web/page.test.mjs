// Kova's page in headless Chromium, played through its keyboard and read back from its
// canvas pixels: the title and the menu, NUMEROS and its beeps, ESTUDIO's kova.txt, the help,
// the end of the program, the same by touch, and clicks and taps on the screen.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  WAIT_MS, hasText, menuShown, openAtMenu as openSiteAtMenu, openKova, openStudy, readScreen, run, waitForProgram, waitForScreen,
  siteAndBrowser,
} from './support.mjs';

const site = siteAndBrowser();

// The page started at the menu: the title has a test of its own.
const openAtMenu = (context = site.browser.context) => openSiteAtMenu(context, site.server.url);

// The page at the menu on a phone's touch screen, closed with the test `t`.
async function openOnPhone(t) {
  const phone = await site.browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 412, height: 860 } });
  t.after(() => phone.close());
  return openAtMenu(phone);
}

// A cheap fingerprint of the canvas, to tell whether a key changed it.
const canvasHash = (page) => page.evaluate(() => {
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  let hash = 2166136261;
  for (let i = 0; i < data.length; i += 4) hash = Math.imul(hash ^ (data[i] | data[i + 1] << 8 | data[i + 2] << 16), 16777619);
  return hash >>> 0;
});

// Waits until the canvas differs from the fingerprint `shown`.
async function waitForCanvasChange(page, shown, what) {
  const deadline = Date.now() + WAIT_MS;
  while ((await canvasHash(page)) === shown) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what} to change the canvas`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Types one character as a keyboard that has its key sends it (a Spanish one for the ñ):
// a trusted key press whose key value is the character.
async function typeCharacter(page, character) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key: character, text: character, unmodifiedText: character });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: character });
  await cdp.detach();
}

// Lets the program take the keys typed so far and redraw.

// The main menu of a 40-column screen as the terminal build draws it: rows 7 to 15, columns
// 11 to 29, the frame light cyan on blue, the texts light grey on blue, NUMEROS highlighted
// blue on light grey. Blanks are compared by their background only.
const MENU_ROWS = [
  ['\u00da' + '\u00c4'.repeat(17) + '\u00bf', 'frame'],
  ['\u00b3      KOVA       \u00b3', 'text'],
  ['\u00c3' + '\u00c4'.repeat(17) + '\u00b4', 'frame'],
  ['\u00b3     NUMEROS     \u00b3', 'highlight'],
  ['\u00b3     COLORES     \u00b3', 'text'],
  ['\u00b3     ESTUDIO     \u00b3', 'text'],
  ['\u00b3     AYUDA       \u00b3', 'text'],
  ['\u00b3     FIN         \u00b3', 'text'],
  ['\u00c0' + '\u00c4'.repeat(17) + '\u00d9', 'frame'],
];
const COLOURS = { frame: [11, 1], text: [7, 1], highlight: [1, 7] };

test('the title runs to the menu, whose box reads back from the canvas as the terminal draws it', async () => {
  const { page, errors } = await openKova(site.browser.context, site.server.url);
  const title = await waitForScreen(page, 40, (screen) => hasText(screen, 'K O V A'), 'the title');
  assert.equal(title.cell(18, 1).bg, 1, 'the title is on blue');
  await page.keyboard.press('ArrowDown');  // typed during the title: dropped at its end

  const screen = await waitForScreen(page, 40, menuShown, 'the main menu');
  MENU_ROWS.forEach(([text, kind], index) => {
    const row = 7 + index;
    for (let i = 0; i < text.length; i++) {
      const column = 11 + i;
      const cell = screen.cell(row, column);
      const framed = i === 0 || i === text.length - 1;
      const [fg, bg] = COLOURS[framed && kind !== 'frame' ? 'frame' : kind];
      const where = `row ${row}, column ${column}`;
      assert.equal(cell.code, text.charCodeAt(i), `${where}: character`);
      assert.equal(cell.bg, bg, `${where}: background`);
      if (text[i] !== ' ') assert.equal(cell.fg, fg, `${where}: foreground`);
    }
  });
  assert.equal(screen.cell(6, 11).bg, 1, 'blue around the box');
  assert.equal(screen.cell(16, 30).bg, 1, 'blue around the box');

  // The canvas: 720 x 400 drawing buffer, crisp pixels at a whole multiple, on the border colour.
  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    return {
      width: canvas.width,
      height: canvas.height,
      shownWidth: canvas.getBoundingClientRect().width,
      rendering: getComputedStyle(canvas).imageRendering,
      page: getComputedStyle(document.body).backgroundColor,
    };
  });
  assert.deepEqual([layout.width, layout.height], [720, 400]);
  assert.ok(Number.isInteger(layout.shownWidth / 720), `shown ${layout.shownWidth} px wide`);
  assert.equal(layout.rendering, 'pixelated');
  assert.equal(layout.page, 'rgb(0, 0, 170)');
  assert.deepEqual(errors, []);
  await page.close();
});

test('NUMEROS: the arrows move the arms; a move past the end of travel only beeps', async () => {
  const { page, beeps, errors } = await openAtMenu();
  await page.keyboard.press('Enter');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Anterior') && hasText(screen, 'Siguiente'), 'NUMEROS');
  await waitForProgram(page);

  // [key, whether the position changes]; each arm starts centred and travels one cell each way.
  const moves = [
    ['ArrowLeft', true], ['ArrowLeft', false], ['ArrowRight', true], ['ArrowRight', true], ['ArrowRight', false],
    ['ArrowUp', true], ['ArrowUp', false], ['ArrowDown', true], ['ArrowDown', true], ['ArrowDown', false],
  ];
  let refused = 0;
  for (const [key, moved] of moves) {
    const shown = await canvasHash(page);
    await page.keyboard.press(key);
    if (moved) {
      await waitForCanvasChange(page, shown, key);
    } else {
      refused++;
      await page.waitForFunction((count) => window.kovaBeeps >= count, refused);
      assert.equal(await canvasHash(page), shown, `${key}: the refused move changed the canvas`);
    }
    assert.equal(await beeps(), refused, `${key}: beeps`);
  }
  await page.keyboard.press('Escape');
  await waitForScreen(page, 40, menuShown, 'the menu after Esc');
  assert.deepEqual(errors, []);
  await page.close();
});

test('beeps ring at least 250 ms apart, at most three waiting; the page hears of each', async () => {
  const { page, errors } = await openAtMenu();
  await page.evaluate(() => {
    window.kovaRung = [];
    document.getElementById('screen').addEventListener('beep', (event) => window.kovaRung.push(event.detail.rung));
  });
  await page.keyboard.press('x');  // a key the menu refuses; it also starts the sound
  await page.waitForFunction(() => window.kovaRung.length === 1);
  // Once the bell is free again, five refused keys at once (in one task, however slow the
  // machine).
  await page.waitForFunction(() => performance.now() - window.kovaPage.stats.rings[0] > 300);
  await page.evaluate(() => {
    for (let i = 0; i < 5; i++) document.dispatchEvent(new KeyboardEvent('keydown', { key: 'x', bubbles: true }));
  });
  await page.waitForFunction(() => window.kovaRung.length === 6);
  // One rings at once, three wait, the fifth is dropped.
  assert.deepEqual(await page.evaluate(() => window.kovaRung.slice(1)), [true, true, true, true, false]);
  // The program rings the waiting ones in turn, each 250 ms after the one before.
  await page.waitForFunction(() => window.kovaPage.stats.rings.length === 5);
  const rings = await page.evaluate(() => window.kovaPage.stats.rings);
  for (let i = 2; i < rings.length; i++) {
    const gap = rings[i] - rings[i - 1];
    assert.ok(gap >= 249 && gap < 350, `bell ${i + 1} rang ${gap.toFixed(0)} ms after the one before`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('ESTUDIO: G saves in local storage the very kova.txt the terminal build writes', async (t) => {
  const terminal = process.env.KOVA_TERMINAL;
  const work = mkdtempSync(join(tmpdir(), 'kova-web-record-'));
  t.after(() => rmSync(work, { recursive: true, force: true }));
  const expectedFile = join(work, 'terminal-kova.txt');
  const terminalRun = terminal
    ? run('bash', [new URL('terminal_record.sh', import.meta.url).pathname, terminal, expectedFile],
        { env: { ...process.env, LANG: 'C.UTF-8' } })
    : null;

  const { page, errors } = await openAtMenu();
  const download = async () => {
    const [file] = await Promise.all([page.waitForEvent('download'), page.click('#kova-txt')]);
    return readFileSync(await file.path());
  };

  // An end-of-file mark among the last 128 bytes: the record replaces the file from it on.
  const earlier = 'anterior\r\n';
  await page.evaluate((file) => localStorage.setItem('kova.txt', file), `${earlier}\x1aresto\x1a`);

  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'MOV EJE'), 'ESTUDIO');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowUp');
  await waitForScreen(page, 80, (screen) => hasText(screen, ' 2    y+'), 'the two moves listed');
  await page.keyboard.press('g');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador:'), 'the comment prompt');
  // The input mark blinks: it shows and hides by turns, every 16 frames at 70 Hz, by the
  // page's own clock (the moments its blink phases began), whatever the machine's load
  // does to the sampling here.
  const { changes, toggles } = await page.evaluate(() => new Promise((resolve) => {
    const context = document.getElementById('screen').getContext('2d');
    const shown = () => context.getImageData(13 * 9, 22 * 16, 9, 16).data.some((value, i) => i % 4 === 0 && value === 0xaa);
    let changes = 0;
    let last = shown();
    const started = performance.now();
    const sample = () => {
      const now = shown();
      if (now !== last) changes++;
      last = now;
      if (performance.now() - started < 1200) {
        setTimeout(sample, 5);
        return;
      }
      resolve({ changes, toggles: window.kovaPage.stats.blinks.filter((at) => at >= started) });
    };
    sample();
  }));
  assert.ok(changes >= 4, `the mark toggled ${changes} times in 1.2 s`);
  assert.ok(toggles.length >= 4, `${toggles.length} blink phases in 1.2 s`);
  for (let i = 1; i < toggles.length; i++) {
    const period = toggles[i] - toggles[i - 1];
    assert.ok(period > 190 && period < 270, `toggled after ${period.toFixed(0)} ms`);
  }
  // One key at a time, each once it shows.
  const comment = 'giro año';
  for (let i = 0; i < comment.length; i++) {
    await typeCharacter(page, comment[i]);
    const shown = 'Operador: ' + comment.slice(0, i + 1).replace('ñ', '\u00a4');
    await waitForScreen(page, 80, (screen) => screen.text(23, 4, shown.length) === shown, `"${shown}"`);
  }
  await page.keyboard.press('Enter');
  await waitForScreen(page, 80, (screen) => !hasText(screen, 'Operador:'), 'the prompt closed');

  const saved = await download();
  assert.ok(saved.includes(Buffer.from('Operador:giro a\xa4o\r\n', 'latin1')), 'the comment in code page 437');
  assert.equal(saved.subarray(0, earlier.length).toString('latin1'), earlier, 'what stood before the mark is kept');
  if (terminalRun) {
    await terminalRun;
    assert.deepEqual(saved.subarray(earlier.length), readFileSync(expectedFile), 'the same bytes as the terminal build');
  } else {
    t.diagnostic('KOVA_TERMINAL not set: the terminal build was not compared');
  }

  // Storage full: the terminal build's save-failure notice, and the stored file unchanged.
  await page.evaluate(() => {
    Storage.prototype.setItem = () => { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await page.keyboard.press('g');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador:'), 'the comment prompt again');
  await page.keyboard.press('x');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador: x'), 'the comment x');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'No se pudo guardar KOVA.TXT'), 'the save-failure notice');
  assert.deepEqual(await download(), saved, 'a failed save loses nothing');
  // Storage turned off: the same notice.
  await page.evaluate(() => {
    Storage.prototype.getItem = () => { throw new DOMException('off', 'SecurityError'); };
  });
  await page.keyboard.press('g');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador:'), 'the comment prompt a third time');
  await page.keyboard.press('Enter');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'No se pudo guardar KOVA.TXT'), 'the notice again');

  // The file survives a reload; the clear link empties it after asking.
  await page.reload();
  assert.deepEqual(await download(), saved, 'kept across a reload');
  page.once('dialog', (dialog) => dialog.accept());
  await page.click('#kova-txt-clear');
  assert.equal((await download()).length, 0, 'cleared');
  assert.deepEqual(errors, []);
  await page.close();
});

test('AYUDA: five pages, Enter turns them, Esc goes back to the menu', async () => {
  const { page, errors } = await openAtMenu();
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) await page.keyboard.press(key);
  const pages = [];
  for (let number = 1; number <= 5; number++) {
    const counter = ` ${number} / 5 `;
    const screen = await waitForScreen(page, 80, (s) => s.text(23, 60, 7) === counter, `help page ${number}`);
    assert.ok(hasText(screen, 'Pulsa RETURN para Continuar'));
    pages.push(screen.cells.map((_, row) => screen.text(row + 1)).join('\n'));
    await page.keyboard.press('Enter');
  }
  assert.equal(new Set(pages).size, 5, 'five different pages');
  await waitForScreen(page, 80, (s) => s.text(23, 60, 7) === ' 1 / 5 ', 'page 1 again');
  await page.keyboard.press('Escape');
  await waitForScreen(page, 40, menuShown, 'the menu after Esc');
  assert.deepEqual(errors, []);
  await page.close();
});

test('FIN and Esc at the menu end the program; a key starts it anew in the page, title and all', async () => {
  const { page, errors } = await openKova(site.browser.context, site.server.url);
  await waitForScreen(page, 40, menuShown, 'the main menu');
  const ended = () => page.waitForFunction(() => document.body.classList.contains('ended'));
  await page.evaluate(() => (window.kovaSamePage = true));
  for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) await page.keyboard.press(key);
  await ended();
  assert.match(await page.textContent('#ended'), /Kova ha terminado/);
  assert.ok(await page.isVisible('#ended'));

  // Without a network too: the program starts again from its own memory.
  await page.context().setOffline(true);
  await page.keyboard.press('x');
  await page.waitForFunction(() => !document.body.classList.contains('ended'));
  await waitForScreen(page, 40, (screen) => hasText(screen, 'K O V A'), 'the title of the new run');
  await waitForScreen(page, 40, menuShown, 'the menu of the new run');
  assert.ok(await page.evaluate(() => window.kovaSamePage), 'no reload');
  await page.keyboard.press('Escape');
  await ended();
  await page.context().setOffline(false);
  assert.deepEqual(errors, []);
  await page.close();
});

test('by touch: the keys under the screen play, G opens the on-screen keyboard for the comment', async (t) => {
  const { page, errors } = await openOnPhone(t);
  const tap = (key) => page.tap(`#touch-keys button[data-key="${key}"]`);
  assert.ok(await page.isVisible('#touch-keys'), 'the touch keys are shown');
  const shownWidth = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
  assert.ok(shownWidth <= 412 && shownWidth > 400, `the screen fits the width (${shownWidth} px)`);

  await tap('Enter');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Siguiente'), 'NUMEROS');
  await waitForProgram(page);
  const dealt = await canvasHash(page);
  await tap('ArrowLeft');
  await waitForCanvasChange(page, dealt, 'the left key');
  // A drag of the finger along the arm moves it back, one step a cell.
  const afterLeft = await canvasHash(page);
  await touchDrag(page, [await cellPoint(page, 80, 11, 10), await cellPoint(page, 80, 11, 16)]);
  await waitForCanvasChange(page, afterLeft, 'the drag');
  assert.equal(await canvasHash(page), dealt, 'the drag undid the left move');
  await tap('Escape');
  await waitForScreen(page, 40, menuShown, 'the menu');

  for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) await tap(key);
  await waitForScreen(page, 80, (screen) => hasText(screen, 'MOV EJE'), 'ESTUDIO');
  await tap('g');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador:'), 'the comment prompt');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'text-input', 'the text input has the focus');
  // What an on-screen keyboard sends: a composition, letter by letter, then the word at
  // once (a prediction, a swipe); both come whole, as text.
  const cdp2 = await page.context().newCDPSession(page);
  for (const part of ['h', 'ho', 'hol', 'hola']) {
    await cdp2.send('Input.imeSetComposition', { text: part, selectionStart: part.length, selectionEnd: part.length });
  }
  await cdp2.send('Input.insertText', { text: 'hola' });
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador: hola'), '"hola" composed');
  await page.keyboard.insertText(' palabra');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador: hola palabra'), '"palabra" inserted');
  // The keyboard stays open: a tap on a key under the screen leaves the focus in the input.
  await tap('keyboard');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'text-input', 'still typing after a tap');
  await tap('ArrowLeft');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'text-input', 'still typing after an arrow');
  await cdp2.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 });
  await cdp2.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 });
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador: hola palabr') && !hasText(screen, 'palabra'), 'one letter deleted');
  await page.keyboard.insertText('a');
  await cdp2.detach();
  // A paste comes as its characters; its line break is text, not Enter.
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '\u00a1s\u00ed!\n');
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  });
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador: hola palabra\u00ads\u00a1!'), 'the pasted text');
  await tap('Enter');
  await waitForScreen(page, 80, (screen) => !hasText(screen, 'Operador:'), 'the prompt closed');
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'text-input', 'the keyboard closed');
  const stored = await page.evaluate(() => localStorage.getItem('kova.txt'));
  assert.match(stored, /Operador:hola palabra\u00ads\u00a1!\r\n/);
  assert.deepEqual(errors, []);
});

// A finger put down at the first point, moved through the others in small steps, and lifted;
// `beforeLifting()`, if given, runs while it is still down.
async function touchDrag(page, points, beforeLifting = async () => {}) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [points[0]] });
  for (let i = 1; i < points.length; i++) {
    for (let step = 1; step <= 4; step++) {
      const x = points[i - 1].x + ((points[i].x - points[i - 1].x) * step) / 4;
      const y = points[i - 1].y + ((points[i].y - points[i - 1].y) * step) / 4;
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
    }
  }
  await beforeLifting();
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The middle of PC cell (row, column) on the canvas as shown, in page pixels.
async function cellPoint(page, columns, row, column) {
  const box = await page.locator('#screen').boundingBox();
  return { x: box.x + (column - 0.5) * box.width / columns, y: box.y + (row - 0.5) * box.height / 25 };
}

// Waits until the canvas shows the fingerprint `hash` again.
async function waitForCanvas(page, hash, what) {
  const deadline = Date.now() + WAIT_MS;
  while ((await canvasHash(page)) !== hash) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

async function clickCell(page, columns, row, column) {
  const { x, y } = await cellPoint(page, columns, row, column);
  await page.mouse.click(x, y);
}

test('the mouse: a click on a menu entry chooses it; clicks beside the arms and on hot keys act as their keys', async () => {
  const { page, beeps, errors } = await openAtMenu();
  await clickCell(page, 40, 11, 20);  // COLORES
  await waitForScreen(page, 80, (screen) => hasText(screen, 'COLORES') && hasText(screen, 'Siguiente'), 'COLORES');
  await waitForProgram(page);
  const dealt = await canvasHash(page);
  // A click beside each arm moves it; the arrow the other way brings the deal back.
  for (const [row, column, undo] of [[11, 10, 'ArrowRight'], [11, 40, 'ArrowLeft'], [5, 22, 'ArrowDown'], [20, 22, 'ArrowUp']]) {
    await clickCell(page, 80, row, column);
    await waitForCanvasChange(page, dealt, `the click at ${row},${column}`);
    await page.keyboard.press(undo);
    await waitForCanvas(page, dealt, `${undo} to undo the click at ${row},${column}`);
  }
  // A drag up the vertical band by one cell moves its arm up one step.
  const { x, y } = await cellPoint(page, 80, 20, 22);
  const to = await cellPoint(page, 80, 17, 22);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 5 });
  await page.mouse.up();
  await waitForCanvasChange(page, dealt, 'the drag');
  const dragged = await canvasHash(page);
  // Anterior and Siguiente on the panel act as A and S; the centre block does nothing.
  await clickCell(page, 80, 13, 62);
  await waitForCanvas(page, dealt, 'Anterior to step back before the drag');
  await clickCell(page, 80, 14, 62);
  await waitForCanvas(page, dragged, 'Siguiente to step forward again');
  await clickCell(page, 80, 11, 24);
  await waitForProgram(page);
  const keyed = await canvasHash(page);
  await page.keyboard.press('a');
  await page.keyboard.press('s');
  await waitForProgram(page);
  assert.equal(await canvasHash(page), keyed, 'A and S by key give the same screen');
  assert.equal(await beeps(), 0, 'no click beeped');
  await clickCell(page, 80, 15, 61);  // ESC
  await waitForScreen(page, 40, menuShown, 'the menu after a click on ESC');
  assert.deepEqual(errors, []);
  await page.close();
});

test('by touch: a tap on a menu entry chooses it, a tap beside an arm moves it', async (t) => {
  const { page, errors } = await openOnPhone(t);
  const tapCell = async (columns, row, column) => {
    const { x, y } = await cellPoint(page, columns, row, column);
    await page.touchscreen.tap(x, y);
  };
  await tapCell(40, 13, 20);  // AYUDA
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Pulsa RETURN para Continuar'), 'the help');
  await tapCell(80, 23, 10);  // its cancel text
  await waitForScreen(page, 40, menuShown, 'the menu');
  await tapCell(40, 10, 20);  // NUMEROS
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Siguiente'), 'NUMEROS');
  await waitForProgram(page);
  const dealt = await canvasHash(page);
  await tapCell(80, 11, 10);
  await waitForCanvasChange(page, dealt, 'the tap beside the arm');
  assert.deepEqual(errors, []);
});

test('by touch: a drag along an arm moves it one step a cell, as the mouse does', async (t) => {
  const { page, errors } = await openOnPhone(t);
  await page.tap('#touch-keys button[data-key="Enter"]');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Siguiente'), 'NUMEROS');
  await waitForProgram(page);
  const dealt = await canvasHash(page);
  await page.keyboard.press('ArrowLeft');
  await waitForCanvasChange(page, dealt, 'the left key');
  const left = await canvasHash(page);
  // From the first cell of the horizontal band two cells to the right: the arm goes from
  // the left end of its travel to the right end, through the deal, as the finger moves.
  const cells = [await cellPoint(page, 80, 11, 10), await cellPoint(page, 80, 11, 16), await cellPoint(page, 80, 11, 22)];
  await touchDrag(page, cells, () => waitForCanvasChange(page, left, 'the finger, still down'));
  await waitForProgram(page);
  assert.notEqual(await canvasHash(page), dealt, 'two steps, not one');
  await page.keyboard.press('ArrowLeft');
  await waitForCanvas(page, dealt, 'one step back to the deal');
  assert.deepEqual(errors, []);
});

test('after the end, the tap that starts Kova again is taken whole; a later one reaches the game', async (t) => {
  const { page, errors } = await openOnPhone(t);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.body.classList.contains('ended'));
  // In the middle of the screen: AYUDA, once the menu is back.
  const middle = await cellPoint(page, 40, 13, 20);
  await page.touchscreen.tap(middle.x, middle.y);
  await waitForScreen(page, 40, menuShown, 'the menu of the new run');
  await waitForProgram(page);
  assert.ok(menuShown(await readScreen(page, 40)), 'the restarting tap chose nothing');
  await page.touchscreen.tap(middle.x, middle.y);
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Pulsa RETURN para Continuar'), 'the help from a later tap');
  assert.deepEqual(errors, []);
});

test('an input method on a desktop: composed text reaches the comment prompt, the focus on the screen or not', async () => {
  const { page, errors } = await openAtMenu();
  await openStudy(page);
  await page.keyboard.press('g');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador:'), 'the comment prompt');
  await page.focus('#screen');
  // The prompt takes the focus back for its text input.
  await page.waitForFunction(() => document.activeElement.id === 'text-input');
  const cdp = await page.context().newCDPSession(page);
  for (const part of ['X', 'XY']) await cdp.send('Input.imeSetComposition', { text: part, selectionStart: part.length, selectionEnd: part.length });
  await cdp.send('Input.insertText', { text: 'XY' });
  await cdp.detach();
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador: XY'), '"XY" composed');
  // Keys still type once each.
  await page.keyboard.press('z');
  await waitForScreen(page, 80, (screen) => hasText(screen, 'Operador: XYz'), '"z" typed');
  await page.keyboard.press('Escape');
  await waitForScreen(page, 80, (screen) => !hasText(screen, 'Operador:'), 'the prompt closed');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'the focus back on the screen');
  assert.deepEqual(errors, []);
  await page.close();
});
