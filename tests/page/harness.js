// Shared fixtures of the page tests. `page` is a fresh browser context (its own local storage and
// IndexedDB) already showing the app. Requests that leave the loopback host are aborted unless a
// test routes them itself: routes a test adds later take precedence over this catch-all.
const base = require('@playwright/test');
const { APP } = require('./support/host');
const { testIdentity } = require('../apk/tools');

// The host, and the AI services' stand-ins that the page tests' build talks to
// (support/ai-stand-ins.js).
const LOOPBACK = /^(https?|wss?):\/\/127\.0\.0\.1:(43871|4782[1-4])\//;

function isOutside(url) {
  const s = url.toString();
  return !LOOPBACK.test(s) && !/^(data|blob|about|chrome|devtools):/.test(s);
}

const test = base.test.extend({
  // Errors thrown out of the page's code (event handlers included) are collected here; a test
  // that expects none ends with `expect(pageErrors).toEqual([])`.
  pageErrors: async ({}, use) => {
    await use([]);
  },
  // What the browser reports as blocked by a page's content policy. The page must work within
  // its policy, so every test ends with none; a test that provokes one takes it out itself.
  policyViolations: async ({}, use) => {
    const violations = [];
    await use(violations);
    base.expect(violations, 'content policy violations').toEqual([]);
  },
  page: async ({ context, pageErrors, policyViolations }, use) => {
    await use(await openApp(context, pageErrors, policyViolations));
  },
});

const POLICY_REPORT = /Content Security Policy/;

// A new page of `context` showing the app, with requests that leave the loopback host aborted,
// errors thrown out of the page's code collected in `pageErrors` and the policy's reports in
// `policyViolations`.
async function openApp(context, pageErrors, policyViolations = []) {
  await context.route(isOutside, (route) => route.abort('blockedbyclient'));
  const page = await context.newPage();
  page.on('pageerror', (err) => pageErrors.push(String(err && err.stack || err)));
  page.on('console', (msg) => {
    if (POLICY_REPORT.test(msg.text())) policyViolations.push(msg.text());
  });
  await page.goto(APP);
  return page;
}

// Replaces local storage with `entries` (raw stored text, the setup dialog already offered) and
// reloads the app.
async function seed(page, entries) {
  await page.evaluate((e) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(e)) localStorage.setItem(k, v);
  }, { asked_windows35: 'true', ...entries });
  await page.reload();
}

// Puts the tests' signing identity (made with openssl, tests/apk/make-identity.sh) in use for the
// package builder of `page`, as the page does with the identity it keeps.
async function useTestIdentity(page) {
  await page.evaluate((record) => apkUseIdentity(record), testIdentity());
}

module.exports = { test, expect: base.expect, APP, seed, openApp, useTestIdentity };
