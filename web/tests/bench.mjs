// Figures of the web build, each printed beside the desktop's from the same run:
//   bytes transferred before the first menu frame       (bound: 3 MB)
//   navigation to the first menu frame, cold browser     (desktop: headless start to first frame)
//   game-page frame CPU during a cascade, 480 x 800      (desktop: bench/game_page_bench, headless)
//   node web/tests/bench.mjs URL DESKTOP_PROGRAM
import { desktop, launch, openGame, playHint, sleep, tap } from './browser.mjs';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const url = process.argv[2] || 'http://127.0.0.1:8600/';
const program = process.argv[3] || 'build/desktop/orbtangle';
const Runs = 3;
const ByteBound = 3 * 1024 * 1024;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Cold loads: a fresh browser each time, nothing cached, no offline copy yet.
const loads = [];
for (let run = 0; run < Runs; run++) {
  const browser = await launch();
  try {
    const game = await openGame(browser, url, desktop);
    const s = await game.goto(url);
    const bytes = await game.evaluate(`(() => {
      const first = ${s.web.firstFrameAt};
      const navigation = performance.getEntriesByType('navigation')[0];
      return performance.getEntriesByType('resource').filter((r) => r.responseEnd <= first)
        .reduce((sum, r) => sum + r.transferSize, navigation.transferSize);
    })()`);
    loads.push({ bytes, ms: s.web.firstFrameAt, started: await game.evaluate('window.orbtangleStartedAt') });
  } finally {
    await browser.close();
  }
}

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
const browser = await launch();
let cascade;
try {
  const game = await openGame(browser, url, desktop);
  await game.goto(url);
  await tap(game, 'PlayButton');
  await game.waitForPage('MainPage');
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

const mb = (b) => (b / 1024 / 1024).toFixed(2);
const bytes = median(loads.map((l) => l.bytes));
console.log(`bytes to the first menu frame: ${mb(bytes)} MB transferred (gzip) | bound 3.00 MB | ratio ${(bytes / ByteBound).toFixed(2)}`);
const first = median(loads.map((l) => l.ms)), start = median(desktopStarts), before = median(loads.map((l) => l.started));
console.log(`navigation to the first menu frame: ${first.toFixed(0)} ms (median of ${Runs} cold loads; the game starts at ` +
            `${before.toFixed(0)} ms, after the downloads, compiling and decoding the sound) | ` +
            `desktop headless start to first frame and exit: ${start.toFixed(0)} ms | ratio ${(first / start).toFixed(2)}`);
console.log(`game-page frame CPU during a cascade: ${cascade.work.toFixed(2)} ms (drawing ${cascade.draw.toFixed(2)} ms, ` +
            `the rest ${(cascade.work - cascade.draw).toFixed(2)} ms; ${cascade.frames} frames) | desktop headless, undrawn: ` +
            `${desktopFrame.toFixed(3)} ms | ratio without drawing ${((cascade.work - cascade.draw) / desktopFrame).toFixed(2)}`);
