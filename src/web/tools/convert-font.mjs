// Turns a PSF1 console font of 8 x 16 glyphs (gzip-compressed or not) into the glyph file
// the page loads: 256 glyphs x 16 rows, each row a little-endian 16-bit word whose bits
// 8..0 are the nine pixels of a VGA text cell from left to right. The ninth pixel repeats
// the eighth for the line-drawing codes 192-223, so that their lines join across cells,
// and is background for every other code, as the VGA draws it.
//
//   node convert-font.mjs default8x16.psf.gz glyphs.bin

import { readFileSync, writeFileSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';
import { pathToFileURL } from 'node:url';

export const GLYPH_COUNT = 256;
export const GLYPH_HEIGHT = 16;
const PSF1_MAGIC = [0x36, 0x04];
const PSF1_MODE_512 = 0x01;
const LINE_DRAWING_FIRST = 192;
const LINE_DRAWING_LAST = 223;

// The nine-pixel row of glyph `code` whose eight font pixels are `bits` (MSB leftmost).
export function ninePixelRow(code, bits) {
  const joins = code >= LINE_DRAWING_FIRST && code <= LINE_DRAWING_LAST;
  return (bits << 1) | (joins ? bits & 1 : 0);
}

// The glyph file for the PSF1 font in `bytes` (a Buffer or Uint8Array, gzip or plain).
export function convertPsf(bytes) {
  let font = Buffer.from(bytes);
  if (font[0] === 0x1f && font[1] === 0x8b) font = gunzipSync(font);
  if (font.length < 4 || font[0] !== PSF1_MAGIC[0] || font[1] !== PSF1_MAGIC[1]) {
    throw new Error('not a PSF1 font');
  }
  const glyphs = font[2] & PSF1_MODE_512 ? 512 : 256;
  const height = font[3];
  if (height !== GLYPH_HEIGHT) throw new Error(`glyphs are ${height} rows high, not ${GLYPH_HEIGHT}`);
  if (font.length < 4 + glyphs * height) throw new Error('font file is cut short');

  const out = Buffer.alloc(GLYPH_COUNT * GLYPH_HEIGHT * 2);
  for (let code = 0; code < GLYPH_COUNT; code++) {
    for (let row = 0; row < GLYPH_HEIGHT; row++) {
      const bits = font[4 + code * height + row];
      out.writeUInt16LE(ninePixelRow(code, bits), (code * GLYPH_HEIGHT + row) * 2);
    }
  }
  return out;
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [input, output] = process.argv.slice(2);
  if (!input || !output) {
    console.error('usage: convert-font.mjs FONT.psf[.gz] GLYPHS.bin');
    process.exit(2);
  }
  try {
    writeFileSync(output, convertPsf(readFileSync(input)));
  } catch (error) {
    console.error(`convert-font: ${input}: ${error.message}`);
    process.exit(1);
  }
}
