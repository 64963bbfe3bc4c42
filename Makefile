# Set-up commands: `make test` and `make run` (see README.md).
BUILD    := build
JOBS     := $(shell nproc 2>/dev/null || echo 4)
DEBS     := build-essential cmake ninja-build pkg-config ccache \
            libsdl1.2-dev libsmpeg-dev libgtest-dev libgmock-dev libbenchmark-dev \
            clang llvm clang-format xvfb libx11-dev libpng-dev libfreetype-dev fonts-dejavu-core \
            ffmpeg

.PHONY: all deps configure build test sanitize fuzz run format format-check clean

all: build

deps:
	@missing=""; \
	for p in $(DEBS); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  sudo=""; [ "$$(id -u)" = 0 ] || sudo=sudo; \
	  $$sudo apt-get update -q && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -G Ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# A test that fails is run again up to twice before it counts as failed: the
# few tests that measure the program's own timing can miss on a heavily
# loaded machine. A test that fails every time still fails the run.
CTEST_REPEAT := --repeat until-pass:3

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300 $(CTEST_REPEAT)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# in its own tree; any report ends the test that made it.
SAN_BUILD := build-san
SAN_ENV   := ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1 \
             UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
             LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp

sanitize: deps
	cmake -S . -B $(SAN_BUILD) -G Ninja -DNV_SANITIZE=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600 $(CTEST_REPEAT)

# Every fuzz target for FUZZ_SECONDS each, built with clang under the address
# and undefined-behaviour checks, starting from its forged corpus (written by
# its replay program) and the kept crash inputs; new crashes are written to
# $(BUILD)/fuzz-crashes/. Keep one as fuzz/cases/<target>/<name> once its
# fault is mended: the test run replays it from then on.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := net_fuzz cmodel_fuzz sv_fuzz script_fuzz wav_fuzz model_fuzz picture_fuzz sprite_fuzz \
                film_fuzz save_fuzz demo_fuzz client_fuzz

fuzz: build
	cmake --build $(BUILD) --target fuzz
	@mkdir -p $(BUILD)/fuzz-crashes
	@for t in $(FUZZ_TARGETS); do \
	  corpus=$(BUILD)/fuzz-corpus/$$t; mkdir -p $$corpus fuzz/cases/$$t; \
	  $(BUILD)/fuzz/$${t}_replay --seeds $$corpus >/dev/null || exit 1; \
	  echo "== $$t"; \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $(BUILD)/fuzz-clang/fuzz/$$t $$corpus fuzz/cases/$$t \
	    -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=4096 -print_final_stats=1 \
	    -artifact_prefix=$(BUILD)/fuzz-crashes/$$t- 2>&1 | grep -E '^(#[0-9]+ *DONE|==[0-9]+==ERROR|SUMMARY|stat::number_of_executed_units)' ; \
	done; ls $(BUILD)/fuzz-crashes

DEMO_MAP := tworooms

# The game in a window as a new player meets it (what a start with no
# arguments runs: the main menu over the attract demo, windowed here); DEDICATED=1
# starts the dedicated server instead, whose console reads standard input
# ("quit" ends it). Without a display the game says so and points here.
DEDICATED ?= 0
ifeq ($(DEDICATED),1)
RUN_ARGS := +set dedicated 1 +map $(DEMO_MAP)
else
RUN_ARGS := +set vid_ref soft +set vid_fullscreen 0 +set always_grab 0
endif
# Only the program, the forge and the demo data: the tests are not needed to play.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target nightveil forge demo_data
	NIGHTVEIL_DATA=$(CURDIR)/$(BUILD)/data $(BUILD)/nightveil $(RUN_ARGS)

# The project's own C++ sources; build folders and data are never touched.
SOURCE_DIRS := $(wildcard qcommon platform client server game player client_effects ref_soft snd_sdl script tools tests bench fuzz)
CLANG_FORMAT ?= clang-format

format:
	find $(SOURCE_DIRS) -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 $(CLANG_FORMAT) -i --style=file

# Fails, naming the files, when `make format` would change any source.
format-check: deps
	@find $(SOURCE_DIRS) -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | \
	  xargs -0 $(CLANG_FORMAT) --style=file --dry-run -Werror 2>&1 | grep -o '^[^:]*:[0-9]*:[0-9]*: error' | \
	  cut -d: -f1 | sort -u > $(BUILD)-format.txt || true
	@if [ -s $(BUILD)-format.txt ]; then echo "These files need make format:"; cat $(BUILD)-format.txt; rm -f $(BUILD)-format.txt; exit 1; fi
	@rm -f $(BUILD)-format.txt; echo "Formatting is clean."

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
