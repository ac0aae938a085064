# What ./run and ./test call once make is there. Each installs what is missing, then builds:
# run only the program, test everything with the tests.
JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
DEBS   ?= $(BUILD)/deb
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWINSCAN_WERROR=ON
PREFIX ?= /usr/local

.PHONY: run test build program check-asan check-busy deps bench fuzz fresh-check clean install \
        uninstall deb check-deb

deps:
	@tools/install-deps --test --gui

# The program, the companion and the tests.
build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DTWINSCAN_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# The program and the companion alone, with what they install beside them.
program:
	@tools/install-deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DTWINSCAN_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	JOBS=$(JOBS) tools/check-style $(BUILD)
	$(MAKE) check-asan

check-asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DTWINSCAN_WERROR=ON -DTWINSCAN_SANITIZE=ON \
	    -DTWINSCAN_TESTS=ON
	cmake --build $(ASAN) -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# The suite again on two busy CPUs (CI runs it after make test).
check-busy: build
	tools/test-on-busy-cores $(BUILD)

# Only what running needs: no test tools, no tests, and nothing at all without a display.
run:
	@tools/display-check
	@tools/install-deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DTWINSCAN_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target twinscan twinscan_help
	$(BUILD)/twinscan

# The program, the companion, the help file, the desktop entry, icons, man page and AppStream
# data under $(PREFIX), the programs stripped of their debugging symbols; DESTDIR stages them
# elsewhere. Where it put each file is kept in $(INSTALLED), for uninstall: cmake --install
# writes the build's own install_manifest.txt anew each time, the tests' installs too.
INSTALLED ?= $(BUILD)/installed-files.txt
install: program
	cmake --install $(BUILD) --prefix $(PREFIX) --strip
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt >$(INSTALLED)

# Removes each file the last make install put in place (DESTDIR included), and the program's own
# directory once it is empty; the directories it shares with other programs stay.
uninstall:
	@[ -f $(INSTALLED) ] || { echo "$(INSTALLED): no make install to undo" >&2; exit 1; }
	tr '\n' '\0' <$(INSTALLED) | xargs -0 -r rm -f --
	sed -n 's|\(/twinscan\)/twinscan$$|\1|p' $(INSTALLED) | tr '\n' '\0' | \
	    xargs -0 -r rmdir --ignore-fail-on-non-empty --
	rm -f $(INSTALLED)

# The Debian packages twinscan and twinscan-cli (with their -dbgsym packages) in $(DEBS), built
# by dpkg-buildpackage from debian/ in a copy of the tree (the files git tracks or would
# track), then checked by lintian, which fails on an error or a warning.
deb:
	@tools/install-deps --deb
	rm -rf $(DEBS)
	mkdir -p $(DEBS)/source
	git ls-files -z --cached --others --exclude-standard | \
	    tar -c --null -T - --ignore-failed-read -f - | tar -x -C $(DEBS)/source -f -
	cd $(DEBS)/source && DEB_BUILD_OPTIONS="parallel=$(JOBS) $$DEB_BUILD_OPTIONS" \
	    dpkg-buildpackage -b -us -uc
	rm -rf $(DEBS)/source
	lintian --fail-on error,warning --display-info $(DEBS)/twinscan_*.changes

# The packages, and the tests of what they hold and of both programs run from them.
check-deb: deb build
	TWINSCAN_DEBS=$(abspath $(DEBS)) ctest --test-dir $(BUILD) -R '^PackageTest\.' \
	    --output-on-failure --no-tests=error

bench: build
	@tools/install-deps --bench
	bench/run-search-bench $(BUILD)
	bench/run-network-bench $(BUILD)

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
