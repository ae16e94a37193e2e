#pragma once

#include <QtGlobal>

// What each library that the program opens on demand exports, and nothing else (the libraries are
// built with hidden visibility): two plain C names, which the program looks up with the system's
// loader. A library reads the command line itself from the arguments, so nothing of the program's
// own types crosses between the two.
extern "C" {
// The build the library comes from, as "1.1.0 0123456789abcdef"; the program runs no library
// but one of its own build.
Q_DECL_EXPORT extern const char tarvel_build[];
// The library's main(): the arguments as main() got them; the exit status.
Q_DECL_EXPORT int tarvel_main(int *argc, char **argv);
}

namespace LibraryExports {
inline constexpr auto BuildName = "tarvel_build";
inline constexpr auto MainName = "tarvel_main";
using Main = int (*)(int *argc, char **argv);
} // namespace LibraryExports
