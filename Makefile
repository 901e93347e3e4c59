# Two commands do all the set-up: `make run` and `make test` (see README.md).
BUILD      ?= build
SAN_BUILD  ?= build-asan
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local
DEB_PACKAGES := cmake g++ make pkg-config libncurses-dev libgtest-dev libbenchmark-dev tmux clang libclang-rt-14-dev zsh libpng-dev zlib1g-dev xfonts-terminus libsixel-dev xvfb xfonts-base xterm kitty xdotool imagemagick libeigen3-dev libsdl2-dev ncurses-term

.PHONY: all build run test deps install clean bench docs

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

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./tarnex

$(SAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARNEX_SANITIZE=ON -DTARNEX_BENCH=OFF

test: build $(SAN_BUILD)/CMakeCache.txt
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L unit

# The pictures of docs/tutorial.md, written anew from its key scripts (which are checked too).
docs: build
	@for s in tests/tutorial/*.script; do \
	  TARNEX_UPDATE=1 bash tests/tutorial/run_tutorial.sh $(BUILD)/tarnex-script $$s docs/tutorial.md || exit 1; \
	done

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
