# Writes the service worker (cmake -DSITE=DIR -DFILES=a,b,... -DTEMPLATE=FILE -P this): the
# template with the list of the page's files and the build's name, a hash of their contents,
# so that any change to any of them makes a new worker with a cache of its own.
string(REPLACE "," ";" files "${FILES}")
set(hashes "")
set(quoted "")
foreach(name ${files})
  file(SHA256 ${SITE}/${name} hash)
  string(APPEND hashes "${name} ${hash}\n")
  list(APPEND quoted "'${name}'")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 16 TARNEX_BUILD)
list(JOIN quoted ", " TARNEX_SITE_FILES)
file(READ ${TEMPLATE} worker)
string(CONFIGURE "${worker}" worker @ONLY)
# Written every time, so that the compressed copies made after it see every change.
file(WRITE ${SITE}/service_worker.js "${worker}")
