# The two commands of the README. Both install what is missing, configure and build first.
#   make run          build everything, pack the demo game and start it
#   make test         build everything and run every test
#   make test SAN=1   the same with AddressSanitizer and UndefinedBehaviorSanitizer (in build-san/)
#   make test TSAN=1  the same with ThreadSanitizer (in build-tsan/)
# Every build treats compiler warnings as errors. BUILD=<folder> and JOBS=<n> override the defaults.

SAN ?= 0
TSAN ?= 0
# Seconds a test case may run; the sanitizers slow the whole-program cases several times over.
TIMEOUT ?= 300
CMAKE_FLAGS += -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
ifeq ($(SAN),1)
BUILD ?= build-san
CMAKE_FLAGS += -DQUORVIN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
TIMEOUT = 1500
else ifeq ($(TSAN),1)
BUILD ?= build-tsan
CMAKE_FLAGS += -DQUORVIN_SANITIZE_THREAD=ON -DCMAKE_BUILD_TYPE=Debug
TIMEOUT = 1500
else
BUILD ?= build
# Optimised without debug information: the build is mostly test programs, and debug information
# doubles their link time. Configure a build folder by hand with -DCMAKE_BUILD_TYPE=RelWithDebInfo to debug.
CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG"
endif
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test clean

all: build

deps:
	@scripts/install-deps.sh $(BUILD)

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD) && ./quorvin

# Each test case declares the processors it takes (tests/CMakeLists.txt): CTest starts no more
# cases than fit in JOBS processors, so the play cases' games keep to their clocks.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout $(TIMEOUT)

clean:
	rm -rf build build-san build-tsan
