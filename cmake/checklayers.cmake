# Fails when a file of computing code includes window code: a header of the platform or app
# layer, of a ui/ folder, or of a Qt module other than QtCore. The computing libraries link
# QtCore only, but every Qt module's headers are reachable as <QtModule/Header> from the common
# Qt include folder, and the layers share one include root, so only this check stops such an
# include from compiling.
#
#   cmake -DFILES="a.cpp;b.h" -DSTAMP=out.stamp -P checklayers.cmake   check the files
#   cmake -DSELFTEST=ON -P checklayers.cmake                           check the check
cmake_minimum_required(VERSION 3.25)

set(window_include
  "^[ \t]*#[ \t]*include[ \t]*[<\"]((platform|app)/|[^>\"]*/ui/|Qt(Gui|Widgets|Charts|Svg|SvgWidgets|PrintSupport|OpenGL|OpenGLWidgets)/)")

# The offending include lines of `file`, each as "file:line: text", in `out`.
function(window_includes file out)
  file(STRINGS "${file}" lines)
  set(found)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${window_include}")
      list(APPEND found "${file}:${number}: ${line}")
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
    "  #  include \"report/ui/reportactions.h\""
    "#include <QtWidgets/QWidget>"
    "#include <QtGui/QColor>"
    "#include <QtCharts/QChart>"
    "#include <QtPrintSupport/QPrinter>")
  set(good
    "#include \"report/intervals.h\""
    "#include <QtCore/QString>"
    "#include <QString>"
    "// #include \"platform/controls.h\" in a comment"
    "#include \"volume/build.h\"")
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
      list(APPEND failures "wrongly caught: ${line}")
    endif()
  endforeach()
  if(failures)
    list(JOIN failures "\n" text)
    message(FATAL_ERROR "${text}")
  endif()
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
