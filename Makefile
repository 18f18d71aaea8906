# The whole set-up: `make test` installs what is missing, configures, builds and runs every test.
BUILD_TEST  := build/test
BUILD_BENCH := build/bench
BUILD_FUZZ  := build/fuzz
BUILD_RUN   := build/run
BUILD_TSAN  := build/tsan
JOBS        := $(shell nproc)
# How long `make fuzz` runs each target, how many run at once, and in how many workers each.
FUZZ_SECONDS ?= 60
FUZZ_JOBS    ?= $(JOBS)
# Forked workers per target (0: one process, which stops at its first finding).
FUZZ_FORK    ?= 0

.PHONY: test bench script-speed fuzz run deps deps-bench check configure-test configure-bench configure-fuzz \
  configure-run clean tsan configure-tsan

deps:
	@tools/install-deps

deps-bench:
	@tools/install-deps --bench

# The house rules that a build would not catch: formatting and layering. The layering check
# configures the project into build/layering to read its link graph; nothing is built there.
check: deps
	@tools/check-format
	@tools/check-layering

configure-test: deps
	@cmake -S . -B $(BUILD_TEST) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRY_SANITIZE=ON -DRY_WERROR=ON \
	  -DRY_TESTS=ON >/dev/null

test: check configure-test
	@cmake --build $(BUILD_TEST) -j $(JOBS)
	@cd $(BUILD_TEST) && ctest -j $(JOBS) --output-on-failure --timeout 600

configure-tsan: deps
	@cmake -S . -B $(BUILD_TSAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRY_TSAN=ON -DRY_WERROR=ON \
	  -DRY_TESTS=ON >/dev/null

# The queues other threads post to, the payload's extraction threads and the browser values
# that two threads release, under ThreadSanitizer: a data race fails the test that shows it.
# Built on request, apart from the other builds.
tsan: configure-tsan
	@cmake --build $(BUILD_TSAN) -j $(JOBS) --target objects_tests installer_tests browser_tests
	@cd $(BUILD_TSAN) && TSAN_OPTIONS=halt_on_error=1 ctest -j $(JOBS) --output-on-failure \
	  -R '^(NotificationQueueTest|EventQueueTest|PayloadManyFiles|PayloadManyFolders|BrowserValues|BrowserHooks)[.]'

configure-bench: deps-bench
	@cmake -S . -B $(BUILD_BENCH) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRY_WERROR=ON -DRY_TESTS=OFF -DRY_BENCH=ON >/dev/null

# Every benchmark program, then the engine executable's size by section and its start-up
# against tclsh's (tools/startup-report).
bench: configure-bench
	@cmake --build $(BUILD_BENCH) -j $(JOBS)
	@tools/x11-server start $(BUILD_BENCH)/x11 && \
	  status=0; for b in $(BUILD_BENCH)/benchmarks/*; do \
	  echo "== $$b"; DISPLAY=$$(cat $(BUILD_BENCH)/x11/display) "$$b" || { status=1; break; }; done; \
	  tools/x11-server stop $(BUILD_BENCH)/x11; exit $$status
	@tools/startup-report $(BUILD_BENCH)
	@echo "== whole programs" && tools/script-speed --build $(BUILD_BENCH)

# Whole programs through the Release script runner beside tclsh and python3, with each size's
# step (tools/script-speed --sizes).
script-speed: configure-bench
	@cmake --build $(BUILD_BENCH) -j $(JOBS) --target vantrel_script
	@tools/script-speed --build $(BUILD_BENCH) --sizes

configure-run: deps
	@cmake -S . -B $(BUILD_RUN) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRY_WERROR=ON -DRY_TESTS=OFF >/dev/null

# The main job end to end: the engine (Release) becomes the sample installer over the sample
# payload, which installs into build/run/installed, verifies and uninstalls, headless.
run: configure-run
	@cmake --build $(BUILD_RUN) -j $(JOBS) --target vantrel ry-make-capsule
	@tools/make-installer-sample $(BUILD_RUN)

configure-fuzz:
	@tools/install-deps fuzz
	@cmake -S . -B $(BUILD_FUZZ) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DRY_FUZZ=ON -DRY_WERROR=ON \
	  -DRY_TESTS=OFF >/dev/null

# Builds the fuzz targets quietly (only a compiler's message, which fails the build, is shown),
# then runs every fuzz target for FUZZ_SECONDS, up to FUZZ_JOBS at once, each from its seeds in the
# tree plus what earlier runs found (build/fuzz/corpus/<name>); FUZZ_FORK=N runs each as N forked
# workers that go on past a finding. Prints executions per second per target; fails when any
# target found something, naming each input, which is kept in build/fuzz/findings/<name>/ under
# the run's time stamp (tools/run-fuzzers).
fuzz: configure-fuzz
	@cmake --build $(BUILD_FUZZ) -j $(JOBS) --target ry_fuzzers -- --quiet
	@tools/run-fuzzers $(BUILD_FUZZ) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_FORK)

clean:
	rm -rf build
