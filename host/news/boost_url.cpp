// Compiles Boost.url (header-only distribution) into this library.
#include <version>

// Boost.URL's url_base.ipp includes <iostream> without using it. That include alone would
// construct the standard streams and the locale tables at every start of the host (which links
// the C++ runtime statically), so its include guard is set beforehand and the include is empty.
#if defined(__GLIBCXX__)
#define _GLIBCXX_IOSTREAM 1
#endif

#include <boost/url/src.hpp>
