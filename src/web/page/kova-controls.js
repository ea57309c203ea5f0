// The page's own controls in the bar above the screen: kova.txt's links, the sound, the
// score, program's options (marks, contrast, the distance of a deal), sharing and replaying
// a deal, filling the window, full screen, the language. A control that is on or off is one
// `toggleControl`; a new one takes a button in index.html and a call here.
import { clearRecords, readSetting, recordBytes, storedSwitch, writeSetting } from './kova-storage.js';
import { N_, pageText } from './kova-text.js';
import { reviewAddress } from './kova-review.js';

// A button that turns something on and off: `isOn()` and `setOn(on)` keep the state,
// `label(on)` (optional) gives its text. aria-pressed tells the state.
export function toggleControl(button, { isOn, setOn, label }) {
  const show = () => {
    const on = isOn();
    button.setAttribute('aria-pressed', String(on));
    if (label) button.textContent = label(on);
  };
  button.addEventListener('click', () => {
    setOn(!isOn());
    show();
  });
  show();
  return { button, show };
}

// The controls, wired to the page's parts: `speaker`, `stage` (what full screen shows),
// `fill` (the stored switch for filling the window), `refit()` to size the screen anew,
// `focusGame()` to give the keys back to the game and `screenColumns()` the columns the
// screen shows. Returns what the page tells them: `screenShown()` whenever the program
// waits for input, `addressError(text)` when the deal of the address cannot be played,
// `historyChanged()` when a game has gone to the history.
export function setUpControls({ speaker, stage, fill, refit, focusGame, screenColumns }) {
  setUpMenu();
  // Pressed while the game sounds, as its words say.
  toggleControl(document.getElementById('sound'), {
    isOn: () => !speaker.muted,
    setOn: (on) => speaker.setMuted(!on),
    label: (on) => (on ? pageText('Sonido: sí') : pageText('Sonido: no')),
  });

  const started = startArguments();
  for (const option of PROGRAM_SWITCHES) {
    let on = started.includes(option.argument);
    toggleControl(document.getElementById(option.button), {
      isOn: () => on,
      setOn: (turnOn) => {
        on = turnOn;
        storedSwitch(option.key).set(on);
        window.Module?.[option.tell]?.(on ? 1 : 0);
      },
      label: (isOn) => pageText(isOn ? option.on : option.off),
    });
  }
  setUpDistance(started);
  const dealScreenShown = setUpDeals(screenColumns);
  const statistics = setUpStatistics();
  setUpDayDeal();
  const address = setUpAddressNote(screenColumns);
  setUpLanguage(started);

  toggleControl(document.getElementById('fill'), {
    isOn: () => fill.on,
    setOn: (on) => {
      fill.set(on);
      refit();
    },
  });

  const fullscreenButton = document.getElementById('fullscreen');
  if (!stage.requestFullscreen) fullscreenButton.hidden = true;
  fullscreenButton.addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen().catch(() => {});
  });
  document.addEventListener('fullscreenchange', () => {
    refit();
    focusGame();
  });

  let downloadUrl = null;
  document.getElementById('kova-txt').addEventListener('click', (event) => {
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = URL.createObjectURL(new Blob([recordBytes()], { type: 'text/plain' }));
    event.currentTarget.href = downloadUrl;
  });
  document.getElementById('kova-txt-clear').addEventListener('click', (event) => {
    event.preventDefault();
    // TRANSLATORS: the browser asks this with its own OK and Cancel buttons.
    if (!window.confirm(pageText('¿Borrar kova.txt? Se perderán todos los operadores guardados.'))) return;
    clearRecords();
  });

  // A click with the mouse gives the focus back to the game at once, so that a key pressed
  // right after it (Enter, say) is the game's and does not press the control again; the
  // keyboard's Tab and Enter leave it where it is.
  for (const control of document.querySelectorAll('#bar a, #bar button')) {
    control.addEventListener('click', (event) => {
      if (event.detail > 0) focusGame();
    });
  }
  // So does a choice in a list made with the pointer; one made with the keys keeps the focus.
  for (const list of document.querySelectorAll('#bar select')) {
    let byPointer = false;
    list.addEventListener('pointerdown', () => (byPointer = true));
    list.addEventListener('keydown', () => (byPointer = false));
    list.addEventListener('change', () => {
      if (byPointer) setTimeout(focusGame, 0);
    });
  }

  return {
    screenShown() {
      dealScreenShown();
      address.screenShown();
      statistics.screenShown();
    },
    addressError: address.show,
    historyChanged: statistics.refresh,
  };
}

// In a small window the controls are behind the bar's menu button (index.html's styles
// show the button there). Open, they lie over the top of the stage; Esc, the button again,
// a press outside them or a control that acts closes them; a switch (aria-pressed), a list
// or a control that opens a choice (aria-expanded) leaves them open, to show its new state.
function setUpMenu() {
  const bar = document.getElementById('bar');
  const button = document.getElementById('menu');
  const controls = document.getElementById('controls');
  const isOpen = () => bar.classList.contains('open');
  const setOpen = (open) => {
    bar.classList.toggle('open', open);
    button.setAttribute('aria-expanded', String(open));
  };
  button.addEventListener('click', () => setOpen(!isOpen()));
  // Taken here, before the game's keys: an Esc that closes the menu is not the game's.
  bar.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape' || !isOpen()) return;
    event.preventDefault();
    event.stopPropagation();
    setOpen(false);
    button.focus();
  });
  document.addEventListener('pointerdown', (event) => {
    if (isOpen() && !bar.contains(event.target)) setOpen(false);
  });
  controls.addEventListener('click', (event) => {
    const control = event.target.closest('a, button');
    if (control && !control.hasAttribute('aria-pressed') && control.getAttribute('aria-expanded') !== 'true') setOpen(false);
  });
}

// The alert under the bar when the address names a deal that cannot be played (a code
// mistyped or cut short): what is wrong with it, and the way on, the menu below. The
// address drops the code, so that a reload or a shared address plays as ever; the alert
// goes once the player goes on into a game (a screen of 80 columns).
function setUpAddressNote(screenColumns) {
  const note = document.getElementById('address-note');
  return {
    show(error) {
      // TRANSLATORS: the alert above the game when the deal of a link cannot be played; %s
      // is the game's own words for what is wrong with its code.
      note.textContent = pageText('No se puede jugar la partida del enlace: %s. Elige un juego en el menú.', error);
      note.hidden = false;
      const address = new URL(window.location.href);
      address.searchParams.delete('partida');
      address.searchParams.delete('jugadas');
      window.history.replaceState(null, '', address);
    },
    screenShown() {
      if (!note.hidden && screenColumns() === 80) note.hidden = true;
    },
  };
}

// --- the program's options ---------------------------------------------------------------

// Options of the program that a control turns on and off: remembered, given to the program
// at the start, and told to the running program (`tell`, its export), which takes them from
// the next game on (the contrast from the next text it draws).
const PROGRAM_SWITCHES = [
  { button: 'score', argument: '--marcador', key: 'kova.marcador.activo', on: N_('Marcador: sí'), off: N_('Marcador: no'), tell: '_kova_web_set_score' },
  { button: 'symbols', argument: '--simbolos', key: 'kova.simbolos', on: N_('Símbolos: sí'), off: N_('Símbolos: no'), tell: '_kova_web_set_symbols' },
  { button: 'contrast', argument: '--contraste', key: 'kova.contraste', on: N_('Contraste: sí'), off: N_('Contraste: no'), tell: '_kova_web_set_contrast' },
];
const DISTANCE_KEY = 'kova.distancia';

// The distance chosen before; the program says how far a deal can lie once it runs
// (offerDealDistances), which the control offers.
function rememberedDistance() {
  const distance = Number(readSetting(DISTANCE_KEY));
  return Number.isInteger(distance) && distance >= 1 ? distance : 0;
}

// A deal named in the address (?partida=, or arg=--partida): it is not dealt at a distance.
function addressNamesDeal(args) {
  const address = new URLSearchParams(window.location.search);
  return address.has('partida') || address.has('distancia') ||
    args.some((arg) => arg.startsWith('--partida') || arg.startsWith('--distancia'));
}

// The program's command line: the address's arg= parameters, then the remembered options
// that they do not already give.
export function startArguments() {
  const args = new URLSearchParams(window.location.search).getAll('arg');
  // Options go before a "--", after which every word is an argument.
  const end = args.indexOf('--');
  const added = [];
  for (const option of PROGRAM_SWITCHES) {
    if (storedSwitch(option.key).on && !args.includes(option.argument)) added.push(option.argument);
  }
  const distance = rememberedDistance();
  if (distance > 0 && !addressNamesDeal(args)) added.push(`--distancia=${distance}`);
  const language = rememberedLanguage();
  if (language && !askedLanguage(args)) added.push(`--idioma=${language}`);
  args.splice(end < 0 ? args.length : end, 0, ...added);
  return args;
}

// --- the language -----------------------------------------------------------------------

const LANGUAGE_KEY = 'kova.idioma';
const LANGUAGES = ['es', 'en'];

function rememberedLanguage() {
  const language = readSetting(LANGUAGE_KEY);
  return LANGUAGES.includes(language) ? language : null;
}

// The language the address asks for, ?idioma= or arg=--idioma (which wins), or null.
function askedLanguage(args) {
  let asked = new URLSearchParams(window.location.search).get('idioma');
  for (let i = 0; i < args.length; i++) {
    if (args[i].startsWith('--idioma=')) asked = args[i].slice('--idioma='.length);
    else if (args[i] === '--idioma' && i + 1 < args.length) asked = args[i + 1];
  }
  return asked;
}

// The language the program speaks: the address's, else the one chosen here before, else
// the first of the browser's that it speaks, else Spanish.
export function programLanguage(args) {
  const wished = [askedLanguage(args), ...(navigator.languages ?? [navigator.language])];
  for (const tag of wished) {
    const language = tag?.toLowerCase().split(/[-_]/)[0];
    if (LANGUAGES.includes(language)) return language;
  }
  return 'es';
}

// The language control: remembered; the page starts again in the language chosen, once
// the choice is made: a click in the list (or a pick on a touch screen) at once, whereas
// the arrow keys only move through it until Enter or until the focus leaves the list; Esc
// puts it back.
function setUpLanguage(started) {
  const control = document.getElementById('language');
  const current = programLanguage(started);
  control.value = current;
  const commit = () => {
    if (control.value !== current) startAgainIn(control.value);
  };
  // A change that a key made (the arrows, Home, a letter) comes within that key's own task.
  let byKey = false;
  control.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      commit();
    } else if (event.key === 'Escape') {
      control.value = current;
    } else {
      byKey = true;
      setTimeout(() => (byKey = false), 0);
    }
  });
  control.addEventListener('change', () => {
    if (!byKey) commit();
  });
  control.addEventListener('blur', commit);
}

// Starts the page again in `language`, remembered, with the options of its address.
function startAgainIn(language) {
  writeSetting(LANGUAGE_KEY, language);
  const address = new URL(window.location.href);
  const args = address.searchParams.getAll('arg').filter((arg, i, all) =>
    !arg.startsWith('--idioma') && all[i - 1] !== '--idioma');
  address.searchParams.delete('arg');
  for (const arg of args) address.searchParams.append('arg', arg);
  address.searchParams.set('idioma', language);
  window.location.assign(address.href);
}

// The distance of the next deals: at random, or exactly 1 to as many moves from the ordered
// cross as the program deals (offerDealDistances).
let wantedDistance = '';
function setUpDistance(started) {
  const control = document.getElementById('distance');
  const given = started.find((arg) => arg.startsWith('--distancia='));
  const asked = new URLSearchParams(window.location.search).get('distancia');
  wantedDistance = given ? given.slice('--distancia='.length) : asked ?? '';
  control.addEventListener('change', () => {
    const distance = Number(control.value) || 0;
    writeSetting(DISTANCE_KEY, distance > 0 ? String(distance) : null);
    window.Module?._kova_web_set_distance?.(distance);
  });
}

// The program tells, as it starts, the farthest it deals: the control offers 1 to `most`,
// and a remembered distance beyond it is forgotten.
export function offerDealDistances(most) {
  const control = document.getElementById('distance');
  if (control.options.length > 1) return;
  for (let distance = 1; distance <= most; distance++) control.add(new Option(String(distance), String(distance)));
  control.value = wantedDistance;
  if (control.selectedIndex < 0) control.value = '';
  if (rememberedDistance() > most) writeSetting(DISTANCE_KEY, null);
}

// --- sharing and replaying a deal -------------------------------------------------------

// A text the program gives (UTF-8 in its memory, up to a zero byte), or '' before it runs.
function programText(exported, ...values) {
  const module = window.Module;
  if (!module?.[exported] || !module.HEAPU8) return '';
  const start = module[exported](...values);
  const end = module.HEAPU8.indexOf(0, start);
  return new TextDecoder().decode(module.HEAPU8.subarray(start, end));
}

// The code of the last NUMEROS or COLORES deal ("XXXX-XXXX"), or '' before the first.
const dealCode = () => programText('_kova_web_deal_code');
// The result to share while the solved banner waits, or ''.
const resultToShare = () => programText('_kova_web_result');

// The address that deals `code`: this page with ?partida=CODE and no other parameter.
export function dealAddress(code) {
  const address = new URL(window.location.href);
  address.search = '';
  address.hash = '';
  address.searchParams.set('partida', code);
  return address.href;
}

// The note under the bar on sharing a deal belongs to the screen it was given on: it goes
// once the program shows another, that is the menu after the deal's game (every game ends
// at the menu, a screen of 40 columns), a game after the menu, or another deal.
// `screenColumns()` tells the columns shown; the function returned is called whenever the
// program waits for input.
function setUpDeals(screenColumns) {
  const note = document.getElementById('deal-note');
  let givenOn = null;  // the columns and the deal's code when the note was given
  const say = (text, link) => {
    note.replaceChildren(text);
    if (link) {
      const anchor = document.createElement('a');
      anchor.href = link;
      anchor.textContent = link;
      note.append(' ', anchor);
    }
    note.hidden = false;
    givenOn = { columns: screenColumns(), code: dealCode() };
  };
  const noDeal = () => say(pageText('Aún no hay partida: empieza una en NUMEROS o COLORES.'));

  // Shares a text or a link: the system's share sheet where there is one, else the
  // clipboard, else it is shown to copy by hand. `said` gives the note's words for each.
  const share = async ({ title, text, url }, said) => {
    if (navigator.share) {
      try {
        await navigator.share(url ? { title, url } : { title, text });
        return say(said.shared);
      } catch (error) {
        if (error.name === 'AbortError') return undefined;
      }
    }
    try {
      await navigator.clipboard.writeText(url ?? text);
      return say(said.copied, url);
    } catch (error) {
      return say(said.shown, url);
    }
  };
  const shareDeal = (code, link) => share(
    // TRANSLATORS: the title of a shared link; %s is the game's code (XXXX-XXXX).
    { title: pageText('Kova, partida %s', code), url: link },
    {
      shared: pageText('Partida %s compartida.', code),
      // TRANSLATORS: the note under the bar, followed by the link; %s is the game's code.
      copied: pageText('Enlace de la partida %s copiado:', code),
      // TRANSLATORS: the note under the bar, followed by the link to copy; %s is the game's code.
      shown: pageText('Enlace de la partida %s:', code),
    });
  const shareReview = (code, link) => share(
    // TRANSLATORS: the title of a shared link to a solve's review; %s is the game's code (XXXX-XXXX).
    { title: pageText('Kova, repaso de la partida %s', code), url: link },
    {
      // TRANSLATORS: the note under the bar; %s is the game's code.
      shared: pageText('Repaso de la partida %s compartido.', code),
      // TRANSLATORS: the note under the bar, followed by the link; %s is the game's code.
      copied: pageText('Enlace del repaso de la partida %s copiado:', code),
      // TRANSLATORS: the note under the bar, followed by the link to copy; %s is the game's code.
      shown: pageText('Enlace del repaso de la partida %s:', code),
    });

  // While the solved banner waits with the score on, "Compartir" offers a choice: the result,
  // one line that spoils nothing, or the link of the game's review (kova-review.js), which
  // opens the same review; after it, the review's link as long as the game solved is the
  // last (also a review opened from a link); else a link to the deal.
  const shareButton = document.getElementById('share');
  const choice = document.getElementById('share-choice');
  const showChoice = (shown) => {
    choice.hidden = !shown;
    if (shown) shareButton.setAttribute('aria-expanded', 'true');
    else shareButton.removeAttribute('aria-expanded');
  };
  shareButton.addEventListener('click', async () => {
    if (!choice.hidden) return showChoice(false);
    const code = dealCode();
    if (resultToShare()) {
      document.getElementById('share-review').hidden = !reviewAddress();
      showChoice(true);
      return document.getElementById('share-result').focus();
    }
    if (!code) return noDeal();
    const review = reviewAddress();
    return review ? shareReview(code, review) : shareDeal(code, dealAddress(code));
  });
  document.getElementById('share-result').addEventListener('click', () => {
    showChoice(false);
    const result = resultToShare();
    if (!result) return undefined;
    return share({ title: 'Kova', text: result }, {
      shared: pageText('Resultado compartido.'),
      // TRANSLATORS: the note under the bar; %s is the result shared ("Kova 2027-01-04 NUMEROS: ...").
      copied: pageText('Resultado copiado: %s', result),
      // TRANSLATORS: the note under the bar, the result to copy by hand; %s is the result.
      shown: pageText('Resultado: %s', result),
    });
  });
  document.getElementById('share-review').addEventListener('click', () => {
    showChoice(false);
    const code = dealCode();
    const review = reviewAddress();
    if (!code || !review) return noDeal();
    return shareReview(code, review);
  });
  choice.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    showChoice(false);
    shareButton.focus();
  });
  document.addEventListener('pointerdown', (event) => {
    if (!choice.hidden && event.target !== shareButton && !choice.contains(event.target)) showChoice(false);
  });

  // Deals the last deal again: the page starts anew on it, at once (without the title),
  // with the options of its address.
  document.getElementById('again').addEventListener('click', () => {
    const code = dealCode();
    if (!code) return noDeal();
    const address = new URL(window.location.href);
    address.searchParams.delete('distancia');
    address.searchParams.delete('jugadas');
    const args = address.searchParams.getAll('arg').filter((arg) => !arg.startsWith('--partida') && !arg.startsWith('--distancia'));
    address.searchParams.delete('arg');
    if (!args.includes('--no-title') && !args.includes('--sin-titulo')) args.unshift('--no-title');
    for (const arg of args) address.searchParams.append('arg', arg);
    address.searchParams.set('partida', code);
    window.location.assign(address.href);
    return undefined;
  });

  return () => {
    if (!choice.hidden && !resultToShare()) showChoice(false);
    if (!givenOn || (screenColumns() === givenOn.columns && dealCode() === givenOn.code)) return;
    note.hidden = true;
    givenOn = null;
  };
}

// The deal of the day: the same NUMEROS or COLORES position for everyone on a UTC date,
// which the program works out from the date (--partida hoy). The link keeps the language
// of the address.
function setUpDayDeal() {
  const link = document.getElementById('today');
  const address = new URL(dealAddress('hoy'));
  const language = new URLSearchParams(window.location.search).get('idioma');
  if (language) address.searchParams.set('idioma', language);
  link.href = address.href;
}

// --- the statistics ---------------------------------------------------------------------

// The figures of the history as the program works them out (kova --estadisticas json), in
// a table for each puzzle under the screen: a column for each kind of deal played, a row
// for each figure, headed so that a screen reader reads each cell with its row and column.
const STATISTICS_ROWS = [
  [N_('jugadas'), 'jugadas', 'count'],
  [N_('resueltas'), 'resueltas', 'count'],
  [N_('sobre el mínimo, media'), 'exceso_medio', 'decimal'],
  [N_('sobre el mínimo, mejor'), 'exceso_mejor', 'count'],
  [N_('tiempo mejor'), 'tiempo_mejor_ms', 'time'],
  [N_('media de 5, tiempo'), 'media5_ms', 'time'],
  [N_('media de 12, tiempo'), 'media12_ms', 'time'],
  [N_('media de 5, sobre el mínimo'), 'media5_exceso', 'decimal'],
  [N_('media de 12, sobre el mínimo'), 'media12_exceso', 'decimal'],
  [N_('racha'), 'racha', 'count'],
  [N_('racha mayor'), 'racha_mayor', 'count'],
];
const PUZZLE_NAMES = { NUMEROS: N_('NUMEROS'), COLORES: N_('COLORES') };

// A time in milliseconds as M:SS.d, the tenths cut, as the terminal's table shows it.
function tenths(milliseconds) {
  const seconds = Math.floor(milliseconds / 1000);
  const twoDigits = (value) => String(value).padStart(2, '0');
  const clock = seconds < 3600 ? `${Math.floor(seconds / 60)}:${twoDigits(seconds % 60)}`
    : `${Math.floor(seconds / 3600)}:${twoDigits(Math.floor(seconds / 60) % 60)}:${twoDigits(seconds % 60)}`;
  return `${clock}.${Math.floor((milliseconds % 1000) / 100)}`;
}

function figureText(value, kind) {
  if (value === null || value === undefined) return '-';
  if (kind === 'time') return tenths(value);
  if (kind === 'decimal') return value.toFixed(1);
  return String(value);
}

function rankingHeading(key) {
  if (key === 'azar') return pageText('al azar');
  if (key === 'codigo') return pageText('con código');
  if (key === 'dia') return pageText('del día');
  return pageText('a %s', key.split(' ')[1] ?? '?');
}

function puzzleTable(puzzle, rankings) {
  const played = Object.entries(rankings).filter(([, figures]) => figures.jugadas > 0);
  const name = pageText(PUZZLE_NAMES[puzzle] ?? puzzle);
  if (played.length === 0) {
    const none = document.createElement('p');
    // TRANSLATORS: the statistics of a puzzle without a game: %s is NUMEROS or COLORES.
    none.textContent = pageText('%s: ninguna partida todavía.', name);
    return none;
  }
  const table = document.createElement('table');
  table.createCaption().textContent = name;
  const head = table.createTHead().insertRow();
  head.append(Object.assign(document.createElement('td')));
  for (const [key] of played) {
    const heading = document.createElement('th');
    heading.scope = 'col';
    heading.textContent = rankingHeading(key);
    head.append(heading);
  }
  const body = table.createTBody();
  const anyDay = played.some(([key]) => key === 'dia');
  for (const [label, key, kind] of STATISTICS_ROWS) {
    if (key.startsWith('racha') && !anyDay) continue;
    const row = body.insertRow();
    const heading = document.createElement('th');
    heading.scope = 'row';
    heading.textContent = pageText(label);
    row.append(heading);
    for (const [, figures] of played) row.insertCell().textContent = figureText(figures[key], kind);
  }
  return table;
}

// The view, drawn when the program first waits, whenever a game goes to this page's history
// and when another page of the site adds to it; its link downloads the history as CSV.
function setUpStatistics() {
  const tables = document.getElementById('statistics-tables');
  const none = document.getElementById('statistics-none');
  const notes = document.getElementById('statistics-notes');
  let drawn = false;
  const refresh = () => {
    const text = programText('_kova_web_statistics', 0);
    if (!text) return;
    drawn = true;
    const statistics = JSON.parse(text);
    const played = Object.values(statistics).some((rankings) => Object.values(rankings).some((f) => f.jugadas > 0));
    none.hidden = played;
    tables.replaceChildren(...(played ? Object.entries(statistics).map(([puzzle, rankings]) => puzzleTable(puzzle, rankings)) : []));
    const messages = programText('_kova_web_statistics_messages').trim();
    notes.textContent = messages.split('\n').map((line) => line.replace(/^kova: /, '')).join(' ');
    notes.hidden = messages === '';
  };
  window.addEventListener('storage', (event) => {
    if (event.key === null || event.key === 'kova.historial') refresh();
  });
  let downloadUrl = null;
  document.getElementById('history-csv').addEventListener('click', (event) => {
    if (downloadUrl) URL.revokeObjectURL(downloadUrl);
    downloadUrl = URL.createObjectURL(new Blob([programText('_kova_web_statistics', 1)], { type: 'text/csv' }));
    event.currentTarget.href = downloadUrl;
  });
  return {
    refresh,
    screenShown() {
      if (!drawn) refresh();
    },
  };
}

// Whether the screen fills the window rather than keeping whole device pixels per game pixel.
export const fillSetting = () => storedSwitch('kova.llenar');
