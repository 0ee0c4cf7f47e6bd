# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
CLANG_BUILD ?= build-clang
CLANG_CXX  ?= clang++
JOBS       := $(shell nproc)
CMAKE_GEN  := -G Ninja
# Qt wants a private runtime folder; give the tests one of their own.
TEST_ENV   := XDG_RUNTIME_DIR=$(CURDIR)/$(BUILD)/runtime QT_QPA_PLATFORM=offscreen
# The benchmarks whose cost lies in what reaches the screen.
SCREEN_BENCHES := Animate|OnScreen|Solve255By255
SAN_FLAGS  := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined

.PHONY: all deps build programs run test test-sanitize build-clang bench clean

all: build

deps:
	@bash scripts/install-deps.sh

CONFIGURE  := cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# The program and the solver alone, in the build folder that the tests use
# too: a first run waits for no test.
programs: deps
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target maze-workbench maze.exe

run: programs
	$(BUILD)/bin/maze-workbench

test: build
	@mkdir -p $(BUILD)/runtime && chmod 700 $(BUILD)/runtime
	cd $(BUILD) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS)

# The tests again under the address and undefined-behaviour sanitizers.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS="$(SAN_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	@mkdir -p $(ASAN_BUILD)/runtime && chmod 700 $(ASAN_BUILD)/runtime
	cd $(ASAN_BUILD) && XDG_RUNTIME_DIR=$(CURDIR)/$(ASAN_BUILD)/runtime QT_QPA_PLATFORM=offscreen \
		ctest --output-on-failure -j $(JOBS)

# The programs, and the model's and the solver's tests, built with clang as
# well as with gcc, so that the code stays C++ that both of Debian's
# compilers take.
build-clang: deps
	cmake -S . -B $(CLANG_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(CLANG_CXX)
	cmake --build $(CLANG_BUILD) -j $(JOBS) --target maze-workbench maze.exe tst_model tst_solver

bench: deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DMAZE_BUILD_TESTS=OFF -DMAZE_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@mkdir -p $(BENCH_BUILD)/runtime && chmod 700 $(BENCH_BUILD)/runtime
	XDG_RUNTIME_DIR=$(CURDIR)/$(BENCH_BUILD)/runtime QT_QPA_PLATFORM=offscreen $(BENCH_BUILD)/bin/maze-bench
	@echo "The benchmarks that paint, again on the xcb platform under a private Xvfb:"
	XDG_RUNTIME_DIR=$(CURDIR)/$(BENCH_BUILD)/runtime $(BENCH_BUILD)/bin/maze-bench --private-x-display \
		--benchmark_filter='$(SCREEN_BENCHES)'

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(CLANG_BUILD)
