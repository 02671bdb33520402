// The web build's memory on a phone of pixel ratio 3 (390 x 844 CSS pixels, so the design drawn
// at 3.5 times from the 2x art), at play for a while: the WebAssembly heap (the linear memory the
// page has grown to, which never shrinks: its peak) and the JavaScript heap in use, each at its
// highest sample, once a second. Given an older build's page too, both play in the same run and
// x_before is this page's peak over the older one's: the web's share of the desktop's saving,
// whose own ratio (memory_bench's peak now over the older build's) is the bound, given as
// ORBTANGLE_DESKTOP_RATIO.
//   node bench/web_memory.mjs URL [SECONDS [BEFORE_URL]]   (pages of scripts/web.sh; 60 s by default)
import { launch, openGame, phone, playHint, sleep, tap } from '../web/tests/browser.mjs';

const url = process.argv[2] || 'http://127.0.0.1:8600/';
const seconds = Number(process.argv[3] || 60);
const beforeUrl = process.argv[4];
const desktopRatio = process.env.ORBTANGLE_DESKTOP_RATIO;
const megabytes = (bytes) => bytes / (1024 * 1024);

// Every WebAssembly memory the page makes or is given by an instance, kept as it appears: the
// game's heap, found without a hook of the game's own.
const watchMemories = () => {
  const memories = (window.wasmMemoriesSeen = []);
  const keep = (result) => {
    const instance = result.instance || result;
    for (const value of Object.values(instance.exports || {})) {
      if (value instanceof WebAssembly.Memory && !memories.includes(value)) memories.push(value);
    }
    return result;
  };
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    WebAssembly[name] = (...args) => original.apply(WebAssembly, args).then(keep);
  }
  const Made = WebAssembly.Memory;
  WebAssembly.Memory = new Proxy(Made, {
    construct(target, args) {
      const memory = new target(...args);
      memories.push(memory);
      return memory;
    },
  });
};

async function wasmHeapBytes(game) {
  return game.evaluate('window.wasmMemoriesSeen.reduce((sum, m) => sum + m.buffer.byteLength, 0)');
}

async function sample(game) {
  const { usedSize } = await game.cdp.send('Runtime.getHeapUsage');
  return { wasm: await wasmHeapBytes(game), js: usedSize };
}

// One page played for `seconds`: its heaps on the menu and at their peaks.
async function measure(address) {
  const browser = await launch();
  try {
    const game = await openGame(browser, address, phone);
    await game.page.evaluateOnNewDocument(watchMemories);
    await game.goto(address);
    const menu = await sample(game);
    const peak = { ...menu };
    const started = Date.now();
    const keep = (s, where) => {
      // Each step of the heap's growth, when and where: what made it grow.
      if (s.wasm > peak.wasm) console.log(`grew_to_MB ${megabytes(s.wasm).toFixed(2)} at ${((Date.now() - started) / 1000).toFixed(1)} s on ${where}`);
      peak.wasm = Math.max(peak.wasm, s.wasm);
      peak.js = Math.max(peak.js, s.js);
    };
    await tap(game, 'PlayButton');
    const end = Date.now() + seconds * 1000;
    let moves = 0, nextSample = 0;
    while (Date.now() < end) {
      const s = await game.state().catch(() => null);
      if (Date.now() >= nextSample) {
        keep(await sample(game), s && s.page);
        nextSample = Date.now() + 1000;
      }
      if (s && s.game && s.game.movable && !s.game.busy && !s.game.gamepause) {
        await playHint(game).then(() => moves++).catch(() => {});
      } else if (s && (s.page !== 'MainPage' || s.windows.length > 0)) {
        // A level's end (its window over the game page) or a menu: on to the next level or game.
        for (const name of ['Next', 'Again', 'PlayButton', 'Resume']) {
          if (await game.control(name)) {
            await tap(game, name).catch(() => {});
            break;
          }
        }
        await sleep(200);
      } else {
        await sleep(50);
      }
    }
    keep(await sample(game), 'the end');
    return {
      moves,
      menu_wasm_heap_MB: megabytes(menu.wasm), menu_js_heap_MB: megabytes(menu.js),
      peak_wasm_heap_MB: megabytes(peak.wasm), peak_js_heap_MB: megabytes(peak.js),
      peak_heap_MB: megabytes(peak.wasm + peak.js),
    };
  } finally {
    await browser.close();
  }
}

const figures = { seconds, ...(await measure(url)) };
if (beforeUrl) {
  for (const [name, value] of Object.entries(await measure(beforeUrl))) figures['before_' + name] = value;
  figures.x_before = figures.peak_heap_MB / figures.before_peak_heap_MB;
  if (desktopRatio) figures.bound_x_before = Number(desktopRatio);
}
for (const [name, value] of Object.entries(figures)) {
  console.log(`${name} ${typeof value === 'number' && !Number.isInteger(value) ? value.toFixed(2) : value}`);
}
