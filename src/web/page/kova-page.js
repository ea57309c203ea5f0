// The page around the game: it puts the parts together (the screen, the input, the
// speaker, kova.txt in the browser's storage, the page's controls), loads the program and
// shows its loading errors, and ends and restarts it. The program (kova.js, kova.wasm)
// reaches the page through Module.kovaPage; see src/web/browser_device.cpp.
import { ScreenPlacement, TextCanvas, cssColours } from './kova-screen.js';
import { setUpInput } from './kova-input.js';
import { Speaker } from './kova-sound.js';
import { appendHistory, appendRecord, keptGame } from './kova-storage.js';
import { fillSetting, offerDealDistances, programLanguage, setUpControls, startArguments } from './kova-controls.js';
import { pageText, translatePage } from './kova-text.js';
import { TextTwin } from './kova-twin.js';

const canvas = document.getElementById('screen');
const stage = document.getElementById('stage');
const bar = document.getElementById('bar');
const touchKeys = document.getElementById('touch-keys');
const textInput = document.getElementById('text-input');

const screen = new TextCanvas(canvas);
const twin = new TextTwin({
  root: document.getElementById('twin'),
  screen: document.getElementById('twin-screen'),
  news: document.getElementById('twin-news'),
});

// The program's command line: the arg= parameters of the address and the remembered
// options (kova-controls.js). A reader who asks for less motion (prefers-reduced-motion)
// gets --sin-parpadeo, placed first, ahead of any "--": the title stands still, and with it
// the screen shows blinking cells steady.
const programArguments = startArguments();
// The page's own texts speak the program's language; the program's own English catalogue
// is fetched at once for an English page, and only for one (page.catalogue).
const pageLanguage = programLanguage(programArguments);
let englishCatalogue = pageLanguage === 'en' ? fetchCatalogue() : null;
await translatePage(pageLanguage);
if (window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches &&
    !programArguments.includes('--sin-parpadeo')) programArguments.unshift('--sin-parpadeo');
screen.steady = programArguments.includes('--sin-parpadeo');

const speaker = new Speaker();
// The sound output is warmed up (speaker.warmUp) once, in the program's first long wait:
// the title's hold, which keys cannot cut short, or else the first wait for a key (the
// menu's); after the frame before it is shown, so that no step of the title comes late.
const WARM_UP_WAIT_MS = 1000;
let soundWarmed = false;
function warmSoundDuring(milliseconds) {
  if (soundWarmed || (milliseconds >= 0 && milliseconds < WARM_UP_WAIT_MS)) return;
  soundWarmed = true;
  afterNextFrame(() => speaker.warmUp());
}
let pressKey = null;  // set while the program runs
let pasteText = null;
let pointAt = null;
let wakeWaiter = null;
let waitTimer = null;
let restartWaiter = null;
let ended = false;
let touchMode = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
let showFirstFrame = null;
const firstFrameShown = new Promise((resolve) => (showFirstFrame = resolve));
const stats = { firstFrame: null, lastKeyTime: null, keyToFrame: [], rings: [], saves: [] };
Object.defineProperty(stats, 'blinks', { enumerable: true, get: () => screen.blinks });

// What the program is doing, on the canvas's data-program for tests and tools to wait on
// (nothing a player sees): 'loading', 'waiting' for input with none left to take,
// 'running', 'pausing' (the title's steps), 'ended' after FIN, 'message' (the text of
// --help, --version or a faulty option instead of the game) or 'failed'.
function tellState(state) {
  canvas.dataset.program = state;
}

function wake() {
  if (!wakeWaiter) return;
  tellState('running');
  const resolve = wakeWaiter;
  wakeWaiter = null;
  clearTimeout(waitTimer);
  resolve();
}

// What the input gives the program.
const game = {
  // Hands a key to the program; returns whether it was a key of the PC.
  deliver(key, modifiers, time) {
    if (ended || !pressKey || !pressKey(key, modifiers)) return false;
    stats.lastKeyTime = time ?? performance.now();
    wake();
    return true;
  },
  // Hands text to a prompt that takes it (a paste, or what an on-screen keyboard or an
  // input method sends); taken as its characters, up to the prompt's limit.
  deliverText(text) {
    if (ended || !text || !pasteText || !pasteText(text)) return false;
    stats.lastKeyTime = performance.now();
    wake();
    return true;
  },
  point(action, cell, button) {
    if (cell && !ended && pointAt && pointAt(action, cell.row, cell.column, button)) wake();
  },
  // Whether the program waits for text typed: the engine knows when its prompt is open.
  textWanted: () => !ended && window.Module?._kova_web_text_wanted?.() === 1,
  ended: () => ended,
  restart,
};

// --- layout ---------------------------------------------------------------------------

const fill = fillSetting();

// The room for the screen: the stage (the window under the bar, or the whole screen in
// full-screen mode), less the touch keys beside or under it.
function room() {
  const full = document.fullscreenElement === stage;
  let width = full ? stage.clientWidth : document.documentElement.clientWidth;
  let height = full ? stage.clientHeight : window.innerHeight - bar.offsetHeight;
  if (touchMode) {
    // The stage's own margin above the screen under touch takes room too.
    height -= parseFloat(getComputedStyle(stage).paddingTop) || 0;
    if (getComputedStyle(stage).flexDirection === 'row') width -= touchKeys.offsetWidth + 8;
    else height -= touchKeys.offsetHeight + 8;
  }
  return { width: Math.max(width, 1), height: Math.max(height, 1) };
}

const placement = new ScreenPlacement(canvas, { room, fill: () => fill.on, neighbours: [bar, touchKeys], refit: fitScreen });
// For tests: the canvas's size in device pixels, as meant and as the browser reports it.
stats.screenPixels = () => ({ meant: placement.deviceSize, shown: placement.shown });
function fitScreen() {
  stage.style.minHeight = `${window.innerHeight - bar.offsetHeight}px`;
  placement.fit();
}

const touch = {
  use() {
    if (touchMode) return;
    touchMode = true;
    document.body.classList.add('touch');
    fitScreen();
  },
};

// The hints control, which counts from the game in progress on, says so to a screen
// reader as the P key on the panel does on the screen (its own handler, kova-hints.js, has
// run by then).
document.getElementById('hints').addEventListener('click', (event) => {
  const on = event.currentTarget.getAttribute('aria-pressed') === 'true';
  twin.announce(on ? pageText('Pistas: sí. La tecla P da una pista en NUMEROS y COLORES, ya en la partida en curso.')
    : pageText('Pistas: no.'));
});

const input = setUpInput({ elements: { canvas, stage, touchKeys, textInput }, screen, speaker, game, touch });
const focusGame = () => canvas.focus({ preventScroll: true });
const controls = setUpControls({ speaker, stage, fill, refit: fitScreen, focusGame, screenColumns: () => screen.width });

window.addEventListener('resize', fitScreen);
if (touchMode) document.body.classList.add('touch');
fitScreen();
canvas.focus();

// --- the program's side ---------------------------------------------------------------

function showElement(id, text) {
  const element = document.getElementById(id);
  if (text !== undefined) element.textContent = text;
  element.hidden = false;
  return element;
}

// Runs `work` once the next frame has been shown.
function afterNextFrame(work) {
  requestAnimationFrame(() => setTimeout(work, 0));
}

function hideLoading() {
  document.getElementById('loading').hidden = true;
}

// A file of the site that did not load, or a program that stopped: said in place of the game.
function showLoadError(text) {
  hideLoading();
  showElement('load-error', text);
  document.body.classList.add('failed');
  tellState('failed');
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
      showFirstFrame();
    }
    if (stats.lastKeyTime !== null) {
      stats.keyToFrame.push(now - stats.lastKeyTime);
      stats.lastKeyTime = null;
    }
    input.offerTextInput();
  },
  // The farthest the program deals a position (--distancia), for the distance control.
  dealDistances(most) {
    offerDealDistances(most);
  },
  // What the screen shows, a line each, and what to announce of its change, in `language`,
  // for the twin.
  describe(screenText, changeText, language) {
    twin.show(screenText, changeText, language);
  },
  waitForKey(milliseconds) {
    stats.lastKeyTime = null;  // that key changed nothing on the screen
    warmSoundDuring(milliseconds);
    tellState('waiting');
    // Once the program has given the page its thread back, as the controls may ask it things.
    queueMicrotask(controls.screenShown);
    return new Promise((resolve) => {
      wakeWaiter = resolve;
      if (milliseconds >= 0) waitTimer = setTimeout(wake, milliseconds);
    });
  },
  // The program is to look again at once (a control changed what it shows): ends its wait.
  wake,
  // A pause (the title's steps and hold) of `milliseconds` begins.
  pausing(milliseconds) {
    tellState('pausing');
    warmSoundDuring(milliseconds);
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
  async appendRecord(record, placeRecord) {
    const started = performance.now();
    const saved = await appendRecord(record, placeRecord);
    stats.saves.push(performance.now() - started);
    return saved;
  },
  // A game has ended: its line goes to the history, and the statistics show it.
  async appendHistory(line, header) {
    const saved = await appendHistory(line, header);
    queueMicrotask(controls.historyChanged);
    return saved;
  },
  // The result to share, copied by C on the solved banner (the screen shows it too).
  copyText(text) {
    navigator.clipboard?.writeText(text).catch(() => {});
  },
  // For tests and measurements: 'running' while a tone sounds, else 'suspended' (or none).
  audioState() {
    return speaker.state();
  },
  programEnded(status) {
    ended = true;
    input.closeTextInput();
    document.body.classList.add('ended');
    tellState('ended');
    twin.announce(document.getElementById('ended-text').innerText.replace(/\s+/g, ' '));
    canvas.dispatchEvent(new CustomEvent('kova-ended', { detail: { status } }));
  },
  waitForRestart() {
    return new Promise((resolve) => {
      restartWaiter = resolve;
    });
  },
  // The deal that the address names cannot be played: `text` says why; the game goes on.
  addressError(text) {
    controls.addressError(text);
  },
  // --help, --version or a faulty option: the terminal's text instead of the game.
  showMessage(text, error) {
    hideLoading();
    showElement('message', text.replace(/\n$/, '')).classList.toggle('error', error);
    document.body.classList.add('message');
    tellState('message');
    showFirstFrame();  // the page has started, with its text
  },
  // The program's English catalogue (kova-en.catalogue): the text, or null when it did not load.
  catalogue() {
    englishCatalogue ??= fetchCatalogue();
    return englishCatalogue;
  },
  keptGame,
  stats,
};

// --- the game kept when the page goes away ----------------------------------------------

// Reloading, closing the tab or a phone discarding a hidden page ends the program without a
// word: each time the page is hidden or goes away, the game on screen is kept in the
// storage, and the next visit returns into it. When it cannot be kept (the storage full or
// turned off) the note says so. Shown again, the page goes on with its game and drops what
// it kept, so that another page does not take the same game up meanwhile.
// While hidden the game's clock is held, so that time away is no time played.
const keptNote = document.getElementById('kept-note');
function keepGame() {
  if (stats.firstFrame === null || !window.Module._kova_web_keep_game) return;  // not running yet
  const kept = window.Module._kova_web_keep_game() !== 0;
  if (keptNote.hidden === kept) return;
  keptNote.hidden = kept;
  fitScreen();
}
window.addEventListener('pagehide', keepGame);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') keepGame();
  else if (stats.firstFrame !== null && window.Module._kova_web_game_shown) window.Module._kova_web_game_shown();
});

// After the end, a key or a tap starts the program again in the page, without a reload.
function restart() {
  if (!ended || !restartWaiter) return;
  ended = false;
  document.body.classList.remove('ended');
  tellState('running');
  const resolve = restartWaiter;
  restartWaiter = null;
  resolve();
}

// --- start-up: the glyphs before the program's first frame ----------------------------

// Fetches a file of the site; a failure names it.
function fetchFile(name) {
  return fetch(name).then((response) => {
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    return response;
  }).catch((error) => {
    // TRANSLATORS: shown in place of the game; %s is the site's file that did not load.
    showLoadError(pageText('No se pudo cargar %s. Comprueba la conexión y vuelve a cargar la página.', name));
    throw error;
  });
}

function fetchCatalogue() {
  return fetchFile('kova-en.catalogue').then((response) => response.text()).catch(() => null);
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
        if (document.getElementById('load-error').hidden) showLoadError(pageText('No se pudo iniciar kova.wasm.'));
      });
    return {};
  },
  onAbort(what) {
    // TRANSLATORS: shown in place of the game; %s is the browser's own words for the error.
    if (document.getElementById('load-error').hidden) showLoadError(pageText('Kova se ha detenido por un error: %s', what));
  },
};
window.kovaPage = page;

// The program itself, loaded after the page is ready for it; its failure is shown.
const program = document.createElement('script');
program.src = 'kova.js';
program.async = true;
program.addEventListener('error', () => {
  // TRANSLATORS: shown in place of the game; %s is the site's file that did not load.
  showLoadError(pageText('No se pudo cargar %s. Comprueba la conexión y vuelve a cargar la página.', 'kova.js'));
});
document.body.appendChild(program);

// Offline: the service worker keeps the site for the next visits. It is registered once the
// page is loaded and the program has drawn its first frame, so that it finds the files
// already fetched in the browser's cache (sw.js).
if ('serviceWorker' in navigator && window.isSecureContext) {
  const register = () => {
    // A new version of the site is a new sw.js: looked for on every visit.
    navigator.serviceWorker.register('sw.js')
      .then((registration) => registration.update())
      .catch((error) => console.warn('service worker:', error));
  };
  const loaded = document.readyState === 'complete' ? Promise.resolve()
    : new Promise((resolve) => window.addEventListener('load', resolve, { once: true }));
  loaded.then(() => firstFrameShown).then(register);
}
