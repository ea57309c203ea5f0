// The PC text screen on a canvas: the program's cells drawn through the PC font in the VGA
// colours, blinking by the page's clock, and the canvas's size and place on the page, on
// whole device pixels.

// The 16 colours of the VGA text palette.
const PALETTE = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
export const ROWS = 25;
const MAX_COLUMNS = 80;
const SCREEN_WIDTH = 720;
const GLYPH_HEIGHT = 16;
const GLYPH_WIDTH = 9;
const SCREEN_HEIGHT = ROWS * GLYPH_HEIGHT;
// Blinking text toggles every 16 frames of the VGA's 70 Hz.
const BLINK_MS = 16000 / 70;
const BLINK_BIT = 0x8000;
const KEPT_BLINKS = 32;

// Canvas pixels are written as 32-bit words: 0xAABBGGRR on every little-endian machine.
const colourWords = PALETTE.map((rgb) => (0xff000000 | (rgb & 0xff) << 16 | (rgb & 0xff00) | rgb >> 16) >>> 0);
export const cssColours = PALETTE.map((rgb) => '#' + rgb.toString(16).padStart(6, '0'));

export class TextCanvas {
  constructor(element) {
    this.context = element.getContext('2d', { alpha: false });
    this.image = this.context.createImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
    this.pixels = new Uint32Array(this.image.data.buffer);
    this.cells = new Uint16Array(ROWS * MAX_COLUMNS);
    this.width = 80;
    this.glyphs = null;
    this.blinkVisible = true;
    this.blinkTimer = null;
    this.blinkStart = 0;
    this.blinkingRows = 0;
    // Steady: blinking cells stay shown (the program's --sin-parpadeo).
    this.steady = false;
    // The page-clock times (performance.now()) the last blink phases began at, for
    // measurements, and how many phases have begun.
    this.blinks = [];
    this.blinksSeen = 0;
  }

  setGlyphs(glyphs) {
    this.glyphs = glyphs;
    this.drawRows((1 << ROWS) - 1);
  }

  // Takes the program's cells; `dirtyRows` is a bit mask of rows, or -1 for all.
  present(cells, width, dirtyRows) {
    const rows = dirtyRows < 0 || width !== this.width ? (1 << ROWS) - 1 : dirtyRows;
    this.width = width;
    for (let row = 0; row < ROWS; row++) {
      if (rows & (1 << row)) this.cells.set(cells.subarray(row * MAX_COLUMNS, (row + 1) * MAX_COLUMNS), row * MAX_COLUMNS);
    }
    this.drawRows(rows);
    this.updateBlinking();
  }

  drawRows(rows, onlyBlinking = false) {
    if (!this.glyphs || rows === 0) return;
    let first = ROWS;
    let last = -1;
    for (let row = 0; row < ROWS; row++) {
      if (!(rows & (1 << row))) continue;
      for (let column = 0; column < this.width; column++) {
        const cell = this.cells[row * MAX_COLUMNS + column];
        if (!onlyBlinking || cell & BLINK_BIT) this.drawCell(row, column, cell);
      }
      first = Math.min(first, row);
      last = row;
    }
    this.context.putImageData(this.image, 0, 0, 0, first * GLYPH_HEIGHT, SCREEN_WIDTH, (last - first + 1) * GLYPH_HEIGHT);
  }

  drawCell(row, column, cell) {
    const code = cell & 0xff;
    const background = colourWords[(cell >> 12) & 7];
    const hidden = cell & BLINK_BIT && !this.blinkVisible;
    const foreground = hidden ? background : colourWords[(cell >> 8) & 15];
    const doubled = this.width === 40;
    const cellWidth = doubled ? 2 * GLYPH_WIDTH : GLYPH_WIDTH;
    for (let y = 0; y < GLYPH_HEIGHT; y++) {
      const bits = this.glyphs[code * GLYPH_HEIGHT + y];
      let at = (row * GLYPH_HEIGHT + y) * SCREEN_WIDTH + column * cellWidth;
      for (let x = GLYPH_WIDTH - 1; x >= 0; x--) {
        const colour = bits & (1 << x) ? foreground : background;
        this.pixels[at++] = colour;
        if (doubled) this.pixels[at++] = colour;
      }
    }
  }

  // Runs the blink timer only while some visible cell blinks. The phase is the page's clock
  // since the blinking began, so a late timer shows the phase of its moment and the next
  // one keeps to the beat.
  updateBlinking() {
    let rows = 0;
    for (let row = 0; row < ROWS; row++) {
      for (let column = 0; column < this.width; column++) {
        if (this.cells[row * MAX_COLUMNS + column] & BLINK_BIT) {
          rows |= 1 << row;
          break;
        }
      }
    }
    this.blinkingRows = rows;
    if (rows && this.blinkTimer === null && !this.steady) {
      this.blinkStart = performance.now();
      this.blinks = [this.blinkStart];
      this.blinksSeen = 1;
      this.scheduleBlink();
    } else if (!rows && this.blinkTimer !== null) {
      clearTimeout(this.blinkTimer);
      this.blinkTimer = null;
      this.blinkVisible = true;
    }
  }

  blinkPhase(now) {
    return Math.floor((now - this.blinkStart) / BLINK_MS);
  }

  scheduleBlink() {
    const now = performance.now();
    const next = this.blinkStart + (this.blinkPhase(now) + 1) * BLINK_MS;
    this.blinkTimer = setTimeout(() => this.blink(), Math.max(0, next - now));
  }

  blink() {
    const phase = this.blinkPhase(performance.now());
    for (let passed = this.blinksSeen; passed <= phase; passed++) this.blinks.push(this.blinkStart + passed * BLINK_MS);
    this.blinksSeen = phase + 1;
    if (this.blinks.length > KEPT_BLINKS) this.blinks.splice(0, this.blinks.length - KEPT_BLINKS);
    const visible = phase % 2 === 0;
    if (visible !== this.blinkVisible) {
      this.blinkVisible = visible;
      this.drawRows(this.blinkingRows, true);
    }
    this.scheduleBlink();
  }
}

// --- the canvas on the page -------------------------------------------------------------

// On a screen this dense a single device pixel cannot be seen: a whole number of them per
// game pixel is kept only while it fills this much of the room.
const DENSE_RATIO = 2;
const DENSE_MIN_FILL = 0.8;
// Corrections of the canvas's size after a fit, should the browser's rounding disagree.
const MAX_CORRECTIONS = 2;
const MAX_ROUNDING = 2;  // device pixels

// Device pixels per game pixel for a room of `width` x `height` CSS pixels at `ratio` device
// pixels per CSS pixel. Below a ratio of 2, a whole number, the largest that fits; on denser
// screens the whole number only while it fills most of the room, else the room itself. Less
// than one device pixel per game pixel, or with `fill`: the room.
export function devicePixelsPerGamePixel(width, height, ratio, fill = false) {
  const fit = Math.min((width * ratio) / SCREEN_WIDTH, (height * ratio) / SCREEN_HEIGHT);
  const whole = Math.floor(fit);
  if (fill || whole < 1) return fit;
  if (ratio >= DENSE_RATIO && whole < DENSE_MIN_FILL * fit) return fit;
  return whole;
}

// Whether the screen is scaled smoothly at `scale` device pixels per game pixel, rather than
// by whole pixels (each game pixel takes the nearest device pixels). Below two device
// pixels per game pixel and off a whole number, the nearest pixels would drop game pixels
// (below one) or double some and not others (a stroke one device pixel wide beside one of
// two): letters lose strokes. Smooth scaling keeps every stroke at its weight, at the cost
// of a blur less than two device pixels wide; above two that blur grows with the scale,
// while a doubled pixel weighs less and less beside the others.
const SMOOTH_BELOW = 2;
export function scalesSmoothly(scale) {
  return scale < SMOOTH_BELOW && Math.abs(scale - Math.round(scale)) > 1e-6;
}

// A browser that lays the page out in sixty-fourths of a CSS pixel (Chromium under an
// emulated ratio; at a real one it lays out in device pixels) has, at a fractional ratio, an
// exact place only for some device pixels: every `exactStep(ratio)`-th one (every 5th at
// 1.25, every 3rd at 1.5). The canvas goes on one of them; elsewhere the rounding of its
// edge can cost a game row or column a device pixel. At most a step's half off centre.
function exactStep(ratio) {
  for (let step = 1; step <= 64; step++) {
    const units = (step * 64) / ratio;
    if (Math.abs(units - Math.round(units)) < 1e-6) return step;
  }
  return 1;
}

// Sizes the canvas to the room it has and puts it on whole device pixels: its edges on the
// device's pixel grid, so that every game pixel of a whole scale takes the same number of
// device pixels and every one of a fractional scale the next number down or up, with no
// seam. `room()` gives the room in CSS pixels; `fill()` whether to fill it; `fit()` sizes
// and places the canvas anew. A change of size of any of `neighbours` (what takes room
// beside it: the bar, the touch keys) calls `refit()`, which may do more.
export class ScreenPlacement {
  constructor(canvas, { room, fill, neighbours, refit }) {
    this.canvas = canvas;
    this.room = room;
    this.fill = fill;
    this.ratioQuery = null;
    this.deviceSize = null;  // what the canvas is meant to take, in device pixels
    this.shown = null;  // what the browser says it takes (devicePixelContentBoxSize)
    this.refit = refit;
    if (window.ResizeObserver) {
      this.observer = new ResizeObserver((entries) => this.observed(entries[entries.length - 1]));
      try {
        this.observer.observe(canvas, { box: 'device-pixel-content-box' });
      } catch (error) {
        this.observer.observe(canvas);
      }
      const moved = new ResizeObserver(() => refit());
      for (const neighbour of neighbours) moved.observe(neighbour);
    }
    let aligning = false;
    window.addEventListener('scroll', () => {
      if (aligning) return;
      aligning = true;
      requestAnimationFrame(() => {
        aligning = false;
        this.align();
      });
    }, { passive: true });
  }

  fit() {
    const ratio = window.devicePixelRatio || 1;
    const { width, height } = this.room();
    const scale = devicePixelsPerGamePixel(width, height, ratio, this.fill());
    const deviceWidth = Math.max(1, Math.floor(SCREEN_WIDTH * scale + 1e-6));
    const deviceHeight = Math.max(1, Math.floor(SCREEN_HEIGHT * scale + 1e-6));
    this.deviceSize = { width: deviceWidth, height: deviceHeight };
    this.canvas.classList.toggle('smooth', scalesSmoothly(scale));
    this.corrections = 0;
    const style = this.canvas.style;
    style.width = `${deviceWidth / ratio}px`;
    style.height = `${deviceHeight / ratio}px`;
    this.align(ratio);
    // A zoom changes the ratio, not always the window's size.
    if (this.ratioQuery) this.ratioQuery.removeEventListener('change', this.refit);
    this.ratioQuery = window.matchMedia(`(resolution: ${ratio}dppx)`);
    this.ratioQuery.addEventListener('change', this.refit);
  }

  // Shifts the canvas from where the layout put it to the nearest device pixel of the
  // window. A scroll need not move the page by whole device pixels: it aligns it again.
  align(ratio = window.devicePixelRatio || 1) {
    const style = this.canvas.style;
    style.left = '0px';
    style.top = '0px';
    const box = this.canvas.getBoundingClientRect();
    const step = exactStep(ratio);
    const offset = (at) => (Math.round((at * ratio) / step) * step - at * ratio) / ratio;
    style.left = `${offset(box.left)}px`;
    style.top = `${offset(box.top)}px`;
  }

  // The browser rounds a box's edges to device pixels its own way; where the canvas came
  // out a device pixel off its size, its CSS size is corrected by that much.
  observed(entry) {
    const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    if (!box || !this.deviceSize) return;
    const ratio = window.devicePixelRatio || 1;
    const style = this.canvas.style;
    // An observation of an earlier size, or at another ratio, is not this fit's.
    const css = entry.contentBoxSize[0];
    if (Math.abs(css.inlineSize - parseFloat(style.width)) > 0.05 || Math.abs(css.blockSize - parseFloat(style.height)) > 0.05) return;
    this.shown = { width: box.inlineSize, height: box.blockSize };
    if (this.corrections >= MAX_CORRECTIONS) return;
    // Only a rounding's difference: a browser that emulates its ratio reports CSS pixels.
    const off = (shown, meant) => shown !== meant && Math.abs(shown - meant) <= MAX_ROUNDING;
    const wrongWidth = off(box.inlineSize, this.deviceSize.width);
    const wrongHeight = off(box.blockSize, this.deviceSize.height);
    if (wrongWidth) style.width = `${parseFloat(style.width) + (this.deviceSize.width - box.inlineSize) / ratio}px`;
    if (wrongHeight) style.height = `${parseFloat(style.height) + (this.deviceSize.height - box.blockSize) / ratio}px`;
    if (wrongWidth || wrongHeight) {
      this.corrections++;
      this.align(ratio);
    }
  }
}
