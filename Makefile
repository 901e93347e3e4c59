# Two commands do all the set-up: `make run` and `make test` (see README.md).
BUILD      ?= build
SAN_BUILD  ?= build-asan
WEB_BUILD  ?= build-web
# Its build tree lies beside it, so that the page's directory holds the page's files only.
WEB_CMAKE  ?= $(WEB_BUILD)-cmake
PORT       ?= 8022
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
# Where `make run` starts the program: the caller's directory (also under make -C).
RUN_DIR    ?= $(or $(PWD),$(CURDIR))
CMAKE_ARGS ?=
# Debian packages, one a line so that additions merge. The build packages are all that
# `make run`, `make build`, `make install` and `make deb` need (debian/control's Build-Depends
# say the same); the test and web packages come only with `make test`, `make bench` and
# `make web`. `make packages` lists them.
BUILD_PACKAGES := \
  cmake \
  g++ \
  make \
  libncurses-dev \
  libpng-dev \
  zlib1g-dev \
  xfonts-terminus \
  libsdl2-dev \
  libx11-dev
# What dpkg-buildpackage adds for `make deb`.
DEB_PACKAGES := \
  debhelper \
  dpkg-dev
TEST_PACKAGES := \
  libgtest-dev \
  libeigen3-dev \
  libbenchmark-dev \
  libsixel-dev \
  pkg-config \
  tmux \
  clang \
  libclang-rt-14-dev \
  zsh \
  xvfb \
  xfonts-base \
  xterm \
  kitty \
  xdotool \
  x11-utils \
  imagemagick \
  librsvg2-bin \
  ncurses-term \
  file \
  lintian \
  devscripts \
  desktop-file-utils \
  appstream \
  chromium \
  chromium-driver \
  python3-selenium \
  xclip
WEB_PACKAGES := \
  emscripten \
  python3-markdown \
  librsvg2-bin \
  brotli

.PHONY: all configure build run test deps deps-deb deps-test deps-web packages install uninstall \
        deb clean bench bench-web docs web serve

all: build

# Installs missing Debian packages when run as root; otherwise says what to run. $(1): the
# packages; $(2): what they are for, when a missing one only means some tests are skipped
# (the build goes on), or empty when the step cannot go on without them.
install_packages = @missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  elif [ -n "$(2)" ]; then \
	    echo "Missing Debian packages for $(2) (those are skipped). Run:"; \
	    echo "  sudo apt-get install -y$$missing"; \
	  else \
	    echo "Missing Debian packages. Run:"; echo "  sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi

deps:
	$(call install_packages,$(BUILD_PACKAGES))
deps-deb: deps
	$(call install_packages,$(DEB_PACKAGES))
deps-test: deps deps-deb
	$(call install_packages,$(TEST_PACKAGES),some tests)
deps-web: deps
	$(call install_packages,$(WEB_PACKAGES))

packages:
	@echo "build:" $(BUILD_PACKAGES); echo "deb:" $(DEB_PACKAGES)
	@echo "test:" $(TEST_PACKAGES); echo "web:" $(WEB_PACKAGES)

# Configured once, after deps (also under -j), and again when the top CMakeLists.txt is newer
# than the stamp (a tree configured by an older checkout may lack a target that make asks
# for, which cmake's own re-run check cannot add). The stamp is written only when cmake succeeds,
# so a configure that failed or was interrupted runs again; when cmake then fails on what the
# last run left behind, it starts once more from a fresh cache.
configure_in = @rm -f $(1)/.configured; \
	cmake -S . -B $(1) $(2) $(CMAKE_ARGS) || { \
	  echo "Configuring $(1) again from a fresh cache"; \
	  rm -f $(1)/CMakeCache.txt; \
	  cmake -S . -B $(1) $(2) $(CMAKE_ARGS); } && touch $(1)/.configured

$(BUILD)/.configured: CMakeLists.txt | deps
	$(call configure_in,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)

$(SAN_BUILD)/.configured: CMakeLists.txt | deps-test
	$(call configure_in,$(SAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DTARNEX_SANITIZE=ON -DTARNEX_TESTS=ON)

# Turns an option of $(BUILD) on (TARNEX_TESTS, TARNEX_BENCH), configuring again only then.
enable_in_build = @grep -q '^$(1):BOOL=ON$$' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -D$(1)=ON

configure: $(BUILD)/.configured

# The programs, their help files and manual page; no tests or benchmarks.
build: $(BUILD)/.configured
	cmake --build $(BUILD) -j $(JOBS) --target programs

# In the directory make was called from (the student's files land there, not in the build
# tree); the help files are found beside the program.
run: build
	cd "$(RUN_DIR)" && "$(abspath $(BUILD))/tarnex"

# The static web page in $(WEB_BUILD)/ (Debian's emscripten; its node needs Debian's modules);
# the font and help compilers of $(BUILD) make its data.
EMENV := NODE_PATH=/usr/share/nodejs
$(WEB_CMAKE)/.configured: CMakeLists.txt | deps-web
	@rm -f $@; $(EMENV) emcmake cmake -S . -B $(WEB_CMAKE) -DCMAKE_BUILD_TYPE=Release \
	  -DTARNEX_HOST_BUILD=$(abspath $(BUILD)) -DTARNEX_WEB_SITE=$(abspath $(WEB_BUILD)) && touch $@

web: build $(WEB_CMAKE)/.configured
	$(EMENV) cmake --build $(WEB_CMAKE) -j $(JOBS)

# Each file sent as its .br or .gz copy where the browser takes it.
serve: web
	@echo "TARNEX in the browser: http://127.0.0.1:$(PORT)/ (Ctrl+C ends the server)"
	@/usr/bin/python3 src/backends/web/serve_site.py $(WEB_BUILD) $(PORT)

test: web $(SAN_BUILD)/.configured | deps-test
	$(call enable_in_build,TARNEX_TESTS)
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L unit

# The pictures of docs/tutorial.md, written anew from its key scripts (which are checked too).
docs: build
	@for s in tests/tutorial/*.script; do \
	  TARNEX_UPDATE=1 bash tests/tutorial/run_tutorial.sh $(BUILD)/tarnex-script $$s docs/tutorial.md || exit 1; \
	done
	@# The README's overlay pictures: the golden plots the overlay's tests check pixel by pixel.
	@cp tests/golden/scale_overlay_rc_bode.png docs/overlay_bode.png
	@cp tests/golden/scale_overlay_parameter_log.png docs/overlay_parameter_log.png

bench: $(BUILD)/.configured | deps-test
	$(call enable_in_build,TARNEX_BENCH)
	cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true

# The web page in headless Chromium: load, key to canvas, idle CPU, transfer size, a slow
# network's first visit and an offline one; BEFORE=DIR measures an earlier build's page too.
bench-web: web | deps-test
	/usr/bin/python3 bench/web_bench.py $(if $(BEFORE),--before $(BEFORE)) $(WEB_BUILD)

# Stripped programs; DESTDIR=DIR installs under DIR. uninstall removes what install put there.
install: build
	cmake --install $(BUILD) --prefix $(abspath $(PREFIX)) --strip

uninstall: $(BUILD)/.configured
	bash packaging/uninstall.sh $(BUILD) $(abspath $(PREFIX))

# tarnex_3.2-1_<arch>.deb (the terminal program, its help files and man page),
# tarnex-window_3.2-1_<arch>.deb (the window, its desktop entry) and their -dbgsym packages,
# in $(BUILD)/, from the source package in debian/ built in a directory of its own.
# DEB_CHECK=1 runs the tests there too (they need the test packages).
deb: deps-deb $(if $(DEB_CHECK),deps-test)
	bash packaging/build_deb.sh . $(BUILD) $(JOBS) $(if $(DEB_CHECK),check,nocheck)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WEB_BUILD) $(WEB_CMAKE)
