# Fails when a file includes code of a layer above its own. Two rules:
#
# - computing (the default): a header of the platform or app layer, of a ui/ folder, of the
#   drawing library, or of any Qt module but QtCore.
# - drawing (src/draw/ and the library that draws the batch's pictures through it): a header of
#   the platform or app layer or of a ui/ folder, or of any Qt module but QtCore, QtGui and QtSvg.
#
# The libraries link no more than their rule allows, but every Qt module's headers are reachable
# as <QtModule/Header> from the common Qt include folder, and the layers share one include root,
# so only this check stops such an include from compiling. Qt's modules are refused by name
# unless the rule names them, so a module added to Qt later is refused too. A path through ".."
# is refused whatever it names, since it can reach any folder, and so is a quoted "ui/..." that a
# compiler finds beside the including file. ALLOW names headers that the files may include all
# the same (the QtCore headers of the app layer, which are checked with the batch and the program).
#
#   cmake -DFILES="a.cpp;b.h" -DSTAMP=out.stamp [-DRULE=drawing] [-DALLOW="x.h;y.h"]
#         -P checklayers.cmake                                   check the files
#   cmake -DSELFTEST=ON -P checklayers.cmake                     check the check
cmake_minimum_required(VERSION 3.25)

set(include_line "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"]")

# Why the included `path` is refused under `rule`, in `out`; empty when it is not.
function(refusal path rule out)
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
  if(rule STREQUAL "drawing")
    set(modules Core Gui Svg)
    set(named "of QtCore, QtGui or QtSvg")
  else()
    set(modules Core)
    set(named "of QtCore")
  endif()
  if(path IN_LIST ALLOW)
  elseif(path MATCHES "(^|/)\\.\\.(/|$)")
    set(reason "a path through \"..\"")
  elseif(path MATCHES "^(platform|app)/")
    set(reason "a header of the ${CMAKE_MATCH_1} layer")
  elseif(path MATCHES "(^|/)ui/")
    set(reason "a header of a ui/ folder")
  elseif(path MATCHES "^draw/" AND NOT rule STREQUAL "drawing")
    set(reason "a header of the drawing library")
  elseif(path MATCHES "^Qt([A-Za-z0-9_]*)/")
    if(NOT CMAKE_MATCH_1 IN_LIST modules)
      set(reason "a header of Qt${CMAKE_MATCH_1}, not ${named}")
    endif()
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()

# The offending include lines of `file` under `rule`, each as "file:line: text (reason)", in `out`.
function(window_includes file rule out)
  file(STRINGS "${file}" lines)
  set(found)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${include_line}")
      refusal("${CMAKE_MATCH_1}" "${rule}" reason)
      if(reason)
        list(APPEND found "${file}:${number}: ${line} (${reason})")
      endif()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

if(SELFTEST)
  # Under each rule, each of the bad lines must be caught, and the good ones must pass.
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/checklayers-selftest")
  file(MAKE_DIRECTORY "${dir}")
  # Refused under both rules.
  set(bad_always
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
    "#include <QtGui/../QtWidgets/QWidget>"
    "#include <QtWidgets/QWidget>"
    "#include <QtCharts/QChart>"
    "#include <QtPrintSupport/QPrinter>"
    "#include <QtQuick/QQuickItem>"
    "#include <QtQml/QQmlEngine>"
    "#include <QtNetwork/QTcpSocket>"
    "#include <QtTest/QTest>")
  # Passed under both rules.
  set(good_always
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
  # What the drawing library may include and computing code may not.
  set(drawing_only
    "#include <QtGui/QColor>"
    "#include \"QtSvg/QSvgGenerator\""
    "#include \"draw/depthchart.h\"")
  set(failures)
  # Appends to `failures` what `rule` gets wrong on the lines of the lists named `bad` and `good`.
  function(expect rule bad good)
    set(wrong ${failures})
    foreach(line IN LISTS ${bad})
      file(WRITE "${dir}/bad.cpp" "${line}\n")
      window_includes("${dir}/bad.cpp" ${rule} found)
      if(NOT found)
        list(APPEND wrong "${rule}: not caught: ${line}")
      endif()
    endforeach()
    foreach(line IN LISTS ${good})
      file(WRITE "${dir}/good.cpp" "${line}\n")
      window_includes("${dir}/good.cpp" ${rule} found)
      if(found)
        list(APPEND wrong "${rule}: wrongly caught: ${found}")
      endif()
    endforeach()
    set(failures ${wrong} PARENT_SCOPE)
  endfunction()
  set(computing_bad ${bad_always} ${drawing_only})
  set(drawing_good ${good_always} ${drawing_only})
  expect(computing computing_bad good_always)
  expect(drawing bad_always drawing_good)
  # A header allowed by name passes where its layer is refused; its neighbours do not, nor, in the
  # program's own QtCore code, the Qt modules beyond QtCore.
  set(ALLOW "app/batch.h")
  set(allowed "#include \"app/batch.h\"")
  set(still_bad "#include \"app/program.h\"")
  expect(drawing still_bad allowed)
  set(still_bad_computing ${still_bad} "#include \"app/form_tarvel.h\"" "#include <QtGui/QGuiApplication>"
    "#include \"draw/chartimage.h\"")
  expect(computing still_bad_computing allowed)
  unset(ALLOW)
  # The place of an offending line is named, among plain ones.
  file(WRITE "${dir}/mixed.cpp" "#include <QString>\n\n#include \"ui/reportactions.h\"\n")
  window_includes("${dir}/mixed.cpp" computing found)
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

if(NOT RULE)
  set(RULE computing)
endif()
set(all)
foreach(file IN LISTS FILES)
  window_includes("${file}" ${RULE} found)
  list(APPEND all ${found})
endforeach()
if(all)
  list(JOIN all "\n" text)
  if(RULE STREQUAL "drawing")
    message(FATAL_ERROR "Drawing code includes window code:\n${text}\n"
      "Drawing code links QtCore, QtGui and QtSvg only; move what needs a window into a ui/ folder.")
  endif()
  message(FATAL_ERROR "Computing code includes window code:\n${text}\n"
    "Computing code links QtCore only; move what needs a window into a ui/ folder.")
endif()
file(TOUCH "${STAMP}")
