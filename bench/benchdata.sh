# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the run-*-benchmark scripts (sourced, not run): the release build and the generated
# meshes in bench-data/.

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${ORVANEX_BENCH_BUILD:-$root/build-bench}"
data="$root/bench-data"

# Configures the release build when it is missing and builds the given targets.
build_targets() {
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
  fi
  cmake --build "$build" --parallel 2 --target orvanex-generate "$@"
}

# Prints the path of the height field of SIZE (2M, 10M, ...) in FORMAT (ply-le, ply-be, ply-ascii,
# stl), generating it first when it is missing.
heightfield() {
  local size=$1 format=$2 name
  case $format in
    ply-le) name="heightfield-$size-le.ply" ;;
    ply-be) name="heightfield-$size-be.ply" ;;
    ply-ascii) name="heightfield-$size-ascii.ply" ;;
    stl) name="heightfield-$size.stl" ;;
    *) echo "unknown format $format" >&2; return 1 ;;
  esac
  if [ ! -f "$data/$name" ]; then
    mkdir -p "$data"
    # Through a temporary name, so that an interrupted run leaves no partial file behind.
    "$build/generators/orvanex-generate" heightfield --triangles $(( ${size%M} * 1000000 )) \
      --format "$format" "$data/partial-$name" >&2
    mv "$data/partial-$name" "$data/$name"
  fi
  echo "$data/$name"
}

# Prints the path of the textured height field of SIZE in FORMAT (obj, glb, ply-le, ply-ascii),
# as photogrammetry exports it (the texture beside OBJ and PLY, inside GLB), generating it first.
texturedfield() {
  local size=$1 format=$2 name
  case $format in
    obj) name="textured-field-$size.obj" ;;
    glb) name="textured-field-$size.glb" ;;
    ply-le) name="textured-field-$size-le.ply" ;;
    ply-ascii) name="textured-field-$size-ascii.ply" ;;
    *) echo "unknown format $format" >&2; return 1 ;;
  esac
  if [ ! -f "$data/$name" ]; then
    mkdir -p "$data"
    # The texture (and an OBJ's material library) are named after the file: generated under the
    # final name in a folder of their own, then moved beside the others.
    local partial="$data/partial-$size-$format"
    rm -rf "$partial" && mkdir -p "$partial"
    "$build/generators/orvanex-generate" textured-heightfield \
      --triangles $(( ${size%M} * 1000000 )) --format "$format" "$partial/$name" >&2
    mv "$partial"/* "$data/" && rmdir "$partial"
  fi
  echo "$data/$name"
}

# Prints the path of the height field's points alone, about SIZE of them (1M, 5M, ...), as a
# binary PLY point cloud, generating it first when it is missing.
pointcloud() {
  local size=$1 name="pointcloud-$1-le.ply"
  if [ ! -f "$data/$name" ]; then
    mkdir -p "$data"
    "$build/generators/orvanex-generate" pointcloud --triangles $(( ${size%M} * 2000000 )) \
      --format ply-le "$data/partial-$name" >&2
    mv "$data/partial-$name" "$data/$name"
  fi
  echo "$data/$name"
}

# Runs the command with a display: under xvfb-run unless there is one already.
with_display() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1600x1200x24" "$@"
  else
    "$@"
  fi
}
