#!/usr/bin/env bash
# Installs the packages, builds, writes the demo product folder demo/ (three sample games and a draft that is not a
# game, written anew on every run), starts the stand-in web service on port 8765 and opens the program from demo/.
# The service stops when the program ends. Without a display the program runs on a virtual X server (Xvfb).
# Honours BUILD_DIR like build.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-build}"
[[ "$BUILD_DIR" = /* ]] || BUILD_DIR="$ROOT/$BUILD_DIR"
export BUILD_DIR
DEMO="$ROOT/demo"
PORT=8765

bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh"

SERVICE="$BUILD_DIR/tools/service/standin_service"

rm -rf "$DEMO"
"$BUILD_DIR/tools/demo/make_demo" "$DEMO"
# A copy, not a link: the program takes the folder of its own resolved executable as the product folder.
cp "$BUILD_DIR/publisher/MarobelPub" "$DEMO/MarobelPub"

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; }

if listening; then
  echo "run-demo: port $PORT is already in use; stop the program that holds it and run again" >&2
  exit 1
fi
# It prints only its address, which the line below says with context.
"$SERVICE" --port "$PORT" >/dev/null &
SERVICE_PID=$!
trap 'kill "$SERVICE_PID" 2>/dev/null || true; wait "$SERVICE_PID" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  listening || ! kill -0 "$SERVICE_PID" 2>/dev/null && break
  sleep 0.1
done
if ! listening; then
  echo "run-demo: the stand-in web service did not start" >&2
  exit 1
fi
echo "run-demo: stand-in web service at http://127.0.0.1:$PORT/marobel/dravn/"

cd "$DEMO"
if [ -n "${DISPLAY:-}" ]; then
  ./MarobelPub
else
  echo "run-demo: no display (\$DISPLAY is unset), so the window opens on a virtual X server (Xvfb) where it" \
    "cannot be seen; stop it with Ctrl+C."
  xvfb-run -a -s "-screen 0 1280x1024x24" ./MarobelPub
fi
