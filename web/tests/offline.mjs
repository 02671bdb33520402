// The offline copy with the network really cut: the page server's process stopped, then a server
// that accepts and never answers, then a newer build served. Each visit is counted in the bytes
// the page server itself sent.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { desktop, launch, openGame, playHint, sleep, startLieFi, startSite, tap } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const hashed = /\.[0-9a-f]{12}\.[a-z0-9]+$/;
const sum = (answers) => answers.reduce((total, a) => total + a.bytes, 0);
const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;

// Another build of the same game: its program differs by a byte, so it gets a version of its own.
function publishAnotherBuild(build) {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'orbtangle-update-'));
  const program = path.join(root, 'program');
  fs.cpSync(path.join(build, 'program'), program, { recursive: true });
  fs.appendFileSync(path.join(program, 'orbtangle.js'), '\n// the next build\n');
  execFileSync(process.execPath, [path.join(here, '..', 'publish.mjs'), '--program', program, '--packed',
                                  path.join(build, 'packed'), '--page', path.join(here, '..', 'page'),
                                  '--site', path.join(root, 'site')], { stdio: 'ignore' });
  return root;
}

const versionOf = (game) => game.evaluate('window.orbtangleVersion');
const cacheNames = (game) => game.page.evaluate(() => caches.keys());
const workerActive = (game) => game.page.evaluate(() => navigator.serviceWorker.ready.then((r) => Boolean(r.active)));

export async function offlineChecks({ build, check, step }) {
  const browser = await launch();
  const update = publishAnotherBuild(build);
  let site = await startSite(path.join(build, 'site'));
  const port = site.port, url = site.url;
  let lieFi = null;
  try {
    const game = await openGame(browser, url, desktop);
    await step('first visit', async () => {
      await game.goto(url);
      await workerActive(game);
      await game.page.waitForFunction(async () => (await caches.keys()).length > 0, { timeout: 10000 });
      const sent = site.answers.filter((a) => a.status === 200);
      const twice = sent.filter((a, i) => hashed.test(a.path) && sent.findIndex((b) => b.path === a.path) !== i);
      check('the first visit downloads each file once, the worker taking its copy from them',
            twice.length === 0 && sent.some((a) => /\.wasm$/.test(a.path)),
            `${kib(sum(sent))} in ${sent.length} files; twice: ${twice.map((a) => a.path).join(' ') || 'none'}`);
    });
    await step('return visit', async () => {
      const before = site.answers.length;
      await game.goto(url);
      await sleep(500);
      const answers = site.answers.slice(before);
      const downloaded = answers.filter((a) => a.status === 200 && hashed.test(a.path));
      check('a return visit starts from the copy and downloads no file of the game',
            downloaded.length === 0 && sum(answers) < 16 * 1024,
            `${kib(sum(answers))}: ${answers.map((a) => `${a.status} ${a.path}`).join(', ')}`);
    });
    await step('offline', async () => {
      await site.stop();
      const offline = await openGame(browser, url, desktop);
      const s = await offline.goto(url);
      const sounds = await offline.evaluate('window.orbtangleSoundsLoaded');
      await tap(offline, 'PlayButton');
      await offline.waitForPage('MainPage');
      const { after } = await playHint(offline);
      check('with the page server stopped the game starts from the copy, its sounds heard and a roll scoring',
            s.page === 'MenuPage' && sounds === 10 && after.game.score > 0 && after.web.heardPlays > 0,
            `${sounds} sounds, score ${after.game.score}, ${after.web.heardPlays} sounds heard`);
      await offline.page.close();
    });
    await step('lie-fi', async () => {
      lieFi = await startLieFi(port);
      const started = Date.now();
      const waiting = await openGame(browser, url, desktop);
      const s = await waiting.goto(url);
      const ms = Date.now() - started;
      check('on a network that accepts and never answers the menu comes within 2 s', s.page === 'MenuPage' && ms <= 2000,
            `${ms} ms`);
      await waiting.page.close();
      await lieFi.stop();
      lieFi = null;
    });
    await step('update', async () => {
      const old = await versionOf(game);
      site = await startSite(path.join(update, 'site'), port);
      await game.goto(url);
      await game.page.waitForFunction(() => window.orbtangleUpdateReady === true, { timeout: 20000 });
      const still = await versionOf(game);
      await tap(game, 'PlayButton');
      await game.waitForPage('MainPage');
      await tap(game, 'PausedButton');
      await game.waitFor((s) => s.windows.includes('PausedWin'), 'the pause window');
      await sleep(600);
      await tap(game, 'Menu');
      await game.page.waitForFunction((was) => window.orbtangleVersion && window.orbtangleVersion !== was,
                                      { timeout: 20000 }, old);
      const s = await game.waitFor((g) => g.page === 'MenuPage' && g.web.frames > 2, 'the menu of the new build');
      const fresh = await versionOf(game);
      const names = await cacheNames(game);
      check('a newer build waits while a game is on and is taken at the next menu, the old copy gone',
            still === old && fresh !== old && s.page === 'MenuPage' && names.length === 1 && names[0] === `orbtangle-${fresh}`,
            `${old} -> ${fresh}; caches ${names.join(', ')}`);
    });
    await game.page.close();
  } finally {
    if (lieFi) await lieFi.stop();
    await site.stop();
    await browser.close();
    fs.rmSync(update, { recursive: true, force: true });
  }
}
