// The Google account: the sign-in dialog with the user's client id, the mail section of the
// updates tab in its three states, the unread check and the disconnect. Google's identity
// library, user-info service and Gmail are fakes served at their configured addresses.
const { test, expect, seed } = require('./harness');
const {
  googleSettings, fakeIdentity, fakeUserInfo, fakeGmail, driveSignIn, signInLines,
} = require('./google-fakes');

const CONNECT = 'חיבור / החלפת חשבון Google';
const DISCONNECT = 'ניתוק חשבון';
const UNREAD = 'בדיקת הודעות שלא נקראו';
const NOT_CONNECTED = 'חשבון Google אינו מחובר';
const PROFILE = { email: 'dana@example.com', name: 'Dana' };

const json = (v) => JSON.stringify(v);
// A client id of the form the console gives.
const CLIENT = '123456789012-client1.apps.googleusercontent.com';
const stored = (page, key) => page.evaluate((k) => localStorage.getItem(k), key);

// The mail section as shown: the status line and the feature buttons that follow it.
async function mailSection(page) {
  return page.$$eval('#list > .mailItem, #list > .featureButton', (els) => els.map((e) => e.textContent));
}

async function openUpdates(page) {
  await page.click('#navUpd');
  await expect(page.locator('#list > .mailItem')).toHaveCount(1);
}

// Signs in from the mail section; resolves once the dialog showed an outcome.
async function signIn(page) {
  await openUpdates(page);
  await page.getByRole('button', { name: CONNECT }).click();
  await expect.poll(async () => (await signInLines(page)).length).toBeGreaterThan(0);
}

test.beforeEach(async ({ page }) => {
  await seed(page, {});
});

test.describe('sign-in', () => {
  test('a success asks with the origin, requests the token as configured, keeps the profile and shows it', async ({ page, pageErrors }) => {
    await driveSignIn(page, '  ' + CLIENT + '  ');
    const lib = await fakeIdentity(page, { answers: [{ access_token: 'tok-1', expires_in: 3599 }] });
    const info = await fakeUserInfo(page, () => ({ json: { ...PROFILE, sub: '42' } }));
    const google = await googleSettings(page);
    await signIn(page);

    // The dialog names the address to register and proposed nothing the first time.
    await expect(page.locator('#signInOrigin')).toHaveText('http://127.0.0.1:43871');
    expect(await page.evaluate(() => window.signInProposals)).toEqual(['']);
    expect(await signInLines(page)).toEqual(['חשבון אומת: dana@example.com']);
    expect(lib.loads).toBe(1);
    expect(await page.evaluate(() => window.gsiLog.clients)).toEqual([{
      client_id: CLIENT, scope: 'openid email profile ' + google.scope, prompt: 'select_account',
    }]);
    expect(info).toEqual([{ method: 'GET', url: google.userInfo + '/v1/userinfo', authorization: 'Bearer tok-1' }]);
    expect(await stored(page, 'google_client')).toBe(json(CLIENT));
    expect(JSON.parse(await stored(page, 'google_profile'))).toEqual(PROFILE);
    expect(await page.evaluate(() => googleToken)).toBe('tok-1');
    // On the updates tab the list is drawn again at once.
    await expect.poll(() => mailSection(page))
      .toEqual(['חשבון מחובר: dana@example.com', CONNECT, DISCONNECT, UNREAD]);

    // A second sign-in proposes the stored id and reuses the loaded library.
    await page.getByRole('button', { name: CONNECT }).click();
    await expect.poll(async () => (await signInLines(page)).length).toBe(2);
    expect(await page.evaluate(() => window.signInProposals)).toEqual(['', CLIENT]);
    expect(lib.loads).toBe(1);
    expect(pageErrors).toEqual([]);
  });

  const REFUSED_IDS = [
    ['a closed dialog', null, []],
    ['an empty id', '   ', ['יש להדביק את מזהה הלקוח.']],
    ['an id not of a client id\'s form', 'client-1', [/^זה אינו מזהה לקוח/]],
    ['a secret pasted for an id', 'GOCSPX-abcdefghijklmnop', [/^זה אינו מזהה לקוח/]],
  ];
  for (const [name, answer, lines] of REFUSED_IDS) {
    test(`${name} stores nothing and loads nothing`, async ({ page }) => {
      await driveSignIn(page, answer);
      const lib = await fakeIdentity(page, { answers: [{ access_token: 'tok-1' }] });
      await openUpdates(page);
      await page.getByRole('button', { name: CONNECT }).click();
      await expect.poll(() => page.evaluate(() => window.signInProposals.length)).toBe(1);
      await page.waitForTimeout(200);
      const shown = await signInLines(page);
      expect(shown).toHaveLength(lines.length);
      lines.forEach((l, i) => expect(shown[i]).toMatch(l));
      expect(lib.loads).toBe(0);
      expect(await stored(page, 'google_client')).toBeNull();
      expect(await stored(page, 'google_profile')).toBeNull();
    });
  }

  test('the dialog explains the client id and uses no browser prompt or alert', async ({ page }) => {
    const browserDialogs = [];
    page.on('dialog', (d) => {
      browserDialogs.push(d.type());
      d.dismiss();
    });
    await openUpdates(page);
    await page.getByRole('button', { name: CONNECT }).click();
    await expect(page.locator('#signIn')).toHaveJSProperty('open', true);
    await expect(page.locator('#signIn')).toContainText('מזהה לקוח (OAuth Client ID)');
    await expect(page.locator('#signIn')).toContainText('Authorised JavaScript origins');
    await expect(page.locator('#signInClient')).toBeFocused();
    await page.keyboard.type('nonsense');
    await page.keyboard.press('Enter');
    await expect(page.locator('#signInError')).toHaveText(/^זה אינו מזהה לקוח/);
    await expect(page.locator('#signIn')).toHaveJSProperty('open', true);
    await page.click('#signInClose');
    await expect(page.locator('#signIn')).toHaveJSProperty('open', false);
    expect(browserDialogs).toEqual([]);
  });

  test('a token answer without a token shows its description, else its code, else the fallback', async ({ page, pageErrors }) => {
    await driveSignIn(page, CLIENT);
    const lib = await fakeIdentity(page, {
      answers: [
        { error: 'access_denied', error_description: 'The user denied access' },
        { error: 'access_denied' },
        { expires_in: 3599 },
        { access_token: '' },
      ],
    });
    const info = await fakeUserInfo(page, () => ({ json: PROFILE }));
    await openUpdates(page);
    for (let n = 1; n <= 4; n++) {
      await page.getByRole('button', { name: CONNECT }).click();
      await expect.poll(async () => (await signInLines(page)).length).toBe(n);
    }
    expect(await signInLines(page)).toEqual(['The user denied access', 'access_denied', 'החיבור נכשל', 'החיבור נכשל']);
    expect(lib.loads).toBe(1);
    expect(info).toEqual([]);
    expect(await stored(page, 'google_profile')).toBeNull();
    expect(await page.evaluate(() => googleToken)).toBe('');
    expect(pageErrors).toEqual([]);
  });

  test('the sign-in window failing or closing shows the error type, else the fallback', async ({ page }) => {
    await driveSignIn(page, CLIENT);
    await fakeIdentity(page, {
      answers: [{ fail: { type: 'popup_closed', message: 'Popup window closed' } }, { fail: {} }],
    });
    await openUpdates(page);
    for (let n = 1; n <= 2; n++) {
      await page.getByRole('button', { name: CONNECT }).click();
      await expect.poll(async () => (await signInLines(page)).length).toBe(n);
    }
    expect(await signInLines(page)).toEqual(['popup_closed', 'החיבור נכשל']);
    expect(await stored(page, 'google_profile')).toBeNull();
  });

  test('a library that throws has its message shown', async ({ page, pageErrors }) => {
    await driveSignIn(page, CLIENT);
    await fakeIdentity(page, { throws: 'Missing required parameter client_id.' });
    await signIn(page);
    expect(await signInLines(page)).toEqual(['Missing required parameter client_id.']);
    expect(pageErrors).toEqual([]);
  });

  test('a library that does not load is reported, keeps the client id, and is tried afresh next time', async ({ page }) => {
    await driveSignIn(page, CLIENT);
    const lib = await fakeIdentity(page, { unreachable: true });
    await signIn(page);
    expect(await signInLines(page)).toEqual(['לא ניתן לטעון את שירות Google']);
    expect(await stored(page, 'google_client')).toBe(json(CLIENT));
    await page.getByRole('button', { name: CONNECT }).click();
    await expect.poll(async () => (await signInLines(page)).length).toBe(2);
    expect(lib.loads).toBe(2);
    expect(await page.locator('head script').count()).toBe(0);
  });

  test('a success while another tab is shown leaves the list; the updates tab shows it later', async ({ page }) => {
    await driveSignIn(page, CLIENT);
    await fakeIdentity(page, { answers: [{ access_token: 'tok-1' }] });
    await fakeUserInfo(page, () => ({ json: PROFILE }));
    await page.click('#navCalls');
    // A redraw would put new rows in place of the ones marked here.
    await page.evaluate(() => { window.shownRows = [...$('list').children]; });
    await page.evaluate(() => googleConnect());
    await expect.poll(() => signInLines(page)).toEqual(['חשבון אומת: dana@example.com']);
    expect(await page.evaluate(() => window.shownRows.length > 0 &&
      window.shownRows.every((r, i) => $('list').children[i] === r))).toBe(true);
    await openUpdates(page);
    expect(await mailSection(page)).toEqual(['חשבון מחובר: dana@example.com', CONNECT, DISCONNECT, UNREAD]);
  });

  test('the setup dialog\'s Google button signs in and the dialog stays open', async ({ page }) => {
    await driveSignIn(page, CLIENT);
    await fakeIdentity(page, { answers: [{ access_token: 'tok-1' }] });
    await fakeUserInfo(page, () => ({ json: PROFILE }));
    await page.click('#openPerm');
    await page.click('#setup [data-action="google"]');
    await expect.poll(() => signInLines(page)).toEqual(['חשבון אומת: dana@example.com']);
    await expect(page.locator('#setup')).toHaveJSProperty('open', true);
    expect(JSON.parse(await stored(page, 'google_profile'))).toEqual(PROFILE);
  });
});

test.describe('user-info answers', () => {
  const CASES = [
    ['a refused token', { status: 401, json: { error: 'invalid_token' } }, 'אימות נכשל'],
    ['text that is not JSON', { raw: '<html>oops</html>' }, 'אימות נכשל'],
    ['JSON that is not an object', { raw: '"dana@example.com"' }, 'אימות נכשל'],
    ['an answer without an email', { json: { name: 'Dana', sub: '42' } }, 'אימות נכשל'],
    ['an email that is not text', { json: { email: ['dana@example.com'], name: 'Dana' } }, 'אימות נכשל'],
    ['a network failure', { abort: 'connectionrefused' }, 'Failed to fetch'],
  ];
  for (const [name, reply, alerted] of CASES) {
    test(`${name} shows "${alerted}" and keeps the earlier profile`, async ({ page, pageErrors }) => {
      await seed(page, { google_profile: json({ email: 'old@example.com', name: 'Old' }) });
      await driveSignIn(page, CLIENT);
      await fakeIdentity(page, { answers: [{ access_token: 'tok-1' }] });
      await fakeUserInfo(page, () => reply);
      await signIn(page);
      expect(await signInLines(page)).toEqual([alerted]);
      expect(JSON.parse(await stored(page, 'google_profile'))).toEqual({ email: 'old@example.com', name: 'Old' });
      expect(await page.evaluate(() => googleToken)).toBe('');
      expect(pageErrors).toEqual([]);
    });
  }

  test('markup in the name and email is kept and shown as text; a missing name is empty', async ({ page, pageErrors }) => {
    const email = '<img src=x onerror="window.hacked=1">@example.com';
    await driveSignIn(page, CLIENT);
    await fakeIdentity(page, { answers: [{ access_token: 'tok-1' }, { access_token: 'tok-2' }] });
    await fakeUserInfo(page, (_, n) => ({ json: n === 1 ? { email, name: '<b>Dana</b>' } : { email } }));
    await signIn(page);
    expect(await signInLines(page)).toEqual(['חשבון אומת: ' + email]);
    expect(JSON.parse(await stored(page, 'google_profile'))).toEqual({ email, name: '<b>Dana</b>' });
    await expect(page.locator('#list > .mailItem')).toHaveText('חשבון מחובר: ' + email);
    expect(await page.locator('#list img[src="x"], #list b:text("Dana")').count()).toBe(0);
    await page.getByRole('button', { name: CONNECT }).click();
    await expect.poll(async () => (await signInLines(page)).length).toBe(2);
    expect(JSON.parse(await stored(page, 'google_profile'))).toEqual({ email, name: '' });
    expect(await page.evaluate(() => window.hacked)).toBeUndefined();
    expect(pageErrors).toEqual([]);
  });
});

test.describe('mail section', () => {
  test('without a profile it offers only the sign-in', async ({ page }) => {
    // A build that names the forum's site, so the forum row follows the section.
    await page.evaluate(() => { SETTINGS.forumSite = 'https://meridot.test'; });
    await openUpdates(page);
    expect(await mailSection(page)).toEqual([NOT_CONNECTED, CONNECT]);
    // Between the news rail and the forum row.
    const order = await page.$$eval('#list > *', (els) => els.map((e) => e.className));
    expect(order).toEqual(['newsStrip', 'mailItem', 'featureButton', 'row']);
  });

  for (const [name, value] of [['not JSON', '{oops'], ['without an email', json({ name: 'Dana' })], ['a string', json('dana@example.com')]]) {
    test(`a stored profile that is ${name} counts as none`, async ({ page, pageErrors }) => {
      await seed(page, { google_profile: value });
      await openUpdates(page);
      expect(await mailSection(page)).toEqual([NOT_CONNECTED, CONNECT]);
      expect(pageErrors).toEqual([]);
    });
  }

  test('after a reload it asks for re-approval and offers no unread check', async ({ page }) => {
    await seed(page, { google_profile: json(PROFILE), google_client: json(CLIENT) });
    await openUpdates(page);
    expect(await mailSection(page))
      .toEqual(['חשבון קודם (נדרש אישור מחדש): dana@example.com', CONNECT, DISCONNECT]);
  });

  test('disconnecting without a token forgets the profile with no call to Google', async ({ page }) => {
    await seed(page, { google_profile: json(PROFILE), google_client: json(CLIENT) });
    const lib = await fakeIdentity(page, { answers: [{ access_token: 'tok-1' }] });
    await openUpdates(page);
    await page.getByRole('button', { name: DISCONNECT }).click();
    expect(await mailSection(page)).toEqual([NOT_CONNECTED, CONNECT]);
    expect(await stored(page, 'google_profile')).toBe('null');
    expect(await stored(page, 'google_client')).toBe(json(CLIENT));
    await page.waitForTimeout(200);
    expect(lib.loads).toBe(0);
  });

  test('disconnecting with a token revokes it and forgets token and profile', async ({ page }) => {
    await driveSignIn(page, CLIENT);
    await fakeIdentity(page, { answers: [{ access_token: 'tok-1' }] });
    await fakeUserInfo(page, () => ({ json: PROFILE }));
    await signIn(page);
    await page.getByRole('button', { name: DISCONNECT }).click();
    expect(await mailSection(page)).toEqual([NOT_CONNECTED, CONNECT]);
    expect(await page.evaluate(() => [window.gsiLog.revoked, googleToken])).toEqual([['tok-1'], '']);
    expect(await stored(page, 'google_profile')).toBe('null');
  });

  test('a disconnect while the user info is on its way wins over the late answer', async ({ page }) => {
    await seed(page, { google_profile: json(PROFILE) });
    await driveSignIn(page, CLIENT);
    await fakeIdentity(page, { answers: [{ access_token: 'tok-1' }] });
    let release;
    const held = new Promise((r) => { release = r; });
    await fakeUserInfo(page, async () => { await held; return { json: { email: 'late@example.com' } }; });
    await openUpdates(page);
    await page.getByRole('button', { name: CONNECT }).click();
    await expect.poll(() => page.evaluate(() => googleToken)).toBe('tok-1');
    await page.click('#signInClose');
    await page.getByRole('button', { name: DISCONNECT }).click();
    release();
    await page.waitForTimeout(300);
    expect(await signInLines(page)).toEqual([]);
    expect(await stored(page, 'google_profile')).toBe('null');
    expect(await mailSection(page)).toEqual([NOT_CONNECTED, CONNECT]);
  });

  const UNREAD_CASES = [
    ['a count', { json: { id: 'UNREAD', messagesUnread: 7, messagesTotal: 7 } }, 'הודעות שלא נקראו: 7'],
    ['no unread mail', { json: { id: 'UNREAD', messagesUnread: 0 } }, 'הודעות שלא נקראו: 0'],
    ['an expired token', { status: 401, json: { error: { code: 401 } } }, 'יש לאשר את החיבור מחדש או להפעיל Gmail API'],
    ['Gmail API not enabled', { status: 403, json: { error: { code: 403 } } }, 'יש לאשר את החיבור מחדש או להפעיל Gmail API'],
    ['text that is not JSON', { raw: 'not json' }, 'לא ניתן לקרוא את תשובת Gmail'],
    ['an answer without the count', { json: { id: 'UNREAD' } }, 'לא ניתן לקרוא את תשובת Gmail'],
    ['a count that is markup', { json: { messagesUnread: '<b>5</b>' } }, 'לא ניתן לקרוא את תשובת Gmail'],
    ['a network failure', { abort: 'connectionrefused' }, 'Failed to fetch'],
  ];
  for (const [name, reply, line] of UNREAD_CASES) {
    test(`the unread check with ${name} shows "${line}"`, async ({ page, pageErrors }) => {
      await driveSignIn(page, CLIENT);
      await fakeIdentity(page, { answers: [{ access_token: 'tok-1' }] });
      await fakeUserInfo(page, () => ({ json: PROFILE }));
      const gmail = await fakeGmail(page, () => reply);
      const google = await googleSettings(page);
      await signIn(page);
      await page.getByRole('button', { name: UNREAD }).click();
      await expect(page.locator('#list > .mailItem')).toHaveText(line);
      expect(gmail.map((c) => [c.url, c.authorization]))
        .toEqual([[google.gmail + '/gmail/v1/users/me/labels/UNREAD', 'Bearer tok-1']]);
      expect(await signInLines(page)).toEqual(['חשבון אומת: dana@example.com']);
      expect(pageErrors).toEqual([]);
    });
  }
});
