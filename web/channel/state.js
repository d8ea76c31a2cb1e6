// The channel page's state. Everything runs on the page's one event thread.

let spec = null; // the source row chosen by the address fragment
let key = ''; // this channel's storage key: "channel-4:" and the source id
let rows = []; // the rows in hand, at most 70
let onlyMedia = false; // the video filter
let received = false; // a live answer was accepted since the page loaded
let started = Date.now(); // load time, or the last press of the retry button
let cards = new Map(); // card key → the card built for it
let busy = false; // a request to the host is under way

const LATE_MS = 15000;
const POLL_MS = 60000;
