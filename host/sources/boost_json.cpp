// Compiles Boost.JSON (header-only distribution) into this library.
#include <boost/json/src.hpp>
