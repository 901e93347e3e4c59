# The program as a static web page: build-web/ holds index.html, tarnex.js, tarnex.wasm, the
# help files, the manifest, the icons and the service worker, each with its .gz (and .br).
# Emscripten has no libpng, zlib, curses or SDL here: the page does their work. The font and
# the help files come from the tools of the host build (TARNEX_HOST_BUILD).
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

add_compile_options(-Os)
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
    leave set_codec set_share set_open offline mirror select main)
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
# Asyncify instruments every function that may be on the stack when the program waits; an
# indirect call counts as one that may, which would take in most of the C and C++ libraries.
# Those named in the list never call back into the program, so they are left as they are.
set(WEB_NEVER_WAIT ${WEB_DIR}/library_functions_that_never_wait.txt)
target_link_options(tarnex PRIVATE -Oz -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_REMOVE=@${WEB_NEVER_WAIT} -sMALLOC=emmalloc
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  ${WEB_PRE_JS})
set_property(TARGET tarnex APPEND PROPERTY LINK_DEPENDS ${WEB_NEVER_WAIT})

# WEB_SITE_FILES: every file of the page, by name. The service worker keeps exactly these,
# and each gets its compressed copies: a file added to the page is added here.
set(WEB_SITE_FILES tarnex.js tarnex.wasm)
foreach(file ${WEB_DIR}/index.html ${WEB_DIR}/page/page.css ${WEB_DIR}/manifest.webmanifest
             ${TARNEX_HOST_BUILD}/THELP32.qkh ${TARNEX_HOST_BUILD}/Tinfo.qkh)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${TARNEX_WEB_SITE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${TARNEX_WEB_SITE}/${name}
    DEPENDS ${file})
  list(APPEND WEB_SITE_FILES ${name})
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
list(APPEND WEB_SITE_FILES tutorial.html)
foreach(picture ${tutorial_pictures})
  string(REGEX REPLACE "^\\((.*)\\)$" "\\1" picture "${picture}")
  add_custom_command(OUTPUT ${TARNEX_WEB_SITE}/${picture}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/docs/${picture} ${TARNEX_WEB_SITE}/${picture}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/${picture})
  list(APPEND WEB_SITE_FILES ${picture})
endforeach()


# The icons, drawn from the program's own at build time: the favicon, the app's two sizes,
# and a maskable one whose picture keeps inside the middle 80 % that any mask leaves.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install the Debian package librsvg2-bin")
endif()
set(WEB_ICON ${PROJECT_SOURCE_DIR}/packaging/tarnex.svg)
foreach(icon "favicon.png:32:32:0" "icon-192.png:192:192:0" "icon-512.png:512:512:0"
             "icon-maskable-512.png:512:288:112")
  string(REPLACE ":" ";" icon ${icon})
  list(GET icon 0 name)
  list(GET icon 1 page)
  list(GET icon 2 size)
  list(GET icon 3 margin)
  set(fill)
  if(margin GREATER 0)
    set(fill "--background-color=#0000aa")
  endif()
  add_custom_command(OUTPUT ${TARNEX_WEB_SITE}/${name}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --page-width=${page}
            --page-height=${page} --left=${margin} --top=${margin} ${fill}
            --output=${TARNEX_WEB_SITE}/${name} ${WEB_ICON}
    DEPENDS ${WEB_ICON} VERBATIM)
  list(APPEND WEB_SITE_FILES ${name})
endforeach()

# The service worker, named after the build: a hash of every file it keeps.
set(WEB_WORKER ${TARNEX_WEB_SITE}/service_worker.js)
set(WEB_SITE_PATHS "")
foreach(name ${WEB_SITE_FILES})
  list(APPEND WEB_SITE_PATHS ${TARNEX_WEB_SITE}/${name})
endforeach()
list(REMOVE_ITEM WEB_SITE_PATHS ${TARNEX_WEB_SITE}/tarnex.js ${TARNEX_WEB_SITE}/tarnex.wasm)
list(JOIN WEB_SITE_FILES "," WEB_SITE_NAMES)
add_custom_command(OUTPUT ${WEB_WORKER}
  COMMAND ${CMAKE_COMMAND} -DSITE=${TARNEX_WEB_SITE} -DFILES=${WEB_SITE_NAMES}
          -DTEMPLATE=${WEB_DIR}/service_worker.js -P ${WEB_DIR}/service_worker.cmake
  DEPENDS tarnex ${WEB_SITE_PATHS} ${WEB_DIR}/service_worker.js ${WEB_DIR}/service_worker.cmake
  VERBATIM)

# Beside each file its gzip (and brotli) copy, for servers that send them as they are.
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli)
set(WEB_PACKED "")
foreach(name ${WEB_SITE_FILES} service_worker.js)
  set(file ${TARNEX_WEB_SITE}/${name})
  set(outputs ${file}.gz)
  set(commands COMMAND ${GZIP} -9 -n -k -f ${file})
  if(BROTLI)
    list(APPEND outputs ${file}.br)
    list(APPEND commands COMMAND ${BROTLI} -q 11 -k -f ${file})
  endif()
  # The worker is written anew whenever any file changes, so it stands for all of them.
  add_custom_command(OUTPUT ${outputs} ${commands} DEPENDS ${WEB_WORKER} VERBATIM)
  list(APPEND WEB_PACKED ${outputs})
endforeach()
add_custom_target(web_files ALL DEPENDS ${WEB_PACKED})
