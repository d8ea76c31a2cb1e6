// Compiles Boost.url (header-only distribution) into this library.
#include <boost/url/src.hpp>
