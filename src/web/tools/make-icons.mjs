// Draws the site's icons from the game's own look: the ordered NUMEROS cross, each piece
// the game screen's 6 x 3 cell box in the PC font and colours, on the blue of the screen.
//
//   node make-icons.mjs GLYPHS.BIN OUTPUT-DIRECTORY
//
// Writes icon-512.png, icon-maskable-512.png, icon-192.png, icon-180.png and favicon-32.png.
// The large icons show the pixels as they are; the small ones average them down.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateSync } from 'node:zlib';

const PALETTE = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
const GLYPH_WIDTH = 9;
const GLYPH_HEIGHT = 16;
// The game's piece table: the label and the background of values 0..12.
const LABELS = ['  ', ' 1', ' 2', ' 3', ' 4', ' 5', ' 6', ' 7', ' 8', ' 9', '10', '11', '12'];
const COLOURS = [7, 1, 6, 1, 1, 6, 6, 4, 4, 2, 2, 4, 2];
// The ordered cross, rows and columns 1..6 (0 outside the cross or empty).
const ORDERED = [
  [0, 0, 0, 0, 0, 0],
  [0, 0, 1, 2, 0, 0],
  [0, 3, 4, 5, 6, 0],
  [0, 7, 8, 9, 10, 0],
  [0, 0, 11, 12, 0, 0],
  [0, 0, 0, 0, 0, 0],
];

const [glyphFile, outputDirectory] = process.argv.slice(2);
const glyphBytes = readFileSync(glyphFile);
const glyphs = new Uint16Array(glyphBytes.buffer, glyphBytes.byteOffset, glyphBytes.length / 2);

class Image {
  constructor(width, height, colour) {
    this.width = width;
    this.height = height;
    this.pixels = new Uint32Array(width * height).fill(PALETTE[colour]);
  }

  // One character cell at pixel (x, y).
  drawCharacter(x, y, code, foreground, background) {
    for (let row = 0; row < GLYPH_HEIGHT; row++) {
      const bits = glyphs[code * GLYPH_HEIGHT + row];
      for (let column = 0; column < GLYPH_WIDTH; column++) {
        const ink = bits & (0x100 >> column);
        this.pixels[(y + row) * this.width + x + column] = PALETTE[ink ? foreground : background];
      }
    }
  }

  drawText(x, y, text, foreground, background) {
    for (let i = 0; i < text.length; i++) this.drawCharacter(x + i * GLYPH_WIDTH, y, text.charCodeAt(i), foreground, background);
  }
}

// The board drawing of one piece: a double-line box, its label in black (it is at home).
function drawPiece(image, x, y, value) {
  const colour = COLOURS[value];
  image.drawText(x, y, '\xc9\xcd\xcd\xcd\xcd\xbb', 7, colour);
  image.drawText(x, y + GLYPH_HEIGHT, '\xba    \xba', 7, colour);
  image.drawText(x, y + 2 * GLYPH_HEIGHT, '\xc8\xcd\xcd\xcd\xcd\xbc', 7, colour);
  image.drawText(x + 2 * GLYPH_WIDTH, y + GLYPH_HEIGHT, LABELS[value], 0, colour);
}

// The cross in the middle of a square of `size` pixels.
function drawCross(size) {
  const pieceWidth = 6 * GLYPH_WIDTH;
  const pieceHeight = 3 * GLYPH_HEIGHT;
  const image = new Image(size, size, 1);
  const left = Math.floor((size - 6 * pieceWidth) / 2);
  const top = Math.floor((size - 6 * pieceHeight) / 2);
  for (let row = 0; row < 6; row++) {
    for (let column = 0; column < 6; column++) {
      const inCross = (row >= 2 && row <= 3) || (column >= 2 && column <= 3);
      if (inCross) drawPiece(image, left + column * pieceWidth, top + row * pieceHeight, ORDERED[row][column]);
    }
  }
  return image;
}

// Averages `image` down to `size` x `size` (each output pixel the mean of its area).
function averagedDown(image, size) {
  const result = new Image(size, size, 0);
  const step = image.width / size;
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const sums = [0, 0, 0];
      let count = 0;
      for (let sy = Math.floor(y * step); sy < Math.floor((y + 1) * step); sy++) {
        for (let sx = Math.floor(x * step); sx < Math.floor((x + 1) * step); sx++) {
          const rgb = image.pixels[sy * image.width + sx];
          sums[0] += rgb >> 16;
          sums[1] += (rgb >> 8) & 0xff;
          sums[2] += rgb & 0xff;
          count++;
        }
      }
      result.pixels[y * size + x] = (Math.round(sums[0] / count) << 16) | (Math.round(sums[1] / count) << 8) | Math.round(sums[2] / count);
    }
  }
  return result;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An 8-bit RGB PNG.
function png(image) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(image.width, 0);
  header.writeUInt32BE(image.height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const rows = Buffer.alloc(image.height * (1 + 3 * image.width));
  let at = 0;
  for (let y = 0; y < image.height; y++) {
    rows[at++] = 0;  // no filter
    for (let x = 0; x < image.width; x++) {
      const rgb = image.pixels[y * image.width + x];
      rows[at++] = rgb >> 16;
      rows[at++] = (rgb >> 8) & 0xff;
      rows[at++] = rgb & 0xff;
    }
  }
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  return Buffer.concat([signature, chunk('IHDR', header), chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// The cross is 324 x 288 pixels: whole at 512, inside the safe circle of a maskable icon too.
const large = drawCross(512);
writeFileSync(join(outputDirectory, 'icon-512.png'), png(large));
writeFileSync(join(outputDirectory, 'icon-maskable-512.png'), png(large));
writeFileSync(join(outputDirectory, 'icon-192.png'), png(averagedDown(drawCross(384), 192)));
writeFileSync(join(outputDirectory, 'icon-180.png'), png(averagedDown(drawCross(360), 180)));
writeFileSync(join(outputDirectory, 'favicon-32.png'), png(averagedDown(drawCross(352), 32)));
