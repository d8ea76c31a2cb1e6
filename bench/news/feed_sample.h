// The benchmark document: an RSS 2.0 feed of about 4 MiB with 2,000 items
// whose descriptions are HTML escaped once, as most feeds write them.
#pragma once

#include <string>

namespace vz::news::bench {

std::string sampleFeed();

}  // namespace vz::news::bench
