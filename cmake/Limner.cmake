# Build helpers: libraries, programs, tests, benchmarks, fuzz targets and the staged
# installation folder (share/limner/ beside bin/).

set(LIMNER_WARNINGS -Wall -Wextra)

if(LIMNER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# The ThreadSanitizer tree builds the target threaded_tests: the tests labelled threads (those
# of the libraries that run on several threads) and what they link.
if(LIMNER_TSAN)
  if(LIMNER_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LIMNER_TSAN needs clang and no LIMNER_SANITIZE")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(LIMNER_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LIMNER_FUZZ needs clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Adds every folder below `root` that holds a CMakeLists.txt (up to four levels deep), in
# sorted order; its build folder mirrors its place in the source tree.
function(limner_add_tree root)
  cmake_parse_arguments(T "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE lists RELATIVE ${root} ${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list ${lists})
    get_filename_component(dir ${list} DIRECTORY)
    string(REPLACE "/" ";" parts ${dir})
    list(GET parts 0 top)
    list(LENGTH parts depth)
    if(top IN_LIST T_EXCLUDE OR top MATCHES "^(build|\\.)" OR depth GREATER 4)
      continue()
    endif()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${root}/${dir})
    add_subdirectory(${root}/${dir} ${CMAKE_BINARY_DIR}/${rel})
  endforeach()
endfunction()

function(limner_warnings target)
  target_compile_options(${target} PRIVATE ${LIMNER_WARNINGS})
endfunction()

function(limner_collect_sources out)
  set(srcs)
  foreach(d ${ARGN})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp
                                  ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${s})
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# limner_library(name [DIRS dir...] [SOURCES file...] [DEPS target...])
# A static library of the sources in DIRS (default: this folder), with the source root as
# its public include folder.
function(limner_library name)
  cmake_parse_arguments(L "" "" "DIRS;SOURCES;DEPS" ${ARGN})
  if(NOT L_DIRS AND NOT L_SOURCES)
    set(L_DIRS .)
  endif()
  limner_collect_sources(srcs ${L_DIRS})
  list(APPEND srcs ${L_SOURCES})
  if(NOT srcs)
    # A library whose sources are still to come: headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${L_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  limner_warnings(${name})
endfunction()

# limner_module(name SOURCES file... [DEPS target...] EXPORTS symbol... [DESTINATION dir])
# A shared module that the program loads at run time: lib<name>.so exporting only the entry
# names listed, everything else (its own code and what it links) kept inside. With
# DESTINATION it is built straight into that folder of the staged installation, so every
# program sees it there; without, it stays in the build's lib/ (modules of the tests).
function(limner_module name)
  cmake_parse_arguments(M "" "DESTINATION" "SOURCES;DEPS;EXPORTS" ${ARGN})
  if(NOT M_EXPORTS)
    message(FATAL_ERROR "limner_module(${name}) exports nothing")
  endif()
  add_library(${name} MODULE ${M_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${M_DEPS})
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  list(JOIN M_EXPORTS "; " globals)
  file(CONFIGURE OUTPUT ${script} CONTENT "{\n  global: ${globals};\n  local: *;\n};\n")
  target_link_options(${name} PRIVATE -Wl,--version-script=${script})
  set_target_properties(${name} PROPERTIES
    PREFIX "lib"
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${script})
  if(M_DESTINATION)
    set_target_properties(${name} PROPERTIES
      LIBRARY_OUTPUT_DIRECTORY ${LIMNER_SHARE_DIR}/${M_DESTINATION})
    limner_share_target(${name})
  endif()
  limner_warnings(${name})
endfunction()

# limner_program(name SOURCES file... [DEPS target...])
# A program of the product; it gets the program's allocator behind the global new.
function(limner_program name)
  cmake_parse_arguments(P "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ${P_DEPS})
  limner_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY LIMNER_PROGRAMS ${name})
endfunction()

# limner_test(name LABEL label [DIRS dir...] [SOURCES file...] [DEPS target...] [NO_MAIN] [X11]
#             [THREADS])
# One GoogleTest binary; its cases are registered with CTest under the label. With X11 every
# case also carries the label x11 and runs on an X server of its own (scripts/with-xvfb.sh).
# With THREADS (the tests of a library that runs on several threads) every case carries the
# label threads and the binary belongs to the target threaded_tests (the ThreadSanitizer tree).
function(limner_test name)
  cmake_parse_arguments(T "NO_MAIN;X11;THREADS" "LABEL" "DIRS;SOURCES;DEPS" ${ARGN})
  if(NOT T_DIRS AND NOT T_SOURCES)
    set(T_DIRS .)
  endif()
  limner_collect_sources(srcs ${T_DIRS})
  add_executable(${name} ${srcs} ${T_SOURCES})
  if(T_NO_MAIN)
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock ${T_DEPS})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main ${T_DEPS})
  endif()
  target_compile_definitions(${name} PRIVATE
    LIMNER_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  limner_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY LIMNER_PROGRAMS ${name})
  # Every case runs with settings, cache and scratch folders of the build tree's own, set by
  # `env` as the cases' launcher (a list in the cases' own properties would not survive their
  # discovery), so two trees tested at once never share a file; with X11 on an X server of its
  # own too.
  set(home ${CMAKE_BINARY_DIR}/test-home)
  file(MAKE_DIRECTORY ${home}/tmp)
  set(launcher env XDG_CONFIG_HOME=${home}/config XDG_CACHE_HOME=${home}/cache
               TEST_TMPDIR=${home}/tmp/)
  if(T_X11)
    # Each case on an X server of its own (scripts/with-xvfb.sh), waiting on its events
    # (tests/platform/backend/x11/server_watch.h).
    find_program(LIMNER_XVFB Xvfb REQUIRED)
    find_package(X11 REQUIRED)
    set(launcher ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh ${launcher})
    target_link_libraries(${name} PRIVATE X11::X11 X11::Xdamage X11::Xfixes)
    # The label of a folder reaches every case found in it.
    set_property(DIRECTORY APPEND PROPERTY LABELS x11)
  endif()
  if(T_THREADS)
    set_property(DIRECTORY APPEND PROPERTY LABELS threads)
    set_property(GLOBAL APPEND PROPERTY LIMNER_THREADED_TESTS ${name})
  endif()
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES LABELS ${T_LABEL})
endfunction()

# limner_bench(name SOURCES file... [DEPS target...])
function(limner_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${B_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  limner_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY LIMNER_PROGRAMS ${name})
endfunction()

# limner_bench_peer(target module define)
# Links a benchmark with the peer it is measured against in the same run, a pkg-config module,
# and defines `define` for its code; without the module's development files it runs alone.
function(limner_bench_peer target module define)
  string(MAKE_C_IDENTIFIER "LIMNER_PEER_${module}" prefix)
  string(TOUPPER ${prefix} prefix)
  pkg_check_modules(${prefix} IMPORTED_TARGET ${module})
  if(${prefix}_FOUND)
    target_link_libraries(${target} PRIVATE PkgConfig::${prefix})
    target_compile_definitions(${target} PRIVATE ${define}=1)
  endif()
endfunction()

# limner_bench_opencv(target define)
# Links a benchmark with OpenCV's core and imgproc libraries and defines `define`. The imgproc
# package ships no pkg-config module (only the whole OpenCV's development package does), so its
# library and headers are found directly; without them the benchmark runs alone.
function(limner_bench_opencv target define)
  find_path(LIMNER_OPENCV_INCLUDE opencv2/imgproc.hpp PATH_SUFFIXES opencv4)
  find_library(LIMNER_OPENCV_CORE opencv_core)
  find_library(LIMNER_OPENCV_IMGPROC opencv_imgproc)
  if(LIMNER_OPENCV_INCLUDE AND LIMNER_OPENCV_CORE AND LIMNER_OPENCV_IMGPROC)
    target_include_directories(${target} SYSTEM PRIVATE ${LIMNER_OPENCV_INCLUDE})
    target_link_libraries(${target} PRIVATE ${LIMNER_OPENCV_IMGPROC} ${LIMNER_OPENCV_CORE})
    target_compile_definitions(${target} PRIVATE ${define}=1)
  endif()
endfunction()

# limner_fuzz(name SOURCES file... CORPUS dir [DEPS target...])
# A libFuzzer target, run by the test script from its seed corpus (a folder of tests/data).
function(limner_fuzz name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  limner_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY LIMNER_FUZZ_TARGETS "${name} ${F_CORPUS}")
endfunction()

# limner_stage(FILES file... [SUBDIR dir])
# Copies files of the installation into the staged share/limner/ folder.
function(limner_stage)
  cmake_parse_arguments(S "" "SUBDIR" "FILES" ${ARGN})
  set(dest ${LIMNER_SHARE_DIR})
  if(S_SUBDIR)
    set(dest ${dest}/${S_SUBDIR})
  endif()
  set(outs)
  foreach(f ${S_FILES})
    get_filename_component(abs ${f} ABSOLUTE)
    get_filename_component(fname ${f} NAME)
    add_custom_command(OUTPUT ${dest}/${fname}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dest}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${abs} ${dest}/${fname}
      DEPENDS ${abs} VERBATIM)
    list(APPEND outs ${dest}/${fname})
  endforeach()
  string(MD5 id "${CMAKE_CURRENT_SOURCE_DIR}${S_SUBDIR}${S_FILES}")
  string(SUBSTRING ${id} 0 8 id)
  add_custom_target(limner_stage_${id} ALL DEPENDS ${outs})
  limner_share_target(limner_stage_${id})
endfunction()

# Marks a target that writes into share/limner/: every program depends on it.
function(limner_share_target target)
  set_property(GLOBAL APPEND PROPERTY LIMNER_SHARE_TARGETS ${target})
endfunction()

# Called once at the end of the top-level list: programs get the staged installation and,
# outside sanitizer builds, the program's allocator behind the global new; the threaded tests
# make one target, and the fuzz targets get the staged installation and are listed for the test
# script.
function(limner_finish)
  get_property(programs GLOBAL PROPERTY LIMNER_PROGRAMS)
  get_property(share GLOBAL PROPERTY LIMNER_SHARE_TARGETS)
  # libjpeg keeps thread-local storage, and when it comes in with a format module at run time
  # the sanitizers' leak check has been seen to crash on its block: under the sanitizers every
  # program has it from the start.
  if(LIMNER_SANITIZE)
    find_library(LIMNER_JPEG_LIBRARY jpeg REQUIRED)
  endif()
  foreach(p ${programs})
    if(share)
      add_dependencies(${p} ${share})
    endif()
    if(LIMNER_SANITIZE)
      target_link_libraries(${p} PRIVATE -Wl,--push-state,--no-as-needed ${LIMNER_JPEG_LIBRARY}
                            -Wl,--pop-state)
    endif()
    if(TARGET limner_global_new AND NOT LIMNER_SANITIZE AND NOT LIMNER_TSAN)
      target_link_libraries(${p} PRIVATE limner_global_new)
    endif()
  endforeach()
  get_property(threaded GLOBAL PROPERTY LIMNER_THREADED_TESTS)
  add_custom_target(threaded_tests DEPENDS ${threaded})
  get_property(fuzz GLOBAL PROPERTY LIMNER_FUZZ_TARGETS)
  set(manifest "")
  foreach(f ${fuzz})
    string(APPEND manifest "${f}\n")
    # A fuzz target reads the staged installation as the programs do, also built on its own.
    string(REPLACE " " ";" entry "${f}")
    list(GET entry 0 target)
    if(share)
      add_dependencies(${target} ${share})
    endif()
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/fuzz/targets.txt "${manifest}")
  install(DIRECTORY ${LIMNER_SHARE_DIR} DESTINATION share)
endfunction()
