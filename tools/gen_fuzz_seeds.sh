#!/usr/bin/env bash
# Writes the fuzz targets' seed corpora under fuzz/corpus/<target>/ from the built tools
# (build/bin/netcall, build/bin/idle_archer). Run after a change of a format; commit the output.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
netcall=build/bin/netcall
out=fuzz/corpus
hex() { xxd -r -p; }
seed() { mkdir -p "$out/$1"; cat >"$out/$1/$2"; }

calls=(
  "Login System.String=abc System.Int32=5"
  "LoadData"
  "SaveData System.Byte[]=hex:010203 System.Collections.Generic.List\`1[System.Int32]=[1,2,3]"
  "F System.Int32[]=[1,2] System.Boolean=true System.Double=1.5"
  "F Net.Vector3={\"x\":1,\"y\":2,\"z\":3} System.Collections.Generic.Dictionary\`2[System.String,System.Int32]={\"a\":1}"
)
i=0
for call in "${calls[@]}"; do
  i=$((i + 1))
  # shellcheck disable=SC2086
  $netcall encode $call | hex | seed netconvert_deserialize_fuzz "call$i"
  # shellcheck disable=SC2086
  { printf '\x03'; $netcall --format binary encode $call | hex; } | seed netconvert_binary_fuzz "call$i"
  # shellcheck disable=SC2086
  $netcall --format text encode $call | seed netconvert_text_fuzz "call$i"
  # shellcheck disable=SC2086
  $netcall frame 3 "$($netcall encode $call)" | hex | seed frame_resolve_fuzz "frame$i"
done
# Binary values of the format's own examples: Vector2 (1, 2), int32 1, the string "ab".
printf '\x00' | cat - <(echo 060d00000000803f0100000040ff | hex) | seed netconvert_binary_fuzz value1
printf '\x00' | cat - <(echo 00010001000000 | hex) | seed netconvert_binary_fuzz value2
printf '\x00' | cat - <(echo 030a000400000061006200 | hex) | seed netconvert_binary_fuzz value3

# Contract record bodies, the first byte picking the record: 0 OperationList, 1 Operation,
# 3 Vector3, 5 Quaternion, 7 Color, 8 Color32, 10 Data.
records=(
  "oplist 0008b960124010031a0f0d0000803f15000020c01d00004040250000c74228073207656e74697479314a0f0d0000803f15000020c01d00004040520a0d8104353f1d8104353f12140a02010210ff011a003a004203e5908d4a005200"
  "op 0110031a0f0d0000803f15000020c01d00004040250000c74228073207656e74697479314a0f0d0000803f15000020c01d00004040520a0d8104353f1d8104353f"
  "vector3 030d0000803f15000020c01d00004040"
  "quaternion 050d8104353f1d8104353f"
  "color 070d0000803f2207234646303030302d0000803f"
  "color32 0808ff01288001"
  "data 0a0a020801120c53797374656d2e496e743332"
)
for record in "${records[@]}"; do
  echo "${record#* }" | hex | seed proto_record_fuzz "${record%% *}"
done

# Saves: a new game, and the same game after ten simulated minutes.
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
for frames in 1500 36000; do
  rm -f "$data"/zhuwenjian.dat*
  build/bin/idle_archer --headless --offline-clock --sound false --data-dir "$data" --frames "$frames" >/dev/null 2>&1
  for target in save_file_fuzz save_frames_fuzz; do
    seed "$target" "save$frames" <"$data/zhuwenjian.dat"
  done
done

# Date headers: the GMT form, a zoned form and the general forms.
printf 'Tue, 15 Nov 1994 08:12:31 GMT' | seed http_date_fuzz gmt
printf 'Tue, 15 Nov 1994 08:12:31 +08:00' | seed http_date_fuzz zoned
printf '2024-02-29T12:00:00Z' | seed http_date_fuzz iso
printf '2024/02/29 12:00:00' | seed http_date_fuzz slashes
printf 'Thu Feb 29 12:00:00 2024' | seed http_date_fuzz asctime
