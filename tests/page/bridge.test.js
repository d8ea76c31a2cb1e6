// The desktop's native bridge: the answer of every kind of action, the news branch's effect and
// the three window callbacks.
const { test, expect, seed } = require('./harness');

test('nativeAction answers the desktop table', async ({ page }) => {
  await seed(page, {});
  const cases = [
    ['news:gizra', 'ok'],
    ['news:nope', ''],
    ['news:', ''],
    ['news:KORE', ''],
    ['listApps', '[]'],
    ['listApps:x', ''],
    ['contacts:דני', '[]'],
    ['contacts:', '[]'],
    ['listen now', ''],
    ['call:+972501234567', ''],
    ['dial:0501234567', ''],
    ['brightness:50', ''],
    ['volume:0', ''],
    ['screen:home', ''],
    ['filePick', ''],
    ['wifi', ''],
    ['', ''],
  ];
  const answers = await page.evaluate((list) => list.map(([a]) => nativeAction(a)), cases);
  expect(answers).toEqual(cases.map(([, want]) => want));
  expect(await page.evaluate(() => [nativeAction(null), nativeAction(undefined)])).toEqual(['', '']);
});

test('news:<id> opens that channel; an unknown id leaves the frame as it was', async ({ page }) => {
  await seed(page, {});
  await page.evaluate(() => nativeAction('news:cat'));
  await expect(page.locator('#updView')).toHaveClass(/\bon\b/);
  await expect(page.locator('#updFrame iframe')).toHaveAttribute('src', 'news.html#cat');
  await expect(page.locator('#updFrame iframe')).toHaveAttribute('title', 'החתול השחור');
  expect(await page.evaluate(() => nativeAction('news:unknown'))).toBe('');
  await expect(page.locator('#updFrame iframe')).toHaveAttribute('src', 'news.html#cat');
  expect(await page.evaluate(() => nativeAction('news:emess'))).toBe('ok');
  await expect(page.locator('#updFrame iframe')).toHaveCount(1);
  await expect(page.locator('#updFrame iframe')).toHaveAttribute('src', 'news.html#emess');
});

test('listen starts the page\'s own capture and answers ok at once', async ({ page }) => {
  await seed(page, {});
  const r = await page.evaluate(async () => {
    // The capture asks for the microphone first; one that never answers keeps it waiting.
    let started = 0;
    navigator.mediaDevices.getUserMedia = () => { started += 1; return new Promise(() => {}); };
    const answer = nativeAction('listen');
    await new Promise((resolve) => setTimeout(resolve, 0));
    return { answer, started };
  });
  // The capture never ends here: the answer came without waiting for it.
  expect(r).toEqual({ answer: 'ok', started: 1 });
});

test('the three window callbacks are in place; accountChanged redraws only the updates tab', async ({ page }) => {
  await seed(page, {});
  expect(await page.evaluate(() =>
    ['onVoiceResult', 'confirmPickedFile', 'accountChanged'].map((n) => typeof window[n]))).toEqual(
    ['function', 'function', 'function']);
  const redrawn = () => page.evaluate(() => {
    const first = document.getElementById('list').firstElementChild;
    first.dataset.mark = 'old';
    accountChanged();
    return document.getElementById('list').firstElementChild.dataset.mark !== 'old';
  });
  expect(await redrawn()).toBe(false);
  await page.click('#navUpd');
  expect(await redrawn()).toBe(true);
});
