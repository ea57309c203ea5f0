// Writes the site's service worker from its template: the list of every file in the site
// (found now, so that files added by any part of the build are kept) and a version, the
// digest of their names and contents.
//
//   node make-service-worker.mjs TEMPLATE SITE-DIRECTORY
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';

const [template, site] = process.argv.slice(2);
const OUTPUT = 'sw.js';

function filesUnder(directory) {
  return readdirSync(directory, { withFileTypes: true }).flatMap((entry) => {
    const path = join(directory, entry.name);
    return entry.isDirectory() ? filesUnder(path) : [relative(site, path).split(sep).join('/')];
  });
}

const files = filesUnder(site).filter((file) => file !== OUTPUT && !file.startsWith('.')).sort();
const digest = createHash('sha256');
for (const file of files) digest.update(file).update('\0').update(readFileSync(join(site, file))).update('\0');
const version = digest.digest('hex').slice(0, 16);
const text = readFileSync(template, 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(files));
writeFileSync(join(site, OUTPUT), text);
