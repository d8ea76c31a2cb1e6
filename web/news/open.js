// Opening a channel: the channel page of one source in a frame of the updates screen. It replaces
// whatever the frame host held (another channel, the forum page), which ends that page.

import { $, show } from '../shell/index.js';
import { newsSource } from './sources.js';

// Answers whether a source with that id exists and was opened.
export function openNewsChannel(id) {
  const source = newsSource(id);
  if (!source) return false;
  const frame = document.createElement('iframe');
  frame.src = 'news.html#' + source.id;
  frame.title = source.name;
  frame.style.cssText = 'width:100%;height:100%;border:0;display:block';
  $('updFrame').replaceChildren(frame);
  show('updView');
  return true;
}
