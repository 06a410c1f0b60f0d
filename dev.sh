#!/usr/bin/env bash
# Terrion developer entry point for a fresh Debian 12 machine (root or sudo).
#   ./dev.sh run [ARGS]  install what is missing, build, start the program (sample lot 1)
#   ./dev.sh test        install what is missing, build, run every test, then the Qt-free
#                        layers again under AddressSanitizer/UBSan, then a one-minute fuzz smoke
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc 2>/dev/null || echo 2)
packages=(
  build-essential cmake pkg-config git python3
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libeigen3-dev libcairo2-dev
  clang libclang-rt-14-dev
  poppler-utils xvfb xauth x11-utils
  fonts-dejavu-core fonts-liberation
  libgdal-dev gdal-bin libproj-dev proj-bin python3-ezdxf python3-matplotlib
  librsvg2-bin desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
  dpkg-dev fakeroot lintian bash-completion man-db file
)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {  # preset
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

# One minute of each fuzz target, all at once; a finding fails the run and shows its log.
fuzz_smoke() {
  local targets=(map_file:fuzz/corpus engine:fuzz/seeds/engine print_page:fuzz/seeds/print_page
                 settings_profile:fuzz/seeds/settings_profile cli_args:fuzz/seeds/cli_args
                 description:fuzz/seeds/description)
  local pids=() names=() failed=0
  for entry in "${targets[@]}"; do
    local name=${entry%%:*} seeds=${entry#*:}
    [ -x "build/fuzz/fuzz/fuzz_$name" ] || continue
    mkdir -p "build/fuzz/corpus-$name" "build/fuzz/findings-$name"
    cp -n "$seeds"/* "build/fuzz/corpus-$name/" 2>/dev/null || true
    "./build/fuzz/fuzz/fuzz_$name" -max_total_time=60 -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build/fuzz/findings-$name/" \
      "build/fuzz/corpus-$name" >"build/fuzz/$name.log" 2>&1 &
    pids+=($!) names+=("$name")
  done
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      echo "fuzz_${names[$i]}: $(grep -o 'stat::number_of_executed_units: *[0-9]*' \
        "build/fuzz/${names[$i]}.log" | grep -o '[0-9]*$') runs, no finding"
    else
      failed=1
      echo "fuzz_${names[$i]} found a fault:"
      tail -n 40 "build/fuzz/${names[$i]}.log"
    fi
  done
  return $failed
}

case "${1:-}" in
  run)
    shift
    install_missing
    build release
    exec ./build/release/src/app/terrion "${@:-examples/sample1.map}"
    ;;
  test)
    install_missing
    export QT_QPA_PLATFORM=offscreen
    build dev
    ctest --preset dev -j "$jobs"
    build asan
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"
    build fuzz
    fuzz_smoke
    ;;
  *)
    sed -n '2,5p' "$0"
    exit 2
    ;;
esac
