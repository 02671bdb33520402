// The game online as on the internet: the page at an HTTPS origin under a host name that is not
// loopback (so no mixed-content exemption hides a fault), in front of real game servers.
//   node web/tests/online.mjs https://orbtangle.test:PORT/
// A game on the phone profile uploads its best, the ranking shows it, and every request goes to
// the page's own origin and succeeds.
import { fastClock, launch, openGame, phone, playHint, sleep, tap } from './browser.mjs';

const url = process.argv[2];
if (!url || !url.startsWith('https://')) {
  console.error('usage: node web/tests/online.mjs https://HOST:PORT/');
  process.exit(2);
}
const origin = new URL(url).origin;

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  ok ? passed++ : failed++;
  console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ' - ' + detail : ''}`);
}

// Waits for an answer the page received that `test` accepts.
async function answered(answers, test, what, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    for (const answer of answers) {
      if (await test(answer)) return answer;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

let game = null;
const faults = [];
const requests = [];
const answers = [];
const browser = await launch([`--host-resolver-rules=MAP ${new URL(url).hostname} 127.0.0.1`,
                              '--ignore-certificate-errors']);
try {
  const context = await browser.createBrowserContext();
  game = await openGame(context, url, phone);
  await game.page.evaluateOnNewDocument(fastClock);
  game.page.on('request', (r) => requests.push(`${r.method()} ${r.url()}`));
  game.page.on('requestfailed', (r) => faults.push(`${r.method()} ${r.url()}: ${r.failure()?.errorText}`));
  game.page.on('response', (r) => {
    answers.push(r);
    if (r.status() >= 400) faults.push(`${r.request().method()} ${r.url()}: ${r.status()}`);
  });
  game.page.on('console', (m) => {
    if (/mixed content|blocked|ERR_/i.test(m.text())) faults.push(m.text());
  });

  const menu = await game.goto(url);
  check('the page loads over HTTPS under the host name', menu.page === 'MenuPage');
  await game.waitFor((s) => s.seedAhead, 'the seed for the next game, asked for at the menu');
  await tap(game, 'PlayButton', { touch: true });
  await game.waitForPage('MainPage');
  const { after } = await playHint(game, { touch: true });
  check('a touch drag scores', after.game.score > 0, `score ${after.game.score}`);
  // Leaving the game for the menu ends it: played from the server's seed, it goes to be ranked.
  // The score counts once the roll's cascade has settled.
  const played = (await game.waitFor((s) => !s.game.busy, 'a settled board')).game.score;
  await tap(game, 'PausedButton', { touch: true });
  await game.waitFor((s) => s.windows.includes('PausedWin'), 'the pause window');
  await sleep(600);
  await tap(game, 'Menu', { touch: true });
  const ranked = await answered(answers, (r) => r.request().method() === 'POST' &&
                                  (r.request().postData() || '').includes('synctype=ranked'), 'the ranked game');
  const rankedReply = await ranked.json().catch(() => null);
  check('the game goes to the origin and is ranked with its score', ranked.url() === `${origin}/` &&
        rankedReply?.ranked === true && rankedReply?.score === played,
        `${ranked.url()} ${JSON.stringify(rankedReply)}`);
  await game.waitForPage('MenuPage');
  await tap(game, 'PlayButton', { touch: true });
  await game.waitForPage('MainPage');
  const saved = await game.waitFor((g) => g.windows.length === 0 && !g.web.storageFlushing && g.game.highScores > 0,
                                   'the next game, with the best kept');
  const best = saved.game.highScores;
  check('the game gives a best', best === played, `best ${best}`);

  // Leaving the page sends the best, as a phone's game does when it goes to the background.
  await game.waitFor((s) => !s.game.busy, 'a settled board');
  await game.page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  const upload = await answered(answers, (r) => r.request().method() === 'POST' &&
                                  (r.request().postData() || '').includes('synctype=updatedata') &&
                                  (r.request().postData() || '').includes(`score=${best}&`), 'the upload');
  const uploadReply = await upload.json().catch(() => null);
  check('the upload goes to the origin itself and is acknowledged', upload.url() === `${origin}/` &&
        upload.status() === 200 && uploadReply?.state === 'success', `${upload.url()} ${upload.status()}`);
  await game.page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await game.waitFor((g) => g.web.focused && g.windows.includes('PausedWin'), 'the pause window');
  await sleep(600);
  await tap(game, 'Rank', { touch: true });
  const ranking = await answered(answers, (r) => r.url().startsWith(`${origin}/leaderboard?`), 'the ranking');
  const rows = (await ranking.json().catch(() => ({}))).entries || [];
  check('the ranking comes from the origin over HTTPS and holds the ranked game', ranking.status() === 200 &&
        rows.some((row) => row.you && row.score === best), `${ranking.url()}: ${JSON.stringify(rows).slice(0, 200)}`);
  const shown = await game.waitFor((g) => g.leaderboard && g.leaderboard.some((row) => row.you), 'the ranking open');
  check('the ranking shows the best', shown.leaderboard.some((row) => row.you && row.score === best),
        JSON.stringify(shown.leaderboard).slice(0, 200));

  const elsewhere = requests.filter((r) => !r.split(' ')[1].startsWith(`${origin}/`));
  check('every request goes to the page\'s origin', elsewhere.length === 0, elsewhere.slice(0, 3).join(', '));
  check('no request is blocked or fails', faults.length === 0, faults.slice(0, 5).join(' | '));
} catch (error) {
  check('the online game', false, error.stack);
  if (process.env.ONLINE_DEBUG) console.log(requests.join("\n"), game?.log?.slice(-30).join("\n"));
} finally {
  await browser.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
