# The two commands the README opens with, and their helpers.
JOBS  ?= $(shell nproc)
ARGS  ?=
CMAKE_FLAGS ?=
# Seconds each fuzz target runs for, and in how many processes.
FUZZ_SECONDS   ?= 60
FUZZ_PROCESSES ?= 1
FUZZ_TARGETS   := fuzz_scene fuzz_translations fuzz_saved_values fuzz_play_script
CLANG := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

.PHONY: setup build play test test-asan test-clang fuzz bench clean

setup:
	@scripts/setup.sh

build: setup
	@cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) > build.configure.log 2>&1 || (cat build.configure.log; exit 1)
	@rm -f build.configure.log
	@cmake --build build -j$(JOBS)

play: build
	@./build/vorgatha $(ARGS)

test: build
	@ctest --test-dir build --output-on-failure -j$(JOBS)

test-asan: setup
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVORGATHA_SANITIZE=ON > build-asan.configure.log 2>&1 || (cat build-asan.configure.log; exit 1)
	@rm -f build-asan.configure.log
	@cmake --build build-asan -j$(JOBS)
	@# The leak checker keeps its own record of the threads' dynamic TLS, taken from the calls to
	@# __tls_get_addr; with the software renderer's libraries loaded, that record can hold a block
	@# at a bogus address, and the checker's thread tracer then crashes reading it after the test
	@# has passed ("Tracer caught signal 11", "DTLS ... at 0x...1632"), the same way every run of
	@# that build. Not intercepting __tls_get_addr leaves the record out; static TLS and every
	@# thread's stack are still searched. A test that fails is run once more, and its first output
	@# stays in the log.
	@ASAN_OPTIONS=intercept_tls_get_addr=0 ctest --test-dir build-asan --output-on-failure -j$(JOBS) --repeat until-pass:2 -E '\.one_process$$'
	@# Then each test program once as a whole; its tests share folders with the runs above.
	@ASAN_OPTIONS=intercept_tls_get_addr=0 ctest --test-dir build-asan --output-on-failure -j$(JOBS) -R '\.one_process$$'

# The whole suite built with clang, as phones build the game.
test-clang: setup
	@cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CLANG) > build-clang.configure.log 2>&1 || (cat build-clang.configure.log; exit 1)
	@rm -f build-clang.configure.log
	@cmake --build build-clang -j$(JOBS)
	@ctest --test-dir build-clang --output-on-failure -j$(JOBS)

fuzz: setup
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CLANG) -DVORGATHA_FUZZ=ON > build-fuzz.configure.log 2>&1 || (cat build-fuzz.configure.log; exit 1)
	@rm -f build-fuzz.configure.log
	@cmake --build build-fuzz -j$(JOBS) --target $(FUZZ_TARGETS)
	@fuzz/run build-fuzz $(FUZZ_SECONDS) $(FUZZ_PROCESSES)

bench: build
	@for b in $$(find build/bench -type f -name 'bench_*' -perm -u+x | sort); do echo "== $$b"; $$b || exit 1; done

clean:
	@rm -rf build build-asan build-clang build-fuzz
