# The whole set-up: `make test` installs what is missing, configures, builds and runs every test.
BUILD_TEST  := build/test
BUILD_BENCH := build/bench
JOBS        := $(shell nproc)

.PHONY: test bench deps deps-bench check configure-test configure-bench clean

deps:
	@tools/install-deps

deps-bench:
	@tools/install-deps --bench

# The house rules that a build would not catch: formatting and layering.
check: deps
	@tools/check-format
	@tools/check-layering

configure-test: deps
	@cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRY_SANITIZE=ON -DRY_WERROR=ON \
	  -DRY_TESTS=ON >/dev/null

test: check configure-test
	@cmake --build $(BUILD_TEST) -j $(JOBS)
	@cd $(BUILD_TEST) && ctest -j $(JOBS) --output-on-failure --timeout 600

configure-bench: deps-bench
	@cmake -S . -B $(BUILD_BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRY_TESTS=OFF -DRY_BENCH=ON >/dev/null

bench: configure-bench
	@cmake --build $(BUILD_BENCH) -j $(JOBS)
	@for b in $(BUILD_BENCH)/benchmarks/*; do \
	  echo "== $$b"; "$$b" || exit 1; done

clean:
	rm -rf build
