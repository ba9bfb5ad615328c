#!/usr/bin/env bash
# Installs the packages, builds the program against the stand-in web service, writes the demo product folder demo/
# (three sample games and a draft that is not a game, written anew on every run), starts the stand-in on port 8765
# and opens the program from demo/. Without a display the program runs on a virtual X server (Xvfb).
#
# The demo builds into build-demo/ (or $BUILD_DIR), always with the stand-in's addresses, so that a build/ configured
# for another service is left as it is and never steers the demo's window elsewhere.
#
# Closing the window, Ctrl+C, or stopping this script (kill <pid>) stops the program, the service and the X server
# together, with exit code 0.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-build-demo}"
[[ "$BUILD_DIR" = /* ]] || BUILD_DIR="$ROOT/$BUILD_DIR"
DEMO="$ROOT/demo"
PORT=8765
SERVICE_URL="http://127.0.0.1:$PORT/marobel/dravn/"
DONATION_URL="http://127.0.0.1:$PORT/marobel/help/doacbr.htm"

bash "$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPUBLISHER_SERVICE_URL="$SERVICE_URL" -DPUBLISHER_DONATION_URL="$DONATION_URL"
cmake --build "$BUILD_DIR" --target MarobelPub make_demo standin_service

rm -rf "$DEMO"
"$BUILD_DIR/tools/demo/make_demo" "$DEMO"
# A copy, not a link: the program takes the folder of its own resolved executable as the product folder.
cp "$BUILD_DIR/publisher/MarobelPub" "$DEMO/MarobelPub"

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; }

if listening; then
  echo "run-demo: port $PORT is already in use; stop the program that holds it and run again" >&2
  exit 1
fi

# What the demo starts runs in sessions of its own (setsid), so that Ctrl+C reaches this script alone; the script
# then stops the program before its X server, and the window closes without an "X11 connection broke".
APP_PID="" XVFB_PID="" SERVICE_PID="" WORK=""
stop() {
  if [ -n "$1" ]; then
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
}
cleanup() {
  stop "$APP_PID"
  stop "$XVFB_PID"
  stop "$SERVICE_PID"
  if [ -n "$WORK" ]; then rm -rf "$WORK"; fi
}
trap cleanup EXIT
trap 'exit 0' INT TERM HUP

# It prints only its address, which the line below says with context.
setsid "$BUILD_DIR/tools/service/standin_service" --port "$PORT" >/dev/null &
SERVICE_PID=$!
for _ in $(seq 50); do
  listening || ! kill -0 "$SERVICE_PID" 2>/dev/null && break
  sleep 0.1
done
if ! listening; then
  echo "run-demo: the stand-in web service did not start" >&2
  exit 1
fi
echo "run-demo: the window talks to the stand-in web service at $SERVICE_URL"

if [ -z "${DISPLAY:-}" ]; then
  # Xvfb writes its display number to the pipe once it takes connections.
  WORK="$(mktemp -d)"
  mkfifo "$WORK/display"
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  number=""
  read -r -t 10 number <"$WORK/display" || true
  if [ -z "$number" ]; then
    echo "run-demo: the virtual X server (Xvfb) did not start" >&2
    exit 1
  fi
  export DISPLAY=":$number"
  echo "run-demo: no display (\$DISPLAY is unset), so the window opens on a virtual X server (Xvfb, display" \
    "$DISPLAY) where it cannot be seen."
fi
echo "run-demo: close the window or press Ctrl+C to stop the demo."

cd "$DEMO"
setsid ./MarobelPub &
APP_PID=$!
status=0
wait "$APP_PID" || status=$?
APP_PID=""
exit "$status"
