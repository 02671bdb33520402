// Ranked games and their replays in the browser against a real game server: on the phone profile
// a game played from the server's seed is ranked with its score, its replay is the top row's
// on the leaderboard with its replay, "watch" on the top row plays that game back to its score, and
// the menu's Daily button gives the day's deal ranked once and unranked after.
//   node web/tests/watch.mjs PAGE_URL OUTDIR [HOST_RULES]
// PAGE_URL is the page with its server (an HTTPS origin in front of the servers, or the page
// server's address with ?server=...); HOST_RULES maps a test host name for Chromium.
import { desktop, fastClock, launch, openGame, phone, playHint, sleep, tap } from './browser.mjs';
import fs from 'node:fs';

const [url, outDir = '.', hostRules] = process.argv.slice(2);
if (!url) {
  console.error('usage: node web/tests/watch.mjs PAGE_URL OUTDIR [HOST_RULES]');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  ok ? passed++ : failed++;
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ' - ' + detail : ''}`);
}

// The answer to the POST whose form holds `field`, once it has come.
async function answerTo(answers, field, what, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    const found = answers.find((r) => r.request().method() === 'POST' && (r.request().postData() || '').includes(field));
    if (found) return found;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

const browser = await launch(hostRules ? [`--host-resolver-rules=${hostRules}`, '--ignore-certificate-errors'] : []);
try {
  const context = await browser.createBrowserContext();
  const game = await openGame(context, url, phone);
  await game.page.evaluateOnNewDocument(fastClock);
  const answers = [];
  game.page.on('response', (r) => answers.push(r));

  await game.goto(url);
  await game.waitFor((s) => s.seedAhead, 'the seed for the next game, asked for at the menu');
  await tap(game, 'PlayButton', { touch: true });
  const started = await game.waitFor((s) => s.page === 'MainPage' && s.game && s.game.level === 1 && !s.nextGame,
                                     'the game page');
  check('a game played from the server\'s seed is ranked', started.gameRanked === true);
  // At the real clock: the server refuses a game longer than the time since its seed was issued.
  await playHint(game, { touch: true });
  await playHint(game, { touch: true });
  const settled = await game.waitFor((s) => !s.game.busy, 'a settled board');
  const score = settled.game.score;
  await tap(game, 'PausedButton', { touch: true });
  await game.waitFor((s) => s.windows.includes('PausedWin'), 'the pause window');
  await sleep(600);
  // Leaving for the menu ends the game: its replay goes to the server.
  await tap(game, 'Menu', { touch: true });
  const ranked = await answerTo(answers, 'synctype=ranked', 'the ranked game sent');
  const verdict = await ranked.json().catch(() => null);
  check('the server plays the replay again and ranks it with exactly its score',
        verdict?.state === 'success' && verdict.ranked === true && verdict.score === score,
        `score ${score}, answer ${JSON.stringify(verdict)}`);
  await game.waitForPage('MenuPage');
  await sleep(600);
  await tap(game, 'RankBtn', { touch: true });
  const board = await game.waitFor((s) => s.leaderboard?.some((row) => row.you && row.replay),
                                   'the ranking with the player\'s replay');
  const top = board.leaderboard[0];
  check('the game just played is ranked on the board with its replay',
        board.leaderboard.some((row) => row.you && row.replay && row.score === score) && Boolean(top.replay),
        JSON.stringify(board.leaderboard).slice(0, 300));
  await sleep(500);
  await game.page.screenshot({ path: `${outDir}/phone-leaderboard.png` });
  await tap(game, 'DailyTab', { touch: true });
  await game.waitFor((s) => s.leaderboardBoard === 'daily', 'the day\'s board');
  await sleep(800);
  await game.page.screenshot({ path: `${outDir}/phone-leaderboard-daily.png` });
  await tap(game, 'AllTimeTab', { touch: true });
  await game.waitFor((s) => s.leaderboardBoard === 'allTime' && s.leaderboard?.[0]?.replay, 'the all-time board again');
  await sleep(300);

  await tap(game, 'Watch', { touch: true });
  const watching = await game.waitFor((s) => s.page === 'MainPage' && s.game?.watching && s.game.level === 1,
                                      'the replay being watched');
  check('watch on the top row plays its replay back', !watching.leaderboard && watching.gameRanked === false);
  await sleep(1500);
  await game.page.screenshot({ path: `${outDir}/phone-watching.png` });
  await game.page.evaluate(() => window.setClockRate(12));
  const replayed = await game.waitFor((s) => s.windows.includes('TimeOutWin'), 'the watched game to end', 60000);
  await game.page.evaluate(() => window.setClockRate(1));
  check('the watched game ends with the top row\'s score', replayed.game.score === top.score,
        `watched ${replayed.game.score}, ranked ${top.score}`);
  await sleep(600);
  await game.page.screenshot({ path: `${outDir}/phone-watched-end.png` });

  // The day's challenge: one ranked attempt a device, then the same deal unranked.
  const daily = async () => {
    await game.waitForPage('MenuPage');
    await sleep(600);
    await tap(game, 'DailyButton', { touch: true });
    const s = await game.waitFor((g) => g.page === 'MainPage' && g.game && g.game.level === 1 && !g.nextGame &&
                                 !g.game.watching, 'the day\'s game');
    await sleep(600);
    return s;
  };
  await tap(game, 'Back', { touch: true });
  const first = await daily();
  await tap(game, 'PausedButton', { touch: true });
  await game.waitFor((s) => s.windows.includes('PausedWin'), 'the pause window');
  await sleep(600);
  await tap(game, 'Menu', { touch: true });
  const again = await daily();
  check('Daily plays the day\'s deal ranked once, then unranked', first.gameRanked === true &&
        again.gameRanked === false && again.game.seed === first.game.seed,
        `ranked ${first.gameRanked} then ${again.gameRanked}, seeds ${first.game.seed}, ${again.game.seed}`);

  // The same replay on a computer's window.
  const wide = await openGame(await browser.createBrowserContext(), url, desktop);
  await wide.goto(url);
  await tap(wide, 'RankBtn');
  await wide.waitFor((s) => s.leaderboard?.[0]?.replay, 'the ranking on the computer');
  await sleep(300);
  await tap(wide, 'Watch');
  const wideWatching = await wide.waitFor((s) => s.page === 'MainPage' && s.game?.watching && s.game.level === 1,
                                          'watching on the computer');
  check('a computer\'s window watches the same game', wideWatching.game.seed === watching.game.seed,
        `seeds ${wideWatching.game.seed}, ${watching.game.seed}`);
  await sleep(1500);
  await wide.page.screenshot({ path: `${outDir}/desktop-watching.png` });

  const errors = [...game.log, ...wide.log].filter((line) => /page error|Aborted|RuntimeError/.test(line));
  check('no script errors', errors.length === 0, errors.slice(0, 3).join(' | '));
} catch (error) {
  check('ranked games and replays in the browser', false, error.stack);
} finally {
  await browser.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
