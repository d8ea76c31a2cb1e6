// Compiles Boost.url (header-only distribution) into this library.
#include <version>

// Boost.URL's url_base.ipp includes <iostream> without using it. That include alone would
// construct the standard streams and the locale tables at every start of the host (which links
// the C++ runtime statically), so its include guard is set beforehand and the include is empty.
#if defined(__GLIBCXX__)
#define _GLIBCXX_IOSTREAM 1
#endif

// The Windows build (cmake/windows.cmake) leaves out the four sources that define Boost.URL's
// stream output, which the host never uses: each reference from them to the standard streams would
// link the C++ runtime's streams and locale tables (about 600 KB) into the executable, since that
// linker cannot drop unused functions. The functions of these sources that other Boost.URL code
// calls are reached only from code the link-time optimisation removes; should the host ever
// reach one, the link fails naming it.
#if defined(VEZIZOV_URL_WITHOUT_STREAMS)
#define BOOST_URL_IMPL_STRING_VIEW_BASE_IPP
#define BOOST_URL_IMPL_DECODE_VIEW_IPP
#define BOOST_URL_IMPL_PARAMS_BASE_IPP
#define BOOST_URL_IMPL_SEGMENTS_BASE_IPP
#endif

#include <boost/url/src.hpp>
