/* The Markdown parser of answers: parseMarkdown turns a text into markdown-it's token stream.
   CommonMark with tables, strikethrough, links found in plain text (with a scheme, or starting
   with "www.") and the four delimiters of TeX formulas; raw HTML is not recognised, so it stays
   text. */

import MarkdownIt from 'markdown-it';
import { mathRules } from './math-rules.js';

const md = new MarkdownIt('default', {
  html: false,
  linkify: true,
  typographer: false,
});
md.use(mathRules);

// An address written without its scheme but starting with "www." is a link too, over https; other
// bare names ("main.py", "example.com") stay text. The rest of the address is read as after
// "//" in a link, so it needs a dotted host.
md.linkify.add('www.', {
  validate(text, pos, self) {
    const re = self.re.get_relative_proto_validator();
    re.lastIndex = pos;
    const m = re.exec(text);
    return m ? m[0].length : 0;
  },
  normalize(match) {
    match.url = 'https://' + match.url;
  },
});

export function parseMarkdown(text) {
  return md.parse(text, {});
}
