# Common settings for every target of the project: warnings, sanitizers, include root.
if(JETFLIGHT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(JETFLIGHT_FUZZ)
  # Coverage feedback for libFuzzer in every library the targets reach.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(jetflight_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# jetflight_library(name SOURCES ... DEPS ...): a static library of one subsystem folder.
function(jetflight_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  jetflight_target(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# jetflight_test(name SOURCES ... DEPS ... [PROPERTIES key value ...]): a GoogleTest executable
# registered with CTest; PROPERTIES (ENVIRONMENT, RESOURCE_LOCK, ...) apply to each of its tests.
function(jetflight_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  jetflight_target(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} jetflight_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE JETFLIGHT_TEST_ASSETS="${PROJECT_SOURCE_DIR}/tests/assets"
                                             JETFLIGHT_ASSETS="${JETFLIGHT_ASSET_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT 300 ${ARG_PROPERTIES})
endfunction()
