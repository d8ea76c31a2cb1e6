# What the Windows build takes from the build machine: Boost's headers from the Debian package
# (header-only; only the boost/ folder is put on the include path, never the rest of
# /usr/include), the Windows version the host targets, and the system libraries it links.

set(VEZIZOV_BOOST_INCLUDE /usr/include CACHE PATH "The folder holding Boost's boost/ headers")
if(NOT EXISTS ${VEZIZOV_BOOST_INCLUDE}/boost/version.hpp)
  message(FATAL_ERROR "Boost headers not found under ${VEZIZOV_BOOST_INCLUDE} (libboost1.81-dev)")
endif()
set(boost_only ${CMAKE_BINARY_DIR}/boost-headers)
file(MAKE_DIRECTORY ${boost_only})
file(CREATE_LINK ${VEZIZOV_BOOST_INCLUDE}/boost ${boost_only}/boost SYMBOLIC)
add_library(Boost::headers INTERFACE IMPORTED)
set_target_properties(Boost::headers PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${boost_only}
                                                INTERFACE_INCLUDE_DIRECTORIES ${boost_only})

# Windows 10 and later; Unicode entry points throughout.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE WIN32_LEAN_AND_MEAN
                        NOMINMAX)

# Size of the executable. The PE linker keeps every function that has unwind data, whatever
# --gc-sections says, and with it every archive member such a function names; so unused code is
# left out by link-time optimisation instead, before the linker sees it. Boost.URL's
# stream output is then left out of the build (host/news/boost_url.cpp), which keeps the C++
# runtime's streams and locale tables out of the link.
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
add_compile_definitions(VEZIZOV_URL_WITHOUT_STREAMS)

# Asio takes POSIX threads for its internal thread when the winpthreads headers came first in a
# translation unit and Windows threads otherwise; one choice for every unit keeps its classes the
# same throughout the program (the link-time optimisation reports the mismatch).
add_compile_definitions(BOOST_ASIO_HAS_PTHREADS)
