// Hints on the page: the control that turns them on, and the tables behind them, which
// the worker kova-tables.js loads from the browser's storage or builds without holding up
// the page. The program (src/web/browser_hints.cpp) asks for a puzzle's tables, polls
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
    // Copies the next table into the program's memory at `target` and lets it go.
    take(colours, heap, target) {
      heap.set(puzzles[colours].tables.shift(), target);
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
    // The program connects with its switch, and says whether hints are on.
    connect(set, on) {
      setHints = set;
      if (control) showHints(on);
    },
  };
})();
