// axe-core in the page: injects the engine (from the pinned npm package) and returns the
// serious and critical violations of the whole document, each as "rule: selector (message)".
const fs = require('fs');

const AXE_SOURCE = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const BLOCKING = ['serious', 'critical'];

// Contrast is judged on the settled look: a sheet still sliding in is partly transparent. Endless
// animations (the typing dots) never finish and are left running.
async function settleAnimations(page) {
  await page.evaluate(() => Promise.all(document.getAnimations()
    .filter((a) => a.effect && a.effect.getComputedTiming().iterations !== Infinity)
    .map((a) => a.finished.catch(() => {}))));
}

async function axeViolations(page) {
  await settleAnimations(page);
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(AXE_SOURCE);
  const found = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
  const out = [];
  for (const v of found.violations) {
    if (!BLOCKING.includes(v.impact)) continue;
    for (const n of v.nodes) {
      const why = (n.any[0] || n.all[0] || n.none[0] || {}).message || '';
      out.push(`${v.id}: ${n.target.join(' ')} (${why})`);
    }
  }
  return out;
}

module.exports = { axeViolations };
