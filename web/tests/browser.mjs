// Debian's Chromium driven through puppeteer-core, with the game's page read through its hook.
import puppeteer from 'puppeteer-core';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Software WebGL; the autoplay policy as browsers ship it; no sandbox only where Chromium refuses
// to run with one (as root). `extra` adds switches (a host name mapped to a test server).
export async function launch(extra = []) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=document-user-activation-required', ...extra];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbtangle-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: 'new', args, userDataDir,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return browser;
}

// Runs the page's clock faster: a 90-second level then ends within seconds. The engine reads
// time through performance.now().
export const fastClock = () => {
  const realNow = performance.now.bind(performance);
  let rate = 1, base = realNow(), at = base;
  performance.now = () => at + (realNow() - base) * rate;
  window.setClockRate = (r) => { at = performance.now(); base = realNow(); rate = r; };
};

export const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// A phone of pixel ratio 2: the design drawn at 1.7 times its size, from the 1x art.
export const phone2x = { width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
export const desktop = { width: 480, height: 800 };

// A page of the game. Reads go through a raw Runtime.evaluate: puppeteer's own evaluate runs as
// a user gesture, which would unlock audio and hide the autoplay policy from the tests.
export async function openGame(browser, url, viewport) {
  const page = await browser.newPage();
  const log = [];
  page.on('console', (message) => log.push(message.text()));
  page.on('pageerror', (error) => log.push('page error: ' + error.message));
  page.on('dialog', (dialog) => dialog.dismiss());
  await page.setViewport(viewport);
  const cdp = await page.createCDPSession();
  const evaluate = async (expression) => {
    const reply = await cdp.send('Runtime.evaluate', { expression: `JSON.stringify(${expression})`, returnByValue: true });
    return reply.result.value === undefined ? null : JSON.parse(reply.result.value);
  };
  const game = {
    page, cdp, log,
    state: () => evaluate('window.orbtangle && window.orbtangle.state()'),
    control: (name) => evaluate(`window.orbtangle.control(${JSON.stringify(name)})`),
    hint: () => evaluate('window.orbtangle.hint()'),
    evaluate,
    async waitFor(test, what, ms = 20000) {
      const end = Date.now() + ms;
      let s = null;
      for (;;) {
        s = await game.state().catch(() => null);
        if (s && test(s)) return s;
        if (Date.now() > end) {
          throw new Error(`timed out waiting for ${what}: ${JSON.stringify(s)?.slice(0, 400)}\n${log.slice(-10).join('\n')}`);
        }
        await sleep(20);
      }
    },
    async goto(address) {
      await page.goto(address, { waitUntil: 'domcontentloaded' });
      return game.waitFor((s) => s.page === 'MenuPage' && s.web.frames > 2 && s.web.painted > 0, 'the menu');
    },
    // A page change has ended when its camera slide is over and the new page is current.
    async waitForPage(name) {
      return game.waitFor((s) => s.page === name && !s.web.pageChanging, `page ${name}`);
    },
  };
  return game;
}

// Mouse or touch, along the same path: press, a few moves, hold, release. A touch may end as the
// system ends it instead (end: 'touchCancel'); whileHeld runs just before the end.
export async function drag(game, from, to, { touch = false, steps = 8, holdMs = 200, end = 'touchEnd', whileHeld = async () => {} } = {}) {
  const points = [];
  for (let i = 1; i <= steps; i++) points.push({ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
  if (touch) {
    const send = (type, p) => game.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    await send('touchStart', from);
    for (const p of points) {
      await sleep(16);
      await send('touchMove', p);
    }
    await sleep(holdMs);
    await whileHeld();
    await send(end);
  } else {
    await game.page.mouse.move(from.x, from.y);
    await game.page.mouse.down();
    for (const p of points) {
      await sleep(16);
      await game.page.mouse.move(p.x, p.y);
    }
    await sleep(holdMs);
    await whileHeld();
    await game.page.mouse.up();
  }
}

export async function tap(game, name, { touch = false } = {}) {
  const at = await game.control(name);
  if (!at) throw new Error(`no control ${name} on ${JSON.stringify(await game.state())}`);
  if (touch) {
    const send = (type, p) => game.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 2 }] : [] });
    await send('touchStart', at);
    await sleep(50);
    await send('touchEnd');
  } else {
    await game.page.mouse.click(at.x, at.y, { delay: 50 });
  }
}

// Plays the move finder's roll and waits until the board has settled again.
export async function playHint(game, options = {}) {
  const before = await game.waitFor((s) => s.game && s.game.movable && !s.game.busy && !s.game.gamepause, 'a board that takes a drag');
  const hint = await game.hint();
  if (!hint) throw new Error('the move finder has no move: ' + JSON.stringify(before));
  await drag(game, hint.press, hint.hold, options);
  const after = await game.waitFor((s) => s.game && s.game.score > before.game.score, 'the roll to score', 10000);
  return { before, after };
}

// A page server of the test's own, a process it can stop to cut the network for real (the
// service worker's own fetches included). Its answers are kept: { status, bytes, path }.
// `extra`: more of serve.mjs's options (--game-server URL).
export async function startSite(root, port = 0, extra = []) {
  const server = spawn(process.execPath, [path.join(here, '..', 'serve.mjs'), '--root', root, '--port', String(port), '--log',
                                          ...extra],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  const site = { answers: [], process: server, url: null, port: null };
  const exited = new Promise((resolve) => server.once('exit', resolve));
  let text = '';
  await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      text += chunk;
      let end;
      while ((end = text.indexOf('\n')) >= 0) {
        const line = text.slice(0, end);
        text = text.slice(end + 1);
        const served = /^served (\d+) (\d+) (.*)$/.exec(line);
        if (served) site.answers.push({ status: Number(served[1]), bytes: Number(served[2]), path: served[3] });
        const listening = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(line);
        if (listening && !site.url) {
          site.url = listening[0];
          site.port = Number(listening[1]);
          resolve();
        }
      }
    });
    exited.then(() => reject(new Error(`the page server for ${root} did not start`)));
  });
  site.stop = async () => {
    server.kill('SIGKILL');
    await exited;
  };
  return site;
}

// A server that accepts connections and never answers: a network that looks up and is not.
export async function startLieFi(port) {
  const sockets = new Set();
  const server = net.createServer((socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve, reject) => server.once('error', reject).listen(port, '127.0.0.1', resolve));
  return {
    stop: () => new Promise((resolve) => {
      for (const socket of sockets) socket.destroy();
      server.close(resolve);
    }),
  };
}
