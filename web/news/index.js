// News rail: the outlets' table, the rail on the updates tab and a channel's frame, which the
// updates screen shows for the bridge's `news:<id>` action.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { publish } from '../publish.js';
import { renderNews } from './rail.js';
import { NEWS_SOURCES } from './sources.js';

export { channelFrame } from './open.js';
export { renderNews } from './rail.js';

publish({ NEWS_SOURCES, renderNews });
