// A platform for the launcher's tests: its environment is a map, and it records every probe,
// start and shell open, with the environment changes each start was given.
#pragma once

#include "launch/platform.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vz::launch {

// `existing` paths exist, `startable` programs start.
class FakePlatform final : public Platform {
 public:
  std::map<std::string, std::string, std::less<>> env;
  std::set<std::string> existing;
  std::set<std::string> startable;

  std::vector<std::string> probed;
  std::vector<std::vector<std::string>> started;  // program, then its arguments
  std::vector<std::string> shellOpened;
  // The changes of each start and then of each shell open, in order.
  std::vector<std::vector<EnvironmentChange>> changes;

  std::optional<std::string> environment(std::string_view name) const override {
    const auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  }
  bool exists(const std::string& path) const override {
    const_cast<FakePlatform*>(this)->probed.push_back(path);
    return existing.contains(path);
  }
  bool start(const std::string& program, std::span<const std::string> args,
             std::span<const EnvironmentChange> given) override {
    std::vector<std::string> call{program};
    call.insert(call.end(), args.begin(), args.end());
    started.push_back(call);
    changes.emplace_back(given.begin(), given.end());
    return startable.contains(program);
  }
  void shellOpen(const std::string& address, std::span<const EnvironmentChange> given) override {
    shellOpened.push_back(address);
    changes.emplace_back(given.begin(), given.end());
  }
};

}  // namespace vz::launch
