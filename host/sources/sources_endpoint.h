// /api/sources: the user's source list as JSON, and the requests that change it.
//
//   GET, HEAD   /api/sources               {"sources":[...],"aside":null|"<path>","builtIn":[ids]}
//   POST        /api/sources               add {"address","inside"?,"title"?}: checked by fetching
//   POST        /api/sources/preview       the same check, nothing stored: title, first items
//   PUT         /api/sources               reorder {"order":[ids]}
//   PUT         /api/sources/<id>          rename {"title"}
//   DELETE      /api/sources/<id>          remove
//
// Every request but GET and HEAD must come from the app's own page (ownPageChange), else 403 and
// nothing happens. Refusals are JSON {"error":"<code>"}: 400 for the request's own faults, 422
// when the address gave no feed, 404 for an unknown id, 405 for another method, 500 when the file
// could not be written (nothing changed). Requests that fetch or write are answered off the I/O
// threads (Answer::later).
#pragma once

#include "http/answer.h"
#include "http/router.h"
#include "news/sources.h"
#include "sources/source_store.h"

#include <string>
#include <vector>

namespace vz::sources {

// A change the app's own page asks for: an Origin of exactly http://127.0.0.1:43871 (one field),
// a JSON body (Content-Type application/json, parameters allowed), and no Sec-Fetch-Site:
// cross-site. Another site's form post or simple request fails one of them.
bool ownPageChange(const http::Request& req);

// The ids of the fixed sources whose origin was set at build time: those still under the
// reserved .example domain (placeholders) are left out, so the page does not offer them.
std::vector<std::string> configuredFixedSources(const news::SourceTable& table);

class SourcesEndpoint final {
 public:
  // REQUIRES: `store` outlives this object. `ownPort` is the host's listener, never fetched.
  // `builtIn` (configuredFixedSources) is listed with the user's sources.
  SourcesEndpoint(SourceStore& store, unsigned short ownPort, std::vector<std::string> builtIn)
      : store_(store), ownPort_(ownPort), builtIn_(std::move(builtIn)) {}

  // Called from several threads at once.
  http::Answer answer(const http::Call& call) const;

 private:
  SourceStore& store_;
  unsigned short ownPort_;
  std::vector<std::string> builtIn_;
};

}  // namespace vz::sources
