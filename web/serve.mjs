// Serves the built page on 127.0.0.1 only, as a real site would: the right MIME types (a .wasm
// must be application/wasm to compile while it streams), brotli or gzip for what compresses, a
// strong validator on every answer, and files under hashed names kept by browsers for a year
// (their bytes never change); the page, its manifest and worker are revalidated on every use.
// The compressed forms are the ones web/publish.mjs laid beside each file (name.br, name.gz).
//   node web/serve.mjs --root build-web/site [--port 8600] [--log] [--game-server http://127.0.0.1:7601]
//   (--log: a line per answer, "served STATUS BYTES PATH", which the tests count the network's
//   bytes by; --game-server: passes the game's own requests to a game server on this machine, as
//   the nginx site does: a POST to the root, the ranking, statistics, health and /files/)
import crypto from 'node:crypto';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
};
const root = path.resolve(option('--root', 'build-web/site'));
const port = Number(option('--port', '8600'));
const logAnswers = args.includes('--log');
const gameServer = option('--game-server', null);
if (gameServer !== null && !/^http:\/\/127\.0\.0\.1:\d+$/.test(gameServer)) {
  console.error(`serve: --game-server takes http://127.0.0.1:PORT, not ${gameServer}`);
  process.exit(2);
}
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`serve: bad port ${option('--port')}`);
  process.exit(2);
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ogg': 'audio/ogg', '.css': 'text/css',
};
// A name that carries a hash of its bytes (web/publish.mjs): orbtangle.0123456789ab.wasm.
const hashedName = /\.[0-9a-f]{12}\.[a-z0-9]+$/;
const Immutable = 'public, max-age=31536000, immutable';
const Revalidate = 'no-cache';
const encodings = [{ name: 'br', ext: '.br' }, { name: 'gzip', ext: '.gz' }];

// The bytes of one file (or of one of its compressed forms) and their strong ETag, read once
// per version of the file.
const kept = new Map(); // path -> { mtimeMs, size, body, etag }
function read(file, stat) {
  const old = kept.get(file);
  if (old && old.mtimeMs === stat.mtimeMs && old.size === stat.size) return old;
  const body = fs.readFileSync(file);
  const entry = { mtimeMs: stat.mtimeMs, size: stat.size, body,
                  etag: `"${crypto.createHash('sha256').update(body).digest('base64url').slice(0, 27)}"` };
  kept.set(file, entry);
  return entry;
}

// Brotli when the browser takes it and the site has it, else gzip, else the bytes as they are.
function representation(file, stat, accepted) {
  for (const encoding of encodings) {
    if (!new RegExp(`\\b${encoding.name}\\b`).test(accepted)) continue;
    const packedStat = fs.statSync(file + encoding.ext, { throwIfNoEntry: false });
    if (packedStat && packedStat.isFile()) return { encoding: encoding.name, ...read(file + encoding.ext, packedStat) };
  }
  return { encoding: null, ...read(file, stat) };
}

const matches = (header, etag) => header.split(',').some((tag) => tag.trim() === etag || tag.trim() === '*');
const compressedForms = (file) => encodings.some((e) => fs.existsSync(file + e.ext));

const logAnswer = (status, bytes, name) => {
  if (logAnswers) console.log(`served ${status} ${bytes} ${name}`);
};

// The game server's part of the origin, as in deploy/nginx/orbtangle.conf.in.
const gamePath = /^\/(leaderboard|leaderboard\.html|statistics|health)$|^\/files\//;
const forGameServer = (request, name) => gameServer !== null &&
  ((name === '/' && request.method === 'POST') || gamePath.test(name));
function passToGameServer(request, response) {
  const headers = { ...request.headers, 'x-forwarded-for': request.socket.remoteAddress };
  const passed = http.request(gameServer + request.url, { method: request.method, headers }, (answer) => {
    response.writeHead(answer.statusCode, answer.headers);
    answer.pipe(response);
  });
  passed.on('error', () => response.headersSent ? response.destroy() : response.writeHead(502).end());
  request.pipe(passed);
}

const server = http.createServer((request, response) => {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    response.writeHead(400).end();
    return;
  }
  if (forGameServer(request, name)) {
    passToGameServer(request, response);
    return;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep) || (request.method !== 'GET' && request.method !== 'HEAD')) {
    response.writeHead(request.method === 'GET' || request.method === 'HEAD' ? 404 : 405).end();
    return;
  }
  fs.stat(file, (error, stat) => {
    if (error || !stat.isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const ext = path.extname(file);
    const sent = representation(file, stat, request.headers['accept-encoding'] || '');
    const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'ETag': sent.etag,
                      'Cache-Control': hashedName.test(file) ? Immutable : Revalidate,
                      'X-Content-Type-Options': 'nosniff' };
    if (compressedForms(file)) headers['Vary'] = 'Accept-Encoding';
    if (matches(request.headers['if-none-match'] || '', sent.etag)) {
      response.writeHead(304, headers).end();
      logAnswer(304, 0, name);
      return;
    }
    if (sent.encoding) headers['Content-Encoding'] = sent.encoding;
    headers['Content-Length'] = sent.body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : sent.body);
    logAnswer(200, request.method === 'HEAD' ? 0 : sent.body.length, name);
  });
});
server.listen(port, '127.0.0.1', () => {
  console.log(`Orbtangle at http://127.0.0.1:${server.address().port}/ (${root})`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
