// Packs the page's art in two packages, so a page draws from and downloads only what its screen
// needs: art-1x holds everything but the 2x drawings (the 1x set, the manifest, what has one
// size), art-2x the 2x drawings, which a page loads only where it draws at twice the design
// size or more. The game leaves out a set whose files are not there.
//   node web/pack-art.mjs --images DIR --out DIR
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const args = process.argv.slice(2);
const option = (name) => {
  const at = args.indexOf(name);
  if (at < 0 || at + 1 >= args.length) throw new Error(`pack-art: ${name} DIR is needed`);
  return path.resolve(args[at + 1]);
};
const images = option('--images'), out = option('--out');
const packager = process.env.EMSCRIPTEN_FILE_PACKAGER || '/usr/share/emscripten/tools/file_packager.py';

const manifest = JSON.parse(fs.readFileSync(path.join(images, 'manifest.json'), 'utf8'));
const sets = Object.values(manifest).flatMap((entry) => entry.sets || []);
const elsewhere = new Set(sets.filter((set) => set.scale !== 2).map((set) => set.file));
const twice = new Set(sets.filter((set) => set.scale === 2 && !elsewhere.has(set.file)).map((set) => set.file));

const walk = (dir) => fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
  const file = path.join(dir, entry.name);
  return entry.isDirectory() ? walk(file) : [path.relative(images, file).split(path.sep).join('/')];
});
const all = walk(images);
const packages = { 'art-1x': all.filter((file) => !twice.has(file)), 'art-2x': all.filter((file) => twice.has(file)) };

fs.mkdirSync(out, { recursive: true });
for (const [name, files] of Object.entries(packages)) {
  const staged = path.join(out, `${name}.files`);
  fs.rmSync(staged, { recursive: true, force: true });
  for (const file of files) {
    fs.mkdirSync(path.dirname(path.join(staged, file)), { recursive: true });
    fs.copyFileSync(path.join(images, file), path.join(staged, file));
  }
  execFileSync('python3', [packager, path.join(out, `${name}.data`), '--preload', `${staged}@/assets/images`,
                           `--js-output=${path.join(out, `${name}.js`)}`], { cwd: out, stdio: ['ignore', 'ignore', 'inherit'] });
  fs.rmSync(staged, { recursive: true, force: true });
  console.log(`pack-art: ${name}, ${files.length} files`);
}
