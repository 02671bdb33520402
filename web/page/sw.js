// The offline copy of one build of the game, taken whole when the worker installs: the page
// then starts from it at once, online or not, and never mixes files of two builds. A newer build
// is noticed in the background; its worker waits until the game takes it, at the menu.
const VERSION = '@VERSION@';
const CACHE = 'orbtangle-' + VERSION;
const FILES = @PRECACHE@;
// Files of this build that only some pages load (the 2x art): kept when the page has them.
const WHERE_DRAWN = @WHERE_DRAWN@;
// A look at the page online, for a newer build, gives up after this long (a network that
// accepts and never answers must not hold anything).
const LOOK_MS = 3000;

self.addEventListener('install', (event) => {
  // The hashed files come from the browser's cache when the page has just loaded them; the page
  // itself is checked to be of this build.
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    await cache.addAll(FILES.filter((file) => file !== './'));
    await Promise.all(WHERE_DRAWN.map(async (file) => {
      const loaded = await fetch(file, { cache: 'only-if-cached', mode: 'same-origin' }).catch(() => null);
      if (loaded && loaded.ok) await cache.put(file, loaded);
    }));
    const page = await fetch('./', { cache: 'no-cache' });
    const text = await page.clone().text();
    if (!page.ok || !text.includes(VERSION)) throw new Error('the page is of another build');
    await cache.put('./', page);
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith('orbtangle') && name !== CACHE).map((name) => caches.delete(name)))));
});

// The page asks for the waiting build when it can take it.
self.addEventListener('message', (event) => {
  if (event.data === 'take-update') self.skipWaiting();
});

// A newer page online means a newer worker: the browser is asked to fetch it.
async function lookForNewerBuild() {
  const stop = new AbortController();
  const timer = setTimeout(() => stop.abort(), LOOK_MS);
  try {
    const page = await fetch('./', { cache: 'no-cache', signal: stop.signal });
    if (page.ok && !(await page.text()).includes(VERSION)) await self.registration.update();
  } catch {
    // Offline or too slow: the next start looks again.
  } finally {
    clearTimeout(timer);
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.waitUntil(lookForNewerBuild());
    event.respondWith(caches.open(CACHE).then((cache) => cache.match('./')).then((kept) => kept || fetch(request)));
    return;
  }
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    const fetched = await fetch(request);
    if (fetched.ok && WHERE_DRAWN.some((file) => url.pathname.endsWith('/' + file))) await cache.put(request, fetched.clone());
    return fetched;
  }));
});
