// Serves the built page on 127.0.0.1 only: the right MIME types (a .wasm must be
// application/wasm to compile while it streams), gzip for what compresses, and no caching by
// the browser beyond revalidation, so a new build shows on reload.
//   node web/serve.mjs --root build-web/site [--port 8600]
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 && at + 1 < args.length ? args[at + 1] : fallback;
};
const root = path.resolve(option('--root', 'build-web/site'));
const port = Number(option('--port', '8600'));
if (!Number.isInteger(port) || port < 0 || port > 65535) {
  console.error(`serve: bad port ${option('--port')}`);
  process.exit(2);
}

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.ogg': 'audio/ogg', '.css': 'text/css',
};
// Images and Ogg are compressed already.
const compressible = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.webmanifest', '.css']);
const zipped = new Map(); // path -> { mtimeMs, body }

function gzipped(file, stat) {
  const kept = zipped.get(file);
  if (kept && kept.mtimeMs === stat.mtimeMs) return kept.body;
  const body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
  zipped.set(file, { mtimeMs: stat.mtimeMs, body });
  return body;
}

const server = http.createServer((request, response) => {
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    response.writeHead(400).end();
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
    const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                      'Vary': 'Accept-Encoding', 'X-Content-Type-Options': 'nosniff' };
    let body;
    if (compressible.has(ext) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = gzipped(file, stat);
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = fs.readFileSync(file);
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
});
server.listen(port, '127.0.0.1', () => {
  console.log(`Orbtangle at http://127.0.0.1:${server.address().port}/ (${root})`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => server.close(() => process.exit(0)));
