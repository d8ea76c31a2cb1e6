// home: entry module; exports what other folders use and publishes the names device code and
// tests reach on window.

import { homeTab, renderList, setHomeTab } from './tabs.js';
import { publish, publishLive } from '../publish.js';

export { renderList, wireHome } from './tabs.js';

publish({ renderList, setHomeTab });
publishLive({ homeTab: () => homeTab });
