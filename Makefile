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
DEB_PACKAGES := cmake g++ make pkg-config libncurses-dev libgtest-dev libbenchmark-dev tmux clang libclang-rt-14-dev zsh libpng-dev zlib1g-dev xfonts-terminus libsixel-dev xvfb xfonts-base xterm kitty xdotool imagemagick libeigen3-dev libsdl2-dev ncurses-term dpkg-dev file lintian desktop-file-utils appstream \
  emscripten chromium chromium-driver python3-selenium libx11-dev

.PHONY: all configure build run test deps install deb clean bench bench-web docs web serve

all: build

# Installs what the build needs from Debian when run as root; otherwise says what to run.
deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing Debian packages. Run:"; echo "  sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi

# Configured once, after deps (also under -j). The stamp is written only when cmake succeeds,
# so a configure that failed or was interrupted runs again; when cmake then fails on what the
# last run left behind, it starts once more from a fresh cache.
configure_in = @rm -f $(1)/.configured; \
	cmake -S . -B $(1) $(2) $(CMAKE_ARGS) || { \
	  echo "Configuring $(1) again from a fresh cache"; \
	  rm -f $(1)/CMakeCache.txt; \
	  cmake -S . -B $(1) $(2) $(CMAKE_ARGS); } && touch $(1)/.configured

$(BUILD)/.configured: | deps
	$(call configure_in,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)

$(SAN_BUILD)/.configured: | deps
	$(call configure_in,$(SAN_BUILD),-DCMAKE_BUILD_TYPE=Debug -DTARNEX_SANITIZE=ON -DTARNEX_BENCH=OFF)

configure: $(BUILD)/.configured

build: $(BUILD)/.configured
	cmake --build $(BUILD) -j $(JOBS)

# In the directory make was called from (the student's files land there, not in the build
# tree); the help files are found beside the program.
run: build
	cd "$(RUN_DIR)" && "$(abspath $(BUILD))/tarnex"

# The static web page in $(WEB_BUILD)/ (Debian's emscripten; its node needs Debian's modules);
# the font and help compilers of $(BUILD) make its data.
EMENV := NODE_PATH=/usr/share/nodejs
$(WEB_CMAKE)/.configured: | deps
	@rm -f $@; $(EMENV) emcmake cmake -S . -B $(WEB_CMAKE) -DCMAKE_BUILD_TYPE=Release \
	  -DTARNEX_HOST_BUILD=$(abspath $(BUILD)) -DTARNEX_WEB_SITE=$(abspath $(WEB_BUILD)) && touch $@

web: build $(WEB_CMAKE)/.configured
	$(EMENV) cmake --build $(WEB_CMAKE) -j $(JOBS)

serve: web
	@echo "TARNEX in the browser: http://127.0.0.1:$(PORT)/ (Ctrl+C ends the server)"
	@/usr/bin/python3 -m http.server $(PORT) --bind 127.0.0.1 --directory $(WEB_BUILD) >/dev/null

test: build web $(SAN_BUILD)/.configured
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

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true

# The web page in headless Chromium: load, key to canvas, idle CPU, transfer size.
bench-web: web
	/usr/bin/python3 bench/web_bench.py $(WEB_BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# tarnex_3.2-1_<arch>.deb (the terminal program, its help files and man page) and
# tarnex-window_3.2-1_<arch>.deb (the window, its desktop entry), in $(BUILD)/.
deb: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(WEB_BUILD) $(WEB_CMAKE)
