// The window and the page show the same pixels: every screen of a short game, played with
// the same keys in the window (build-test/kova --ventana on Xvfb, driven and read back by
// kova-window-probe) and on the page (headless Chromium, its canvas read back), is the same
// 720 x 400 picture: the deal, moves, steps through the history, the blinking solved
// banner, the 40-column menu, ESTUDIO and its blinking prompt, the help pages.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { openKova, siteAndBrowser } from '../web/support.mjs';

const KOVA = process.env.KOVA_TERMINAL ?? new URL('../../build-test/kova', import.meta.url).pathname;
const SOLVE = process.env.KOVA_SOLVE ?? join(dirname(KOVA), 'kova-solve');
const PROBE = process.env.KOVA_WINDOW_PROBE ?? join(dirname(KOVA), 'kova-window-probe');
const SUPPRESSIONS = new URL('e2e/sdl.supp', import.meta.url).pathname;
const WIDTH = 720;
const HEIGHT = 400;

// The page's names of the X keys the script uses.
const PAGE_KEYS = { Right: 'ArrowRight', Left: 'ArrowLeft', Up: 'ArrowUp', Down: 'ArrowDown', Return: 'Enter', Escape: 'Escape' };

// Xvfb on a display of its own; resolves to {name, stop}.
function startDisplay() {
  return new Promise((resolve, reject) => {
    const server = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'], {
      stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    });
    let number = '';
    server.on('error', reject);
    server.stdio[3].on('data', (chunk) => {
      number += chunk;
      if (number.includes('\n')) resolve({ name: `:${number.trim()}`, stop: () => server.kill() });
    });
  });
}

const probe = (display, ...args) => execFileSync(PROBE, args, { env: { ...process.env, DISPLAY: display }, encoding: 'latin1' });

// The window's pixels as 0xRRGGBB numbers.
function windowPixels(display, window, file) {
  probe(display, 'grab', window, file);
  const bytes = readFileSync(file);
  const header = bytes.subarray(0, 20).toString('latin1').match(/^P6\n(\d+) (\d+)\n255\n/);
  const [width, height] = [Number(header[1]), Number(header[2])];
  const at = header[0].length;
  const pixels = new Uint32Array(width * height);
  for (let i = 0; i < pixels.length; i++) pixels[i] = (bytes[at + 3 * i] << 16) | (bytes[at + 3 * i + 1] << 8) | bytes[at + 3 * i + 2];
  return { width, height, pixels };
}

// The page's canvas pixels the same way.
async function canvasPixels(page) {
  const rgba = Buffer.from(await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < data.length; i += 8192) text += String.fromCharCode(...data.subarray(i, i + 8192));
    return btoa(text);
  }), 'base64');
  const pixels = new Uint32Array(rgba.length / 4);
  for (let i = 0; i < pixels.length; i++) pixels[i] = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
  return pixels;
}

// Where two pictures differ: how many pixels, and the cell of the first.
function difference(shown, expected) {
  let count = 0;
  let first = -1;
  for (let i = 0; i < expected.length; i++) {
    if (shown[i] === expected[i]) continue;
    if (first < 0) first = i;
    count++;
  }
  if (count === 0) return null;
  const x = first % WIDTH, y = Math.floor(first / WIDTH);
  return `${count} pixels differ, the first at (${x}, ${y}), row ${Math.floor(y / 16) + 1}: ` +
    `window #${shown[first].toString(16).padStart(6, '0')}, page #${expected[first].toString(16).padStart(6, '0')}`;
}

const site = siteAndBrowser();

test('every screen of a short game in the window is the page\'s canvas, pixel for pixel',
  { skip: !existsSync(PROBE) && 'built without the window (no kova-window-probe)', timeout: 180000 }, async (t) => {
    const folder = mkdtempSync(join(tmpdir(), 'kova-canvas-'));
    const display = await startDisplay();
    let program = null;
    t.after(() => {
      program?.kill('SIGKILL');
      display.stop();
      rmSync(folder, { recursive: true, force: true });
    });
    // A deal two moves from solved: Down and Left solve it.
    const code = execFileSync(SOLVE, ['--codigo', 'x+', 'y+'], { encoding: 'utf8' }).trim();
    program = spawn(KOVA, ['--ventana', '--no-title', '--partida', code], {
      cwd: folder,
      stdio: 'ignore',
      env: {
        ...process.env, DISPLAY: display.name, LANG: 'C.UTF-8', XDG_STATE_HOME: join(folder, 'state'),
        SDL_AUDIODRIVER: 'dummy', ASAN_OPTIONS: `detect_leaks=0:suppressions=${SUPPRESSIONS}`,
      },
    });
    const window = probe(display.name, 'find', 'Kova').trim();
    const grab = join(folder, 'window.ppm');
    // The window at the screen's own size, once SDL has set it up (a resize before that is undone).
    for (let tries = 0; windowPixels(display.name, window, grab).width !== WIDTH && tries < 50; tries++) {
      probe(display.name, 'resize', window, String(WIDTH), String(HEIGHT));
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const { page, errors } = await openKova(site.browser.context, `${site.server.url}?arg=--no-title&partida=${code}`);

    // Waits until both show the same picture; the blinking cells keep to the same beat on
    // both, so the pictures meet within a phase or two.
    const sameScreen = async (what) => {
      const deadline = Date.now() + 15000;
      let differs;
      do {
        const shown = windowPixels(display.name, window, grab);
        assert.equal(`${shown.width} x ${shown.height}`, `${WIDTH} x ${HEIGHT}`, 'the window at the screen\'s own size');
        differs = difference(shown.pixels, await canvasPixels(page));
        if (!differs) return;
        await new Promise((resolve) => setTimeout(resolve, 40));
      } while (Date.now() < deadline);
      assert.fail(`${what}: ${differs}`);
    };
    const press = async (keys, what) => {
      probe(display.name, 'keys', window, ...keys);
      for (const key of keys) await page.keyboard.press(PAGE_KEYS[key] ?? key);
      await sameScreen(what);
    };

    await sameScreen('the deal');
    await press(['Left'], 'a move');
    await press(['Right'], 'and back');
    await press(['a'], 'A: a step back through the moves');
    await press(['s'], 'S: a step forward');
    await press(['Down'], 'one move from solved');
    await press(['Left'], 'the blinking solved banner');
    await press(['Return'], 'the 40-column menu');
    await press(['Down', 'Down', 'Return'], 'ESTUDIO');
    await press(['Right', 'Up'], 'ESTUDIO\'s move list');
    await press(['g'], 'the comment prompt and its blinking mark');
    probe(display.name, 'type', window, 'ok');
    await page.keyboard.type('ok');
    await sameScreen('a comment typed');
    await press(['Return'], 'the moves saved');
    await press(['Escape'], 'the menu again');
    await press(['Down', 'Down', 'Down', 'Return'], 'the first help page');
    await press(['Return'], 'the second help page');
    await press(['Escape'], 'the menu once more');
    assert.deepEqual(errors, []);
  });

// The review of a solve from a link is the same in the window (kova --repaso CODE MOVES) and
// on the page (?partida=CODE&jugadas=MOVES), pixel for pixel: a COLORES deal, its tables
// built by each on its own, solved by kova-solve's moves after a detour.
test('the review of a link in the window is the page\'s canvas, pixel for pixel',
  { skip: !existsSync(PROBE) && 'built without the window (no kova-window-probe)', timeout: 300000 }, async (t) => {
    const folder = mkdtempSync(join(tmpdir(), 'kova-canvas-review-'));
    const display = await startDisplay();
    let program = null;
    t.after(() => {
      program?.kill('SIGKILL');
      display.stop();
      rmSync(folder, { recursive: true, force: true });
    });
    const cache = { ...process.env, XDG_CACHE_HOME: join(folder, 'cache') };
    const code = execFileSync(SOLVE, ['--colores', '--codigo', 'x+', 'y+', 'x-', 'y-', 'x-', 'y+'], { encoding: 'utf8', env: cache }).trim();
    const solve = execFileSync(SOLVE, ['--partida', code], { encoding: 'utf8', env: cache }).trimEnd().split('\n').at(-1);
    const moves = `x+x-${solve.replaceAll(' ', '')}`;
    program = spawn(KOVA, ['--ventana', '--no-title', '--repaso', code, moves], {
      cwd: folder,
      stdio: 'ignore',
      env: {
        ...cache, DISPLAY: display.name, LANG: 'C.UTF-8', XDG_STATE_HOME: join(folder, 'state'),
        SDL_AUDIODRIVER: 'dummy', ASAN_OPTIONS: `detect_leaks=0:suppressions=${SUPPRESSIONS}`,
      },
    });
    const window = probe(display.name, 'find', 'Kova').trim();
    const grab = join(folder, 'window.ppm');
    for (let tries = 0; windowPixels(display.name, window, grab).width !== WIDTH && tries < 50; tries++) {
      probe(display.name, 'resize', window, String(WIDTH), String(HEIGHT));
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const { page, errors } = await openKova(site.browser.context, `${site.server.url}?partida=${code}&jugadas=${moves}`);
    // Both fill in as their tables come: the same picture once both have them all.
    const sameScreen = async (what, waitMs) => {
      const deadline = Date.now() + waitMs;
      let differs;
      do {
        const shown = windowPixels(display.name, window, grab);
        differs = shown.width !== WIDTH ? 'the window is not at the screen\'s size' : difference(shown.pixels, await canvasPixels(page));
        if (!differs) return;
        await new Promise((resolve) => setTimeout(resolve, 100));
      } while (Date.now() < deadline);
      assert.fail(`${what}: ${differs}`);
    };
    await sameScreen('the review, its chart and totals', 240000);
    for (const key of ['Right', 'Right', 'o', 'o', 'Down']) {
      probe(display.name, 'keys', window, key);
      await page.keyboard.press(PAGE_KEYS[key] ?? key);
      await sameScreen(`the review after ${key}`, 15000);
    }
    assert.deepEqual(errors, []);
  });
