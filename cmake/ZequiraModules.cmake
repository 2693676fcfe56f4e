# Build helpers shared by every subsystem folder.
#
# Each folder src/<name>/ holds logic (standard C++ only) and, optionally, Qt code:
# window classes in files named frm*.cpp / dlg*.cpp and other Qt code in *_qt.cpp.
# zq_module(<name> [ALL_UI] DEPENDS <other modules>) makes
#   zq_<name>     a static library of the folder's logic (no Qt on its include path),
#   zq_<name>_ui  a static library of the folder's Qt code (when it has any).
# Every module sees src/ as its include root: #include "core/sheet.h".

set(ZQ_SRC_ROOT ${CMAKE_SOURCE_DIR}/src)
set_property(GLOBAL PROPERTY ZQ_LOGIC_MODULES "")
set_property(GLOBAL PROPERTY ZQ_UI_MODULES "")

function(zq_is_ui_file out file)
  get_filename_component(n ${file} NAME)
  if(n MATCHES "^(frm|dlg)" OR n MATCHES "_qt\\.(cpp|h)$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(zq_module name)
  cmake_parse_arguments(M "ALL_UI" "" "DEPENDS;LIBS;UI_LIBS" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(logic "")
  set(ui "")
  foreach(f ${all})
    zq_is_ui_file(is_ui ${f})
    if(is_ui OR M_ALL_UI)
      list(APPEND ui ${f})
    else()
      list(APPEND logic ${f})
    endif()
  endforeach()
  # The logic library always exists (possibly header-only), so dependants can name it.
  set(logic_cpp ${logic})
  list(FILTER logic_cpp INCLUDE REGEX "\\.cpp$")
  if(logic_cpp)
    add_library(zq_${name} STATIC ${logic})
    target_include_directories(zq_${name} PUBLIC ${ZQ_SRC_ROOT})
    set(scope PUBLIC)
  else()
    add_library(zq_${name} INTERFACE)
    target_include_directories(zq_${name} INTERFACE ${ZQ_SRC_ROOT})
    set(scope INTERFACE)
  endif()
  foreach(d ${M_DEPENDS})
    target_link_libraries(zq_${name} ${scope} zq_${d})
  endforeach()
  if(M_LIBS)
    target_link_libraries(zq_${name} ${scope} ${M_LIBS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZQ_LOGIC_MODULES zq_${name})

  set(ui_cpp ${ui})
  list(FILTER ui_cpp INCLUDE REGEX "\\.cpp$")
  if(ZQ_BUILD_UI AND ui_cpp)
    add_library(zq_${name}_ui STATIC ${ui})
    set_target_properties(zq_${name}_ui PROPERTIES AUTOMOC ON)
    target_link_libraries(zq_${name}_ui PUBLIC zq_${name} Qt6::Widgets Qt6::PrintSupport Qt6::Svg)
    if(NOT name STREQUAL "platform")
      target_link_libraries(zq_${name}_ui PUBLIC zq_platform_ui)
    endif()
    set_property(TARGET zq_${name}_ui PROPERTY ZQ_UI_DEPENDS "${M_DEPENDS}")
    if(M_UI_LIBS)
      target_link_libraries(zq_${name}_ui PUBLIC ${M_UI_LIBS})
    endif()
    set_property(GLOBAL APPEND PROPERTY ZQ_UI_MODULES zq_${name}_ui)
  endif()
endfunction()

# Links the _ui libraries of a module's DEPENDS once every folder is known.
function(zq_finish_modules)
  get_property(uis GLOBAL PROPERTY ZQ_UI_MODULES)
  foreach(u ${uis})
    get_property(deps TARGET ${u} PROPERTY ZQ_UI_DEPENDS)
    foreach(d ${deps})
      if(TARGET zq_${d}_ui)
        target_link_libraries(${u} PUBLIC zq_${d}_ui)
      endif()
    endforeach()
  endforeach()
endfunction()

# zq_tests(<folder> [DEPENDS extra modules] [LIBS extra libs])
# One test program per tests/<folder>/, every test labelled with the folder's name.
# It links the folder's module (logic, and its Qt library when there is one) and the
# scripted services of tests/support.
function(zq_tests folder)
  cmake_parse_arguments(T "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(exe test_${folder})
  add_executable(${exe} ${srcs})
  set_target_properties(${exe} PROPERTIES AUTOMOC ON)
  set(mods ${folder} ${T_DEPENDS})
  set(has_ui FALSE)
  foreach(m ${mods})
    if(TARGET zq_${m})
      target_link_libraries(${exe} PRIVATE zq_${m})
    endif()
    if(TARGET zq_${m}_ui)
      target_link_libraries(${exe} PRIVATE zq_${m}_ui)
      set(has_ui TRUE)
    endif()
  endforeach()
  if(has_ui)
    target_link_libraries(${exe} PRIVATE zq_testsupport_ui)
  endif()
  target_link_libraries(${exe} PRIVATE zq_testsupport GTest::gtest GTest::gmock ${T_LIBS})
  target_compile_definitions(${exe} PRIVATE
    ZQ_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    ZQ_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZQ_BINARY_DIR="${CMAKE_BINARY_DIR}"
    ZQ_TEST_FOLDER="${folder}")
  gtest_discover_tests(${exe}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${folder} ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
