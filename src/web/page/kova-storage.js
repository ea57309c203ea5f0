// What the page keeps in the browser's storage: its settings, kova.txt (one character a
// byte) and the history of games (historial.csv), each changed by one page of the site at a
// time.

const RECORDS_KEY = 'kova.txt';

// Stored settings; the page works without storage, forgetting them.
export function readSetting(key) {
  try {
    return window.localStorage.getItem(key);
  } catch (error) {
    return null;
  }
}

export function writeSetting(key, value) {
  try {
    if (value === null) window.localStorage.removeItem(key);
    else window.localStorage.setItem(key, value);
  } catch (error) {
    // not remembered
  }
}

// A setting that is on or off, stored as '1' when on.
export function storedSwitch(key) {
  return {
    get on() {
      return readSetting(key) === '1';
    },
    set(on) {
      writeSetting(key, on ? '1' : null);
    },
  };
}

// --- kova.txt --------------------------------------------------------------------------

export function readRecords() {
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

// Two pages must never both read kova.txt (or the history), each add a record and write it
// back, one of the records lost. The Web Locks API lets one page at a time change it. That
// alone is not enough: each page keeps its own copy of the storage, which learns of another
// page's write a little later, so a page could take the lock before it has seen the last
// write. Each change therefore also counts up a serial number, kept both beside the item
// (its key and ".serial") and in IndexedDB, which every page reads afresh: under the lock a
// page waits until its copy of the storage has the serial that IndexedDB has.
const CATCH_UP_MS = 1000;  // then it goes ahead: the serials may have been cleared apart

function storedSerial(key) {
  return Number(readSetting(`${key}.serial`)) || 0;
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

// Resolves once this page's storage shows serial `serial` of `key` or later, or after CATCH_UP_MS.
function catchUp(key, serial) {
  if (storedSerial(key) >= serial) return Promise.resolve();
  return new Promise((resolve) => {
    const done = () => {
      window.removeEventListener('storage', seen);
      clearTimeout(timer);
      resolve();
    };
    const seen = () => {
      if (storedSerial(key) >= serial) done();
    };
    const timer = setTimeout(done, CATCH_UP_MS);
    window.addEventListener('storage', seen);
  });
}

// Runs `change` (a read and a write of the item `key`, returning whether it was made) while
// no other page of the site does, on the newest stored item; resolves to its result.
async function changeItem(key, change) {
  const run = async () => {
    const database = await serialDatabase();
    const last = database ? await serialRequest(database, 'readonly', (store) => store.get(key)) : null;
    if (last) await catchUp(key, last);
    const changed = change();
    if (changed) {
      const next = Math.max(last ?? 0, storedSerial(key)) + 1;
      writeSetting(`${key}.serial`, String(next));
      if (database) await serialRequest(database, 'readwrite', (store) => store.put(next, key));
    }
    return changed;
  };
  if (!navigator.locks) return run();
  return navigator.locks.request(key, run).catch(() => false);
}

const changeRecords = (change) => changeItem(RECORDS_KEY, change);

// Appends a record (a string of byte characters); `placeRecord(stored)` tells where it
// starts and what goes before it, by the record file's rules. Resolves to whether it was
// stored; when not, the stored file is as it was. What stands before the record is kept
// character for character.
export function appendRecord(record, placeRecord) {
  return changeRecords(() => {
    const stored = readRecords();
    if (stored === null) return false;
    const { start, lead } = placeRecord(stored);
    return writeRecords(stored.slice(0, start) + lead + record);
  });
}

// Empties kova.txt.
export function clearRecords() {
  return changeRecords(() => {
    try {
      window.localStorage.removeItem(RECORDS_KEY);
      return true;
    } catch (error) {
      return false;  // nothing stored to clear
    }
  });
}

// The stored kova.txt as its bytes.
export function recordBytes() {
  const file = readRecords() ?? '';
  return Uint8Array.from(file, (character) => character.charCodeAt(0));
}

// --- the history of games ---------------------------------------------------------------

// The lines of historial.csv, as the program writes them (ASCII): appended one at a time.
const HISTORY_KEY = 'kova.historial';

// Appends one game's line (with its line end): the header first in an empty history, a line
// end first after a line cut short, as the terminal's file. Resolves to whether it was stored.
export function appendHistory(line, header) {
  return changeItem(HISTORY_KEY, () => {
    let stored;
    try {
      stored = window.localStorage.getItem(HISTORY_KEY) ?? '';
    } catch (error) {
      return false;
    }
    const lead = stored === '' ? `${header}\r\n` : stored.endsWith('\n') ? '' : '\r\n';
    try {
      window.localStorage.setItem(HISTORY_KEY, stored + lead + line);
      return true;
    } catch (error) {
      return false;  // full, or turned off; the stored history is unchanged
    }
  });
}

// --- the kept game ----------------------------------------------------------------------

// A game in progress when the page is hidden or goes away, kept for the next visit (the
// program's text, plain ASCII). Each step is synchronous, so that it is done before the
// browser may end the page; a storage that is full or turned off keeps what it had.
const KEPT_GAME_KEY = 'kova.partida';

export const keptGame = {
  // The kept text, taken away so that another page does not take it up too; null: none.
  take() {
    try {
      const text = window.localStorage.getItem(KEPT_GAME_KEY);
      if (text !== null) window.localStorage.removeItem(KEPT_GAME_KEY);
      return text;
    } catch (error) {
      return null;
    }
  },
  // A text that is no game the program can take up, kept aside where it is read no more.
  setAside(text) {
    try {
      window.localStorage.setItem(`${KEPT_GAME_KEY}.bad`, text);
      return true;
    } catch (error) {
      return false;
    }
  },
  keep(text) {
    try {
      window.localStorage.setItem(KEPT_GAME_KEY, text);
      return true;
    } catch (error) {
      return false;
    }
  },
  // Removes the kept game when it is still `text`, not one another page kept since.
  removeIfKept(text) {
    try {
      if (window.localStorage.getItem(KEPT_GAME_KEY) === text) window.localStorage.removeItem(KEPT_GAME_KEY);
    } catch (error) {
      // nothing kept to remove
    }
  },
};
