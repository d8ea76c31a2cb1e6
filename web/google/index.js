// Google: the setup dialog with its permission requests, the sign-in and the mail section of the
// updates tab.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.

import { googleToken } from './account.js';
import { googleConnect } from './connect.js';
import { renderMail } from './mail.js';
import { publish, publishLive } from '../publish.js';

export { wireMail } from './mail.js';
export { offerSetupOnce, wireSetup } from './setup.js';

publish({ googleConnect, renderMail });
publishLive({ googleToken: () => googleToken });
