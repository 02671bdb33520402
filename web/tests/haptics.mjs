// A bomb's blast felt in the hand: on the phone profile, with navigator.vibrate counting its
// calls, the move finder's rolls are played until one's cascade blasts a bomb.
import { fastClock, openGame, phone, playHint, tap } from './browser.mjs';

// This seed's second roll blasts a bomb; a few more allow for a change in the move finder.
const Seed = 7;
const MostRolls = 15;

export async function hapticsChecks({ browser, url, check, step }) {
  const context = await browser.createBrowserContext();
  try {
    const game = await openGame(context, url, phone);
    await game.page.evaluateOnNewDocument(() => {
      window.vibrations = [];
      navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
    });
    await game.page.evaluateOnNewDocument(fastClock);
    await step('blast buzz', async () => {
      await game.goto(`${url}?seed=${Seed}`);
      await tap(game, 'PlayButton', { touch: true });
      await game.waitForPage('MainPage');
      let rolls = 0, vibrations = [];
      while (vibrations.length === 0 && rolls < MostRolls) {
        await playHint(game, { touch: true });
        await game.waitFor((s) => !s.game.busy, 'the cascade to settle', 15000);
        vibrations = await game.evaluate('window.vibrations');
        rolls++;
      }
      check('a bomb\'s blast reaches navigator.vibrate', vibrations.length > 0 &&
            vibrations.every((ms) => Number.isInteger(ms) && ms > 0),
            `${JSON.stringify(vibrations)} after ${rolls} rolls`);
    });
  } finally {
    await context.close();
  }
}
