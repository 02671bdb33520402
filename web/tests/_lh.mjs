import { launch } from './browser.mjs';
const url = process.argv[2];
// Lighthouse, mobile (its default: a mid-range phone on slow 4G, simulated), over a cold browser.
const lighthouseBrowser = await launch();
try {
  const { default: lighthouse } = await import('lighthouse');
  const port = Number(new URL(lighthouseBrowser.wsEndpoint()).port);
  const bounds = { performance: 90, accessibility: 100, 'best-practices': 100, seo: 100 };
  const { lhr } = await lighthouse(url, { port, output: 'json', logLevel: 'error', onlyCategories: Object.keys(bounds), throttlingMethod: process.env.LH_THROTTLING || 'simulate' });
  for (const [category, bound] of Object.entries(bounds)) {
    const score = Math.round(lhr.categories[category].score * 100);
    const failed = Object.values(lhr.audits).filter((a) => a.score !== null && a.score < 1 &&
      lhr.categories[category].auditRefs.some((r) => r.id === a.id && r.weight > 0)).map((a) => a.id);
    console.log(`Lighthouse ${lhr.categories[category].title}: ${score} | bound ${bound}` +
                (failed.length ? ` (short of full marks: ${failed.join(', ')})` : ''));
  }
  for (const id of ['largest-contentful-paint-element','errors-in-console','bootup-time','lcp-lazy-loaded','render-blocking-resources']) console.log(id, String(JSON.stringify(lhr.audits[id] && (lhr.audits[id].details || lhr.audits[id]))).slice(0, 900));
  const it = lhr.audits.metrics.details.items[0]; console.log('observed', it.observedLargestContentfulPaint, it.observedFirstContentfulPaint, 'sim', it.largestContentfulPaint);
  const m = (id) => lhr.audits[id].displayValue;
  console.log(`Lighthouse metrics: FCP ${m('first-contentful-paint')}, LCP ${m('largest-contentful-paint')}, ` +
              `TBT ${m('total-blocking-time')}, CLS ${m('cumulative-layout-shift')}, SI ${m('speed-index')}`);
} finally {
  await lighthouseBrowser.close();
}
