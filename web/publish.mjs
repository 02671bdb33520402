// Lays out the page's site from a build: every file the game loads under a name that carries a
// hash of its bytes (served as immutable, never mixed with another build's), and the page, its
// manifest and offline worker, which keep their names, told the names and the build's version.
// What compresses gets its brotli (.br) and gzip (.gz) forms beside it, made once here at the
// strongest settings, for a server to send as they are.
//   node web/publish.mjs --program DIR --packed DIR --page DIR --site DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  if (at < 0 || at + 1 >= args.length) throw new Error(`publish: ${name} DIR is needed`);
  return path.resolve(args[at + 1]);
};
const program = option('--program'), packed = option('--packed'), page = option('--page'), site = option('--site');

const digest = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
fs.rmSync(site, { recursive: true, force: true });

// Copies a file into the site as name.HASH.ext and answers its site name.
const hashed = (from, into) => {
  const bytes = fs.readFileSync(from);
  const ext = path.extname(from);
  const name = path.posix.join(into, `${path.basename(from, ext)}.${digest(bytes).slice(0, 12)}${ext}`);
  fs.mkdirSync(path.join(site, into), { recursive: true });
  fs.writeFileSync(path.join(site, name), bytes);
  return name;
};

const files = {};
for (const name of ['orbtangle.js', 'orbtangle.wasm', 'art-1x.js', 'art-1x.data', 'art-2x.js', 'art-2x.data']) files[name] = hashed(path.join(program, name), '');
const sounds = {};
for (const ogg of fs.readdirSync(path.join(packed, 'sounds')).filter((n) => n.endsWith('.ogg')).sort()) {
  sounds[path.basename(ogg, '.ogg')] = hashed(path.join(packed, 'sounds', ogg), 'sounds');
}
const icons = {};
for (const png of fs.readdirSync(path.join(packed, 'icons')).filter((n) => n.endsWith('.png')).sort()) {
  icons[png] = hashed(path.join(packed, 'icons', png), 'icons');
}

const template = (name) => fs.readFileSync(path.join(page, name), 'utf8');
const fill = (text, values) => text.replace(/@([A-Z_]+)@/g, (whole, key) => {
  if (!(key in values)) throw new Error(`publish: no value for ${whole}`);
  return values[key];
});
const manifest = JSON.parse(template('manifest.webmanifest'));
for (const icon of manifest.icons) icon.src = icons[icon.src] ?? (() => { throw new Error(`publish: no icon ${icon.src}`); })();
const manifestText = JSON.stringify(manifest, null, 2) + '\n';

// The version names every byte the page can load, so any change makes a new one.
const twice = [files['art-2x.js'], files['art-2x.data']];
const names = [...Object.values(files), ...Object.values(sounds), ...Object.values(icons)];
const version = digest([...names, manifestText, template('index.html'), template('sw.js')].join('\n')).slice(0, 12);
const values = {
  VERSION: version, FILES: JSON.stringify({ ...files, sounds }),
  ICON: icons['web_icon_192.png'],
  // The 2x art is kept where the page loaded it, the rest by every page.
  PRECACHE: JSON.stringify(['./', 'manifest.webmanifest', ...names.filter((name) => !twice.includes(name))]),
  WHERE_DRAWN: JSON.stringify(twice),
};
fs.writeFileSync(path.join(site, 'manifest.webmanifest'), manifestText);
fs.writeFileSync(path.join(site, 'index.html'), fill(template('index.html'), values));
fs.writeFileSync(path.join(site, 'sw.js'), fill(template('sw.js'), values));
// Images and Ogg are compressed already.
const compressible = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest']);
const compressAll = (dir) => {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) compressAll(file);
    if (!entry.isFile() || !compressible.has(path.extname(file))) continue;
    const bytes = fs.readFileSync(file);
    fs.writeFileSync(file + '.br', zlib.brotliCompressSync(bytes, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }));
    fs.writeFileSync(file + '.gz', zlib.gzipSync(bytes, { level: 9 }));
  }
};
compressAll(site);
console.log(`publish: version ${version}, ${names.length} hashed files in ${site}`);
