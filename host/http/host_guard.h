// hostGuard, the server's only handler: a request reaches the router only when it names this
// server exactly. The name is the authority of an absolute-form target ("http://host:port/...")
// or else the one Host field; it must equal kListenAddress byte for byte, port and letter case
// included. A missing or repeated Host is refused like a wrong one. This keeps pages of other
// sites, reaching the loopback port under a name of their own, away from everything.
#pragma once

#include "http/answer.h"
#include "http/router.h"

namespace vz::http {

bool hostAllowed(const Request& req);

// 403 "invalid host\n" (text/plain, nosniff) unless hostAllowed(req); else the router's answer.
Answer hostGuard(const Request& req, const Router& router);

}  // namespace vz::http
