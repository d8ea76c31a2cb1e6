// google: entry module; exports what other folders use and publishes the names device code and
// tests reach on window.


import { publish } from '../publish.js';

export { wireSetup } from './setup.js';
