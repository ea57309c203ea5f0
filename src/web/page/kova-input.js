// What the player gives the game: keys of the keyboard, the touch keys under the screen,
// text from an on-screen keyboard, an input method or a paste, and the pointer on the
// screen (mouse, pen and touch alike) as presses, drags and releases on PC cells, for the
// program to decide what they do.
import { ROWS } from './kova-screen.js';

// Keys whose browser action (scrolling, going back, moving the focus) would disturb the game.
const PAGE_KEYS = new Set([
  'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown',
  'Enter', 'Escape', 'Backspace', 'Tab', 'Insert', 'Delete', 'Clear',
]);
const POINTER_PRESS = 0, POINTER_DRAG = 1, POINTER_RELEASE = 2;
// A finger that moves less than this from where it came down still taps there.
const TOUCH_SLOP_PIXELS = 10;

function modifierBits(event) {
  if (event.getModifierState && event.getModifierState('AltGraph')) return event.shiftKey ? 1 : 0;
  return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
}

// `elements`: the canvas, the stage, the touch keys and the hidden text input. `screen`
// tells the columns shown; `speaker` is unlocked by the first gesture. `game` hands input to
// the program: deliver(key, modifiers, time), deliverText(text), point(action, row, column,
// button), and knows whether a text prompt is open (`textWanted()`), whether it has ended
// (`ended()`) and how to start it again (`restart()`). `touch.use()` turns the page's touch
// mode on, at the first touch.
export function setUpInput({ elements, screen, speaker, game, touch }) {
  const { canvas, stage, touchKeys, textInput } = elements;

  // A link or button of the page with the focus keeps its own keys (Enter, Space), a list
  // all of them; every other key still goes to the game. Tab always moves the focus, so
  // that it never traps.
  function pageControlKeeps(event) {
    if (event.key === 'Tab') return true;
    const focused = document.activeElement;
    if (focused?.tagName === 'SELECT') return true;
    const control = focused && focused !== textInput && (focused.tagName === 'A' || focused.tagName === 'BUTTON');
    return control && (event.key === 'Enter' || event.key === ' ');
  }

  document.addEventListener('keydown', (event) => {
    // Starting the sound takes tens of milliseconds: after the key has been handled.
    setTimeout(() => speaker.unlock(), 0);
    if (pageControlKeeps(event)) return;
    if (game.ended()) {
      event.preventDefault();
      if (!event.repeat) game.restart();
      return;
    }
    // A virtual keyboard's or an input method's key: the text input's events bring its text.
    if (event.isComposing || event.keyCode === 229 || event.key === 'Unidentified') return;
    if (event.metaKey) return;
    // The browser's paste keys paste (see the paste event below), as a terminal's do.
    const key = event.key.toLowerCase();
    if ((event.ctrlKey && key === 'v') || (event.shiftKey && key === 'insert')) return;
    const taken = game.deliver(event.key, modifierBits(event), event.timeStamp);
    if (taken && !event.ctrlKey && (event.key.length === 1 || PAGE_KEYS.has(event.key))) event.preventDefault();
  });

  // A paste goes to the prompt that takes text, if one does, as its characters.
  document.addEventListener('paste', (event) => {
    const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
    event.preventDefault();
    game.deliverText(text);
  });

  // --- the text input -------------------------------------------------------------------
  // While a text prompt is open the hidden text input holds the focus, so that an
  // on-screen keyboard stays open and an input method, on a phone or a desktop, has a
  // field to compose in; it closes with the prompt. Out of the prompt it is out of the
  // Tab order.
  let textWanted = false;
  function offerTextInput() {
    textWanted = game.textWanted();
    textInput.tabIndex = textWanted ? 0 : -1;
    if (textWanted && document.activeElement !== textInput) textInput.focus();
    if (!textWanted && document.activeElement === textInput) canvas.focus();
  }

  function closeTextInput() {
    textWanted = false;
    textInput.tabIndex = -1;
    if (document.activeElement === textInput) canvas.focus();
  }

  // A word inserted at once (a prediction, a swipe, dictation) and a finished composition
  // come as text; line breaks and deletions as keys. A composition in progress is left to
  // the input, and taken when it ends.
  textInput.addEventListener('beforeinput', (event) => {
    if (event.inputType === 'insertCompositionText' || event.isComposing) return;
    event.preventDefault();
    if (event.inputType === 'insertFromPaste' || event.inputType === 'insertFromDrop') return;
    if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
      game.deliver('Enter', 0);
    } else if (event.inputType === 'deleteContentBackward') {
      game.deliver('Backspace', 0);
    } else if (event.inputType.startsWith('insert') && event.data) {
      game.deliverText(event.data);
    }
  });
  textInput.addEventListener('compositionend', (event) => {
    game.deliverText(event.data);
    // The input holds nothing of its own once the composition is taken.
    setTimeout(() => {
      textInput.value = '';
    }, 0);
  });
  // The game's keys go to the text input while the prompt is open: the screen shows the focus.
  textInput.addEventListener('focus', () => document.body.classList.add('typing'));
  textInput.addEventListener('blur', (event) => {
    document.body.classList.remove('typing');
    // A click or tap on the screen or on a touch key must not close the prompt's input.
    const to = event.relatedTarget;
    if (textWanted && (!to || to === canvas || touchKeys.contains(to))) setTimeout(offerTextInput, 0);
  });

  // --- the touch keys -------------------------------------------------------------------
  for (const button of touchKeys.querySelectorAll('button')) {
    // The text input keeps the focus (and the on-screen keyboard stays open).
    button.addEventListener('pointerdown', (event) => event.preventDefault());
    button.addEventListener('mousedown', (event) => event.preventDefault());
    // On the lifting of the finger, not on a click: a browser may swallow the click of a
    // tap that comes right after a drag.
    button.addEventListener('pointerup', (event) => {
      if (event.button !== 0) return;
      speaker.unlock();
      if (game.ended()) return game.restart();
      const key = button.dataset.key;
      // The on-screen keyboard opens only from a touch; G may open the comment prompt.
      if (key === 'keyboard' || key === 'g') textInput.focus();
      else if (!textWanted) canvas.focus();
      if (key !== 'keyboard') game.deliver(key, 0);
      if (key === 'g') setTimeout(offerTextInput, 0);
    });
  }

  // --- the pointer on the screen ----------------------------------------------------------
  // Clicks, drags and taps go to the program as the PC cell under them, by the canvas's
  // size as shown (it is scaled to the window): a press, a drag each time the pointer
  // comes onto another cell with the button or the finger down, and the release.

  // The PC cell under a point of the page; with `nearest`, the nearest one for a point
  // off the canvas (a drag released past its edge), else null.
  function cellAt(clientX, clientY, nearest) {
    const box = canvas.getBoundingClientRect();
    const x = (clientX - box.left) / box.width, y = (clientY - box.top) / box.height;
    if (!nearest && (x < 0 || x >= 1 || y < 0 || y >= 1)) return null;
    const clamp = (value, count) => Math.min(count - 1, Math.max(0, Math.floor(value * count))) + 1;
    return { row: clamp(y, ROWS), column: clamp(x, screen.width) };
  }

  // The one pointer that is down on the screen: its id, the cell it is on, where it came
  // down and, for a finger, whether it has moved off that spot yet.
  let held = null;
  // Pointers whose press started the program again: the rest of them is theirs alone.
  const swallowed = new Set();

  canvas.addEventListener('pointerdown', (event) => {
    if (game.ended() || held) return;
    const cell = cellAt(event.clientX, event.clientY, false);
    if (!cell) return;
    canvas.setPointerCapture(event.pointerId);
    held = { id: event.pointerId, cell, x: event.clientX, y: event.clientY, still: event.pointerType === 'touch' };
    game.point(POINTER_PRESS, cell, event.button);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (!held || event.pointerId !== held.id) return;
    if (held.still && Math.hypot(event.clientX - held.x, event.clientY - held.y) < TOUCH_SLOP_PIXELS) return;
    held.still = false;
    const cell = cellAt(event.clientX, event.clientY, true);
    if (cell.row === held.cell.row && cell.column === held.cell.column) return;
    held.cell = cell;
    game.point(POINTER_DRAG, cell, 0);
  });
  canvas.addEventListener('pointerup', (event) => {
    if (!held || event.pointerId !== held.id) return;
    const cell = held.still ? held.cell : cellAt(event.clientX, event.clientY, true);
    held = null;
    game.point(POINTER_RELEASE, cell, event.button);
  });
  canvas.addEventListener('pointercancel', (event) => {
    if (held && event.pointerId === held.id) held = null;
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  document.addEventListener('pointerdown', (event) => {
    speaker.unlock();
    if (event.pointerType === 'touch') touch.use();
    // After the end a press on the screen starts the program again; its release and
    // moves are not the new run's.
    if (game.ended() && (event.target === canvas || event.target === stage)) {
      swallowed.add(event.pointerId);
      game.restart();
    }
  });
  const swallow = (event) => {
    if (!swallowed.has(event.pointerId)) return;
    event.stopImmediatePropagation();
    if (event.type !== 'pointermove') swallowed.delete(event.pointerId);
  };
  // Taken before the canvas's own listeners: at the window, as the events come down.
  for (const type of ['pointermove', 'pointerup', 'pointercancel']) window.addEventListener(type, swallow, true);
  canvas.addEventListener('click', () => canvas.focus());

  return { offerTextInput, closeTextInput };
}
