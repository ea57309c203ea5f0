// What the browser tests share: the site served on 127.0.0.1, headless Chromium, and the
// screen read back from the canvas pixels, cell by cell, against the font's glyphs.
import { spawn, execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const SITE = process.env.KOVA_SITE ?? new URL('../../build-web/site', import.meta.url).pathname;

// How long a test waits for a sign of the program (the menu drawn, a deal dealt, the
// program waiting for a key) before it fails. Each wait ends as soon as its sign shows, so
// this costs nothing when all is well: it is room for a slow machine (two busy cores, the
// page's first compile), far beyond the title's six seconds. The tables of the hints take
// some ten seconds to build here, and many times that on such a machine.
export const WAIT_MS = 120000;
export const TABLES_WAIT_MS = 300000;

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.bin': 'application/octet-stream',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 at a port the system picks; resolves to {url, close}. As a web
// server does, it names each file's version (ETag) and answers a request for the version
// the browser has with 304 and no body. `sent`, when given, gets each body the browser's
// own requests were sent (its path and length; the tests' own requests are left out).
export function serveSite(root = SITE, sent = null) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(normalize(root) + sep) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const body = readFileSync(file);
    const version = `"${createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
    const headers = { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream', ETag: version, 'Cache-Control': 'no-cache' };
    if (request.headers['if-none-match'] === version) {
      response.writeHead(304, headers).end();
      return;
    }
    if (sent && request.headers['sec-fetch-dest']) sent.push({ path, bytes: body.length });
    response.writeHead(200, headers);
    response.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// The Chromium on PATH, or the one KOVA_CHROMIUM names.
export function chromiumPath() {
  if (process.env.KOVA_CHROMIUM) return process.env.KOVA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium on PATH; set KOVA_CHROMIUM');
}

// Headless Chromium with no network of its own (this machine's is closed) and sound
// allowed without a gesture, so that the beeps are scheduled as for a player. `context`
// is a desktop browser's; `newContext(options)` makes others (a touch screen's, say).
// Its browsers prefer Spanish, the game's own language, unless `locale` says otherwise.
// `extraArgs` go to Chromium's command line too.
export async function launchBrowser(extraArgs = []) {
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: [
      '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
      ...extraArgs,
    ],
  });
  const newContext = async (options = {}) => {
    const context = await browser.newContext({ acceptDownloads: true, locale: 'es-ES', viewport: { width: 1500, height: 900 }, ...options });
    context.setDefaultTimeout(WAIT_MS);
    return context;
  };
  return { context: await newContext(), newContext, close: () => browser.close() };
}

// The site served on loopback and one Chromium, shared by the tests of a file: started before
// them and closed after them. Its `server` and `browser` are there once the tests run.
export function siteAndBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await serveSite();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

export const GLYPHS = () => {
  const bytes = readFileSync(join(SITE, 'glyphs.bin'));
  return Array.from(new Uint16Array(bytes.buffer, bytes.byteOffset, bytes.length / 2));
};

// Runs in the page: decodes the canvas into `columns` x 25 cells {code, fg, bg}. A cell of
// one colour reads as a blank (code 32) with that background and no foreground.
function decodeCanvas({ columns, glyphs }) {
  const palette = [
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
  ];
  const canvas = document.getElementById('screen');
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const colourAt = (x, y) => {
    const i = (y * canvas.width + x) * 4;
    return palette.indexOf((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
  };
  const byRows = new Map();
  for (let code = 255; code >= 0; code--) byRows.set(glyphs.slice(code * 16, code * 16 + 16).join(','), code);
  const cellWidth = 720 / columns;
  const step = cellWidth / 9;
  const screen = [];
  for (let row = 0; row < 25; row++) {
    const cells = [];
    for (let column = 0; column < columns; column++) {
      const colours = [];
      for (let y = 0; y < 16; y++) {
        for (let x = 0; x < 9; x++) colours.push(colourAt(column * cellWidth + x * step, row * 16 + y));
      }
      const distinct = [...new Set(colours)];
      if (distinct.length === 1) {
        cells.push({ code: 32, fg: null, bg: distinct[0] });
        continue;
      }
      let found = { code: -1, fg: null, bg: null };
      if (distinct.length === 2 && !distinct.includes(-1)) {
        let fewestInk = Infinity;
        for (const [fg, bg] of [[distinct[0], distinct[1]], [distinct[1], distinct[0]]]) {
          const rows = [];
          for (let y = 0; y < 16; y++) {
            let bits = 0;
            for (let x = 0; x < 9; x++) if (colours[y * 9 + x] === fg) bits |= 0x100 >> x;
            rows.push(bits);
          }
          const code = byRows.get(rows.join(','));
          const ink = colours.filter((colour) => colour === fg).length;
          if (code !== undefined && ink < fewestInk) {
            found = { code, fg, bg };
            fewestInk = ink;
          }
        }
      }
      cells.push(found);
    }
    screen.push(cells);
  }
  return screen;
}

// The screen as cells; `text(row, column, count)` reads characters (1-based) back as a
// string of their codes (ASCII stays itself).
export async function readScreen(page, columns) {
  const cells = await page.evaluate(decodeCanvas, { columns, glyphs: GLYPHS_CACHE ?? (GLYPHS_CACHE = GLYPHS()) });
  return {
    cells,
    cell: (row, column) => cells[row - 1][column - 1],
    text: (row, column = 1, count = columns - column + 1) =>
      String.fromCharCode(...cells[row - 1].slice(column - 1, column - 1 + count).map((cell) => cell.code)),
  };
}
let GLYPHS_CACHE = null;

// Polls the canvas until `predicate(screen)` holds; fails after `timeout` ms.
export async function waitForScreen(page, columns, predicate, what, timeout = WAIT_MS) {
  const deadline = Date.now() + timeout;
  let screen;
  for (;;) {
    screen = await readScreen(page, columns);
    if (predicate(screen)) return screen;
    if (Date.now() > deadline) {
      const rows = screen.cells.map((_, row) => screen.text(row + 1)).join('\n');
      throw new Error(`timed out waiting for ${what}; the screen reads:\n${rows}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Runs in the page: how far the canvas as shown (`png`, a screenshot of the page in device
// pixels) is from the ideal picture of its pixels at that size, each game pixel a square of
// its scale and the device pixels on its edges shaded by the share of them it covers. The
// mean difference of a colour channel (0-255, 0 exact), over the whole screen (`all`) and
// over the panel's words (`words`: columns 60 to 80, rows 6 to 16: Anterior, Siguiente...).
async function compareWithIdeal(png) {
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
  const inWords = (x, y) => x >= 59 * 9 && x < 80 * 9 && y >= 5 * 16 && y < 16 * 16;
  const sums = { all: 0, allCount: 0, words: 0, wordsCount: 0 };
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
      sums.all += off;
      sums.allCount++;
      if (inWords((x / width) * 720, (y / height) * 400)) {
        sums.words += off;
        sums.wordsCount++;
      }
    }
  }
  return { all: sums.all / sums.allCount, words: sums.words / sums.wordsCount };
}

// The difference of the screen as shown from its ideal picture (compareWithIdeal).
export async function differenceFromIdeal(page) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(compareWithIdeal, png);
}

// The board read from the canvas as the six rows of a kova.txt picture (labels 01..12).
export function pictureRows(screen) {
  const label = (row, col) => {
    const text = screen.text(3 * row + 2, 6 * col + 4, 2).trim();
    return text === '' ? '  ' : text.padStart(2, '0');
  };
  const rows = [];
  for (let row = 1; row <= 6; row++) {
    if (row === 3 || row === 4) rows.push('#' + [1, 2, 3, 4, 5, 6].map((col) => ' ' + label(row, col)).join('') + ' #');
    else rows.push(`####### ${label(row, 3)} ${label(row, 4)} #######`);
  }
  return rows;
}

// Waits until the program waits for input with none left to take: every key pressed
// before has been taken and its screen drawn (the canvas's data-program).
export function waitForProgram(page) {
  return page.waitForFunction(() => document.getElementById('screen').dataset.program === 'waiting');
}

export const hasText = (screen, text) => screen.cells.some((_, row) => screen.text(row + 1).includes(text));
export const menuShown = (screen) => screen.text(8, 18, 4) === 'KOVA' && screen.text(14, 17, 3) === 'FIN';

// Opens the site and counts the beep events of its canvas. A game that an earlier test left
// kept in the storage (its page closed in the middle of a game) is dropped when the tab
// first loads, unless `keptGame`; a reload of the tab takes its own game up as a player's would.
export async function openKova(context, url, { keptGame = false } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  if (!keptGame) {
    await page.addInitScript(() => {
      if (sessionStorage.getItem('kova-test-opened')) return;
      sessionStorage.setItem('kova-test-opened', '1');
      localStorage.removeItem('kova.partida');
    });
  }
  await page.addInitScript(() => {
    window.kovaBeeps = 0;
    document.addEventListener('DOMContentLoaded', () => {
      document.getElementById('screen').addEventListener('beep', () => window.kovaBeeps++);
    });
  });
  await page.goto(url);
  return { page, errors, beeps: () => page.evaluate(() => window.kovaBeeps) };
}

// The site opened at the main menu, without the title (it takes some six seconds); `args`
// go to the program's command line after --no-title.
export async function openAtMenu(context, url, args = []) {
  const query = ['--no-title', ...args].map((arg) => `arg=${arg}`).join('&');
  const kova = await openKova(context, `${url}?${query}`);
  await waitForScreen(kova.page, 40, menuShown, 'the main menu');
  return kova;
}

// From the menu into COLORES (`colours`) or NUMEROS; resolves to the game's first screen.
export async function startGame(page, colours) {
  if (colours) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  return waitForScreen(page, 80, (screen) => screen.text(8, 60, 7) === (colours ? 'COLORES' : 'NUMEROS'), 'the game');
}

// From the menu into ESTUDIO.
export async function openStudy(page) {
  for (const key of ['ArrowDown', 'ArrowDown', 'Enter']) await page.keyboard.press(key);
  await waitForScreen(page, 80, (screen) => hasText(screen, 'MOV EJE'), 'ESTUDIO');
}

// Pastes `text` into the page, as the browser's paste keys would.
export function pasteText(page, text) {
  return page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  }, text);
}

// Runs a program and waits for it to end: the terminal build's tmux helper, for one.
export function run(command, args, options = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
    let output = '';
    child.stdout.on('data', (chunk) => (output += chunk));
    child.stderr.on('data', (chunk) => (output += chunk));
    child.on('error', reject);
    child.on('close', (code) => (code === 0 ? resolve(output) : reject(new Error(`${command} failed (${code}):\n${output}`))));
  });
}
