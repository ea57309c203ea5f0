// The table worker's script, joined to kova-tables.js (see src/web/tables_worker.cpp).
// The page asks for one puzzle's tables with { colours }; each table comes back as
// { colours, index, table, offset, built }, its bytes from `offset` of the transferred
// buffer, `built` false when it came from storage,
// then { colours, done: true }, or { colours, failed } when there are none. Notes of how
// far the work is, { colours, note }, come in between.
//
// The search worker, the same script: { prepare: true } builds the small pattern table;
// { search: id, offset, pieces } searches one NUMEROS position (its offset pair and the
// 0-based piece at each slot) and answers { search: id, moves }, or { search: id, failed }
// when there is not the memory.
//
// The tables are kept in IndexedDB in the form of the cache files, header and bytes, and
// checked as those are before use: a missing, cut or damaged table is built again.
'use strict';

const TABLE_DB = 'kova-tablas';
const TABLE_STORE = 'tablas';

let runtimeReady = false;
const waitingRequests = [];
let working = Promise.resolve();
let preparing = 0;  // the puzzle whose tables are being got ready

// How far the work is, from the C++ side.
function kovaTablesNote(note) {
  postMessage({ colours: preparing, note });
}

function openTables() {
  return new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open(TABLE_DB, 1);
    } catch (error) {
      resolve(null);  // storage turned off: the tables are built every visit
      return;
    }
    request.onupgradeneeded = () => request.result.createObjectStore(TABLE_STORE);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
    request.onblocked = () => resolve(null);
  });
}

function readTable(db, name) {
  return new Promise((resolve) => {
    try {
      const request = db.transaction(TABLE_STORE, 'readonly').objectStore(TABLE_STORE).get(name);
      request.onsuccess = () => resolve(request.result instanceof ArrayBuffer ? request.result : null);
      request.onerror = () => resolve(null);
    } catch (error) {
      resolve(null);
    }
  });
}

// Best effort: a table that cannot be kept (storage full or refused) still serves this visit.
function keepTable(db, name, buffer) {
  return new Promise((resolve) => {
    try {
      const transaction = db.transaction(TABLE_STORE, 'readwrite');
      transaction.objectStore(TABLE_STORE).put(buffer, name);
      transaction.oncomplete = () => resolve(true);
      transaction.onerror = () => resolve(false);
      transaction.onabort = () => resolve(false);
    } catch (error) {
      resolve(false);
    }
  });
}

function isSound(colours, index, buffer) {
  const address = Module._malloc(buffer.byteLength);
  if (!address) return false;
  Module.HEAPU8.set(new Uint8Array(buffer), address);
  const sound = Module._kova_tables_check(colours, index, address, buffer.byteLength) !== 0;
  Module._free(address);
  return sound;
}

function buildTable(colours, index, size) {
  const bytes = Module._kova_tables_build(colours, index);
  const header = Module._kova_tables_header();
  const headerBytes = Module._kova_tables_header_bytes();
  const stored = new Uint8Array(headerBytes + size);
  stored.set(Module.HEAPU8.subarray(header, header + headerBytes));
  stored.set(Module.HEAPU8.subarray(bytes, bytes + size), headerBytes);
  Module._kova_tables_release();
  return stored.buffer;
}

async function prepareTables(colours) {
  preparing = colours;
  const db = await openTables();
  const count = Module._kova_tables_count(colours);
  for (let index = 0; index < count; index++) {
    const name = UTF8ToString(Module._kova_tables_name(colours, index));
    const size = Module._kova_tables_size(colours, index);
    let stored = db ? await readTable(db, name) : null;
    const built = !stored || !isSound(colours, index, stored);
    // IndexedDB copies the table when it is put, so the page has it before it is kept.
    let kept = null;
    if (built) {
      stored = buildTable(colours, index, size);
      if (db) kept = keepTable(db, name, stored);
    }
    postMessage({ colours, index, table: stored, offset: Module._kova_tables_header_bytes(), built }, [stored]);
    await kept;
  }
  if (db) db.close();
  postMessage({ colours, done: true });
}

function serve(colours) {
  working = working.then(() => prepareTables(colours)).catch((error) => {
    postMessage({ colours, failed: String(error) });
  });
}

function search({ search: id, offset, pieces }) {
  const PIECES_ROOM = 16;  // the 12 pieces, then the moves, whole words
  const address = Module._malloc(PIECES_ROOM + 4 * Module._kova_tables_search_room());
  if (!address) {
    postMessage({ search: id, failed: 'no memory' });
    return;
  }
  Module.HEAPU8.set(pieces.slice(0, PIECES_ROOM), address);
  const movesAt = address + PIECES_ROOM;
  const count = Module._kova_tables_search(offset, address, movesAt);
  const moves = count < 0 ? null : Array.from(Module.HEAP32.subarray(movesAt >> 2, (movesAt >> 2) + count));
  Module._free(address);
  postMessage(moves ? { search: id, moves } : { search: id, failed: 'no memory' });
}

// Searches answer at once; tables are got ready one puzzle after the other.
function handle(message) {
  if (message.prepare) Module._kova_tables_search_prepare();
  else if (message.search !== undefined) search(message);
  else serve(message.colours ? 1 : 0);
}

onmessage = (event) => {
  if (runtimeReady) handle(event.data);
  else waitingRequests.push(event.data);
};

Module.onRuntimeInitialized = () => {
  runtimeReady = true;
  for (const message of waitingRequests.splice(0)) handle(message);
};
if (typeof calledRun !== 'undefined' && calledRun) Module.onRuntimeInitialized();
