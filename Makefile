# The two commands the README opens with, and their helpers.
JOBS  ?= $(shell nproc)
ARGS  ?=
CMAKE_FLAGS ?=

.PHONY: setup build play test test-asan bench clean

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
	@ctest --test-dir build-asan --output-on-failure -j$(JOBS) -E '\.one_process$$'
	@# Then each test program once as a whole; its tests share folders with the runs above.
	@ctest --test-dir build-asan --output-on-failure -j$(JOBS) -R '\.one_process$$'

bench: build
	@for b in $$(find build/bench -type f -name 'bench_*' -perm -u+x | sort); do echo "== $$b"; $$b || exit 1; done

clean:
	@rm -rf build build-asan
