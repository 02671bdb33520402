// The web build in a real headless Chromium: menu, Play, a mouse and a touch roll that score,
// sound, pause when hidden, the best score over a reload, no painting at rest, the offline copy
// with the page server stopped, a bomb's blast felt, pictures decoded by the browser as the desktop
// draws them and never missing from a frame; screenshots of the phone.
//   node web/tests/run.mjs URL OUTDIR BUILD DESKTOP_PROGRAM  (prints one line a check, then "N passed,
//                                            N failed"; BUILD is the web build's folder, build-web;
//                                            DESKTOP_PROGRAM the native orbtangle, for its headless menu)
import { desktop, drag, fastClock, launch, openGame, phone, phone2x, playHint, sleep, startSite, tap } from './browser.mjs';
import { hapticsChecks } from './haptics.mjs';
import { offlineChecks } from './offline.mjs';
import { pictureChecks } from './pictures.mjs';
import fs from 'node:fs';
import http from 'node:http';

const url = process.argv[2] || 'http://127.0.0.1:8600/';
const outDir = process.argv[3] || '.';
const build = process.argv[4] || 'build-web';
const program = process.argv[5] || 'build/desktop/orbtangle';
fs.mkdirSync(outDir, { recursive: true });

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  ok ? passed++ : failed++;
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ' - ' + detail : ''}`);
}
async function step(name, body) {
  try {
    await body();
  } catch (error) {
    check(name, false, error.message);
  }
}

const browser = await launch();
try {
  // ------------------------------------------------------------------ desktop profile, mouse
  const game = await openGame(browser, url, desktop);
  await game.page.evaluateOnNewDocument(fastClock);
  await step('menu', async () => {
    const s = await game.goto(url);
    check('the menu appears, drawn on WebGL', s.page === 'MenuPage' && s.web.drawCalls > 0 &&
          s.web.canvas[0] === 480 && s.web.canvas[1] === 800, `${s.web.drawCalls} draw calls, canvas ${s.web.canvas}`);
    check('audio waits for a gesture', s.web.audioRunning === false, `running ${s.web.audioRunning}`);
  });
  // Frames run on at the display's rate, but a picture that has not changed is not painted again.
  const paintingAtRest = async (what) => {
    await sleep(1000);
    const first = await game.state();
    await sleep(1000);
    const last = await game.state();
    const frames = last.web.frames - first.web.frames, painted = last.web.painted - first.web.painted;
    check(`${what} at rest is not painted again`, frames >= 20 && painted === 0,
          `${frames} frames, ${painted} painted in a second`);
  };
  await step('menu at rest', () => paintingAtRest('the menu'));
  await step('play', async () => {
    await tap(game, 'PlayButton');
    const s = await game.waitForPage('MainPage');
    check('Play reaches the game page', s.page === 'MainPage' && s.game && s.game.level === 1, `level ${s.game?.level}`);
    check('the click let the sound out', s.web.audioRunning === true);
  });
  // The switch mutes the effects and the music: the pause button's click is heard with the sound
  // on and muted with it off, the music falls silent; M, the key for the switch, turns both back on.
  const pauseAndResume = async () => {
    await tap(game, 'PausedButton');
    await game.waitFor((s) => s.windows.includes('PausedWin'), 'the pause window');
    await sleep(500);
    await tap(game, 'Resume');
    return game.waitFor((s) => !s.game.gamepause && s.windows.length === 0, 'the game resumed');
  };
  await step('sound switch', async () => {
    const start = await game.waitFor((s) => s.sound && !s.game.busy, 'a settled board with sound');
    const heard = await pauseAndResume();
    await tap(game, 'SoundButton');
    const off = await game.waitFor((s) => s.sound === false, 'the sound off');
    const silent = await pauseAndResume();
    await game.page.keyboard.press('m');
    const on = await game.waitFor((s) => s.sound === true, 'the sound back');
    check('the sound switch mutes the effects and M brings them back',
          heard.web.heardPlays > start.web.heardPlays && silent.web.mutedPlays > off.web.mutedPlays &&
          silent.web.heardPlays === off.web.heardPlays && on.sound,
          `heard ${start.web.heardPlays} -> ${heard.web.heardPlays}; off: muted ${off.web.mutedPlays} -> ` +
          `${silent.web.mutedPlays}, heard ${off.web.heardPlays} -> ${silent.web.heardPlays}`);
    check('the switch silences the music', off.music === false && silent.music === false,
          `music ${off.music}, ${silent.music}`);
    const streaming = await game.waitFor((s) => s.music && s.web.audioPeak > 0, 'the music streaming again', 5000);
    check('the music streams through the mixer once the sound is back', streaming.web.audioPeak > 0,
          `peak ${streaming.web.audioPeak}`);
  });
  await step('mouse roll', async () => {
    const { before, after } = await playHint(game);
    const changed = after.game.board.filter((face, i) => face !== before.game.board[i]).length;
    check('a mouse drag of the move finder\'s roll rolls the line and scores', after.game.score > 0 && changed > 0,
          `score ${before.game.score} -> ${after.game.score}, ${changed} cells changed`);
  });
  await step('pause window at rest', async () => {
    await game.waitFor((s) => !s.game.busy, 'a settled board');
    await tap(game, 'PausedButton');
    await game.waitFor((s) => s.windows.includes('PausedWin'), 'the pause window');
    await paintingAtRest('the game behind the pause window');
    await tap(game, 'Resume');
    await game.waitFor((s) => !s.game.gamepause && s.windows.length === 0, 'the game resumed');
  });
  await step('pause when hidden', async () => {
    await game.waitFor((s) => !s.game.busy, 'a settled board');
    await game.page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    const s = await game.waitFor((g) => g.windows.includes('PausedWin'), 'the pause window');
    check('hiding the page pauses the game and tells it the focus went', s.game.gamepause && s.web.focused === false,
          `windows ${s.windows}`);
    await game.page.evaluate(() => {
      delete document.hidden;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await game.waitFor((g) => g.web.focused, 'the focus back');
    await sleep(500);
    await tap(game, 'Resume');
    await game.waitFor((g) => !g.game.gamepause && g.windows.length === 0, 'the game resumed');
  });
  let best = 0;
  await step('best score', async () => {
    const scored = (await game.state()).game.score;
    await game.page.evaluate(() => window.setClockRate(12));
    await game.waitFor((s) => s.windows.includes('TimeOutWin'), 'the level to time out', 30000);
    await game.page.evaluate(() => window.setClockRate(1));
    await sleep(600);
    await tap(game, 'Again');
    // Again starts a new game once the window has closed, and saves the best score first.
    const s = await game.waitFor((g) => g.windows.length === 0 && g.game.score === 0 && !g.web.storageFlushing,
                                 'the best score saved');
    best = s.game.highScores;
    check('the best score is the level\'s score', scored > 0 && best === scored, `${scored} scored, best ${best}`);
    await game.page.reload({ waitUntil: 'domcontentloaded' });
    await game.waitFor((g) => g.page === 'MenuPage' && g.web.frames > 2, 'the menu after the reload');
    await tap(game, 'PlayButton');
    await game.waitForPage('MainPage');
    const again = await game.waitFor((g) => g.game.highScores === best, 'the best score on the game page', 5000)
      .catch(async () => game.state());
    check('the best score survives a reload', best > 0 && again.game.highScores === best,
          `best ${best}, after the reload ${again.game.highScores}`);
  });
  await game.page.close();

  await offlineChecks({ build, check, step });
  await hapticsChecks({ browser, url, check, step });
  await pictureChecks({ browser, url, program, build, outDir, check, step });

  // ------------------------------------------------------------------ the game server
  await step('server', async () => {
    const heard = [];
    const server = http.createServer((request, response) => {
      let body = '';
      request.on('data', (chunk) => { body += chunk; });
      request.on('end', () => {
        heard.push({ method: request.method, type: request.headers['content-type'] || '', body });
        response.writeHead(200, { 'Content-Type': 'application/json', 'Access-Control-Allow-Origin': '*' });
        response.end('{}');
      });
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const port = server.address().port;
    const context = await browser.createBrowserContext();
    try {
      const online = await openGame(context, url, desktop);
      await online.goto(`${url}?server=${encodeURIComponent('http://127.0.0.1')}&server-port=${port}`);
      const end = Date.now() + 10000;
      while (!heard.some((r) => r.method === 'POST') && Date.now() < end) await sleep(50);
      const post = heard.find((r) => r.method === 'POST');
      check('the page reaches the game server of its address with a form POST',
            post && post.type.startsWith('application/x-www-form-urlencoded') && /=/.test(post.body),
            post ? `${post.type}: ${post.body.slice(0, 80)}` : `heard ${heard.length} requests`);
    } finally {
      await context.close();
      server.close();
    }
  });

  // The page server passes the game's exchange to a game server behind it, as nginx does.
  await step('page server in front', async () => {
    const heard = [];
    const server = http.createServer((request, response) => {
      let body = '';
      request.on('data', (chunk) => { body += chunk; });
      request.on('end', () => {
        heard.push({ method: request.method, path: request.url, body });
        response.writeHead(200, { 'Content-Type': 'application/json' }).end('{}');
      });
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const site = await startSite(`${build}/site`, 0, ['--game-server', `http://127.0.0.1:${server.address().port}`]);
    const context = await browser.createBrowserContext();
    try {
      const fronted = await openGame(context, site.url, desktop);
      await fronted.goto(site.url);
      const end = Date.now() + 10000;
      while (!heard.some((r) => r.method === 'POST') && Date.now() < end) await sleep(50);
      const post = heard.find((r) => r.method === 'POST');
      const failed = fronted.log.filter((line) => /Failed to load/.test(line));
      check('the page server passes the exchange to the game server behind it, and nothing fails',
            post && post.path === '/' && /synctype=/.test(post.body) && failed.length === 0,
            post ? `${post.path}: ${post.body.slice(0, 60)}; ${failed.length} failed loads` : `heard ${heard.length} requests`);
    } finally {
      await context.close();
      await site.stop();
      server.close();
    }
  });

  // ------------------------------------------------------------------ phone profile, touch
  const context = await browser.createBrowserContext();
  const mobile = await openGame(context, url, phone);
  await step('phone', async () => {
    const s = await mobile.goto(url);
    check('the phone\'s canvas is its CSS size times the pixel ratio', s.web.canvas[0] === 1170 && s.web.canvas[1] === 2532 &&
          s.web.pixelRatio === 3, `canvas ${s.web.canvas}, ratio ${s.web.pixelRatio}`);
    await sleep(800);
    await mobile.page.screenshot({ path: `${outDir}/phone-menu.png` });
    await tap(mobile, 'PlayButton', { touch: true });
    await mobile.waitForPage('MainPage');
    check('a touch on Play lets the sound out', (await mobile.state()).web.audioRunning === true);
    const { before, after } = await playHint(mobile, { touch: true });
    check('a touch drag of the move finder\'s roll scores', after.game.score > before.game.score,
          `score ${before.game.score} -> ${after.game.score}`);
    await mobile.waitFor((g) => !g.game.busy, 'a settled board');
    await mobile.page.screenshot({ path: `${outDir}/phone-game.png` });
    const pageScrolled = await mobile.evaluate('[window.scrollX, window.scrollY, visualViewport.scale]');
    check('the page neither scrolls nor zooms under the finger', pageScrolled[0] === 0 && pageScrolled[1] === 0 &&
          pageScrolled[2] === 1, `${pageScrolled}`);
  });
  // A system gesture (the notification shade) cancels the touch: the line glides back unplayed.
  await step('touch cancel', async () => {
    const before = await mobile.waitFor((g) => g.game.movable && !g.game.busy && !g.game.gamepause, 'a board that takes a drag');
    const hint = await mobile.hint();
    let held = null;
    await drag(mobile, hint.press, hint.hold, { touch: true, end: 'touchCancel', whileHeld: async () => { held = await mobile.state(); } });
    check('the cancelled touch was dragging a line', held.game.busy === true);
    const after = await mobile.waitFor((g) => !g.game.busy, 'the line back home', 5000);
    check('a cancelled touch plays no move', after.game.score === before.game.score &&
          after.game.board.every((face, i) => face === before.game.board[i]), `score ${before.game.score} -> ${after.game.score}`);
    const again = await playHint(mobile, { touch: true });
    check('the board takes a touch drag after the cancel', again.after.game.score > after.game.score);
  });
  // The ranking opens from the pause window and from the menu and closes by a tap on its button;
  // the next taps reach what lies beneath. A name is typed into the page's own input.
  // What the page shows follows the game's frames: read it until it holds, for a while.
  const settle = async (read, ok) => {
    let value = await read();
    for (let i = 0; i < 40 && !ok(value); i++) {
      await sleep(50);
      value = await read();
    }
    return value;
  };
  const rankingOpen = (open) => mobile.waitFor((g) => Boolean(g.leaderboard) === open,
                                                open ? 'the ranking open' : 'the ranking closed');
  await step('ranking from the pause window', async () => {
    await mobile.waitFor((g) => !g.game.busy, 'a settled board');
    await tap(mobile, 'PausedButton', { touch: true });
    await mobile.waitFor((g) => g.windows.includes('PausedWin'), 'the pause window');
    await sleep(600);
    await tap(mobile, 'Rank', { touch: true });
    await rankingOpen(true);
    await sleep(300);
    await mobile.page.screenshot({ path: `${outDir}/phone-ranking-paused.png` });
    await tap(mobile, 'Close', { touch: true });
    const closed = await rankingOpen(false);
    check('a tap on the close button closes the ranking over the pause window', closed.windows.includes('PausedWin'));
    await tap(mobile, 'Resume', { touch: true });
    const resumed = await mobile.waitFor((g) => !g.game.gamepause && g.windows.length === 0, 'the game resumed');
    check('the next tap reaches the pause window beneath', !resumed.game.gamepause);
  });
  await step('ranking from the menu, with a name', async () => {
    await tap(mobile, 'PausedButton', { touch: true });
    await mobile.waitFor((g) => g.windows.includes('PausedWin'), 'the pause window');
    await sleep(600);
    await tap(mobile, 'Menu', { touch: true });
    await mobile.waitForPage('MenuPage');
    await sleep(300);
    await tap(mobile, 'RankBtn', { touch: true });
    await rankingOpen(true);
    const box = await mobile.control('Name');
    const over = await settle(() => mobile.evaluate(`(() => { const r = document.querySelector('#canvas').getBoundingClientRect();
      const e = document.elementFromPoint(r.left + ${box.x}, r.top + ${box.y}); return e && e.id; })()`),
                              (id) => id === 'name-input');
    check('the page\'s own input lies over the name box', over === 'name-input', `${over} at ${box.x}, ${box.y}`);
    await tap(mobile, 'Name', { touch: true });
    await mobile.waitFor((g) => g.nameBox && g.nameBox.editing, 'the name box taking text');
    await mobile.page.keyboard.type('Mia & Jo');
    await mobile.waitFor((g) => g.nameBox.text === 'Mia & Jo', 'the typed name in the game');
    await mobile.page.screenshot({ path: `${outDir}/phone-ranking-name.png` });
    await mobile.page.keyboard.press('Enter');
    const named = await mobile.waitFor((g) => g.nameBox && !g.nameBox.editing, 'the name kept');
    check('the typed name is kept', named.nameBox.text === 'Mia & Jo' && named.sound === true,
          `${JSON.stringify(named.nameBox)}, sound ${named.sound}`);
    await sleep(300);
    await mobile.page.screenshot({ path: `${outDir}/phone-ranking-named.png` });
    await tap(mobile, 'Close', { touch: true });
    await rankingOpen(false);
    const gone = await settle(() => mobile.evaluate('getComputedStyle(document.getElementById("name-input")).display'),
                              (display) => display === 'none');
    check('the input goes with the ranking', gone === 'none', gone);
    await tap(mobile, 'PlayButton', { touch: true });
    const playing = await mobile.waitForPage('MainPage');
    check('after the ranking a tap on Play starts a game', playing.page === 'MainPage');
  });
  await context.close();
  const logs = [...mobile.log, ...game.log];
  await step('phone of ratio 2', async () => {
    const smallContext = await browser.createBrowserContext();
    const small = await openGame(smallContext, url, phone2x);
    await small.goto(url);
    const art = await small.evaluate(`[window.orbtangleArtScales,
      performance.getEntriesByType('resource').map((r) => r.name).filter((n) => /art-2x/.test(n))]`);
    await sleep(800);
    await small.page.screenshot({ path: `${outDir}/phone-ratio2-menu.png` });
    await tap(small, 'PlayButton', { touch: true });
    await small.waitForPage('MainPage');
    await sleep(800);
    await small.page.screenshot({ path: `${outDir}/phone-ratio2-game.png` });
    check('a phone of ratio 2 loads and draws the 1x art alone', art[0].join() === '1' && art[1].length === 0,
          `scales ${art[0]}, 2x files ${art[1].length}`);
    logs.push(...small.log);
    await smallContext.close();
  });
  // Sideways, a phone is asked to turn upright and the game waits; a tablet and a low computer
  // window keep playing.
  await step('held sideways', async () => {
    const seen = {};
    for (const [what, viewport] of [['phone', { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
                                    ['tablet', { width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
                                    ['computer', { width: 1000, height: 480 }]]) {
      const sidewaysContext = await browser.createBrowserContext();
      const held = await openGame(sidewaysContext, url, viewport);
      const s = await held.goto(url);
      await sleep(500);
      seen[what] = { hint: await held.evaluate('getComputedStyle(document.getElementById("upright")).display'),
                     focused: (await held.state()).web.focused, canvas: s.web.canvas };
      await held.page.screenshot({ path: `${outDir}/${what}-sideways.png` });
      logs.push(...held.log);
      await sidewaysContext.close();
    }
    const plays = (what) => seen[what].hint === 'none' && seen[what].focused === true;
    check('a phone held sideways shows the hint and the game waits; a tablet and a computer do not',
          seen.phone.hint === 'flex' && seen.phone.focused === false && plays('tablet') && plays('computer'),
          JSON.stringify(seen));
  });
  const errors = logs.filter((line) => /page error|Aborted|RuntimeError/.test(line));
  check('no script errors', errors.length === 0, errors.slice(0, 3).join(' | '));
} finally {
  await browser.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
