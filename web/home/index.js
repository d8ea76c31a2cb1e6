// Home: the chats, updates and calls tabs, the new-contact sheet, the home screen's buttons and
// the theme.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { homeTab, renderList, setHomeTab } from './tabs.js';
import { applyTheme } from './theme.js';
import { publish, publishLive } from '../publish.js';

export { featureButton } from './rows.js';
export { onPermissionsButton } from './controls.js';
export { homeTab, renderList, wireHome } from './tabs.js';
export { applyTheme } from './theme.js';
export { mailSectionWith } from './updates.js';

publish({ renderList, setHomeTab, applyTheme });
publishLive({ homeTab: () => homeTab });
