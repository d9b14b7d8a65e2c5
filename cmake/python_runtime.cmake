# The Python runtime folder lib/python: a link to the system's libpython 3.11 or newer, named
# libpython3.so, and a link lib/python3.N to its standard library. The program opens the library
# at run time (core/settings/python_runtime.h); nothing is compiled or linked against it.
# MKESTRA_SYSTEM_PYTHON names the system interpreter whose runtime is used (not a virtual
# environment's or a user installation's, which may lack the shared library).
find_program(MKESTRA_SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT MKESTRA_SYSTEM_PYTHON)
  message(FATAL_ERROR "No system python3 in /usr/bin (package python3)")
endif()
execute_process(
  COMMAND ${MKESTRA_SYSTEM_PYTHON} -c
    "import sysconfig as s, sys; print(s.get_config_var('LIBDIR') + '/' + s.get_config_var('INSTSONAME')); print(s.get_path('stdlib')); print('%d.%d' % sys.version_info[:2])"
  OUTPUT_VARIABLE python_facts OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE python_result)
if(NOT python_result EQUAL 0)
  message(FATAL_ERROR "${MKESTRA_SYSTEM_PYTHON} does not describe its runtime")
endif()
string(REPLACE "\n" ";" python_facts "${python_facts}")
list(GET python_facts 0 MKESTRA_PYTHON_LIBRARY)
list(GET python_facts 1 MKESTRA_PYTHON_STDLIB)
list(GET python_facts 2 MKESTRA_PYTHON_VERSION)
if(MKESTRA_PYTHON_VERSION VERSION_LESS 3.11 OR NOT EXISTS ${MKESTRA_PYTHON_LIBRARY})
  message(FATAL_ERROR "Python ${MKESTRA_PYTHON_VERSION} at ${MKESTRA_PYTHON_LIBRARY}: 3.11 or newer with its shared library is needed (package libpython3.11)")
endif()

# mkestra_python_runtime(<folder>): makes <folder> a runtime folder.
function(mkestra_python_runtime folder)
  file(MAKE_DIRECTORY ${folder}/lib)
  file(CREATE_LINK ${MKESTRA_PYTHON_LIBRARY} ${folder}/libpython3.so SYMBOLIC)
  file(CREATE_LINK ${MKESTRA_PYTHON_STDLIB} ${folder}/lib/python${MKESTRA_PYTHON_VERSION} SYMBOLIC)
endfunction()

mkestra_python_runtime(${CMAKE_BINARY_DIR}/lib/python)
set(MKESTRA_PYTHON_RUNTIME ${CMAKE_BINARY_DIR}/lib/python)

