// Figures of the web build, each printed beside its bound or the desktop's from the same run:
//   bytes transferred before the first menu frame, desktop and a phone of ratio 2 (bound: 1.2 MiB)
//   a first visit's and a return visit's bytes, as the page server counts them
//   frames painted a second at rest: the menu, the pause window    (bound: 0)
//   Lighthouse's four scores, mobile, the page as deployed: its game server behind the same
//   origin (bounds: 90, 100, 100, 100); and Best Practices of the page server alone, no bound
//   navigation to the first menu frame, cold browser     (desktop: headless start to first frame)
//   game-page frame CPU during a cascade, 480 x 800      (desktop: bench/game_page_bench, headless)
//   node web/tests/bench.mjs URL DESKTOP_PROGRAM BUILD   (BUILD: the web build's folder, build-web)
import { desktop, launch, openGame, phone2x, playHint, sleep, startSite, tap } from './browser.mjs';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const url = process.argv[2] || 'http://127.0.0.1:8600/';
const program = process.argv[3] || 'build/desktop/orbtangle';
const build = process.argv[4] || 'build-web';
const Runs = 3;
const ByteBound = 1.2 * 1024 * 1024;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Cold loads: a fresh browser each time, nothing cached, no offline copy yet.
async function coldLoad(viewport) {
  const browser = await launch();
  try {
    const game = await openGame(browser, url, viewport);
    const s = await game.goto(url);
    const bytes = await game.evaluate(`(() => {
      const first = ${s.web.firstFrameAt};
      const navigation = performance.getEntriesByType('navigation')[0];
      return performance.getEntriesByType('resource').filter((r) => r.responseEnd <= first)
        .reduce((sum, r) => sum + r.transferSize, navigation.transferSize);
    })()`);
    return { bytes, ms: s.web.firstFrameAt, started: await game.evaluate('window.orbtangleStartedAt') };
  } finally {
    await browser.close();
  }
}
const loads = [], phoneLoads = [];
for (let run = 0; run < Runs; run++) {
  loads.push(await coldLoad(desktop));
  phoneLoads.push(await coldLoad(phone2x));
}

// A first visit until the worker has its copy, then a return visit, on a page server that counts.
async function visits() {
  const site = await startSite(path.join(build, 'site'));
  const browser = await launch();
  try {
    const game = await openGame(browser, site.url, phone2x);
    await game.goto(site.url);
    await game.page.waitForFunction(async () => (await caches.keys()).length > 0 &&
                                    Boolean((await navigator.serviceWorker.ready).active), { timeout: 20000 });
    const first = site.answers.reduce((sum, a) => sum + a.bytes, 0);
    const once = site.answers.filter((a, i) => site.answers.findIndex((b) => b.path === a.path) === i)
      .reduce((sum, a) => sum + a.bytes, 0);
    const before = site.answers.length;
    await game.goto(site.url);
    await sleep(500);
    const again = site.answers.slice(before);
    return { first, once, again: again.reduce((sum, a) => sum + a.bytes, 0), answers: again.length };
  } finally {
    await browser.close();
    await site.stop();
  }
}
const visited = await visits();

// The desktop program, headless: from its start to the end of its first frame (and its exit).
const data = fs.mkdtempSync(path.join(os.tmpdir(), 'orbtangle-bench-'));
const desktopStarts = [];
for (let run = 0; run < Runs; run++) {
  const begun = process.hrtime.bigint();
  execFileSync(program, ['--headless', '--frames', '1', '--data-dir', data], { stdio: 'ignore' });
  desktopStarts.push(Number(process.hrtime.bigint() - begun) / 1e6);
}
fs.rmSync(data, { recursive: true, force: true });

// Cascades on the page: the frames from the release of a scoring roll until the board settles.
// Frames run and frames painted over two seconds of a screen left alone.
async function paintedAtRest(game) {
  await sleep(1000);
  const first = await game.state();
  await sleep(2000);
  const last = await game.state();
  return { frames: (last.web.frames - first.web.frames) / 2, painted: (last.web.painted - first.web.painted) / 2 };
}
const idle = {};
const browser = await launch();
let cascade;
try {
  const game = await openGame(browser, url, desktop);
  await game.goto(url);
  idle.menu = await paintedAtRest(game);
  await tap(game, 'PlayButton');
  await game.waitForPage('MainPage');
  await game.waitFor((s) => !s.game.busy, 'a settled board');
  await tap(game, 'PausedButton');
  await game.waitFor((s) => s.windows.includes('PausedWin'), 'the pause window');
  idle.paused = await paintedAtRest(game);
  await tap(game, 'Resume');
  await game.waitFor((s) => !s.game.gamepause && s.windows.length === 0, 'the game resumed');
  let frames = 0, work = 0, draw = 0;
  for (let roll = 0; roll < 4; roll++) {
    const { after } = await playHint(game);
    const settled = await game.waitFor((s) => !s.game.busy, 'the cascade to settle', 15000);
    frames += settled.web.frames - after.web.frames;
    work += settled.web.workMs - after.web.workMs;
    draw += settled.web.drawMs - after.web.drawMs;
    await sleep(100);
  }
  cascade = { frames, work: work / frames, draw: draw / frames };
} finally {
  await browser.close();
}
const benchProgram = path.join(path.dirname(program), '..', 'bench', 'game_page_bench');
let desktopFrame = NaN;
if (fs.existsSync(benchProgram)) {
  const report = JSON.parse(execFileSync(benchProgram, ['--benchmark_format=json', '--benchmark_min_time=0.5'],
                                         { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
  const row = report.benchmarks[0];
  desktopFrame = row.cpu_time / (row.time_unit === 'us' ? 1000 : row.time_unit === 'ns' ? 1e6 : 1);
}

const mib = (b) => (b / 1024 / 1024).toFixed(2);
const kib = (b) => (b / 1024).toFixed(1);
for (const [what, runs] of [['desktop 480 x 800', loads], ['phone of ratio 2, 412 x 915', phoneLoads]]) {
  const bytes = median(runs.map((l) => l.bytes));
  console.log(`bytes to the first menu frame, ${what}: ${mib(bytes)} MiB transferred (brotli) | bound 1.20 MiB | ` +
              `ratio ${(bytes / ByteBound).toFixed(2)}`);
}
console.log(`first visit, phone of ratio 2, until the offline copy is taken: ${mib(visited.first)} MiB sent | ` +
            `each file once: ${mib(visited.once)} MiB | ratio ${(visited.first / visited.once).toFixed(2)}`);
console.log(`return visit: ${kib(visited.again)} KiB sent in ${visited.answers} answers | bound 16.0 KiB | ` +
            `ratio ${(visited.again / 16384).toFixed(2)}`);
for (const [what, figure] of [['the menu', idle.menu], ['the pause window', idle.paused]]) {
  console.log(`frames painted a second at rest, ${what}: ${figure.painted.toFixed(1)} of ${figure.frames.toFixed(1)} run | bound 0`);
}
const first = median(loads.map((l) => l.ms)), start = median(desktopStarts), before = median(loads.map((l) => l.started));
console.log(`navigation to the first menu frame: ${first.toFixed(0)} ms (median of ${Runs} cold loads; the game starts at ` +
            `${before.toFixed(0)} ms, after the downloads, compiling and decoding the sound) | ` +
            `desktop headless start to first frame and exit: ${start.toFixed(0)} ms | ratio ${(first / start).toFixed(2)}`);
console.log(`game-page frame CPU during a cascade: ${cascade.work.toFixed(2)} ms (drawing ${cascade.draw.toFixed(2)} ms, ` +
            `the rest ${(cascade.work - cascade.draw).toFixed(2)} ms; ${cascade.frames} frames) | desktop headless, undrawn: ` +
            `${desktopFrame.toFixed(3)} ms | ratio without drawing ${((cascade.work - cascade.draw) / desktopFrame).toFixed(2)}`);

// A game server of the bench's own on SQLite in a scratch folder: the page's requests reach it
// through the page server, as they reach the servers through nginx when deployed.
async function startGameServer() {
  const binary = path.join(path.dirname(program), '..', 'server', 'orbtangle-server');
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'orbtangle-bench-server-'));
  const server = spawn(binary, ['--data-dir', data, '--port', '0', '--files', 'server/files',
                                '--config', 'server/orbtangle-server.json', '--ip-rate', '0', '--device-rate', '0'],
                       { stdio: ['ignore', 'pipe', 'pipe'] });
  const exited = new Promise((resolve) => server.once('exit', resolve));
  const address = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('the game server did not start: ' + text)), 10000);
    for (const stream of [server.stdout, server.stderr]) {
      stream.on('data', (chunk) => {
        text += chunk;
        const found = /listening on (127\.0\.0\.1:\d+)/.exec(text);
        if (found) { clearTimeout(timer); resolve(found[1]); }
      });
    }
    server.once('exit', () => reject(new Error('the game server exited: ' + text)));
  });
  return {
    url: `http://${address}`,
    async stop() {
      server.kill('SIGTERM');
      await exited;
      fs.rmSync(data, { recursive: true, force: true });
    },
  };
}

// Lighthouse, mobile (its default: a mid-range phone on slow 4G, simulated), over a cold browser.
async function lighthouseOf(address, categories) {
  const lighthouseBrowser = await launch();
  try {
    const { default: lighthouse } = await import('lighthouse');
    const port = Number(new URL(lighthouseBrowser.wsEndpoint()).port);
    const { lhr } = await lighthouse(address, { port, output: 'json', logLevel: 'error', onlyCategories: categories });
    return lhr;
  } finally {
    await lighthouseBrowser.close();
  }
}
const shortOf = (lhr, category) => Object.values(lhr.audits).filter((a) => a.score !== null && a.score < 1 &&
  lhr.categories[category].auditRefs.some((r) => r.id === a.id && r.weight > 0)).map((a) => a.id);
const scoreOf = (lhr, category) => Math.round(lhr.categories[category].score * 100);

const gameServer = await startGameServer();
const deployed = await startSite(path.join(build, 'site'), 0, ['--game-server', gameServer.url]);
try {
  const bounds = { performance: 90, accessibility: 100, 'best-practices': 100, seo: 100 };
  const lhr = await lighthouseOf(deployed.url, Object.keys(bounds));
  for (const [category, bound] of Object.entries(bounds)) {
    const failed = shortOf(lhr, category);
    console.log(`Lighthouse ${lhr.categories[category].title}: ${scoreOf(lhr, category)} | bound ${bound}` +
                (failed.length ? ` (short of full marks: ${failed.join(', ')})` : ''));
  }
  const m = (id) => lhr.audits[id].displayValue;
  const observed = lhr.audits.metrics.details.items[0];
  console.log(`Lighthouse metrics: FCP ${m('first-contentful-paint')}, LCP ${m('largest-contentful-paint')}, ` +
              `TBT ${m('total-blocking-time')}, CLS ${m('cumulative-layout-shift')}, SI ${m('speed-index')}; observed ` +
              `first and largest paint ${observed.observedFirstContentfulPaint} and ${observed.observedLargestContentfulPaint} ms`);
} finally {
  await deployed.stop();
  await gameServer.stop();
}
// The page server alone answers the game's exchange with 405, and the browser itself logs that
// failed load: the page with no game server behind it, for the record.
const alone = await lighthouseOf(url, ['best-practices']);
console.log(`Lighthouse Best Practices, page server alone (no game server): ${scoreOf(alone, 'best-practices')} | ` +
            `no bound (short of full marks: ${shortOf(alone, 'best-practices').join(', ') || 'none'})`);
