// Fakes of Google's public interfaces for the sign-in and mail tests, served to the page by
// request interception at the addresses in the page's SETTINGS: the identity library (a script
// with the OAuth 2 token client and revocation), the user-info service and the Gmail label.

const CORS = {
  'access-control-allow-origin': '*',
  'access-control-allow-headers': '*',
  'access-control-allow-methods': 'GET, OPTIONS',
};

async function googleSettings(page) {
  return page.evaluate(() => ({
    accounts: SETTINGS.googleAccounts,
    userInfo: SETTINGS.googleUserInfo,
    gmail: SETTINGS.gmailApi,
    scope: SETTINGS.gmailReadScope,
  }));
}

// The identity library's script. `behaviour` decides what the token client does:
//   { answers: [<token answer> | { fail: <error object> }, ...] } answers each request in turn
//   (the last repeats; `fail` goes to the error callback), or { throws: '<message>' } makes creating the client throw.
// The page records in window.gsiLog: `clients` (each client's settings without the callbacks),
// `requests` (token requests made) and `revoked` (tokens given to revoke).
function identityScript(behaviour) {
  return `(() => {
  const behaviour = ${JSON.stringify(behaviour)};
  const log = window.gsiLog = { clients: [], requests: 0, revoked: [] };
  window.google = { accounts: { oauth2: {
    initTokenClient(config) {
      if (behaviour.throws) throw new Error(behaviour.throws);
      const { callback, error_callback, ...settings } = config;
      log.clients.push(settings);
      return {
        requestAccessToken() {
          const answers = behaviour.answers || [];
          const answer = answers[Math.min(log.requests, answers.length - 1)] || {};
          log.requests += 1;
          setTimeout(() => ('fail' in answer ? error_callback(answer.fail) : callback(answer)), 0);
        },
      };
    },
    revoke(token, done) {
      log.revoked.push(token);
      setTimeout(() => done && done({ successful: true }), 0);
    },
  } } };
})();`;
}

// Serves the identity library with `behaviour` (see identityScript), or fails every load when
// `behaviour.unreachable`. Resolves to { loads }: the number of script requests so far.
async function fakeIdentity(page, behaviour) {
  const { accounts } = await googleSettings(page);
  const seen = { loads: 0 };
  await page.route(`${accounts}/**`, async (route) => {
    seen.loads += 1;
    if (behaviour.unreachable) {
      await route.abort('connectionrefused');
      return;
    }
    await route.fulfill({
      status: 200,
      headers: { 'content-type': 'text/javascript' },
      body: identityScript(behaviour),
    });
  });
  return seen;
}

// Answers every request under `base` with `reply(call, n)`, which returns { status, json } or
// { status, raw } (body text), or { abort: '<Playwright error code>' }. Resolves to the recorded
// calls { method, url, authorization }.
async function fakeJson(page, base, reply) {
  const calls = [];
  await page.route(`${base}/**`, async (route) => {
    const req = route.request();
    if (req.method() === 'OPTIONS') {
      await route.fulfill({ status: 204, headers: CORS });
      return;
    }
    const headers = await req.allHeaders();
    calls.push({ method: req.method(), url: req.url(), authorization: headers.authorization });
    const r = (await reply(calls[calls.length - 1], calls.length)) || {};
    if (r.abort) {
      await route.abort(r.abort);
      return;
    }
    await route.fulfill({
      status: r.status || 200,
      headers: { ...CORS, 'content-type': 'application/json' },
      body: r.raw !== undefined ? r.raw : JSON.stringify(r.json === undefined ? {} : r.json),
    });
  });
  return calls;
}

async function fakeUserInfo(page, reply) {
  return fakeJson(page, (await googleSettings(page)).userInfo, reply);
}

async function fakeGmail(page, reply) {
  return fakeJson(page, (await googleSettings(page)).gmail, reply);
}

// Drives the page's sign-in dialog as a user would: whenever it opens, the id it proposes is
// kept in window.signInProposals, `clientId` is typed in and the sign-in button pressed (null:
// the dialog is closed instead). Every outcome the dialog shows, error or verified account, is
// kept in window.signInLines, and the dialog is closed after it, as a user would.
async function driveSignIn(page, clientId) {
  await page.evaluate((id) => {
    const WAITING = 'ממתין לחלון ההתחברות של Google…';
    const dialog = document.getElementById('signIn');
    window.signInProposals = [];
    window.signInLines = [];
    new MutationObserver(() => {
      if (!dialog.open) return;
      const field = document.getElementById('signInClient');
      window.signInProposals.push(field.value);
      if (id === null) {
        dialog.close();
        return;
      }
      field.value = id;
      document.getElementById('signInGo').click();
    }).observe(dialog, { attributes: true, attributeFilter: ['open'] });
    for (const line of ['signInError', 'signInStatus']) {
      const el = document.getElementById(line);
      new MutationObserver(() => {
        const t = el.textContent;
        if (!t || t === WAITING) return;
        window.signInLines.push(t);
        if (dialog.open) dialog.close();
      }).observe(el, { childList: true, characterData: true, subtree: true });
    }
  }, clientId);
}

// The outcomes the sign-in dialog showed so far.
function signInLines(page) {
  return page.evaluate(() => window.signInLines);
}

module.exports = {
  googleSettings, fakeIdentity, fakeUserInfo, fakeGmail, driveSignIn, signInLines,
};
