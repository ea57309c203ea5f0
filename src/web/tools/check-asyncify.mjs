// Checks that Asyncify instruments every function of the program that can wait: those that
// call, directly or through others, an import that suspends the program (emscripten_sleep,
// and every EM_ASYNC_JS function of the module's script). Each must match a line of the
// list given to ASYNCIFY_ONLY; one left out would run on while the program is suspended.
// Fails, naming the missing ones.
//
//   node check-asyncify.mjs MODULE.wasm MODULE.js MODULE.js.symbols ASYNCIFY-ONLY.txt [--print]
//
// Indirect calls are followed as C++ makes them. A virtual call (the object's vtable read
// from the object passed as `this`, and the function from slot K of it) may reach the
// functions of that type found at slot K of a vtable in the module's data; any other
// indirect call may reach every function of the table with its type. The call graph is
// read from binaryen's text of the module (wasm-dis, beside emcc), the names from emcc's
// symbol map (--emit-symbol-map).
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

const [wasm, script, symbols, onlyList] = process.argv.slice(2);
const SUSPENDING = new Set(['emscripten_sleep']);
for (const found of readFileSync(script, 'utf8').matchAll(/function __asyncjs__(\w+)\(/g)) SUSPENDING.add(found[1]);

// Names by index of the function space (imports first); the map writes punctuation as \XX.
const names = new Map();
for (const line of readFileSync(symbols, 'utf8').split('\n')) {
  const colon = line.indexOf(':');
  if (colon > 0) names.set(Number(line.slice(0, colon)), line.slice(colon + 1).replace(/\\([0-9a-f]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16))));
}

const text = execFileSync('wasm-dis', [wasm], { encoding: 'utf8', maxBuffer: 1 << 30 });
const lines = text.split('\n');
const imports = lines.filter((line) => /^ \(import "[^"]*" "[^"]*" \(func /.test(line)).length;
const indexOf = (name) => (name.startsWith('fimport$') ? Number(name.slice(8)) : Number(name) + imports);

// The table: the function at each slot.
const tableSlots = new Map();
for (const line of lines.filter((l) => l.startsWith(' (elem '))) {
  const start = Number(/\(i32\.const (\d+)\)/.exec(line)[1]);
  [...line.matchAll(/ \$(\S+?)(?=[ )])/g)].forEach((m, i) => tableSlots.set(start + i, indexOf(m[1])));
}
const tableSize = Math.max(...tableSlots.keys()) + 1;

// The data, as 32-bit words by address.
const words = new Map();
for (const line of lines.filter((l) => l.startsWith(' (data '))) {
  const found = /\(i32\.const (\d+)\) "(.*)"\)$/.exec(line);
  if (!found) continue;
  const bytes = [];
  const body = found[2];
  for (let i = 0; i < body.length; i++) {
    if (body[i] !== '\\') bytes.push(body.charCodeAt(i));
    else if (/[0-9a-f]{2}/.test(body.slice(i + 1, i + 3))) bytes.push(parseInt(body.slice(i + 1, i + 3), 16)), (i += 2);
    else bytes.push({ t: 9, n: 10, r: 13 }[body[i + 1]] ?? body.charCodeAt(i + 1)), (i += 1);
  }
  const base = Number(found[1]);
  for (let at = (4 - (base % 4)) % 4; at + 4 <= bytes.length; at += 4) {
    words.set(base + at, bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] * 2 ** 24));
  }
}
// The slots at which each function of the table stands in a vtable: its entries follow the
// type-info pointer, an address of the data, never a slot of the table (which is smaller).
if (tableSize >= 1024) throw new Error(`${wasm}: a table of ${tableSize} functions: the vtables cannot be told apart`);
const isEntry = (word) => word !== undefined && word > 0 && word < tableSize;
const vtableSlots = new Map();
for (const [address, word] of words) {
  if (!tableSlots.has(word)) continue;
  let first = address;
  while (isEntry(words.get(first - 4))) first -= 4;
  const f = tableSlots.get(word);
  if (!vtableSlots.has(f)) vtableSlots.set(f, new Set());
  vtableSlots.get(f).add(address - first);
}

// Each defined function: its type (as binaryen names types), its direct calls and its
// indirect ones: the type, and the target when the index is a constant, or the vtable slot
// when it is read from a vtable (a load from the word a load from the object gave: the
// object's vtable pointer), straight or through locals set once.
const typeName = (header) => {
  const params = [...header.matchAll(/\(param \$\d+ (\w+)\)/g)].map((m) => m[1]);
  const result = /\(result (\w+)\)/.exec(header)?.[1] ?? 'none';
  return `${params.length ? params.join('_') : 'none'}_=>_${result}`;
};
// A function's body as nested lists of words.
function parse(body) {
  const root = [];
  const stack = [root];
  for (const token of body.match(/\(|\)|[^\s()]+/g) ?? []) {
    if (token === '(') {
      const list = [];
      stack.at(-1).push(list);
      stack.push(list);
    } else if (token === ')') {
      if (stack.length > 1) stack.pop();
    } else {
      stack.at(-1).push(token);
    }
  }
  return root;
}
const operands = (node) => node.filter((part) => Array.isArray(part));
const offsetOf = (node) => Number(node.find((part) => typeof part === 'string' && part.startsWith('offset='))?.slice(7) ?? 0);
const bodies = [];
for (const line of lines) {
  const header = /^ \(func \$(\S+)(.*)$/.exec(line);
  if (header) bodies.push({ index: indexOf(header[1]), type: typeName(header[2]), lines: [] });
  else if (bodies.length && !line.startsWith(' (')) bodies.at(-1).lines.push(line);
}
const functions = new Map();
for (const { index, type, lines: bodyLines } of bodies) {
  const f = { index, type, calls: new Set(), indirect: [] };
  functions.set(index, f);
  const tree = parse(bodyLines.join('\n'));
  const sets = new Map();  // local: the expressions set to it
  const calls = [];
  (function walk(node) {
    if (!Array.isArray(node)) return;
    if (node[0] === 'local.set' || node[0] === 'local.tee') sets.set(node[1], [...(sets.get(node[1]) ?? []), operands(node)[0]]);
    if (node[0] === 'call' || node[0] === 'return_call') f.calls.add(indexOf(node[1].slice(1)));
    if (node[0] === 'call_indirect' || node[0] === 'return_call_indirect') calls.push(node);
    node.forEach(walk);
  })(tree);
  // What an expression is, seen through the locals set once: its own node.
  const seen = (node, depth = 0) => {
    if (depth > 8 || !Array.isArray(node)) return node;
    if (node[0] === 'local.get' && sets.get(node[1])?.length === 1) return seen(sets.get(node[1])[0], depth + 1);
    if (node[0] === 'local.tee') return seen(operands(node)[0], depth + 1);
    return node;
  };
  const isLoad = (node) => Array.isArray(node) && node[0] === 'i32.load';
  for (const call of calls) {
    const callType = operands(call)[0][1].slice(1);
    const target = seen(operands(call).at(-1));
    const site = { type: callType, slot: null, target: null };
    if (Array.isArray(target) && target[0] === 'i32.const') site.target = Number(target[1]);
    else if (isLoad(target) && isLoad(seen(operands(target)[0]))) site.slot = offsetOf(target);
    f.indirect.push(site);
  }
}

// Propagated from the suspending imports to their callers, until nothing changes.
const waiting = new Set([...names].filter(([index, name]) => index < imports && SUSPENDING.has(name)).map(([index]) => index));
const tableFunctions = new Set(tableSlots.values());
const mayReach = ({ type, slot, target }, g) => functions.get(g)?.type === type &&
  (target !== null ? tableSlots.get(target) === g : slot === null || vtableSlots.get(g)?.has(slot));
for (let changed = true; changed;) {
  changed = false;
  const waitingTargets = [...waiting].filter((index) => tableFunctions.has(index));
  for (const f of functions.values()) {
    if (waiting.has(f.index)) continue;
    if ([...f.calls].some((index) => waiting.has(index)) || f.indirect.some((call) => waitingTargets.some((g) => mayReach(call, g)))) {
      waiting.add(f.index);
      changed = true;
    }
  }
}

// The names of the list, one a line as emcc reads it, * standing for any text.
const patterns = readFileSync(onlyList, 'utf8').split('\n').map((line) => line.trim()).filter(Boolean)
  .map((line) => new RegExp(`^${line.replace(/[\\^$+.?()[\]{}|]/g, '\\$&').replace(/\*/g, '.*')}$`));
const waitingNames = [...waiting].filter((index) => index >= imports).map((index) => names.get(index) ?? `function ${index}`);
if (process.argv.includes('--print')) for (const name of waitingNames.sort()) console.log(name);
const missing = waitingNames.filter((name) => !patterns.some((pattern) => pattern.test(name)));
if (missing.length) {
  console.error(`${onlyList}: these functions can wait but Asyncify does not instrument them; add them to the list:`);
  for (const name of missing.sort()) console.error(`  ${name}`);
  process.exit(1);
}
