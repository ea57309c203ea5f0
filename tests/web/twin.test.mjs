// The screen's text twin, read as a screen reader reads it: through Chromium's
// accessibility tree. It tells the screen shown and, after each key, what changed, in a
// live region that is in the page before it first speaks and is hidden from sight.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  TABLES_WAIT_MS, WAIT_MS, hasText, openAtMenu, openKova, openStudy, siteAndBrowser, waitForProgram, waitForScreen,
} from './support.mjs';

const site = siteAndBrowser();

// The twin as the accessibility tree has it: `screen`, the lines of the whole screen;
// `news`, what the live region says; `live`, its politeness; `canvas`, the canvas's
// accessible description.
async function readTwin(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { root } = await cdp.send('DOM.getDocument');
    const backendId = async (selector) => {
      const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
      return (await cdp.send('DOM.describeNode', { nodeId })).node.backendNodeId;
    };
    const ids = { screen: await backendId('#twin-screen'), news: await backendId('#twin-news'), canvas: await backendId('#screen') };
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const find = (backend) => nodes.find((node) => node.backendDOMNodeId === backend);
    // The texts under a node, a paragraph a line.
    const lines = (node) => {
      if (!node || node.ignored) return [];
      if (node.role?.value === 'StaticText') return [node.name.value];
      return (node.childIds ?? []).flatMap((id) => lines(byId.get(id)));
    };
    const news = find(ids.news);
    const property = (node, name) => node?.properties?.find((entry) => entry.name === name)?.value.value;
    const canvas = find(ids.canvas);
    return {
      screen: lines(find(ids.screen)),
      news: lines(news).join(' '),
      live: property(news, 'live'),
      canvas: canvas?.description?.value ?? '',
    };
  } finally {
    await cdp.detach();
  }
}

// Waits until the twin satisfies `predicate`; fails with what it said.
async function waitForTwin(page, predicate, what, timeout = WAIT_MS) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const twin = await readTwin(page);
    if (predicate(twin)) return twin;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}; the twin reads ${JSON.stringify(twin, null, 1)}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Presses `key` and waits for the live region to say what matches `expected`.
async function pressAndHear(page, key, expected, what) {
  await page.keyboard.press(key);
  return waitForTwin(page, (twin) => expected.test(twin.news), what);
}

test('the live region is there before the program speaks, and hidden from sight', async () => {
  const page = await site.browser.context.newPage();
  await page.route('**/kova.wasm', (route) => route.abort());  // the program never starts
  await page.goto(site.server.url);
  const twin = await readTwin(page);
  assert.equal(twin.live, 'polite');
  assert.equal(twin.news, '');
  const box = await page.locator('#twin').boundingBox();
  assert.ok(box && box.width <= 1 && box.height <= 1, `the twin takes no room: ${JSON.stringify(box)}`);
  assert.equal(await page.locator('#twin').evaluate((element) => getComputedStyle(element).display), 'block');
  await page.close();
});

// How many times the live region has been given something to say.
const countAnnouncements = (page) => page.evaluate(() => {
  if (!window.kovaNews) {
    window.kovaNews = { count: 0 };
    new MutationObserver(() => window.kovaNews.count++).observe(document.getElementById('twin-news'),
      { childList: true, characterData: true, subtree: true });
  }
  return window.kovaNews.count;
});


test('the menu, a game, its moves, a refused arrow, A and S, Esc: each told as it changes', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url);
  let twin = await waitForTwin(page, (shown) => shown.news !== '', 'the menu told');
  assert.deepEqual(twin.screen, ['Menú KOVA', 'NUMEROS, 1 de 5']);
  assert.equal(twin.news, 'Menú KOVA. NUMEROS, 1 de 5');
  assert.match(twin.canvas, /NUMEROS, 1 de 5/, 'the canvas is described by the twin');

  await pressAndHear(page, 'ArrowDown', /^COLORES, 2 de 5$/, 'the next entry');
  await pressAndHear(page, 'ArrowUp', /^NUMEROS, 1 de 5$/, 'the entry before');
  twin = await pressAndHear(page, 'Enter', /^NUMEROS\. Brazo horizontal, fila 3: /, 'the game');
  assert.equal(twin.screen.length, 5, `the mode and its four arm lines: ${twin.screen}`);
  assert.match(twin.screen[1], /^Brazo horizontal, fila 3: (vacío|\d+( en su sitio)?)(, (vacío|\d+( en su sitio)?)){5}$/);

  twin = await pressAndHear(page, 'ArrowLeft', /Movimiento 1: izquierda/, 'the move');
  assert.match(twin.news, /Brazo horizontal, fila 3: [^.]*, vacío, vacío\./, 'the arm moved left leaves two free cells at its right');
  const heard = await countAnnouncements(page);
  twin = await pressAndHear(page, 'ArrowLeft', /^pitido$/, 'the refused arrow');
  assert.equal(await countAnnouncements(page), heard + 1);
  await page.keyboard.press('ArrowLeft');
  await waitForProgram(page);
  assert.equal(await countAnnouncements(page), heard + 1, 'the same news again is not announced twice');

  twin = await pressAndHear(page, 'a', /Brazo horizontal/, 'A, a step back');
  assert.ok(!twin.screen.some((line) => line.startsWith('Movimiento')), 'back at the deal, no move is told');
  await pressAndHear(page, 'a', /^pitido$/, 'A at the deal');
  await pressAndHear(page, 's', /Movimiento 1: izquierda/, 'S, the move again');
  await pressAndHear(page, 'Escape', /^Menú KOVA\. NUMEROS, 1 de 5$/, 'the menu again');
  assert.deepEqual(errors, []);
  await page.close();
});

test('ESTUDIO: its move list, the prompt and what is typed, the help pages, the end', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url);
  await openStudy(page);
  let twin = await waitForTwin(page, (shown) => shown.screen[0] === 'ESTUDIO', 'ESTUDIO told');
  assert.match(twin.news, /^ESTUDIO\. Brazo horizontal, fila 3: vacío, 3 en su sitio/);
  // A move: the move first, then the arm it moved, and not the list whose new entry it is.
  twin = await pressAndHear(page, 'ArrowUp', /^Movimiento 1: arriba\. Brazo vertical, columna 3: [^.]*\. Brazo vertical, columna 4: [^.]*$/, 'the move');
  assert.equal(twin.screen.at(-1), 'Lista: 1 arriba', 'the move list is read with the screen');
  await pressAndHear(page, 'g', /^Operador:$/, 'the prompt');
  await page.keyboard.type('ab');
  twin = await waitForTwin(page, (shown) => shown.news === 'Operador: ab', 'the typed text');
  assert.equal(twin.screen.at(-1), 'Operador: ab');
  await pressAndHear(page, 'Escape', /^Guardar cancelado$/, 'the comment dropped');
  await waitForScreen(page, 80, (screen) => !hasText(screen, 'Operador:'), 'the prompt gone');
  await pressAndHear(page, 'g', /^Operador:$/, 'the prompt again');
  await page.keyboard.type('c');
  await waitForTwin(page, (shown) => shown.news === 'Operador: c', 'the typed text');
  await pressAndHear(page, 'Enter', /^Operador guardado en KOVA\.TXT$/, 'the record saved');
  await page.keyboard.press('Escape');

  await waitForTwin(page, (shown) => shown.screen[0] === 'Menú KOVA', 'the menu');
  await page.keyboard.press('ArrowUp');
  twin = await pressAndHear(page, 'ArrowUp', /^AYUDA, 4 de 5$/, 'AYUDA selected');
  twin = await pressAndHear(page, 'Enter', /\. Página 1 de 5$/, 'the first help page');
  assert.ok(twin.screen.length > 5, 'a help page is read line by line');
  assert.ok(twin.news.split('. ').length > 3, `the new page is told whole: ${twin.news}`);
  assert.doesNotMatch(twin.news, /\.\./, 'no doubled full stops');
  twin = await pressAndHear(page, 'Enter', /\. Página 2 de 5$/, 'the second help page');
  assert.match(twin.news, /Figura de la izquierda, fila a fila: 1 2; 3 4 5 6; 7 8 9 10; 11 12\. Figura de la derecha, fila a fila: 7 11; /,
    'the two figures, one after the other');
  await pressAndHear(page, 'Escape', /^Menú KOVA/, 'back at the menu');
  await page.keyboard.press('Escape');
  await waitForTwin(page, (shown) => /^Kova ha terminado\. Pulsa una tecla/.test(shown.news), 'the end told');
  assert.deepEqual(errors, []);
  await page.close();
});

const ARROW_WORDS = { izquierda: 'ArrowLeft', derecha: 'ArrowRight', arriba: 'ArrowUp', abajo: 'ArrowDown' };

test('hints: P tells what is left and the key; followed by ear alone, COLORES ends at the banner', async () => {
  const { page, errors } = await openAtMenu(site.browser.context, site.server.url, ['--pistas']);
  await page.keyboard.press('ArrowDown');
  await pressAndHear(page, 'Enter', /^COLORES\. /, 'COLORES');
  for (let moves = 0; ; moves++) {
    await page.keyboard.press('p');
    const twin = await waitForTwin(page, (shown) => /faltan \d+\. tecla \w+/.test(shown.news), 'a hint told', TABLES_WAIT_MS);
    const [, left, word] = /faltan (\d+)\. tecla (\w+)/.exec(twin.news);
    assert.ok(ARROW_WORDS[word], `the key is named: ${twin.news}`);
    await page.keyboard.press(ARROW_WORDS[word]);
    if (Number(left) === 1) break;
    await waitForTwin(page, (shown) => !shown.screen.some((line) => line.startsWith('faltan')), 'the hint cleared by the move');
    assert.ok(moves < 40, 'the hints lead to the goal');
  }
  const twin = await waitForTwin(page, (shown) => /RESUELTO/.test(shown.news), 'the banner told');
  assert.match(twin.news, /RESUELTO\. .*RETURN/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('tables built for a hint: the start, a progress every few seconds, the answer at the end', async () => {
  const context = await site.browser.newContext();  // an empty storage: NUMEROS's tables are built
  try {
    const { page, errors } = await openKova(context, `${site.server.url}?arg=--no-title&arg=--pistas`);
    await waitForTwin(page, (shown) => shown.screen[0] === 'Menú KOVA', 'the menu');
    await pressAndHear(page, 'Enter', /^NUMEROS\. /, 'NUMEROS');
    await page.evaluate(() => {
      window.kovaHeard = [];
      new MutationObserver(() => window.kovaHeard.push({ at: performance.now(), text: document.getElementById('twin-news').textContent }))
        .observe(document.getElementById('twin-news'), { childList: true, characterData: true, subtree: true });
    });
    await page.keyboard.press('p');
    await waitForTwin(page, (shown) => /^faltan \d+\. tecla \w+$/.test(shown.news), 'the hint', 120000);
    const heard = await page.evaluate(() => window.kovaHeard);
    assert.match(heard[0].text, /^calculando\.\.\./, `the start told: ${heard[0].text}`);
    assert.match(heard.at(-1).text, /^faltan \d+\. tecla \w+$/);
    const seconds = (heard.at(-1).at - heard[0].at) / 1000;
    const progress = heard.slice(1, -1);
    for (let i = 1; i < progress.length; i++) {
      assert.ok(progress[i].at - progress[i - 1].at >= 4500, `progress told again after ${progress[i].at - progress[i - 1].at} ms`);
    }
    assert.ok(progress.length <= seconds / 5 + 1, `${progress.length} progress notes in ${seconds.toFixed(1)} s`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

// COLORES's ordered cross with its horizontal arm one cell to the right: Left solves it
// (kova-solve --codigo --colours x+). COLORES's optimum waits for its table, built in the
// page's worker.
const ONE_MOVE_DEAL = '5M8A-44NF';

test('the score: the result of the solving move is heard, a late optimum when it comes, never the clock', async (t) => {
  const context = await site.browser.newContext();  // an empty storage: the table is built
  try {
    const { page, errors } = await openKova(context, `${site.server.url}?arg=--no-title&arg=--marcador&partida=${ONE_MOVE_DEAL}`);
    let twin = await waitForTwin(page, (shown) => shown.news.endsWith(`partida ${ONE_MOVE_DEAL}`), 'the deal told');
    assert.ok(twin.screen.includes('movimientos 0') && twin.screen.includes('tiempo 0:00'), `the score read: ${twin.screen}`);
    assert.doesNotMatch(twin.news, /movimientos|tiempo/, 'the count and the clock are read, not announced');

    twin = await pressAndHear(page, 'ArrowLeft', /RESUELTO/, 'the solving move');
    assert.match(twin.news, /^Movimiento 1: izquierda\. Brazo horizontal, fila 3: [^.]*\. Brazo horizontal, fila 4: [^.]*\. RESUELTO\. Pulsa RETURN\. R: repaso de la partida\. Resuelto en 1 movimiento, tiempo 0:0\d\. /);
    // The best results come from the history, once the game's line is written with its optimum.
    const result = 'mínimo 1 \\(\\+0\\)\\. mejor \\+0, 0:0\\d\\. resueltas 1 \\(código\\)\\. C comparte el resultado';
    assert.match(twin.news, new RegExp(`\\. (${result}|mínimo: calculando\\.\\.\\.)$`));
    t.diagnostic(`the optimum ${twin.news.includes('calculando') ? 'came after' : 'was there at'} the solving move`);
    if (twin.news.includes('calculando')) {
      twin = await waitForTwin(page, (shown) => new RegExp(`^${result}$`).test(shown.news), 'the optimum told', TABLES_WAIT_MS);
    }
    assert.ok(twin.screen.includes('mínimo 1 (+0)'), `the optimum read: ${twin.screen}`);

    // A shuffled game with the score: its clock goes on in the twin, silently, and the lines
    // that stay are left in place for a screen reader reading them.
    await pressAndHear(page, 'Enter', /^Menú KOVA/, 'the menu');
    twin = await pressAndHear(page, 'Enter', /^NUMEROS\. .*\. partida \w{4}-\w{4}$/, 'a new game');
    const heard = await countAnnouncements(page);
    await page.evaluate(() => { window.kovaFirstLine = document.querySelector('#twin-screen p'); });
    twin = await waitForTwin(page, (shown) => shown.screen.includes('tiempo 0:02'), 'the clock at two seconds');
    assert.equal(await countAnnouncements(page), heard, `the ticking clock is announced: ${twin.news}`);
    assert.ok(await page.evaluate(() => document.querySelector('#twin-screen p') === window.kovaFirstLine), 'the twin rebuilt');
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
