// Google: the setup dialog with its permission requests.
// This entry module exports what other folders use; publish puts the names that device code and
// the tests reach on window.


import { publish } from '../publish.js';

export { wireSetup } from './setup.js';
