// The page around the game: the PC text screen on a canvas, the keyboard, touch keys,
// the speaker, kova.txt in local storage and the end of the program. The program (kova.js,
// kova.wasm) reaches all of it through Module.kovaPage; see src/web/browser_device.cpp.
'use strict';

(function () {
  // The 16 colours of the VGA text palette.
  const PALETTE = [
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
  ];
  const ROWS = 25;
  const MAX_COLUMNS = 80;
  const SCREEN_WIDTH = 720;
  const GLYPH_HEIGHT = 16;
  const GLYPH_WIDTH = 9;
  // Blinking text toggles every 16 frames of the VGA's 70 Hz.
  const BLINK_MS = 16000 / 70;
  const BLINK_BIT = 0x8000;
  const CURSOR_MARK = 0x5f;  // '_': a blinking one is the comment prompt's input mark

  const RECORDS_KEY = 'kova.txt';

  // The PC speaker: a square wave of about a quarter of a second. Tones start at least
  // SPACING apart; at most MAX_WAITING wait to ring, a further one is dropped.
  const TONE_HZ = 880;
  const TONE_SECONDS = 0.22;
  const SPACING_SECONDS = 0.25;
  const MAX_WAITING = 3;

  // Keys whose browser action (scrolling, going back, moving the focus) would disturb the game.
  const PAGE_KEYS = new Set([
    'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown',
    'Enter', 'Escape', 'Backspace', 'Tab', 'Insert', 'Delete', 'Clear',
  ]);
  const SWIPE_PIXELS = 24;

  const canvas = document.getElementById('screen');
  const below = document.getElementById('below');
  const textInput = document.getElementById('text-input');

  // Canvas pixels are written as 32-bit words: 0xAABBGGRR on every little-endian machine.
  const colourWords = PALETTE.map((rgb) => (0xff000000 | (rgb & 0xff) << 16 | (rgb & 0xff00) | rgb >> 16) >>> 0);
  const cssColours = PALETTE.map((rgb) => '#' + rgb.toString(16).padStart(6, '0'));

  // --- the screen ---------------------------------------------------------------------

  class TextCanvas {
    constructor(element) {
      this.context = element.getContext('2d', { alpha: false });
      this.image = this.context.createImageData(SCREEN_WIDTH, ROWS * GLYPH_HEIGHT);
      this.pixels = new Uint32Array(this.image.data.buffer);
      this.cells = new Uint16Array(ROWS * MAX_COLUMNS);
      this.width = 80;
      this.glyphs = null;
      this.blinkVisible = true;
      this.blinkTimer = null;
      this.blinkingRows = 0;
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

    // Whether the screen shows the blinking input mark of a text prompt.
    showsInputMark() {
      for (let row = 0; row < ROWS; row++) {
        if (!(this.blinkingRows & (1 << row))) continue;
        for (let column = 0; column < this.width; column++) {
          if ((this.cells[row * MAX_COLUMNS + column] & (BLINK_BIT | 0xff)) === (BLINK_BIT | CURSOR_MARK)) return true;
        }
      }
      return false;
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

    // Runs the blink timer only while some visible cell blinks.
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
      if (rows && this.blinkTimer === null) {
        this.blinkTimer = setInterval(() => {
          this.blinkVisible = !this.blinkVisible;
          this.drawRows(this.blinkingRows, true);
        }, BLINK_MS);
      } else if (!rows && this.blinkTimer !== null) {
        clearInterval(this.blinkTimer);
        this.blinkTimer = null;
        this.blinkVisible = true;
      }
    }
  }

  // --- the speaker --------------------------------------------------------------------

  class Speaker {
    constructor() {
      this.context = null;
      this.nextStart = 0;
      this.tones = [];  // {start, oscillator}, those not yet rung out
    }

    // Browsers let sound start only from a key press or a touch.
    unlock() {
      const AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!AudioContext) return;
      if (!this.context) this.context = new AudioContext();
      if (this.context.state === 'suspended') this.context.resume();
    }

    // Returns whether the tone was scheduled (false: dropped, or no sound yet).
    beep() {
      const context = this.context;
      if (!context || context.state !== 'running') return false;
      const now = context.currentTime;
      this.tones = this.tones.filter((tone) => tone.start + TONE_SECONDS > now);
      if (this.tones.filter((tone) => tone.start > now).length >= MAX_WAITING) return false;
      const start = Math.max(now, this.nextStart);
      const oscillator = context.createOscillator();
      const gain = context.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = TONE_HZ;
      gain.gain.setValueAtTime(0, start);
      gain.gain.linearRampToValueAtTime(0.08, start + 0.005);
      gain.gain.setValueAtTime(0.08, start + TONE_SECONDS - 0.01);
      gain.gain.linearRampToValueAtTime(0, start + TONE_SECONDS);
      oscillator.connect(gain).connect(context.destination);
      oscillator.start(start);
      oscillator.stop(start + TONE_SECONDS);
      this.nextStart = start + SPACING_SECONDS;
      this.tones.push({ start, oscillator });
      return true;
    }

    // The program has ended: tones still waiting are not rung.
    dropWaiting() {
      if (!this.context) return;
      const now = this.context.currentTime;
      for (const tone of this.tones) if (tone.start > now) tone.oscillator.stop();
      this.tones = [];
    }
  }

  // --- kova.txt in local storage, one character a byte ---------------------------------

  function readRecords() {
    try {
      return window.localStorage.getItem(RECORDS_KEY) ?? '';
    } catch (error) {
      return null;  // storage turned off
    }
  }

  function writeRecords(file) {
    try {
      window.localStorage.setItem(RECORDS_KEY, file);
      return true;
    } catch (error) {
      return false;  // full, or turned off; the stored file is unchanged
    }
  }

  let downloadUrl = null;
  document.getElementById('kova-txt').addEventListener('click', (event) => {
    const file = readRecords() ?? '';
    const bytes = Uint8Array.from(file, (character) => character.charCodeAt(0));
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    event.currentTarget.href = downloadUrl;
  });
  document.getElementById('kova-txt-clear').addEventListener('click', (event) => {
    event.preventDefault();
    if (!window.confirm('¿Borrar kova.txt? Se perderán todos los operadores guardados.')) return;
    try {
      window.localStorage.removeItem(RECORDS_KEY);
    } catch (error) {
      // nothing stored to clear
    }
  });

  // --- the program's side ---------------------------------------------------------------

  const screen = new TextCanvas(canvas);
  const speaker = new Speaker();
  let pressKey = null;  // set while the program runs
  let pasteText = null;
  let pointAt = null;
  let wakeWaiter = null;
  let waitTimer = null;
  let ended = false;
  let touchMode = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  const stats = { firstFrame: null, lastKeyTime: null, keyToFrame: [] };

  function wake() {
    if (!wakeWaiter) return;
    const resolve = wakeWaiter;
    wakeWaiter = null;
    clearTimeout(waitTimer);
    resolve();
  }

  // Hands a key to the program; returns whether it was a key of the PC.
  function deliver(key, modifiers, time) {
    if (!pressKey || !pressKey(key, modifiers)) return false;
    stats.lastKeyTime = time ?? performance.now();
    wake();
    return true;
  }

  function offerTextInput() {
    if (!touchMode) return;
    const wanted = screen.showsInputMark();
    if (wanted && document.activeElement !== textInput) textInput.focus();
    if (!wanted && document.activeElement === textInput) canvas.focus();
  }

  const page = {
    connect(press, paste, point) {
      pressKey = press;
      pasteText = paste;
      pointAt = point;
    },
    present(cells, width, border, dirtyRows) {
      if (dirtyRows < 0) document.body.style.background = cssColours[border];
      screen.present(cells, width, dirtyRows);
      const now = performance.now();
      if (stats.firstFrame === null) {
        stats.firstFrame = now;
        performance.mark('kova-first-frame');
      }
      if (stats.lastKeyTime !== null) {
        stats.keyToFrame.push(now - stats.lastKeyTime);
        stats.lastKeyTime = null;
      }
      offerTextInput();
    },
    waitForKey(milliseconds) {
      stats.lastKeyTime = null;  // that key changed nothing on the screen
      return new Promise((resolve) => {
        wakeWaiter = resolve;
        if (milliseconds >= 0) waitTimer = setTimeout(wake, milliseconds);
      });
    },
    beep() {
      const rung = speaker.beep();
      canvas.dispatchEvent(new CustomEvent('beep', { detail: { rung } }));
    },
    readRecords,
    writeRecords,
    programEnded(status) {
      speaker.dropWaiting();
      pressKey = null;
      pasteText = null;
      pointAt = null;
      ended = true;
      document.body.classList.add('ended');
      canvas.dispatchEvent(new CustomEvent('kova-ended', { detail: { status } }));
    },
    stats,
  };

  function restart() {
    window.location.reload();
  }

  // --- keyboard and touch -------------------------------------------------------------

  function modifierBits(event) {
    if (event.getModifierState && event.getModifierState('AltGraph')) return event.shiftKey ? 1 : 0;
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
  }

  document.addEventListener('keydown', (event) => {
    // Starting the sound takes tens of milliseconds: after the key has been handled.
    setTimeout(() => speaker.unlock(), 0);
    if (ended) {
      event.preventDefault();
      if (!event.repeat) restart();
      return;
    }
    // A virtual keyboard's or an input method's key: the text input's beforeinput brings it.
    if (event.isComposing || event.keyCode === 229 || event.key === 'Unidentified') return;
    if (event.metaKey) return;
    // The browser's paste keys paste (see the paste event below), as a terminal's do.
    const key = event.key.toLowerCase();
    if ((event.ctrlKey && key === 'v') || (event.shiftKey && key === 'insert')) return;
    const taken = deliver(event.key, modifierBits(event), event.timeStamp);
    if (taken && !event.ctrlKey && (event.key.length === 1 || PAGE_KEYS.has(event.key))) event.preventDefault();
  });

  // A paste goes to the prompt that takes text, if one does, as its characters.
  document.addEventListener('paste', (event) => {
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    event.preventDefault();
    if (text && pasteText && pasteText(text)) wake();
  });

  textInput.addEventListener('beforeinput', (event) => {
    event.preventDefault();
    if (event.inputType === 'insertFromPaste' || event.inputType === 'insertFromDrop') return;
    if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      deliver('Enter', 0);
    } else if (event.inputType === 'deleteContentBackward') {
      deliver('Backspace', 0);
    } else if (event.inputType.startsWith('insert') && event.data) {
      for (const character of event.data) deliver(character, 0);
    }
  });

  function useTouch() {
    if (touchMode) return;
    touchMode = true;
    document.body.classList.add('touch');
    fitScreen();
  }

  for (const button of document.querySelectorAll('#touch-keys button')) {
    // On the lifting of the finger, not on a click: a browser may swallow the click of a
    // tap that comes right after a swipe.
    button.addEventListener('pointerup', (event) => {
      if (event.button !== 0) return;
      speaker.unlock();
      if (ended) return restart();
      const key = button.dataset.key;
      // The on-screen keyboard opens only from a touch; G may open the comment prompt.
      if (key === 'keyboard' || key === 'g') textInput.focus();
      else canvas.focus();
      if (key !== 'keyboard') deliver(key, 0);
      if (key === 'g') setTimeout(offerTextInput, 0);
    });
  }

  // --- the pointer on the screen ------------------------------------------------------
  // Clicks, drags and taps go to the program as the PC cell under them, by the canvas's
  // size as shown (it is scaled to the window); the program decides what they do.

  const POINTER_PRESS = 0, POINTER_DRAG = 1, POINTER_RELEASE = 2;

  // The PC cell under a point of the page; with `nearest`, the nearest one for a point
  // off the canvas (a drag released past its edge), else null.
  function cellAt(clientX, clientY, nearest) {
    const box = canvas.getBoundingClientRect();
    const x = (clientX - box.left) / box.width, y = (clientY - box.top) / box.height;
    if (!nearest && (x < 0 || x >= 1 || y < 0 || y >= 1)) return null;
    const clamp = (value, count) => Math.min(count - 1, Math.max(0, Math.floor(value * count))) + 1;
    return { row: clamp(y, ROWS), column: clamp(x, screen.width) };
  }

  function point(action, cell, button) {
    if (cell && pointAt && pointAt(action, cell.row, cell.column, button)) wake();
  }

  // The mouse and the pen as they go; touches below, where a tap is a click and a swipe
  // an arrow key.
  let pointerCell = null;
  canvas.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch' || ended) return;
    pointerCell = cellAt(event.clientX, event.clientY, false);
    if (!pointerCell) return;
    canvas.setPointerCapture(event.pointerId);
    point(POINTER_PRESS, pointerCell, event.button);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType === 'touch' || !pointerCell) return;
    const cell = cellAt(event.clientX, event.clientY, true);
    if (cell.row === pointerCell.row && cell.column === pointerCell.column) return;
    pointerCell = cell;
    point(POINTER_DRAG, cell, 0);
  });
  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerType === 'touch' || !pointerCell) return;
    pointerCell = null;
    point(POINTER_RELEASE, cellAt(event.clientX, event.clientY, true), event.button);
  });
  canvas.addEventListener('pointercancel', () => { pointerCell = null; });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  let swipeStart = null;
  canvas.addEventListener('touchstart', (event) => {
    useTouch();
    speaker.unlock();
    if (ended) return restart();
    const touch = event.changedTouches[0];
    swipeStart = { x: touch.clientX, y: touch.clientY };
  }, { passive: true });
  canvas.addEventListener('touchend', (event) => {
    if (!swipeStart) return;
    const touch = event.changedTouches[0];
    const dx = touch.clientX - swipeStart.x;
    const dy = touch.clientY - swipeStart.y;
    const start = swipeStart;
    swipeStart = null;
    if (Math.max(Math.abs(dx), Math.abs(dy)) < SWIPE_PIXELS) {
      // A tap: a click where the finger came down.
      const cell = cellAt(start.x, start.y, false);
      point(POINTER_PRESS, cell, 0);
      point(POINTER_RELEASE, cell, 0);
      return;
    }
    if (Math.abs(dx) > Math.abs(dy)) deliver(dx > 0 ? 'ArrowRight' : 'ArrowLeft', 0);
    else deliver(dy > 0 ? 'ArrowDown' : 'ArrowUp', 0);
  });
  document.addEventListener('pointerdown', (event) => {
    speaker.unlock();
    if (event.pointerType === 'touch') useTouch();
    if (ended && event.target.tagName !== 'A') restart();
  });
  canvas.addEventListener('click', () => canvas.focus());

  // --- layout: the largest whole multiple of 720 x 400 that fits (a fraction below 1) ----

  function fitScreen() {
    const width = window.innerWidth;
    const height = window.innerHeight - below.offsetHeight;
    let scale = Math.min(width / SCREEN_WIDTH, height / (ROWS * GLYPH_HEIGHT));
    if (scale >= 1) scale = Math.floor(scale);
    canvas.style.width = `${SCREEN_WIDTH * scale}px`;
    canvas.style.height = `${ROWS * GLYPH_HEIGHT * scale}px`;
  }
  window.addEventListener('resize', fitScreen);
  if (touchMode) document.body.classList.add('touch');
  fitScreen();
  canvas.focus();

  // --- start-up: the glyphs before the program's first frame ----------------------------

  window.Module = {
    kovaPage: page,
    arguments: new URLSearchParams(window.location.search).getAll('arg'),
    preRun: [() => {
      addRunDependency('glyphs');
      fetch('glyphs.bin')
        .then((response) => {
          if (!response.ok) throw new Error(`glyphs.bin: ${response.status}`);
          return response.arrayBuffer();
        })
        .then((buffer) => {
          screen.setGlyphs(new Uint16Array(buffer));
          removeRunDependency('glyphs');
        })
        .catch((error) => {
          console.error(error);
          document.getElementById('ended-text').textContent = 'No se pudo cargar Kova: falta la fuente (glyphs.bin).';
          document.body.classList.add('ended');
        });
    }],
  };
  window.kovaPage = page;
})();
