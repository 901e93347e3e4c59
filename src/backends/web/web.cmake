# The program as a static web page: build-web/ holds index.html, tarnex.js, tarnex.wasm and
# the help files. Emscripten has no libpng, zlib, curses or SDL here: the page does their
# work. The font and the help files come from the tools of the host build (TARNEX_HOST_BUILD).
set(TARNEX_HOST_BUILD "${PROJECT_SOURCE_DIR}/build" CACHE PATH
    "The host build whose tarnex-fontc and help files the page uses")
set(TARNEX_WEB_SITE "${PROJECT_BINARY_DIR}/site" CACHE PATH
    "Where the page's files go (only they: a static host serves the directory as it is)")
set(WEB_DIR ${PROJECT_SOURCE_DIR}/src/backends/web)

list(FILTER CORE_SOURCES EXCLUDE REGEX "src/console/png_codec_libpng\\.cpp$")
list(FILTER CORE_SOURCES EXCLUDE REGEX "src/backends/shared/kitty_encoder\\.cpp$")
list(FILTER CORE_SOURCES EXCLUDE REGEX "src/backends/terminal/")
# No other programs run in a browser.
list(FILTER CORE_SOURCES EXCLUDE REGEX "src/backends/shared/(child_process|exit_cleanup)\\.cpp$")
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)

set(TARNEX_FONT_SOURCE ${PROJECT_BINARY_DIR}/generated/font_8x16.cpp)
add_custom_command(OUTPUT ${TARNEX_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND ${TARNEX_HOST_BUILD}/tarnex-fontc ${TARNEX_FONT} ${TARNEX_FONT_SOURCE}
  DEPENDS ${TARNEX_HOST_BUILD}/tarnex-fontc ${TARNEX_FONT}
  COMMENT "Converting the 8x16 font")

add_compile_options(-O2)
# A library, so that only what the program uses is linked (the system clock's data
# directories beside the program are not).
add_library(tarnex_web_core STATIC ${CORE_SOURCES} ${TARNEX_FONT_SOURCE})
target_include_directories(tarnex_web_core PUBLIC src)
# The problem sets' calls for the page stand on the programs' readers, above the back end.
add_executable(tarnex ${WEB_SOURCES} src/app/web_main.cpp src/app/program.cpp
               src/app/problem_set_web.cpp)
target_link_libraries(tarnex PRIVATE tarnex_web_core)
# The page's scripts, one a concern, joined ahead of the program's; page.js first, since the
# others hang on it, and main.js last.
set(WEB_PAGE_SCRIPTS page progress screen sound keys keybar typing print files_store files_bar
    set_codec set_share set_open main)
set(WEB_PRE_JS "")
set(WEB_PRE_JS_FILES "")
foreach(script ${WEB_PAGE_SCRIPTS})
  # SHELL: keeps each --pre-js beside its file (cmake folds repeated options into one).
  list(APPEND WEB_PRE_JS "SHELL:--pre-js ${WEB_DIR}/page/${script}.js")
  list(APPEND WEB_PRE_JS_FILES ${WEB_DIR}/page/${script}.js)
endforeach()
list(JOIN WEB_PRE_JS_FILES ";" WEB_LINK_DEPENDS)
set_target_properties(tarnex PROPERTIES SUFFIX ".js" LINK_DEPENDS "${WEB_LINK_DEPENDS}"
                      RUNTIME_OUTPUT_DIRECTORY ${TARNEX_WEB_SITE})
target_link_options(tarnex PRIVATE -O2 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js
  ${WEB_PRE_JS})

set(WEB_FILES "")
foreach(file ${WEB_DIR}/index.html ${WEB_DIR}/page/page.css ${TARNEX_HOST_BUILD}/THELP32.qkh ${TARNEX_HOST_BUILD}/Tinfo.qkh)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${TARNEX_WEB_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${TARNEX_WEB_SITE}/${name}
    DEPENDS ${file})
  list(APPEND WEB_FILES ${TARNEX_WEB_SITE}/${name})
endforeach()

# The tutorial beside the page, in HTML (Debian's python3-markdown), with its pictures.
find_program(TARNEX_MARKDOWN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(TUTORIAL_SOURCE ${PROJECT_SOURCE_DIR}/docs/tutorial.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TUTORIAL_SOURCE})
file(READ ${TUTORIAL_SOURCE} tutorial_text)
string(REGEX MATCHALL "\\(tutorial/[^)]+\\.png\\)" tutorial_pictures "${tutorial_text}")
list(REMOVE_DUPLICATES tutorial_pictures)
add_custom_command(OUTPUT ${TARNEX_WEB_SITE}/tutorial.html
  COMMAND ${TARNEX_MARKDOWN_PYTHON} ${WEB_DIR}/tutorial_page.py ${TUTORIAL_SOURCE}
          ${TARNEX_WEB_SITE}/tutorial.html
  DEPENDS ${WEB_DIR}/tutorial_page.py ${TUTORIAL_SOURCE}
  COMMENT "Writing the tutorial's page")
list(APPEND WEB_FILES ${TARNEX_WEB_SITE}/tutorial.html)
foreach(picture ${tutorial_pictures})
  string(REGEX REPLACE "^\\((.*)\\)$" "\\1" picture "${picture}")
  add_custom_command(OUTPUT ${TARNEX_WEB_SITE}/${picture}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/${picture} ${TARNEX_WEB_SITE}/${picture}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/${picture})
  list(APPEND WEB_FILES ${TARNEX_WEB_SITE}/${picture})
endforeach()

add_custom_target(web_files ALL DEPENDS ${WEB_FILES})
