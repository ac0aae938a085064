# What ./run and ./test call once make is there. Each installs what is missing, then builds.
JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWINSCAN_WERROR=ON
PREFIX ?= /usr/local

.PHONY: run test build check-asan deps bench fuzz fresh-check clean install deb

deps:
	@tools/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	JOBS=$(JOBS) tools/check-style $(BUILD)
	$(MAKE) check-asan

check-asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DTWINSCAN_WERROR=ON -DTWINSCAN_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	    echo "There is no display here. To start Twinscan on a virtual one:"; \
	    echo "    tools/install-deps --gui"; \
	    echo "    Xvfb :99 -screen 0 1024x768x24 &"; \
	    echo "    DISPLAY=:99 $(BUILD)/twinscan"; \
	    exit 1; \
	fi
	$(BUILD)/twinscan

# The program, the companion, the help file, the desktop entry, icons, man page and AppStream
# data under $(PREFIX); DESTDIR stages them elsewhere.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package, $(BUILD)/twinscan_<version>_<arch>.deb, for apt install ./twinscan_*.deb.
deb: build
	@tools/install-deps --deb
	cd $(BUILD) && cpack -G DEB

bench: build
	@tools/install-deps --bench
	bench/run-search-bench $(BUILD)

# The archive reader's fuzz target for FUZZ_SECONDS (default 600), new inputs kept in
# build-fuzz/corpus beside the checked-in seeds.
FUZZ ?= build-fuzz
FUZZ_SECONDS ?= 600
fuzz:
	@tools/install-deps --fuzz
	CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWINSCAN_FUZZ=ON
	cmake --build $(FUZZ) -j $(JOBS) --target archive-reader-fuzz
	mkdir -p $(FUZZ)/corpus
	$(FUZZ)/tests/fuzz/archive-reader-fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	    $(FUZZ)/corpus tests/fuzz/corpus

# ./test and ./run on a minimal Debian 12 made for the purpose (as root).
fresh-check:
	tools/fresh-machine-check

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
