# Checks that docs/toolkit.md shows every file of docs/examples/ verbatim:
# each file's whole text appears in the document as one fenced block
# (```cpp for C++ files, ```cmake for CMakeLists.txt), and every fenced
# cpp or cmake block of the document is such a file.
#   cmake -DDOC=<toolkit.md> -DEXAMPLES=<examples dir> -P check_doc_samples.cmake

get_filename_component(EXAMPLES "${EXAMPLES}" ABSOLUTE)
file(READ "${DOC}" doc)
set(fence "```")
file(GLOB examples RELATIVE "${EXAMPLES}" "${EXAMPLES}/*.cpp" "${EXAMPLES}/CMakeLists.txt")
set(problems "")
set(shown 0)
foreach(example IN LISTS examples)
  file(READ "${EXAMPLES}/${example}" text)
  if(example MATCHES "\\.cpp$")
    set(language cpp)
  else()
    set(language cmake)
  endif()
  string(FIND "${doc}" "${fence}${language}\n${text}${fence}\n" at)
  if(at EQUAL -1)
    string(APPEND problems "  docs/examples/${example} is not shown verbatim in a ```${language} block\n")
  else()
    math(EXPR shown "${shown} + 1")
  endif()
endforeach()
string(REGEX MATCHALL "${fence}(cpp|cmake)\n" blocks "${doc}")
list(LENGTH blocks block_count)
if(NOT block_count EQUAL shown)
  string(APPEND problems "  the document has ${block_count} cpp/cmake blocks but only ${shown} are example files\n")
endif()
if(problems)
  message(FATAL_ERROR "docs/toolkit.md and docs/examples/ differ:\n${problems}")
endif()
