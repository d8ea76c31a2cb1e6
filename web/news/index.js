// News rail: the outlets' table, the rail on the updates tab and the opening of a channel, which
// the bridge's `news:<id>` action reaches through the opener given here.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { onNewsAction } from '../bridge/index.js';
import { publish } from '../publish.js';
import { openNewsChannel } from './open.js';
import { renderNews } from './rail.js';
import { NEWS_SOURCES } from './sources.js';

export { NEWS_SOURCES } from './sources.js';
export { renderNews } from './rail.js';

onNewsAction(openNewsChannel);

publish({ NEWS_SOURCES, renderNews });
