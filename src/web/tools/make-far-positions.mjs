// Writes the farthest positions of both puzzles for the page, which fetches them only when
// a deal that far is asked for (--distancia): the lists of src/solve/far_positions.cpp, in
// the form page/kova-hints.js reads. 32-bit little-endian words: the number of lists, then
// each list's puzzle (0 NUMEROS, 1 COLORES), distance and length, then the lists.
//
//   node make-far-positions.mjs far_positions.cpp OUTPUT
import { readFileSync, writeFileSync } from 'node:fs';

const [source, output] = process.argv.slice(2);
const LISTS = [
  { name: 'kNumbersAt43', colours: 0, distance: 43 },
  { name: 'kNumbersAt44', colours: 0, distance: 44 },
  { name: 'kColoursAt31', colours: 1, distance: 31 },
  { name: 'kColoursAt32', colours: 1, distance: 32 },
];

const text = readFileSync(source, 'utf8');
const lists = LISTS.map((list) => {
  const found = new RegExp(`${list.name}\\[\\] = \\{([^}]*)\\}`).exec(text);
  if (!found) throw new Error(`${source}: no list ${list.name}`);
  return { ...list, positions: found[1].split(',').map((number) => number.trim()).filter(Boolean).map(Number) };
});
const words = [lists.length, ...lists.flatMap((list) => [list.colours, list.distance, list.positions.length]),
  ...lists.flatMap((list) => list.positions)];
const bytes = Buffer.alloc(4 * words.length);
words.forEach((word, i) => bytes.writeUInt32LE(word, 4 * i));
writeFileSync(output, bytes);
