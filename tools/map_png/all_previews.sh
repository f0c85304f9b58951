#!/usr/bin/env bash
# Writes a preview of every classic arena for a person to look at: types 0..10
# by the art-file route and 0..9 by the generator's own route, for two seeds.
#   tools/map_png/all_previews.sh <out folder> [seed...]   (default seeds 12345 7)
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:?usage: $0 <out folder> [seed...]}
shift
seeds=("$@")
[[ ${#seeds[@]} -gt 0 ]] || seeds=(12345 7)
tool=build/release/tools/map_png/qel-map-png
[[ -x $tool ]] || { echo "build qel-map-png first (cmake --build --preset release --target qel-map-png)" >&2; exit 1; }
mkdir -p "$out"
for seed in "${seeds[@]}"; do
  for type in 0 1 2 3 4 5 6 7 8 9 10; do
    "$tool" "$type" "$seed" "$out/art_type${type}_seed${seed}.png" --content content --preview >/dev/null
    if [[ $type -le 9 ]]; then
      "$tool" "$type" "$seed" "$out/generator_type${type}_seed${seed}.png" --content content --generator --preview >/dev/null
    fi
  done
done
echo "previews in $out"
