// Keyboard journeys: everything a mouse user does on the home and chat screens, done with the
// keyboard alone. Opening a chat, pasting a key, sending, the model sheet, the menu, the
// contact sheet, the preview and the emoji panel; Escape closes the topmost overlay and focus
// returns to what opened it; modal sheets keep focus inside.
const { test, expect, seed } = require('./harness');
const { fakeService, always, ANSWER } = require('./gateway-fakes');

const FENCE = '```';
const TAB_LIMIT = 60;

// What has focus, described so that a failure says where it went.
const focused = (page) => page.evaluate(() => {
  const a = document.activeElement;
  if (!a || a === document.body) return 'body';
  return a.id ? '#' + a.id : a.dataset.chat ? 'row:' + a.dataset.chat : a.tagName.toLowerCase() + ':' + a.textContent.trim().slice(0, 20);
});

// Presses Tab (Shift+Tab when `back`) until `want` has focus; fails after TAB_LIMIT presses.
async function tabTo(page, want, back = false) {
  const seen = [];
  for (let i = 0; i < TAB_LIMIT; i++) {
    const now = await focused(page);
    if (now === want) return;
    seen.push(now);
    await page.keyboard.press(back ? 'Shift+Tab' : 'Tab');
  }
  throw new Error(`${want} never took focus; the order was ${seen.join(' → ')}`);
}

// The elements that take focus, in Tab order, starting from the document's start.
async function tabOrder(page, count) {
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  const order = [];
  for (let i = 0; i < count; i++) {
    await page.keyboard.press('Tab');
    order.push(await focused(page));
  }
  return order;
}

test.describe('the home screen', () => {
  test('Tab reaches header, search, the chips, every chat row, the add button, the credit link and the tabs', async ({ page }) => {
    await seed(page, {});
    expect(await tabOrder(page, 15)).toEqual([
      '#phoneOpen', '#themeBtn', '#openPerm', '#q', '#chipAll', '#chipUnread', '#chipFav',
      'row:community', 'row:gemini', 'row:claude', 'row:gpt', 'row:grok',
      '#fabBtn', '#creditLink', '#navChats',
    ]);
  });

  test('Enter and Space open a row; arrows, Home and End move between rows, stopping at the ends', async ({ page }) => {
    await seed(page, {});
    await tabTo(page, 'row:community');
    await page.keyboard.press('ArrowUp');
    expect(await focused(page)).toBe('row:community');
    await page.keyboard.press('End');
    expect(await focused(page)).toBe('row:grok');
    await page.keyboard.press('ArrowDown');
    expect(await focused(page)).toBe('row:grok');
    await page.keyboard.press('Home');
    expect(await focused(page)).toBe('row:community');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    expect(await focused(page)).toBe('row:claude');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');
    await expect(page.locator('#cname')).toHaveText('גימיני');
    await page.locator('#list [data-chat="grok"]').focus();
    await page.keyboard.press(' ');
    await expect(page.locator('#cname')).toHaveText('גרוק');
  });

  test('the tab bar: one tab in the Tab order, arrows move, Enter picks', async ({ page }) => {
    await seed(page, {});
    await tabTo(page, '#navChats');
    await expect(page.locator('#navChats')).toHaveAttribute('aria-selected', 'true');
    // Right to left: the left arrow goes to the next tab.
    await page.keyboard.press('ArrowLeft');
    expect(await focused(page)).toBe('#navUpd');
    await page.keyboard.press('Enter');
    await expect(page.locator('#navUpd')).toHaveAttribute('aria-selected', 'true');
    await expect(page.locator('#navChats')).toHaveAttribute('aria-selected', 'false');
    await expect(page.locator('#list')).toHaveAttribute('aria-labelledby', 'navUpd');
    await expect(page.locator('#navUpd')).toHaveAttribute('tabindex', '0');
    await expect(page.locator('#navChats')).toHaveAttribute('tabindex', '-1');
    await page.keyboard.press('End');
    expect(await focused(page)).toBe('#navCalls');
    await page.keyboard.press('ArrowLeft');
    expect(await focused(page)).toBe('#navChats');
  });

  test('add a contact: Enter opens the sheet, fields take the typing, Enter saves, focus returns', async ({ page }) => {
    await seed(page, {});
    await tabTo(page, '#fabBtn');
    await page.keyboard.press('Enter');
    await expect(page.locator('#contactSheet')).toBeVisible();
    expect(await focused(page)).toBe('#cName');
    // An unfinished form stays open with focus on the empty field.
    await page.keyboard.type('דנה');
    await page.keyboard.press('Enter');
    await expect(page.locator('#contactSheet')).toBeVisible();
    expect(await focused(page)).toBe('#cPhone');
    await page.keyboard.type('050-1234567');
    await page.keyboard.press('Enter');
    await expect(page.locator('#contactSheet')).toBeHidden();
    expect(await focused(page)).toBe('#fabBtn');
    await expect(page.locator('#list .row').nth(5)).toContainText('דנה');
  });

  test('the contact sheet keeps focus inside and Escape closes it back to the add button', async ({ page }) => {
    await seed(page, {});
    await tabTo(page, '#fabBtn');
    await page.keyboard.press('Enter');
    const inside = [];
    for (let i = 0; i < 6; i++) {
      await page.keyboard.press('Tab');
      inside.push(await page.evaluate(() => $('contactSheet').contains(document.activeElement)
        || document.activeElement === document.body));
    }
    expect(inside).not.toContain(false);
    await page.keyboard.press('Escape');
    await expect(page.locator('#contactSheet')).toBeHidden();
    expect(await focused(page)).toBe('#fabBtn');
    // Nothing stays inert behind the closed sheet.
    expect(await page.locator('[inert]').count()).toBe(0);
  });
});

test.describe('a chat by keyboard', () => {
  test('open a bot, paste a key, send, open and close the model sheet, all without the mouse', async ({ page }) => {
    await seed(page, {});
    await fakeService(page, 'gpt', (call) => (call.method === 'GET'
      ? { json: { data: [{ id: 'gpt-4o' }, { id: 'gpt-4.1-nano' }, { id: 'gpt-4o-mini' }] } }
      : ANSWER.gpt('שלום לך')), { lists: true });

    // Open GPT: on the wide window the key card's field takes the caret.
    await tabTo(page, 'row:gpt');
    await page.keyboard.press('Enter');
    expect(await focused(page)).toBe('#kIn');
    await page.keyboard.insertText('sk-pasted');
    await page.keyboard.press('Enter');
    await expect(page.locator('#keyBox')).toBeHidden();
    expect(await focused(page)).toBe('#inp');

    // Send with Enter; the answer comes back.
    await page.keyboard.type('מה שלומך?');
    await page.keyboard.press('Enter');
    await expect(page.locator('#msgs .m.b')).toContainText('שלום לך');

    // The menu: Shift+Tab back to the three dots, Enter opens it on its first item.
    await tabTo(page, '#dots', true);
    await page.keyboard.press('Enter');
    await expect(page.locator('#menu')).toHaveClass(/\bon\b/);
    await expect(page.locator('#dots')).toHaveAttribute('aria-expanded', 'true');
    expect(await focused(page)).toBe('#mModel');
    await page.keyboard.press('Enter');

    // The sheet takes focus, keeps it, and Escape gives it back to the dots.
    await expect(page.locator('#sheet')).toBeVisible();
    // The three listed, the bot's current model among them.
    await expect(page.locator('#shlist .mo')).toHaveCount(3);
    for (let i = 0; i < 4; i++) {
      await page.keyboard.press('Tab');
      expect(await page.evaluate(() => $('sheet').contains(document.activeElement)
        || document.activeElement === document.body)).toBe(true);
    }
    await page.keyboard.press('Escape');
    await expect(page.locator('#sheet')).toBeHidden();
    await expect(page.locator('#menu')).not.toHaveClass(/\bon\b/);
    expect(await focused(page)).toBe('#dots');

    // Again, and this time pick a model with the keyboard.
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    await expect(page.locator('#shlist .mo')).toHaveCount(3);
    await page.locator('#shlist .mo', { hasText: 'gpt-4.1-nano' }).focus();
    await page.keyboard.press('Enter');
    await expect(page.locator('#sheet')).toBeHidden();
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem('m_gpt')))).toBe('gpt-4.1-nano');
    expect(await focused(page)).toBe('#dots');
  });

  test('the menu: arrows wrap over the shown items, Escape closes it back to the dots', async ({ page }) => {
    await seed(page, { comm_skip: 'true' });
    await page.evaluate(() => openChat('community'));
    await page.locator('#dots').focus();
    await page.keyboard.press('Enter');
    // The community shows three items: the keys, the favourite and clear chat.
    expect(await focused(page)).toBe('#mKey');
    await page.keyboard.press('ArrowDown');
    expect(await focused(page)).toBe('#mFav');
    await page.keyboard.press('ArrowDown');
    expect(await focused(page)).toBe('#mClear');
    await page.keyboard.press('ArrowDown');
    expect(await focused(page)).toBe('#mKey');
    await page.keyboard.press('ArrowUp');
    expect(await focused(page)).toBe('#mClear');
    await page.keyboard.press('Escape');
    await expect(page.locator('#menu')).not.toHaveClass(/\bon\b/);
    await expect(page.locator('#dots')).toHaveAttribute('aria-expanded', 'false');
    expect(await focused(page)).toBe('#dots');
  });

  test('on a narrow window an opened chat takes focus to its name, and back returns to its row', async ({ page }) => {
    await page.setViewportSize({ width: 500, height: 900 });
    await seed(page, {});
    await tabTo(page, 'row:claude');
    await page.keyboard.press('Enter');
    await expect(page.locator('#chat')).toHaveClass(/\bon\b/);
    expect(await focused(page)).toBe('#cname');
    await tabTo(page, '#back', true);
    await page.keyboard.press('Enter');
    await expect(page.locator('#home')).toHaveClass(/\bon\b/);
    expect(await focused(page)).toBe('row:claude');
  });

  test('the dialogs and screens: Escape closes the command panel, a hidden screen hands focus on', async ({ page }) => {
    await page.setViewportSize({ width: 500, height: 900 });
    await seed(page, {});
    await tabTo(page, '#phoneOpen');
    await page.keyboard.press('Enter');
    await expect(page.locator('#deviceBox')).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(page.locator('#deviceBox')).toBeHidden();
    expect(await focused(page)).toBe('#phoneOpen');
    // The forum row (of a build that names the forum's site; here the host itself stands in, so
    // the frame stays on loopback) hides home; focus goes to the updates screen's back button,
    // and back home.
    await page.evaluate(() => { SETTINGS.forumSite = location.origin; });
    await page.locator('#navUpd').focus();
    await page.keyboard.press('Enter');
    await page.locator('#list .row', { hasText: 'Meridot' }).focus();
    await page.keyboard.press('Enter');
    await expect(page.locator('#updView')).toHaveClass(/\bon\b/);
    expect(await focused(page)).toBe('#updBack');
    await page.keyboard.press('Enter');
    await expect(page.locator('#home')).toHaveClass(/\bon\b/);
    expect(await focused(page)).toBe('#navUpd');
  });

  test('the preview closes with Escape back to its button; the emoji panel too', async ({ page }) => {
    const html = '<!doctype html><html><head><title>t</title></head><body>x</body></html>';
    await seed(page, {
      h_gpt: JSON.stringify([{ r: 'bot', text: `${FENCE}html\n${html}\n${FENCE}`, t: 1 }]),
    });
    await page.evaluate(() => saveKey('gpt', 'sk'));
    await page.evaluate(() => openChat('gpt'));
    const previewButton = page.locator('.ch button', { hasText: 'תצוגה' });
    await previewButton.focus();
    await page.keyboard.press('Enter');
    await expect(page.locator('#prevw')).toBeVisible();
    expect(await focused(page)).toBe('#pclose');
    await page.keyboard.press('Escape');
    await expect(page.locator('#prevw')).toBeHidden();
    await expect(page.locator('#pframe')).toHaveAttribute('src', 'about:blank');
    await expect(previewButton).toBeFocused();

    // The emoji panel, opened from the keyboard, takes focus on its first tab; a pick keeps
    // focus in the panel; Escape closes it back to its button.
    await page.locator('#emojiBtn').focus();
    await page.keyboard.press('Enter');
    await expect(page.locator('#emojiBox')).toHaveClass(/\bon\b/);
    await expect(page.locator('.pickerTabs [role="tab"]').first()).toBeFocused();
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    expect(await focused(page)).toBe('button:😀');
    await page.keyboard.press('Enter');
    await expect(page.locator('#inp')).toHaveValue('😀');
    expect(await focused(page)).toBe('button:😀');
    await page.keyboard.press('Escape');
    await expect(page.locator('#emojiBox')).not.toHaveClass(/\bon\b/);
    expect(await focused(page)).toBe('#emojiBtn');
  });

  test('the focus ring shows in the accent colour in both themes', async ({ page }) => {
    for (const [theme, accent] of [['dark', 'rgb(37, 211, 102)'], ['light', 'rgb(0, 128, 105)']]) {
      await seed(page, { theme: JSON.stringify(theme) });
      await tabTo(page, 'row:gemini');
      const ring = await page.evaluate(() => {
        const s = getComputedStyle(document.activeElement);
        return [s.outlineStyle, s.outlineWidth, s.outlineColor];
      });
      expect(ring).toEqual(['solid', '2px', accent]);
    }
  });
});
