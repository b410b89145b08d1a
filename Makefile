BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build run test test-quick clean format format-check

deps:
	@scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bastrel

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The toolkit-free suites alone (core, platform adapter, form): .ci/run starts with them, so
# that a fault there shows before the windows are even built.
test-quick: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS) --target bastrel_toolkit_free_tests
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) -L toolkit-free

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the places, where a source is not as clang-format would write it.
format-check: deps
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD_DIR)

# The whole test suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_BUILD_DIR ?= build-sanitize
SANITIZER_OPTIONS = \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: test-sanitize fuzz

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD_DIR) -DCMAKE_BUILD_TYPE=Debug -DBASTREL_SANITIZE=ON -DBASTREL_WITH_BENCH=OFF
	$(SANITIZER_OPTIONS) cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	cd $(SANITIZE_BUILD_DIR) && $(SANITIZER_OPTIONS) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS (default 60) from its seed corpus; see scripts/fuzz.sh.
fuzz: deps
	scripts/fuzz.sh

.PHONY: bench bench-windows
# Every benchmark, the Windows program's under Wine among them, in one table.
bench: build windows
	@scripts/install-deps.sh bench
	bench/run.sh $(BUILD_DIR) $(WINDOWS_BUILD_DIR)

# The Windows program's benchmarks alone: their rows of the table.
bench-windows: build windows
	@scripts/install-deps.sh bench
	bench/windows-table.sh $(BUILD_DIR) $(WINDOWS_BUILD_DIR)

# The release packages (README, "Packages"): the Debian package and the Windows zip, each
# program built from the sources in a tree of its own under $(PACKAGE_DIR), with the release
# flags; the development trees build/ and build-windows/ are not used.
PACKAGE_DIR ?= build-package
DEB_PACKAGE = $(PACKAGE_DIR)/bastrel_1.0_amd64.deb
WINDOWS_ZIP = $(PACKAGE_DIR)/bastrel-1.0-windows.zip

.PHONY: package-deps package test-package

package-deps:
	@scripts/install-deps.sh package

package: package-deps
	scripts/make-packages.sh $(PACKAGE_DIR) $(JOBS)

# Checks the packages as users meet them (the zip's making also with a stand-in program), and
# that the same commit built again elsewhere gives the same bytes.
test-package: package
	tests/packaging/check-deb.sh $(DEB_PACKAGE) $(PACKAGE_DIR)/linux
	tests/packaging/check-windows-zip.sh
	tests/packaging/check-windows-zip.sh $(WINDOWS_ZIP) $(PACKAGE_DIR)/windows/bastrel.exe
	tests/packaging/check-reproducible.sh $(PACKAGE_DIR) $(JOBS)

# The Windows build: cross-built with mingw-w64 in $(WINDOWS_BUILD_DIR), its tests run under
# Wine on a virtual display of their own, in a Wine prefix inside the build tree
# (README, "Windows").
WINDOWS_BUILD_DIR ?= build-windows

.PHONY: windows-deps windows test-windows

windows-deps:
	@scripts/install-deps.sh windows

windows: windows-deps
	cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
		-DCMAKE_BUILD_TYPE=Release
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)

test-windows: windows
	scripts/wine-session.sh $(WINDOWS_BUILD_DIR) \
		ctest --test-dir $(WINDOWS_BUILD_DIR) --output-on-failure -j $(JOBS)
