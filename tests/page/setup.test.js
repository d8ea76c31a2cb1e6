// The setup dialog: offered once, closed by its finish button, reopened from home, and its
// permission buttons report the browser's answer in Hebrew, naming the system the page runs on.
const { test, expect } = require('./harness');

test('the finish button closes the first-start dialog and the permissions button reopens it', async ({ page, pageErrors }) => {
  await expect(page.locator('#setup')).toHaveJSProperty('open', true);
  await page.click('#finishSetup');
  await expect(page.locator('#setup')).toHaveJSProperty('open', false);
  await page.click('#openPerm');
  await expect(page.locator('#setup')).toHaveJSProperty('open', true);
  expect(pageErrors).toEqual([]);
});

test('permission buttons show the browser answer or the refusal with its reason', async ({ page, context }) => {
  await context.grantPermissions(['notifications']);
  await page.click('#setup [data-action="notify"]');
  await expect(page.locator('#settingsStatus')).toHaveText('התראות: מאושרות.');
  // The headless browser has no microphone, so the request fails with the browser's reason.
  await page.click('#setup [data-action="permissions"]');
  await expect(page.locator('#settingsStatus'))
    .toHaveText(/^ההרשאה לא התקבלה\. בדוק את הגדרות הפרטיות של Linux ושל הדפדפן: .+/);
});
