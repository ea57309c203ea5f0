// Hints on the page: the control that turns them on, the tables behind them, which the
// worker kova-tables.js loads from the browser's storage or builds without holding up the
// page, the search that answers before them, and the farthest positions for --distancia. The program (src/web/browser_hints.cpp) asks for a puzzle's tables, polls
// how far they are, and takes each one into its own memory as it comes. This script only
// carries bytes and the worker's notes: what the panel says is the program's.
'use strict';

(function () {
  const HINTS_ARGUMENT = '--pistas';

  // Per puzzle (0 NUMEROS, 1 COLORES): its tables as they arrive, and how far the rest are.
  // `origins` tells for each table whether it was 'built' or came from 'storage'.
  const puzzles = [0, 1].map(() => ({ requested: false, tables: [], origins: [], done: false, failed: false, note: '' }));
  let worker = null;

  function settled() {
    return puzzles.every((puzzle) => !puzzle.requested || puzzle.done || puzzle.failed);
  }

  // The worker goes once every table asked for has come: its memory is the page's again.
  function stopWorkerWhenIdle() {
    if (worker && settled()) {
      worker.terminate();
      worker = null;
    }
  }

  function failAll() {
    for (const puzzle of puzzles) if (puzzle.requested && !puzzle.done) puzzle.failed = true;
    if (worker) worker.terminate();
    worker = null;
  }

  function startWorker() {
    worker = new Worker('kova-tables.js');
    worker.onmessage = (event) => {
      const message = event.data;
      const puzzle = puzzles[message.colours];
      if (message.note !== undefined) {
        puzzle.note = message.note;
        return;
      }
      if (message.table) {
        puzzle.tables.push(new Uint8Array(message.table, message.offset));
        puzzle.origins.push(message.built ? 'built' : 'storage');
      } else if (message.done) {
        puzzle.done = true;
        stopWorkerWhenIdle();
      } else if (message.failed) {
        console.error('kova-tables:', message.failed);
        failAll();
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      console.error('kova-tables:', event.message);
      failAll();
    };
  }

  const tables = {
    request(colours) {
      const puzzle = puzzles[colours];
      if (puzzle.requested) return;
      puzzle.requested = true;
      try {
        if (!worker) startWorker();
        worker.postMessage({ colours });
      } catch (error) {
        puzzle.failed = true;
      }
    },
    // 1 when a table waits to be taken, 2 when all have come, -1 when there are none,
    // 0 while they are got ready (the worker's note says how far).
    poll(colours) {
      const puzzle = puzzles[colours];
      if (puzzle.tables.length > 0) return 1;
      if (puzzle.done) return 2;
      if (puzzle.failed) return -1;
      return 0;
    },
    note(colours) {
      return puzzles[colours].note;
    },
    nextSize(colours) {
      return puzzles[colours].tables[0].length;
    },
    origins(colours) {
      return [...puzzles[colours].origins];
    },
    // For tests: whether the puzzle's tables were asked for.
    requested: (colours) => puzzles[colours].requested,
    // Copies the next table into the program's memory at `target` and lets it go.
    take(colours, heap, target) {
      heap.set(puzzles[colours].tables.shift(), target);
    },
  };

  // --- the search before the tables ------------------------------------------------------

  // The NUMEROS search over the small pattern table (src/hints/search_hints.h), in a worker
  // of its own from the same module, for the hints and the score's optimum until the tables
  // have come: the program asks for a position and then polls for its moves, and each
  // answer wakes it (src/web/browser_hints.cpp, WorkerSearch).
  let searcher = null;
  let searchFailed = false;
  let nextSearch = 1;
  const asked = new Set();  // ids not answered yet
  const answers = new Map();  // id: the moves, or null when there are none; taken once

  function answer(id, moves) {
    if (!asked.delete(id)) return;
    answers.set(id, moves);
    window.Module?._kova_web_search_answered?.();
  }

  function failSearch(error) {
    console.error('kova-search:', error);
    searchFailed = true;
    if (searcher) searcher.terminate();
    searcher = null;
    for (const id of [...asked]) answer(id, null);
  }

  function startSearcher() {
    if (searcher || searchFailed) return;
    try {
      searcher = new Worker('kova-tables.js');
    } catch (error) {
      failSearch(error);
      return;
    }
    searcher.onmessage = (event) => {
      if (event.data.search !== undefined) answer(event.data.search, event.data.moves ?? null);
    };
    searcher.onerror = (event) => {
      event.preventDefault();
      failSearch(event.message);
    };
  }

  const search = {
    // Starts the worker and its table ahead of the first question.
    prepare() {
      startSearcher();
      if (searcher) searcher.postMessage({ prepare: true });
    },
    // Asks for the moves of the position with offset pair `offset` and the 12 pieces at
    // `pieces` of `heap`; returns the question's id, or -1 when there is no search.
    ask(offset, heap, pieces) {
      startSearcher();
      if (!searcher) return -1;
      const id = nextSearch++;
      asked.add(id);
      searcher.postMessage({ search: id, offset, pieces: heap.slice(pieces, pieces + 12) });
      return id;
    },
    // The number of moves of the answer, copied to `target` of `heap32` (32-bit words):
    // -2 while it is on its way, -1 when there is none.
    take(id, heap32, target) {
      if (asked.has(id)) return -2;
      const moves = answers.get(id);
      answers.delete(id);
      if (!moves) return -1;
      heap32.set(moves, target >> 2);
      return moves.length;
    },
    // For tests: whether the worker runs.
    running: () => searcher !== null,
  };

  // --- the farthest positions -------------------------------------------------------------

  // The lists of the farthest positions of both puzzles (far-positions.bin, which the build
  // makes from src/solve/far_positions.cpp), fetched the first time a deal that far is
  // asked for: a count of lists, then each list's puzzle (1 COLORES), distance and length,
  // then the lists' positions, 32-bit words in the machine's order.
  let farLists = null;  // null until asked for, then a promise, then a Map or 'failed'

  function loadFarLists() {
    farLists = fetch('far-positions.bin')
      .then((response) => {
        if (!response.ok) throw new Error(`far-positions.bin: ${response.status}`);
        return response.arrayBuffer();
      })
      .then((buffer) => {
        const words = new Uint32Array(buffer);
        const lists = new Map();
        let at = 1 + 3 * words[0];
        for (let i = 0; i < words[0]; i++) {
          const [colours, distance, length] = words.subarray(1 + 3 * i, 4 + 3 * i);
          lists.set(`${colours}:${distance}`, words.subarray(at, at + length));
          at += length;
        }
        farLists = lists;
      })
      .catch((error) => {
        console.error('kova-far:', error);
        farLists = 'failed';
      });
  }

  const far = {
    // The number of positions of the list, once it has come; 0 before (the first call
    // fetches them), -1 when they cannot be had.
    poll(colours, distance) {
      if (farLists === null) loadFarLists();
      if (farLists === 'failed') return -1;
      if (!(farLists instanceof Map)) return 0;
      return farLists.get(`${colours}:${distance}`)?.length ?? -1;
    },
    take(colours, distance, heap32, target) {
      heap32.set(farLists.get(`${colours}:${distance}`), target >> 2);
    },
  };

  // --- the control ----------------------------------------------------------------------

  const control = document.getElementById('hints');
  // The page's texts (kova-text.js) are set up after this script runs, before the program.
  const pageText = (spanish) => (window.kovaText || String)(spanish);

  function showHints(on) {
    control.setAttribute('aria-pressed', on ? 'true' : 'false');
    control.textContent = on ? pageText('Pistas: sí') : pageText('Pistas: no');
  }

  // The address keeps the choice, so that a reload or a bookmark plays the same way.
  function rememberInAddress(on) {
    const url = new URL(window.location.href);
    const args = url.searchParams.getAll('arg').filter((arg) => arg !== HINTS_ARGUMENT);
    if (on) args.push(HINTS_ARGUMENT);
    url.searchParams.delete('arg');
    for (const arg of args) url.searchParams.append('arg', arg);
    window.history.replaceState(null, '', url);
  }

  let setHints = null;  // set while the program runs
  if (control) {
    control.addEventListener('click', () => {
      const on = control.getAttribute('aria-pressed') !== 'true';
      if (setHints) setHints(on);
      showHints(on);
      rememberInAddress(on);
      document.getElementById('screen').focus();
    });
  }

  window.kovaHints = {
    tables,
    search,
    far,
    // The program connects with its switch, and says whether hints are on.
    connect(set, on) {
      setHints = set;
      if (control) showHints(on);
    },
  };
})();
