// The page around the game: the PC text screen on a canvas, the keyboard, touch keys and
// on-screen keyboard, the speaker, kova.txt in local storage, loading and its errors, and the
// end of the program and its restart. The program (kova.js, kova.wasm) reaches all of it
// through Module.kovaPage; see src/web/browser_device.cpp.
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

  // The program's command line: the arg= parameters of the address. A reader who asks for
  // less motion (prefers-reduced-motion) gets --sin-parpadeo, placed first, ahead of any "--":
  // the title stands still, and with it on the page shows blinking cells steady.
  const programArguments = new URLSearchParams(window.location.search).getAll('arg');
  if (window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches &&
      !programArguments.includes('--sin-parpadeo')) programArguments.unshift('--sin-parpadeo');
  const STEADY_BLINK = programArguments.includes('--sin-parpadeo');

  const RECORDS_KEY = 'kova.txt';
  const MUTED_KEY = 'kova.silencio';

  // The PC speaker: a square wave of about a quarter of a second. The program spaces the
  // bells (its bell queue); the page sounds each one when it is told to.
  const TONE_HZ = 880;
  const TONE_SECONDS = 0.22;

  // Keys whose browser action (scrolling, going back, moving the focus) would disturb the game.
  const PAGE_KEYS = new Set([
    'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown',
    'Enter', 'Escape', 'Backspace', 'Tab', 'Insert', 'Delete', 'Clear',
  ]);
  const SWIPE_PIXELS = 24;
  // On a screen this dense a single device pixel cannot be seen: a whole number of them per
  // game pixel is kept only while it fills this much of the room.
  const DENSE_RATIO = 2;
  const DENSE_MIN_FILL = 0.8;

  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const bar = document.getElementById('bar');
  const touchKeys = document.getElementById('touch-keys');
  const textInput = document.getElementById('text-input');
  const muteButton = document.getElementById('mute');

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
      if (rows && this.blinkTimer === null && !STEADY_BLINK) {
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

  // Stored settings; the page works without storage, forgetting them.
  function readSetting(key) {
    try {
      return window.localStorage.getItem(key);
    } catch (error) {
      return null;
    }
  }

  function writeSetting(key, value) {
    try {
      if (value === null) window.localStorage.removeItem(key);
      else window.localStorage.setItem(key, value);
    } catch (error) {
      // not remembered
    }
  }

  // The audio output runs only while a tone sounds: it is suspended when the last one ends
  // and resumed for the next, and after a few quiet seconds it is closed (a suspended one
  // still costs a little), so that a page at rest costs nothing after its beeps.
  const QUIET_MS = 3000;

  class Speaker {
    constructor() {
      this.context = null;
      this.sounding = 0;
      this.quietTimer = null;
      this.muted = readSetting(MUTED_KEY) === '1';
    }

    // Browsers let sound start only once the page has had a key press or a touch; the first
    // one makes the output, so that the first beep is not late.
    unlock() {
      if (this.context || this.unlocked) return;
      this.unlocked = true;
      if (this.open()) this.rest();
    }

    open() {
      const AudioContext = window.AudioContext || window.webkitAudioContext;
      if (!this.context && AudioContext) this.context = new AudioContext();
      return this.context !== null;
    }

    setMuted(muted) {
      this.muted = muted;
      writeSetting(MUTED_KEY, muted ? '1' : null);
    }

    // Sounds one tone now; false when muted or when the browser gives no sound yet.
    ring() {
      if (this.muted) return false;
      const activated = !navigator.userActivation || navigator.userActivation.hasBeenActive;
      if (!activated || !this.open()) return false;
      clearTimeout(this.quietTimer);
      const context = this.context;
      this.sounding++;
      const sound = () => {
        const start = context.currentTime;
        const oscillator = context.createOscillator();
        const gain = context.createGain();
        oscillator.type = 'square';
        oscillator.frequency.value = TONE_HZ;
        gain.gain.setValueAtTime(0, start);
        gain.gain.linearRampToValueAtTime(0.08, start + 0.005);
        gain.gain.setValueAtTime(0.08, start + TONE_SECONDS - 0.01);
        gain.gain.linearRampToValueAtTime(0, start + TONE_SECONDS);
        oscillator.connect(gain).connect(context.destination);
        oscillator.onended = () => {
          gain.disconnect();
          this.toneEnded();
        };
        oscillator.start(start);
        oscillator.stop(start + TONE_SECONDS);
      };
      context.resume().then(sound, () => this.toneEnded());
      return true;
    }

    toneEnded() {
      if (--this.sounding === 0) this.rest();
    }

    rest() {
      const context = this.context;
      if (context.state === 'running') context.suspend();
      clearTimeout(this.quietTimer);
      this.quietTimer = setTimeout(() => {
        if (this.sounding > 0 || this.context !== context) return;
        this.context = null;
        context.close();
      }, QUIET_MS);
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

  // Two pages must never both read kova.txt, each add a record and write it back, one of the
  // records lost. The Web Locks API lets one page at a time change it. That alone is not
  // enough: each page keeps its own copy of the storage, which learns of another page's
  // write a little later, so a page could take the lock before it has seen the last write.
  // Each change therefore also counts up a serial number, kept both beside the file
  // (SERIAL_KEY) and in IndexedDB, which every page reads afresh: under the lock a page
  // waits until its copy of the storage has the serial that IndexedDB has.
  const SERIAL_KEY = 'kova.txt.serial';
  const CATCH_UP_MS = 1000;  // then it goes ahead: the serials may have been cleared apart

  function storedSerial() {
    return Number(readSetting(SERIAL_KEY)) || 0;
  }

  let serials = null;  // a promise of the IndexedDB database, or of null without one
  function serialDatabase() {
    serials ??= new Promise((resolve) => {
      try {
        const request = indexedDB.open('kova', 1);
        request.onupgradeneeded = () => request.result.createObjectStore('serials');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => resolve(null);
      } catch (error) {
        resolve(null);
      }
    });
    return serials;
  }

  function serialRequest(database, mode, act) {
    return new Promise((resolve) => {
      try {
        const transaction = database.transaction('serials', mode);
        const request = act(transaction.objectStore('serials'));
        transaction.oncomplete = () => resolve(Number(request.result) || 0);
        transaction.onerror = transaction.onabort = () => resolve(null);
      } catch (error) {
        resolve(null);
      }
    });
  }

  // Resolves once this page's storage shows serial `serial` or later, or after CATCH_UP_MS.
  function catchUp(serial) {
    if (storedSerial() >= serial) return Promise.resolve();
    return new Promise((resolve) => {
      const done = () => {
        window.removeEventListener('storage', seen);
        clearTimeout(timer);
        resolve();
      };
      const seen = () => {
        if (storedSerial() >= serial) done();
      };
      const timer = setTimeout(done, CATCH_UP_MS);
      window.addEventListener('storage', seen);
    });
  }

  // Runs `change` (a read and a write of kova.txt, returning whether it was made) while no
  // other page of the site does, on the newest stored file; resolves to its result.
  async function changeRecords(change) {
    const run = async () => {
      const database = await serialDatabase();
      const last = database ? await serialRequest(database, 'readonly', (store) => store.get(RECORDS_KEY)) : null;
      if (last) await catchUp(last);
      const changed = change();
      if (changed) {
        const next = Math.max(last ?? 0, storedSerial()) + 1;
        writeSetting(SERIAL_KEY, String(next));
        if (database) await serialRequest(database, 'readwrite', (store) => store.put(next, RECORDS_KEY));
      }
      return changed;
    };
    if (!navigator.locks) return run();
    return navigator.locks.request(RECORDS_KEY, run).catch(() => false);
  }

  // Appends a record (a string of byte characters); `placeRecord(stored)` tells where it
  // starts and what goes before it, by the record file's rules. Resolves to whether it was
  // stored; when not, the stored file is as it was. What stands before the record is kept
  // character for character.
  async function appendRecord(record, placeRecord) {
    const started = performance.now();
    const saved = await changeRecords(() => {
      const stored = readRecords();
      if (stored === null) return false;
      const { start, lead } = placeRecord(stored);
      return writeRecords(stored.slice(0, start) + lead + record);
    });
    stats.saves.push(performance.now() - started);
    return saved;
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
    changeRecords(() => {
      try {
        window.localStorage.removeItem(RECORDS_KEY);
        return true;
      } catch (error) {
        return false;  // nothing stored to clear
      }
    });
  });

  // --- the program's side ---------------------------------------------------------------

  const screen = new TextCanvas(canvas);
  const speaker = new Speaker();
  let pressKey = null;  // set while the program runs
  let pasteText = null;
  let pointAt = null;
  let wakeWaiter = null;
  let waitTimer = null;
  let restartWaiter = null;
  let ended = false;
  let touchMode = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  const stats = { firstFrame: null, lastKeyTime: null, keyToFrame: [], rings: [], saves: [] };

  function wake() {
    if (!wakeWaiter) return;
    const resolve = wakeWaiter;
    wakeWaiter = null;
    clearTimeout(waitTimer);
    resolve();
  }

  // Hands a key to the program; returns whether it was a key of the PC.
  function deliver(key, modifiers, time) {
    if (ended || !pressKey || !pressKey(key, modifiers)) return false;
    stats.lastKeyTime = time ?? performance.now();
    wake();
    return true;
  }

  // Hands text to a prompt that takes it (a paste, or what an on-screen keyboard or an input
  // method sends); taken as its characters, up to the prompt's limit.
  function deliverText(text) {
    if (ended || !text || !pasteText || !pasteText(text)) return false;
    stats.lastKeyTime = performance.now();
    wake();
    return true;
  }

  // While a text prompt is open on a touch screen the hidden text input holds the focus,
  // so that the on-screen keyboard stays open; it closes with the prompt.
  let textWanted = false;
  function offerTextInput() {
    textWanted = touchMode && screen.showsInputMark();
    if (textWanted && document.activeElement !== textInput) textInput.focus();
    if (!textWanted && document.activeElement === textInput) canvas.focus();
  }

  function showElement(id, text) {
    const element = document.getElementById(id);
    if (text !== undefined) element.textContent = text;
    element.hidden = false;
    return element;
  }

  function hideLoading() {
    document.getElementById('loading').hidden = true;
  }

  // A file of the site that did not load, or a program that stopped: said in place of the game.
  function showLoadError(text) {
    hideLoading();
    showElement('load-error', text);
    document.body.classList.add('failed');
  }

  const page = {
    connect(press, paste, point) {
      pressKey = press;
      pasteText = paste;
      pointAt = point;
    },
    present(cells, width, border, dirtyRows) {
      if (dirtyRows < 0) document.body.style.setProperty('--border', cssColours[border]);
      screen.present(cells, width, dirtyRows);
      const now = performance.now();
      if (stats.firstFrame === null) {
        stats.firstFrame = now;
        performance.mark('kova-first-frame');
        hideLoading();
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
    // A beep the program asked for (`accepted` false: dropped, too many waiting); it sounds
    // when the program rings it, now or after the bells before it.
    beep(accepted) {
      const rung = accepted && !speaker.muted;
      canvas.dispatchEvent(new CustomEvent('beep', { detail: { rung, muted: speaker.muted } }));
    },
    ring() {
      stats.rings.push(performance.now());
      speaker.ring();
    },
    appendRecord,
    // For tests and measurements: 'running' while a tone sounds, else 'suspended' (or none).
    audioState() {
      return speaker.context ? speaker.context.state : 'none';
    },
    programEnded(status) {
      ended = true;
      textWanted = false;
      if (document.activeElement === textInput) canvas.focus();
      document.body.classList.add('ended');
      canvas.dispatchEvent(new CustomEvent('kova-ended', { detail: { status } }));
    },
    waitForRestart() {
      return new Promise((resolve) => {
        restartWaiter = resolve;
      });
    },
    // --help, --version or a faulty option: the terminal's text instead of the game.
    showMessage(text, error) {
      hideLoading();
      showElement('message', text.replace(/\n$/, '')).classList.toggle('error', error);
      document.body.classList.add('message');
    },
    stats,
  };

  // After the end, a key or a tap starts the program again in the page, without a reload.
  function restart() {
    if (!ended || !restartWaiter) return;
    ended = false;
    document.body.classList.remove('ended');
    const resolve = restartWaiter;
    restartWaiter = null;
    resolve();
  }

  // --- keyboard and touch -------------------------------------------------------------

  function modifierBits(event) {
    if (event.getModifierState && event.getModifierState('AltGraph')) return event.shiftKey ? 1 : 0;
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
  }

  // A link or button of the page with the focus keeps its own keys (Enter, Space); every
  // other key still goes to the game. Tab always moves the focus, so that it never traps.
  function pageControlKeeps(event) {
    if (event.key === 'Tab') return true;
    const focused = document.activeElement;
    const control = focused && focused !== textInput && (focused.tagName === 'A' || focused.tagName === 'BUTTON');
    return control && (event.key === 'Enter' || event.key === ' ');
  }

  document.addEventListener('keydown', (event) => {
    // Starting the sound takes tens of milliseconds: after the key has been handled.
    setTimeout(() => speaker.unlock(), 0);
    if (pageControlKeeps(event)) return;
    if (ended) {
      event.preventDefault();
      if (!event.repeat) restart();
      return;
    }
    // A virtual keyboard's or an input method's key: the text input's events bring its text.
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
    deliverText(text);
  });

  // The on-screen keyboard and input methods: a word inserted at once (a prediction, a swipe,
  // dictation) and a finished composition come as text; line breaks and deletions as keys.
  // A composition in progress is left to the input, and taken when it ends.
  textInput.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'insertCompositionText' || event.isComposing) return;
    event.preventDefault();
    if (event.inputType === 'insertFromPaste' || event.inputType === 'insertFromDrop') return;
    if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      deliver('Enter', 0);
    } else if (event.inputType === 'deleteContentBackward') {
      deliver('Backspace', 0);
    } else if (event.inputType.startsWith('insert') && event.data) {
      deliverText(event.data);
    }
  });
  textInput.addEventListener('compositionend', (event) => {
    deliverText(event.data);
    // The input holds nothing of its own once the composition is taken.
    setTimeout(() => {
      textInput.value = '';
    }, 0);
  });
  textInput.addEventListener('blur', (event) => {
    // A tap on a touch key or on the screen must not close the keyboard while the prompt is open.
    const to = event.relatedTarget;
    if (textWanted && (!to || to === canvas || touchKeys.contains(to))) setTimeout(offerTextInput, 0);
  });

  function useTouch() {
    if (touchMode) return;
    touchMode = true;
    document.body.classList.add('touch');
    fitScreen();
  }

  for (const button of touchKeys.querySelectorAll('button')) {
    // The text input keeps the focus (and the on-screen keyboard stays open).
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('mousedown', (event) => event.preventDefault());
    // On the lifting of the finger, not on a click: a browser may swallow the click of a
    // tap that comes right after a swipe.
    button.addEventListener('pointerup', (event) => {
      if (event.button !== 0) return;
      speaker.unlock();
      if (ended) return restart();
      const key = button.dataset.key;
      // The on-screen keyboard opens only from a touch; G may open the comment prompt.
      if (key === 'keyboard' || key === 'g') textInput.focus();
      else if (!textWanted) canvas.focus();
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
    if (cell && !ended && pointAt && pointAt(action, cell.row, cell.column, button)) wake();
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
    if (ended && (event.target === canvas || event.target === stage)) restart();
  });
  canvas.addEventListener('click', () => canvas.focus());

  // --- the page's own controls --------------------------------------------------------

  function showMuted() {
    muteButton.setAttribute('aria-pressed', String(speaker.muted));
    muteButton.textContent = speaker.muted ? 'sonido: no' : 'sonido: sí';
  }
  muteButton.addEventListener('click', () => {
    speaker.setMuted(!speaker.muted);
    showMuted();
  });
  showMuted();

  const fullscreenButton = document.getElementById('fullscreen');
  if (!stage.requestFullscreen) fullscreenButton.hidden = true;
  fullscreenButton.addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
  });
  document.addEventListener('fullscreenchange', () => {
    fitScreen();
    canvas.focus();
  });

  // A click with the mouse gives the focus back to the game; the keyboard's Tab leaves it
  // where it is.
  for (const control of document.querySelectorAll('#bar a, #bar button')) {
    control.addEventListener('click', (event) => {
      if (event.detail > 0) setTimeout(() => canvas.focus(), 0);
    });
  }

  // --- layout ---------------------------------------------------------------------------

  // CSS pixels per game pixel for a room of `width` x `height` CSS pixels at `ratio` device
  // pixels per CSS pixel. Below a ratio of 2, a whole number of device pixels per game pixel,
  // the largest that fits; on denser screens the whole number only while it fills most of
  // the room, else the room itself. Less than one device pixel per game pixel: the room.
  function screenScale(width, height, ratio) {
    const fit = Math.min((width * ratio) / SCREEN_WIDTH, (height * ratio) / (ROWS * GLYPH_HEIGHT));
    const whole = Math.floor(fit);
    if (whole < 1) return fit / ratio;
    if (ratio >= DENSE_RATIO && whole < DENSE_MIN_FILL * fit) return fit / ratio;
    return whole / ratio;
  }

  // The room for the screen: the stage (the window under the bar, or the whole screen in
  // full-screen mode), less the touch keys beside or under it.
  function room() {
    const full = document.fullscreenElement === stage;
    let width = full ? stage.clientWidth : document.documentElement.clientWidth;
    let height = full ? stage.clientHeight : window.innerHeight - bar.offsetHeight;
    if (touchMode) {
      if (getComputedStyle(stage).flexDirection === 'row') width -= touchKeys.offsetWidth + 8;
      else height -= touchKeys.offsetHeight + 8;
    }
    return { width: Math.max(width, 1), height: Math.max(height, 1) };
  }

  let ratioQuery = null;
  function fitScreen() {
    const ratio = window.devicePixelRatio || 1;
    const { width, height } = room();
    const scale = screenScale(width, height, ratio);
    canvas.style.width = `${SCREEN_WIDTH * scale}px`;
    canvas.style.height = `${ROWS * GLYPH_HEIGHT * scale}px`;
    stage.style.minHeight = `${window.innerHeight - bar.offsetHeight}px`;
    // A zoom changes the ratio, not always the window's size.
    if (ratioQuery) ratioQuery.removeEventListener('change', fitScreen);
    ratioQuery = window.matchMedia(`(resolution: ${ratio}dppx)`);
    ratioQuery.addEventListener('change', fitScreen);
  }
  window.addEventListener('resize', fitScreen);
  if (touchMode) document.body.classList.add('touch');
  fitScreen();
  canvas.focus();

  // --- start-up: the glyphs before the program's first frame ----------------------------

  // Fetches a file of the site; a failure names it.
  function fetchFile(name) {
    return fetch(name).then((response) => {
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      return response;
    }).catch((error) => {
      showLoadError(`No se pudo cargar ${name}. Compruebe la conexión y vuelva a cargar la página.`);
      throw error;
    });
  }

  window.Module = {
    kovaPage: page,
    arguments: programArguments,
    preRun: [() => {
      addRunDependency('glyphs');
      fetchFile('glyphs.bin')
        .then((response) => response.arrayBuffer())
        .then((buffer) => {
          screen.setGlyphs(new Uint16Array(buffer));
          removeRunDependency('glyphs');
        })
        .catch((error) => console.error(error));
    }],
    // The module is fetched here rather than by kova.js, so that a failure is shown.
    instantiateWasm(imports, receiveInstance) {
      // Compiled while it downloads where the browser can (a server that sends it as
      // application/wasm), else from its bytes.
      const fromBytes = (response) => response.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports));
      fetchFile('kova.wasm')
        .then((response) => {
          if (!WebAssembly.instantiateStreaming) return fromBytes(response);
          const copy = response.clone();
          return WebAssembly.instantiateStreaming(response, imports).catch(() => fromBytes(copy));
        })
        .then((result) => receiveInstance(result.instance, result.module))
        .catch((error) => {
          console.error(error);
          if (document.getElementById('load-error').hidden) showLoadError('No se pudo iniciar kova.wasm.');
        });
      return {};
    },
    onAbort(what) {
      if (document.getElementById('load-error').hidden) showLoadError(`Kova se ha detenido por un error: ${what}`);
    },
  };
  window.kovaPage = page;

  // The program itself, loaded after the page is ready for it; its failure is shown.
  const program = document.createElement('script');
  program.src = 'kova.js';
  program.async = true;
  program.addEventListener('error', () => {
    showLoadError('No se pudo cargar kova.js. Compruebe la conexión y vuelva a cargar la página.');
  });
  document.body.appendChild(program);

  // Offline: the service worker keeps the site for the next visits.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      // A new version of the site is a new sw.js: looked for on every visit.
      navigator.serviceWorker.register('sw.js')
        .then((registration) => registration.update())
        .catch((error) => console.warn('service worker:', error));
    });
  }
})();
