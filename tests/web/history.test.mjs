// The history of games in the browser, as a player meets it: a deal solved with the score on
// goes to the page's history; "Estadísticas" below the screen shows its figures in tables a
// screen reader reads cell by cell with their headings (read here through Chromium's
// accessibility tree); historial.csv downloads it; "Compartir" after the solve offers the
// result (the line that C shows on row 25) and the review's link, which opens the same
// review; time hidden is no time played.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { openKova, siteAndBrowser, waitForScreen } from './support.mjs';

const site = siteAndBrowser();
const panel = (screen, row) => screen.text(row, 60, 21).trimEnd();

// COLORES's ordered cross with its horizontal arm one cell to the right: Left solves it.
const ONE_MOVE_DEAL = '5M8A-44NF';

// The tables below the screen as the accessibility tree has them: for each table its name
// and its rows, each row the names of its cells (headers included).
async function statisticsTables(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    // An ignored node's children stand in its place.
    const children = (node) => (node.childIds ?? []).map((id) => byId.get(id)).filter(Boolean)
      .flatMap((child) => (child.ignored ? children(child) : [child]));
    const descendants = (node, roles) => children(node).flatMap((child) =>
      roles.includes(child.role?.value) ? [child] : descendants(child, roles));
    return nodes.filter((node) => node.role?.value === 'table').map((table) => ({
      name: table.name?.value,
      rows: descendants(table, ['row']).map((row) =>
        descendants(row, ['cell', 'gridcell', 'columnheader', 'rowheader']).map((cell) => `${cell.role.value}:${cell.name?.value ?? ''}`)),
    }));
  } finally {
    await cdp.detach();
  }
}

// Solves the one-move deal of the address; resolves to the banner's screen once the game is
// in the history (its best results shown).
async function solveOneMove(page) {
  await waitForScreen(page, 80, (screen) => panel(screen, 2) === 'movimientos 0', 'the deal');
  await page.keyboard.press('ArrowLeft');
  return waitForScreen(page, 80, (screen) => panel(screen, 24) === 'resueltas 1 (c\xa2digo)', 'the result', 300000);
}

test('a solved game goes to the history, and "Estadísticas" shows it to a screen reader and downloads it', async () => {
  const context = await site.browser.newContext({ acceptDownloads: true });
  try {
    const { page, errors } = await openKova(context, `${site.server.url}?arg=--no-title&arg=--marcador&partida=${ONE_MOVE_DEAL}`);
    assert.equal(await page.isVisible('#statistics-none'), true, 'no game yet');
    await solveOneMove(page);
    const history = await page.evaluate(() => localStorage.getItem('kova.historial'));
    assert.match(history, new RegExp(`^fecha,juego,partida,origen,minimo,movimientos,tiempo_ms,pistas,resuelta\r\n` +
      `\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ,COLORES,${ONE_MOVE_DEAL},codigo,1,1,\\d+,0,si\r\n$`));

    await page.waitForFunction(() => document.querySelector('#statistics table'));
    assert.equal(await page.isVisible('#statistics-none'), false);
    const tables = await statisticsTables(page);
    assert.equal(tables.length, 1, JSON.stringify(tables));
    const [colours] = tables;
    assert.equal(colours.name, 'COLORES');
    assert.deepEqual(colours.rows[0], ['cell:', 'columnheader:con código']);
    assert.deepEqual(colours.rows[1], ['rowheader:jugadas', 'cell:1']);
    assert.deepEqual(colours.rows[3], ['rowheader:sobre el mínimo, media', 'cell:0.0']);
    assert.match(colours.rows[5].join(' '), /^rowheader:tiempo mejor cell:0:0\d\.\d$/);
    assert.equal(colours.rows.length, 10, 'no streak rows without the day\'s deal');

    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#history-csv')]);
    assert.equal(download.suggestedFilename(), 'historial.csv');
    const chunks = [];
    for await (const chunk of await download.createReadStream()) chunks.push(chunk);
    assert.equal(Buffer.concat(chunks).toString('utf8'), history);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('"Compartir" after a solve offers the result, as C shows it, and the review', async () => {
  const context = await site.browser.newContext();
  try {
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.server.url });
    const { page, errors } = await openKova(context, `${site.server.url}?arg=--no-title&arg=--marcador&partida=${ONE_MOVE_DEAL}`);
    const solved = await solveOneMove(page);
    assert.equal(solved.text(11, 60, 10), 'Compartir ');
    await page.click('#share');
    assert.equal(await page.isVisible('#share-choice'), true);
    assert.equal(await page.getAttribute('#share', 'aria-expanded'), 'true');
    await page.click('#share-result');
    await page.waitForFunction(() => !document.getElementById('deal-note').hidden);
    const result = await page.evaluate(() => navigator.clipboard.readText());
    assert.match(result, /^Kova \d{4}-\d\d-\d\d COLORES: 1 movimiento, mínimo 1 \(\+0\), 0:0\d$/);
    assert.equal(await page.textContent('#deal-note'), `Resultado copiado: ${result}`);
    // C shows the same line on row 25 and copies it too.
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.keyboard.press('c');
    const shown = await waitForScreen(page, 80, (screen) => screen.text(25, 1, 79).trimEnd() !== '', 'the result on row 25');
    assert.equal(shown.text(25, 1, result.length), result.replace('í', '\xa1'));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), result);

    // "Repaso" shares the review's link, which opens the review that R opens.
    await page.click('#share');
    await page.click('#share-review');
    assert.equal(await page.isVisible('#share-choice'), false);
    const link = `${site.server.url}?partida=${ONE_MOVE_DEAL}&jugadas=x-`;
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
    assert.equal(await page.textContent('#deal-note'), `Enlace del repaso de la partida ${ONE_MOVE_DEAL} copiado: ${link}`);
    const linked = await openKova(context, link);
    const review = (screen) => panel(screen, 3) === 'repaso' && screen.text(24).includes('no acercan 0');
    const fromLink = await waitForScreen(linked.page, 80, review, 'the review of the link');
    await page.keyboard.press('r');
    const fromBanner = await waitForScreen(page, 80, review, 'the review of R');
    for (let row = 1; row <= 23; row++) assert.equal(fromLink.text(row), fromBanner.text(row), `row ${row}`);
    // Once the banner is left, "Compartir" shares the review's link, with no choice.
    await page.keyboard.press('Enter');
    await waitForScreen(page, 40, (screen) => screen.text(14, 17, 3) === 'FIN', 'the main menu');
    await page.evaluate(() => navigator.clipboard.writeText(''));
    await page.click('#share');
    assert.equal(await page.isVisible('#share-choice'), false);
    await page.waitForFunction((expected) => navigator.clipboard.readText().then((text) => text === expected), link);
    assert.deepEqual([...errors, ...linked.errors], []);
  } finally {
    await context.close();
  }
});

test('time the page is hidden is no time played', async () => {
  const context = await site.browser.newContext();
  try {
    const { page, errors } = await openKova(context, `${site.server.url}?arg=--no-title&arg=--marcador&partida=${ONE_MOVE_DEAL}`);
    await waitForScreen(page, 80, (screen) => panel(screen, 2) === 'movimientos 0', 'the deal');
    const setVisibility = (state) => page.evaluate((visibility) => {
      Object.defineProperty(document, 'visibilityState', { value: visibility, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
    await setVisibility('hidden');
    await page.waitForTimeout(3500);  // away from the page, as a player would be
    await setVisibility('visible');
    await solveOneMove(page);
    const history = await page.evaluate(() => localStorage.getItem('kova.historial'));
    const milliseconds = Number(/,1,1,(\d+),0,si\r\n$/.exec(history)?.[1]);
    assert.ok(milliseconds < 3000, `${milliseconds} ms played, of which 3.5 s hidden`);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
