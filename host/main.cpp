// The host: serves the embedded page and the news endpoint on the loopback port, opens the
// browser window on it, and runs until it is ended from outside. A second start finds the port
// held, opens a window onto the first instance and exits.
#include "assets/asset_tree.h"
#include "http/address.h"
#include "http/host_guard.h"
#include "http/router.h"
#include "http/same_origin.h"
#include "http/server.h"
#include "launch/launcher.h"
#include "launch/platform.h"
#include "news/feed.h"
#include "news/query.h"
#include "news/sources.h"
#include "sources/source_file.h"
#include "sources/source_store.h"
#include "sources/sources_endpoint.h"
#include "sources/user_feed.h"

#include <atomic>
#include <csignal>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace {

// The news endpoint's answer as the router hands it back: JSON, never cached. Fetching blocks for
// up to 40 s, so the server makes it on a thread of its own. An id of the user's own sources is
// fetched under their rule; any other goes to the fixed table. Only the app's own page may make
// the host fetch: another site's request, or another method, is refused before anything is
// fetched. A fetch stops when its client leaves.
vz::http::Answer newsAnswer(const vz::http::Call& call, const vz::sources::SourceStore& store) {
  const auto method = call.req.method();
  if (method != vz::http::beast_http::verb::get && method != vz::http::beast_http::verb::head) {
    return vz::http::methodNotAllowed("GET, HEAD");
  }
  if (!vz::http::sameOrigin(call.req)) return vz::http::crossOriginRefusal();
  vz::http::Answer answer;
  std::optional<vz::sources::UserSource> own =
      store.find(vz::news::firstQueryValue(call.query, "id"));
  answer.clientGone = std::make_shared<std::atomic<bool>>(false);
  answer.later = [query = std::string(call.query), own = std::move(own),
                  clientGone = answer.clientGone] {
    vz::news::Answer news =
        own ? vz::sources::userFeed(*own, vz::http::kListenPort, clientGone.get())
            : vz::news::feed(query, vz::http::kListenPort, clientGone.get());
    return vz::http::jsonAnswer(news.status, std::move(news.body));
  };
  return answer;
}

}  // namespace

int main() {
#ifdef SIGPIPE
  // A client that goes away mid-answer must end its connection, not the host.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  const std::string startAddress =
      "http://" + std::string(vz::http::kListenAddress) + std::string(vz::http::kStartPath);

  static vz::sources::DiskSourceFile sourceFile(vz::sources::configFolder());
  static vz::sources::SourceStore sourceStore(sourceFile);
  static const vz::sources::SourcesEndpoint sourcesEndpoint(
      sourceStore, vz::http::kListenPort,
      vz::sources::configuredFixedSources(vz::news::feedSources()));

  static vz::http::Server server;
  static const vz::http::Router router(
      vz::assetTree(),
      {{"/api/news", [](const vz::http::Call& call) { return newsAnswer(call, sourceStore); }},
       {"/api/sources", [](const vz::http::Call& call) { return sourcesEndpoint.answer(call); },
        true, true}});
  const bool listening = server.open(vz::http::kListenHost, vz::http::kListenPort);
  if (listening) {
    // The listener is open before the window starts, so the browser's first connection waits in
    // its queue even if this thread has not run yet.
    std::thread([] {
      server.serve([](const vz::http::Request& req) { return vz::http::hostGuard(req, router); },
                   [](const vz::http::Request& head) {
                     return vz::http::hostAllowed(head) && router.takesBody(head);
                   });
    }).detach();
  }

  vz::launch::launchWindow(vz::launch::systemPlatform(), vz::launch::systemBrowsers(),
                           startAddress);
  if (!listening) return 0;
  // Nothing ends the host from inside; it serves until the process is ended.
  std::promise<void>().get_future().wait();
}
