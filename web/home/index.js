// Home: the chats, updates and calls tabs and the new-contact sheet.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { homeTab, renderList, setHomeTab } from './tabs.js';
import { publish, publishLive } from '../publish.js';

export { featureButton } from './rows.js';
export { homeTab, renderList, wireHome } from './tabs.js';
export { mailSectionWith } from './updates.js';

publish({ renderList, setHomeTab });
publishLive({ homeTab: () => homeTab });
