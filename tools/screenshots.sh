#!/usr/bin/env bash
# Draws the README's pictures of the main screen and its panels with the built game
# (build/bin/idle_archer), offscreen, each from a new game in a scratch data folder:
#   tools/screenshots.sh [panel ...]     (default: main and every panel idle_archer --help lists)
# "main" is docs/screenshot.png (30 s of play); a panel NAME is docs/screens/NAME.png. The offline
# reward needs time away: a first run writes a save, and the second takes its network time from
# a local server whose Date header is two hours ahead.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
game="$root/build/bin/idle_archer"
scratch=$(mktemp -d)
server=""
cleanup() {
  [[ -n "$server" ]] && kill "$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy
mkdir -p "$root/docs/screens"

panels=("$@")
if [[ ${#panels[@]} -eq 0 ]]; then
  panels=(main)
  for name in $("$game" --help | sed -n 's/.*Open a panel of the main screen at start: //p' | tr -d ','); do
    panels+=("$name")
  done
fi

date_server() {  # port, seconds ahead
  /usr/bin/python3 - "$1" "$2" <<'PY' &
import email.utils, http.server, sys, time
ahead = float(sys.argv[2])
class Handler(http.server.BaseHTTPRequestHandler):
    def date_time_string(self, timestamp=None):
        return email.utils.formatdate(time.time() + ahead, usegmt=True)
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()
    def log_message(self, *args):
        pass
http.server.HTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
PY
  server=$!
  sleep 1
}

for panel in "${panels[@]}"; do
  data="$scratch/$panel"
  if [[ "$panel" == main ]]; then
    "$game" --offline-clock --data-dir "$data" --frames 1800 --screenshot "$root/docs/screenshot.png" 2>/dev/null
  elif [[ "$panel" == offline ]]; then
    "$game" --offline-clock --data-dir "$data" --headless --frames 300 2>/dev/null
    date_server 18777 7200
    "$game" --clock-url http://127.0.0.1:18777/ --data-dir "$data" --frames 200 --screenshot "$root/docs/screens/offline.png" 2>/dev/null
    kill "$server"
    server=""
  else
    "$game" --offline-clock --data-dir "$data" --frames 600 --panel "$panel" --screenshot "$root/docs/screens/$panel.png" 2>/dev/null
  fi
done
