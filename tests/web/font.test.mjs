// The glyph conversion of the build: PSF1 bits to nine-pixel VGA rows.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { convertPsf, GLYPH_HEIGHT } from '../../src/web/tools/convert-font.mjs';

const REAL_FONT = '/usr/share/consolefonts/default8x16.psf.gz';

// A PSF1 font of 256 blank glyphs 16 rows high, with the given rows set: [[code, row, bits]].
function psf(rows, { magic = [0x36, 0x04], mode = 2, height = 16, glyphs = 256 } = {}) {
  const font = Buffer.alloc(4 + glyphs * height);
  font.set([...magic, mode, height]);
  for (const [code, row, bits] of rows) font[4 + code * height + row] = bits;
  return font;
}

const rowOf = (glyphs, code, row) => glyphs.readUInt16LE((code * GLYPH_HEIGHT + row) * 2);

test('the ninth column repeats the eighth for codes 192-223 only', () => {
  const cases = [
    // code, font bits, nine-pixel row
    [65, 0x81, 0x102],   // 'A': ninth column background although the eighth is set
    [191, 0x01, 0x002],  // just below the line-drawing range
    [192, 0x01, 0x003],  // first line-drawing code: eighth pixel doubled
    [196, 0xff, 0x1ff],  // '─' joins its neighbours
    [223, 0xf0, 0x1e0],  // eighth pixel clear: nothing to repeat
    [223, 0x0f, 0x01f],
    [224, 0xff, 0x1fe],  // just above the range
  ];
  for (const [code, bits, expected] of cases) {
    const glyphs = convertPsf(psf([[code, 7, bits]]));
    assert.equal(rowOf(glyphs, code, 7), expected, `code ${code} bits ${bits.toString(16)}`);
    assert.equal(rowOf(glyphs, code, 6), 0, `code ${code}: other rows stay blank`);
  }
});

test('gzip and plain fonts give the same glyphs; a 512-glyph font gives its first 256', () => {
  const font = psf([[1, 0, 0x80], [255, 15, 0x01]]);
  const plain = convertPsf(font);
  assert.equal(plain.length, 256 * 16 * 2);
  assert.deepEqual(convertPsf(gzipSync(font)), plain);
  assert.equal(rowOf(plain, 1, 0), 0x100);
  assert.equal(rowOf(plain, 255, 15), 0x002);
  const wide = psf([[1, 0, 0x80], [255, 15, 0x01], [256, 0, 0xff]], { mode: 3, glyphs: 512 });
  assert.deepEqual(convertPsf(wide), plain);
});

test('what is not an 8 x 16 PSF1 font is refused', () => {
  assert.throws(() => convertPsf(psf([], { magic: [0x72, 0xb5] })), /not a PSF1 font/);
  assert.throws(() => convertPsf(psf([], { height: 8 })), /8 rows high/);
  assert.throws(() => convertPsf(psf([]).subarray(0, 1000)), /cut short/);
  assert.throws(() => convertPsf(Buffer.alloc(2)), /not a PSF1 font/);
});

test('the console font converts to the PC glyphs', { skip: !existsSync(REAL_FONT) && 'no console-data' }, () => {
  const glyphs = convertPsf(readFileSync(REAL_FONT));
  const rows = (code) => Array.from({ length: 16 }, (_, row) => rowOf(glyphs, code, row));
  assert.ok(rows(219).every((row) => row === 0x1ff), 'the full block fills all nine columns');
  assert.ok(rows(32).every((row) => row === 0), 'the blank is blank');
  // The horizontal line runs through all nine columns; the letter leaves the ninth blank.
  assert.ok(rows(196).some((row) => row === 0x1ff));
  assert.ok(rows(65).some((row) => row !== 0) && rows(65).every((row) => (row & 1) === 0));
  // '│' (179, below the range) keeps its ninth column blank, '┐' (191) too, '└' (192) joins.
  assert.ok(rows(179).every((row) => (row & 1) === 0));
  assert.ok(rows(192).some((row) => (row & 3) === 3));
});
