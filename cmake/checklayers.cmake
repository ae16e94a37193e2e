# Fails when a file of computing code includes window code: a header of the platform or app
# layer, of a ui/ folder, or of any Qt module but QtCore. The computing libraries link QtCore
# only, but every Qt module's headers are reachable as <QtModule/Header> from the common Qt
# include folder, and the layers share one include root, so only this check stops such an
# include from compiling. Qt's modules are refused by name unless they are QtCore, so a module
# added to Qt later is refused too. A path through ".." is refused whatever it names, since it
# can reach any folder, and so is a quoted "ui/..." that a compiler finds beside the including
# file.
#
#   cmake -DFILES="a.cpp;b.h" -DSTAMP=out.stamp -P checklayers.cmake   check the files
#   cmake -DSELFTEST=ON -P checklayers.cmake                           check the check
cmake_minimum_required(VERSION 3.25)

set(include_line "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")

# Why the included `path` is window code, in `out`; empty when it is not.
function(refusal path out)
  set(reason "")
  # A compiler on Windows takes "\" for "/"; "./" and "//" lead where the plain path leads.
  string(REPLACE "\\" "/" path "${path}")
  string(REGEX REPLACE "/+" "/" path "${path}")
  set(before "")
  while(NOT path STREQUAL before)
    set(before "${path}")
    string(REGEX REPLACE "^\\./" "" path "${path}")
    string(REPLACE "/./" "/" path "${path}")
  endwhile()
  if(path MATCHES "(^|/)\\.\\.(/|$)")
    set(reason "a path through \"..\"")
  elseif(path MATCHES "^(platform|app)/")
    set(reason "a header of the ${CMAKE_MATCH_1} layer")
  elseif(path MATCHES "(^|/)ui/")
    set(reason "a header of a ui/ folder")
  elseif(path MATCHES "^Qt([A-Za-z0-9_]*)/")
    if(NOT CMAKE_MATCH_1 STREQUAL "Core")
      set(reason "a header of Qt${CMAKE_MATCH_1}, not of QtCore")
    endif()
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()

# The offending include lines of `file`, each as "file:line: text (reason)", in `out`.
function(window_includes file out)
  file(STRINGS "${file}" lines)
  set(found)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${include_line}")
      refusal("${CMAKE_MATCH_1}" reason)
      if(reason)
        list(APPEND found "${file}:${number}: ${line} (${reason})")
      endif()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

if(SELFTEST)
  # Each of these must be caught, and the plain includes after them must pass.
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/checklayers-selftest")
  file(MAKE_DIRECTORY "${dir}")
  set(bad
    "#include \"platform/controls.h\""
    "#include \"app/program.h\""
    "#include <app/program.h>"
    "  #  include \"report/ui/reportactions.h\""
    "#include \"ui/reportactions.h\""
    "#include \"./ui/reportactions.h\""
    "#include \"ui\\reportactions.h\""
    "#include \"./platform/services.h\""
    "#include \"report//ui/reportactions.h\""
    "#include \"../platform/services.h\""
    "#include \"../report/intervals.h\""
    "#include \"report/../platform/services.h\""
    "#include \"..\\platform\\services.h\""
    "#include <QtCore/../QtWidgets/QWidget>"
    "#include <QtWidgets/QWidget>"
    "#include <QtGui/QColor>"
    "#include <QtCharts/QChart>"
    "#include <QtPrintSupport/QPrinter>"
    "#include <QtQuick/QQuickItem>"
    "#include <QtQml/QQmlEngine>"
    "#include <QtNetwork/QTcpSocket>"
    "#include <QtTest/QTest>"
    "#include \"QtSvg/QSvgGenerator\"")
  set(good
    "#include \"report/intervals.h\""
    "#include \"volume/build.h\""
    "#include \"volume/uiless.h\""
    "#include \"common/builder.h\""
    "#include \"intervals.h\""
    "#include <QtCore/QString>"
    "#include <QString>"
    "#include <QtGlobal>"
    "#include <cstdio>"
    "#include <sys/resource.h>"
    "// #include \"platform/controls.h\" in a comment"
    "#include \"generated/common/appinfo.h\"")
  set(failures)
  foreach(line IN LISTS bad)
    file(WRITE "${dir}/bad.cpp" "${line}\n")
    window_includes("${dir}/bad.cpp" found)
    if(NOT found)
      list(APPEND failures "not caught: ${line}")
    endif()
  endforeach()
  foreach(line IN LISTS good)
    file(WRITE "${dir}/good.cpp" "${line}\n")
    window_includes("${dir}/good.cpp" found)
    if(found)
      list(APPEND failures "wrongly caught: ${found}")
    endif()
  endforeach()
  # The place of an offending line is named, among plain ones.
  file(WRITE "${dir}/mixed.cpp" "#include <QString>\n\n#include \"ui/reportactions.h\"\n")
  window_includes("${dir}/mixed.cpp" found)
  if(NOT found MATCHES "mixed\\.cpp:3: #include \"ui/reportactions\\.h\" \\(a header of a ui/ folder\\)$")
    list(APPEND failures "wrong place or reason: ${found}")
  endif()
  if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
  endif()
  message(STATUS "checklayers: all cases as expected")
  return()
endif()

set(all)
foreach(file IN LISTS FILES)
  window_includes("${file}" found)
  list(APPEND all ${found})
endforeach()
if(all)
  list(JOIN all "\n" text)
  message(FATAL_ERROR "Computing code includes window code:\n${text}\n"
    "Computing code links QtCore only; move what needs a window into a ui/ folder.")
endif()
file(TOUCH "${STAMP}")
