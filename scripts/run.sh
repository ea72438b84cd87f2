#!/usr/bin/env bash
# Installs what the program needs, builds the program alone and starts it from a program folder
# of the user's own, outside the build tree: the program keeps its settings (options.cfg,
# specs.cfg), the serial-port links (ports/) and, unless the user chooses another folder, the
# runs it saves in the folder it runs from, and a clean rebuild (rm -rf build) must not take them.
# The folder is the one an installed copy that cannot write its own folder uses as well.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/build.sh program

data_home="${XDG_DATA_HOME:-}"
[[ "$data_home" == /* ]] || data_home="$HOME/.local/share"
folder="$data_home/Tavo Ruroderu/tavo-ruroderu"
mkdir -p "$folder"

# A copy running from the folder keeps its executable: the new one takes its name in one step.
if ! cmp -s build/tavo-ruroderu "$folder/tavo-ruroderu"; then
  cp build/tavo-ruroderu "$folder/.tavo-ruroderu.new"
  mv -f "$folder/.tavo-ruroderu.new" "$folder/tavo-ruroderu"
fi

# The program once ran from build/ and kept its files there: the settings come along once, and
# what stays behind is named.
if [ ! -e "$folder/options.cfg" ] && [ -f build/options.cfg ]; then
  for f in options.cfg specs.cfg ports; do
    if [ -e "build/$f" ] && [ ! -e "$folder/$f" ]; then
      cp -a "build/$f" "$folder/"
    fi
  done
  echo "The program's files are now kept in $folder;"
  echo "the settings of build/ were copied there."
  runs=$(find build -maxdepth 1 -iname '*.qpx' | wc -l)
  if [ "$runs" -gt 0 ]; then
    echo "build/ holds $runs data file(s) (*.qpx): move them to a folder of your own before"
    echo "build/ is removed, and save new runs there."
  fi
fi

exec "$folder/tavo-ruroderu" "$@"
