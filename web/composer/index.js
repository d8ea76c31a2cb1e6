// composer: entry module; exports what other folders use and publishes the names device code and
// tests reach on window.

import { clearAtt, pendingAtt } from './attach.js';
import { publish, publishLive } from '../publish.js';

export { clearAtt, onAttach, pendingAtt } from './attach.js';
export { growInput, wireComposer } from './input.js';

publish({ clearAtt });
publishLive({ pendingAtt: () => pendingAtt });
