// Test support: the scripted news site (origin_server.py) running as a child
// process, with its certificate authority and its request log.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace vz::news::testing {

// One request as the site saw it.
struct SeenRequest {
  std::string scheme;  // "http", "https" or "proxy"
  std::string host;
  std::string target;
  std::string userAgent;
  std::string referer;
  std::string acceptEncoding;
  std::string cookie;
};

class Origin final {
 public:
  // Makes the CA and starts the site; aborts the test program on failure.
  Origin();
  ~Origin();
  Origin(const Origin&) = delete;
  Origin& operator=(const Origin&) = delete;

  std::string https(const std::string& target, const std::string& host = "localhost") const;
  std::string http(const std::string& target) const;
  const std::string& caFile() const { return caFile_; }
  int httpPort() const { return httpPort_; }
  int httpsPort() const { return httpsPort_; }

  // Requests seen since the last call of markLog.
  std::vector<SeenRequest> requestsSinceMark() const;
  void markLog();

 private:
  std::string dir_;
  std::string caFile_;
  std::string logFile_;
  pid_t pid_ = -1;
  int httpPort_ = 0;
  int httpsPort_ = 0;
  std::size_t logMark_ = 0;
};

}  // namespace vz::news::testing
