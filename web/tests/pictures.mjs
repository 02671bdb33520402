// The pictures the browser decodes: drawn with the bytes the desktop draws, and never missing from
// a painted frame while they are being decoded.
import { desktop, openGame, phone, sleep, tap } from './browser.mjs';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

// The menu's title (design rows): a palette picture with transparent and part-transparent pixels
// (its glow rings) over the background, and no text drawn with a font, whose glyphs the two
// renderers place apart by a pixel.
const TitleRows = [80, 320];
const Tolerance = 8;
const MostOff = 0.005;
// The camera's clear colour (engine::Camera::background), which shows where a picture is missing.
const ClearColour = [13, 13, 26];
const DecodeDelayMs = 250;

// Every decode of the page's pictures takes a while longer, as on a slow phone.
const slowDecoding = (delayMs) => {
  const decode = window.createImageBitmap.bind(window);
  window.createImageBitmap = (...args) => new Promise((resolve) => setTimeout(resolve, delayMs)).then(() => decode(...args));
};

// After every animation frame that painted the canvas: a grid of its pixels over the design area
// read back, how many show the clear colour, and whether the loading screen was still up.
const watchPainting = (clear) => {
  const frames = (window.paintedFrames = []);
  let drewWith = null;
  for (const Context of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    const draw = Context.prototype.drawArrays;
    Context.prototype.drawArrays = function (...args) {
      drewWith = this;
      return draw.apply(this, args);
    };
  }
  const showsClear = (gl) => {
    const width = gl.drawingBufferWidth, height = gl.drawingBufferHeight;
    const scale = Math.min(width / 480, height / 800);
    const left = (width - 480 * scale) / 2, top = (height - 800 * scale) / 2;
    const pixel = new Uint8Array(4);
    let count = 0;
    for (let row = 0; row < 10; row++) {
      for (let column = 0; column < 6; column++) {
        const x = Math.round(left + (column + 0.5) * 80 * scale);
        const y = Math.round(top + (row + 0.5) * 80 * scale);
        gl.readPixels(x, height - 1 - y, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        if ([0, 1, 2].every((c) => Math.abs(pixel[c] - clear[c]) <= 1)) count++;
      }
    }
    return count;
  };
  const frame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => frame((time) => {
    drewWith = null;
    callback(time);
    if (drewWith) {
      const loading = document.getElementById('loading');
      frames.push({ clear: showsClear(drewWith), loadingUp: Boolean(loading) && !loading.classList.contains('gone') });
    }
  });
  window.addEventListener('orbtangle-ready', () => { window.paintedBeforeReady = frames.length; });
};

// Pixels of PNG files, decoded in a page of the browser: only opaque screenshots go through it.
async function pixelsOf(context, files) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async (encoded) => Promise.all(encoded.map(async (base64) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const g = canvas.getContext('2d');
      g.drawImage(image, 0, 0);
      return { width: image.width, height: image.height, data: Array.from(g.getImageData(0, 0, image.width, image.height).data) };
    })), files.map((file) => fs.readFileSync(file).toString('base64')));
  } finally {
    await page.close();
  }
}

// The share of the rows' pixels where the two differ by more than the tolerance in a channel.
function shareOff(p, q, [from, to]) {
  let off = 0, all = 0;
  for (let y = from; y < to; y++) {
    for (let x = 0; x < p.width; x++) {
      const i = (y * p.width + x) * 4;
      all++;
      if ([0, 1, 2].some((c) => Math.abs(p.data[i + c] - q.data[i + c]) > Tolerance)) off++;
    }
  }
  return off / all;
}

// The desktop program's headless menu drawn from the page's own art files: installed beside
// them, as <prefix>/bin/orbtangle reads <prefix>/share/orbtangle.
function headlessMenu(program, build, out) {
  const prefix = fs.mkdtempSync(path.join(os.tmpdir(), 'orbtangle-pictures-'));
  try {
    fs.mkdirSync(path.join(prefix, 'bin'));
    fs.mkdirSync(path.join(prefix, 'share', 'orbtangle'), { recursive: true });
    fs.copyFileSync(program, path.join(prefix, 'bin', 'orbtangle'));
    fs.chmodSync(path.join(prefix, 'bin', 'orbtangle'), 0o755);
    fs.symlinkSync(path.resolve(build, 'packed', 'images'), path.join(prefix, 'share', 'orbtangle', 'images'));
    execFileSync(path.join(prefix, 'bin', 'orbtangle'),
                 ['--headless', '--frames', '300', '--screenshot', out, '--data-dir', path.join(prefix, 'data')],
                 { stdio: 'ignore' });
  } finally {
    fs.rmSync(prefix, { recursive: true, force: true });
  }
}

export async function pictureChecks({ browser, url, program, build, outDir, check, step }) {
  await step('pictures as the desktop draws them', async () => {
    const context = await browser.createBrowserContext();
    try {
      const game = await openGame(context, url, desktop);
      await game.goto(url);
      const before = await game.waitFor((s) => s.web.painted > 0, 'a painted menu');
      await sleep(1500);
      const atRest = await game.state();
      const browserMenu = `${outDir}/menu-browser-decoded.png`, desktopMenu = `${outDir}/menu-headless.png`;
      await game.page.screenshot({ path: browserMenu });
      headlessMenu(program, build, desktopMenu);
      const [p, q] = await pixelsOf(context, [browserMenu, desktopMenu]);
      const off = shareOff(p, q, TitleRows);
      check('the menu\'s title, decoded by the browser, is drawn as the desktop draws the same file (straight alpha, palette transparency)',
            p.width === q.width && p.height === q.height && atRest.web.painted >= before.web.painted && off <= MostOff,
            `${(100 * off).toFixed(2)} % of its pixels off by more than ${Tolerance} (at most ${100 * MostOff} %), ` +
            `${p.width} x ${p.height} and ${q.width} x ${q.height}`);
    } finally {
      await context.close();
    }
  });

  await step('no picture missing', async () => {
    const context = await browser.createBrowserContext();
    try {
      const game = await openGame(context, url, phone);
      await game.page.evaluateOnNewDocument(slowDecoding, DecodeDelayMs);
      await game.page.evaluateOnNewDocument(watchPainting, ClearColour);
      await game.goto(url);
      await sleep(500);
      const first = await game.evaluate('[window.paintedFrames[0], window.paintedBeforeReady]');
      check('the loading screen stays until the first frame is painted, and that frame has its pictures',
            first[0] && first[0].loadingUp && first[0].clear === 0 && first[1] >= 1,
            `first painted frame ${JSON.stringify(first[0])}, ${first[1]} painted before the loading screen went`);
      await tap(game, 'PlayButton', { touch: true });
      await game.waitForPage('MainPage');
      const s = await game.waitFor((g) => g.game && g.game.movable && !g.game.busy, 'a settled board');
      await sleep(500);
      const frames = await game.evaluate('window.paintedFrames');
      const missing = frames.filter((f) => f.clear > 0).length;
      check('while the browser decodes slowly, no frame of the menu or the game page is painted with a picture missing',
            frames.length > 2 && missing === 0 && s.web.heldForPictures > 0,
            `${missing} of ${frames.length} painted frames show the clear colour; ${s.web.heldForPictures} frames ` +
            'held for pictures');
      await game.page.screenshot({ path: `${outDir}/phone-game-slow-decoding.png` });
    } finally {
      await context.close();
    }
  });
}
