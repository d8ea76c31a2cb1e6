// A missing or malformed signing identity stops the build with a message naming the fault; it
// never yields a package.
const { test, expect, useTestIdentity } = require('./harness');
const { makeIdentity } = require('../apk/tools');

const other = makeIdentity().json;
const b64 = (s) => Buffer.from(s, 'latin1').toString('base64');

test.beforeEach(({ page }) => useTestIdentity(page));

// [change to APK_C, expected message]; null removes the field.
const CASES = [
  [{ p: 'zz' + 'a'.repeat(254) }, 'השדה p בזהות החתימה אינו הקסדצימלי תקין'],
  [{ q: 'a'.repeat(300) }, 'השדה q בזהות החתימה אינו הקסדצימלי תקין'],
  [{ dq: '0x12' }, 'השדה dq בזהות החתימה אינו הקסדצימלי תקין'],
  [{ dp: '' }, 'בזהות החתימה חסר השדה dp'],
  [{ qinv: null }, 'בזהות החתימה חסר השדה qinv'],
  [{ dp: 12345 }, 'בזהות החתימה חסר השדה dp'],
  [{ cert: '!!not base64!!' }, 'השדה cert בזהות החתימה אינו base64 תקין'],
  [{ serial: 'abcde' }, 'השדה serial בזהות החתימה אינו base64 תקין'],
  [{ cert: b64('0\x82\x02\xb1 short') }, 'התעודה בזהות החתימה פגומה'],
  [{ issuer: b64('0\x0f1\x0d0\x0b\x06\x03U\x04\x03\x0c\x04Else') }, 'השדה issuer בזהות החתימה אינו תואם את התעודה'],
  [{ serial: other.serial }, 'השדה serial בזהות החתימה אינו תואם את התעודה'],
  [{ p: other.p, q: other.q }, 'מפתח החתימה אינו תואם את התעודה'],
  [{ cert: other.cert, issuer: other.issuer, serial: other.serial }, 'מפתח החתימה אינו תואם את התעודה'],
  [{ dp: other.dp }, 'החתימה אינה מתאמתת מול התעודה שבזהות החתימה'],
  [{ qinv: other.qinv }, 'החתימה אינה מתאמתת מול התעודה שבזהות החתימה'],
];

test('each malformed or mismatched field fails the build with its own message', async ({ page }) => {
  const results = await page.evaluate((cases) => {
    const saved = Object.assign({}, APK_C);
    return cases.map(([change]) => {
      for (const k of Object.keys(saved)) APK_C[k] = saved[k];
      for (const [k, v] of Object.entries(change)) {
        if (v === null) delete APK_C[k];
        else APK_C[k] = v;
      }
      try {
        return { built: buildApk('<p>x</p>', 'x').length };
      } catch (e) {
        return { error: e.message };
      }
    });
  }, CASES);
  results.forEach((r, i) => expect(r, JSON.stringify(CASES[i][0]).slice(0, 80)).toEqual({ error: CASES[i][1] }));
});

test('the identity is read at each build, so a repaired one builds again', async ({ page }) => {
  const out = await page.evaluate(() => {
    const p = APK_C.p;
    APK_C.p = 'nothex';
    let first;
    try {
      buildApk('<p>x</p>', 'x');
    } catch (e) {
      first = e.message;
    }
    APK_C.p = p;
    return { first, second: buildApk('<p>x</p>', 'x').length };
  });
  expect(out.first).toBe('השדה p בזהות החתימה אינו הקסדצימלי תקין');
  expect(out.second).toBeGreaterThan(3000);
});

test('with no identity in use the build says so', async ({ page }) => {
  const error = await page.evaluate(() => {
    apkUseIdentity(null);
    try {
      buildApk('<p>x</p>', 'x');
      return null;
    } catch (e) {
      return e.message;
    }
  });
  expect(error).toBe('לא הוגדרה זהות חתימה לבניית APK');
});
