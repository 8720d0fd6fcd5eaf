# Sourced by the scripts that need the project's local service.
#
#   start_local_service BINARY ADDRESS_FILE
#
# Starts the service on a free loopback port and waits (at most 10 s) until it has printed its
# base address into ADDRESS_FILE. Sets LOCAL_SERVICE_PID and LOCAL_SERVICE_URL; answers 1, with
# a message, when no address came. Stopping it (kill "$LOCAL_SERVICE_PID") is the caller's.
start_local_service() {
  "$1" --port 0 >"$2" &
  LOCAL_SERVICE_PID=$!
  for _ in $(seq 100); do
    [ -s "$2" ] && break
    sleep 0.1
  done
  LOCAL_SERVICE_URL="$(head -n 1 "$2")"
  if [ -z "$LOCAL_SERVICE_URL" ]; then
    echo "the local service did not start" >&2
    return 1
  fi
}
